#include "accessibility/accessibility.h"

#include <QAccessible>

#include "accessibility/accessible_widgets.h"

namespace tallisk {

void install_accessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Factories installed later are asked first: this one goes in after QApplication's.
    QAccessible::installFactory(&accessible_widget_factory);
}

}  // namespace tallisk
