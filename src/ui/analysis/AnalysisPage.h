#pragma once
// The "Analisi..." page of the side panel: the network figures of the last run, the signals at
// the last pin pointed at and the detail of one signal.
#include "analysis/AnalysisRun.h"
#include "signals/PinSignals.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QTreeView;

namespace cavora {

class TLevelChartView;
class TPinSignalModel;

class TAnalysisPage : public QWidget {
    Q_OBJECT

public:
    explicit TAnalysisPage(QWidget* parent = nullptr);

    void ShowFigures(const TAnalysisFigures& figures);

    // The pin last pointed at: its article, its lines in the list and the chart; the detail
    // waits for a line to be chosen.
    void ShowPinSignals(const TPinSignals& pin);
    // Empties "Articolo:", the list, the chart and the detail, for a run about to replace the
    // rows shown or a new document whose pins were never pointed at.
    void ClearSignals();

    // The value labels, by their caption ("Componenti:" ...); nullptr for an unknown caption.
    QLabel* Value(const QString& caption) const;
    QTreeView* SignalList() const { return list_; }
    TPinSignalModel* SignalModel() const { return model_; }
    TLevelChartView* Chart() const { return chart_; }
    // How many times the list was filled; a pin pointed at again must not fill it anew.
    int Refills() const { return refills_; }

private:
    QLabel* AddValue(QGridLayout* grid, int& row, const QString& caption,
                     const QString& value = QStringLiteral("0"), bool visible = true);
    void ShowDetail();

    TPinSignalModel* model_ = nullptr;
    QTreeView* list_ = nullptr;
    TLevelChartView* chart_ = nullptr;
    int refills_ = 0;
};

}  // namespace cavora
