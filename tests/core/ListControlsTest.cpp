// What the data-bound list controls make of query rows: the entries of a list with and
// without Distinct, the tree of a tree lookup in any row order, and the read-only queries on
// the library that feed them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "library/Library.h"
#include "library/LibraryQuery.h"
#include "library/LookupTree.h"

using namespace cavora;

namespace {

using TRows = std::vector<TQueryRow>;
constexpr int kRoot = 255;

TQueryCell Null() { return std::monostate{}; }
TQueryCell Int(long long v) { return v; }
TQueryCell Text(const char* t) { return std::string(t); }

// The tree as text: "id:text" for each node, children in brackets, brothers by commas.
std::string Shape(const TLookupTree::TNode& parent)
{
    std::string out;
    for (const auto& child : parent.children) {
        if (!out.empty()) out += ',';
        out += std::to_string(child->id) + ':' + child->text;
        if (!child->children.empty()) out += '(' + Shape(*child) + ')';
    }
    return out;
}

std::string Fill(const TRows& rows, bool sort, int idRoot = kRoot)
{
    TLookupTree tree;
    tree.Merge(rows, idRoot);
    if (sort) tree.Sort();
    return Shape(tree.Root());
}

}  // namespace

// ---- List entries ------------------------------------------------------------------------

TEST(ListEntries, DistinctKeepsTheFirstRowOfAnIdentifier)
{
    const TRows rows = {
        {Int(7), Text("A"), Text("B")},
        {Int(8), Text(""), Text("C")},
        {Int(7), Text("D"), Null()},
    };
    std::vector<TListEntry> entries;
    AppendEntries(entries, rows, true);
    EXPECT_EQ(entries, (std::vector<TListEntry>{{7, "A B"}, {8, "C"}}));

    std::vector<TListEntry> all;
    AppendEntries(all, rows, false);
    EXPECT_EQ(all, (std::vector<TListEntry>{{7, "A B"}, {8, "C"}, {7, "D"}}));
}

// A second filling appends; Distinct also looks at the entries already listed.
TEST(ListEntries, AppendedRowsAreCheckedAgainstTheListedOnes)
{
    std::vector<TListEntry> entries = {{1, "Uno"}};
    AppendEntries(entries, {{Int(1), Text("Ancora uno")}, {Int(2), Text("Due")}}, true);
    EXPECT_EQ(entries, (std::vector<TListEntry>{{1, "Uno"}, {2, "Due"}}));
}

