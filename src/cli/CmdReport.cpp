// cavora-cli report FILE -o OUT.pdf [--library DB] [--no-schema] [--no-list] [--no-prices]
// [--testpoints]: the printed report of a document as a PDF file, laid out as the program
// prints it, without a display.
#include <QDate>
#include <QGuiApplication>
#include <QPrinter>

#include <iostream>
#include <memory>

#include "CliDocument.h"
#include "CliLibrary.h"
#include "Commands.h"
#include "analysis/AnalysisRun.h"
#include "app/AnalysisOptions.h"
#include "app/Settings.h"
#include "model/FileSave.h"
#include "report/PdfSave.h"
#include "report/PrintJob.h"
#include "symbols/SymbolSource.h"
#include "ui/report/PrintDocument.h"
#include "ui/report/QtReportPrinter.h"

namespace cavora::cli {
namespace {

// Everything Report needs from the command line: the document, the PDF path, an optional library
// path and the print options the flags change.
struct TReportArgs {
    std::string file;
    std::string out;
    std::string library;
    TPrintOptions options;
};

bool Parse(const std::vector<std::string>& args, TReportArgs& r)
{
    // The command writes straight to a file, so preview is switched off before any flag is read.
    r.options.preview = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // -o and --library share one branch. Either one given last, with no value, falls through
        // to the failure return.
        if ((a == "-o" || a == "--library") && i + 1 < args.size()) {
            (a == "-o" ? r.out : r.library) = args[++i];
        } else if (a == "--no-schema") {
            r.options.schema = false;
        } else if (a == "--no-list") {
            r.options.partList = false;
        } else if (a == "--no-prices") {
            r.options.prices = false;
        } else if (a == "--testpoints") {
            r.options.testPoints = true;
        } else if (!a.empty() && a[0] != '-' && r.file.empty()) {
            r.file = a;
        } else {
            return false;
        }
    }
    // The document and -o are both required. Without either, Report throws a usage error with an
    // empty message, which prints the usage alone.
    return !r.file.empty() && !r.out.empty();
}

// Qt needs an application object for fonts and painting; without a display it draws on the
// offscreen platform, unless the caller chose a platform.
std::unique_ptr<QGuiApplication> MakeApplication()
{
    // The variable is set only when it is unset, so a platform chosen in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QGuiApplication keeps references to them for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "cavora-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int Report(const std::vector<std::string>& args)
{
    TReportArgs r;
    if (!Parse(args, r)) throw EUsageError("");
    // Flags that switch off every section are refused as a usage error before any file is opened.
    if (!AnySection(r.options))
        throw EUsageError("nessuna sezione da stampare: schema, elenco componenti o test point");

    TLibrary library;
    if (const int status = OpenCommandLibrary(r.library, library); status != kExitOk) return status;
    TSettings settings;
    // Settings come from the library's options. They feed both the analysis options and the report
    // job.
    LoadSettingsFromLibrary(settings, library.Options());
    TDocument document(CliDocumentContext(&library));
    const int reading = OpenCliDocument(document, r.file);
    if (!WorkOnReading(reading)) return reading;
    graph& g = document.Graph();
    // Test points need a fresh analysis of the network. Its messages are printed only as warnings,
    // and the report goes on whatever they say.
    if (r.options.testPoints) {
        TLibraryAnalysis data(library);
        const TAnalysisResult result =
            document.analysis.Run(g, data, AnalysisOptionsFromSettings(settings));
        for (const std::string& m : result.messages) std::cerr << "Avviso: " << m << "\n";
    }

    // The application object is created only after reading and analysis. It is held until Report
    // returns, so it outlives the printing below.
    const std::unique_ptr<QGuiApplication> app = MakeApplication();
    const QString title = PrintJobTitle(QString::fromStdString(r.file));
    TLibrarySymbolSource symbols(library);
    TReportJob job;
    job.network = &g;
    job.library = &library;
    job.settings = &settings;
    job.symbols = &symbols;
    job.options = r.options;
    job.header = {document.customer, document.description,
                  ReportDate(QDate::currentDate()).toStdString()};
    job.title = title.toStdString();
    // A nonempty message means the chosen sections have nothing to show. The command then exits
    // with status 1 and writes no file.
    if (const std::string nothing = NothingToPrintMessage(job); !nothing.empty()) {
        std::cerr << nothing << "\n";
        return kExitNegative;
    }
    try {
        // SavePdf calls this function with the path to draw into. A false result is reported here
        // as "no page printed", with no file written.
        const bool written = SavePdf(r.out, [&](const std::string& pdfPath) {
            const std::unique_ptr<QPrinter> printer =
                QtReportPrinter::MakePdfPrinter(QString::fromStdString(pdfPath));
            printer->setDocName(title);
            QtReportPrinter device(*printer);
            return PrintReport(device, job);
        });
        if (!written) {
            std::cerr << "nessuna pagina da stampare: il file \"" << r.out << "\" non è stato scritto\n";
            return kExitNegative;
        }
    } catch (const EFileError& e) {
        std::cerr << e.what() << "\n";
        return kExitUnreadable;
    }
    // On success the reading status is returned, so a document that was read only in part does not
    // end with 0.
    return reading;
}

const TCliRegistrar kRegistrar(
    "report",
    "report FILE -o OUT.pdf [--library DB] [--no-schema] [--no-list] [--no-prices] "
    "[--testpoints]   stampa la relazione in un file PDF",
    Report);

}  // namespace
}  // namespace cavora::cli
