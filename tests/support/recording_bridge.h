#pragma once

#include <cstddef>
#include <vector>

#include <QAccessibleBridgePlugin>
#include <QObject>
#include <QString>

// What a screen reader would be told, recorded in process. Qt hands every accessibility event
// to its platform's bridges. A handler installed with QAccessible::installUpdateHandler hears
// events only while a screen reader is active, which nothing public can make so on the
// offscreen platform; a bridge hears them regardless. A test loads this one with
// Q_IMPORT_PLUGIN(recording_bridge_plugin) and reads what it heard. The fields tell text
// changes only while a reader is active: their caret, selection and focus are heard here.

namespace tallisk_test {

// The accessibility events that reached the platform, in order.
struct heard_event {
    QObject* object;
    QString what;
};
extern std::vector<heard_event> heard_events;

// What the object's events said from `since` on, in order, joined by "; ".
QString heard_from(const QObject* object, std::size_t since);

}  // namespace tallisk_test

class recording_bridge_plugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "recording_bridge.json")

public:
    QAccessibleBridge* create(const QString&) override;
};
