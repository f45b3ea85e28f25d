#pragma once

#include <QString>

namespace tallisk {

// A text of `size` code units, not yet written, with room to grow by typing, in memory advised
// to use huge pages: written
// into plain new memory, a 100 MB text costs a page fault every 4 KB, most of a paste's time.
QString unwritten_text(qsizetype size);

}  // namespace tallisk
