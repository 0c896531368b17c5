/*
 * Puts the library's articles on a side page: a TArticleTreeModel shown through a drag-only tree
 * view, with a TArticlePreview under it that redraws the focused article's symbol. Every change of
 * the tree's current row also sets the panel's tooltip to that article's short description.
 * Focusing by ID, by exact code or by a typed part of a code all goes through FocusRow, which
 * opens the row's groups before making it current. The preview then follows through the same
 * currentChanged connection. The context menu and the double-click action come from outside
 * through SetActions.
 */
#include "ui/library/LibraryPanel.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "library/ArticleView.h"
#include "ui/app/Prompts.h"
#include "ui/library/ArticleSheet.h"
#include "ui/library/ArticleTreeModel.h"
#include "ui/symbols/QtCanvas.h"
#include "ui/QtText.h"

namespace cavora {
// The focused article's symbol, as wide as the page. It keeps the article it shows, so that
// a new width draws the same picture again.
class TArticlePreview : public QWidget {
public:
    // The settings are held by reference and read on every Paint, so they must outlive the
    // preview; this first Paint uses whatever width the widget has before layout.
    TArticlePreview(const TSettings& settings, ISymbolSource* symbols, QWidget* parent)
        : QWidget(parent), settings_(settings), symbols_(symbols)
    {
        setObjectName(QStringLiteral("Image1"));
        setFixedHeight(kArticlePreviewHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Paint();
    }

    // nullptr: a blank picture.
    void Show(const TArticle* article)
    {
        // The article is copied, not pointed to, so a later resize redraws it without going back
        // to the tree.
        article_.reset();
        if (article) article_ = *article;
        Paint();
    }
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }
    void resizeEvent(QResizeEvent*) override
    {
        // Only the width matters: the height is fixed, so a resize that keeps the width keeps the
        // image.
        if (width() != image_.width()) Paint();
    }

private:
    void Paint()
    {
        // At least one pixel wide, since before layout the width can be 0 and a zero-width QImage
        // is null.
        const TSize size{std::max(1, width()), kArticlePreviewHeight};
        image_ = QImage(size.cx, size.cy, QImage::Format_RGB32);
        {
            // The painter lives in this block so it has finished with the image before update
            // schedules the paintEvent that copies it to the screen.
            QPainter painter(&image_);
            QtCanvas canvas(painter);
            // A default row is a group: the frame alone.
            PaintArticlePreview(canvas, settings_, symbols_, size, article_.value_or(TArticle{}));
        }
        update();
    }

    const TSettings& settings_;
    ISymbolSource* symbols_ = nullptr;
    std::optional<TArticle> article_;
    QImage image_;
};

TLibraryPanel::TLibraryPanel(const TSettings& settings, ISymbolSource* symbols, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("libraryPage"));
    model_ = new TArticleTreeModel(this);

    tree_ = NewArticleTreeView(model_, QStringLiteral("cxDBTreeList3"), this);
    // Articles leave the library by dragging; nothing is dropped on it.
    tree_->setDragEnabled(true);
    tree_->setDragDropMode(QAbstractItemView::DragOnly);
    tree_->setDefaultDropAction(Qt::CopyAction);
    tree_->viewport()->setAcceptDrops(false);
    tree_->header()->setSectionResizeMode(TArticleTreeModel::kColumnPrice,
                                          QHeaderView::ResizeToContents);

    preview_ = new TArticlePreview(settings, symbols, this);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, hence the mapping
    // through the viewport.
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        menu_->popup(tree_->viewport()->mapToGlobal(pos));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(tree_, 1);
    layout->addWidget(preview_);

    // Every change of current row, whether by mouse, by key or by FocusRow, refreshes the preview
    // and the tooltip.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TLibraryPanel::CurrentChanged);
    connect(tree_, &QAbstractItemView::doubleClicked, this, &TLibraryPanel::RowDoubleClicked);
}

