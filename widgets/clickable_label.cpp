#include "widgets/clickable_label.h"

#include <QAccessible>
#include <QMouseEvent>

#include "accessible_link.h"

namespace tallisk {

clickable_label::clickable_label(QWidget* parent) : QLabel(parent) {
    // Qt ignores a factory installed twice.
    QAccessible::installFactory(&accessible_link_factory);
}

void clickable_label::click() {
    emit clicked();
}

void clickable_label::mousePressEvent(QMouseEvent* event) {
    clicks_.press(*event);
    event->accept();
    emit pressed();
}

void clickable_label::mouseDoubleClickEvent(QMouseEvent* event) {
    clicks_.double_click(*event);
    event->accept();
    emit pressed();
}

void clickable_label::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released();
    // The click comes after the release.
    if (clicks_.release(*event, rect())) emit clicked();
}

}  // namespace tallisk
