/*
 * Fills a single-selection, non-editable list view from a library query through an entry model,
 * and ties the selection to a field follower. SetSQL stores the text, Requery empties and refills
 * the model, and a bound field then picks its entry. The selecting_ flag marks selection changes
 * made by Requery and Select, so that only the user's changes reach UserChose.
 */
#include "ui/controls/TxSQLListBox.h"

#include <utility>
#include <vector>

#include "library/Library.h"
#include "ui/controls/EntryListModel.h"

#include <QItemSelectionModel>

namespace cavora {

TxSQLListBox::TxSQLListBox(QWidget* parent)
    : QListView(parent), model_(new TEntryListModel(false, this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!selecting_) field_.UserChose();
    });
}

void TxSQLListBox::SetSQL(const QString& sql)
{
    if (sql == sql_) return;
    sql_ = sql;
    Requery();
    if (Bound()) RecordChanged();
}

void TxSQLListBox::Requery()
{
    // Emptying the model can move the current index; the flag keeps that move from being reported
    // as the user's choice.
    selecting_ = true;
    model_->Clear();
    selecting_ = false;
    if (sql_.isEmpty() || !library_) return;
    std::vector<TListEntry> entries;
    AppendEntries(entries, library_->QueryRows(sql_.toStdString()), false);
    model_->Append(std::move(entries));
}

int TxSQLListBox::ID() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? 0 : model_->IdAt(selected.front().row());
}

void TxSQLListBox::SetID(int id)
{
    if (Bound()) return;
    Select(id);
}

void TxSQLListBox::Select(int id)
{
    selecting_ = true;
    const int row = model_->RowOf(id);
    if (row < 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = model_->index(row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    selecting_ = false;
}

}  // namespace cavora
