/*
 * Builds and runs the signals dialog. The modulation and channel grids sit on the left. On the
 * right, one tree view switches between the supplied and the user group models through a tab bar,
 * and a Comandi menu edits only the user's groups. The user's groups are loaded into userGroups_
 * in the constructor and changed there by each command, then shown again through ShowUserGroups;
 * in-place edits flow back through the model's rowEdited callback. UpdateCommands recomputes the
 * enabled actions after page, focus and selection changes. Save writes the user's groups once,
 * from done or else from the destructor.
 */
#include "ui/signals/SignalsDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <set>

#include "app/Settings.h"
#include "signals/MeterImport.h"
#include "ui/app/Prompts.h"
#include "ui/signals/PlanModels.h"
#include "ui/signals/SignalGroupsDelegate.h"
#include "ui/signals/SignalGroupsModel.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

const QString kCaption = QStringLiteral("Segnali....");
const QString kImportFilter = QStringLiteral("Cavora files (*.txt)");
const QString kMultipleSelection = QStringLiteral("selezione multipla...");

// Sizes are in pixels; the splitter gives the plan kPlanWidth and the groups the rest, 1100 - 460
// = 640.
constexpr int kDialogWidth = 1100;
constexpr int kDialogHeight = 560;
constexpr int kPlanWidth = 460;
constexpr int kNameWidth = 200;
constexpr int kChannelWidth = 70;
constexpr int kModulationWidth = 110;
constexpr int kNumberWidth = 85;

std::vector<TSignalGroup> AsSignalGroups(const std::vector<TUserGroup>& rows)
{
    // Each TUserGroup is copied as its TSignalGroup part only, which is all the group models hold.
    return {rows.begin(), rows.end()};
}

QTableView* PlanGrid(QWidget* parent, QAbstractItemModel* model, const char* name)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    // The plan grids are never edited; a double click on them renames the focused tree row
    // instead.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are the font height plus 6 pixels; for example, a 16-pixel font gives 22-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->resizeColumnsToContents();
    // A first row focused, so that "Inserisci Emittente" has a channel and a modulation.
    view->setCurrentIndex(model->index(0, 0));
    return view;
}

}  // namespace

QString UserGroupsPath()
{
    // The name constant is read by data and size, so it needs no terminating zero. The folder may
    // not exist yet, which Save handles.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QString::fromUtf8(kUserGroupsFileName.data(), qsizetype(kUserGroupsFileName.size()));
}

