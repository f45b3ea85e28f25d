#pragma once

#include <QPalette>

namespace tallisk {

// Adwaita dark's colours, for a desktop preferring dark whose theme gives Qt a light palette.
// Every text colour reaches 4.5:1 against its background.
QPalette dark_palette();

// The dark palette if dark is preferred and the theme's palette is light; else the theme's
// own (so Breeze Dark keeps its colours). Needs the application object.
void use_dark_palette(bool prefers_dark);

}  // namespace tallisk
