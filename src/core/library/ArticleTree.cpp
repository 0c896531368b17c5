/*
 * Builds and queries the display tree of library articles. The constructor maps each article's
 * IDParent to a row index, lets ShapeRowTree turn those parents into per-row positions, child
 * lists and a top-level list sorted with ArticleComesFirst, then walks them once depth-first to
 * fix a tree order. The lookups either scan rows in stored order (FindId, ViewStart's first pass)
 * or in that tree order (the code searches), so a match earlier in the tree wins.
 */
#include "library/ArticleTree.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "library/RowTree.h"

namespace cavora {

bool ArticleComesFirst(const TArticle& a, const TArticle& b)
{
    // A case-folded difference decides first; only codes that fold equal fall through to the exact
    // comparison below.
    if (const int c = CompareFolded(a.CodeAlt, b.CodeAlt)) return c < 0;
    if (a.CodeAlt != b.CodeAlt) return a.CodeAlt < b.CodeAlt;
    // std::optional orders an empty value before any number, so a group (no N) precedes the
    // articles sharing its code.
    if (a.N != b.N) return a.N < b.N;  // an absent N (a group) first
    return a.ID < b.ID;
}

TArticleTree::TArticleTree(std::vector<TArticle> articles) : articles_(std::move(articles))
{
    const size_t n = articles_.size();
    std::unordered_map<int, int> byId;
    // emplace keeps the first index for an ID, so with duplicate IDs every child attaches to the
    // earliest row.
    for (size_t i = 0; i < n; ++i) byId.emplace(articles_[i].ID, static_cast<int>(i));

    // Rows start at the top level; a row whose IDParent is the root value or names no loaded row
    // keeps kNoParent.
    parent_.assign(n, kNoParent);
    for (size_t i = 0; i < n; ++i) {
        const int idParent = articles_[i].IDParent;
        if (idParent == kTreeRoot) continue;
        const auto it = byId.find(idParent);
        if (it != byId.end()) parent_[i] = it->second;
    }

    // parent_ is moved into ShapeRowTree and replaced below by the parents it returns.
    TRowTreeShape shape = ShapeRowTree(std::move(parent_), [this](int a, int b) {
        return ArticleComesFirst(Article(a), Article(b));
    });
    parent_ = std::move(shape.parent);
    position_ = std::move(shape.position);
    topLevel_ = std::move(shape.topLevel);
    children_ = std::move(shape.children);

    treeOrder_.reserve(n);
    // Seeded in reverse so that popping from the back yields the top-level rows in display order.
    std::vector<int> stack(topLevel_.rbegin(), topLevel_.rend());
    while (!stack.empty()) {
        const int row = stack.back();
        stack.pop_back();
        treeOrder_.push_back(row);
        const std::vector<int>& below = children_[static_cast<size_t>(row)];
        // Children are pushed in reverse for the same reason, so each row is followed by its whole
        // subtree before its next brother.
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
    // With no group-1 row, an empty tree has no start.
    if (treeOrder_.empty()) return std::nullopt;
    return treeOrder_.front();
}

}  // namespace cavora
