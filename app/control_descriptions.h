#pragma once

class QWidget;

namespace tallisk {

// Gives every control of the main window whose caption is a symbol or an abbreviation ("^2",
// "- / +", "=A", "sin", "AND") a description that says what it does and to which field
// ("Square of A", "Change the sign of the result", "Copy A into B"). Screen readers read it
// after the caption; the mouse shows it as the control's tooltip. Captions stay unchanged.
// A control missing from the window is a build defect and stops the program.
void describe_controls(QWidget& main_window);

}  // namespace tallisk
