#include "tests/support/recording_bridge.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QStringList>

namespace tallisk_test {

std::vector<heard_event> heard_events;

namespace {

QString describe(QAccessibleEvent* event) {
    switch (event->type()) {
        case QAccessible::Focus:
            return QStringLiteral("focus");
        case QAccessible::TextCaretMoved:
            return QStringLiteral("caret %1")
                .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        case QAccessible::TextSelectionChanged: {
            auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            return QStringLiteral("selection %1-%2 caret %3")
                .arg(selection->selectionStart())
                .arg(selection->selectionEnd())
                .arg(selection->cursorPosition());
        }
        default:
            return QStringLiteral("event 0x%1").arg(static_cast<int>(event->type()), 0, 16);
    }
}

class recording_bridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
        heard_events.push_back({event->object(), describe(event)});
    }
};

}  // namespace

QString heard_from(const QObject* object, std::size_t since) {
    QStringList said;
    for (std::size_t index = since; index < heard_events.size(); ++index) {
        if (heard_events[index].object == object) said += heard_events[index].what;
    }
    return said.join(QStringLiteral("; "));
}

}  // namespace tallisk_test

QAccessibleBridge* recording_bridge_plugin::create(const QString&) {
    return new tallisk_test::recording_bridge;
}
