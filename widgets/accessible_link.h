#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace tallisk {

// Qt's accessibility factory for clickable labels: a link named by the address it shows,
// whose one action, press, does what a click on it does, while it stays out of the tab order.
// Returns nullptr for every other class.
QAccessibleInterface* accessible_link_factory(const QString& class_name, QObject* object);

}  // namespace tallisk
