#pragma once

#include <optional>

#include <Qt>
#include <QtGlobal>

namespace tallisk {

// The Latin letter that the physical key with this native scan code types in the first layout
// group that has one there, read from the current keymap of the X server or the Wayland
// compositor: the W key of a Hebrew layout beside US gives W, though its own group types an
// apostrophe. Empty for a key that has no Latin letter in any group, and on other window
// systems.
std::optional<Qt::Key> latin_letter_of_physical_key(quint32 native_scan_code);

}  // namespace tallisk
