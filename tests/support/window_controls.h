#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <QtGlobal>

#include "linefield/line_field.h"

namespace tallisk_test {

// A window's control, found by the name the window's layout gives it, as a user's tools find
// it. The windows keep their generated controls to themselves. A missing control, or one of
// another class, ends the test program with its name.
template <typename Control>
Control* control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("%s has no %s named %s", window.metaObject()->className(),
               Control::staticMetaObject.className(), name);
    }
    return found;
}

inline tallisk::line_field* find_field(const QWidget& window, const char* name) {
    return control<tallisk::line_field>(window, name);
}
inline QPushButton* find_button(const QWidget& window, const char* name) {
    return control<QPushButton>(window, name);
}
inline QCheckBox* find_check_box(const QWidget& window, const char* name) {
    return control<QCheckBox>(window, name);
}
inline QLabel* find_label(const QWidget& window, const char* name) {
    return control<QLabel>(window, name);
}
inline QGroupBox* find_frame(const QWidget& window, const char* name) {
    return control<QGroupBox>(window, name);
}

}  // namespace tallisk_test