std::optional<TSignalsChoice> RunSignalsDialog(QWidget* parent, TLibrary& library,
                                               const TSettings& settings, bool selecting)
{
    TFSignals dialog(parent, library, settings, selecting, UserGroupsPath());
    // Any load message is shown before the dialog runs, including when the user page will be
    // locked.
    if (!dialog.LoadResult().message.empty())
        Prompts().message(parent, Q(dialog.LoadResult().message));
    Prompts().runDialog(dialog);
    // Only an accept, which means Importa in selecting mode, answers a choice. Even then Choice is
    // empty when no row is focused.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

TFSignals::TFSignals(QWidget* parent, TLibrary& library, const TSettings& settings,
                     bool selecting, const QString& userGroupsPath)
    : QDialog(parent), library_(library), settings_(settings), userGroupsPath_(userGroupsPath)
{
    setObjectName(QStringLiteral("FSignals"));
    setWindowTitle(kCaption);
    // Loading comes first, because the user model is filled from userGroups_ and its editability
    // depends on load_.state.
    load_ = LoadUserGroups(userGroupsPath_.toStdString(), userGroups_);

    // The plan models are built before the group models, which keep references to them.
    modulations_ = new TModulationsModel(library_.Modulations(), settings_.rule, this);
    channels_ = new TChannelsModel(library_.Channels(), this);
    supplied_ = new TSignalGroupsModel(*channels_, *modulations_, this);
    supplied_->SetRows(library_.SignalGroups());
    user_ = new TSignalGroupsModel(*channels_, *modulations_, this);
    user_->SetRows(AsSignalGroups(userGroups_.Rows()));
    // A file that could not be read nor set aside is not saved over: its groups stay as they
    // are on disk, and the page cannot be changed.
    user_->SetEditable(load_.state != TUserGroupsLoad::Blocked);
    // The edit already shows in user_. This copies the edited TSignalGroup part over the stored
    // row, keeping its other TUserGroup fields, so that Save writes it. A row no longer stored is
    // ignored.
    user_->rowEdited = [this](const TSignalGroup& row) {
        const TUserGroup* old = userGroups_.Find(row.ID);
        if (!old) return;
        TUserGroup changed = *old;
        static_cast<TSignalGroup&>(changed) = row;
        userGroups_.Update(changed);
    };
    connect(user_, &TSignalGroupsModel::ChannelsDropped, this, &TFSignals::DropChannels);

    // BuildCommands must precede SetPage, because UpdateCommands enables the actions it creates.
    BuildLayout(selecting);
    BuildCommands();
    // The tab bar already stands on its first tab, so this sets the supplied model directly
    // instead of going through the tab signal.
    SetPage(kPageSupplied);
}

// This covers a dialog destroyed without done; saved_ stops a second write.
TFSignals::~TFSignals() { Save(); }

void TFSignals::BuildLayout(bool selecting)
{
    resize(kDialogWidth, kDialogHeight);
    auto* split = new QSplitter(Qt::Horizontal, this);

    plan_ = new QTabWidget(split);
    plan_->setObjectName(QStringLiteral("pcPlan"));
    modulationsView_ = PlanGrid(plan_, modulations_, "gridModulations");
    modulationsView_->setSelectionMode(QAbstractItemView::SingleSelection);
    channelsView_ = PlanGrid(plan_, channels_, "gridChannels");
    channelsView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The channel grid only starts drags, and only as copies, so the channels stay in the grid;
    // the tree only accepts drops.
    channelsView_->setDragEnabled(true);
    channelsView_->setDragDropMode(QAbstractItemView::DragOnly);
    channelsView_->setDefaultDropAction(Qt::CopyAction);
    plan_->addTab(modulationsView_, QStringLiteral("Modulazioni   "));
    plan_->addTab(channelsView_, QStringLiteral("Canali   "));

    auto* groups = new QWidget(split);
    auto* groupsLayout = new QVBoxLayout(groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    groupTabs_ = new QTabBar(groups);
    groupTabs_->setObjectName(QStringLiteral("tabGroups"));
    groupTabs_->addTab(QStringLiteral("gruppi Solvera   "));
    groupTabs_->addTab(QStringLiteral("gruppi Utente   "));
    groupTabs_->setDrawBase(false);
    commands_ = new QToolButton(groups);
    commands_->setObjectName(QStringLiteral("btnCommands"));
    commands_->setText(QStringLiteral("Comandi"));
    commands_->setPopupMode(QToolButton::InstantPopup);
    commands_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(groupTabs_);
    bar->addStretch(1);
    bar->addWidget(commands_);
    groupsLayout->addLayout(bar);

    tree_ = new QTreeView(groups);
    tree_->setObjectName(QStringLiteral("treeGroups"));
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setAllColumnsShowFocus(true);
    tree_->setItemDelegate(new TSignalGroupsDelegate(*channels_, *modulations_, tree_));
    tree_->setAcceptDrops(true);
    tree_->setDragDropMode(QAbstractItemView::DropOnly);
    tree_->setDropIndicatorShown(true);
    // The indicator only marks names as ascending. The view is not set to sort, so the order of
    // brothers comes from the model.
    tree_->header()->setSortIndicator(TSignalGroupsModel::kColumnName, Qt::AscendingOrder);
    tree_->header()->setSortIndicatorShown(true);
    // The numbers stay beside their captions instead of running to the far edge.
    tree_->header()->setStretchLastSection(false);
    groupsLayout->addWidget(tree_);

    split->addWidget(plan_);
    split->addWidget(groups);
    split->setSizes({kPlanWidth, kDialogWidth - kPlanWidth});
    // Extra width gained when resizing goes to the group side.
    split->setStretchFactor(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    // Importa appears only in selecting mode, as an accept button. Chiudi rejects, and both end in
    // done, which saves.
    if (selecting) {
        importButton_ = buttons->addButton(QStringLiteral("Importa"), QDialogButtonBox::AcceptRole);
        importButton_->setObjectName(QStringLiteral("btnImport"));
    }
    closeButton_ = buttons->addButton(QStringLiteral("Chiudi"), QDialogButtonBox::RejectRole);
    closeButton_->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);

    // Tab indexes equal the TGroupPage values, kPageSupplied 0 and kPageUser 1.
    connect(groupTabs_, &QTabBar::currentChanged, this,
            [this](int page) { SetPage(static_cast<TGroupPage>(page)); });
    // A double click on any list renames the focused group or emitter.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(modulationsView_),
          static_cast<QAbstractItemView*>(channelsView_), static_cast<QAbstractItemView*>(tree_)})
        connect(view, &QAbstractItemView::doubleClicked, this, [this] {
            if (aEdit_->isEnabled()) EditName();
        });
    // Inserisci Emittente needs a current row in both grids, so focus changes there refresh the
    // commands.
    for (QTableView* view : {modulationsView_, channelsView_})
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TFSignals::UpdateCommands);
}

