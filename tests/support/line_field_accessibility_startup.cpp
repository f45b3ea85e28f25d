// Linked into the tests that build line fields: their application starts with the field's
// accessible interface installed, as the program's main() installs it.

#include <QCoreApplication>

#include "linefield/line_field_accessibility.h"

namespace {

void install_line_field_accessibility_at_start() {
    tallisk::install_line_field_accessibility();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install_line_field_accessibility_at_start)
