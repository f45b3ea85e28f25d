#include "widgets/click_rule.h"

#include <QMouseEvent>
#include <QRect>

namespace tallisk {

void click_rule::press(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) left_pressed_ = true;
}

void click_rule::double_click(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) left_pressed_ = false;
}

bool click_rule::release(const QMouseEvent& event, const QRect& area) {
    if (event.button() != Qt::LeftButton) return false;
    const bool clicks = left_pressed_ && area.contains(event.position().toPoint());
    left_pressed_ = false;
    return clicks;
}

}  // namespace tallisk
