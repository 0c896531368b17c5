#pragma once
// The channel plan as read-only grids: the modulations with the level limits of the rule in
// use, and the channels in plan order, which are dragged onto the user's groups.
#include <QAbstractTableModel>

#include <vector>

#include "library/Library.h"

namespace cavora {

// The row's ID under this role, in both grids.
inline constexpr int kPlanIdRole = Qt::UserRole + 1;
// What a channel drag carries: the IDs of the channels selected.
inline constexpr char kChannelsMimeType[] = "application/x-cavora-channels";

// Numbers as the plan shows them: two decimals, the comma, points between thousands.
QString PlanNumber(double value);

class TModulationsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn : int {
        kColumnName = 0,
        kColumnBW,
        kColumnSN,
        kColumnL,
        kColumnSNmin,
        kColumnLmin,
        kColumnLmax,
        kColumnCount
    };

    // The limits shown are those of the rule given: Lmin and Lmax for 0, else Lmin2 and Lmax2.
    TModulationsModel(std::vector<TModulation> rows, int rule, QObject* parent = nullptr);

    const std::vector<TModulation>& Rows() const { return rows_; }
    const TModulation* Find(int id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<TModulation> rows_;
    int rule_ = 0;
};

class TChannelsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn : int { kColumnName = 0, kColumnF, kColumnCount };

    // Rows in the order given (the library's: by Sort, then F).
    explicit TChannelsModel(std::vector<TChannel> rows, QObject* parent = nullptr);

    const std::vector<TChannel>& Rows() const { return rows_; }
    const TChannel* Find(int id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    std::vector<TChannel> rows_;
};

// The channel IDs a drag carries, in the order of the grid; empty for any other drag.
QList<int> DraggedChannels(const QMimeData* data);

}  // namespace cavora
