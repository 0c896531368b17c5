/*
 * Builds the "Sorgente" dialog, where the user edits source rows in a grid. The library's channels
 * and modulations feed two things: a TSourceModel over a TSourceGrid, and the drop-down entries of
 * the channel and modulation cells. The model keeps rows in creation order, and a proxy shows them
 * sorted by frequency. Every row index passed between the dialog and the model is therefore a
 * creation index, mapped through the proxy whenever the grid's selection or current cell is
 * involved. Load appends rows to the grid, and Rows stores them back out.
 */
#include "ui/signals/SourceDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>


#include "app/Settings.h"
#include "library/ArticleView.h"
#include "library/Library.h"
#include "signals/SourceRows.h"
#include "ui/signals/SignalsDialog.h"
#include "ui/signals/SourceModel.h"
#include "ui/QtText.h"

namespace cavora {

namespace {

constexpr int kDialogWidth = 660;
constexpr int kDialogHeight = 340;
constexpr int kLookupDecimals = 2;
// One width per column, applied by column index in the constructor's loop, so it must hold exactly
// kSourceColumnCount entries.
constexpr int kColumnWidths[kSourceColumnCount] = {140, 70, 130, 110, 100, 80};

QString Number(double v) { return Q(FormatGrouped(v, kLookupDecimals)); }

}  // namespace

TFSource::TFSource(TLibrary& library, const TSettings& settings, QWidget* parent)
    : QDialog(parent), library_(library), settings_(settings)
{
    setWindowTitle(QStringLiteral("Sorgente"));
    resize(kDialogWidth, kDialogHeight);

    // Both lists are copied here because they serve twice: the lookup entries are built from them
    // first, and only afterwards are they moved into the grid, which leaves them empty.
    std::vector<TChannel> channels = library_.Channels();
    std::vector<TModulation> modulations = library_.Modulations();
    std::vector<TLookupEntry> channelEntries;
    // The entry's columns match the delegate's "Canale" and "Frequenza" headers in order.
    for (const TChannel& c : channels) channelEntries.push_back({c.ID, {Q(c.Name), Number(c.F)}});
    std::vector<TLookupEntry> modulationEntries;
    for (const TModulation& m : modulations)
        modulationEntries.push_back({m.ID, {Q(m.Name), Number(m.L), Number(m.SN)}});

    model_ = new TSourceModel(TSourceGrid(std::move(channels), std::move(modulations)), this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // The sort key is the model's numeric frequency; the dynamic sort re-places a row as soon as
    // an edit changes its frequency.
    proxy_->setSortRole(TSourceModel::kSortRole);
    proxy_->setDynamicSortFilter(true);
    proxy_->sort(kSourceFrequency, Qt::AscendingOrder);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("sourceGrid"));
    grid_->setModel(proxy_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Any key pressed on a cell starts editing it, besides a double click or the edit key.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    // The order is the frequency's, always: clicking a header does not change it.
    grid_->horizontalHeader()->setSortIndicator(kSourceFrequency, Qt::AscendingOrder);
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    grid_->horizontalHeader()->setSectionsClickable(false);
    for (int c = 0; c < kSourceColumnCount; ++c) grid_->setColumnWidth(c, kColumnWidths[c]);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setItemDelegateForColumn(
        kSourceChannel, new TLookupDelegate({QStringLiteral("Canale"), QStringLiteral("Frequenza")},
                                            std::move(channelEntries), grid_));
    grid_->setItemDelegateForColumn(
        kSourceModulation,
        new TLookupDelegate({QStringLiteral("Modulazione"), QStringLiteral("Livello"),
                             QStringLiteral("S/N")},
                            std::move(modulationEntries), grid_));
    // One delegate, parented to the grid, serves all three number columns.
    auto* numbers = new TNumberDelegate(grid_);
    for (int c : {kSourceFrequency, kSourceLevel, kSourceSN})
        grid_->setItemDelegateForColumn(c, numbers);

    add_ = new QPushButton(QStringLiteral("+"), this);
    remove_ = new QPushButton(QStringLiteral("-"), this);
    groups_ = new QPushButton(QStringLiteral("Gruppi..."), this);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    cancel_ = new QPushButton(QStringLiteral("Annulla"), this);
    // No button becomes the dialog's default, so pressing Enter while editing a cell does not
    // click Ok or another button.
    for (QPushButton* b : {add_, remove_, groups_, ok_, cancel_}) b->setAutoDefault(false);
    add_->setToolTip(QStringLiteral("Aggiungi una riga"));
    remove_->setToolTip(QStringLiteral("Elimina le righe selezionate"));
    groups_->setToolTip(QStringLiteral("Aggiungi le emittenti di un gruppo"));
    connect(add_, &QPushButton::clicked, this, &TFSource::doAdd);
    connect(remove_, &QPushButton::clicked, this, &TFSource::doRemove);
    connect(groups_, &QPushButton::clicked, this, &TFSource::doGroups);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Remove resets the model, and a reset clears the selection without emitting selectionChanged,
    // so the button also follows modelReset.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFSource::UpdateButtons);
    connect(model_, &QAbstractItemModel::modelReset, this, &TFSource::UpdateButtons);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addWidget(groups_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    // The grid starts with no selection, which leaves "-" disabled.
    UpdateButtons();
}

void TFSource::Load(const std::vector<TXS>& signals)
{
    // A scratch grid with the same channels and modulations resolves the signals against the
    // library; its rows are then appended, so rows already present are kept. For example, two
    // existing rows plus three loaded rows become creation rows 2 to 4.
    TSourceGrid grid(model_->Grid().Channels(), model_->Grid().Modulations());
    grid.Load(signals, library_);
    model_->Append(grid.Rows());
}

// Store reads the model's grid, so the result follows creation order, not the sorted display.
std::vector<TXS> TFSource::Rows() const { return model_->Grid().Store(); }

void TFSource::doAdd()
{
    // The new row takes the modulation named by the settings, if the library has one; FocusRow
    // then finds where the sort placed it.
    FocusRow(model_->Add(library_.FindModulation(settings_.modulation)));
}

void TFSource::doRemove()
{
    // Selected rows are proxy rows and must be mapped to creation indices before Remove, which
    // takes creation indices.
    std::vector<int> rows;
    for (const QModelIndex& i : grid_->selectionModel()->selectedRows())
        rows.push_back(proxy_->mapToSource(i).row());
    model_->Remove(rows);
}

void TFSource::doGroups()
{
    const std::optional<TSignalsChoice> choice =
        RunSignalsDialog(this, library_, settings_, true);
    // A cancelled dialog adds nothing.
    if (!choice) return;
    const std::vector<TSourceRow> rows =
        SourceRowsFromGroups(choice->row, choice->table, model_->Grid().Channels());
    // Append returns the creation index of the first new row, which becomes current; an empty
    // result leaves the grid and the focus unchanged.
    if (!rows.empty()) FocusRow(model_->Append(rows));
}

void TFSource::FocusRow(int row)
{
    // A new row often lacks a frequency and so sorts first, far from its creation index; mapping
    // through the proxy finds its actual place.
    const QModelIndex at = proxy_->mapFromSource(model_->index(row, kSourceAlias));
    grid_->setCurrentIndex(at);
    grid_->scrollTo(at);
}

void TFSource::UpdateButtons()
{
    // Only "-" depends on the selection; the other buttons stay enabled.
    remove_->setEnabled(grid_->selectionModel()->hasSelection());
}

}  // namespace cavora
