#pragma once

#include <optional>

#include <Qt>
#include <QtGlobal>

namespace tallisk {

// The Latin letter of this physical key in the first layout group that has one (Hebrew beside
// US: the W key gives W), from the X or Wayland keymap; empty if none or elsewhere.
std::optional<Qt::Key> latin_letter_of_physical_key(quint32 native_scan_code);

}  // namespace tallisk
