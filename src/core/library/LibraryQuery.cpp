/*
 * Guards and unpacks the queries the program composes at run time. TLibrary::QueryRows prepares
 * the text and refuses anything that is not a read-only statement returning columns and beginning
 * with SELECT or WITH. It then copies every row into plain cells. CellText and CellInt turn cells
 * into shown text and identifiers, and RowEntry and AppendEntries build list entries from whole
 * rows.
 */
#include "library/LibraryQuery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include <sqlite3.h>

#include "library/Library.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

bool StartsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        // Compares against the upper-cased text, so word must be given in capitals while the text
        // may be in any case.
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    // A longer name ("SELECTED") is not the keyword.
    if (text.size() == word.size()) return true;
    const unsigned char next = static_cast<unsigned char>(text[word.size()]);
    // For example, "SELECT*" and "WITH(" pass, while "WITHOUT" fails on its third letter.
    return !(std::isalnum(next) || next == '_');
}

int ClampToInt(long long value)
{
    // Values beyond int stop at its ends; for example, 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

bool LooksLikeSelect(std::string_view sql)
{
    // Skips blanks, line comments up to their newline and block comments up to their close, in any
    // order. An unclosed comment consumes the rest, leaving an empty text that is no SELECT.
    size_t i = 0;
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            const size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (sql.substr(i, 2) == "/*") {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    const std::string_view rest = sql.substr(i);
    return StartsWithWord(rest, "SELECT") || StartsWithWord(rest, "WITH");
}

std::string CellText(const TQueryCell& cell)
{
    if (const auto* i = std::get_if<long long>(&cell)) return std::to_string(*i);
    if (const auto* r = std::get_if<double>(&cell)) return FormatReal(*r);
    if (const auto* t = std::get_if<std::string>(&cell)) return *t;
    return std::string();
}

int CellInt(const TQueryCell& cell)
{
    if (const auto* i = std::get_if<long long>(&cell)) return ClampToInt(*i);
    if (const auto* r = std::get_if<double>(&cell)) {
        // NaN has no integer and reads as 0. Truncation goes toward zero, so -2.7 gives -2.
        if (std::isnan(*r)) return 0;
        const double t = std::trunc(*r);
        // Comparing before the cast keeps out-of-range reals from an undefined conversion.
        if (t <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        if (t >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        return static_cast<int>(t);
    }
    if (const auto* t = std::get_if<std::string>(&cell)) return TryParseInt(*t).value_or(0);
    return 0;
}

TListEntry RowEntry(const TQueryRow& row, size_t firstText)
{
    TListEntry entry;
    if (!row.empty()) entry.id = CellInt(row.front());
    for (size_t i = firstText; i < row.size(); ++i) {
        const std::string part = CellText(row[i]);
        // Null cells give empty text and are skipped without adding a blank; for example, cells 7,
        // "A", Null, "B" give id 7 and text "A B".
        if (part.empty()) continue;
        if (!entry.text.empty()) entry.text += ' ';
        entry.text += part;
    }
    return entry;
}

void AppendEntries(std::vector<TListEntry>& entries, const std::vector<TQueryRow>& rows,
                   bool distinct)
{
    // With distinct, the entries already present seed the set, so a row repeating any earlier
    // identifier, old or new, is dropped and the first occurrence wins.
    std::unordered_set<int> listed;
    if (distinct) {
        for (const TListEntry& e : entries) listed.insert(e.id);
    }
    for (const TQueryRow& row : rows) {
        TListEntry entry = RowEntry(row, kListTextColumn);
        if (distinct && !listed.insert(entry.id).second) continue;
        entries.push_back(std::move(entry));
    }
}

std::vector<TQueryRow> TLibrary::QueryRows(std::string_view sql)
{
    TSqlStatement query(db_, sql);
    // The text is composed by the program, but only a query may run through here.
    if (!query.IsReadOnly() || query.ColumnCount() == 0 || !LooksLikeSelect(sql))
        throw EQueryRefused(SQLITE_MISUSE, "istruzione non ammessa: solo SELECT");
    const int columns = query.ColumnCount();
    std::vector<TQueryRow> rows;
    while (query.Step()) {
        TQueryRow& row = rows.emplace_back();
        row.reserve(static_cast<size_t>(columns));
        // Every cell is copied out before the next step, since a row's values belong to the
        // current step only.
        for (int c = 0; c < columns; ++c) row.push_back(query.Value(c));
    }
    return rows;
}

}  // namespace cavora
