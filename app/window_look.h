#pragma once

#include <QFont>
#include <QIcon>

namespace tallisk {

// The font of the program's windows: Tahoma 8.25 point, or a sans-serif face where Tahoma
// cannot be had. Needs the application object.
QFont window_font();

// The program's 32 x 32 icon.
QIcon window_icon();

// Sets the widget style for the whole program: Fusion, whose check boxes keep a visible
// outline in dark themes too. The layout is fixed in pixels; Fusion draws every control inside
// its box on every desktop. Needs the application object.
void use_window_style();

}  // namespace tallisk
