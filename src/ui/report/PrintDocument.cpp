/*
 * Runs the print command for a document window. It fills a TPrintDialogSetup from the installed
 * printers and font families and shows TFPrint. From the document, the main window and the
 * dialog's choices it builds a TReportJob, then stops with a message if NothingToPrintMessage
 * objects. Output goes either to the chosen printer or, through SavePdf, to a PDF file chosen by
 * the user. ReportDate and PrintJobTitle supply the header date and the job name. Failures are
 * reported with Prompts messages instead of being thrown.
 */
#include "ui/report/PrintDocument.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "app/ActionRules.h"
#include "model/FileSave.h"
#include "report/PdfSave.h"
#include "report/PrintJob.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"
#include "ui/report/PrintDialog.h"
#include "ui/report/QtReportPrinter.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

// Where the file dialog starts: beside the document, named after it.
QString PdfPreset(const QString& documentPath)
{
    // An untitled document starts the file dialog in the home directory.
    if (documentPath.isEmpty())
        return QDir::home().filePath(QString::fromLatin1(kUntitledJob) + QStringLiteral(".pdf"));
    const QFileInfo info(documentPath);
    // completeBaseName drops only the last suffix, so "circuit.v2.cav" gives "circuit.v2.pdf" in
    // the same directory.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

}  // namespace

QString ReportDate(const QDate& day)
{
    QLocale locale = QLocale::system();
    // Under the C locale the date uses Italian short formatting instead.
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::Italian, QLocale::Italy);
    return locale.toString(day, QLocale::ShortFormat);
}

QString PrintJobTitle(const QString& documentPath)
{
    // The file name keeps its extension; the directory is left out.
    const QString name = documentPath.isEmpty() ? QString::fromLatin1(kUntitledJob)
                                                : QFileInfo(documentPath).fileName();
    return QString::fromLatin1(kJobTitlePrefix) + name;
}

void PrintDocument(TFMain& main, TFChild& child)
{
    TPrintDialogSetup setup;
    setup.printers = QPrinterInfo::availablePrinterNames();
    setup.currentPrinter = QPrinterInfo::defaultPrinterName();
    setup.fonts = QFontDatabase::families();
    // QFontInfo reports the family actually matched for an Arial request, which TFPrint selects
    // when Arial itself is not listed.
    setup.arialStandIn = QFontInfo(QFont(QString::fromLatin1(kDefaultReportFont))).family();
    setup.partListShown = child.PartListShown();
    TFPrint dialog(setup, &main);
    Prompts().runDialog(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    const TPrintOptions options = dialog.Options();
    // Guards against options with no section even after "Ok".
    if (!AnySection(options)) return;

    const QString title = PrintJobTitle(child.Path());
    TDocument& document = child.Document();
    TReportJob job;
    job.network = &document.Graph();
    job.library = &main.Library();
    job.settings = &main.Settings();
    job.symbols = main.SymbolSource();
    // The part list grid is given only when the window shows it.
    job.grid = child.PartListShown() ? &child.PartListGrid() : nullptr;
    job.options = options;
    job.header = {document.customer, document.description,
                  S(ReportDate(QDate::currentDate()))};
    job.title = S(title);
    job.fontFace = S(dialog.FontFace());
    job.fontPoints = dialog.FontSize();
    job.offerAnalysis = [&main, &child] {
        if (Prompts().question(&main, QString::fromLatin1(kAskRunAnalysis),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // The analysis runs only if this document is still the active window, so another document
        // is never analysed by mistake.
        if (main.ActiveChild() == &child) main.RunAnalysisInPlace();
    };
    // Said before a file is asked for: a blank page would pass for a report.
    if (const std::string nothing = NothingToPrintMessage(job); !nothing.empty()) {
        Prompts().message(&main, Q(nothing));
        return;
    }

    QPrinter printer(QPrinter::HighResolution);
    QString target;
    const bool toPdf = dialog.PdfChosen();
    if (toPdf) {
        target = Prompts().saveFile(&main, QString::fromLatin1(kPdfFileFilter),
                                    QStringLiteral("pdf"), PdfPreset(child.Path()));
        // A cancelled file dialog ends the command silently.
        if (target.isEmpty()) return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // PDF output is fixed to A4; a printer keeps its own page size.
        printer.setPageSize(QPageSize(QPageSize::A4));
    } else {
        target = dialog.Printer();
        printer.setPrinterName(target);
    }
    printer.setDocName(title);
    printer.setPageOrientation(dialog.Portrait() ? QPageLayout::Portrait
                                                 : QPageLayout::Landscape);
    QtReportPrinter device(printer, &main);

    if (!toPdf) {
        if (!PrintReport(device, job))
            Prompts().message(&main, QStringLiteral("Impossibile stampare su \"%1\".").arg(target));
        return;
    }
    // The PDF goes to a file beside the chosen one and replaces it only once whole, so a
    // full disk or a refused target leaves the old file as it was, and says so.
    try {
        SavePdf(S(target), [&](const std::string& pdfPath) {
            printer.setOutputFileName(Q(pdfPath));
            // SavePdf passes the path to write to; the printer is pointed there and the result of
            // PrintReport is returned to it.
            return PrintReport(device, job);
        });
    } catch (const EFileError& e) {
        Prompts().message(&main, Q(e.what()));
    }
}

}  // namespace cavora
