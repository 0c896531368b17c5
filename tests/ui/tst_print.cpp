// "Stampa" in the real window: the dialog's lists, defaults and enabling, the report written
// straight to a PDF file through the entry that is always offered, and the preview window
// opening with the report's pages.
#include "../core/FileSizeLimit.h"
#include "UiTestSetup.h"
#include "UiTestWindow.h"
#include "app/ActionRules.h"
#include "app/Settings.h"
#include "editor/Modes.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"
#include "ui/report/PreviewForm.h"
#include "ui/report/PrintDialog.h"
#include "ui/report/PrintDocument.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace cavora;

namespace {

// Root of the fixture tree, taken from the CAVORA_FIXTURES build definition; the test library and
// the fixture-net document are read from below it.
const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);

// Gives the combo box's entry texts in list order, so one QCOMPARE checks both the entries and
// their order; an empty box gives an empty list.
QStringList Items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// The pages of a PDF file as its page objects count them; -1 when it is no PDF.
int PdfPages(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file also gives -1, so a check for a page count fails when nothing
    // was written.
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF")) return -1;
    // Matches "/Type /Page" with or without whitespace between; the lookahead keeps out "/Type
    // /Pages", the node that groups the pages. A file with three page objects and one Pages node
    // therefore gives 3, not 4.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(bytes).count(page));
}

// Gives the file's bytes, or an empty array when it cannot be opened; tests compare the result
// with an earlier report to show a failed print left the file untouched.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the file with the given bytes. A failing QVERIFY or QCOMPARE here records the failure
// and returns only from Put, and the calling test goes on.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

using test::TFileSizeLimit;

}  // namespace

