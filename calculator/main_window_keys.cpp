#include "calculator/main_window_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

#include "linefield/line_field.h"

namespace tallisk {
namespace {

bool is_enter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

bool types_with_alt(const QKeyEvent& key) {
    return key.modifiers().testFlag(Qt::AltModifier) && !key.text().isEmpty() &&
           key.text().front().isPrint();
}

}  // namespace

main_window_keys::main_window_keys(QWidget& window) : QObject(&window) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        button->installEventFilter(this);
    }
    for (line_field* field : window.findChildren<line_field*>()) field->installEventFilter(this);
}

bool main_window_keys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);

    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        if (!is_enter(key)) return false;
        // One press for one keystroke: a held Enter does not repeat the click.
        if (!key.isAutoRepeat() && button->isEnabled()) button->click();
        return true;
    }
    if (qobject_cast<line_field*>(watched) != nullptr && types_with_alt(key)) return true;
    return false;
}

}  // namespace tallisk
