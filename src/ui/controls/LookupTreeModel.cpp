/*
 * Shows a TLookupTree as a Qt item model: each index carries a pointer to its node, and the tree's
 * root stands for the invalid index. Merge resets the model, so every index handed out before it
 * is void. parent walks a node's parent pointer back to an index, using the node's row field as
 * its row.
 */
#include "ui/controls/LookupTreeModel.h"

#include "ui/controls/EntryListModel.h"

namespace cavora {

TLookupTreeModel::TLookupTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TLookupTreeModel::Merge(const std::vector<TQueryRow>& rows, int idRoot, bool sort)
{
    beginResetModel();
    tree_.Merge(rows, idRoot);
    if (sort) tree_.Sort();
    endResetModel();
}

const TLookupTree::TNode& TLookupTreeModel::NodeOrRoot(const QModelIndex& index) const
{
    // The invalid index is the root, so top-level rows are the root's children.
    if (!index.isValid()) return tree_.Root();
    return *static_cast<const TLookupTree::TNode*>(index.internalPointer());
}

const TLookupTree::TNode* TLookupTreeModel::NodeAt(const QModelIndex& index) const
{
    // An index of another model gives null, not a node of another tree.
    if (!index.isValid() || index.model() != this) return nullptr;
    return static_cast<const TLookupTree::TNode*>(index.internalPointer());
}

QModelIndex TLookupTreeModel::IndexOf(const TLookupTree::TNode* node) const
{
    // The root maps to the invalid index, so top-level nodes report no parent.
    if (!node || tree_.IsRoot(node)) return {};
    // The model only hands out const nodes; Qt's index keeps a plain pointer.
    return createIndex(node->row, 0, const_cast<TLookupTree::TNode*>(node));
}

QModelIndex TLookupTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const TLookupTree::TNode& p = NodeOrRoot(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(p.children.size())) return {};
    return IndexOf(p.children[static_cast<size_t>(row)].get());
}

QModelIndex TLookupTreeModel::parent(const QModelIndex& child) const
{
    const TLookupTree::TNode* node = NodeAt(child);
    return node ? IndexOf(node->parent) : QModelIndex();
}

int TLookupTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children.
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(NodeOrRoot(parent).children.size());
}

int TLookupTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TLookupTreeModel::data(const QModelIndex& index, int role) const
{
    const TLookupTree::TNode* node = NodeAt(index);
    if (!node) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(node->text);
    if (role == kEntryIdRole) return node->id;
    return {};
}

Qt::ItemFlags TLookupTreeModel::flags(const QModelIndex& index) const
{
    if (!NodeAt(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace cavora
