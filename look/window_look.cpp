#include "look/window_look.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QResource>
#include <QString>
#include <QStringList>
#include <QStyleOption>

#include "look/colour_contrast.h"

namespace tallisk {
namespace {

// Wine's Tahoma-compatible face (fonts-wine), which fontconfig does not search.
QString& tahoma_file() {
    static QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    return file;
}

// "Tahoma" if available, else empty. The file is tried first: asking for a family first
// makes Qt read the font database twice, a few milliseconds of start-up.
QString tahoma_family() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (!tahoma_file().isEmpty() && QFile::exists(tahoma_file())) {
        const int id = QFontDatabase::addApplicationFont(tahoma_file());
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(tahoma)) return tahoma;
    }
    if (QFontDatabase::hasFamily(tahoma)) return tahoma;
    return {};
}

// Fusion, with check box outlines redrawn at 3:1 against the window: Fusion's own all but
// vanish on dark themes.
class window_style : public QProxyStyle {
public:
    window_style() : QProxyStyle(QStringLiteral("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool focus_shown = option->state.testFlag(State_HasFocus) &&
                                 option->state.testFlag(State_KeyboardFocusChange);
        if (element != PE_IndicatorCheckBox || focus_shown) return;
        // On the same pixels as Fusion's outline, at any scale.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(visible_edge_colour(option->palette.window().color(),
                                            option->palette.windowText().color()));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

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
    // Without the fallback face either, any sans-serif, which may cut long captions.
    font.setFamilies(family.isEmpty() ? QStringList{fallback_window_family()}
                                      : QStringList{family});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    // 8.25 point at 96 dpi; in pixels, as the layout is, whatever the screen's resolution.
    font.setPixelSize(11);
    return font;
}

QIcon window_icon() {
    QIcon icon;
    // One folder of raw pixels per size: "16x16" and so on.
    const QStringList folders =
        QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders) {
        const int size = folder.section(QLatin1Char('x'), 0, 0).toInt();
        if (size <= 0) continue;
        const QByteArray pixels =
            QResource(QStringLiteral(":/icons/%1/com.example.Tallisk.rgba").arg(folder))
                .uncompressedData();
        if (pixels.size() != qsizetype{size} * size * 4) continue;
        // The image borrows the resource's bytes; the pixmap copies them.
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.constData()),
                                                 size, size, QImage::Format_RGBA8888)));
    }
    return icon;
}

void use_window_style() {
    QApplication::setStyle(new window_style);
}

}  // namespace tallisk
