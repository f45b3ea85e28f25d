#pragma once

#include <memory>

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "linefield/line_field.h"
#include "tests/support/gui_fixture.h"

namespace tallisk_test {

// An line_field and a Qt line edit of the same size, one above the other in a shown and
// active window with the given font, so that the same input can go to both and their answers
// be compared.
struct side_by_side_fields {
    std::unique_ptr<QWidget> window;
    tallisk::line_field* field = nullptr;
    QLineEdit* reference = nullptr;

    // False when the window did not become active.
    bool show(const QFont& font) {
        window = std::make_unique<QWidget>();
        window->setFont(font);
        window->resize(300, 100);
        field = new tallisk::line_field(window.get());
        field->setGeometry(10, 10, 200, 25);
        reference = new QLineEdit(window.get());
        reference->setGeometry(10, 50, 200, 25);
        window->show();
        return activate(window.get());
    }
};

}  // namespace tallisk_test
