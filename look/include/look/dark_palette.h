#pragma once

#include <QPalette>

namespace tallisk {

// The colours of GNOME's dark style (Adwaita dark, as Qt's gtk3 theme reads it), for a desktop
// that prefers dark while its theme gives Qt a light palette. Every text colour has a contrast
// of at least 4.5 against what it is drawn on.
QPalette dark_palette();

// Follows the desktop's preference: the dark palette where the user prefers dark and the
// theme's palette is light; the theme's own palette otherwise, so that a dark theme (KDE's
// Breeze Dark) keeps its colours and a light preference changes nothing. Needs the application
// object.
void use_dark_palette(bool prefers_dark);

}  // namespace tallisk
