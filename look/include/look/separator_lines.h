#pragma once

class QWidget;

namespace tallisk {

// Keeps the window's separator lines (its horizontal and vertical line frames, drawn in the
// fixed light grey of its layout) as faint as they are on a light window: on a dark window
// they take the colour as far from the window towards its text as the grey lies on the light
// one. Follows palette changes while the window is open.
void keep_separator_lines_faint(QWidget& window);

}  // namespace tallisk
