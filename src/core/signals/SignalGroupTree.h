#pragma once
// A table of groups and emitters as the "Segnali...." dialog shows it: a tree by ID and
// IDParent, brothers in ascending order of name. Rows stay in table order and are addressed
// by their position in it.
#include <optional>
#include <vector>

#include "library/Library.h"
#include "library/RowTree.h"

namespace cavora {

class TSignalGroupTree {
public:
    // The parent of a top-level row.
    static constexpr int kNoParent = kNoParentRow;

    TSignalGroupTree() = default;
    // A row whose parent is not in the table (the supplied root 255, the user's -1, a deleted
    // group), or whose parents lead back to itself, is shown at the top level, so that every
    // row stays reachable.
    explicit TSignalGroupTree(std::vector<TSignalGroup> rows);

    const std::vector<TSignalGroup>& Rows() const { return rows_; }
    int Count() const { return static_cast<int>(rows_.size()); }
    const TSignalGroup& Row(int row) const { return rows_[static_cast<size_t>(row)]; }

    // The rows under a row (kNoParent: the top level), in display order.
    const std::vector<int>& Children(int row) const;
    int Parent(int row) const { return parent_[static_cast<size_t>(row)]; }
    // A row's place among its brothers.
    int Position(int row) const { return position_[static_cast<size_t>(row)]; }
    std::optional<int> FindId(int id) const;
    // The row and every row shown below it, parents first.
    std::vector<int> Subtree(int row) const;

private:
    std::vector<TSignalGroup> rows_;
    std::vector<int> parent_;
    std::vector<int> position_;
    std::vector<std::vector<int>> children_;
    std::vector<int> topLevel_;
};

// Brothers in display order: the name ascending without regard to letter case (then with it),
// then ID.
bool SignalGroupComesFirst(const TSignalGroup& a, const TSignalGroup& b);

// Groups are the rows with IDType below 1; they are drawn in bold and their other columns
// cannot be edited.
inline bool IsSignalGroup(const TSignalGroup& row) { return row.IDType < 1; }

}  // namespace cavora
