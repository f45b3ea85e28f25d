#pragma once

#include <Qt>

namespace tallisk {

// Direction of Qt's own translated texts, as Qt decides it ("QT_LAYOUT_DIRECTION" translated
// "RTL"), regardless of the application's direction. Not cached.
Qt::LayoutDirection qt_texts_direction();

}  // namespace tallisk
