/*
 * Supplies the editors for the signal-group view's cells: drop-downs of the plan for the channel
 * and modulation columns, Italian-locale spin boxes for level and S/N, and Qt's default editor for
 * any other column. The drop-downs use the plan models given at construction, so they list the
 * same rows as the plan grids. Values pass to and from the group model as IDs through kPlanIdRole.
 * setEditorData and setModelData tell the editors apart by widget type, not by column.
 */
#include "ui/signals/SignalGroupsDelegate.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QTableView>

#include "ui/signals/PlanModels.h"
#include "ui/signals/SignalGroupsModel.h"

namespace cavora {
namespace {

// Levels and S/N in dB: wide enough for any receivable signal, two decimals as shown.
constexpr double kLevelMin = -200;
constexpr double kLevelMax = 200;
constexpr int kLevelDecimals = 2;
constexpr int kDropDownWidth = 280;

// A drop-down whose list shows the plan's columns given, with their headers.
QComboBox* PlanDropDown(QWidget* parent, QAbstractItemModel* model, int nameColumn,
                        const QList<int>& shown)
{
    // The popup is a table view on the plan model, while the closed combo shows only the name
    // column.
    auto* combo = new QComboBox(parent);
    auto* view = new QTableView(combo);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->setMinimumWidth(kDropDownWidth);
    combo->setModel(model);
    combo->setView(view);
    combo->setModelColumn(nameColumn);
    // Every column not listed is hidden. Example: for channels only the name and F columns stay
    // visible.
    for (int c = 0; c < model->columnCount(); ++c) view->setColumnHidden(c, !shown.contains(c));
    // The columns in the order asked for.
    for (int k = 0; k < shown.size(); ++k)
        view->horizontalHeader()->moveSection(view->horizontalHeader()->visualIndex(shown[k]), k);
    // Widths are fitted after the hiding and reordering, so only the visible columns count.
    view->resizeColumnsToContents();
    return combo;
}

}  // namespace

TSignalGroupsDelegate::TSignalGroupsDelegate(TChannelsModel& channels,
                                             TModulationsModel& modulations, QObject* parent)
    : QStyledItemDelegate(parent), channels_(channels), modulations_(modulations)
{
}

QWidget* TSignalGroupsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    switch (index.column()) {
    case TSignalGroupsModel::kColumnChannel:
        return PlanDropDown(parent, &channels_, TChannelsModel::kColumnName,
                            {TChannelsModel::kColumnName, TChannelsModel::kColumnF});
    case TSignalGroupsModel::kColumnModulation:
        return PlanDropDown(parent, &modulations_, TModulationsModel::kColumnName,
                            {TModulationsModel::kColumnName, TModulationsModel::kColumnL,
                             TModulationsModel::kColumnSN});
    case TSignalGroupsModel::kColumnL:
    case TSignalGroupsModel::kColumnSN: {
        auto* spin = new QDoubleSpinBox(parent);
        // The Italian locale gives the comma as decimal separator whatever the system locale is.
        spin->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
        // Limits the value to ±200 dB with two decimals; a value outside the range is clamped by
        // the spin box.
        spin->setRange(kLevelMin, kLevelMax);
        spin->setDecimals(kLevelDecimals);
        spin->setAlignment(Qt::AlignRight);
        return spin;
    }
    // Other columns, such as the name, get Qt's default editor for their data.
    default: return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void TSignalGroupsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The cell value is looked up as an ID among the rows' kPlanIdRole data. An ID not in the
        // plan gives -1, which leaves nothing selected.
        combo->setCurrentIndex(combo->findData(value, kPlanIdRole));
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        // An empty or non-numeric value converts to 0.
        spin->setValue(value.toDouble());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void TSignalGroupsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Leaving the drop-down without a choice keeps the value.
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentData(kPlanIdRole));
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        // Text that is typed but not yet committed is parsed first, so the last keystrokes reach
        // the model.
        spin->interpretText();
        model->setData(index, spin->value());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

}  // namespace cavora
