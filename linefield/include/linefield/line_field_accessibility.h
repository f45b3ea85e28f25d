#pragma once

namespace tallisk {

// Installs accessible_text_field for line_field. Call after the application object exists,
// before the first field is shown.
void install_line_field_accessibility();

}  // namespace tallisk
