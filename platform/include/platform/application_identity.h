#pragma once

#include <QString>

namespace tallisk {

// Names the program to the desktop: the application's name and version, and its launcher
// entry (com.example.Tallisk.desktop), which docks and task switchers use to tie the windows
// to the entry's name and icon. Called first thing in main(), before the application object.
void set_application_identity();

// The version as shown and as put in the mail subject: "2.5".
QString version_text();

}  // namespace tallisk
