/*
 * Tests the project dialog that edits a document's customer and description texts. It checks the
 * dialog's captions, the texts coming back unchanged through RunProjectDialog, "Ok" against
 * "Annulla", empty texts, the main window's "aProject" action and that nothing is cut off.
 * initTestCase replaces the Prompts hooks so that any message fails the test and questions are
 * answered No. Each test then sets runDialog to fill in the dialog and press a button through
 * Answer, instead of running it modally.
 */
#include "app/Settings.h"
#include "library/LibraryBuilder.h"
#include "model/Document.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/app/ProjectDialog.h"
#include "ui/editor/ChildWindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

using namespace cavora;

namespace {

// Clicks every button in the dialog's QDialogButtonBox whose text equals the given one, so the
// dialog must contain a button box. If no text matches, nothing is clicked and the dialog's result
// stays as it was.
void Answer(QDialog& dialog, const QString& button)
{
    for (QAbstractButton* b : dialog.findChild<QDialogButtonBox*>()->buttons())
        if (b->text() == button) b->click();
}

}  // namespace

class TstProjectDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so the user's own folders are not
        // touched.
        QStandardPaths::setTestModeEnabled(true);
        Prompts().startWindow = [](QWidget*, const QString&) {};
        // Any message fails the test, so none of these tests may produce one.
        Prompts().message = [](QWidget*, const QString& t) { QFAIL(qPrintable(t)); };
        Prompts().question = [](QWidget*, const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::No;
        };
    }

    void showsTheDocumentsTexts()
    {
        TDocument doc;
        doc.customer = "Condominio Aurora\nvia Roma 3";
        doc.description = "Impianto centralizzato";
        TFProject d;
        // Load copies the document's texts into the two editors; the customer's line break must
        // come through into the plain text edit.
        d.Load(doc);
        QCOMPARE(d.windowTitle(), QStringLiteral("Progetto"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("headerTitle"))->text(), QStringLiteral("Progetto"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("headerSubtitle"))->text(),
                 QStringLiteral("Parametri progetto"));
        QCOMPARE(d.CustomerEdit()->toPlainText(), QStringLiteral("Condominio Aurora\nvia Roma 3"));
        QCOMPARE(d.DescriptionEdit()->toPlainText(), QStringLiteral("Impianto centralizzato"));
        QStringList labels;
        for (QLabel* l : d.findChildren<QLabel*>()) labels << l->text();
        QVERIFY(labels.contains(QStringLiteral("Committente")));
        QVERIFY(labels.contains(QStringLiteral("Descrizione progetto")));
    }

    // Texts with line breaks, as typed or as a file holds them, come back unchanged.
    void textsWithSeveralLinesRoundTrip_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("description");
        QTest::newRow("plain") << "Rossi" << "Impianto TV";
        QTest::newRow("line feeds") << "Condominio Aurora\nvia Roma 3\n\nScala B"
                                    << "Riga 1\nRiga 2\n";
        QTest::newRow("CR LF from a file") << "Condominio\r\nvia Roma 3" << "A\r\nB\r\nC";
        // Non-ASCII letters and a tab test the conversion, not only line breaks.
        QTest::newRow("accents") << "Società Ñandú «È»" << "perché\tcosì";
    }

    void textsWithSeveralLinesRoundTrip()
    {
        QFETCH(QString, customer);
        QFETCH(QString, description);
        TDocument doc;
        // toStdString encodes as UTF-8 and fromStdString decodes it, so accented text survives
        // both conversions.
        doc.customer = customer.toStdString();
        doc.description = description.toStdString();
        // Pressing "Ok" with nothing typed must give back the exact texts, so CR LF pairs are not
        // rewritten as bare line feeds.
        Prompts().runDialog = [](QDialog& d) { Answer(d, QStringLiteral("Ok")); };
        QVERIFY(RunProjectDialog(nullptr, doc));
        QCOMPARE(QString::fromStdString(doc.customer), customer);
        QCOMPARE(QString::fromStdString(doc.description), description);
    }

    void okStoresWhatWasTyped()
    {
        TDocument doc;
        // The old CR LF text is replaced wholly by what was typed, stored with line feeds only.
        doc.customer = "vecchio\r\ncommittente";
        Prompts().runDialog = [](QDialog& dialog) {
            auto& d = static_cast<TFProject&>(dialog);
            d.CustomerEdit()->setPlainText(QStringLiteral("Bianchi srl\nMilano"));
            d.DescriptionEdit()->setPlainText(QStringLiteral("Villa\ncon due\nantenne"));
            Answer(d, QStringLiteral("Ok"));
        };
        QVERIFY(RunProjectDialog(nullptr, doc));
        QCOMPARE(doc.customer, std::string("Bianchi srl\nMilano"));
        QCOMPARE(doc.description, std::string("Villa\ncon due\nantenne"));
    }

    void cancelChangesNothing()
    {
        TDocument doc;
        doc.customer = "Rossi";
        doc.description = "Impianto";
        Prompts().runDialog = [](QDialog& dialog) {
            auto& d = static_cast<TFProject&>(dialog);
            d.CustomerEdit()->setPlainText(QStringLiteral("altro"));
            d.DescriptionEdit()->clear();
            Answer(d, QStringLiteral("Annulla"));
        };
        // RunProjectDialog returns false on "Annulla", and the document keeps its texts although
        // both editors had been changed.
        QVERIFY(!RunProjectDialog(nullptr, doc));
        QCOMPARE(doc.customer, std::string("Rossi"));
        QCOMPARE(doc.description, std::string("Impianto"));
    }

    void emptyTextsAreStoredEmpty()
    {
        TDocument doc;
        doc.customer = "Rossi";
        doc.description = "Impianto";
        Prompts().runDialog = [](QDialog& dialog) {
            auto& d = static_cast<TFProject&>(dialog);
            d.CustomerEdit()->clear();
            d.DescriptionEdit()->clear();
            Answer(d, QStringLiteral("Ok"));
        };
        QVERIFY(RunProjectDialog(nullptr, doc));
        QCOMPARE(doc.customer, std::string());
        QCOMPARE(doc.description, std::string());
        // Saved as an empty project block.
        QVERIFY(doc.Text().starts_with("<project>\r\n<customer></customer>\r\n<description></description>\r\n"));
    }

    // "Dati progetto..." works on the active document and takes no undo step.
    void projectActionEditsTheActiveDocument()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString library = dir.path() + QStringLiteral("/library.idb");
        std::string error;
        // Builds library.idb from the fixture sources; error carries the reason when the build
        // fails.
        QVERIFY2(BuildLibrary(std::string(CAVORA_FIXTURES) + "/library", library.toStdString(), error),
                 error.c_str());
        TMemorySettingsStore store;
        TFMainOptions o;
        o.libraryPath = library;
        o.store = &store;
        TFMain w(o);
        QAction* project = w.Action(QStringLiteral("aProject"));
        // The enabled state is only checked after UpdateActions; with no document open, the action
        // is off.
        w.UpdateActions();
        QVERIFY(!project->isEnabled());

        TFChild* child = w.NewDocument();
        w.UpdateActions();
        QVERIFY(project->isEnabled());
        QVERIFY(!child->CanUndo());
        Prompts().runDialog = [](QDialog& dialog) {
            static_cast<TFProject&>(dialog).CustomerEdit()->setPlainText(QStringLiteral("Verdi"));
            Answer(dialog, QStringLiteral("Ok"));
        };
        project->trigger();
        QCOMPARE(child->Document().customer, std::string("Verdi"));
        // Still no undo step after the edit, so the project data is not part of the undo history.
        QVERIFY(!child->CanUndo());
    }

    // The texts and the buttons fit.
    void nothingIsCutOff()
    {
        TFProject d;
        d.show();
        // Waiting until the window is exposed makes the layout give widgets their final sizes
        // before they are compared with their size hints.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (QWidget* w : d.findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            // Only labels and buttons are checked; a failure is named by the widget's objectName.
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
                QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height(),
                         qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(TstProjectDialog)
#include "tst_projectdialog.moc"
