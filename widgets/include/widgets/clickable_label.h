#pragma once

#include <QLabel>

#include "widgets/click_rule.h"

namespace tallisk {

// A label with press, release and click signals, which screen readers see as a link.
class clickable_label : public QLabel {
    Q_OBJECT

public:
    explicit clickable_label(QWidget* parent = nullptr);

public slots:
    // A mouse click's effect, for the keyboard and screen readers.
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
    click_rule clicks_;
};

}  // namespace tallisk
