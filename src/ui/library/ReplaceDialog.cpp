/*
 * Builds the replace picker around a TReplaceFilter. doFilter fills a TArticleTreeModel with the
 * filter's rows and makes the filter's start row current. Each change of current row asks the
 * filter whether "Ok" may be pressed. The Ok button and a double click both go through doOk, which
 * applies the same Accepts test before setting result_.
 */
#include "ui/library/ReplaceDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/library/ArticleTreeModel.h"

namespace cavora {

// result_ starts as the given article, so a cancelled dialog reports it unchanged.
TFReplace::TFReplace(TLibrary& library, bool showScope, int givenArticle, QWidget* parent)
    : QDialog(parent), filter_(library, givenArticle), result_(givenArticle)
{
    setObjectName(QStringLiteral("FReplace"));
    setWindowFlag(Qt::Tool);
    setWindowTitle(QString::fromStdString(filter_.Caption()));

    showAll_ = new QCheckBox(QStringLiteral("Mostra tutto"), this);
    showAll_->setObjectName(QStringLiteral("cxCheckBox1"));
    connect(showAll_, &QCheckBox::clicked, this, &TFReplace::doFilter);

    model_ = new TArticleTreeModel(this);
    tree_ = NewArticleTreeView(model_, QStringLiteral("cxDBTreeList1"), this);
    tree_->setDragEnabled(false);
    // Only the code shows; pins, price and the hidden flag stay in the model.
    tree_->setColumnHidden(TArticleTreeModel::kColumnPrice, true);
    tree_->setMinimumWidth(kReplaceCodeWidth + kReplaceTreeMargin);
    // Without the scope list the tree is kReplaceScopeGain taller: 325 pixels against 300.
    tree_->setMinimumHeight(kReplaceTreeHeight + (showScope ? 0 : kReplaceScopeGain));
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFReplace::UpdateOk);
    connect(tree_, &QAbstractItemView::doubleClicked, this, &TFReplace::doOk);

    scope_ = new QListWidget(this);
    scope_->setObjectName(QStringLiteral("cxListBox1"));
    scope_->insertItem(kScopeSelection, QStringLiteral("Selezione"));
    scope_->insertItem(kScopeDocument, QStringLiteral("Intero documento"));
    scope_->setCurrentRow(kScopeSelection);
    scope_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scope_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Exactly as tall as its two rows plus the frame above and below, so with the scroll bars off
    // both choices show with no empty space.
    scope_->setFixedHeight(scope_->sizeHintForRow(0) * scope_->count() + 2 * scope_->frameWidth());
    scope_->setVisible(showScope);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    ok_ = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("cxButtonOk"));
    ok_->setEnabled(false);
    // "Ok" takes the row: a plain accept would skip it.
    connect(ok_, &QPushButton::clicked, this, &TFReplace::doOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(showAll_);
    layout->addWidget(tree_, 1);
    layout->addWidget(scope_);
    layout->addWidget(buttons);

    // Fills the tree, sets the first current row and sets the Ok state before the dialog is shown.
    doFilter();
    tree_->setFocus();
}

int TFReplace::ScopeIndex() const
{
    // Any row other than the document one, including no row at all, counts as the selection.
    return scope_->currentRow() == kScopeDocument ? kScopeDocument : kScopeSelection;
}

void TFReplace::doFilter()
{
    model_->SetArticles(filter_.Rows(showAll_->isChecked()));
    // Collapsed first, so that only the groups of the start row end up open.
    tree_->collapseAll();
    if (const std::optional<int> row = filter_.StartRow(model_->Tree())) {
        for (const int up : model_->Tree().Ancestors(*row)) tree_->expand(model_->IndexOf(up));
        const QModelIndex index = model_->IndexOf(*row);
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index);
    }
    // Called here as well, so "Ok" matches the new current row, or the lack of one when the filter
    // gives no start row.
    UpdateOk();
}

void TFReplace::doOk()
{
    const TArticle* row = model_->Article(tree_->currentIndex());
    // The same test that enables "Ok", so a double click on a refused row does nothing.
    if (!filter_.Accepts(row)) return;
    result_ = row->ID;
    accept();
}

void TFReplace::UpdateOk()
{
    ok_->setEnabled(filter_.Accepts(model_->Article(tree_->currentIndex())));
}

}  // namespace cavora
