/*
 * Keeps one row per article, ordered by the text of the article column. Show empties the rows and
 * rebuilds them from the schema through BuildPartList, and each line is merged in by
 * AddToPartList. Every row change then goes through doEdited, which recomputes the row's amount
 * with LineAmount and makes the graph's part-list entry nodes for that article carry the manual
 * quantity. SetManual and DropArticle report document changes through onDocumentChanged, while
 * SetTicked does not. CellText, FooterText and TableText only format what the rows hold, for the
 * window and for the clipboard.
 */
#include "report/PartListGrid.h"

#include <algorithm>
#include <memory>

#include "library/Library.h"
#include "report/PartList.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

std::string Number(const std::optional<double>& value, int decimals)
{
    // An empty optional becomes an empty string, so an empty cell shows blank instead of 0.
    return value ? FormatGrouped(*value, decimals) : std::string();
}

// A tab or a line break inside a cell would start a new cell or row in the pasted sheet.
std::string TableCell(std::string text)
{
    // Each replaced character becomes one space, so the cell keeps its length.
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r' || c == '\v') c = ' ';
    return text;
}

}  // namespace

bool IsNumberColumn(int column)
{
    // The ID and base-price columns count as numbers even though they are hidden.
    return column == kColSchema || column == kColManual || column == kColPrice ||
           column == kColAmount || column == kColId || column == kColPriceBase;
}

bool IsHiddenColumn(int column) { return column == kColId || column == kColPriceBase; }

// The graph and the library are held by reference and must outlive the grid.
TPartListGrid::TPartListGrid(graph& g, TLibrary& library) : graph_(g), library_(library) {}

void TPartListGrid::SetFocused(int row)
{
    // Any index out of range, including -1 and RowCount(), clears the focus.
    focused_ = row >= 0 && row < RowCount() ? row : -1;
}

void TPartListGrid::Clear()
{
    rows_.clear();
    focused_ = -1;
}

void TPartListGrid::Show()
{
    // Clearing first matters because AddToPartList adds to an existing row, and old rows would
    // double the quantities.
    Clear();
    MyList list;
    BuildPartList(graph_, library_, list);
    // Each call runs doEdited. Showing therefore also merges several entry nodes of one article
    // into the first: nodes with q 2 and 3 give manual 5, the first node is set to 5 and the
    // second is removed.
    for (const TPartLine& line : list.Lines())
        AddToPartList(line.article, line.schema, line.manual, line.ticked);
}

int TPartListGrid::AddToPartList(int article, double schemaQuantity, double manualQuantity,
                                 bool ticked)
{
    // The search is linear by article ID, independent of the sort order.
    auto it = std::find_if(rows_.begin(), rows_.end(),
                           [article](const TPartListRow& r) { return r.id == article; });
    if (it == rows_.end()) {
        TPartListRow row;
        if (const std::optional<TArticle> a = library_.FindArticle(article)) {
            row.article = a->CodeAlt;
            row.code = a->Code;
            row.description = a->DescShort;
            row.price = a->Price;
            row.priceBase = a->PriceBase;
        } else {
            row.article = kMissingArticleText;
        }
        row.id = article;
        row.ticked = ticked;
        // The grid keeps its rows in the order of the article column; a new row goes after
        // the rows of an equal text.
        it = std::upper_bound(rows_.begin(), rows_.end(), row,
                              [](const TPartListRow& a, const TPartListRow& b) {
                                  return CodeBefore(a.article, b.article);
                              });
        it = rows_.insert(it, std::move(row));
    }
    // A zero quantity leaves an empty cell empty instead of writing 0 into it.
    if (schemaQuantity != 0) it->schema = it->schema.value_or(0) + schemaQuantity;
    if (manualQuantity != 0) it->manual = it->manual.value_or(0) + manualQuantity;
    // The index is taken from the iterator that insert returned, so it points at the new row.
    const int index = static_cast<int>(it - rows_.begin());
    focused_ = index;
    // The result is ignored here, and callers decide whether to report a document change.
    doEdited(index);
    return index;
}

int TPartListGrid::DropArticle(int article)
{
    // One more by hand always changes the article's entry node.
    const int index = AddToPartList(article, 0, 1, true);
    // The change is reported without checking what doEdited returned.
    if (onDocumentChanged) onDocumentChanged();
    return index;
}

