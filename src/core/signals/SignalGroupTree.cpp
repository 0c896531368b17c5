/*
 * Holds the signal group rows as a tree addressed by row index, with kNoParent as the root. The
 * constructor links rows to parents by ID. ShapeRowTree, ordering siblings with
 * SignalGroupComesFirst, then supplies the parent, position, top-level and children tables that
 * the queries read.
 */
#include "signals/SignalGroupTree.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "library/RowTree.h"

namespace cavora {

bool SignalGroupComesFirst(const TSignalGroup& a, const TSignalGroup& b)
{
    // Case-folded order comes first, then exact bytes for names that fold equal, then ID.
    if (const int c = CompareFolded(a.Name, b.Name)) return c < 0;
    if (a.Name != b.Name) return a.Name < b.Name;
    return a.ID < b.ID;
}

TSignalGroupTree::TSignalGroupTree(std::vector<TSignalGroup> rows) : rows_(std::move(rows))
{
    const size_t n = rows_.size();
    std::unordered_map<int, int> byId;
    // emplace keeps the first index for a repeated ID, so children attach to the earliest row
    // carrying it.
    for (size_t i = 0; i < n; ++i) byId.emplace(rows_[i].ID, static_cast<int>(i));

    parent_.assign(n, kNoParent);
    for (size_t i = 0; i < n; ++i) {
        const auto it = byId.find(rows_[i].IDParent);
        // A row whose IDParent matches no row stays at kNoParent.
        if (it != byId.end()) parent_[i] = it->second;
    }

    TRowTreeShape shape = ShapeRowTree(std::move(parent_), [this](int a, int b) {
        return SignalGroupComesFirst(Row(a), Row(b));
    });
    parent_ = std::move(shape.parent);
    position_ = std::move(shape.position);
    topLevel_ = std::move(shape.topLevel);
    children_ = std::move(shape.children);
}

const std::vector<int>& TSignalGroupTree::Children(int row) const
{
    return row == kNoParent ? topLevel_ : children_[static_cast<size_t>(row)];
}

std::optional<int> TSignalGroupTree::FindId(int id) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].ID == id) return static_cast<int>(i);
    return std::nullopt;
}

std::vector<int> TSignalGroupTree::Subtree(int row) const
{
    std::vector<int> out{row};
    // Indexes by k rather than iterating, since push_back grows out inside the loop; the result
    // lists the row, then its descendants level by level.
    for (size_t k = 0; k < out.size(); ++k)
        for (const int child : Children(out[k])) out.push_back(child);
    return out;
}

}  // namespace cavora
