#pragma once
// The user's own signal groups: rows shaped like the supplied tfGroups, kept in memory while
// the signals dialog is open and stored in "Cavora.dat", an SQLite file in the user's data
// folder. The file is replaced whole on every save, so a failed save keeps the previous one,
// and a file that is not ours is set aside rather than overwritten.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/Library.h"
#include "model/TextFile.h"
#include "signals/MeterImport.h"

namespace cavora {

// The file's name in the user's data folder; the caller builds the full path.
inline constexpr std::string_view kUserGroupsFileName = "Cavora.dat";
// IDParent of a row inserted while the table is empty. Any row whose parent is no row of the
// table shows at the top of the tree.
inline constexpr int kUserGroupNoParent = -1;
// Name of a group made by "Inserisci Gruppo".
inline constexpr std::string_view kNewGroupName = "Gruppo...";

// A tfGroupsUser row: a tfGroups row plus F, which is carried but never set by the program.
struct TUserGroup : TSignalGroup {
    std::optional<double> F;

    bool operator==(const TUserGroup&) const = default;
};

// Pointers handed out (Find, Children) hold until the next change of the table.
class TUserGroups {
public:
    // In the order they were inserted (ascending ID).
    const std::vector<TUserGroup>& Rows() const { return rows_; }
    bool Empty() const { return rows_.empty(); }
    const TUserGroup* Find(int id) const;
    // Direct children, in stored order.
    std::vector<const TUserGroup*> Children(int id) const;
    // The rows as the tree of the signals dialog takes them (without F).
    std::vector<TSignalGroup> SignalGroups() const;

    // Gives the row a new ID, one above the highest, and returns it; row.ID is ignored.
    int Insert(TUserGroup row);
    // Replaces the row with the same ID; false when there is none.
    bool Update(const TUserGroup& row);
    // Removes the row and every row under it, as deleting a group in the tree means; returns
    // how many went.
    int Delete(int id);
    // Replaces the whole table, as read from the file.
    void Assign(std::vector<TUserGroup> rows) { rows_ = std::move(rows); }

    // "Inserisci Gruppo": a sibling of the focused row (kUserGroupNoParent without one).
    int InsertGroup(const TUserGroup* focused);
    // "Inserisci Emittente": a child of the focused row, with the channel's name and the
    // modulation's typical level and S/N.
    int InsertEmitter(const TUserGroup* focused, const TChannel& channel,
                      const TModulation& modulation);
    // Adds an imported channel list as a new group, a sibling of the focused row, with its
    // emitters under it; returns the group's ID, none when the list measured no channel.
    std::optional<int> InsertImport(const TUserGroup* focused, const TMeterImport& import);

private:
    std::vector<TUserGroup> rows_;
};

// What loading found at the path.
enum class TUserGroupsLoad {
    Loaded,    // read; the groups hold its rows
    Missing,   // no file yet: the groups start empty
    SetAside,  // not a user-groups file: renamed aside, the groups start empty
    Blocked,   // not ours or unreadable and left where it is: saving there is refused
};

struct TUserGroupsLoadResult {
    TUserGroupsLoad state = TUserGroupsLoad::Missing;
    std::string setAsidePath;  // where the file went (SetAside)
    std::string message;       // Italian, for the user (SetAside, Blocked)
};

// Loads the file at path into groups (emptied first). Never throws.
TUserGroupsLoadResult LoadUserGroups(const std::string& path, TUserGroups& groups);

// A save that could not be done; the file at the path is as it was.
class EUserGroupsSave : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A save refused because the file at the path is not a user-groups file (or cannot be read
// to tell): it was not replaced.
class EUserGroupsForeignFile : public EUserGroupsSave {
public:
    using EUserGroupsSave::EUserGroupsSave;
};

// Writes the groups to a new file beside path and renames it over path. Throws
// EUserGroupsSave (or EUserGroupsForeignFile) with an Italian message.
void SaveUserGroups(const std::string& path, const TUserGroups& groups);
// The same with the maker of the temporary file given (mkstemp by default), so that a folder
// refusing new files can be met whatever rights the caller holds.
void SaveUserGroups(const std::string& path, const TUserGroups& groups, TTempFileMaker makeTemp);

}  // namespace cavora
