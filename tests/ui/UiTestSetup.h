#pragma once
// Set-up shared by the window tests: keep the run away from the user's own files and build a
// library from its readable source.
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

#include "library/LibraryBuilder.h"
#include "ui/app/Prompts.h"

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

// Prompts that never wait for a person: no start window, messages kept in `messages` (or
// dropped with nullptr), every question answered No. A test sets its own prompts after this.
inline void QuietPrompts(QStringList* messages)
{
    TPrompts& p = Prompts();
    p.startWindow = [](QWidget*, const QString&) {};
    p.message = [messages](QWidget*, const QString& text) {
        if (messages) *messages << text;
    };
    p.question = [](QWidget*, const QString&, QMessageBox::StandardButtons) {
        return QMessageBox::No;
    };
    p.titledQuestion = [](QWidget*, const QString&, const QString&,
                          QMessageBox::StandardButtons) { return QMessageBox::No; };
}

}  // namespace cavora::test
