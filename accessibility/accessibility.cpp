#include "accessibility/accessibility.h"

#include <QAccessible>

#include "accessibility/accessible_widgets.h"

namespace tallisk {

void install_accessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Later factories are asked first, so install after QApplication's.
    QAccessible::installFactory(&accessible_widget_factory);
}

}  // namespace tallisk
