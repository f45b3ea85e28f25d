#pragma once

namespace tallisk {

// Keeps Alt chords commands: Qt's compose turns a key with a compose sequence of its own (the
// Arabic lam-alef) into text even with Alt held, hiding it from the shortcuts; this sends it
// on as a plain key press instead. X11 and Wayland; call once after the application exists.
void keep_alt_chords_as_keys();

}  // namespace tallisk
