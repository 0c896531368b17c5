// The user's signal groups: IDs and the tree edits, the import as a new group, and
// "Cavora.dat" read back, set aside when damaged and never half written.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestFiles.h"
#include "library/Sqlite.h"
#include "signals/UserGroups.h"

namespace cavora {
namespace {

namespace fs = std::filesystem;

// InsertGroup with no focused row makes a top-level group with the default name and the group row
// type. InsertEmitter takes the channel ID and name from its second argument and the modulation's
// ID, L and SN from the third, and leaves F empty even though a frequency is passed.
TEST(UserGroups, InsertsFollowTheFocusedRow)
{
    TUserGroups groups;
    const int group = groups.InsertGroup(nullptr);
    EXPECT_EQ(group, 1);
    EXPECT_EQ(groups.Find(group)->IDParent, kUserGroupNoParent);
    EXPECT_EQ(groups.Find(group)->Name, "Gruppo...");
    EXPECT_EQ(groups.Find(group)->IDType, kSignalGroupRow);

    TModulation cofdm;
    cofdm.ID = 3;
    cofdm.L = 60;
    cofdm.SN = 30;
    const int emitter = groups.InsertEmitter(groups.Find(group), {2, "E5", 175.25, 5}, cofdm);
    const TUserGroup* e = groups.Find(emitter);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->IDParent, group);
    EXPECT_EQ(e->IDType, kSignalEmitterRow);
    EXPECT_EQ(e->Name, "E5");
    EXPECT_EQ(e->IDChannel, 2);
    EXPECT_EQ(e->IDModulation, 3);
    EXPECT_EQ(e->L, 60);
    EXPECT_EQ(e->SN, 30);
    EXPECT_FALSE(e->F.has_value());

    // An emitter focused: a new emitter goes under it, a new group beside it.
    const int child = groups.InsertEmitter(groups.Find(emitter), {4, "21", 471.25, 21}, cofdm);
    const int sibling = groups.InsertGroup(groups.Find(emitter));
    EXPECT_EQ(groups.Find(child)->IDParent, emitter);
    EXPECT_EQ(groups.Find(sibling)->IDParent, group);
    // Children keeps the order of insertion: the emitter first, then the group added beside it.
    ASSERT_EQ(groups.Children(group).size(), 2u);
    EXPECT_EQ(groups.Children(group)[1]->ID, sibling);

    // SignalGroups lists all four rows in the order they were inserted, and the cast compares only
    // the TSignalGroup part of the emitter row.
    const std::vector<TSignalGroup> tree = groups.SignalGroups();
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[1], static_cast<const TSignalGroup&>(*groups.Find(emitter)));
}

// A new ID is the highest in use plus one and gaps are never reused. With 1 and 2 left, the next
// is 3; after 2 is deleted from 1, 3 and 4... with 1 and 3 left the next is 4. Delete returns how
// many rows it removed, 0 for an unknown ID.
TEST(UserGroups, NewIdIsOneAboveTheHighest)
{
    TUserGroups groups;
    for (int i = 0; i < 3; ++i) groups.InsertGroup(nullptr);
    EXPECT_EQ(groups.Delete(3), 1);
    EXPECT_EQ(groups.InsertGroup(nullptr), 3);
    EXPECT_EQ(groups.Delete(2), 1);
    EXPECT_EQ(groups.InsertGroup(nullptr), 4);
    EXPECT_EQ(groups.Delete(99), 0);

    TUserGroup renamed = *groups.Find(4);
    renamed.Name = "Monte Penice";
    // Update finds the row by ID and returns false when no row has it.
    EXPECT_TRUE(groups.Update(renamed));
    EXPECT_EQ(groups.Find(4)->Name, "Monte Penice");
    renamed.ID = 99;
    EXPECT_FALSE(groups.Update(renamed));
}

TEST(UserGroups, DeletingAGroupTakesEverythingUnderIt)
{
    TUserGroups groups;
    const int top = groups.InsertGroup(nullptr);
    const int other = groups.InsertGroup(nullptr);
    TUserGroup row;
    row.IDParent = top;
    const int sub = groups.Insert(row);
    row.IDParent = sub;
    row.IDType = kSignalEmitterRow;
    groups.Insert(row);
    groups.Insert(row);
    // The top group, the group under it and the two emitters under that: four rows. The other
    // group stays.
    EXPECT_EQ(groups.Delete(top), 4);
    ASSERT_EQ(groups.Rows().size(), 1u);
    EXPECT_EQ(groups.Rows()[0].ID, other);

    // Parents that lead round in a circle (a hand-edited file) still end.
    groups.Assign({});
    TUserGroup a;
    a.ID = 1;
    a.IDParent = 2;
    TUserGroup b = a;
    b.ID = 2;
    b.IDParent = 1;
    groups.Assign({a, b});
    // With rows whose parents form a circle, Delete still returns, removing both rows.
    EXPECT_EQ(groups.Delete(1), 2);
}