void TFSignals::BuildCommands()
{
    auto* menu = new QMenu(commands_);
    // Each action is added to the menu and wired to its slot; the returned pointer is kept so
    // UpdateCommands can enable it.
    auto add = [this, menu](const char* name, const QString& caption, void (TFSignals::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    aInsertGroup_ = add("aInsertGroup", QStringLiteral("Inserisci Gruppo"), &TFSignals::InsertGroup);
    aInsertEmitter_ = add("aInsertEmitter", QStringLiteral("Inserisci Emittente"),
                          &TFSignals::InsertEmitter);
    aEdit_ = add("aEditName", QStringLiteral("Modifica"), &TFSignals::EditName);
    aDelete_ = add("aDeleteRows", QStringLiteral("Elimina"), &TFSignals::DeleteSelected);
    menu->addSeparator();
    aImport_ = add("aImportFile", QStringLiteral("Importa..."), &TFSignals::ImportFile);
    commands_->setMenu(menu);
}

TFSignals::TGroupPage TFSignals::Page() const
{
    return static_cast<TGroupPage>(groupTabs_->currentIndex());
}

void TFSignals::SetPage(TGroupPage page)
{
    // Changing the tab emits currentChanged, whose handler calls SetPage again with a matching
    // index, and that call does the work. Returning here keeps the work from running twice.
    if (groupTabs_->currentIndex() != page) {
        groupTabs_->setCurrentIndex(page);  // comes back here
        return;
    }
    TSignalGroupsModel* model = page == kPageUser ? user_ : supplied_;
    // Only a real model switch reconfigures the view; coming back to the same page just refreshes
    // the commands.
    if (tree_->model() != model) {
        tree_->setModel(model);
        // Edits open by the edit key or by a click on an already selected cell, and only on an
        // editable model.
        tree_->setEditTriggers(model->Editable() ? QAbstractItemView::EditKeyPressed |
                                                       QAbstractItemView::SelectedClicked
                                                 : QAbstractItemView::NoEditTriggers);
        tree_->setColumnWidth(TSignalGroupsModel::kColumnName, kNameWidth);
        tree_->setColumnWidth(TSignalGroupsModel::kColumnChannel, kChannelWidth);
        tree_->setColumnWidth(TSignalGroupsModel::kColumnModulation, kModulationWidth);
        tree_->setColumnWidth(TSignalGroupsModel::kColumnL, kNumberWidth);
        tree_->setColumnWidth(TSignalGroupsModel::kColumnSN, kNumberWidth);
        // setModel creates a new selection model, so these connections are made again on every
        // switch.
        connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TFSignals::UpdateCommands);
        connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TFSignals::UpdateCommands);
        // When the view has no current row, the first top-level row is focused so Importa and
        // Modifica have a row.
        if (!tree_->currentIndex().isValid() && model->rowCount() > 0)
            tree_->setCurrentIndex(model->index(0, 0));
    }
    UpdateCommands();
}

