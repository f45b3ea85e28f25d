#pragma once

#include <cstdint>

namespace tallisk {

// A text's last change: `removed` code units at `position` replaced by `inserted`. Numbered
// from 1, so a reader who saw edit n - 1 can apply edit n alone.
struct text_edit {
    std::uint64_t number = 0;
    int position = 0;
    int removed = 0;
    int inserted = 0;
};

}  // namespace tallisk
