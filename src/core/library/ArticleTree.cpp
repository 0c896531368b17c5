#include "library/ArticleTree.h"

#include <algorithm>
#include <cctype>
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

bool ArticleComesFirst(const TArticle& a, const TArticle& b)
{
    if (const int c = CompareFolded(a.CodeAlt, b.CodeAlt)) return c < 0;
    if (a.CodeAlt != b.CodeAlt) return a.CodeAlt < b.CodeAlt;
    if (a.N != b.N) return a.N < b.N;  // an absent N (a group) first
    return a.ID < b.ID;
}

TArticleTree::TArticleTree(std::vector<TArticle> articles) : articles_(std::move(articles))
{
    const size_t n = articles_.size();
    std::unordered_map<int, int> byId;
    for (size_t i = 0; i < n; ++i) byId.emplace(articles_[i].ID, static_cast<int>(i));

    parent_.assign(n, kNoParent);
    for (size_t i = 0; i < n; ++i) {
        const int idParent = articles_[i].IDParent;
        if (idParent == kTreeRoot) continue;
        const auto it = byId.find(idParent);
        if (it != byId.end()) parent_[i] = it->second;
    }

    // A chain of parents that comes back on itself would hang the rows out of reach: the row
    // that closes the loop goes to the top level.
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
    auto order = [this](std::vector<int>& rows) {
        std::sort(rows.begin(), rows.end(), [this](int a, int b) {
            return ArticleComesFirst(Article(a), Article(b));
        });
        for (size_t k = 0; k < rows.size(); ++k)
            position_[static_cast<size_t>(rows[k])] = static_cast<int>(k);
    };
    order(topLevel_);
    for (std::vector<int>& rows : children_) order(rows);

    treeOrder_.reserve(n);
    std::vector<int> stack(topLevel_.rbegin(), topLevel_.rend());
    while (!stack.empty()) {
        const int row = stack.back();
        stack.pop_back();
        treeOrder_.push_back(row);
        const std::vector<int>& below = children_[static_cast<size_t>(row)];
        stack.insert(stack.end(), below.rbegin(), below.rend());
    }
}

const std::vector<int>& TArticleTree::Children(int row) const
{
    return row == kNoParent ? topLevel_ : children_[static_cast<size_t>(row)];
}

std::vector<int> TArticleTree::Ancestors(int row) const
{
    std::vector<int> up;
    for (int p = Parent(row); p != kNoParent; p = Parent(p)) up.push_back(p);
    std::reverse(up.begin(), up.end());
    return up;
}

std::optional<int> TArticleTree::FindId(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (Article(i).ID == id) return i;
    return std::nullopt;
}

std::optional<int> TArticleTree::FindExactCode(std::string_view code) const
{
    for (const int row : treeOrder_)
        if (Article(row).CodeAlt == code) return row;
    return std::nullopt;
}

std::optional<int> TArticleTree::FindCode(std::string_view text) const
{
    for (const int row : treeOrder_)
        if (Article(row).CodeAlt.find(text) != std::string::npos) return row;
    return std::nullopt;
}

std::optional<int> TArticleTree::ViewStart() const
{
    for (int i = 0; i < Count(); ++i)
        if (Article(i).IDParent == kViewStartGroup) return i;
    if (treeOrder_.empty()) return std::nullopt;
    return treeOrder_.front();
}

}  // namespace cavora