TEST(ListEntries, CellsBecomeTextAndIdentifiers)
{
    struct TCase {
        TQueryRow row;
        size_t firstText;
        TListEntry expected;
    };
    const std::vector<TCase> cases = {
        // Reals with the comma, integers as they are, Null and empty text left out.
        {{Int(3), Text("CX 5"), TQueryCell(12.5), Null(), Int(40)}, kListTextColumn,
         {3, "CX 5 12,5 40"}},
        // The tree's second column is the parent, not text.
        {{Int(3), Int(9), Text("Nome")}, kTreeTextColumn, {3, "Nome"}},
        // Identifiers read from a real (truncated), from text, and 0 from anything else.
        {{TQueryCell(4.9), Text("x")}, kListTextColumn, {4, "x"}},
        {{Text("12"), Text("x")}, kListTextColumn, {12, "x"}},
        {{Text("dodici"), Text("x")}, kListTextColumn, {0, "x"}},
        {{Null()}, kListTextColumn, {0, ""}},
        {{Int(5'000'000'000LL), Text(" ")}, kListTextColumn, {2147483647, " "}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RowEntry(c.row, c.firstText), c.expected) << c.expected.text;
    }
}

// ---- Tree lookup --------------------------------------------------------------------------

// Rows (id, parent, text): two groups under the root, articles under them, a subgroup.
const TRows kParentFirst = {
    {Int(1), Int(kRoot), Text("Prese")},
    {Int(2), Int(kRoot), Text("Amplificatori")},
    {Int(10), Int(2), Text("AMP 30")},
    {Int(11), Int(1), Text("PR TV")},
    {Int(5), Int(1), Text("Derivate")},
    {Int(12), Int(5), Text("DER 1x12")},
    {Int(13), Int(2), Text("amp 20")},
};

TEST(LookupTree, ChildFirstBuildsTheParentFirstTree)
{
    TRows childFirst(kParentFirst.rbegin(), kParentFirst.rend());
    const std::string expected = "1:Prese(11:PR TV,5:Derivate(12:DER 1x12)),"
                                 "2:Amplificatori(10:AMP 30,13:amp 20)";
    EXPECT_EQ(Fill(kParentFirst, false), expected);
    // Reversed, each parent arrives after its children and moves to the end of its level.
    EXPECT_EQ(Fill(childFirst, false), "2:Amplificatori(13:amp 20,10:AMP 30),"
                                       "1:Prese(5:Derivate(12:DER 1x12),11:PR TV)");
    // Sorted, the order of the rows no longer shows; letter case does not count.
    EXPECT_EQ(Fill(childFirst, true), Fill(kParentFirst, true));
    EXPECT_EQ(Fill(kParentFirst, true), "2:Amplificatori(13:amp 20,10:AMP 30),"
                                        "1:Prese(5:Derivate(12:DER 1x12),11:PR TV)");
    // Any other order of the rows too.
    TRows shuffled = {kParentFirst[5], kParentFirst[2], kParentFirst[0], kParentFirst[6],
                      kParentFirst[4], kParentFirst[3], kParentFirst[1]};
    EXPECT_EQ(Fill(shuffled, true), Fill(kParentFirst, true));
}

TEST(LookupTree, PlaceholdersStandForParentsNotYetRead)
{
    TLookupTree tree;
    tree.Merge({{Int(12), Int(5), Text("DER 1x12")}, {Int(1), Int(kRoot), Text("Prese")}}, kRoot);
    // Parent 5 is not IDRoot: an empty placeholder holds the child.
    EXPECT_EQ(Shape(tree.Root()), "5:(12:DER 1x12),1:Prese");
    ASSERT_NE(tree.FindObject(5), nullptr);
    EXPECT_EQ(tree.FindObject(5)->text, "");
    EXPECT_EQ(tree.FindObject(99), nullptr);
    // The parent's own row fills the placeholder in and moves it under its parent.
    tree.Merge({{Int(5), Int(1), Text("Derivate")}}, kRoot);
    EXPECT_EQ(Shape(tree.Root()), "1:Prese(5:Derivate(12:DER 1x12))");
    EXPECT_EQ(tree.Count(), 3);
    const TLookupTree::TNode* child = tree.FindObject(12);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent, tree.FindObject(5));
    EXPECT_EQ(child->parent->parent, tree.FindObject(1));
    EXPECT_TRUE(tree.IsRoot(tree.FindObject(1)->parent));
}

// Whatever IDRoot is, a row naming it as parent sits at the top level without a placeholder.
TEST(LookupTree, ParentEqualToIdRootIsTheTopLevel)
{
    const TRows rows = {{Int(1), Int(0), Text("Uno")}, {Int(2), Int(kRoot), Text("Due")}};
    EXPECT_EQ(Fill(rows, false, 0), "1:Uno,255:(2:Due)");
    EXPECT_EQ(Fill(rows, false, kRoot), "0:(1:Uno),2:Due");
}

// A row read again takes its new text and moves to the end of its (new) parent; rows that
// would hang a branch under itself stay at the top level instead of vanishing.
TEST(LookupTree, RowsReadAgainMoveAndLoopsStayVisible)
{
    TLookupTree tree;
    tree.Merge(kParentFirst, kRoot);
    tree.Merge({{Int(10), Int(1), Text("AMP 30 nuovo")}}, kRoot);
    EXPECT_EQ(Shape(tree.Root()), "1:Prese(11:PR TV,5:Derivate(12:DER 1x12),10:AMP 30 nuovo),"
                                  "2:Amplificatori(13:amp 20)");
    // A parent not read gets its placeholder, as for a new row.
    tree.Merge({{Int(13), Int(77), Text("amp 20")}}, kRoot);
    EXPECT_EQ(Shape(tree.Root()), "1:Prese(11:PR TV,5:Derivate(12:DER 1x12),10:AMP 30 nuovo),"
                                  "2:Amplificatori,77:(13:amp 20)");

    // 1 under its own grandchild 12, and a new row that is its own parent.
    tree.Merge({{Int(1), Int(12), Text("Prese")}, {Int(40), Int(40), Text("Solo")}}, kRoot);
    EXPECT_TRUE(tree.IsRoot(tree.FindObject(1)->parent));
    EXPECT_TRUE(tree.IsRoot(tree.FindObject(40)->parent));
    EXPECT_EQ(tree.FindObject(40)->children.size(), 0u);
    // Every node is still reached from the root, once.
    const auto order = tree.TreeOrder();
    EXPECT_EQ(static_cast<int>(order.size()), tree.Count());
    for (const TLookupTree::TNode* n : order) {
        EXPECT_EQ(tree.FindObject(n->id), n);
        EXPECT_EQ(n->parent->children[static_cast<size_t>(n->row)].get(), n);
    }
}

// ---- Queries on the library -----------------------------------------------------------------

class LibraryQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture_ = new test::TFixtureLibrary("cavora-query"); }
    static void TearDownTestSuite()
    {
        delete fixture_;
        fixture_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(fixture_->Built()) << fixture_->Error();
        ASSERT_TRUE(lib_.Open(fixture_->File().string())) << lib_.Error();
    }

    static test::TFixtureLibrary* fixture_;
    TLibrary lib_;
};

