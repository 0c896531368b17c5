/*
 * Keeps the user's group table in memory and moves it to and from an SQLite file. CheckFile sorts
 * what lies at a path into missing, ours, foreign or unreadable, and reads the rows when the file
 * is ours. LoadUserGroups maps that result to a load state and renames a foreign file aside.
 * SaveUserGroups refuses to replace a foreign or unreadable file, and otherwise writes a fresh
 * database through a temporary file. TUserGroups holds the rows in a vector, gives new rows an ID
 * one above the highest, and finds rows and children by linear search.
 */
#include "signals/UserGroups.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <sqlite3.h>

#include "library/Sqlite.h"
#include "model/FileSave.h"
#include "model/SystemError.h"

namespace cavora {
namespace {

namespace fs = std::filesystem;

// Owner read and write only, applied to a newly created file.
constexpr mode_t kPrivateFileMode = 0600;
constexpr std::string_view kTable = "tfGroupsUser";
constexpr std::string_view kSchema =
    "CREATE TABLE tfGroupsUser (ID INTEGER PRIMARY KEY, Name TEXT, IDParent INTEGER, "
    "IDType INTEGER, IDChannel INTEGER, F REAL, IDModulation INTEGER, L REAL, SN REAL)";
// Each of these must be a column of the table for the file to count as ours. Extra columns are
// allowed.
constexpr std::array<std::string_view, 9> kColumns = {
    "ID", "Name", "IDParent", "IDType", "IDChannel", "F", "IDModulation", "L", "SN"};
// Ordered by ID, so loaded rows come in the ascending order that Insert produces.
constexpr std::string_view kSelect =
    "SELECT ID, Name, IDParent, IDType, IDChannel, F, IDModulation, L, SN FROM tfGroupsUser "
    "ORDER BY ID";
constexpr std::string_view kInsert =
    "INSERT INTO tfGroupsUser (ID, Name, IDParent, IDType, IDChannel, F, IDModulation, L, SN) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
// A damaged file is renamed to its own name with this added (then -2, -3 ... when taken).
constexpr std::string_view kSetAsideSuffix = ".danneggiato";
constexpr int kSetAsideAttempts = 1000;

enum class TFileKind {
    Missing,
    Ours,
    Foreign,     // not SQLite, or without our table and columns
    Unreadable,  // could not be read to tell
};

struct TFileCheck {
    TFileKind kind = TFileKind::Missing;
    std::vector<TUserGroup> rows;
    std::string why;
};

// SQLite extended result codes keep the primary code in the low byte, so masking with 0xFF lets
// every extended variant match. Only "not a database" and "corrupt" mark a file as foreign. Any
// other SQL error makes it unreadable, and the file is left in place.
bool IsNotOurFormat(const ESqlError& e)
{
    const int primary = e.Code() & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

TFileCheck CheckFile(const std::string& path)
{
    TFileCheck check;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing file gives Missing with no reason. Any other status error, such as a denied
    // permission, gives Unreadable.
    if (!fs::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory) {
            check.kind = TFileKind::Unreadable;
            check.why = SystemErrorText(ec);
        }
        return check;
    }
    // A directory or any other non-regular file at the path is foreign, so it gets renamed aside
    // rather than opened.
    if (!fs::is_regular_file(status)) {
        check.kind = TFileKind::Foreign;
        check.why = "non è un file";
        return check;
    }
    try {
        TSqlDatabase db(path, TSqlOpen::ReadOnly);
        std::set<std::string> columns;
        TSqlStatement info(db, "SELECT name FROM pragma_table_info('tfGroupsUser')");
        while (info.Step()) columns.insert(info.Text(0));
        for (const std::string_view c : kColumns) {
            if (!columns.contains(std::string(c))) {
                check.kind = TFileKind::Foreign;
                check.why = columns.empty() ? "manca la tabella " + std::string(kTable)
                                            : "manca il campo " + std::string(c);
                return check;
            }
        }
        std::set<int> ids;
        TSqlStatement q(db, kSelect);
        while (q.Step()) {
            TUserGroup row;
            row.ID = q.Int(0);
            row.Name = q.Text(1);
            row.IDParent = q.Int(2);
            row.IDType = q.Int(3);
            row.IDChannel = q.Int(4);
            // F may be NULL and stays empty. L and SN are read as plain reals.
            row.F = q.OptReal(5);
            row.IDModulation = q.Int(6);
            row.L = q.Real(7);
            row.SN = q.Real(8);
            // Our own schema makes ID the primary key, so a repeated ID means the file was not
            // written by this code.
            if (!ids.insert(row.ID).second) {
                check.kind = TFileKind::Foreign;
                check.why = "ID ripetuto " + std::to_string(row.ID);
                return check;
            }
            check.rows.push_back(std::move(row));
        }
        check.kind = TFileKind::Ours;
    } catch (const ESqlError& e) {
        check.kind = IsNotOurFormat(e) ? TFileKind::Foreign : TFileKind::Unreadable;
        check.why = SqlErrorText(e);
        // Rows read before the error are dropped, so a non-Ours result never carries a partial
        // table.
        check.rows.clear();
    }
    return check;
}

// Renames the file to a free name beside it; the name used, or empty with why set.
std::string SetAside(const std::string& path, std::string& why)
{
    // Tries "<path>.danneggiato", then "<path>.danneggiato-2" and so on. symlink_status makes even
    // a dangling link count as taken. The first failed rename ends the search with its error.
    for (int n = 1; n <= kSetAsideAttempts; ++n) {
        std::string aside = path + std::string(kSetAsideSuffix);
        if (n > 1) aside += "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (!ec) return aside;
        why = SystemErrorText(ec);
        return {};
    }
    why = "nessun nome libero";
    return {};
}

[[noreturn]] void SaveFailed(const std::string& path, const std::string& why)
{
    throw EUserGroupsSave("Impossibile salvare i gruppi utente nel file \"" + path + "\": " + why);
}

void RemoveQuietly(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

// Creates the table in the new file and inserts every row inside one immediate transaction. If any
// step throws, the commit is never reached.
void WriteRows(const std::string& file, const TUserGroups& groups)
{
    TSqlDatabase db(file, TSqlOpen::ReadWrite);
    TSqlTransaction transaction(db, TSqlTransaction::Immediate);
    db.Exec(std::string(kSchema));
    {
        TSqlStatement insert(db, kInsert);
        for (const TUserGroup& row : groups.Rows()) {
            // Reset before each row lets one prepared statement serve every insert. An empty F is
            // written as NULL.
            insert.Reset();
            insert.Bind(1, row.ID).Bind(2, row.Name).Bind(3, row.IDParent).Bind(4, row.IDType);
            insert.Bind(5, row.IDChannel);
            if (row.F) insert.Bind(6, *row.F);
            else insert.BindNull(6);
            insert.Bind(7, row.IDModulation).Bind(8, row.L).Bind(9, row.SN);
            insert.Run();
        }
    }
    transaction.Commit();
    db.Close();
}

}  // namespace

const TUserGroup* TUserGroups::Find(int id) const
{
    for (const TUserGroup& row : rows_)
        if (row.ID == id) return &row;
    return nullptr;
}

std::vector<const TUserGroup*> TUserGroups::Children(int id) const
{
    std::vector<const TUserGroup*> out;
    for (const TUserGroup& row : rows_)
        if (row.IDParent == id && row.ID != id) out.push_back(&row);
    return out;
}

std::vector<TSignalGroup> TUserGroups::SignalGroups() const
{
    // Each row is converted to its TSignalGroup base, which drops F.
    return {rows_.begin(), rows_.end()};
}

int TUserGroups::Insert(TUserGroup row)
{
    // Starting from 0, the first row of an empty table gets ID 1, and IDs at or below 0 never
    // raise the next one. With IDs 1 and 4, the new row gets 5. Deleting the highest row lets its
    // ID be given again.
    int highest = 0;
    for (const TUserGroup& r : rows_) highest = std::max(highest, r.ID);
    row.ID = highest + 1;
    rows_.push_back(std::move(row));
    return rows_.back().ID;
}

bool TUserGroups::Update(const TUserGroup& row)
{
    for (TUserGroup& r : rows_) {
        if (r.ID == row.ID) {
            r = row;
            return true;
        }
    }
    return false;
}

int TUserGroups::Delete(int id)
{
    // Returns 0 for an unknown ID without touching the table.
    if (!Find(id)) return 0;
    // Gathered first; a loop of parents in a hand-made file must not run forever.
    std::set<int> doomed{id};
    std::vector<int> pending{id};
    while (!pending.empty()) {
        const int parent = pending.back();
        pending.pop_back();
        for (const TUserGroup* child : Children(parent))
            if (doomed.insert(child->ID).second) pending.push_back(child->ID);
    }
    const auto removed = std::erase_if(rows_, [&](const TUserGroup& r) {
        return doomed.contains(r.ID);
    });
    return static_cast<int>(removed);
}

int TUserGroups::InsertGroup(const TUserGroup* focused)
{
    TUserGroup group;
    // Takes the focused row's parent, not its ID, so the new group becomes the focused row's
    // sibling.
    group.IDParent = focused ? focused->IDParent : kUserGroupNoParent;
    group.IDType = kSignalGroupRow;
    group.Name = std::string(kNewGroupName);
    return Insert(std::move(group));
}

int TUserGroups::InsertEmitter(const TUserGroup* focused, const TChannel& channel,
                               const TModulation& modulation)
{
    TUserGroup emitter;
    // The focused row's ID becomes the parent even when that row is itself an emitter. F is left
    // empty.
    emitter.IDParent = focused ? focused->ID : kUserGroupNoParent;
    emitter.IDType = kSignalEmitterRow;
    emitter.IDChannel = channel.ID;
    emitter.IDModulation = modulation.ID;
    emitter.L = modulation.L;
    emitter.SN = modulation.SN;
    emitter.Name = channel.Name;
    return Insert(std::move(emitter));
}

std::optional<int> TUserGroups::InsertImport(const TUserGroup* focused, const TMeterImport& import)
{
    // Nothing is inserted when there is no group name or no emitter.
    if (!import.groupName || import.emitters.empty()) return std::nullopt;
    TUserGroup group;
    group.IDParent = focused ? focused->IDParent : kUserGroupNoParent;
    group.IDType = kSignalGroupRow;
    group.Name = *import.groupName;
    // The group is inserted first so its new ID can serve as the emitters' parent. With highest ID
    // 7, the group gets 8 and two emitters get 9 and 10.
    const int groupId = Insert(std::move(group));
    for (const TSignalGroup& emitter : import.emitters) {
        TUserGroup row;
        // Copies every base field from the imported emitter. Only IDParent is then overwritten,
        // and Insert replaces the ID.
        static_cast<TSignalGroup&>(row) = emitter;
        row.IDParent = groupId;
        Insert(std::move(row));
    }
    return groupId;
}

TUserGroupsLoadResult LoadUserGroups(const std::string& path, TUserGroups& groups)
{
    // Emptied first, so every state except Loaded leaves the groups empty.
    groups.Assign({});
    TUserGroupsLoadResult result;
    TFileCheck check = CheckFile(path);
    switch (check.kind) {
    case TFileKind::Missing:
        result.state = TUserGroupsLoad::Missing;
        break;
    case TFileKind::Ours:
        result.state = TUserGroupsLoad::Loaded;
        groups.Assign(std::move(check.rows));
        break;
    case TFileKind::Foreign: {
        std::string why;
        // An empty name back from SetAside means the rename failed, and why holds the reason.
        result.setAsidePath = SetAside(path, why);
        if (!result.setAsidePath.empty()) {
            result.state = TUserGroupsLoad::SetAside;
            result.message = "Il file dei gruppi utente \"" + path +
                             "\" è danneggiato (" + check.why + "): è stato rinominato in \"" +
                             result.setAsidePath + "\" e i gruppi utente ripartono vuoti.";
        } else {
            result.state = TUserGroupsLoad::Blocked;
            result.message = "Il file dei gruppi utente \"" + path + "\" è danneggiato (" +
                             check.why + ") e non è stato possibile rinominarlo (" + why +
                             "): i gruppi utente non verranno salvati.";
        }
        break;
    }
    case TFileKind::Unreadable:
        result.state = TUserGroupsLoad::Blocked;
        result.message = "Impossibile leggere il file dei gruppi utente \"" + path + "\" (" +
                         check.why + "): i gruppi utente non verranno salvati.";
        break;
    }
    return result;
}

void SaveUserGroups(const std::string& path, const TUserGroups& groups)
{
    SaveUserGroups(path, groups, ::mkstemp);
}

void SaveUserGroups(const std::string& path, const TUserGroups& groups, TTempFileMaker makeTemp)
{
    // The file is checked again at each save, not only at load. Only a missing file or one of ours
    // may be replaced.
    const TFileCheck existing = CheckFile(path);
    if (existing.kind == TFileKind::Foreign || existing.kind == TFileKind::Unreadable) {
        throw EUserGroupsForeignFile("Il file \"" + path +
                                     "\" non è un file dei gruppi utente leggibile (" +
                                     existing.why + "): non è stato sovrascritto.");
    }
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    // The user's data folder does not exist before the first save.
    if (!folder.empty()) fs::create_directories(folder, ec);

    TSaveOptions options;
    options.makeTemp = makeTemp;
    // The user's own data: private, as the file was before it was first saved this way.
    options.newFileMode = kPrivateFileMode;
    try {
        // The lambda writes the rows into the temporary file and ignores its int argument. On any
        // exception it first removes the "-journal" file SQLite may leave beside that temporary,
        // then rethrows.
        SaveThroughTemporary(
            path,
            [&groups](const std::string& temp, int) {
                try {
                    WriteRows(temp, groups);
                } catch (...) {
                    RemoveQuietly(temp + "-journal");
                    throw;
                }
                return true;
            },
            options);
    } catch (const ESqlError& e) {
        SaveFailed(path, SqlErrorText(e));
    } catch (const EFileError& e) {
        throw EUserGroupsSave(e.what());
    }
}

}  // namespace cavora
