#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

namespace tallisk {

// The font of the program's windows: Tahoma 8.25 point, or the fallback face where Tahoma
// cannot be had. Needs the application object.
QFont window_font();

// The face the windows use where Tahoma is missing: Carlito (fonts-crosextra-carlito), the
// free face among Debian's that keeps every caption of both windows whole at 11 pixels, the
// bold links included. Wider faces such as DejaVu Sans cut the longer captions short.
QString fallback_window_family();

// The file the windows' Tahoma is loaded from: Wine's copy of the face. The tests name no
// file to see the windows in the fallback face. Takes effect before the first window_font().
void set_tahoma_file(const QString& path);

// The program's icon at the sizes a window carries: 16, 22, 24, 32, 48 and 64 pixels.
QIcon window_icon();

// Sets the widget style for the whole program: Fusion, whose check boxes keep a visible
// outline in dark themes too. The layout is fixed in pixels; Fusion draws every control inside
// its box on every desktop. Needs the application object.
void use_window_style();

}  // namespace tallisk
