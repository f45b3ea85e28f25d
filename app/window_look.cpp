#include "window_look.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "tallisk_icon.xpm"

namespace tallisk {
namespace {

// Wine's Tahoma-compatible face, which fontconfig does not search by default.
constexpr const char* wine_tahoma_file = "/usr/share/wine/fonts/tahoma.ttf";

// "Tahoma" when the Wine face loads or the system has it, else the empty text. The Wine face
// is tried first: asking for a family first would make Qt read the whole font database
// before the registration reads it again, a few milliseconds of start-up.
QString tahoma_family() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFile::exists(QString::fromLatin1(wine_tahoma_file))) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(wine_tahoma_file));
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(tahoma)) return tahoma;
    }
    if (QFontDatabase::hasFamily(tahoma)) return tahoma;
    return {};
}

}  // namespace

QFont window_font() {
    static const QString family = tahoma_family();
    QFont font(family.isEmpty() ? QStringLiteral("Sans Serif") : family);
    font.setStyleHint(QFont::SansSerif);
    // The hint alone: setStyleHint also fixes a style strategy, which the text fields set apart.
    font.setResolveMask(font.resolveMask() & ~QFont::StyleStrategyResolved);
    font.setWeight(QFont::Normal);
    // 8.25 point is 11 pixels at 96 dots per inch. The layout is fixed in pixels, so the
    // font is too, whatever the screen reports as its resolution.
    font.setPixelSize(11);
    return font;
}

QIcon window_icon() {
    return QIcon(QPixmap(tallisk_icon_xpm));
}

void use_window_style() {
    QApplication::setStyle(QStringLiteral("Fusion"));
}

}  // namespace tallisk
