/*
 * Loads Qt's own Italian catalogue from Qt's installed translations folder and installs it on the
 * application.
 */
#include "ui/app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace cavora {

bool InstallTranslations(QCoreApplication& app)
{
    // The program speaks Italian whatever the system's language.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_it"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // The application owns it only once installed; a failed load or install deletes it at
        // once.
        delete translator;
        return false;
    }
    return true;
}

}  // namespace cavora
