#pragma once

namespace tallisk {

// Light or dark preference; the values are those of the portal and of GNOME's setting.
enum class colour_scheme { no_preference = 0, dark = 1, light = 2 };

}  // namespace tallisk
