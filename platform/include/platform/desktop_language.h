#pragma once

namespace tallisk {

// Loads Qt's own texts (the fields' context menu, the standard buttons of a message box) in
// the desktop's language, from Qt's translations folder, and keeps the windows laid out left
// to right in every language. The program's own words are not translated. Call after the
// application object exists, before any window is made.
void use_desktop_language();

}  // namespace tallisk
