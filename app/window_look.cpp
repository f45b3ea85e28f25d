#include "window_look.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>
#include <QStringList>

namespace tallisk {
namespace {

// Wine's Tahoma-compatible face (fonts-wine), which fontconfig does not search.
QString& tahoma_file() {
    static QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    return file;
}

// "Tahoma" when the Wine face loads or the system has it, else the empty text. The Wine face
// is tried first: asking for a family first would make Qt read the whole font database
// before the registration reads it again, a few milliseconds of start-up.
QString tahoma_family() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (!tahoma_file().isEmpty() && QFile::exists(tahoma_file())) {
        const int id = QFontDatabase::addApplicationFont(tahoma_file());
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(tahoma)) return tahoma;
    }
    if (QFontDatabase::hasFamily(tahoma)) return tahoma;
    return {};
}

}  // namespace

QString fallback_window_family() {
    return QStringLiteral("Carlito");
}

void set_tahoma_file(const QString& path) {
    tahoma_file() = path;
}

QFont window_font() {
    static const QString family = tahoma_family();
    QFont font;
    // Without Tahoma the fallback face; without that, whatever sans-serif face the system
    // offers, which may cut the longer captions short.
    font.setFamilies(family.isEmpty() ? QStringList{fallback_window_family()}
                                      : QStringList{family});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    // 8.25 point is 11 pixels at 96 dots per inch. The layout is fixed in pixels, so the
    // font is too, whatever the screen reports as its resolution.
    font.setPixelSize(11);
    return font;
}

QIcon window_icon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QByteArray pixels =
            QResource(QStringLiteral(":/icons/%1x%1/com.example.Tallisk.rgba").arg(size))
                .uncompressedData();
        if (pixels.size() != qsizetype{size} * size * 4) continue;
        // The image reads the resource's bytes in place; the pixmap takes its own copy.
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.constData()),
                                                 size, size, QImage::Format_RGBA8888)));
    }
    return icon;
}

void use_window_style() {
    QApplication::setStyle(QStringLiteral("Fusion"));
}

}  // namespace tallisk
