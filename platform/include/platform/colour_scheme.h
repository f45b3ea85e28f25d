#pragma once

namespace tallisk {

// The desktop's light or dark preference, with the values the desktop portal and GNOME's
// setting both use.
enum class colour_scheme { no_preference = 0, dark = 1, light = 2 };

}  // namespace tallisk
