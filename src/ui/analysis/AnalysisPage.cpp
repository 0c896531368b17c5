/*
 * Builds the side page as a two-column grid of captions and bold, right-aligned values, then a
 * signal list with a level chart under it and a detail block. Each value label takes its caption
 * as object name, so Value finds it again by caption and every Show method writes through it.
 * ShowPinSignals and ClearSignals feed the same lines to the model and the chart, then refresh the
 * detail, which ShowDetail also does whenever the list's current row changes.
 */
#include "ui/analysis/AnalysisPage.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

#include "text/NumberFormat.h"
#include "ui/analysis/PinSignalsView.h"

namespace cavora {
namespace {

// Fixed pixel widths of the channel and level columns of the list.
constexpr int kChannelColumnWidth = 100;
constexpr int kLevelColumnWidth = 77;
// Shared by the constructor and the lookups, so the caption given to AddValue and the one searched
// for are always the same text.
const QString kArticle = QStringLiteral("Articolo:");
const QString kAlias = QStringLiteral("Emittente:");
const QString kModulation = QStringLiteral("Modulazione:");
const QString kSN = QStringLiteral("Rapporto S/N (dB):");
// What every value label shows before there is anything to show.
const QString kNoValue = QStringLiteral("0");

// A bold label, used for the headings that span both grid columns.
QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}  // namespace

TAnalysisPage::TAnalysisPage(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(0, 1);
    int row = 0;
    grid->addWidget(Heading(QStringLiteral("Parametri della rete:"), this), row++, 0, 1, 2);
    AddValue(grid, row, QStringLiteral("Componenti:"));
    AddValue(grid, row, QStringLiteral("Collegamenti:"));
    AddValue(grid, row, QStringLiteral("Sorgenti:"));
    AddValue(grid, row, QStringLiteral("Carichi richiesti:"));
    AddValue(grid, row, QStringLiteral("Lunghezza totale (m):"));
    AddValue(grid, row, QStringLiteral("Assorbimento totale (mA):"));
    // An empty row of 8 pixels separates the groups.
    grid->setRowMinimumHeight(row++, 8);
    grid->addWidget(Heading(QStringLiteral("Componente selezionato:"), this), row++, 0, 1, 2);
    AddValue(grid, row, kArticle);
    AddValue(grid, row, QStringLiteral("Avvisi:"), QStringLiteral("nessuno"));
    grid->setRowMinimumHeight(row++, 8);
    grid->addWidget(Heading(QStringLiteral("Segnale sull'ultimo pin selezionato"), this), row++,
                    0, 1, 2);
    model_ = new TPinSignalModel(this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("signalList"));
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setItemsExpandable(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With the last section not stretching, the widths set just below are kept.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionsClickable(false);
    list_->header()->resizeSection(kSignalChannel, kChannelColumnWidth);
    list_->header()->resizeSection(kSignalLevel, kLevelColumnWidth);
    // Connected after setModel, since setModel gives the view a new selection model; connected
    // before, the old model's signal would never fire.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TAnalysisPage::ShowDetail);
    grid->addWidget(list_, row, 0, 1, 2);
    // Only the list row stretches, so any spare height goes to the list.
    grid->setRowStretch(row++, 1);
    // The narrow panel has no room beside the list: the chart goes under it.
    chart_ = new TLevelChartView(this);
    chart_->setToolTip(QStringLiteral("Livello (dBuV) per frequenza (MHz), sulla fascia ammessa "
                                      "dalla modulazione"));
    grid->addWidget(chart_, row++, 0, 1, 2);
    grid->addWidget(Heading(QStringLiteral("Dettaglio segnale:"), this), row++, 0, 1, 2);
    AddValue(grid, row, kAlias);
    AddValue(grid, row, kModulation);
    // The S/N of a computed row is always 0: the line stays hidden.
    AddValue(grid, row, kSN, kNoValue, false);
}

QLabel* TAnalysisPage::AddValue(QGridLayout* grid, int& row, const QString& caption,
                                const QString& value, bool visible)
{
    // The panel is narrow: long captions wrap rather than being cut.
    auto* name = new QLabel(caption, this);
    // Column 0 stretches, so the caption takes the width the value leaves free.
    name->setWordWrap(true);
    grid->addWidget(name, row, 0);
    auto* label = new QLabel(value, this);
    // The caption becomes the lookup key for Value, so captions must be unique within the page.
    label->setObjectName(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    grid->addWidget(label, row++, 1);
    // A hidden pair still uses up its row.
    name->setVisible(visible);
    label->setVisible(visible);
    return label;
}

QLabel* TAnalysisPage::Value(const QString& caption) const
{
    // Every value label has this page as parent, hence the search is limited to direct children;
    // an unknown caption gives nullptr.
    return findChild<QLabel*>(caption, Qt::FindDirectChildrenOnly);
}

void TAnalysisPage::ShowFigures(const TAnalysisFigures& f)
{
    // The result of Value is used unchecked here, so each caption must match one passed to
    // AddValue exactly.
    Value(QStringLiteral("Componenti:"))->setText(QString::number(f.components));
    Value(QStringLiteral("Collegamenti:"))->setText(QString::number(f.connections));
    Value(QStringLiteral("Sorgenti:"))->setText(QString::number(f.sources));
    Value(QStringLiteral("Carichi richiesti:"))->setText(QString::number(f.loads));
    Value(QStringLiteral("Lunghezza totale (m):"))
        ->setText(QString::fromStdString(FormatReal(f.length)));
    Value(QStringLiteral("Assorbimento totale (mA):"))
        ->setText(QString::fromStdString(FormatReal(f.absorption)));
}

void TAnalysisPage::ShowPinSignals(const TPinSignals& pin)
{
    // Counted on every call, also when the same pin is shown again.
    ++refills_;
    Value(kArticle)->setText(QString::fromStdString(pin.article));
    model_->SetLines(pin.lines);
    chart_->SetLines(pin.lines);
    // Refreshes the detail from the list's current row after the new lines are in.
    ShowDetail();
}

void TAnalysisPage::ClearSignals()
{
    // The article belongs to the pin whose lines go: left standing it would name a component
    // of another run or another document.
    Value(kArticle)->setText(kNoValue);
    model_->SetLines({});
    chart_->SetLines({});
    ShowDetail();
}

void TAnalysisPage::ShowDetail()
{
    // With no current index the row is -1; whenever no line comes back, all three details show
    // kNoValue.
    const TPinSignalLine* line = model_->Line(list_->currentIndex().row());
    const QString& zero = kNoValue;
    Value(kAlias)->setText(line ? QString::fromStdString(line->alias) : zero);
    Value(kModulation)->setText(line ? QString::fromStdString(line->modulation) : zero);
    Value(kSN)->setText(line ? QString::fromStdString(FormatFixed(line->sn, kLineDecimals)) : zero);
}

}  // namespace cavora
