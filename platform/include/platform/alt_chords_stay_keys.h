#pragma once

namespace tallisk {

// An Alt chord is a command and never text. Qt's compose input context sees each key before
// the shortcuts do and turns a key whose symbol has a compose sequence of its own (the
// lam-alef key of the Arabic layout types two letters) into text, Alt held or not; the key
// then never reaches the shortcuts. Installed once after the application object exists, this
// drops such text and sends the key on as the key press Qt makes without an input method, so
// that the access key on it acts as on any other layout. It acts on X11 and Wayland.
void keep_alt_chords_as_keys();

}  // namespace tallisk