test::TFixtureLibrary* LibraryQueryTest::fixture_ = nullptr;

TEST_F(LibraryQueryTest, BracketedNamesAndCellKinds)
{
    const TRows rows = lib_.QueryRows(
        "SELECT [id], [CodeAlt], [Price], [N] FROM [taArticles] WHERE [IDType]=6 ORDER BY "
        "[CodeAlt]");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (TQueryRow{Int(100), Text("CX 5"), TQueryCell(0.45), Int(2)}));
    const TRows groups =
        lib_.QueryRows("SELECT [ID], [Name], [SNmin] FROM [tfModulations] ORDER BY [Name]");
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(RowEntry(groups[0], kListTextColumn), (TListEntry{3, "COFDM 25"}));
    EXPECT_TRUE(lib_.QueryRows("SELECT ID FROM taArticles WHERE ID < 0").empty());
}

// Only a query runs: anything that could write is refused before it runs, told apart from a
// query that does not compile.
TEST_F(LibraryQueryTest, OnlySelectRuns)
{
    const std::vector<std::string> refused = {
        "UPDATE taArticles SET CodeAlt='X'",
        "DELETE FROM taArticles",
        "INSERT INTO tfModulations(ID, Name) VALUES (99, 'X')",
        "DROP TABLE taArticles",
        "WITH t AS (SELECT 1) DELETE FROM taArticles",
        "BEGIN",
        "PRAGMA user_version",
        "VALUES (1, 'x')",
    };
    for (const std::string& sql : refused) {
        EXPECT_THROW(lib_.QueryRows(sql), EQueryRefused) << sql;
    }
    EXPECT_EQ(lib_.QueryRows("SELECT COUNT(*) FROM taArticles")[0][0], Int(17));
    EXPECT_EQ(lib_.FindArticle(10)->CodeAlt, "AMP 30");

    // Comments and WITH ahead of SELECT are still a query.
    EXPECT_EQ(lib_.QueryRows("-- elenco\n/* cavi */ SELECT 1").size(), 1u);
    EXPECT_EQ(lib_.QueryRows("with t(x) as (select 2) select x from t")[0][0], Int(2));

    try {
        lib_.QueryRows("SELECT [id] FROM [tabellaMancante]");
        ADD_FAILURE() << "a missing table must throw";
    } catch (const EQueryRefused&) {
        ADD_FAILURE() << "a bad query is not a refused statement";
    } catch (const ESqlError&) {
    }
    lib_.Close();
    EXPECT_THROW(lib_.QueryRows("SELECT 1"), ESqlError);
}

TEST(LooksLikeSelect, KeywordsOnly)
{
    EXPECT_TRUE(LooksLikeSelect("select 1"));
    EXPECT_TRUE(LooksLikeSelect("  \n--x\nSELECT 1"));
    EXPECT_FALSE(LooksLikeSelect("SELECTED"));
    EXPECT_FALSE(LooksLikeSelect("/* SELECT */ UPDATE t SET a=1"));
    EXPECT_FALSE(LooksLikeSelect(""));
}
