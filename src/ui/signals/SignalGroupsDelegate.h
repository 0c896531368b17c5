#pragma once
// In-place editors of the group tree: a line for the name, drop-downs of the plan for the
// channel (name and frequency) and the modulation (name, level and S/N), numbers with the
// comma for the level and the S/N.
#include <QStyledItemDelegate>

namespace cavora {

class TChannelsModel;
class TModulationsModel;

class TSignalGroupsDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TSignalGroupsDelegate(TChannelsModel& channels, TModulationsModel& modulations,
                          QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    TChannelsModel& channels_;
    TModulationsModel& modulations_;
};

}  // namespace cavora
