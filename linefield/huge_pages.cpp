#include "huge_pages.h"

#include <cstdint>

#include <sys/mman.h>

namespace tallisk {

QString unwritten_text(qsizetype size) {
    // Room for typing after it: growing a text of tens of megabytes copies it whole where the
    // allocator cannot remap it, a frame's time and more for the first key after a paste.
    constexpr qsizetype room = 1 << 16;
    QString text;
    text.reserve(size + room);
    text.resize(size);
    // Only whole huge pages inside the text can be advised; a refusal changes nothing.
    constexpr std::uintptr_t huge_page = std::uintptr_t{1} << 21;
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t from = (start + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t to = (start + static_cast<std::uintptr_t>(size) * 2) & ~(huge_page - 1);
    if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    return text;
}

}  // namespace tallisk
