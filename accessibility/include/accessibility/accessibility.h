#pragma once

namespace tallisk {

// Installs accessible_widget_factory. Call after the application object, before any window.
void install_accessibility();

}  // namespace tallisk
