#pragma once

#include <QAccessible>

class QAccessibleInterface;
class QObject;
class QString;
struct QMetaObject;

namespace tallisk {

// A window of this class lists only what a user can perceive (no decorative lines, no hidden
// fields) and has the given role: a window ("frame" over AT-SPI) or a dialog, whose texts
// screen readers read when it opens. Each window registers its own class before its form is
// built: Qt makes a window's interface the first time a running screen reader asks for it,
// which can be while the form sets the title, and keeps that one for the window's life.
void show_perceivable_children(const QMetaObject& window_class, QAccessible::Role role);

// Qt's accessibility factory for the program's own widgets, ahead of Qt's defaults:
// - the windows registered above, and frames, list only what a user can perceive;
// - push buttons and check boxes report their own access key as their key binding, or none,
//   and no "controller for" relations (Qt gives them the access key of the frame around them
//   and calls them controllers of whatever their clicked signal is connected to).
// Returns nullptr for every other widget, leaving it to Qt.
QAccessibleInterface* accessible_widget_factory(const QString& class_name, QObject* object);

}  // namespace tallisk
