#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace tallisk {

// Qt's accessibility factory for the program's own widgets, ahead of Qt's defaults:
// - the main window is a window ("frame" over AT-SPI) and the About window a dialog, so that
//   screen readers announce them as such and read a dialog's texts when it opens; the dialog
//   is named after the window, the product and the version ("About Tallisk 2.5");
// - windows and frames list only what a user can perceive: decorative lines and hidden fields
//   stay out of the accessibility tree;
// - the operand and result fields read their whole value as one run of text
//   (accessible_text_field.h);
// - push buttons and check boxes report their own access key as their key binding, or none,
//   and no "controller for" relations (Qt gives them the access key of the frame around them
//   and calls them controllers of whatever their clicked signal is connected to);
// - the About window's two link labels are links with a press action that does what a click
//   does, while they stay out of the tab order.
// Returns nullptr for every other widget, leaving it to Qt.
QAccessibleInterface* accessible_widget_factory(const QString& class_name, QObject* object);

}  // namespace tallisk
