#pragma once
// The channel plan and the emitter groups, "Segnali....": the modulations and channels as
// read-only grids, the supplied groups read-only and the user's own groups, which are read from
// "Cavora.dat" in the user's data folder when the dialog opens and written back when it closes.
#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

#include "library/Library.h"
#include "signals/UserGroups.h"

class QAction;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeView;

namespace cavora {

struct TSettings;
class TChannelsModel;
class TModulationsModel;
class TSignalGroupsModel;

// What the selecting mode hands back: the focused row of the group page that was showing and
// every row of that page in table order, so that a group can be expanded into the emitters
// directly under it (rows with IDType 1 whose IDParent is the group's ID).
struct TSignalsChoice {
    TSignalGroup row;
    std::vector<TSignalGroup> table;
    bool userGroups = false;  // taken from "gruppi Utente   " rather than the supplied groups
};

// Shows "Segnali...." modally through Prompts().runDialog. Browsing (selecting false) offers
// only "Chiudi" and answers nothing; selecting adds "Importa", which answers the focused row.
// The user's groups are saved whichever way the dialog is left.
std::optional<TSignalsChoice> RunSignalsDialog(QWidget* parent, TLibrary& library,
                                               const TSettings& settings, bool selecting);

// Where the user's groups live: "Cavora.dat" in the user's data folder.
QString UserGroupsPath();

class TFSignals : public QDialog {
    Q_OBJECT

public:
    // The group pages, in tab order.
    enum TGroupPage : int { kPageSupplied = 0, kPageUser = 1 };

    // Reads the user's groups from `userGroupsPath`; LoadResult tells what was found there.
    TFSignals(QWidget* parent, TLibrary& library, const TSettings& settings, bool selecting,
              const QString& userGroupsPath);
    // Saves the user's groups if no close did.
    ~TFSignals() override;

    const TUserGroupsLoadResult& LoadResult() const { return load_; }
    // What "Importa" answers: the focused row of the page showing, none without one.
    std::optional<TSignalsChoice> Choice() const;

    TGroupPage Page() const;
    void SetPage(TGroupPage page);
    // The focused tree row by ID, shown and made current; false when the page has no such row.
    bool FocusGroup(int id);

    QTableView* Modulations() const { return modulationsView_; }
    QTableView* Channels() const { return channelsView_; }
    QTreeView* Tree() const { return tree_; }
    TSignalGroupsModel* SuppliedModel() const { return supplied_; }
    TSignalGroupsModel* UserModel() const { return user_; }
    const TUserGroups& UserGroups() const { return userGroups_; }
    QToolButton* CommandButton() const { return commands_; }
    QPushButton* ImportButton() const { return importButton_; }
    QPushButton* CloseButton() const { return closeButton_; }

    void done(int result) override;

public Q_SLOTS:
    void InsertGroup();
    void InsertEmitter();
    void EditName();
    void DeleteSelected();
    void ImportFile();

private:
    void BuildLayout(bool selecting);
    void BuildCommands();
    void UpdateCommands();
    // Shows the user's table again, keeping what was expanded, and focuses the row given.
    void ShowUserGroups(std::optional<int> focusId);
    const TUserGroup* FocusedUserRow() const;
    void InsertEmitterOf(int channelId);
    void DropChannels(const QList<int>& channelIds, const QModelIndex& target);
    void Save();

    TLibrary& library_;
    const TSettings& settings_;
    QString userGroupsPath_;
    TUserGroups userGroups_;
    TUserGroupsLoadResult load_;
    bool saved_ = false;

    TModulationsModel* modulations_ = nullptr;
    TChannelsModel* channels_ = nullptr;
    TSignalGroupsModel* supplied_ = nullptr;
    TSignalGroupsModel* user_ = nullptr;

    QTabWidget* plan_ = nullptr;
    QTableView* modulationsView_ = nullptr;
    QTableView* channelsView_ = nullptr;
    QTabBar* groupTabs_ = nullptr;
    QTreeView* tree_ = nullptr;
    QToolButton* commands_ = nullptr;
    QAction* aInsertGroup_ = nullptr;
    QAction* aInsertEmitter_ = nullptr;
    QAction* aEdit_ = nullptr;
    QAction* aDelete_ = nullptr;
    QAction* aImport_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};


}  // namespace cavora
