#include "ui/analysis/AnalysisPage.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include "text/NumberFormat.h"

namespace cavora {
namespace {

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
    grid->setRowMinimumHeight(row++, 8);
    grid->addWidget(Heading(QStringLiteral("Componente selezionato:"), this), row++, 0, 1, 2);
    AddValue(grid, row, QStringLiteral("Articolo:"));
    AddValue(grid, row, QStringLiteral("Avvisi:"), QStringLiteral("nessuno"));
    grid->setRowMinimumHeight(row++, 8);
    grid->addWidget(Heading(QStringLiteral("Segnale sull'ultimo pin selezionato"), this), row++,
                    0, 1, 2);
    signals_ = new QTreeWidget(this);
    signals_->setObjectName(QStringLiteral("signalList"));
    signals_->setRootIsDecorated(false);
    signals_->setSelectionBehavior(QAbstractItemView::SelectRows);
    signals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    signals_->setHeaderLabels({QStringLiteral("Canale (MHz)"), QStringLiteral("Livello (dBuV)")});
    signals_->header()->resizeSection(0, 100);
    signals_->header()->resizeSection(1, 77);
    signals_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(signals_, row, 0, 1, 2);
    grid->setRowStretch(row++, 1);
    grid->addWidget(Heading(QStringLiteral("Dettaglio segnale:"), this), row++, 0, 1, 2);
    AddValue(grid, row, QStringLiteral("Emittente:"));
    AddValue(grid, row, QStringLiteral("Modulazione:"));
}

QLabel* TAnalysisPage::AddValue(QGridLayout* grid, int& row, const QString& caption,
                                const QString& value)
{
    // The panel is narrow: long captions wrap rather than being cut.
    auto* name = new QLabel(caption, this);
    name->setWordWrap(true);
    grid->addWidget(name, row, 0);
    auto* label = new QLabel(value, this);
    label->setObjectName(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    grid->addWidget(label, row++, 1);
    return label;
}

QLabel* TAnalysisPage::Value(const QString& caption) const
{
    return findChild<QLabel*>(caption, Qt::FindDirectChildrenOnly);
}

void TAnalysisPage::ShowFigures(const TAnalysisFigures& f)
{
    Value(QStringLiteral("Componenti:"))->setText(QString::number(f.components));
    Value(QStringLiteral("Collegamenti:"))->setText(QString::number(f.connections));
    Value(QStringLiteral("Sorgenti:"))->setText(QString::number(f.sources));
    Value(QStringLiteral("Carichi richiesti:"))->setText(QString::number(f.loads));
    Value(QStringLiteral("Lunghezza totale (m):"))
        ->setText(QString::fromStdString(FormatReal(f.length)));
    Value(QStringLiteral("Assorbimento totale (mA):"))
        ->setText(QString::fromStdString(FormatReal(f.absorption)));
}

}  // namespace cavora
