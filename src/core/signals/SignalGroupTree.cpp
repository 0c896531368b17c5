#include "signals/SignalGroupTree.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace cavora {
namespace {

int CompareFolded(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

}  // namespace

bool SignalGroupComesFirst(const TSignalGroup& a, const TSignalGroup& b)
{
    if (const int c = CompareFolded(a.Name, b.Name)) return c < 0;
    if (a.Name != b.Name) return a.Name < b.Name;
    return a.ID < b.ID;
}

TSignalGroupTree::TSignalGroupTree(std::vector<TSignalGroup> rows) : rows_(std::move(rows))
{
    const size_t n = rows_.size();
    std::unordered_map<int, int> byId;
    for (size_t i = 0; i < n; ++i) byId.emplace(rows_[i].ID, static_cast<int>(i));

    parent_.assign(n, kNoParent);
    for (size_t i = 0; i < n; ++i) {
        const auto it = byId.find(rows_[i].IDParent);
        if (it != byId.end()) parent_[i] = it->second;
    }

    // The row that closes a loop of parents goes to the top level.
    enum : char { kUnseen, kOnPath, kDone };
    std::vector<char> state(n, kUnseen);
    std::vector<int> path;
    for (size_t start = 0; start < n; ++start) {
        path.clear();
        int row = static_cast<int>(start);
        while (row != kNoParent && state[static_cast<size_t>(row)] == kUnseen) {
            state[static_cast<size_t>(row)] = kOnPath;
            path.push_back(row);
            row = parent_[static_cast<size_t>(row)];
        }
        if (row != kNoParent && state[static_cast<size_t>(row)] == kOnPath)
            parent_[static_cast<size_t>(path.back())] = kNoParent;
        for (const int r : path) state[static_cast<size_t>(r)] = kDone;
    }

    children_.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        const int p = parent_[i];
        (p == kNoParent ? topLevel_ : children_[static_cast<size_t>(p)])
            .push_back(static_cast<int>(i));
    }
    position_.assign(n, 0);
    auto order = [this](std::vector<int>& list) {
        std::stable_sort(list.begin(), list.end(),
                         [this](int a, int b) { return SignalGroupComesFirst(Row(a), Row(b)); });
        for (size_t k = 0; k < list.size(); ++k)
            position_[static_cast<size_t>(list[k])] = static_cast<int>(k);
    };
    order(topLevel_);
    for (std::vector<int>& list : children_) order(list);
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
    for (size_t k = 0; k < out.size(); ++k)
        for (const int child : Children(out[k])) out.push_back(child);
    return out;
}

}  // namespace cavora
