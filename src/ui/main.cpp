#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <exception>

#include "ui/app/MainWindow.h"
#include "ui/app/Translations.h"

namespace {

constexpr const char* kSymbolsFlag = "--symbols";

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

}  // namespace

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brevant"));
    QApplication::setApplicationName(QStringLiteral("Cavora"));
    // Without the translations installed Qt's own buttons and dialogs stay in English.
    cavora::InstallTranslations(app);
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
