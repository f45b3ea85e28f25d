#pragma once

#include <QString>

namespace tallisk {

// Name, version and desktop entry (com.example.Tallisk.desktop, for docks' name and icon).
// Call first in main(), before the application object.
void set_application_identity();

// As shown and in the mail subject: "2.5".
QString version_text();

}  // namespace tallisk
