/*
 * Turns each row's parent index into a tree shape. The parent vector, taken by value, first has
 * every parent loop broken. Rows are then bucketed under their parent or at the top level. Each
 * bucket is sorted with `first`, and the place of each row in its bucket is recorded in
 * `position`.
 */
#include "library/RowTree.h"

#include <algorithm>
#include <utility>

namespace cavora {

TRowTreeShape ShapeRowTree(std::vector<int> parent, const std::function<bool(int, int)>& first)
{
    TRowTreeShape shape;
    const size_t n = parent.size();

    // Each row is walked up its parent chain and marked on-path. The walk stops at no parent, at a
    // finished row, or at a row already on this path, which means a loop. Parents must be
    // `kNoParentRow` or valid indices.
    enum : char { kUnseen, kOnPath, kDone };
    std::vector<char> state(n, kUnseen);
    std::vector<int> path;
    for (size_t start = 0; start < n; ++start) {
        path.clear();
        int row = static_cast<int>(start);
        while (row != kNoParentRow && state[static_cast<size_t>(row)] == kUnseen) {
            state[static_cast<size_t>(row)] = kOnPath;
            path.push_back(row);
            row = parent[static_cast<size_t>(row)];
        }
        if (row != kNoParentRow && state[static_cast<size_t>(row)] == kOnPath)
            parent[static_cast<size_t>(path.back())] = kNoParentRow;
        for (const int r : path) state[static_cast<size_t>(r)] = kDone;
    }

    shape.children.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        const int p = parent[i];
        (p == kNoParentRow ? shape.topLevel : shape.children[static_cast<size_t>(p)])
            .push_back(static_cast<int>(i));
    }
    shape.position.assign(n, 0);
    auto order = [&](std::vector<int>& rows) {
        // `stable_sort` keeps the input order among rows that `first` does not tell apart.
        std::stable_sort(rows.begin(), rows.end(), first);
        for (size_t k = 0; k < rows.size(); ++k)
            shape.position[static_cast<size_t>(rows[k])] = static_cast<int>(k);
    };
    order(shape.topLevel);
    for (std::vector<int>& rows : shape.children) order(rows);
    shape.parent = std::move(parent);
    return shape;
}

}  // namespace cavora
