/*
 * Exposes the part-list grid to a Qt table view. Every read goes straight to TPartListGrid. Every
 * accepted edit is handed to the grid and answered with RowChanged, which repaints the whole row
 * and emits AmountsChanged for the footer. The tick travels as a check state, not text, and the
 * manual quantity is the only text edit parsed here.
 */
#include "ui/report/PartListModel.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include "text/NumberFormat.h"

namespace cavora {

TPartListModel::TPartListModel(TPartListGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid)
{
}

int TPartListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.RowCount();
}

int TPartListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kPartListColumnCount;
}

QVariant TPartListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= grid_.RowCount()) return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The tick column has no text; its check state alone is shown.
        if (column == kColTick) return {};
        return QString::fromStdString(grid_.CellText(index.row(), column));
    case Qt::EditRole:
        // The quantity as typed, without the thousands points the display adds.
        if (column == kColManual) {
            const std::optional<double>& q = grid_.Row(index.row()).manual;
            return q ? QString::fromStdString(FormatReal(*q)) : QString();
        }
        // Other columns edit their displayed text.
        return data(index, Qt::DisplayRole);
    case Qt::TextAlignmentRole:
        if (IsNumberColumn(column)) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (column != kColTick) return {};
        return grid_.Row(index.row()).ticked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant TPartListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kPartListColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole: return QString::fromUtf8(kPartListCaptions[section]);
    case Qt::DecorationRole:
        // The tick column has an image for its caption.
        if (section == kColTick)
            return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        return {};
    case Qt::TextAlignmentRole:
        if (IsNumberColumn(section)) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

Qt::ItemFlags TPartListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (TPartListGrid::doEditing(index.column())) {
        // A tick column the grid lets change is checkable rather than editable, so no text editor
        // opens on it.
        f |= index.column() == kColTick ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

bool TPartListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= grid_.RowCount()) return false;
    const int row = index.row();
    if (index.column() == kColManual && role == Qt::EditRole) {
        // Surrounding spaces are ignored. An empty text leaves quantity empty, which clears the
        // cell. A text that fails to parse is refused with the grid untouched.
        const QString text = value.toString().trimmed();
        std::optional<double> quantity;
        if (!text.isEmpty()) {
            quantity = TryParseReal(text.toStdString());
            if (!quantity) {
                Q_EMIT InvalidNumber(QString::fromStdString(TypedRealError(text.toStdString())));
                return false;
            }
        }
        // The row becomes the grid's focused row before it is changed, the same order the tick and
        // DeleteManual use.
        grid_.SetFocused(row);
        grid_.SetManual(row, quantity);
        RowChanged(row);
        return true;
    }
    if (index.column() == kColTick && role == Qt::CheckStateRole) {
        grid_.SetFocused(row);
        // Any value other than Qt::Checked, Qt::PartiallyChecked included, unticks.
        grid_.SetTicked(row, value.toInt() == Qt::Checked);
        RowChanged(row);
        return true;
    }
    return false;
}

void TPartListModel::Reload()
{
    // Nothing changes between the two calls: the grid is already rebuilt, and the reset makes
    // every view read the rows and counts again.
    beginResetModel();
    endResetModel();
    Q_EMIT AmountsChanged();
}

void TPartListModel::DeleteManual(int row)
{
    grid_.SetFocused(row);
    // doKey reports whether the row changed; only then are the views and the footer told.
    if (grid_.doKey(row, TGridKey::Delete)) RowChanged(row);
}

void TPartListModel::RowChanged(int row)
{
    // The whole row is announced, from column 0 to the last, since one edit may change more than
    // the edited cell.
    Q_EMIT dataChanged(index(row, 0), index(row, kPartListColumnCount - 1));
    Q_EMIT AmountsChanged();
}

}  // namespace cavora
