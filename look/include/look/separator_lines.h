#pragma once

class QWidget;

namespace tallisk {

// Keeps the window's line frames, a fixed light grey in the layout, as faint on a dark palette
// as on a light one. Follows palette changes.
void keep_separator_lines_faint(QWidget& window);

}  // namespace tallisk
