#pragma once
// The printed report of a document: the schema page by page, the part list with prices and
// total, the channel levels at the test points. Laid out in millimetres on the report engine;
// the program's print command and the command-line tool both run it through PrintReport.
#include <functional>
#include <string>

#include "model/Graph.h"
#include "report/PrintOptions.h"
#include "report/ReportDevice.h"

namespace cavora {

class ISymbolSource;
class TLibrary;
class TPartListGrid;
class TxPreview;
struct TSettings;

inline constexpr const char* kReportFooterFont = "Lucida";
constexpr double kReportFooterPoints = 6;

// The section being printed, kept in the engine's Tag.
enum : int { kSectionSchema = 0, kSectionPartList = 1, kSectionTestPoints = 2 };

// Column sets of every page.
// The test point heading has the columns of the table, but its cells are labels, which wrap.
enum : int {
    kSetHeader = 0,
    kSetPartList = 1,
    kSetTestPoints = 2,
    kSetTestPointHeading = 3
};

// Section titles, printed in the header.
inline constexpr const char* kTitleWholeSchema = "schema intero";
inline constexpr const char* kTitlePartList = "componenti";
inline constexpr const char* kTitleTestPoints = "Test Point";

inline constexpr const char* kPartListHeading =
    "Codice\vArticolo\vDescrizione\vQ.Schema\vQ.Manuale\vPrezzo\vImporto\n";
inline constexpr const char* kTotalLabel = "TOTALE";
inline constexpr const char* kPartialSuffix = " PARZIALE";

// What the header of every page shows besides the section title and the page number.
struct TReportHeader {
    std::string customer;     // "committente:"
    std::string description;  // "progetto:"
    std::string date;         // the day of printing, in the user's short date format
};

struct TReportJob {
    graph* network = nullptr;
    TLibrary* library = nullptr;
    const TSettings* settings = nullptr;  // the drawing's; the label options override two
    ISymbolSource* symbols = nullptr;
    // The part list as the window shows it (its ticks and hand-typed quantities); nullptr:
    // aggregated from the schema.
    const TPartListGrid* grid = nullptr;
    TPrintOptions options;
    TReportHeader header;
    std::string title;  // the print job's name
    std::string fontFace = "Arial";
    double fontPoints = 10;
    // Called before the test point tables when there are test points: the program asks
    // whether to run the analysis now, the command-line tool has already run it.
    std::function<void()> offerAnalysis;
};

// The page furniture: a new page in millimetres with 5 mm margins, the column sets, the two
// header rows, the header, body and footer boxes, the part-list heading when the part list is
// being printed, the version line, and the clip to the inside of the body box.
void NewReportPage(TxPreview& engine, const TReportHeader& header);

// What is said instead of printing when every section asked for has nothing to show: a
// blank page would pass for a report.
inline constexpr const char* kNothingInSchema = "Il disegno è vuoto";
inline constexpr const char* kNothingInPartList = "Nessun articolo nell'elenco componenti";
inline constexpr const char* kNothingInTestPoints = "Nessun test point nel documento";
// One line for each section asked for, when none of them has anything to print; empty when
// the report has something.
std::string NothingToPrintMessage(const TReportJob& job);

// Runs the whole job on the printer: the sections asked for, then the preview window when the
// job is a preview. False when the job could not start (nothing was printed) or a printed job
// did not end well.
bool PrintReport(IReportPrinter& printer, const TReportJob& job);

// Amounts and quantities: thousands grouped, two decimals; prices with four.
std::string ReportQuantity(double value);
std::string ReportPrice(double value);

}  // namespace cavora
