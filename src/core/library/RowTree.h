#pragma once
// The shape of a tree of table rows kept by ID and parent ID, as the library's article tree and
// the signal groups show them: parents resolved to row indices, loops broken, brothers ordered.
#include <functional>
#include <string_view>
#include <vector>

#include "text/CaseFold.h"

namespace cavora {

// Row index of "no parent": a top-level row.
inline constexpr int kNoParentRow = -1;

struct TRowTreeShape {
    std::vector<int> parent;                 // row index of each row's parent, or kNoParentRow
    std::vector<int> position;               // each row's place among its brothers
    std::vector<int> topLevel;               // top-level rows in order
    std::vector<std::vector<int>> children;  // each row's children in order
};

// From each row's parent row (kNoParentRow for none): a chain of parents that comes back on
// itself would hang its rows out of reach, so the row that closes the loop goes to the top
// level; brothers are ordered by `first`.
TRowTreeShape ShapeRowTree(std::vector<int> parent, const std::function<bool(int, int)>& first);

}  // namespace cavora
