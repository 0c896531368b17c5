#pragma once
// The tree of a tree lookup, filled from query rows (identifier, parent identifier, texts...)
// in any order: a child read before its parent hangs under an empty placeholder that the
// parent's own row later fills in and moves into place.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/LibraryQuery.h"

namespace cavora {

class TLookupTree {
public:
    struct TNode {
        int id = 0;
        std::string text;
        TNode* parent = nullptr;  // the invisible root for a top-level node
        int row = 0;              // place among its brothers
        std::vector<std::unique_ptr<TNode>> children;
    };

    TLookupTree();

    // The invisible root: its children are the top level.
    const TNode& Root() const { return *root_; }
    bool IsRoot(const TNode* node) const { return node == root_.get(); }
    int Count() const { return static_cast<int>(byId_.size()); }

    // Merges the rows into the tree as it stands. A new row hangs under its parent, under a
    // new empty placeholder for a parent not read yet, or at the top level when its parent is
    // `idRoot`; a row whose node exists takes its text and moves the same way, to be the last
    // child there.
    void Merge(const std::vector<TQueryRow>& rows, int idRoot);
    void AddRow(int id, int parentId, const std::string& text, int idRoot);
    // Sorts every level by text, letter case aside (then with it), keeping equal texts in
    // their order.
    void Sort();

    // The node with the identifier, or nullptr. Identifiers are unique in the tree.
    const TNode* FindObject(int id) const;
    // Every node, parents before their children, brothers in order.
    std::vector<const TNode*> TreeOrder() const;

private:
    TNode* Find(int id) const;
    // The node to hang a row under: its parent, a new top-level placeholder for a parent not
    // read yet, or the invisible root.
    TNode& ParentFor(int id, int parentId, int idRoot);
    TNode* Append(TNode& parent, std::unique_ptr<TNode> node);
    void MoveTo(TNode& node, TNode& parent);
    static bool IsWithin(const TNode& node, const TNode& ancestor);

    std::unique_ptr<TNode> root_;
    std::unordered_map<int, TNode*> byId_;
};

}  // namespace cavora
