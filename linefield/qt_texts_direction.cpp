#include "qt_texts_direction.h"

#include <QCoreApplication>
#include <QLatin1String>

namespace tallisk {

Qt::LayoutDirection qt_texts_direction() {
    // Qt's own source text and comment, so the catalogue entry matches.
    const QString direction = QCoreApplication::translate(
        "QGuiApplication", "QT_LAYOUT_DIRECTION",
        "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in "
        "right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.");
    return direction == QLatin1String("RTL") ? Qt::RightToLeft : Qt::LeftToRight;
}

}  // namespace tallisk
