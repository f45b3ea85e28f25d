#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/desktop.h"

namespace tallisk_test {

// Stands in for the desktop: records what the program asks of it and answers with settable
// values. It never shows a window.
class fake_desktop final : public tallisk::desktop {
public:
    struct failure_box {
        QWidget* parent;
        QString title;
        QString message;
        tallisk::failure_buttons buttons;
    };

    void show_failure_box(QWidget* parent, const QString& title, const QString& message,
                          tallisk::failure_buttons buttons) override {
        failure_boxes.push_back({parent, title, message, buttons});
        if (on_failure_box) on_failure_box();
    }
    void open_target(const QString& target) override { opened_targets.append(target); }
    double seconds_since_midnight() override { return clock_seconds; }
    QString decimal_separator() override {
        ++separator_reads;
        return separator;
    }

    std::vector<failure_box> failure_boxes;
    // Runs while the box would be open, for tests that look at the window at that moment.
    std::function<void()> on_failure_box;
    QStringList opened_targets;
    double clock_seconds = 0.0;
    QString separator = QStringLiteral(".");
    int separator_reads = 0;
};

}  // namespace tallisk_test
