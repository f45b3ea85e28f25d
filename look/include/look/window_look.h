#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

namespace tallisk {

// Tahoma 8.25 point, or the fallback face. Needs the application object.
QFont window_font();

// Carlito (fonts-crosextra-carlito): Debian's free face narrow enough to keep every caption
// whole at 11 pixels; DejaVu Sans cuts the longer ones.
QString fallback_window_family();

// Where Tahoma is loaded from (Wine's copy); empty for the fallback face, as tests use.
// Call before the first window_font().
void set_tahoma_file(const QString& path);

// The icon at 16, 22, 24, 32, 48 and 64 pixels.
QIcon window_icon();

// Fusion, as it draws every control inside its fixed box on every desktop, with check boxes
// outlined visibly on dark themes. Needs the application object.
void use_window_style();

}  // namespace tallisk
