#pragma once

#include <functional>
#include <memory>

#include "platform/colour_scheme.h"

namespace tallisk {

// GNOME's own light or dark setting (org.gnome.desktop.interface color-scheme), read through
// GSettings in a GNOME session (XDG_CURRENT_DESKTOP), for where no portal answers.
class gnome_colour_scheme {
public:
    // Watches the setting; `changed` runs with the new value each time the user switches.
    explicit gnome_colour_scheme(std::function<void(colour_scheme)> changed);
    ~gnome_colour_scheme();
    gnome_colour_scheme(const gnome_colour_scheme&) = delete;
    gnome_colour_scheme& operator=(const gnome_colour_scheme&) = delete;

    // The setting now; no preference outside GNOME and where the system has no such setting.
    colour_scheme current() const;

private:
    struct watch;
    std::unique_ptr<watch> watch_;
};

}  // namespace tallisk
