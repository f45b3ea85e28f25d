#pragma once

namespace tallisk {

// Sets up what screen readers get from the program beyond Qt's defaults: the roles, links
// and pruned tree of accessible_widgets.h.
// Call once, after the application object exists and before the first window is created.
void install_accessibility();

}  // namespace tallisk