void TFSignals::UpdateCommands()
{
    // A blocked user file is treated like the supplied page: nothing can be changed and the
    // Comandi button is disabled.
    const bool user = Page() == kPageUser && user_->Editable();
    const bool focused = tree_->currentIndex().isValid();
    commands_->setEnabled(user);
    aInsertGroup_->setEnabled(user);
    aInsertEmitter_->setEnabled(user && channelsView_->currentIndex().isValid() &&
                                modulationsView_->currentIndex().isValid());
    aEdit_->setEnabled(user && focused);
    // selectionModel is null until a first model is set.
    aDelete_->setEnabled(user && tree_->selectionModel() &&
                         tree_->selectionModel()->hasSelection());
    aImport_->setEnabled(user);
    // Importa only needs a focused row, on either page.
    if (importButton_) importButton_->setEnabled(focused);
}

bool TFSignals::FocusGroup(int id)
{
    // The id is looked up in whichever model the tree currently shows.
    auto* model = static_cast<TSignalGroupsModel*>(tree_->model());
    const QModelIndex index = model->IndexOfId(id);
    if (!index.isValid()) return false;
    // Every ancestor is expanded so the row is visible before it is scrolled to.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    return true;
}

std::optional<TSignalsChoice> TFSignals::Choice() const
{
    auto* model = static_cast<TSignalGroupsModel*>(tree_->model());
    const TSignalGroup* row = model->Group(tree_->currentIndex());
    if (!row) return std::nullopt;
    // The whole table of the page goes with the row, so the caller can find a group's emitters
    // without the model.
    return TSignalsChoice{*row, model->Tree().Rows(), model == user_};
}

const TUserGroup* TFSignals::FocusedUserRow() const
{
    if (Page() != kPageUser) return nullptr;
    const TSignalGroup* row = user_->Group(tree_->currentIndex());
    // The stored TUserGroup is found by ID and serves as the anchor for insertions. It is null off
    // the user page, with no focus, or when the ID is not stored.
    return row ? userGroups_.Find(row->ID) : nullptr;
}

void TFSignals::ShowUserGroups(std::optional<int> focusId)
{
    std::set<int> expanded;
    const TSignalGroupTree& before = user_->Tree();
    // SetRows resets the model and collapses the tree, so expanded rows are remembered by ID. IDs
    // survive insertions and deletions, which may shift table rows.
    for (int r = 0; r < before.Count(); ++r)
        if (tree_->isExpanded(user_->IndexOf(r))) expanded.insert(before.Row(r).ID);
    user_->SetRows(AsSignalGroups(userGroups_.Rows()));
    for (const int id : expanded) tree_->expand(user_->IndexOfId(id));
    // A missing or unknown focus ID falls back to the first top-level row, if there is one.
    if (!focusId || !FocusGroup(*focusId)) {
        if (user_->rowCount() > 0) tree_->setCurrentIndex(user_->index(0, 0));
    }
    UpdateCommands();
}

void TFSignals::InsertGroup()
{
    // Slots are public and may be called while their action is disabled, so each slot repeats the
    // enabled check.
    if (!aInsertGroup_->isEnabled()) return;
    // A null anchor, meaning no focused user row, is passed on as it is; the new row's ID, if any,
    // is focused.
    ShowUserGroups(userGroups_.InsertGroup(FocusedUserRow()));
}

void TFSignals::InsertEmitter()
{
    if (!aInsertEmitter_->isEnabled()) return;
    // The channel ID is read through kPlanIdRole from the channel grid's current row.
    const QVariant channel = channelsView_->currentIndex().data(kPlanIdRole);
    InsertEmitterOf(channel.toInt());
}

void TFSignals::InsertEmitterOf(int channelId)
{
    const TChannel* channel = channels_->Find(channelId);
    const TModulation* modulation =
        modulations_->Find(modulationsView_->currentIndex().data(kPlanIdRole).toInt());
    // Nothing happens if either ID no longer names a channel or a modulation.
    if (!channel || !modulation) return;
    ShowUserGroups(userGroups_.InsertEmitter(FocusedUserRow(), *channel, *modulation));
}

