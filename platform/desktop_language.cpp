#include "platform/desktop_language.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tallisk {

void use_desktop_language() {
    auto* application = QCoreApplication::instance();
    if (application == nullptr) return;
    // A right-to-left catalogue of Qt's turns the whole layout by default; the windows are
    // laid out by hand for left to right, with their own captions, so they keep that
    // direction. Set before the catalogue loads, so the direction never turns even for a
    // moment.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    auto* translator = new QTranslator(application);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;  // English, or a language Qt has no texts for
    }
}

}  // namespace tallisk
