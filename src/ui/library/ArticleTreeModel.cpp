/*
 * Presents a TArticleTree as a four-column Qt item model, so a tree view can show article groups
 * with their articles and drag them out. Every index carries the article's flat row in the tree as
 * its internal id. Row reads that id back, and index, parent and rowCount walk the tree's Children
 * and Parent lists from it. Only the code column has children. A drag packs the first article
 * among the dragged indexes, and nothing can be dropped onto the model.
 */
#include "ui/library/ArticleTreeModel.h"

#include <QFont>
#include <QHeaderView>
#include <QTreeView>
#include <QMimeData>

#include "library/ArticleView.h"
#include "symbols/Canvas.h"
#include "ui/library/ArticleDrag.h"
#include "ui/symbols/QtCanvas.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

constexpr int kPriceDecimals = 2;
// A row flagged hidden that the library still lets through.
constexpr TColor kHiddenRowColor = kColorBlue;

}  // namespace

TArticleTreeModel::TArticleTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TArticleTreeModel::SetArticles(std::vector<TArticle> articles)
{
    // The reset makes views drop every index they hold, because internal ids from the old tree
    // mean nothing in the new one.
    beginResetModel();
    tree_ = TArticleTree(std::move(articles));
    endResetModel();
}

int TArticleTreeModel::Row(const QModelIndex& index) const
{
    // An invalid index or one from another model gives -1, which callers treat as no article.
    if (!index.isValid() || index.model() != this) return -1;
    return static_cast<int>(index.internalId());
}

QModelIndex TArticleTreeModel::IndexOf(int row, int column) const
{
    // A row outside 0..Count-1 gives the invalid index, which Qt reads as the root.
    if (row < 0 || row >= tree_.Count()) return {};
    return createIndex(tree_.Position(row), column, static_cast<quintptr>(row));
}

const TArticle* TArticleTreeModel::Article(const QModelIndex& index) const
{
    const int row = Row(index);
    return row < 0 ? nullptr : &tree_.Article(row);
}

QModelIndex TArticleTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= kColumnCount || row < 0) return {};
    // Only a parent in the code column has children, as rowCount also says.
    if (parent.isValid() && parent.column() != kColumnCode) return {};
    // The parent's flat row picks the child list, and the root uses the kNoParent list. For
    // example, with top-level children {0, 5}, index(1, c) makes an index at visible row 1 whose
    // internal id is 5.
    const int up = parent.isValid() ? Row(parent) : TArticleTree::kNoParent;
    const std::vector<int>& rows = tree_.Children(up);
    if (row >= static_cast<int>(rows.size())) return {};
    return createIndex(row, column, static_cast<quintptr>(rows[static_cast<size_t>(row)]));
}

QModelIndex TArticleTreeModel::parent(const QModelIndex& child) const
{
    const int row = Row(child);
    if (row < 0) return {};
    // The parent's position among its own siblings comes from IndexOf, not from the child.
    return IndexOf(tree_.Parent(row));
}

int TArticleTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return static_cast<int>(tree_.Children(TArticleTree::kNoParent).size());
    // A parent in any other column has no rows, so views expand only through the code column.
    if (parent.column() != kColumnCode) return 0;
    const int row = Row(parent);
    return row < 0 ? 0 : static_cast<int>(tree_.Children(row).size());
}

int TArticleTreeModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QVariant TArticleTreeModel::data(const QModelIndex& index, int role) const
{
    const TArticle* a = Article(index);
    if (!a) return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kColumnCode: return Q(a->CodeAlt);
        // A group has no N, so its pin cell stays empty.
        case kColumnPins: return a->N ? QVariant(*a->N) : QVariant();
        case kColumnPrice: return Q(FormatGrouped(a->Price, kPriceDecimals));
        case kColumnHide: return a->Hide;
        default: return {};
        }
    case Qt::TextAlignmentRole:
        // The code column keeps the default alignment, and every other column aligns right.
        if (index.column() == kColumnCode) return {};
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        // Rows without N, which are groups, are drawn bold.
        if (!a->N) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        // Only articles with N and a nonzero Hide value take the hidden colour; groups never do.
        if (a->N && a->Hide != 0) return ToQColor(kHiddenRowColor);
        return {};
    case Qt::ToolTipRole: return Q(a->DescShort);
    // kIdRole gives the article's ID in any column.
    case kIdRole: return a->ID;
    default: return {};
    }
}

QVariant TArticleTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kColumnCode: return QStringLiteral("Libreria");
    case kColumnPins: return QStringLiteral("N");
    case kColumnPrice: return QStringLiteral("Prezzo");
    case kColumnHide: return QStringLiteral("Nascosto");
    default: return {};
    }
}

Qt::ItemFlags TArticleTreeModel::flags(const QModelIndex& index) const
{
    // Indexes that map to no article get no flags, so they cannot be selected or dragged.
    if (!Article(index)) return Qt::NoItemFlags;
    // Groups are dragged as well: the drop side tells them apart.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList TArticleTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(kArticleMimeType)};
}

QMimeData* TArticleTreeModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the first index that maps to an article is packed. Several column indexes of one row
    // therefore still make a single article. With no such index, nullptr is returned and no drag
    // data is made.
    for (const QModelIndex& index : indexes) {
        if (const TArticle* a = Article(index))
            return ArticleMimeData(TDraggedArticle{a->ID, a->N, a->IDType});
    }
    return nullptr;
}

Qt::DropActions TArticleTreeModel::supportedDragActions() const { return Qt::CopyAction; }

// Drops are refused twice: no drop action is offered, and canDropMimeData always answers false.
Qt::DropActions TArticleTreeModel::supportedDropActions() const { return Qt::IgnoreAction; }

bool TArticleTreeModel::canDropMimeData(const QMimeData*, Qt::DropAction, int, int,
                                        const QModelIndex&) const
{
    return false;
}

// Builds a header-less, read-only, single-selection view over the model. The pin and hide columns
// are hidden, and drops are turned off.
QTreeView* NewArticleTreeView(TArticleTreeModel* model, const QString& objectName,
                              QWidget* parent)
{
    auto* tree = new QTreeView(parent);
    tree->setObjectName(objectName);
    tree->setModel(model);
    tree->setHeaderHidden(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    tree->setAcceptDrops(false);
    // With the last section not stretched, the code column takes all spare width and the price
    // column keeps its own size.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(TArticleTreeModel::kColumnCode, QHeaderView::Stretch);
    tree->setColumnHidden(TArticleTreeModel::kColumnPins, true);
    tree->setColumnHidden(TArticleTreeModel::kColumnHide, true);
    return tree;
}

}  // namespace cavora
