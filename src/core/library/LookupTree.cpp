/*
 * Builds a tree of lookup rows that can arrive in any order. Nodes are owned through each parent's
 * `children` vector, and `byId_` maps every identifier except the root's to its node, for direct
 * lookup. `AddRow` (and `Merge`, row by row) asks `ParentFor` where a row belongs, which may first
 * create an empty top-level placeholder. A row whose node already exists is detached and
 * re-appended by `MoveTo`. Each node's `row` must equal its index among its brothers: `Append`,
 * `Renumber` and `Sort` keep it so, and `MoveTo` depends on it.
 */
#include "library/LookupTree.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "text/CaseFold.h"

namespace cavora {
namespace {

// Sets each child's `row` back to its index in the vector. An erase or a sort shifts indices, and
// `MoveTo` finds a node by its `row`.
void Renumber(TLookupTree::TNode& parent)
{
    for (size_t i = 0; i < parent.children.size(); ++i)
        parent.children[i]->row = static_cast<int>(i);
}

}  // namespace

// The root keeps id 0 but is never put in `byId_`, so `Count` leaves it out and `Find` never
// returns it.
TLookupTree::TLookupTree() : root_(std::make_unique<TNode>()) {}

TLookupTree::TNode* TLookupTree::Find(int id) const
{
    const auto it = byId_.find(id);
    // The map holds raw pointers into the owning vectors. They stay valid because nodes only
    // change owner as `unique_ptr`, never by copy.
    return it == byId_.end() ? nullptr : it->second;
}

const TLookupTree::TNode* TLookupTree::FindObject(int id) const { return Find(id); }

TLookupTree::TNode* TLookupTree::Append(TNode& parent, std::unique_ptr<TNode> node)
{
    node->parent = &parent;
    // The index the node is about to take, which is the size before the push.
    node->row = static_cast<int>(parent.children.size());
    parent.children.push_back(std::move(node));
    return parent.children.back().get();
}

bool TLookupTree::IsWithin(const TNode& node, const TNode& ancestor)
{
    // Climbs through parent links until the root's null parent. A node counts as within itself, so
    // moving a node under itself is caught too.
    for (const TNode* n = &node; n; n = n->parent) {
        if (n == &ancestor) return true;
    }
    return false;
}

void TLookupTree::MoveTo(TNode& node, TNode& parent)
{
    TNode& from = *node.parent;
    // Needs `node.row` to match its index and `node.parent` to be set. A stale `row` would detach
    // the wrong brother.
    auto it = from.children.begin() + node.row;
    std::unique_ptr<TNode> owned = std::move(*it);
    from.children.erase(it);
    // The erase moved every later brother down one place.
    Renumber(from);
    Append(parent, std::move(owned));
}

TLookupTree::TNode& TLookupTree::ParentFor(int id, int parentId, int idRoot)
{
    // An existing parent, which may be a placeholder made by an earlier row.
    if (TNode* parent = Find(parentId)) return *parent;
    // A row that names itself as its parent is a loop, not a child of a placeholder.
    if (parentId == idRoot || parentId == id) return *root_;
    // Example with idRoot 0: row (5, parent 3) comes first, so an empty node 3 goes under the root
    // with 5 beneath it. Row (3, parent 0) then finds node 3, fills its text and moves it, still
    // carrying 5, to the end of the top level.
    auto placeholder = std::make_unique<TNode>();
    placeholder->id = parentId;
    TNode* added = Append(*root_, std::move(placeholder));
    byId_.emplace(parentId, added);
    return *added;
}

void TLookupTree::AddRow(int id, int parentId, const std::string& text, int idRoot)
{
    if (TNode* node = Find(id)) {
        node->text = text;
        // A parent not read yet gets its placeholder here too: otherwise a grandchild read
        // first would leave its parent's row at the top level for good.
        TNode& target = ParentFor(id, parentId, idRoot);
        // A parent inside the node itself would cut the branch off the tree: such a loop
        // stays at the top level, where it can still be seen.
        MoveTo(*node, IsWithin(target, *node) ? *root_ : target);
        return;
    }
    // The identifier is new, so the later `emplace` cannot meet an existing key.
    TNode& parent = ParentFor(id, parentId, idRoot);
    auto added = std::make_unique<TNode>();
    added->id = id;
    added->text = text;
    byId_.emplace(id, Append(parent, std::move(added)));
}

void TLookupTree::Merge(const std::vector<TQueryRow>& rows, int idRoot)
{
    for (const TQueryRow& row : rows) {
        const TListEntry entry = RowEntry(row, kTreeTextColumn);
        // Column 1 holds the parent identifier. A row with a single cell is treated as having
        // parent 0.
        const int parentId = row.size() > 1 ? CellInt(row[1]) : 0;
        AddRow(entry.id, parentId, entry.text, idRoot);
    }
}

void TLookupTree::Sort()
{
    // An explicit stack instead of recursion, so a deep tree cannot exhaust the call stack. Each
    // level is sorted on its own.
    std::vector<TNode*> pending{root_.get()};
    while (!pending.empty()) {
        TNode* parent = pending.back();
        pending.pop_back();
        std::stable_sort(parent->children.begin(), parent->children.end(),
                         [](const std::unique_ptr<TNode>& a, const std::unique_ptr<TNode>& b) {
                             if (const int c = CompareFolded(a->text, b->text)) return c < 0;
                             // Texts that compare equal without case fall back to a byte
                             // comparison. Fully equal texts keep their order through
                             // `stable_sort`.
                             return a->text < b->text;
                         });
        // Sorting reorders the vector, so each `row` has to be refreshed.
        Renumber(*parent);
        for (const auto& child : parent->children) pending.push_back(child.get());
    }
}

std::vector<const TLookupTree::TNode*> TLookupTree::TreeOrder() const
{
    std::vector<const TNode*> order;
    // `byId_` holds every node except the root, placeholders included, so its size is the length
    // of the result.
    order.reserve(byId_.size());
    std::vector<const TNode*> pending;
    // Pushed in reverse so the first child is popped first. Example: top level A, B, with A
    // holding A1, gives the stack [B, A], then [B, A1], and the order A, A1, B.
    for (auto it = root_->children.rbegin(); it != root_->children.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        const TNode* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.push_back(it->get());
    }
    return order;
}

}  // namespace cavora
