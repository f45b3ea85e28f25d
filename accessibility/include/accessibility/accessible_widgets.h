#pragma once

#include <QAccessible>

class QAccessibleInterface;
class QObject;
class QString;
struct QMetaObject;

namespace tallisk {

// Windows of this class list only perceivable children and take `role` (Dialog: texts read
// on opening). Register before setupUi: Qt keeps the first interface it makes for a window.
void show_perceivable_children(const QMetaObject& window_class, QAccessible::Role role);

// Factory for registered windows, group boxes, push buttons and check boxes; nullptr otherwise.
QAccessibleInterface* accessible_widget_factory(const QString& class_name, QObject* object);

}  // namespace tallisk
