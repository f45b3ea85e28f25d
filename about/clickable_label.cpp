/*
 * Turns raw mouse events into signals, with left_pressed_ carrying a left press over to the
 * release that decides whether it was a click.
 */
#include "clickable_label.h"

#include <QMouseEvent>

namespace tallisk {

void clickable_label::click() {
    emit clicked();
}

void clickable_label::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) left_pressed_ = true;
    event->accept();
    emit pressed();
}

void clickable_label::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click arrives as press, release, double click, release; clearing here keeps the
    // last release from clicking.
    if (event->button() == Qt::LeftButton) left_pressed_ = false;
    event->accept();
    emit pressed();
}

void clickable_label::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released();
    if (event->button() != Qt::LeftButton) return;
    // The click comes after the release, and only when it happens over the label.
    const bool over = rect().contains(event->position().toPoint());
    const bool clicks = left_pressed_ && over;
    left_pressed_ = false;
    if (clicks) emit clicked();
}

}  // namespace tallisk
