#pragma once

#include <QLabel>

namespace tallisk {

// A label that reports mouse presses and releases and a click: a left press followed by a
// left release over the label. The second press of a double click starts no click, so a
// double click clicks once.
class clickable_label : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

public slots:
    // Does what a click with the mouse does, for the keyboard and for screen readers.
    void click();

signals:
    void pressed();   // any button, including the second press of a double click
    void released();  // any button
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool left_pressed_ = false;
};

}  // namespace tallisk
