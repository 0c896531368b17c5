#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstring>
#include <exception>
#include <iostream>

#include "app/InstalledFiles.h"
#include "library/Library.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Translations.h"
#include "ui/controls/PasteGuard.h"

namespace {

constexpr const char* kSymbolsFlag = "--symbols";
constexpr const char* kVersionFlag = "--version";

// An error escaping an event handler is shown and the program goes on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(nullptr, QStringLiteral("Cavora"), QString::fromUtf8(e.what()));
        } catch (...) {
            QMessageBox::critical(nullptr, QStringLiteral("Cavora"), QStringLiteral("Errore imprevisto"));
        }
        return false;
    }
};

// "--version": the version line, then the library and the help this program would use, for
// scripts and installers; exit 1 when the library is not found or refused. No window and no
// display are needed.
int PrintVersion(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    std::cout << "Cavora " << cavora::kProgramVersionLine << "\n";
    const std::string path = cavora::FindLibraryFile(folder);
    if (path.empty()) {
        std::cerr << "libreria non trovata: Data/library.idb\n";
        return 1;
    }
    cavora::TLibrary library;
    if (!library.Open(path)) {
        std::cerr << library.Error() << "\n";
        return 1;
    }
    std::cout << "Libreria " << library.Version() << " - " << library.Date() << ": " << path
              << "\n";
    std::cout << "Guida: " << cavora::FindHelpFile(folder) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kVersionFlag) == 0) return PrintVersion(argc, argv);
    TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brevant"));
    QApplication::setApplicationName(QStringLiteral("Cavora"));
    // Without the translations installed Qt's own buttons and dialogs stay in English.
    cavora::InstallTranslations(app);
    cavora::InstallPasteGuard(app);
    try {
        cavora::TFMainOptions options;
        options.arguments = QApplication::arguments().mid(1);
        // "--symbols" opens the shared-symbol editor, which the menus keep hidden, for the
        // library's maintainers; it is not a document to open.
        const bool symbols = options.arguments.removeAll(QString::fromLatin1(kSymbolsFlag)) > 0;
        cavora::TFMain window(options);
        window.show();
        // After the window's own first-shown work (queued by show), so that a library that
        // failed to open has already closed it.
        if (symbols) QTimer::singleShot(0, &window, [&window] { window.ShowSymbols(); });
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Cavora"), QString::fromUtf8(e.what()));
        return 1;
    }
}
