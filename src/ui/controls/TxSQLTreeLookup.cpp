/*
 * Builds a lookup from a read-only line edit, an arrow button and a popup frame holding a tree
 * view over a lookup tree model. Query rows are read before any state changes and are then merged
 * into the model. Rerun empties the text and sets it back, so that SetSQL's same-text guard lets
 * the same query run again. The tree's current node drives the editor's text, and an event filter
 * on the editor and the tree opens and closes the popup from the keyboard.
 */
#include "ui/controls/TxSQLTreeLookup.h"

#include <utility>
#include <vector>

#include "library/Library.h"
#include "ui/controls/LookupTreeModel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace cavora {
namespace {

// The drop-down shows about this many rows before it scrolls.
constexpr int kPopupRows = 12;

}  // namespace

// The popup is a Qt::Popup frame: its own window, placed by ShowPopup and closed by Qt on a click
// outside it.
TxSQLTreeLookup::TxSQLTreeLookup(QWidget* parent)
    : QWidget(parent),
      editor_(new QLineEdit(this)),
      button_(new QToolButton(this)),
      popup_(new QFrame(this, Qt::Popup)),
      tree_(new QTreeView(popup_)),
      model_(new TLookupTreeModel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Only a node of the tree may be chosen: the text is not typed.
    editor_->setReadOnly(true);
    // The filter turns F4 and Alt+Down on the editor into opening the popup.
    editor_->installEventFilter(this);
    row->addWidget(editor_);
    button_->setArrowType(Qt::DownArrow);
    // NoFocus leaves keyboard focus on the editor when the arrow is clicked.
    button_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button_);
    setFocusProxy(editor_);
    connect(button_, &QToolButton::clicked, this, [this] {
        if (DroppedDown()) HidePopup();
        else ShowPopup();
    });

    popup_->setFrameShape(QFrame::Box);
    auto* inside = new QVBoxLayout(popup_);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(tree_);
    tree_->setModel(model_);
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->installEventFilter(this);
    // Any change of the current node rewrites the editor's text, so browsing with the keys already
    // chooses.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { NodeChosen(); });
    connect(tree_, &QTreeView::doubleClicked, this, [this] { HidePopup(); });
}

void TxSQLTreeLookup::SetSQL(const QString& sql)
{
    if (sql == sql_) return;
    std::vector<TQueryRow> rows;
    const bool fill = !sql.isEmpty() && library_;
    // Read first, so that a failed query changes nothing.
    if (fill) rows = library_->QueryRows(sql.toStdString());
    sql_ = sql;
    editor_->clear();
    if (!fill) return;
    // The root identifier and sort flag act only here, at merge time, which is why SetSort and
    // SetIDRoot rerun the query.
    model_->Merge(rows, idRoot_, sort_);
    tree_->collapseAll();
    tree_->scrollToTop();
}

void TxSQLTreeLookup::Rerun()
{
    // A copy is needed because the first SetSQL call overwrites sql_.
    const QString sql = sql_;
    SetSQL(QString());
    SetSQL(sql);
}

void TxSQLTreeLookup::SetSort(bool sort)
{
    if (sort == sort_) return;
    sort_ = sort;
    Rerun();
}

void TxSQLTreeLookup::SetIDRoot(int idRoot)
{
    if (idRoot == idRoot_) return;
    idRoot_ = idRoot;
    Rerun();
}

int TxSQLTreeLookup::ID() const
{
    const QModelIndexList selected = tree_->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return 0;
    // An index the model maps to no node counts as no choice.
    const TLookupTree::TNode* node = model_->NodeAt(selected.front());
    return node ? node->id : 0;
}

void TxSQLTreeLookup::SetID(int id)
{
    if (Bound()) return;
    const QModelIndex index = model_->IndexOf(FindObject(id));
    // With no index for the identifier, both the selection and the text are cleared.
    if (!index.isValid()) {
        tree_->selectionModel()->clear();
        editor_->clear();
        return;
    }
    // This fires currentChanged, so NodeChosen puts the node's text in the editor.
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    tree_->scrollTo(index);
}

const TLookupTree::TNode* TxSQLTreeLookup::FindObject(int id) const
{
    return model_->Tree().FindObject(id);
}

QString TxSQLTreeLookup::Text() const { return editor_->text(); }

bool TxSQLTreeLookup::DroppedDown() const { return popup_->isVisible(); }

void TxSQLTreeLookup::ShowPopup()
{
    // The height is twelve rows of the tree, or twelve editor heights when the tree has no row to
    // measure; e.g. 18-pixel rows with a 1-pixel frame give 216 + 2 = 218.
    const int height = tree_->sizeHintForRow(0) > 0 ? tree_->sizeHintForRow(0) * kPopupRows
                                                     : editor_->height() * kPopupRows;
    // Placed in global coordinates just under the widget's bottom-left corner and as wide as the
    // widget.
    popup_->setGeometry(QRect(mapToGlobal(QPoint(0, this->height())),
                              QSize(width(), height + 2 * popup_->frameWidth())));
    popup_->show();
    // Focus goes to the tree so that its keys reach the filter below.
    tree_->setFocus();
}

void TxSQLTreeLookup::HidePopup() { popup_->hide(); }

void TxSQLTreeLookup::NodeChosen()
{
    const TLookupTree::TNode* node = model_->NodeAt(tree_->currentIndex());
    // No node under the current index leaves the editor empty.
    editor_->setText(node ? QString::fromStdString(node->text) : QString());
}

bool TxSQLTreeLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == editor_ && (key->key() == Qt::Key_F4 ||
                                   (key->key() == Qt::Key_Down &&
                                    key->modifiers().testFlag(Qt::AltModifier)))) {
            ShowPopup();
            // Returning true consumes the key, so the read-only editor never sees it.
            return true;
        }
        // Closing with any of these keys keeps the node already chosen, since its text was set
        // when it became current.
        if (watched == tree_ && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
                                 key->key() == Qt::Key_Enter)) {
            HidePopup();
            editor_->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace cavora
