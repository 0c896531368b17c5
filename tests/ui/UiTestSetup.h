#pragma once
// Set-up shared by the window tests: keep the run away from the user's own files and build a
// library from its readable source.
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include "library/LibraryBuilder.h"

namespace cavora::test {

// Standard paths in test mode and the settings under `dir`, then the library built from
// `source` into `dir`. Its path; empty when the build failed, the reason in `error`.
inline QString PrepareTestLibrary(const QTemporaryDir& dir, const QString& source,
                                  std::string& error)
{
    QStandardPaths::setTestModeEnabled(true);
    if (!dir.isValid()) {
        error = "no temporary folder";
        return QString();
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/cfg");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path() + "/cfg");
    const QString library = dir.path() + QStringLiteral("/library.idb");
    if (!BuildLibrary(source.toStdString(), library.toStdString(), error)) return QString();
    return library;
}

}  // namespace cavora::test
