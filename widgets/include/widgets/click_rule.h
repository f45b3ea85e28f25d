#pragma once

class QMouseEvent;
class QRect;

namespace tallisk {

// When a widget's mouse presses and releases make a click, as a push button counts them: a
// left press, then a left release over the widget. The second press of a double click starts
// no click, so a double click clicks once.
class click_rule {
public:
    void press(const QMouseEvent& event);
    void double_click(const QMouseEvent& event);
    // True when this release completes a click; `area` is the widget's own rectangle.
    bool release(const QMouseEvent& event, const QRect& area);

private:
    bool left_pressed_ = false;
};

}  // namespace tallisk
