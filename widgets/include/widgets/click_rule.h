#pragma once

class QMouseEvent;
class QRect;

namespace tallisk {

// A click as a push button counts one: left press, then left release over the widget.
// A double click's second press starts none, so a double click clicks once.
class click_rule {
public:
    void press(const QMouseEvent& event);
    void double_click(const QMouseEvent& event);
    // True when this release completes a click; `area` is the widget's rectangle.
    bool release(const QMouseEvent& event, const QRect& area);

private:
    bool left_pressed_ = false;
};

}  // namespace tallisk
