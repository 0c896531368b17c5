#pragma once
// The library's visible articles as a read-only tree for the library panel: the code shown,
// the pin count, the price and the hidden flag as further columns; groups in bold, rows
// flagged hidden in blue, the short description as the tooltip. Rows are dragged as articles.
#include <QAbstractItemModel>

#include "library/ArticleTree.h"

class QTreeView;
class QWidget;

namespace cavora {

class TArticleTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum TColumn : int {
        kColumnCode = 0,   // CodeAlt
        kColumnPins = 1,   // N
        kColumnPrice = 2,  // Price
        kColumnHide = 3,   // Hide
        kColumnCount
    };
    // The article's ID under this role.
    static constexpr int kIdRole = Qt::UserRole + 1;

    explicit TArticleTreeModel(QObject* parent = nullptr);

    // Shows these rows (the library's visible articles) in place of the ones shown.
    void SetArticles(std::vector<TArticle> articles);
    const TArticleTree& Tree() const { return tree_; }

    // The tree row of an index and back; -1 / invalid where there is none.
    int Row(const QModelIndex& index) const;
    QModelIndex IndexOf(int row, int column = kColumnCode) const;
    const TArticle* Article(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;

private:
    TArticleTree tree_;
};

// A tree view over the model as the library panel and the replace dialog show it: one row
// chosen at a time, read-only, the code column stretched, the pin count and the hidden flag
// left out. The caller decides on the price column and on dragging.
QTreeView* NewArticleTreeView(TArticleTreeModel* model, const QString& objectName,
                              QWidget* parent);

}  // namespace cavora
