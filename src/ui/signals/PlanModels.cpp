/*
 * Presents the channel plan's modulations and channels as read-only Qt table models. Each model
 * owns a copy of its rows and answers display text, right alignment for numbers, and the row's ID
 * under kPlanIdRole. Numbers pass through PlanNumber, which formats them with two decimals through
 * FormatGrouped, and an absent optional value gives an empty cell. The channels model also lets
 * selected rows be dragged: mimeData packs their IDs into a data stream under the channels MIME
 * type, and DraggedChannels reads them back where they are dropped.
 */
#include "ui/signals/PlanModels.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <set>

#include "library/ArticleView.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

constexpr int kPlanDecimals = 2;

// An empty optional gives an invalid QVariant, which a view shows as a blank cell rather than a
// zero.
QVariant Number(const std::optional<double>& value)
{
    return value ? QVariant(PlanNumber(*value)) : QVariant();
}

}  // namespace

QString PlanNumber(double value) { return Q(FormatGrouped(value, kPlanDecimals)); }

TModulationsModel::TModulationsModel(std::vector<TModulation> rows, int rule, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)), rule_(rule)
{
}

// A linear search by ID; returns null when no row has that ID.
const TModulation* TModulationsModel::Find(int id) const
{
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [id](const TModulation& m) { return m.ID == id; });
    return it == rows_.end() ? nullptr : &*it;
}

// A flat table: only the invisible root has rows, and any valid parent has none.
int TModulationsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TModulationsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TModulationsModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and rows past the end get no data, which guards the vector index.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TModulation& m = rows_[static_cast<size_t>(index.row())];
    // The ID answers for every column, so a combo box showing any column of this model can find or
    // read a row by its ID.
    if (role == kPlanIdRole) return m.ID;
    if (role == Qt::TextAlignmentRole && index.column() != kColumnName)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // Rule 0 picks Lmin and Lmax, and any other value picks Lmin2 and Lmax2. Example: with rule 1
    // the Lmin column shows m.Lmin2.
    const bool standard = rule_ == 0;
    switch (index.column()) {
    case kColumnName: return Q(m.Name);
    case kColumnBW: return Number(m.BW);
    case kColumnSN: return PlanNumber(m.SN);
    case kColumnL: return PlanNumber(m.L);
    case kColumnSNmin: return Number(m.SNmin);
    case kColumnLmin: return PlanNumber(standard ? m.Lmin : m.Lmin2);
    case kColumnLmax: return PlanNumber(standard ? m.Lmax : m.Lmax2);
    default: return {};
    }
}

QVariant TModulationsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given; row headers stay empty.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kColumnName: return QStringLiteral("Modulazione");
    case kColumnBW: return QStringLiteral("Ampiezza di Banda");
    case kColumnSN: return QStringLiteral("SN tipico (dB)");
    case kColumnL: return QStringLiteral("Livello tipico (dB)");
    case kColumnSNmin: return QStringLiteral("S/N minimo (dB)");
    case kColumnLmin: return QStringLiteral("Livello minimo (dB)");
    case kColumnLmax: return QStringLiteral("Livello massimo (dB)");
    default: return {};
    }
}

TChannelsModel::TChannelsModel(std::vector<TChannel> rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows))
{
}

const TChannel* TChannelsModel::Find(int id) const
{
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [id](const TChannel& c) { return c.ID == id; });
    return it == rows_.end() ? nullptr : &*it;
}

int TChannelsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TChannelsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TChannelsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TChannel& c = rows_[static_cast<size_t>(index.row())];
    if (role == kPlanIdRole) return c.ID;
    // Only the frequency is right-aligned in this grid.
    if (role == Qt::TextAlignmentRole && index.column() == kColumnF)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case kColumnName: return Q(c.Name);
    case kColumnF: return PlanNumber(c.F);
    default: return {};
    }
}

QVariant TChannelsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kColumnName: return QStringLiteral("Canale");
    case kColumnF: return QStringLiteral("Frequenza (MHz)");
    default: return {};
    }
}

Qt::ItemFlags TChannelsModel::flags(const QModelIndex& index) const
{
    // Cells are enabled, selectable and draggable, and never editable.
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList TChannelsModel::mimeTypes() const { return {QString::fromLatin1(kChannelsMimeType)}; }

QMimeData* TChannelsModel::mimeData(const QModelIndexList& indexes) const
{
    // One entry per row, whatever the number of cells selected in it.
    std::set<int> rows;
    // Indexes from another model are skipped. The set keeps rows ascending, so IDs go out in grid
    // order, each row once.
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.model() == this) rows.insert(index.row());
    // With no valid row selected there is no MIME data, so no drag starts.
    if (rows.empty()) return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The layout is a qint32 count followed by one qint32 ID per row. Example: rows 0 and 2 with
    // IDs 7 and 12 give 2, 7, 12.
    out << static_cast<qint32>(rows.size());
    for (const int row : rows) out << static_cast<qint32>(rows_[static_cast<size_t>(row)].ID);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kChannelsMimeType), bytes);
    return data;
}

// Drags only copy, so the channel stays in the plan.
Qt::DropActions TChannelsModel::supportedDragActions() const { return Qt::CopyAction; }

QList<int> DraggedChannels(const QMimeData* data)
{
    QList<int> ids;
    // Null data or a drag of any other format yields an empty list.
    if (!data || !data->hasFormat(QString::fromLatin1(kChannelsMimeType))) return ids;
    QDataStream in(data->data(QString::fromLatin1(kChannelsMimeType)));
    qint32 count = 0;
    in >> count;
    // Reading stops at the first stream error, so a short payload keeps only the IDs read whole. A
    // count of zero or less reads nothing.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 id = 0;
        in >> id;
        if (in.status() == QDataStream::Ok) ids << id;
    }
    return ids;
}

}  // namespace cavora
