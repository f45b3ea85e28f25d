#pragma once

namespace tallisk {

// Qt's own texts (context menus, message box buttons) in the desktop's language; the layout
// stays left to right. Call after the application object, before any window.
void use_desktop_language();

}  // namespace tallisk
