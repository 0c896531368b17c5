#pragma once
// Queries whose text the program composes at run time (the lists of the data-bound
// controls), answered as rows of plain cells, and the list entries made from those rows.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/Sqlite.h"

namespace cavora {

// One cell of a row: Null, an integer, a real or text.
using TQueryCell = TSqlArg;
using TQueryRow = std::vector<TQueryCell>;

// A statement that is not a query: it could change the library, so it never runs.
class EQueryRefused : public ESqlError {
public:
    using ESqlError::ESqlError;
};

// Whether the text starts with SELECT or WITH, leaving out blanks and comments.
bool LooksLikeSelect(std::string_view sql);

// A cell as a list shows it: empty for Null, reals with the decimal comma.
std::string CellText(const TQueryCell& cell);
// A cell read as an identifier: reals truncate, text that is no whole number and Null are 0,
// and values beyond the integer range stop at its ends.
int CellInt(const TQueryCell& cell);

// What a list shows for one row and the identifier it keeps for it.
struct TListEntry {
    int id = 0;
    std::string text;

    bool operator==(const TListEntry&) const = default;
};

// The columns a list control shows: from the second on; the tree lookup's second column is
// the parent, so it shows from the third.
inline constexpr size_t kListTextColumn = 1;
inline constexpr size_t kTreeTextColumn = 2;

// The identifier is column 0; the text joins the non-empty cells from `firstText` on with
// one blank between them.
TListEntry RowEntry(const TQueryRow& row, size_t firstText);

// Appends one entry per row. With `distinct`, a row whose identifier is already listed
// (before this call or by an earlier row) is skipped.
void AppendEntries(std::vector<TListEntry>& entries, const std::vector<TQueryRow>& rows,
                   bool distinct);

}  // namespace cavora
