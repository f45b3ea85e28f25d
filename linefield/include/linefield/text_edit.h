#pragma once

#include <cstdint>

namespace tallisk {

// The last change of a text: `removed` code units at `position` gave way to `inserted` ones.
// Numbered from 1, so that a reader who saw edit n - 1 can follow edit n alone.
struct text_edit {
    std::uint64_t number = 0;
    int position = 0;
    int removed = 0;
    int inserted = 0;
};

}  // namespace tallisk
