#include "linefield/line_field_accessibility.h"

#include <QAccessible>

#include "accessible_text_field.h"

namespace tallisk {

void install_line_field_accessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&accessible_text_field_factory);
}

}  // namespace tallisk
