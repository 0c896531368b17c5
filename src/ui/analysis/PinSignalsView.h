#pragma once
// The analysis page's view of one pin: the list of its signals and the chart of their levels.
// Both hold copies of the lines, never the pin's rows.
#include "signals/PinSignals.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <vector>

namespace cavora {

enum TPinSignalColumn : int { kSignalChannel = 0, kSignalLevel, kSignalColumnCount };

class TPinSignalModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetLines(std::vector<TPinSignalLine> lines);
    const std::vector<TPinSignalLine>& Lines() const { return lines_; }
    // The line of a row; nullptr outside the list.
    const TPinSignalLine* Line(int row) const;

private:
    std::vector<TPinSignalLine> lines_;
};

// The levels against frequency, each over the band its modulation allows.
class TLevelChartView : public QWidget {
    Q_OBJECT

public:
    explicit TLevelChartView(QWidget* parent = nullptr);

    void SetLines(std::vector<TPinSignalLine> lines);
    const std::vector<TPinSignalLine>& Lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TPinSignalLine> lines_;
};

}  // namespace cavora
