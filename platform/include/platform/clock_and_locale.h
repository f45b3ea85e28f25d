#pragma once

#include <QString>

namespace tallisk {

// What the keypads need from the desktop; tests put a fake in its place.
class clock_and_locale {
public:
    virtual ~clock_and_locale() = default;

    // Local time of day in seconds, with fraction; seeds Random.
    virtual double seconds_since_midnight() = 0;

    // The current locale's decimal separator, read afresh on every call.
    virtual QString decimal_separator() = 0;
};

}  // namespace tallisk
