/*
 * Keeps the entries and a vector of check flags of the same length behind Qt's list model
 * interface. Append and Clear change both vectors between row-insert or reset notifications.
 * SetChecked goes through setData, so views get dataChanged. The check state is reported and
 * accepted only when the model was built checkable.
 */
#include "ui/controls/EntryListModel.h"

#include <iterator>
#include <utility>

namespace cavora {

TEntryListModel::TEntryListModel(bool checkable, QObject* parent)
    : QAbstractListModel(parent), checkable_(checkable)
{
}

int TEntryListModel::RowOf(int id) const
{
    // A linear scan; with duplicate identifiers the first row wins.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int TEntryListModel::IdAt(int row) const
{
    // A row out of range gives 0.
    if (row < 0 || row >= static_cast<int>(entries_.size())) return 0;
    return entries_[static_cast<size_t>(row)].id;
}

void TEntryListModel::Append(std::vector<TListEntry> added)
{
    if (added.empty()) return;
    const int first = static_cast<int>(entries_.size());
    // With 3 entries and 2 added, rows 3 to 4 are announced.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
    entries_.insert(entries_.end(), std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
    // The new flags start false, so appended entries are unchecked.
    checked_.resize(entries_.size(), false);
    endInsertRows();
}

void TEntryListModel::Clear()
{
    beginResetModel();
    entries_.clear();
    checked_.clear();
    endResetModel();
}

bool TEntryListModel::Checked(int row) const
{
    return row >= 0 && row < static_cast<int>(checked_.size()) &&
           checked_[static_cast<size_t>(row)];
}

void TEntryListModel::SetChecked(int row, bool checked)
{
    // A row out of range makes an invalid index, and setData then changes nothing; so does a model
    // that is not checkable.
    setData(index(row), int(checked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
}

int TEntryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant TEntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(entries_.size())) return {};
    const TListEntry& e = entries_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString::fromStdString(e.text);
    case kEntryIdRole: return e.id;
    case Qt::CheckStateRole:
        // A model that is not checkable reports no check state, so views draw no box.
        if (!checkable_) return {};
        return int(checked_[static_cast<size_t>(index.row())] ? Qt::Checked : Qt::Unchecked);
    default: return {};
    }
}

bool TEntryListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkable_ || role != Qt::CheckStateRole || !index.isValid() ||
        index.row() >= static_cast<int>(entries_.size()))
        return false;
    // Any value other than Qt::Checked, partially checked included, counts as unchecked.
    checked_[static_cast<size_t>(index.row())] = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TEntryListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (checkable_) f |= Qt::ItemIsUserCheckable;
    return f;
}

}  // namespace cavora
