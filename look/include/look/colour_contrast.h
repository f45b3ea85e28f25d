#pragma once

#include <QColor>

namespace tallisk {

// Contrast between two colours as the WCAG defines it, from 1 (the same luminance) to 21
// (black and white). Text needs 4.5, the edges of controls 3.
double contrast_ratio(const QColor& first, const QColor& second);

// `preferred` where it has a contrast of at least 4.5 against `background`, else black or
// white, whichever stands out more.
QColor readable_text_colour(const QColor& preferred, const QColor& background);

// A colour between `background` and `text`, as close to the background as it can be while it
// keeps a contrast of at least 3 against it: an edge that shows without shouting. `text`
// itself where no blend gets there.
QColor visible_edge_colour(const QColor& background, const QColor& text);

}  // namespace tallisk
