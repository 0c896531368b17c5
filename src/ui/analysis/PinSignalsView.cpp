/*
 * Presents one pin's signal lines in two ways: as a two-column Qt table model (channel caption and
 * level) and as a fixed-height widget that paints a level chart. Each takes its lines by value
 * through SetLines. The model wraps the swap in a model reset so that attached views drop their
 * old rows, while the chart only schedules a repaint. Row colours come from PinSignalColor, and
 * the chart's drawing is handed to DrawLevelChart through a QtCanvas over the widget's painter.
 */
#include "ui/analysis/PinSignalsView.h"

#include <QPainter>

#include "signals/LevelChart.h"
#include "ui/symbols/QtCanvas.h"

namespace cavora {

namespace {

// The constructor sets both the minimum and the maximum height to this, so a layout can only
// stretch the chart sideways.
constexpr int kChartHeight = 150;

}  // namespace

int TPinSignalModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, and any valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int TPinSignalModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kSignalColumnCount;
}

QVariant TPinSignalModel::data(const QModelIndex& index, int role) const
{
    // Line() checks the row, so a stale index past the end yields an empty QVariant instead of
    // reading outside lines_.
    const TPinSignalLine* line = index.isValid() ? Line(index.row()) : nullptr;
    if (!line) return {};
    switch (role) {
    case Qt::DisplayRole:
        // Any column other than kSignalChannel shows the level, formatted by FormatFixed to
        // kLineDecimals places.
        return QString::fromStdString(index.column() == kSignalChannel ? line->caption
                                                                       : FormatFixed(line->level, kLineDecimals));
    case Qt::ForegroundRole: return ToQColor(PinSignalColor(*line));
    case Qt::TextAlignmentRole:
        // Levels are right-aligned, matching their header at the alignment branch of headerData.
        if (index.column() == kSignalLevel) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant TPinSignalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        if (section == kSignalChannel) return QStringLiteral("Canale (MHz)");
        if (section == kSignalLevel) return QStringLiteral("Livello (dBuV)");
    }
    if (role == Qt::TextAlignmentRole && section == kSignalLevel)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TPinSignalModel::SetLines(std::vector<TPinSignalLine> lines)
{
    // The reset must bracket the move so that views never ask for rows of a list that is being
    // replaced.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

const TPinSignalLine* TPinSignalModel::Line(int row) const
{
    if (row < 0 || row >= static_cast<int>(lines_.size())) return nullptr;
    return &lines_[static_cast<size_t>(row)];
}

TLevelChartView::TLevelChartView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("levelChart"));
    setMinimumHeight(kChartHeight);
    setMaximumHeight(kChartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TLevelChartView::SetLines(std::vector<TPinSignalLine> lines)
{
    lines_ = std::move(lines);
    // update() only queues a repaint; paintEvent reads lines_ when it runs.
    update();
}

void TLevelChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QtCanvas canvas(painter);
    DrawLevelChart(canvas, TRect{0, 0, width(), height()}, lines_);
}

}  // namespace cavora
