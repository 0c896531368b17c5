// The part list: articles aggregated from the schema and from the grid, the grid's rows with
// their recalculation keeping the part-list entry nodes in step, the footer and the table text.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "library/Library.h"
#include "report/PartList.h"
#include "report/PartListGrid.h"
#include "text/NumberFormat.h"

using namespace cavora;

namespace {

// Fixture articles, with their prices.
constexpr int kAmp30 = 10;        // "AMP 30", 85.5
constexpr int kSplitter = 11;     // "PA 2", 6.9
constexpr int kTap = 12;          // "DER 1x12", 7.4
constexpr int kOutlet = 13;       // "PR TV", 3.2
constexpr int kLoad = 14;         // "CAR 75", 0.8
constexpr int kTransmitter = 20;  // "TX OTT", 950
constexpr int kCoax = 100;        // "CX 5", 0.45, Min 0 Max 100: metres
// Added to the fixture for these tests.
constexpr int kPatch = 110;       // "BR 2", 5, Min = Max = 2: pieces
constexpr int kOpenCable = 111;   // "CX OPEN", 1, Max only: metres
constexpr int kTwinAmp = 112;     // "AMP 30" again, another article
constexpr int kTabbed = 113;      // a description holding a tab
constexpr int kMissing = 999;     // not in the library

class PartListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixture_ = new test::TFixtureLibrary("cavora-partlist");
        if (!fixture_->Built()) return;
        const char* columns =
            "INSERT INTO taArticles (ID, IDParent, IDType, Hide, CodeAlt, Code, DescShort, "
            "DescLong, Price, PriceBase, N, Min, Max) VALUES ";
        test::ExecSql(fixture_->File(),
                      std::string(columns) +
                          "(795, 3, 7, 0, 'BR A', 'B795', 'Bretella', '', 6.5, 1, 2, 1, 1),"
                          "(821, 3, 8, 0, 'BR B', 'B821', 'Bretella', '', 7.9, 2, 2, 2, 2),"
                          "(110, 3, 7, 0, 'BR 2', 'B110', 'Bretella 2 m', '', 5, 3, 2, 2, 2),"
                          "(111, 3, 6, 0, 'CX OPEN', 'C111', 'Cavo', '', 1, 1, 2, NULL, 100),"
                          "(112, 1, 1, 0, 'AMP 30', 'AM3011', 'Gemello', '', 1, 1, 2, NULL, NULL),"
                          "(113, 2, 2, 0, 'ZZ', 'Z113', 'A' || char(9) || 'B', '', 2, 1, 3, "
                          "NULL, NULL);");
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
        fixture_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(fixture_->Built()) << fixture_->Error();
        ASSERT_TRUE(library_.Open(fixture_->File().string())) << library_.Error();
    }

    node* Component(int article, int type = kNodeComponent)
    {
        node* v = g_.AddNode(std::make_unique<TGDNode>(type, 0, 0, article, std::string()));
        v->Element().ResetPins(2);
        return v;
    }
    node* Entry(int article, double q)
    {
        node* v = g_.AddNode(std::make_unique<TGDNode>(kNodePartList, 0, 0, article, ""));
        v->Element().q = q;
        return v;
    }
    void Cable(int article, double length)
    {
        if (!from_) from_ = Component(kSplitter);
        if (!to_) to_ = Component(kOutlet);
        g_.AddEdge(from_, to_, std::make_unique<TGDEdge>(2, 1, 2, nullptr, length, article));
    }
    // The part-list entry nodes of an article, as (quantity) in graph order.
    std::vector<double> Entries(int article) const
    {
        std::vector<double> q;
        for (int n = 1; n <= g_.NodeCount(); ++n) {
            const TGDNode& el = g_.NodeAt(n)->Element();
            if (el.type == kNodePartList && el.id == article) q.push_back(el.q);
        }
        return q;
    }
    int RowOf(const TPartListGrid& grid, int article) const
    {
        for (int r = 0; r < grid.RowCount(); ++r)
            if (grid.Row(r).id == article) return r;
        return -1;
    }

    static test::TFixtureLibrary* fixture_;
    TLibrary library_;
    graph g_;
    node* from_ = nullptr;
    node* to_ = nullptr;
};