void TFSignals::DropChannels(const QList<int>& channelIds, const QModelIndex& target)
{
    // A drag of several channels inserts nothing and only shows a message.
    if (channelIds.size() > 1) {
        Prompts().message(this, kMultipleSelection);
        return;
    }
    // The action's enabled state also requires a current modulation, which InsertEmitterOf reads
    // from the modulations grid.
    if (channelIds.isEmpty() || !aInsertEmitter_->isEnabled()) return;
    // The row dropped on becomes the focused row, under which the emitter goes.
    if (target.isValid()) tree_->setCurrentIndex(target);
    // With an invalid target, which is a drop below the rows, the focus stays as it was, so the
    // emitter goes under the row already focused.
    InsertEmitterOf(channelIds.front());
}

void TFSignals::EditName()
{
    if (!aEdit_->isEnabled()) return;
    // The editor always opens on the name column, whichever column or list was double-clicked.
    const QModelIndex name = tree_->currentIndex().siblingAtColumn(TSignalGroupsModel::kColumnName);
    tree_->setCurrentIndex(name);
    tree_->edit(name);
}

void TFSignals::DeleteSelected()
{
    if (!aDelete_->isEnabled()) return;
    std::vector<int> ids;
    // IDs are collected first, since each Delete changes the table the indexes refer to;
    // selectedRows gives one index per fully selected row.
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows())
        if (const TSignalGroup* row = user_->Group(index)) ids.push_back(row->ID);
    // The focus goes to the parent of the focused row when that stays.
    std::optional<int> next;
    if (const TUserGroup* focused = FocusedUserRow()) next = focused->IDParent;
    for (const int id : ids) userGroups_.Delete(id);  // rows under a deleted one went with it
    // If the parent was deleted too, or is not a stored row, focus falls back to the first row.
    if (next && !userGroups_.Find(*next)) next.reset();
    ShowUserGroups(next);
}

void TFSignals::ImportFile()
{
    if (!aImport_->isEnabled()) return;
    // The file dialog starts in settings_.path; an empty path means it was cancelled.
    const QString path = Prompts().openFile(this, kImportFilter, Q(settings_.path));
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompts().message(this, QStringLiteral("Impossibile leggere il file \"%1\".")
                                    .arg(QDir::toNativeSeparators(path)));
        return;
    }
    const QByteArray bytes = file.readAll();
    // Channel names in the file are matched to library channel IDs through the callback.
    const TMeterImport import = ReadMeterChannelList(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
        [this](std::string_view name) { return library_.ChannelIdByName(name); });
    // The imported group is placed relative to the focused user row; no ID means no channel was
    // found.
    const std::optional<int> group = userGroups_.InsertImport(FocusedUserRow(), import);
    // What could not be read is told whether or not a channel was found.
    if (!import.problems.empty()) Prompts().message(this, Q(MeterImportProblemsText(import)));
    if (!group) {
        Prompts().message(this, QStringLiteral("Nessun canale misurato nel file \"%1\".")
                                    .arg(QDir::toNativeSeparators(path)));
        return;
    }
    ShowUserGroups(group);
    // FocusGroup expands only the ancestors, so the new group is expanded here to show its
    // emitters.
    tree_->expand(user_->IndexOfId(*group));
}

void TFSignals::done(int result)
{
    // The groups are saved before the dialog closes, whichever button or key closed it.
    Save();
    QDialog::done(result);
}

void TFSignals::Save()
{
    if (saved_) return;
    // saved_ is set before any check, so a blocked file or a failed write is never tried again
    // from the destructor.
    saved_ = true;
    // A file that is not ours stays as it is: the user was told when the dialog opened.
    if (load_.state == TUserGroupsLoad::Blocked) return;
    // The data folder may not exist yet on first use.
    QDir().mkpath(QFileInfo(userGroupsPath_).absolutePath());
    try {
        SaveUserGroups(userGroupsPath_.toStdString(), userGroups_);
    } catch (const EUserGroupsSave& e) {
        Prompts().message(this, QString::fromUtf8(e.what()));
    }
}

}  // namespace cavora
