#pragma once
// A table of groups and emitters as a tree: name, channel, modulation, level and S/N, groups
// in bold, brothers by name. The supplied groups are read-only; on the user's groups the name
// of any row and the other columns of emitters are edited in place, and a channel dragged from
// the channel grid is offered to the dialog.
#include <QAbstractItemModel>

#include <functional>

#include "signals/SignalGroupTree.h"

namespace cavora {

class TChannelsModel;
class TModulationsModel;

class TSignalGroupsModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum TColumn : int {
        kColumnName = 0,
        kColumnChannel,
        kColumnModulation,
        kColumnL,
        kColumnSN,
        kColumnCount
    };
    // The row's ID under this role.
    static constexpr int kIdRole = Qt::UserRole + 1;

    // Names of channels and modulations come from the grids' models, which outlive this one.
    TSignalGroupsModel(const TChannelsModel& channels, const TModulationsModel& modulations,
                       QObject* parent = nullptr);

    // Shows these rows in place of the ones shown.
    void SetRows(std::vector<TSignalGroup> rows);
    const TSignalGroupTree& Tree() const { return tree_; }

    // Edits in place and channel drops; off for the supplied groups.
    void SetEditable(bool editable) { editable_ = editable; }
    bool Editable() const { return editable_; }
    // Told of every row edited in place, with its new values.
    std::function<void(const TSignalGroup&)> rowEdited;

    // The table row of an index and back; -1 / invalid where there is none.
    int Row(const QModelIndex& index) const;
    QModelIndex IndexOf(int row, int column = kColumnName) const;
    QModelIndex IndexOfId(int id, int column = kColumnName) const;
    const TSignalGroup* Group(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

Q_SIGNALS:
    // Channels dropped on the tree, on the row given (invalid: below the rows).
    void ChannelsDropped(const QList<int>& channelIds, const QModelIndex& target);

private:
    const TChannelsModel& channels_;
    const TModulationsModel& modulations_;
    TSignalGroupTree tree_;
    bool editable_ = false;
};

}  // namespace cavora
