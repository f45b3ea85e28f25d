#pragma once

namespace tallisk {

// Gives screen readers the line field's own interface (accessible_text_field): its text, caret
// and selection. Call once the application object exists, before the first field is shown.
void install_line_field_accessibility();

}  // namespace tallisk