void TLibraryPanel::SetArticles(std::vector<TArticle> articles)
{
    model_->SetArticles(std::move(articles));
    // The old rows are gone, so the preview and the tooltip are blanked here rather than left on
    // an article that is no longer shown.
    preview_->Show(nullptr);
    setToolTip(QString());
}

void TLibraryPanel::SetActions(const QList<QAction*>& menu, QAction* edit)
{
    menu_->clear();
    for (QAction* a : menu) {
        if (a) menu_->addAction(a);
        else menu_->addSeparator();
    }
    edit_ = edit;
}

void TLibraryPanel::ShowPriceColumn(bool shown)
{
    tree_->setColumnHidden(TArticleTreeModel::kColumnPrice, !shown);
}

// A deep copy, so the caller's image does not change when the preview repaints.
QImage TLibraryPanel::PreviewImage() const { return preview_->Image().copy(); }

const TArticle* TLibraryPanel::CurrentArticle() const
{
    return model_->Article(tree_->currentIndex());
}

bool TLibraryPanel::FocusArticle(int id)
{
    const std::optional<int> row = model_->Tree().FindId(id);
    if (!row) return false;
    FocusRow(*row);
    return true;
}

bool TLibraryPanel::FocusArticleByCode(const QString& code)
{
    const std::optional<int> row = model_->Tree().FindExactCode(code.toStdString());
    if (!row) return false;
    FocusRow(*row);
    return true;
}

void TLibraryPanel::ShowArticleSheet()
{
    const TArticle* article = CurrentArticle();
    if (!article || article->IDType == kArticleGroup) return;
    TFArticleRO sheet(*article, this);
    Prompts().runDialog(sheet);
}

void TLibraryPanel::Search()
{
    QString text;
    // Each round offers the last text typed, so after the not-found message the user can correct
    // it; a cancelled prompt ends the search without moving the focus.
    for (;;) {
        const std::optional<QString> typed =
            Prompts().inputText(this, QString::fromUtf8(kSearchCaption), false, text);
        if (!typed) return;
        text = *typed;
        if (const std::optional<int> row = model_->Tree().FindCode(text.toStdString())) {
            FocusRow(*row);
            return;
        }
        Prompts().message(this, QString::fromUtf8(kSearchNotFound));
    }
}

void TLibraryPanel::CollapseAll()
{
    tree_->collapseAll();
    FocusViewStart();
}

void TLibraryPanel::ExpandAll()
{
    tree_->expandAll();
    FocusViewStart();
}

void TLibraryPanel::FocusRow(int row)
{
    // Every ancestor is expanded first, so the row is visible when it becomes current and is
    // scrolled to; the preview follows through currentChanged.
    for (const int up : model_->Tree().Ancestors(row)) tree_->expand(model_->IndexOf(up));
    const QModelIndex index = model_->IndexOf(row);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

void TLibraryPanel::FocusViewStart()
{
    // The tree follows the library's current row onto the first article of group 1, which
    // opens that group; then the focus goes back to the top of the tree.
    if (const std::optional<int> row = model_->Tree().ViewStart()) FocusRow(*row);
    const QModelIndex first = model_->index(0, 0);
    if (first.isValid()) {
        tree_->setCurrentIndex(first);
        tree_->scrollTo(first);
    }
}

void TLibraryPanel::CurrentChanged()
{
    const TArticle* article = CurrentArticle();
    preview_->Show(article);
    // No current article, for example in an empty tree, gives a blank preview and no tooltip.
    setToolTip(article ? Q(article->DescShort) : QString());
}

void TLibraryPanel::RowDoubleClicked()
{
    const int row = model_->Row(tree_->currentIndex());
    // Row -1 (no current row) and rows with children do nothing here; the edit action runs only
    // once SetActions has given one.
    if (row < 0 || !model_->Tree().Children(row).empty()) return;
    if (edit_) edit_->trigger();
}

}  // namespace cavora
