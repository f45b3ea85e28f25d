#include "huge_pages.h"

#include <cstdint>

#include <sys/mman.h>

namespace tallisk {

QString unwritten_text(qsizetype size) {
    // Room for typing: growing tens of megabytes may copy them all, over a frame per key.
    constexpr qsizetype room = 1 << 16;
    QString text;
    text.reserve(size + room);
    text.resize(size);
    // 2 MiB; only whole pages inside the text are advised, and a refusal is harmless.
    constexpr std::uintptr_t huge_page = std::uintptr_t{1} << 21;
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t from = (start + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t to = (start + static_cast<std::uintptr_t>(size) * 2) & ~(huge_page - 1);
    if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    return text;
}

}  // namespace tallisk
