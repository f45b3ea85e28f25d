#include "platform/desktop_language.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tallisk {

void use_desktop_language() {
    auto* application = QCoreApplication::instance();
    if (application == nullptr) return;
    // A right-to-left catalogue would mirror the hand-made layouts; set before it loads so
    // the direction never turns even briefly.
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
