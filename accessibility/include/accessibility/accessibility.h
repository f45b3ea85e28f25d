#pragma once

namespace tallisk {

// Sets up what screen readers get from the program beyond Qt's defaults: the roles, the
// buttons' own access keys and the pruned tree of accessible_widgets.h. The line field's own
// interface comes with install_line_field_accessibility(); the About window's links install
// theirs.
// Call once, after the application object exists and before the first window is created.
void install_accessibility();

}  // namespace tallisk