test::TFixtureLibrary* PartListTest::fixture_ = nullptr;

struct TExpectedLine {
    int article;
    double schema;
    double manual;
    std::string code;
};

void ExpectLines(const MyList& list, const std::vector<TExpectedLine>& want)
{
    ASSERT_EQ(list.Count(), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const TPartLine& got = list.Lines()[i];
        EXPECT_EQ(got.article, want[i].article) << "line " << i;
        EXPECT_DOUBLE_EQ(got.schema, want[i].schema) << "line " << i;
        EXPECT_DOUBLE_EQ(got.manual, want[i].manual) << "line " << i;
        EXPECT_EQ(got.code, want[i].code) << "line " << i;
        EXPECT_TRUE(got.ticked) << "line " << i;
    }
}

}  // namespace

// ---- Aggregation from the schema --------------------------------------------------------------

TEST(PartListRules, LengthOrPiecesByTheLengthBounds)
{
    struct Case {
        const char* name;
        std::optional<TLengthBounds> bounds;
        bool byLength;
    };
    const Case cases[] = {
        {"article not found", std::nullopt, true},
        {"no bounds", TLengthBounds{}, true},
        {"only Min", TLengthBounds{2.0, std::nullopt}, true},
        {"only Max", TLengthBounds{std::nullopt, 2.0}, true},
        {"a range", TLengthBounds{0.0, 100.0}, true},
        {"fixed length", TLengthBounds{2.0, 2.0}, false},
        {"fixed zero", TLengthBounds{0.0, 0.0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CountedByLength(c.bounds), c.byLength) << c.name;
}

TEST(PartListRules, AmountsAreWholeCents)
{
    struct Case {
        double price, quantity, amount;
    };
    const Case cases[] = {
        {0.55, 397.5, 218.63},  // 218,625: the half goes up
        {1.07, 2.5, 2.68},      // 2,675 lies a hair below the half in binary
        {-1.07, 2.5, -2.68},    // halves away from zero
        {0.45, 12.25, 5.51},
        {0.333, 3, 1},
        {3.2, 6, 19.2},
        {950, 0, 0},
        {12345678.9, 1000, 12345678900},  // too large for the noise step: still exact
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LineAmount(c.price, c.quantity), c.amount) << c.price << " x " << c.quantity;
}

TEST(PartListRules, LinksThatAreNoCableAreLeftOut)
{
    for (int article : {0, 795, 821}) EXPECT_FALSE(CountedInPartList(article)) << article;
    for (int article : {1, 100, 794, 796, 820, 822}) EXPECT_TRUE(CountedInPartList(article)) << article;
}

TEST_F(PartListTest, SchemaGivesOneLinePerArticleInCodeOrder)
{
    Component(kAmp30);
    Component(kOutlet);
    Component(kOutlet);
    Component(kMissing);
    Component(kTwinAmp);  // same code as the amplifier, added later: it comes first
    Cable(kCoax, 20);
    Cable(kCoax, 10.5);
    Cable(kPatch, 3);  // counted in pieces whatever its length
    Cable(kPatch, 7);
    Cable(kOpenCable, 4.5);
    for (int skipped : {0, 795, 821}) Cable(skipped, 50);
    Entry(kTap, 3);
    Entry(kTap, 2);
    Entry(kOutlet, 1);
    g_.AddNode(std::make_unique<TGDNode>(kNodeText, 0, 0, kLoad, "testo"));
    g_.AddNode(std::make_unique<TGDNode>(kNodeTestPoint, 0, 0, kLoad, "TP"));
    g_.AddNode(std::make_unique<TGDNode>(kNodePage, 0, 0, kLoad, "pagina"));

    MyList list;
    BuildPartList(g_, library_, list);
    // Cable() added one splitter and one outlet as the cables' ends.
    ExpectLines(list, {
                          {kMissing, 1, 0, ""},
                          {kTwinAmp, 1, 0, "AMP 30"},
                          {kAmp30, 1, 0, "AMP 30"},
                          {kPatch, 2, 0, "BR 2"},
                          {kCoax, 30.5, 0, "CX 5"},
                          {kOpenCable, 4.5, 0, "CX OPEN"},
                          {kTap, 0, 5, "DER 1x12"},
                          {kSplitter, 1, 0, "PA 2"},
                          {kOutlet, 3, 1, "PR TV"},
                      });
}

TEST_F(PartListTest, EqualCodesPutTheNewestFirstAndCodesCompareAsBytes)
{
    EXPECT_TRUE(CodeBefore("AMP", "AMP 30"));
    EXPECT_TRUE(CodeBefore("Z", "a"));  // letter case counts
    EXPECT_TRUE(CodeBefore("z", "\xC3\xA0"));  // an accented letter after every ASCII one
    EXPECT_FALSE(CodeBefore("AMP 30", "AMP 30"));

    Component(kTwinAmp);
    Component(kAmp30);
    MyList list;
    BuildPartList(g_, library_, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Lines()[0].article, kAmp30);
    EXPECT_EQ(list.Lines()[1].article, kTwinAmp);
}

// ---- The grid ---------------------------------------------------------------------------------

TEST_F(PartListTest, GridShowsTheSchemaWithItsFormats)
{
    Component(kTransmitter);
    Component(kTransmitter);
    Component(kMissing);
    Cable(kCoax, 12.25);
    TPartListGrid grid(g_, library_);
    grid.Show();

    ASSERT_EQ(grid.RowCount(), 5);
    struct Case {
        int article;
        std::vector<std::string> cells;  // the columns 0 to 7 as shown
    };
    const Case cases[] = {
        {kMissing, {"???", "", "", "1,00", "", "", "0,00", "999"}},
        {kCoax, {"CX 5", "CX0005", "Cavo coassiale 5 mm", "12,25", "", "0,4500", "5,51", "100"}},
        {kSplitter, {"PA 2", "PA0200", "Partitore 2 uscite", "1,00", "", "6,9000", "6,90", "11"}},
        {kOutlet, {"PR TV", "PR0010", "Presa TV terminale", "1,00", "", "3,2000", "3,20", "13"}},
        {kTransmitter,
         {"TX OTT", "OT1310", "Trasmettitore ottico 1310 nm", "2,00", "", "950,0000", "1.900,00",
          "20"}},
    };
    for (size_t r = 0; r < std::size(cases); ++r) {
        EXPECT_EQ(grid.Row(static_cast<int>(r)).id, cases[r].article) << "row " << r;
        for (int c = 0; c <= kColId; ++c)
            EXPECT_EQ(grid.CellText(static_cast<int>(r), c), cases[r].cells[static_cast<size_t>(c)])
                << "row " << r << " column " << c;
        EXPECT_TRUE(grid.Row(static_cast<int>(r)).ticked);
    }
    EXPECT_EQ(grid.CellText(RowOf(grid, kCoax), kColPriceBase), "0,3000");
    // Showing the list changes nothing in a document without manual quantities.
    EXPECT_TRUE(Entries(kCoax).empty());
}

TEST_F(PartListTest, ManualQuantityLivesInOneEntryNode)
{
    Component(kOutlet);
    TPartListGrid grid(g_, library_);
    grid.Show();
    const int row = RowOf(grid, kOutlet);
    ASSERT_GE(row, 0);

    grid.SetManual(row, 5);
    EXPECT_EQ(Entries(kOutlet), std::vector<double>{5});
    EXPECT_EQ(grid.CellText(row, kColAmount), "19,20");  // 3,2 x (1 + 5)
    grid.SetManual(row, 2.5);
    EXPECT_EQ(Entries(kOutlet), std::vector<double>{2.5});

    // Schema, then part list again: the quantity is read back from the node.
    grid.Clear();
    grid.Show();
    const int again = RowOf(grid, kOutlet);
    EXPECT_EQ(grid.CellText(again, kColSchema), "1,00");
    EXPECT_EQ(grid.CellText(again, kColManual), "2,50");
    EXPECT_EQ(Entries(kOutlet), std::vector<double>{2.5});

    // Delete empties the cell and takes the node away.
    EXPECT_TRUE(grid.doKey(again, TGridKey::Delete));
    EXPECT_EQ(grid.CellText(again, kColManual), "");
    EXPECT_EQ(grid.CellText(again, kColAmount), "3,20");
    EXPECT_TRUE(Entries(kOutlet).empty());
    EXPECT_EQ(g_.NodeCount(), 1);
    EXPECT_FALSE(grid.doKey(-1, TGridKey::Delete));
    EXPECT_FALSE(grid.doKey(grid.RowCount(), TGridKey::Delete));

    // Typing 0 is the same as emptying: no node carries nothing.
    grid.SetManual(again, 4);
    grid.SetManual(again, 0);
    EXPECT_TRUE(Entries(kOutlet).empty());
}

TEST_F(PartListTest, EntryNodesOfOneArticleAreMergedIntoTheFirst)
{
    node* first = Entry(kTap, 3);
    Component(kAmp30);
    Entry(kTap, 2);
    Entry(kTap, -1);
    TPartListGrid grid(g_, library_);
    grid.Show();
    const int row = RowOf(grid, kTap);
    // Present only as entry nodes: no schema quantity at all, not even 0.
    EXPECT_EQ(grid.CellText(row, kColSchema), "");
    EXPECT_EQ(grid.CellText(row, kColManual), "4,00");
    EXPECT_EQ(Entries(kTap), std::vector<double>{4});
    EXPECT_EQ(g_.NodeNumber(first), 1);
}

TEST_F(PartListTest, DroppedArticlesAddToTheManualQuantity)
{
    Component(kOutlet);
    TPartListGrid grid(g_, library_);
    grid.Show();
    const int first = grid.AddToPartList(kLoad, 0, 1, true);
    EXPECT_EQ(grid.Focused(), first);
    EXPECT_EQ(grid.Row(first).id, kLoad);
    const int second = grid.AddToPartList(kLoad, 0, 1, true);
    EXPECT_EQ(second, first);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.CellText(first, kColSchema), "");
    EXPECT_EQ(grid.CellText(first, kColManual), "2,00");
    EXPECT_EQ(Entries(kLoad), std::vector<double>{2});

    // The new row went to its place in the article order ("CAR 75" before "PR TV").
    EXPECT_EQ(first, 0);
    // A dropped cable (kinds above the group are all accepted) gets a row of its own.
    const int cable = grid.AddToPartList(kCoax, 0, 1, true);
    EXPECT_EQ(grid.Row(cable).article, "CX 5");
    EXPECT_EQ(cable, 1);
}

// The window records each user edit that changed the document as an undo step; showing the
// list, a tick or a quantity typed again unchanged record nothing.
TEST_F(PartListTest, UserEditsThatChangeTheDocumentAreReported)
{
    Component(kOutlet);
    Entry(kTap, 3);
    Entry(kTap, 2);
    TPartListGrid grid(g_, library_);
    int reports = 0;
    grid.onDocumentChanged = [&reports] { ++reports; };
    grid.Show();  // merges the two entry nodes, but is no edit of the user
    EXPECT_EQ(reports, 0);
    const int row = RowOf(grid, kOutlet);

    grid.SetManual(row, 5);
    EXPECT_EQ(reports, 1);
    grid.SetManual(row, 5);
    EXPECT_EQ(reports, 1);
    grid.SetTicked(row, false);
    EXPECT_EQ(reports, 1);
    grid.doKey(row, TGridKey::Delete);
    EXPECT_EQ(reports, 2);
    grid.doKey(row, TGridKey::Delete);  // already empty
    EXPECT_EQ(reports, 2);
    grid.DropArticle(kLoad);
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(Entries(kLoad), std::vector<double>{1});
}

TEST_F(PartListTest, FooterSumsEveryAmountTickedOrNot)
{
    Component(kAmp30);
    Component(kOutlet);
    Component(kOutlet);
    Component(kMissing);
    Cable(kCoax, 30);  // adds a splitter and an outlet
    TPartListGrid grid(g_, library_);
    grid.Show();
    grid.SetManual(RowOf(grid, kAmp30), 1);
    grid.SetTicked(RowOf(grid, kOutlet), false);
    // 85,5 x 2 + 3,2 x 3 + 0,45 x 30 + 6,9 + 0 for the missing article.
    EXPECT_DOUBLE_EQ(grid.AmountSum(), 171 + 9.6 + 13.5 + 6.9);
    EXPECT_EQ(grid.FooterText(kColAmount), "201,00");
    EXPECT_EQ(grid.FooterText(kColDescription), "prezzi di listino IVA esclusa");
    EXPECT_EQ(grid.FooterText(kColArticle), "");
    EXPECT_FALSE(grid.Row(RowOf(grid, kOutlet)).ticked);

    // Amounts with half cents: the footer is the sum of the amounts as shown.
    grid.SetManual(RowOf(grid, kCoax), 0.5);      // 0,45 x 30,5 = 13,725
    grid.SetManual(RowOf(grid, kOutlet), 0.125);  // 3,2 x 3,125 = 10
    grid.SetManual(RowOf(grid, kSplitter), 0.25); // 6,9 x 1,25 = 8,625
    double shown = 0;
    for (int r = 0; r < grid.RowCount(); ++r) shown += ParseReal(grid.CellText(r, kColAmount));
    EXPECT_EQ(grid.FooterText(kColAmount), FormatGrouped(shown, kAmountDecimals));
    EXPECT_EQ(grid.FooterText(kColAmount), "203,36");  // 171 + 13,73 + 10 + 8,63 + 0
}

TEST_F(PartListTest, OnlyTheManualQuantityAndTheTickAreEditable)
{
    for (int c = 0; c < kPartListColumnCount; ++c)
        EXPECT_EQ(TPartListGrid::doEditing(c), c == kColManual || c == kColTick) << c;
}

TEST_F(PartListTest, ListFromTheGridTakesTheRowsAsLeft)
{
    Component(kOutlet);
    Component(kOutlet);
    Entry(kOutlet, 7);
    Component(kAmp30);
    TPartListGrid grid(g_, library_);
    grid.Show();
    grid.SetManual(RowOf(grid, kOutlet), 3);
    grid.SetTicked(RowOf(grid, kAmp30), false);
    grid.AddToPartList(kMissing, 0, 1, true);

    MyList list;
    BuildPartList(grid, library_, list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Lines()[0].article, kMissing);
    EXPECT_DOUBLE_EQ(list.Lines()[0].manual, 1);
    EXPECT_EQ(list.Lines()[1].article, kAmp30);
    EXPECT_FALSE(list.Lines()[1].ticked);
    EXPECT_EQ(list.Lines()[2].article, kOutlet);
    EXPECT_DOUBLE_EQ(list.Lines()[2].schema, 2);
    EXPECT_DOUBLE_EQ(list.Lines()[2].manual, 3);  // set, not added to the 7 read before
    EXPECT_TRUE(list.Lines()[2].ticked);
}

TEST_F(PartListTest, TableTextHasCaptionsThenOneTabbedLinePerRow)
{
    Component(kTransmitter);
    Component(kTabbed);
    TPartListGrid grid(g_, library_);
    grid.Show();
    grid.SetManual(RowOf(grid, kTransmitter), 1);
    grid.SetTicked(RowOf(grid, kTabbed), false);  // unticked rows are copied as well

    std::istringstream text(grid.TableText());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Articolo\tCodice\tDescrizione\tQ schema\tQ manuale\tPrezzo\tImporto");
    EXPECT_EQ(lines[1],
              "TX OTT\tOT1310\tTrasmettitore ottico 1310 nm\t1,00\t1,00\t950,0000\t1.900,00");
    // The tab inside the description would have made an eighth cell.
    EXPECT_EQ(lines[2], "ZZ\tZ113\tA B\t1,00\t\t2,0000\t2,00");
    EXPECT_EQ(grid.TableText().back(), '\n');
}

TEST_F(PartListTest, EmptyDocumentGivesAnEmptyList)
{
    TPartListGrid grid(g_, library_);
    grid.Show();
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.Focused(), -1);
    EXPECT_EQ(grid.FooterText(kColAmount), "0,00");
    EXPECT_EQ(grid.TableText(),
              "Articolo\tCodice\tDescrizione\tQ schema\tQ manuale\tPrezzo\tImporto\n");
}
