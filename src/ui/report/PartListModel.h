#pragma once
// The part-list grid of a document window as a table model over the core's TPartListGrid:
// its columns and captions, the displayed numbers right-aligned, the tick as a check box, and
// the edits the grid allows (the manual quantity and the tick) handed back to it.
#include <QAbstractTableModel>
#include <QString>

#include "report/PartListGrid.h"

namespace cavora {

class TPartListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TPartListModel(TPartListGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edit role of the manual quantity: a number with the comma, an empty text emptying the
    // cell; anything else is refused with InvalidNumber. Check-state role of the tick.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    TPartListGrid& Grid() { return grid_; }
    const TPartListGrid& Grid() const { return grid_; }
    // The grid's rows were rebuilt or one was added: every row is read again.
    void Reload();
    // The Delete key on a row: the manual quantity emptied.
    void DeleteManual(int row);

Q_SIGNALS:
    // The amounts, and so the footer's sum, may have changed.
    void AmountsChanged();
    // A manual quantity typed that is not a number: the message for the user.
    void InvalidNumber(const QString& message);

private:
    void RowChanged(int row);

    TPartListGrid& grid_;
};

}  // namespace cavora