TEST(UserGroups, ImportBecomesAGroupBesideTheFocusedRow)
{
    TUserGroups groups;
    TMeterImport import;
    // An import with no emitters inserts nothing, not even the group.
    EXPECT_FALSE(groups.InsertImport(nullptr, import).has_value());
    EXPECT_TRUE(groups.Empty());

    import.groupName = std::string(kImportedGroupName);
    TSignalGroup e;
    e.IDType = kSignalEmitterRow;
    e.Name = "1 / E5";
    e.IDChannel = 2;
    e.IDModulation = kImportModulationAnalogue;
    e.L = 56.3;
    e.SN = 40;
    import.emitters = {e, e};
    import.emitters[1].Name = "2 / 21";

    const std::optional<int> first = groups.InsertImport(nullptr, import);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(groups.Find(*first)->IDParent, kUserGroupNoParent);
    EXPECT_EQ(groups.Find(*first)->Name, "Gruppo importato...");
    // The emitters become children of the new group in the order they came, with their values
    // copied.
    const auto children = groups.Children(*first);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->Name, "1 / E5");
    EXPECT_EQ(children[0]->L, 56.3);
    EXPECT_EQ(children[1]->Name, "2 / 21");

    // Focused on an emitter of the first import: the new group goes beside that emitter.
    const std::optional<int> second = groups.InsertImport(children[0], import);
    ASSERT_TRUE(second.has_value());
    // The new group takes the focused emitter's parent, which is the first imported group.
    EXPECT_EQ(groups.Find(*second)->IDParent, *first);
    EXPECT_EQ(groups.Children(*second).size(), 2u);
}

// Each test gets its own temporary folder, removed with it. Sample holds one group and one emitter
// with a UTF-8 name, a negative SN and F set, so a round trip covers text, negative numbers and
// the optional field.
class UserGroupsFile : public ::testing::Test {
protected:
    test::TTempDir dir{"cavora-groups"};
    std::string File() const { return (dir.Path() / "Cavora.dat").string(); }

    static TUserGroups Sample()
    {
        TUserGroups groups;
        const int g = groups.InsertGroup(nullptr);
        TUserGroup e;
        e.IDParent = g;
        e.IDType = kSignalEmitterRow;
        e.Name = "Citt\xC3\xA0 / E5 \xE2\x80\x99";
        e.IDChannel = 2;
        e.IDModulation = 3;
        e.L = 56.3;
        e.SN = -3.5;
        e.F = 175.25;
        groups.Insert(e);
        return groups;
    }
};

TEST_F(UserGroupsFile, RoundTrip)
{
    TUserGroups loaded;
    EXPECT_EQ(LoadUserGroups(File(), loaded).state, TUserGroupsLoad::Missing);
    EXPECT_TRUE(loaded.Empty());

    // The data folder is made on the first save.
    const std::string nested = (dir.Path() / "dati" / "Cavora.dat").string();
    const TUserGroups groups = Sample();
    SaveUserGroups(nested, groups);
    EXPECT_EQ(LoadUserGroups(nested, loaded).state, TUserGroupsLoad::Loaded);
    EXPECT_EQ(loaded.Rows(), groups.Rows());
    // IDs survive the load: with rows 1 and 2 read back, the next new ID is 3.
    EXPECT_EQ(loaded.InsertGroup(nullptr), 3);

    // Saved again over the old one, with nothing left beside it.
    SaveUserGroups(nested, loaded);
    TUserGroups again;
    LoadUserGroups(nested, again);
    EXPECT_EQ(again.Rows(), loaded.Rows());
    // Only the data file is left in the folder, with no temporary or spare copy beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "dati"), {}), 1);
}

