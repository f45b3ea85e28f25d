#pragma once

#include <functional>
#include <memory>

#include "platform/colour_scheme.h"

namespace tallisk {

// GNOME's org.gnome.desktop.interface color-scheme, in a GNOME session, for when no portal answers.
class gnome_colour_scheme {
public:
    // `changed` runs with each new value.
    explicit gnome_colour_scheme(std::function<void(colour_scheme)> changed);
    ~gnome_colour_scheme();
    gnome_colour_scheme(const gnome_colour_scheme&) = delete;
    gnome_colour_scheme& operator=(const gnome_colour_scheme&) = delete;

    // No preference outside GNOME or without the setting.
    colour_scheme current() const;

private:
    struct watch;
    std::unique_ptr<watch> watch_;
};

}  // namespace tallisk
