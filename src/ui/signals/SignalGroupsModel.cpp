/*
 * Presents a flat table of signal groups, held in a TSignalGroupTree, as a Qt tree model. Every
 * index carries its table row in internalId and its position among its brothers as its row, so
 * index, parent and rowCount all work through the tree's Children, Parent and Position lookups.
 * Channel and modulation cells show names looked up in the two plan models passed in. setData
 * edits a copy of the rows, rebuilds the tree, moves persistent indexes by table row and reports
 * the row through rowEdited. Channel drops are not inserted here; they are passed on through
 * ChannelsDropped.
 */
#include "ui/signals/SignalGroupsModel.h"

#include <QFont>
#include <QMimeData>

#include "ui/signals/PlanModels.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

// A missing name reads "?"; no channel or modulation at all shows nothing.
QString NameOr(const std::string* name, int id)
{
    // Example: channel id 5 with no channel found shows "?", while id 0 shows an empty cell.
    if (name) return Q(*name);
    return id > 0 ? QStringLiteral("?") : QString();
}

}  // namespace

TSignalGroupsModel::TSignalGroupsModel(const TChannelsModel& channels,
                                       const TModulationsModel& modulations, QObject* parent)
    : QAbstractItemModel(parent), channels_(channels), modulations_(modulations)
{
}

void TSignalGroupsModel::SetRows(std::vector<TSignalGroup> rows)
{
    // This is a full reset, since every table row and sibling position may change; views drop
    // their indexes, expansion and selection here.
    beginResetModel();
    tree_ = TSignalGroupTree(std::move(rows));
    endResetModel();
}

int TSignalGroupsModel::Row(const QModelIndex& index) const
{
    // An index of another model, or the invalid root, answers -1 instead of reading an internalId
    // this model did not set.
    if (!index.isValid() || index.model() != this) return -1;
    return static_cast<int>(index.internalId());
}

QModelIndex TSignalGroupsModel::IndexOf(int row, int column) const
{
    if (row < 0 || row >= tree_.Count()) return {};
    // The view row is the position among brothers and the internal id is the table row. Any row
    // outside 0..Count()-1 gives the invalid index.
    return createIndex(tree_.Position(row), column, static_cast<quintptr>(row));
}

QModelIndex TSignalGroupsModel::IndexOfId(int id, int column) const
{
    const std::optional<int> row = tree_.FindId(id);
    return row ? IndexOf(*row, column) : QModelIndex();
}

const TSignalGroup* TSignalGroupsModel::Group(const QModelIndex& index) const
{
    const int row = Row(index);
    return row < 0 ? nullptr : &tree_.Row(row);
}

QModelIndex TSignalGroupsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= kColumnCount || row < 0) return {};
    // As in rowCount, only name-column indexes have children, so a parent on any other column
    // yields no index.
    if (parent.isValid() && parent.column() != kColumnName) return {};
    // An invalid parent lists the top-level rows, kept under TSignalGroupTree::kNoParent.
    const int up = parent.isValid() ? Row(parent) : TSignalGroupTree::kNoParent;
    const std::vector<int>& rows = tree_.Children(up);
    if (row >= static_cast<int>(rows.size())) return {};
    return createIndex(row, column, static_cast<quintptr>(rows[static_cast<size_t>(row)]));
}

QModelIndex TSignalGroupsModel::parent(const QModelIndex& child) const
{
    const int row = Row(child);
    if (row < 0) return {};
    // The parent always comes back on the name column, the only one that has children.
    return IndexOf(tree_.Parent(row));
}

int TSignalGroupsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return static_cast<int>(tree_.Children(TSignalGroupTree::kNoParent).size());
    if (parent.column() != kColumnName) return 0;
    const int row = Row(parent);
    return row < 0 ? 0 : static_cast<int>(tree_.Children(row).size());
}

int TSignalGroupsModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QVariant TSignalGroupsModel::data(const QModelIndex& index, int role) const
{
    const TSignalGroup* g = Group(index);
    if (!g) return {};
    // Group rows show only their name; the edit role hands raw IDs and numbers to the editor
    // rather than the shown names.
    const bool group = IsSignalGroup(*g);
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() != kColumnName && group) return {};
        switch (index.column()) {
        case kColumnName: return Q(g->Name);
        case kColumnChannel: {
            const TChannel* c = channels_.Find(g->IDChannel);
            return NameOr(c ? &c->Name : nullptr, g->IDChannel);
        }
        case kColumnModulation: {
            const TModulation* m = modulations_.Find(g->IDModulation);
            return NameOr(m ? &m->Name : nullptr, g->IDModulation);
        }
        case kColumnL: return PlanNumber(g->L);
        case kColumnSN: return PlanNumber(g->SN);
        default: return {};
        }
    case Qt::EditRole:
        switch (index.column()) {
        case kColumnName: return Q(g->Name);
        case kColumnChannel: return g->IDChannel;
        case kColumnModulation: return g->IDModulation;
        case kColumnL: return g->L;
        case kColumnSN: return g->SN;
        default: return {};
        }
    case Qt::TextAlignmentRole:
        if (index.column() == kColumnL || index.column() == kColumnSN)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::FontRole:
        if (group) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    // kIdRole answers the row's ID on every column, for groups and emitters alike.
    case kIdRole: return g->ID;
    default: return {};
    }
}

