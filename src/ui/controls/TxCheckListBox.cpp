/*
 * A checked list view over a checkable TEntryListModel that it owns as a child. SetSQL runs the
 * query and refills the model; the other calls forward to the model.
 */
#include "ui/controls/TxCheckListBox.h"

#include <utility>

#include "library/Library.h"
#include "ui/controls/EntryListModel.h"

namespace cavora {

TxCheckListBox::TxCheckListBox(QWidget* parent)
    : QListView(parent), model_(new TEntryListModel(true, this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TxCheckListBox::SetSQL(const QString& sql)
{
    // The same text keeps the list and its checks.
    if (sql == sql_) return;
    std::vector<TListEntry> entries;
    // Entries are gathered before the model is cleared, so a throwing query leaves the old list.
    // An empty text or no library empties it.
    if (!sql.isEmpty() && library_)
        AppendEntries(entries, library_->QueryRows(sql.toStdString()), distinct_);
    model_->Clear();
    model_->Append(std::move(entries));
    // Stored last, so after a throw the same text runs again.
    sql_ = sql;
}

int TxCheckListBox::Count() const { return model_->rowCount(); }

int TxCheckListBox::IdAt(int row) const { return model_->IdAt(row); }

bool TxCheckListBox::Checked(int row) const { return model_->Checked(row); }

void TxCheckListBox::SetChecked(int row, bool checked) { model_->SetChecked(row, checked); }

std::vector<int> TxCheckListBox::CheckedIDs() const
{
    std::vector<int> ids;
    for (int row = 0; row < Count(); ++row) {
        if (Checked(row)) ids.push_back(IdAt(row));
    }
    return ids;
}

}  // namespace cavora