// Qt Test runs initTestCase once, then init, the test slot and cleanup for each test. The Prompts
// hooks record what the program would ask. They answer from answer_, pdf_, onPrint_ and
// onPreview_, which every test sets before triggering a print.
class TstPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        library_ = test::PrepareTestLibrary(dir_, kFixtures + "/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        test::QuietPrompts(&messages_);
        TPrompts& p = Prompts();
        // Records each question and returns answer_. init sets answer_ to No;
        // printActionWritesThePdfFile sets Yes so that the analysis is run.
        p.question = [this](QWidget*, const QString& t, QMessageBox::StandardButtons) {
            questions_ << t;
            return answer_;
        };
        // Records the preset file name and "filter|suffix", then returns pdf_ as the chosen path.
        // An empty pdf_ behaves as a cancelled file dialog.
        p.saveFile = [this](QWidget*, const QString& filter, const QString& suffix,
                            const QString& preset) {
            savePresets_ << preset;
            filters_ << filter + QLatin1Char('|') + suffix;
            return pdf_;
        };
        // Dialogs are not run modally. The print dialog goes to onPrint_, which must click Ok or
        // Cancel itself. With no onPrint_ set, nothing is clicked.
        p.runDialog = [this](QDialog& d) {
            if (auto* f = qobject_cast<TFPrint*>(&d)) {
                if (onPrint_) onPrint_(*f);
            } else if (auto* preview = qobject_cast<TxPreviewForm*>(&d)) {
                // The real window, closed once it has shown itself.
                QTimer::singleShot(0, preview, [this, preview] {
                    // A zero-delay timer fires only once exec's event loop is running, so the form
                    // is visible when onPreview_ runs. reject then ends exec; without the timer,
                    // exec would never return.
                    if (onPreview_) onPreview_(*preview);
                    preview->reject();
                });
                preview->exec();
            }
        };
    }

    // Clears every record and hook, points pdf_ at report.pdf in the temporary directory and opens
    // a fresh main window on fixture-net.kvx; child_ receives its document window.
    void init()
    {
        messages_.clear();
        questions_.clear();
        savePresets_.clear();
        filters_.clear();
        answer_ = QMessageBox::No;
        onPrint_ = nullptr;
        onPreview_ = nullptr;
        pdf_ = dir_.path() + QStringLiteral("/report.pdf");
        // Removed because tests use QFile::exists(pdf_) to prove that nothing was written.
        QFile::remove(pdf_);
        main_ = test::ShowMainWindow(library_, store_, kFixtures + "/documents/fixture-net.kvx",
                                     child_);
        QVERIFY(main_);
    }

    // Destroying the window between tests means each test starts from the document as stored on
    // disk.
    void cleanup() { main_.reset(); }

    // TFPrint is built directly from a setup, with no main window. The given printers keep their
    // order and the PDF entry is appended last.
    void dialogListsDefaultsAndEnabling()
    {
        TPrintDialogSetup setup;
        setup.printers = {QStringLiteral("Ufficio"), QStringLiteral("Sala")};
        setup.currentPrinter = QStringLiteral("Sala");
        setup.fonts = {QStringLiteral("Zeta"), QStringLiteral("Arial"), QStringLiteral("beta")};
        TFPrint f(setup);
        QCOMPARE(f.windowTitle(), QStringLiteral("Stampa"));
        QCOMPARE(Items(f.PrinterList()),
                 QStringList({"Ufficio", "Sala", QString::fromLatin1(kPdfFileEntry)}));
        QCOMPARE(f.Printer(), QStringLiteral("Sala"));
        QVERIFY(!f.PdfChosen());
        // Fonts come sorted without regard to case: "Zeta", "Arial", "beta" become "Arial",
        // "beta", "Zeta", and "Arial" is preselected.
        QCOMPARE(Items(f.FontList()), QStringList({"Arial", "beta", "Zeta"}));
        QCOMPARE(f.FontFace(), QStringLiteral("Arial"));
        QCOMPARE(f.FontSizeBox()->value(), 10);
        QCOMPARE(f.FontSizeBox()->minimum(), 4);
        QCOMPARE(f.FontSizeBox()->maximum(), 24);
        QVERIFY(f.Portrait());
        QCOMPARE(f.LandscapeButton()->text(), QStringLiteral("Orizzontale"));
        QVERIFY(!f.LandscapeButton()->isEnabled());
        QCOMPARE(f.OkButton()->text(), QStringLiteral("Ok"));
        QCOMPARE(f.CancelButton()->text(), QStringLiteral("Annulla"));

        // Six sections start ticked and three unticked; each box's text names the one that fails.
        const QList<QCheckBox*> ticked = {f.SchemaBox(), f.NodeLabelsBox(), f.EdgeLabelsBox(),
                                          f.PartListBox(), f.PricesBox(), f.PreviewBox()};
        const QList<QCheckBox*> unticked = {f.LongDescriptionBox(), f.TickedOnlyBox(),
                                            f.TestPointBox()};
        for (QCheckBox* box : ticked) QVERIFY2(box->isChecked(), qPrintable(box->text()));
        for (QCheckBox* box : unticked) QVERIFY2(!box->isChecked(), qPrintable(box->text()));

        // The window does not show its part list: "Spuntati" cannot be chosen.
        QVERIFY(!f.TickedOnlyBox()->isEnabled());
        // Unticking the schema disables both label options. Unticking the part list disables
        // prices and the long description.
        f.SchemaBox()->setChecked(false);
        QVERIFY(!f.NodeLabelsBox()->isEnabled());
        QVERIFY(!f.EdgeLabelsBox()->isEnabled());
        QVERIFY(f.PricesBox()->isEnabled());
        f.PartListBox()->setChecked(false);
        QVERIFY(!f.PricesBox()->isEnabled());
        QVERIFY(!f.LongDescriptionBox()->isEnabled());
        // No section: nothing to print.
        QVERIFY(!f.OkButton()->isEnabled());
        f.TestPointBox()->setChecked(true);
        QVERIFY(f.OkButton()->isEnabled());

        // A window showing its part list, no printer, no Arial.
        setup.printers.clear();
        setup.partListShown = true;
        setup.fonts = {QStringLiteral("Zeta"), QStringLiteral("Liberation Sans")};
        setup.arialStandIn = QStringLiteral("Liberation Sans");
        TFPrint shown(setup);
        QCOMPARE(Items(shown.PrinterList()), QStringList({QString::fromLatin1(kPdfFileEntry)}));
        QVERIFY(shown.PdfChosen());
        QVERIFY(shown.Printer().isEmpty());
        QCOMPARE(shown.FontFace(), QStringLiteral("Liberation Sans"));
        QVERIFY(shown.TickedOnlyBox()->isEnabled());
        shown.TickedOnlyBox()->setChecked(true);
        QVERIFY(shown.Options().tickedOnly);
        // Unticking the part list both disables "Spuntati" and clears tickedOnly in Options,
        // although the box had been ticked.
        shown.PartListBox()->setChecked(false);
        QVERIFY(!shown.TickedOnlyBox()->isEnabled());
        QVERIFY(!shown.Options().tickedOnly);
    }

    // With "Anteprima" off the report goes straight into the PDF file: the print area, the
    // part list and the test point table, after the analysis was run on request without
    // leaving the library page.
    void printActionWritesThePdfFile()
    {
        QAction* print = main_->Action(QStringLiteral("aPrint"));
        QVERIFY(print->isEnabled());
        answer_ = QMessageBox::Yes;
        // The last printer entry is the PDF file entry, as dialogListsDefaultsAndEnabling shows.
        onPrint_ = [](TFPrint& f) {
            f.PrinterList()->setCurrentIndex(f.PrinterList()->count() - 1);
            f.PreviewBox()->setChecked(false);
            f.TestPointBox()->setChecked(true);
            f.OkButton()->click();
        };
        // The analysis is stale at the start, so printing asks kAskRunAnalysis; answer_ Yes runs
        // it.
        QVERIFY(child_->Document().analysis.stale);
        print->trigger();
        QCOMPARE(questions_, QStringList({QString::fromLatin1(kAskRunAnalysis)}));
        QVERIFY(!child_->Document().analysis.stale);
        QCOMPARE(main_->SidePanelPage(), int(kPageLibrary));
        // The file dialog is offered the document's own path with ".kvx" changed to ".pdf".
        QCOMPARE(savePresets_, QStringList({kFixtures + "/documents/fixture-net.pdf"}));
        QCOMPARE(filters_, QStringList({"File PDF (*.pdf)|pdf"}));
        QCOMPARE(PdfPages(pdf_), 3);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    }

    void cancelledOrUnnamedPrintsNothing()
    {
        QAction* print = main_->Action(QStringLiteral("aPrint"));
        // Cancelling the print dialog means the file dialog is never asked for.
        onPrint_ = [](TFPrint& f) { f.CancelButton()->click(); };
        print->trigger();
        QVERIFY(savePresets_.isEmpty());
        QVERIFY(!QFile::exists(pdf_));

        // The file dialog cancelled.
        pdf_.clear();
        onPrint_ = [](TFPrint& f) {
            f.PrinterList()->setCurrentIndex(f.PrinterList()->count() - 1);
            f.PreviewBox()->setChecked(false);
            f.OkButton()->click();
        };
        print->trigger();
        QCOMPARE(savePresets_.size(), 1);
        QVERIFY(questions_.isEmpty());
        QVERIFY(messages_.isEmpty());
    }

    // With "Anteprima" on the preview window opens on the recorded pages; its "Stampa" writes
    // them to the PDF file.
    void previewOpensWithThePages()
    {
        QString label;
        int sliderMaximum = -1;
        // "Anteprima" is left at its default, which is ticked.
        onPrint_ = [](TFPrint& f) {
            f.PrinterList()->setCurrentIndex(f.PrinterList()->count() - 1);
            f.OkButton()->click();
        };
        // Captures by reference, so label and sliderMaximum are filled inside the preview hook and
        // checked after trigger returns.
        onPreview_ = [&](TxPreviewForm& form) {
            QVERIFY(form.isVisible());
            label = form.PageLabel()->text();
            sliderMaximum = form.PageSlider()->maximum();
            // Nothing may be written before the preview's own "Stampa".
            QVERIFY(!QFile::exists(pdf_));
            form.PrintAction()->trigger();
        };
        main_->Action(QStringLiteral("aPrint"))->trigger();
        // The print area and the part list; the test points were not asked for.
        QCOMPARE(label, QStringLiteral("1/2"));
        // The slider counts pages from 0, so two pages give a maximum of 1.
        QCOMPARE(sliderMaximum, 1);
        QVERIFY(questions_.isEmpty());
        QCOMPARE(PdfPages(pdf_), 2);
    }

    // Only "Test Point" ticked in a document without test points: said before a file is asked
    // for, and nothing written.
    void nothingToPrintIsSaid()
    {
        // Walks from the last index down to 1, so any renumbering a removal causes touches only
        // indexes already visited.
        for (int n = child_->Document().Graph().NodeCount(); n >= 1; --n) {
            node* v = child_->Document().Graph().NodeAt(n);
            if (v->Element().type == kNodeTestPoint) child_->Document().Graph().RemoveNode(v);
        }
        onPrint_ = [](TFPrint& f) {
            f.PrinterList()->setCurrentIndex(f.PrinterList()->count() - 1);
            f.PreviewBox()->setChecked(false);
            f.SchemaBox()->setChecked(false);
            f.PartListBox()->setChecked(false);
            f.TestPointBox()->setChecked(true);
            f.OkButton()->click();
        };
        main_->Action(QStringLiteral("aPrint"))->trigger();
        // Exactly this one message is shown, and saveFile is never called.
        QCOMPARE(messages_, QStringList{QStringLiteral("Nessun test point nel documento")});
        QVERIFY(savePresets_.isEmpty());
        QVERIFY(!QFile::exists(pdf_));
    }

    // The report reaches the chosen file only whole: a FIFO or a read-only file is reported and
    // left as it is, a full disk leaves the earlier report, and so does a preview closed
    // without printing. No temporary file stays behind.
    void pdfReplacesTheChosenFileOnlyWhenWhole()
    {
        // Builds an onPrint_ handler that picks the PDF entry, sets "Anteprima" as given and
        // clicks Ok.
        const auto toPdf = [](bool preview) {
            return [preview](TFPrint& f) {
                f.PrinterList()->setCurrentIndex(f.PrinterList()->count() - 1);
                f.PreviewBox()->setChecked(preview);
                f.OkButton()->click();
            };
        };
        QAction* print = main_->Action(QStringLiteral("aPrint"));
        onPrint_ = toPdf(false);

        pdf_ = dir_.path() + QStringLiteral("/fifo.pdf");
        // mkfifo puts a named pipe at the chosen path. The stat check below shows it is still a
        // FIFO afterwards, not replaced by a regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(pdf_).constData(), 0644), 0);
        print->trigger();
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains(QStringLiteral("FIFO")), qPrintable(messages_[0]));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(pdf_).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));

        const QByteArray earlier = "%PDF-1.4 la relazione di prima";
        messages_.clear();
        pdf_ = dir_.path() + QStringLiteral("/readonly.pdf");
        Put(pdf_, earlier);
        // Only read bits are left, so the file cannot be opened for writing. The report must say
        // "sola lettura" and leave the bytes as they were.
        QVERIFY(QFile::setPermissions(pdf_, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
        print->trigger();
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains(QStringLiteral("sola lettura")), qPrintable(messages_[0]));
        QCOMPARE(Contents(pdf_), earlier);

        messages_.clear();
        pdf_ = dir_.path() + QStringLiteral("/full.pdf");
        Put(pdf_, earlier);
        {
            // The braces end fullDisk right after the print, before the file is read back.
            const TFileSizeLimit fullDisk(4096);
            print->trigger();
        }
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains(QStringLiteral("per intero")), qPrintable(messages_[0]));
        QCOMPARE(Contents(pdf_), earlier);

        messages_.clear();
        onPrint_ = toPdf(true);
        onPreview_ = nullptr;  // closed without "Stampa"
        print->trigger();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        QCOMPARE(Contents(pdf_), earlier);

        // The wildcards match any hidden file whose name holds ".pdf"; QDir::Hidden is needed
        // because such names start with a dot.
        const QStringList left = QDir(dir_.path()).entryList(
            QStringList{QStringLiteral(".*.pdf.*")}, QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

    // The job title is "Cavora - " plus the file name without its directories, or "Senza nome" for
    // an empty path.
    void titleOfTheJob()
    {
        QCOMPARE(PrintJobTitle(QStringLiteral("/x/y/impianto.kvx")),
                 QStringLiteral("Cavora - impianto.kvx"));
        QCOMPARE(PrintJobTitle(QString()), QStringLiteral("Cavora - Senza nome"));
    }

private:
    // Holds the test library and every report file; QTemporaryDir removes it when the test object
    // is destroyed.
    QTemporaryDir dir_;
    QString library_;
    TMemorySettingsStore store_;
    // Held by unique_ptr so that cleanup can destroy the window between tests.
    std::unique_ptr<TFMain> main_;
    // Set by ShowMainWindow in init; not owned here.
    TFChild* child_ = nullptr;
    QStringList messages_;
    QStringList questions_;
    QStringList savePresets_;
    QStringList filters_;
    QMessageBox::StandardButton answer_ = QMessageBox::No;
    // The path saveFile hands back; empty means the file dialog was cancelled.
    QString pdf_;
    // Set by each test to drive the print dialog or the preview; null leaves that dialog
    // untouched.
    std::function<void(TFPrint&)> onPrint_;
    std::function<void(TxPreviewForm&)> onPreview_;
};

QTEST_MAIN(TstPrint)
#include "tst_print.moc"
