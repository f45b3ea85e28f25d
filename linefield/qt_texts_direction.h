#pragma once

#include <Qt>

namespace tallisk {

// The direction Qt's own translated texts read in, decided as Qt decides an application's
// direction: right to left where the loaded catalogue translates "QT_LAYOUT_DIRECTION" in the
// "QGuiApplication" context as "RTL". Asked afresh on every call, whatever direction the
// application itself keeps.
Qt::LayoutDirection qt_texts_direction();

}  // namespace tallisk
