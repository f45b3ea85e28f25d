#pragma once

#include <QString>

namespace tallisk {

// An unwritten text of `size` code units with room to type, advised to use huge pages: in
// 4 KB pages a 100 MB paste spends most of its time in page faults.
QString unwritten_text(qsizetype size);

}  // namespace tallisk
