#pragma once
// The part-list grid of a document window: its rows, their editing rules, the footer and the
// table text that pastes into a spreadsheet. The manual quantities live on in the document as
// part-list entry nodes, which every committed edit of a row keeps in step. The window and the
// command-line tool only show what this holds.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Graph.h"

namespace cavora {

class TLibrary;

// Columns of the grid, in their order.
enum TPartListColumn : int {
    kColArticle = 0,      // CodeAlt, or "???" for an article the library lacks
    kColCode = 1,         // Code
    kColDescription = 2,  // DescShort
    kColSchema = 3,       // schema quantity
    kColManual = 4,       // manual quantity
    kColPrice = 5,        // Price
    kColAmount = 6,       // Price x (schema + manual), in cents
    kColId = 7,           // the article's ID, hidden
    kColTick = 8,         // the tick, shown as a check box under a header image
    kColPriceBase = 9,    // PriceBase, hidden
};
inline constexpr int kPartListColumnCount = 10;

// Captions; the tick and the base price have none.
inline constexpr const char* kPartListCaptions[kPartListColumnCount] = {
    "Articolo", "Codice", "Descrizione", "Q schema", "Q manuale",
    "Prezzo",   "Importo", "ID",         "",         ""};
// The designed widths in pixels of the columns shown; the hidden ones have none.
inline constexpr int kPartListWidths[kPartListColumnCount] = {80, 60, 200, 80, 80,
                                                              80, 80, 0,   32, 0};
// The columns the table copy writes, in order.
inline constexpr int kPartListCopiedColumns[] = {kColArticle, kColCode,  kColDescription,
                                                 kColSchema,  kColManual, kColPrice,
                                                 kColAmount};

inline constexpr const char* kMissingArticleText = "???";
inline constexpr const char* kPriceNote = "prezzi di listino IVA esclusa";
inline constexpr int kQuantityDecimals = 2;
inline constexpr int kPriceDecimals = 4;
inline constexpr int kAmountDecimals = 2;

bool IsNumberColumn(int column);
bool IsHiddenColumn(int column);

// One row. Empty cells are nothing and count as 0 in every sum and product.
struct TPartListRow {
    std::string article;
    std::string code;
    std::string description;
    std::optional<double> schema;
    std::optional<double> manual;
    std::optional<double> price;
    std::optional<double> amount;
    std::optional<double> priceBase;
    int id = 0;
    bool ticked = true;
};

// Keys the grid handles itself.
enum class TGridKey { Delete };

class TPartListGrid {
public:
    // The grid of the document whose graph it keeps in step, reading the library's articles.
    TPartListGrid(graph& g, TLibrary& library);

    const std::vector<TPartListRow>& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const TPartListRow& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }
    // The focused row; -1 when there is none.
    int Focused() const { return focused_; }
    void SetFocused(int row);

    // Every row removed.
    void Clear();
    // The rows rebuilt from the schema, as when the part list is shown: quantities from the
    // schema and the part-list entry nodes, every line ticked.
    void Show();
    // Adds the quantities to the article's row (appended in order when missing), focuses it
    // and recalculates it. The row's index.
    int AddToPartList(int article, double schemaQuantity, double manualQuantity, bool ticked);
    // A library article dropped on the list: one more by hand. The row's index.
    int DropArticle(int article);

    // The recalculation after a committed edit of a row: its amount, and the article's
    // part-list entry node made to carry the manual quantity (one node, none for 0). True
    // when the document changed.
    bool doEdited(int row);
    // Whether the user may edit the column: the manual quantity and the tick only.
    static bool doEditing(int column);
    // A key on the row; true when the grid handled it. Delete empties the manual quantity.
    bool doKey(int row, TGridKey key);

    // Committed edits, each followed by the recalculation.
    void SetManual(int row, std::optional<double> quantity);
    void SetTicked(int row, bool ticked);

    // Called after an edit of the user (a typed or emptied quantity, a drop) changed the
    // document. The window records it as an undo step: a quantity typed by hand must survive
    // the undo of a later change to the drawing, which goes back to the last step recorded.
    std::function<void()> onDocumentChanged;

    // The sum of the amounts of every row, ticked or not, in cents.
    double AmountSum() const;
    // A cell as the grid shows it: numbers with the program's number format, empty cells as
    // nothing.
    std::string CellText(int row, int column) const;
    // The footer under a column: the note under the description, the sum under the amount.
    std::string FooterText(int column) const;
    // The copied table: the captions, then one line per row, the shown columns separated by
    // tabs, each line ending in a line feed.
    std::string TableText() const;

private:
    graph& graph_;
    TLibrary& library_;
    std::vector<TPartListRow> rows_;
    int focused_ = -1;
};

}  // namespace cavora