TEST_F(UserGroupsFile, DamagedFileIsSetAsideAndReported)
{
    const auto sqlite = [this](const std::string& sql) {
        test::ExecSql(File(), sql);
        return test::ReadBytes(File());
    };
    const struct {
        const char* what;
        std::function<std::string()> make;
    } cases[] = {
        {"not SQLite", [this] { test::WriteBytes(File(), "gruppi\r\n"); return test::ReadBytes(File()); }},
        {"other table", [&] { return sqlite("CREATE TABLE t (x)"); }},
        {"field missing", [&] {
             // The table has no SN column, so a file can be SQLite with the right table and still
             // be damaged.
             return sqlite("CREATE TABLE tfGroupsUser (ID INTEGER PRIMARY KEY, Name TEXT, "
                           "IDParent INTEGER, IDType INTEGER, IDChannel INTEGER, F REAL, "
                           "IDModulation INTEGER, L REAL)");
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        const std::string bytes = c.make();
        // The target starts with rows so the test can show that a damaged load empties it.
        TUserGroups groups = Sample();
        const TUserGroupsLoadResult r = LoadUserGroups(File(), groups);
        EXPECT_EQ(r.state, TUserGroupsLoad::SetAside) << c.what;
        EXPECT_TRUE(groups.Empty()) << c.what;
        EXPECT_FALSE(r.message.empty()) << c.what;
        EXPECT_FALSE(fs::exists(File())) << c.what;
        // Each damaged file gets a name of its own: none is lost to the next.
        const std::string want = File() + ".danneggiato" + (n > 1 ? "-" + std::to_string(n) : "");
        EXPECT_EQ(r.setAsidePath, want) << c.what;
        EXPECT_EQ(test::ReadBytes(want), bytes) << c.what;
    }
    // Once the damaged file is moved away, a save writes a new file and it loads normally.
    SaveUserGroups(File(), Sample());
    TUserGroups loaded;
    EXPECT_EQ(LoadUserGroups(File(), loaded).state, TUserGroupsLoad::Loaded);
}

TEST_F(UserGroupsFile, SaveNeverOverwritesAForeignFile)
{
    test::WriteBytes(File(), "non e' un database");
    // A file that is not a database is never replaced by a save; it throws and the bytes stay as
    // they were.
    EXPECT_THROW(SaveUserGroups(File(), Sample()), EUserGroupsForeignFile);
    EXPECT_EQ(test::ReadBytes(File()), "non e' un database");
}

TEST_F(UserGroupsFile, FailedSaveKeepsThePreviousFile)
{
    TUserGroups groups = Sample();
    SaveUserGroups(File(), groups);
    groups.InsertGroup(nullptr);
    // The third argument makes the temporary file from a name pattern and returns its descriptor;
    // this one fails with EACCES.
    const auto refuse = [](char*) {
        errno = EACCES;
        return -1;
    };
    EXPECT_THROW(SaveUserGroups(File(), groups, refuse), EUserGroupsSave);
    // A temporary file that SQLite cannot write in.
    const auto folder = [](char* pattern) {
        fs::create_directory(pattern);
        return ::open(pattern, O_RDONLY);
    };
    EXPECT_THROW(SaveUserGroups(File(), groups, folder), EUserGroupsSave);

    TUserGroups loaded;
    EXPECT_EQ(LoadUserGroups(File(), loaded).state, TUserGroupsLoad::Loaded);
    // After both failures the file still holds the first save, without the group added later.
    EXPECT_EQ(loaded.Rows(), Sample().Rows());
}

TEST_F(UserGroupsFile, ReadOnlyFolder)
{
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TUserGroups groups = Sample();
    SaveUserGroups(File(), groups);
    groups.InsertGroup(nullptr);
    // With the folder read-only no temporary file can be made, so the save fails.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    EXPECT_THROW(SaveUserGroups(File(), groups), EUserGroupsSave);
    ::chmod(dir.Path().c_str(), 0755);

    // A damaged file that cannot be moved stays where it is and blocks the save.
    test::WriteBytes(File(), "rotto");
    ::chmod(dir.Path().c_str(), 0555);
    TUserGroups loaded;
    const TUserGroupsLoadResult r = LoadUserGroups(File(), loaded);
    ::chmod(dir.Path().c_str(), 0755);
    // The permissions were restored before these checks, so the folder is writable again when the
    // fixture removes it, whichever checks fail.
    EXPECT_EQ(r.state, TUserGroupsLoad::Blocked);
    EXPECT_FALSE(r.message.empty());
    EXPECT_THROW(SaveUserGroups(File(), loaded), EUserGroupsForeignFile);
    EXPECT_EQ(test::ReadBytes(File()), "rotto");
    // Nothing was set aside: the damaged file is still the only entry in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace cavora
