#pragma once

#include <QString>

namespace tallisk {

// A text of `size` code units, not yet written, in memory that the kernel is asked to back
// with huge pages where it can. Writing a hundred megabytes into fresh memory otherwise costs
// a page fault for every 4 KB, which takes most of the time of a paste of that size.
QString unwritten_text(qsizetype size);

}  // namespace tallisk
