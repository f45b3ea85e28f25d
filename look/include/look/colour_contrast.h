#pragma once

#include <QColor>

namespace tallisk {

// WCAG contrast ratio, 1 to 21; text needs 4.5, control edges 3.
double contrast_ratio(const QColor& first, const QColor& second);

// `preferred` if it reaches 4.5 against `background`, else black or white, whichever is better.
QColor readable_text_colour(const QColor& preferred, const QColor& background);

// The blend of `background` towards `text` nearest the background that still reaches 3:1;
// `text` if none does.
QColor visible_edge_colour(const QColor& background, const QColor& text);

}  // namespace tallisk
