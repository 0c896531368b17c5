#pragma once
// The article catalogue as the library panel shows it: a tree by ID and IDParent with the
// root value 255, brothers in ascending order of code. Rows are kept in the order they came
// (by ID) and addressed by their position in it.
#include <optional>
#include <string_view>
#include <vector>

#include "library/Library.h"
#include "library/RowTree.h"

namespace cavora {

class TArticleTree {
public:
    // The parent of a top-level row.
    static constexpr int kNoParent = kNoParentRow;

    TArticleTree() = default;
    // A row whose parent is not among the rows (hidden or missing), or whose parents lead
    // back to itself, is shown at the top level, so that every row stays reachable.
    explicit TArticleTree(std::vector<TArticle> articles);

    const std::vector<TArticle>& Articles() const { return articles_; }
    int Count() const { return static_cast<int>(articles_.size()); }
    const TArticle& Article(int row) const { return articles_[static_cast<size_t>(row)]; }

    // The rows under a row (kNoParent: the top level), in display order.
    const std::vector<int>& Children(int row) const;
    int Parent(int row) const { return parent_[static_cast<size_t>(row)]; }
    // A row's place among its brothers.
    int Position(int row) const { return position_[static_cast<size_t>(row)]; }
    // Every row, parents before their children and brothers in display order.
    const std::vector<int>& TreeOrder() const { return treeOrder_; }
    // From the top-level row down to the row's parent.
    std::vector<int> Ancestors(int row) const;

    std::optional<int> FindId(int id) const;
    // The first row in tree order whose CodeAlt holds the text, letter case counting.
    std::optional<int> FindCode(std::string_view text) const;
    // The first row in tree order whose CodeAlt is the code itself.
    std::optional<int> FindExactCode(std::string_view code) const;
    // Where collapsing or expanding the view puts the focus: the first row (by ID) under
    // group 1, or else the first row of the tree.
    std::optional<int> ViewStart() const;

private:
    std::vector<TArticle> articles_;
    std::vector<int> parent_;
    std::vector<int> position_;
    std::vector<std::vector<int>> children_;
    std::vector<int> topLevel_;
    std::vector<int> treeOrder_;
};

// The display order of brothers: CodeAlt ascending without regard to letter case (then with
// it), then N with a group first, then ID.
bool ArticleComesFirst(const TArticle& a, const TArticle& b);

// The group whose first article the view starts on.
inline constexpr int kViewStartGroup = 1;

}  // namespace cavora
