#include "look/dark_palette.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>
#include <QApplication>
#include <QColor>
#include <QStyle>

namespace tallisk {
namespace {

// The theme's palette, ignoring any the program has set.
QPalette theme_palette() {
    if (const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme()) {
        if (const QPalette* palette = theme->palette()) return *palette;
    }
    return QApplication::style()->standardPalette();
}

bool is_light(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() >
           palette.color(QPalette::WindowText).lightness();
}

}  // namespace

QPalette dark_palette() {
    const QColor window(0x32, 0x32, 0x32);
    const QColor text(0xf0, 0xf0, 0xf0);
    QPalette palette(text, window, QColor(0x4b, 0x4b, 0x4b), QColor(0x21, 0x21, 0x21),
                     QColor(0x26, 0x26, 0x26), text, Qt::white, QColor(0x24, 0x24, 0x24), window);
    palette.setColor(QPalette::Midlight, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::Shadow, QColor(0x19, 0x19, 0x19));
    palette.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
    // Adwaita's dark selection blue: white text stays readable on it.
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x78, 0xae, 0xed));
    palette.setColor(QPalette::LinkVisited, QColor(0xc0, 0x61, 0xcb));
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    palette.setColor(QPalette::ToolTipText, Qt::black);

    const QColor disabled_text(0x82, 0x82, 0x82);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
        palette.setColor(QPalette::Disabled, role, disabled_text);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
    return palette;
}

void use_dark_palette(bool prefers_dark) {
    static bool dark_set = false;
    const bool dark = prefers_dark && is_light(theme_palette());
    if (dark == dark_set) return;
    dark_set = dark;
    // An empty palette restores the theme's.
    QApplication::setPalette(dark ? dark_palette() : QPalette());
}

}  // namespace tallisk
