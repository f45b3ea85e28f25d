#pragma once

#include <QString>

namespace tallisk {

// What the keypads need from the desktop: the time of day, to seed Random, and the user's
// decimal separator. The desktop layer implements it; tests put a fake in its place.
class clock_and_locale {
public:
    virtual ~clock_and_locale() = default;

    // The local time of day in seconds, with its fraction.
    virtual double seconds_since_midnight() = 0;

    // The decimal separator of the user's current locale, read afresh on every call.
    virtual QString decimal_separator() = 0;
};

}  // namespace tallisk