bool TPartListGrid::doEdited(int index)
{
    // at throws std::out_of_range for a bad index.
    TPartListRow& row = rows_.at(static_cast<size_t>(index));
    // The tick plays no part. For example, price 1.35 with schema 2 and no manual quantity gives
    // 2.70.
    const double quantity = row.schema.value_or(0) + row.manual.value_or(0);
    row.amount = LineAmount(row.price.value_or(0), quantity);
    const double m = row.manual.value_or(0);
    std::vector<node*> entries;
    // Nodes are numbered from 1 to NodeCount. All matches are collected before any is removed, so
    // removal never happens during this scan.
    for (int n = 1; n <= graph_.NodeCount(); ++n) {
        node* v = graph_.NodeAt(n);
        if (v->Element().type == kNodePartList && v->Element().id == row.id) entries.push_back(v);
    }
    // The first entry carries the quantity; any other is left over from an older edit or a
    // merged document and goes, as does the first when there is nothing to carry.
    bool changed = false;
    for (size_t k = 0; k < entries.size(); ++k) {
        // With entries q 2 and 4 and m 5, the first node becomes 5 and the second is removed. With
        // m 0, every entry is removed.
        if (k == 0 && m != 0) {
            // Writing the value the node already holds does not count as a change.
            changed = changed || entries[k]->Element().q != m;
            entries[k]->Element().q = m;
        } else {
            graph_.RemoveNode(entries[k]);
            changed = true;
        }
    }
    // A new node is created only when the article had no entry node and the manual quantity is not
    // zero.
    if (m != 0 && entries.empty()) {
        auto entry = std::make_unique<TGDNode>(kNodePartList, 0, 0, row.id, std::string());
        entry->q = m;
        graph_.AddNode(std::move(entry));
        changed = true;
    }
    return changed;
}

bool TPartListGrid::doEditing(int column) { return column == kColManual || column == kColTick; }

bool TPartListGrid::doKey(int row, TGridKey key)
{
    // A row out of range is not handled, and the caller gets false.
    if (row < 0 || row >= RowCount()) return false;
    switch (key) {
    case TGridKey::Delete: SetManual(row, std::nullopt); return true;
    }
    return false;
}

void TPartListGrid::SetManual(int row, std::optional<double> quantity)
{
    // nullopt empties the cell, which counts as 0 in doEdited, so the article's entry nodes are
    // removed.
    rows_.at(static_cast<size_t>(row)).manual = quantity;
    if (doEdited(row) && onDocumentChanged) onDocumentChanged();
}

void TPartListGrid::SetTicked(int row, bool ticked)
{
    rows_.at(static_cast<size_t>(row)).ticked = ticked;
    // The tick changes neither the amount nor the graph, so nothing is reported.
    doEdited(row);
}

double TPartListGrid::AmountSum() const
{
    double sum = 0;
    // Unticked rows count as well.
    for (const TPartListRow& row : rows_) sum += row.amount.value_or(0);
    // Whole cents, without the dust that adding them in binary leaves.
    return LineAmount(sum, 1);
}

std::string TPartListGrid::CellText(int index, int column) const
{
    // Row throws for an index out of range.
    const TPartListRow& row = Row(index);
    switch (column) {
    case kColArticle: return row.article;
    case kColCode: return row.code;
    case kColDescription: return row.description;
    case kColSchema: return Number(row.schema, kQuantityDecimals);
    case kColManual: return Number(row.manual, kQuantityDecimals);
    case kColPrice: return Number(row.price, kPriceDecimals);
    case kColAmount: return Number(row.amount, kAmountDecimals);
    // The ID is written with std::to_string, without the grouped number format.
    case kColId: return std::to_string(row.id);
    case kColPriceBase: return Number(row.priceBase, kPriceDecimals);
    // The tick column and unknown columns give an empty string.
    default: return std::string();
    }
}

std::string TPartListGrid::FooterText(int column) const
{
    if (column == kColDescription) return kPriceNote;
    if (column == kColAmount) return FormatGrouped(AmountSum(), kAmountDecimals);
    return std::string();
}

std::string TPartListGrid::TableText() const
{
    // A caption line first: the pasted sheet then says what each column is.
    std::string text;
    // cell maps a column number to its text. A tab goes between cells only, so a line never ends
    // in a tab.
    auto line = [&text](auto cell) {
        bool first = true;
        for (int column : kPartListCopiedColumns) {
            if (!first) text += '\t';
            first = false;
            text += TableCell(cell(column));
        }
        text += '\n';
    };
    // Captions are indexed by column number, not by position in the copied list.
    line([](int column) { return std::string(kPartListCaptions[column]); });
    for (int r = 0; r < RowCount(); ++r) line([this, r](int column) { return CellText(r, column); });
    return text;
}

}  // namespace cavora
