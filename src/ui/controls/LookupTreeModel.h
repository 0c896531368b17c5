#pragma once
// The tree of a tree lookup as a read-only Qt item model, one column of text; the node's
// identifier is under kEntryIdRole.
#include <vector>

#include "library/LookupTree.h"

#include <QAbstractItemModel>

namespace cavora {

class TLookupTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TLookupTreeModel(QObject* parent = nullptr);

    const TLookupTree& Tree() const { return tree_; }
    // Merges the rows into the tree (sorting it after when asked); views start over.
    void Merge(const std::vector<TQueryRow>& rows, int idRoot, bool sort);

    QModelIndex IndexOf(const TLookupTree::TNode* node) const;
    const TLookupTree::TNode* NodeAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TLookupTree::TNode& NodeOrRoot(const QModelIndex& index) const;

    TLookupTree tree_;
};

}  // namespace cavora
