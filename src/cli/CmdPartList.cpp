// cavora-cli partlist FILE [--library DB] [--tsv | --json]: the bill of materials of a
// document, aggregated from its schema as the document window's part list shows it.
#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

#include "CliDocument.h"
#include "CliLibrary.h"
#include "Commands.h"
#include "Json.h"
#include "report/PartListGrid.h"

namespace cavora::cli {
namespace {

// The output format chosen by --tsv or --json. Plain, the aligned terminal table, applies when
// neither is given.
enum class TFormat { Plain, Tsv, Json };

void PrintJson(std::ostream& out, const TPartListGrid& grid)
{
    // In the JSON output, an absent schema, manual, price or amount value is written as 0, not
    // null.
    out << "{\"lines\": [";
    for (int r = 0; r < grid.RowCount(); ++r) {
        const TPartListRow& row = grid.Row(r);
        out << (r ? ",\n  " : "\n  ") << "{\"id\": " << row.id
            << ", \"article\": " << JsonString(row.article)
            << ", \"code\": " << JsonString(row.code)
            << ", \"description\": " << JsonString(row.description)
            << ", \"schema\": " << JsonNumber(row.schema.value_or(0))
            << ", \"manual\": " << JsonNumber(row.manual.value_or(0))
            << ", \"price\": " << JsonNumber(row.price.value_or(0))
            << ", \"amount\": " << JsonNumber(row.amount.value_or(0)) << "}";
    }
    // With no rows the array closes straight after its bracket, giving "[]". With rows it closes
    // on a line of its own. The total is the grid's AmountSum.
    out << (grid.RowCount() ? "\n ]" : "]") << ", \"total\": " << JsonNumber(grid.AmountSum())
        << "}\n";
}

// Characters on the terminal: UTF-8 continuation bytes take no room.
size_t Width(std::string_view text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "è", two bytes C3 A8,
    // counts as one.
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Aligned columns for reading on a terminal, with the footer under them.
void PrintPlain(std::ostream& out, const TPartListGrid& grid)
{
    std::vector<size_t> widths;
    // Each column is as wide as the widest of its caption, its cells and its footer, so no text
    // needs cutting.
    for (int column : kPartListCopiedColumns) {
        size_t w = Width(kPartListCaptions[column]);
        for (int r = 0; r < grid.RowCount(); ++r) w = std::max(w, Width(grid.CellText(r, column)));
        w = std::max(w, Width(grid.FooterText(column)));
        widths.push_back(w);
    }
    auto line = [&](auto cell) {
        std::string text;
        for (size_t k = 0; k < widths.size(); ++k) {
            const int column = kPartListCopiedColumns[k];
            const std::string s = cell(column);
            // std::min keeps the unsigned subtraction from wrapping if a text were wider than its
            // column.
            const std::string pad(widths[k] - std::min(widths[k], Width(s)), ' ');
            if (k) text += "  ";
            // Number columns are padded on the left and all others on the right. With width 6,
            // "12,50" becomes " 12,50".
            text += IsNumberColumn(column) ? pad + s : s + pad;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // Trailing blanks are trimmed before this line is written, so a short text in the last
        // left-aligned column leaves no padding at the line's end.
        out << text << "\n";
    };
    // The caption line comes first, then one line per row, then the footer, all through the same
    // column widths.
    line([](int column) { return std::string(kPartListCaptions[column]); });
    for (int r = 0; r < grid.RowCount(); ++r)
        line([&grid, r](int column) { return grid.CellText(r, column); });
    line([&grid](int column) { return grid.FooterText(column); });
}

int PartList(const std::vector<std::string>& args)
{
    std::string file, libraryPath;
    TFormat format = TFormat::Plain;
    bool formatGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After one format flag, formatGiven makes a second --tsv or --json fall to the error
        // branch.
        if ((a == "--tsv" || a == "--json") && !formatGiven) {
            format = a == "--tsv" ? TFormat::Tsv : TFormat::Json;
            formatGiven = true;
        } else if (a == "--library" && i + 1 < args.size()) {
            libraryPath = args[++i];
        } else if (!a.empty() && a[0] != '-' && file.empty()) {
            file = a;
        } else {
            throw EUsageError(UnexpectedArgument(a));
        }
    }
    if (file.empty()) throw EUsageError("");

    TLibrary library;
    // Any status other than kExitOk from opening the library becomes the command's exit status
    // unchanged.
    if (const int status = OpenCommandLibrary(libraryPath, library); status != kExitOk) return status;
    TDocument document(CliDocumentContext(&library));
    const int reading = OpenCliDocument(document, file);
    // When WorkOnReading refuses the reading status, that status is returned and nothing is
    // printed.
    if (!WorkOnReading(reading)) return reading;

    TPartListGrid grid(document.Graph(), library);
    // Show runs before any of the three printers reads rows or totals from the grid.
    grid.Show();
    switch (format) {
    case TFormat::Json: PrintJson(std::cout, grid); break;
    case TFormat::Tsv: std::cout << grid.TableText(); break;
    case TFormat::Plain: PrintPlain(std::cout, grid); break;
    }
    std::cout.flush();
    // A failed write to standard output, for example a closed pipe, turns the exit into
    // kExitUnreadable. Otherwise the reading status is kept, so a partly read document is still
    // signalled.
    return std::cout ? reading : kExitUnreadable;
}

// Registered during static initialization. The usage text appears in the help list, which is
// sorted by name.
const TCliRegistrar kRegistrar(
    "partlist", "partlist FILE [--library DB] [--tsv | --json]   elenco componenti", PartList);

}  // namespace
}  // namespace cavora::cli
