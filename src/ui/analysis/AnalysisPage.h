#pragma once
// The "Analisi..." page of the side panel: the network figures of the last run, the signals at
// the last pin pointed at and the detail of one signal.
#include "analysis/AnalysisRun.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QTreeWidget;

namespace cavora {

class TAnalysisPage : public QWidget {
    Q_OBJECT

public:
    explicit TAnalysisPage(QWidget* parent = nullptr);

    void ShowFigures(const TAnalysisFigures& figures);

    // The value labels, by their caption ("Componenti:" ...); nullptr for an unknown caption.
    QLabel* Value(const QString& caption) const;
    QTreeWidget* SignalList() const { return signals_; }

private:
    QLabel* AddValue(QGridLayout* grid, int& row, const QString& caption,
                     const QString& value = QStringLiteral("0"));

    QTreeWidget* signals_ = nullptr;
};

}  // namespace cavora