bool TSignalGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags check also proves that the index belongs to this model, so row is a valid table
    // row below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int row = Row(index);
    // The edit goes into a copy of all rows, so the current tree stays intact for the comparison
    // and for the persistent indexes read below.
    std::vector<TSignalGroup> rows = tree_.Rows();
    TSignalGroup& g = rows[static_cast<size_t>(row)];
    switch (index.column()) {
    case kColumnName: g.Name = value.toString().toStdString(); break;
    case kColumnChannel: g.IDChannel = value.toInt(); break;
    case kColumnModulation:
        g.IDModulation = value.toInt();
        // A new modulation brings its typical level and S/N, as a new source row does.
        if (const TModulation* m = modulations_.Find(g.IDModulation)) {
            g.L = m->L;
            g.SN = m->SN;
        }
        break;
    case kColumnL: g.L = value.toDouble(); break;
    case kColumnSN: g.SN = value.toDouble(); break;
    default: return false;
    }
    const TSignalGroup edited = g;
    // An unchanged value emits nothing and does not call rowEdited, yet still counts as accepted.
    if (edited == tree_.Row(row)) return true;

    // A new name may move the row among its brothers: the same rows, laid out again.
    Q_EMIT layoutAboutToBeChanged();
    // Persistent indexes are keyed by table row, which the rebuilt tree keeps, so each one moves
    // to the new sibling position of the same row and column.
    const QModelIndexList before = persistentIndexList();
    QList<int> tableRows;
    for (const QModelIndex& i : before) tableRows << Row(i);
    tree_ = TSignalGroupTree(std::move(rows));
    QModelIndexList after;
    for (qsizetype k = 0; k < before.size(); ++k) after << IndexOf(tableRows[k], before[k].column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
    const QModelIndex first = IndexOf(row, kColumnName);
    // The whole row, from name to S/N, is reported because a modulation change also rewrites L and
    // SN.
    Q_EMIT dataChanged(first, first.siblingAtColumn(kColumnCount - 1));
    // rowEdited runs last, once the model already shows the new values.
    if (rowEdited) rowEdited(edited);
    return true;
}

QVariant TSignalGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kColumnName: return QStringLiteral("Gruppo / Emittente");
    case kColumnChannel: return QStringLiteral("Canale");
    case kColumnModulation: return QStringLiteral("Modulazione");
    case kColumnL: return QStringLiteral("Livello (dB)");
    case kColumnSN: return QStringLiteral("SN (dB)");
    default: return {};
    }
}

Qt::ItemFlags TSignalGroupsModel::flags(const QModelIndex& index) const
{
    const TSignalGroup* g = Group(index);
    // When editable, the root accepts drops, so channels dropped below all rows still arrive.
    if (!g) return editable_ ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_) {
        f |= Qt::ItemIsDropEnabled;
        // Every row's name can be edited, but channel, modulation and the numbers only on emitter
        // rows.
        if (index.column() == kColumnName || !IsSignalGroup(*g)) f |= Qt::ItemIsEditable;
    }
    return f;
}

QStringList TSignalGroupsModel::mimeTypes() const { return {QString::fromLatin1(kChannelsMimeType)}; }

Qt::DropActions TSignalGroupsModel::supportedDropActions() const
{
    return editable_ ? Qt::CopyAction : Qt::IgnoreAction;
}

bool TSignalGroupsModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                         const QModelIndex&) const
{
    return editable_ && !DraggedChannels(data).isEmpty();
}

bool TSignalGroupsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                      int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    // On a row, that row; between rows, their parent. Nothing is taken from the channel grid
    // (a copy).
    Q_EMIT ChannelsDropped(DraggedChannels(data), parent.siblingAtColumn(kColumnName));
    // True is returned even though no row is added here; the slot connected to ChannelsDropped
    // decides whether an emitter is inserted.
    return true;
}

}  // namespace cavora
