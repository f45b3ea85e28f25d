#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace tallisk {

// Accessibility factory presenting clickable labels as links; nullptr for other classes.
QAccessibleInterface* accessible_link_factory(const QString& class_name, QObject* object);

}  // namespace tallisk
