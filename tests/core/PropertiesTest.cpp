// The rows of the properties dialog and the choices of the replace dialog, on the fixture
// library with a few articles of their own (tests/fixtures/properties-articles.sql).
#include <gtest/gtest.h>

#include <vector>

#include "TestFiles.h"
#include "analysis/Properties.h"
#include "library/ArticleTree.h"
#include "library/ReplaceFilter.h"

using namespace cavora;

namespace {

// The ids name articles of the fixture library or of the extra SQL, and the notes beside them
// record the shape each has there; every expectation below depends on those shapes, so the notes
// and the SQL have to change together.
constexpr int kAmp30 = 10;       // groups 1 (47-862) and 2 (5-47)
constexpr int kSplitter = 11;    // "PA 2", no adjustable path
constexpr int kLoad = 14;
constexpr int kAmpOld = 15;      // hidden, group 2 on 87,5-862
constexpr int kCoax = 100;       // 0 to 100 m
constexpr int kFibre = 101;      // 1 to 50 m, another kind of cable
constexpr int kAmp25 = 30;       // groups 2 (40-862, 950-2150) and 5 (5-40) only
constexpr int kPatch = 31;       // fixed length 1,5 m
constexpr int kShortCable = 32;  // 1 to 2 m
constexpr int kApa2 = 33;        // "APA 2": holds "PA 2" and comes before it
// No article has this id, so it drives the not-found paths of both the properties model and the
// replace filter.
constexpr int kMissing = 999;

class PropertiesTest : public ::testing::Test {
protected:
    // The library is built once for the whole suite, and the extra articles are run into it only
    // when the build succeeded. A failed build is reported by SetUp in every test instead of
    // aborting here.
    static void SetUpTestSuite()
    {
        fixture_ = new test::TFixtureLibrary("cavora-properties");
        if (fixture_->Built())
            test::ExecSql(fixture_->File(),
                          test::ReadBytes(test::TFixtureLibrary::Source().parent_path() /
                                          "properties-articles.sql"));
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
        fixture_ = nullptr;
    }
    // Each test opens its own TLibrary on the shared file. The FindArticle check stops a test
    // early when the extra SQL was not applied, since nearly every case names one of those
    // articles.
    void SetUp() override
    {
        ASSERT_TRUE(fixture_->Built()) << fixture_->Error();
        ASSERT_TRUE(library_.Open(fixture_->File().string())) << library_.Error();
        ASSERT_TRUE(library_.FindArticle(kAmp25)) << "the test's own articles are missing";
    }

    // Index i of regs is the setting of group i + 1, as the answers below show: regulation[4]
    // carries group 5.
    static TPropertiesRequest Component(int article, std::array<uint8_t, kRegulationGroups> regs)
    {
        TPropertiesRequest r;
        r.article = article;
        r.regulation = regs;
        return r;
    }
    // A cable request leaves regulation at its default, so only article and length matter.
    static TPropertiesRequest Cable(int article, double length)
    {
        TPropertiesRequest r;
        r.cable = true;
        r.article = article;
        r.length = length;
        return r;
    }
    // These are the group numbers of the rows the model shows, in its own order.
    static std::vector<int> Groups(const TPropertiesModel& m)
    {
        std::vector<int> out;
        for (const TRegulationRow& row : m.Regulations()) out.push_back(row.group);
        return out;
    }
    static std::vector<int> Ids(const std::vector<TArticle>& rows)
    {
        std::vector<int> out;
        for (const TArticle& a : rows) out.push_back(a.ID);
        return out;
    }

    static test::TFixtureLibrary* fixture_;
    TLibrary library_;
};

test::TFixtureLibrary* PropertiesTest::fixture_ = nullptr;

// ---- Properties --------------------------------------------------------------------------------

TEST(RegulationCaption, GroupThenEachBandOnce)
{
    // The bands are trimmed of their padding, and a repeated band is written once. For group 2,
    // three bands give "40 - 862, 950 - 2150". With no band, the caption is the bare group number.
    const struct {
        int group;
        std::vector<std::string> bands;
        const char* caption;
    } cases[] = {
        {3, {" 47 -  862"}, "3  47 - 862"},
        {2, {" 40 -  862", " 40 -  862", " 950 -  2150"}, "2  40 - 862, 950 - 2150"},
        {1, {" 87.5 -  862", "-1 -  0"}, "1  87.5 - 862, -1 - 0"},
        {8, {}, "8"},
    };
    for (const auto& c : cases) EXPECT_EQ(RegulationBandCaption(c.group, c.bands), c.caption);
}

TEST(RegulationCaption, OnlyGroupsOneToEightAreRows)
{
    // The last field of each path is read as its group. Paths of groups 0 and 9 give no row, and
    // the two group-2 paths merge into one row with both bands. Every row starts with value 0.
    const std::vector<TAdjustablePathRow> paths = {
        {" 5 -  47", 2, 1, 20, 0}, {" 47 -  862", 1, 2, 20, 2}, {" 862 -  2150", 1, 2, 5, 2},
        {" 5 -  47", 1, 3, 4, 9}, {" 47 -  862", 1, 3, 10, 8}};
    EXPECT_EQ(RegulationRows(paths),
              (std::vector<TRegulationRow>{{2, "2", "2  47 - 862, 862 - 2150", 0},
                                           {8, "8", "8  47 - 862", 0}}));
}

TEST_F(PropertiesTest, ComponentShowsTheRowsOfTheGroupsItsArticleUses)
{
    TPropertiesModel m(library_);
    EXPECT_EQ(m.Caption(), "Proprietà...");
    // kAmp25 uses only groups 2 and 5, so only regs[1] = 7 and regs[4] = 11 reach rows. Opening
    // switches the caption from the idle one to the component one. The price uses a dot for
    // thousands and a comma for decimals.
    m.Open(Component(kAmp25, {1, 7, 3, 4, 11, 6, 7, 8}));
    EXPECT_EQ(m.Caption(), "   Proprietà componenti...");
    ASSERT_TRUE(m.Found());
    EXPECT_EQ(m.Shown()->CodeAlt, "AMP 2-5");
    EXPECT_EQ(m.PriceText(), "1.234,50");
    EXPECT_FALSE(m.LengthShown());
    ASSERT_TRUE(m.RegulationsShown());
    EXPECT_EQ(m.Regulations(),
              (std::vector<TRegulationRow>{{2, "2", "2  40 - 862, 950 - 2150", 7},
                                           {5, "5", "5  5 - 40", 11}}));

    // The setting of a group not shown stays out of the answer.
    EXPECT_TRUE(m.SetRegulation(5, 12));
    // Group 3 has no row, so the call is refused and leaves regulation[2] out of the answer.
    EXPECT_FALSE(m.SetRegulation(3, 12));
    const TPropertiesAnswer a = m.Answer();
    EXPECT_EQ(a.article, kAmp25);
    EXPECT_TRUE(a.articleFound);
    EXPECT_EQ(a.regulation[4], 12);
    EXPECT_EQ(a.regulation[1], 7);
    EXPECT_EQ(a.regulationShown, (std::array<bool, kRegulationGroups>{
                                     false, true, false, false, true, false, false, false}));
}

TEST_F(PropertiesTest, RegulationsStayWithinTheirRange)
{
    TPropertiesModel m(library_);
    // The stored 200 is clamped on opening, not only when edited: the first row already shows
    // kRegulationMax.
    m.Open(Component(kAmp30, {200, 0, 0, 0, 0, 0, 0, 0}));  // a document may hold anything
    EXPECT_EQ(Groups(m), (std::vector<int>{1, 2}));
    EXPECT_EQ(m.Regulations()[0].value, kRegulationMax);
    // Edits are clamped as well: -4 becomes kRegulationMin and 21 becomes kRegulationMax.
    m.SetRegulation(2, -4);
    EXPECT_EQ(m.Regulations()[1].value, kRegulationMin);
    m.SetRegulation(2, 21);
    EXPECT_EQ(m.Answer().regulation[1], kRegulationMax);
}

TEST_F(PropertiesTest, ComponentWithoutAdjustablePathsShowsNoRegulations)
{
    TPropertiesModel m(library_);
    m.Open(Component(kSplitter, {5, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(m.Caption(), "   Proprietà componenti...");
    EXPECT_FALSE(m.RegulationsShown());
    // With no adjustable path, every flag in regulationShown stays false, so no setting of the
    // request is reported as shown.
    EXPECT_EQ(m.Answer().regulationShown, (std::array<bool, kRegulationGroups>{}));
}

TEST_F(PropertiesTest, CableLengthWithinItsBounds)
{
    TPropertiesModel m(library_);
    // The row holds the value, the bounds 0 and 100, and a read-only flag; SetLength clamps into
    // those bounds.
    m.Open(Cable(kCoax, 12.5));
    EXPECT_EQ(m.Caption(), "   Proprietà collegamento...");
    EXPECT_TRUE(m.LengthShown());
    EXPECT_FALSE(m.RegulationsShown());
    EXPECT_EQ(m.Length(), (TLengthRow{12.5, 0, 100, false}));
    m.SetLength(150);
    EXPECT_EQ(m.Length().value, 100);
    m.SetLength(-3);
    EXPECT_EQ(m.Length().value, 0);
    m.SetLength(7.25);
    EXPECT_EQ(m.Answer().length, 7.25);
    EXPECT_TRUE(m.Answer().articleFound);
}

// A length beyond the article's bounds (a replacement keeps the old cable's) is shown and
// answered as it is, and marked; the bounds apply to what the user types.
TEST_F(PropertiesTest, CableLengthBeyondItsBoundsIsKeptUntilEdited)
{
    // Both stored values lie outside 0..100 and are kept as they are. Typing stored + 1 (151 or
    // -1) is then clamped, to 100 or to 0, and clears the mark.
    for (const double stored : {150.0, -2.0}) {
        TPropertiesModel m(library_);
        m.Open(Cable(kCoax, stored));
        EXPECT_EQ(m.Length(), (TLengthRow{stored, 0, 100, false}));
        EXPECT_TRUE(m.Length().OutOfBounds());
        EXPECT_EQ(LengthBoundsWarning(m.Length()),
                  "Lunghezza fuori dai limiti dell'articolo (da 0,00 a 100,00 m)");
        EXPECT_EQ(m.Answer().length, stored);
        m.SetLength(stored + 1);
        EXPECT_FALSE(m.Length().OutOfBounds());
        EXPECT_EQ(LengthBoundsWarning(m.Length()), "");
        EXPECT_EQ(m.Answer().length, stored > 0 ? 100 : 0);
    }
}

TEST_F(PropertiesTest, FixedLengthCableShowsTheCablesLengthReadOnly)
{
    TPropertiesModel m(library_);
    // For a fixed-length article the bounds collapse to 1.5 and the row is read-only. SetLength
    // then changes nothing, and the answer keeps the stored 3.
    m.Open(Cable(kPatch, 3));
    EXPECT_EQ(m.Length(), (TLengthRow{3, 1.5, 1.5, true}));
    m.SetLength(1.5);
    EXPECT_EQ(m.Answer().length, 3);
}

TEST_F(PropertiesTest, ChoosingAnotherCableArticle)
{
    TPropertiesModel m(library_);
    m.Open(Cable(kCoax, 40));
    // A fixed-length article takes its own length.
    EXPECT_TRUE(m.ShowArticle(kPatch));
    EXPECT_EQ(m.Length(), (TLengthRow{1.5, 1.5, 1.5, true}));
    EXPECT_EQ(m.Answer().article, kPatch);
    EXPECT_EQ(m.Answer().length, 1.5);

    // An editable one keeps the length shown when it lies within its bounds, else the
    // nearest bound.
    TPropertiesModel n(library_);
    // 40 does not fit kShortCable's 1..2, so it drops to the upper bound 2. That 2 then fits
    // kFibre's 1..50 and is kept.
    n.Open(Cable(kCoax, 40));
    EXPECT_TRUE(n.ShowArticle(kShortCable));
    EXPECT_EQ(n.Length(), (TLengthRow{2, 1, 2, false}));
    EXPECT_TRUE(n.ShowArticle(kFibre));
    EXPECT_EQ(n.Length(), (TLengthRow{2, 1, 50, false}));
}

TEST_F(PropertiesTest, ShowingTheArticleAlreadyShownChangesNothing)
{
    TPropertiesModel m(library_);
    m.Open(Component(kAmp30, {4, 9, 0, 0, 0, 0, 0, 0}));
    // The call returns false and leaves the edited state alone; group 2 still shows 9.
    EXPECT_FALSE(m.ShowArticle(kAmp30));
    EXPECT_EQ(m.Regulations()[1].value, 9);
}

TEST_F(PropertiesTest, AnotherComponentKeepsTheSettingsOfTheGroupsStillShown)
{
    TPropertiesModel m(library_);
    m.Open(Component(kAmp30, {4, 9, 0, 0, 0, 0, 0, 0}));
    // Group 2 is shown by both articles, so its edited 13 survives the switch. Group 5 is new and
    // shows 0, and group 1 drops out of regulationShown.
    m.SetRegulation(2, 13);
    EXPECT_TRUE(m.ShowArticle(kAmp25));
    EXPECT_EQ(m.Regulations(),
              (std::vector<TRegulationRow>{{2, "2", "2  40 - 862, 950 - 2150", 13},
                                           {5, "5", "5  5 - 40", 0}}));
    const TPropertiesAnswer a = m.Answer();
    EXPECT_EQ(a.article, kAmp25);
    EXPECT_FALSE(a.regulationShown[0]);
}

TEST_F(PropertiesTest, MissingArticleShowsNothingToConfirm)
{
    TPropertiesModel cable(library_);
    // With the article not found, no row is shown and the price is empty. The answer still echoes
    // the requested id, flagged as not found.
    cable.Open(Cable(kMissing, 6));
    EXPECT_EQ(cable.Caption(), "Proprietà...");
    EXPECT_FALSE(cable.Found());
    EXPECT_FALSE(cable.Shown());
    EXPECT_FALSE(cable.LengthShown());
    EXPECT_EQ(cable.PriceText(), "");
    EXPECT_EQ(cable.Answer().article, kMissing);
    EXPECT_FALSE(cable.Answer().articleFound);

    TPropertiesModel component(library_);
    component.Open(Component(kMissing, {3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_FALSE(component.RegulationsShown());
    EXPECT_FALSE(component.Answer().articleFound);
}

TEST_F(PropertiesTest, CableElementOnANonCableArticleKeepsItsLength)
{
    TPropertiesModel m(library_);
    // A splitter has no length row, so the cable's length passes through to the answer unchanged.
    m.Open(Cable(kSplitter, 123.456));
    EXPECT_FALSE(m.LengthShown());
    EXPECT_EQ(m.Answer().length, 123.456);
}

// ---- Replace -----------------------------------------------------------------------------------

TEST_F(PropertiesTest, ReplaceCaptionAndKind)
{
    const TReplaceFilter amp(library_, kAmp30);
    EXPECT_EQ(amp.Caption(), "   Sostituisci AMP 30 con...");
    EXPECT_EQ(amp.Code(), "AMP 30");
    EXPECT_EQ(amp.Kind(), 1);

    // An id that is not found gives the bare caption, an empty code and kNoKind.
    const TReplaceFilter missing(library_, kMissing);
    EXPECT_EQ(missing.Caption(), "Sostituisci...");
    EXPECT_EQ(missing.Code(), "");
    EXPECT_EQ(missing.Kind(), kNoKind);
}

TEST_F(PropertiesTest, ReplaceOffersTheGroupOrEveryVisibleRow)
{
    const std::vector<int> visible = Ids(library_.VisibleArticles());
    // The hidden AMP 20 OLD and the group rows stay out of the group's list.
    EXPECT_EQ(Ids(TReplaceFilter(library_, kAmp30).Rows(false)), (std::vector<int>{10, 30}));
    EXPECT_EQ(Ids(TReplaceFilter(library_, kCoax).Rows(false)),
              (std::vector<int>{31, 32, 100, 101, 102}));
    EXPECT_EQ(Ids(TReplaceFilter(library_, kAmp30).Rows(true)), visible);
    // A hidden article is offered its visible brothers.
    EXPECT_EQ(Ids(TReplaceFilter(library_, kAmpOld).Rows(false)), (std::vector<int>{10, 30}));
    // An unknown id has no group to offer, so the whole visible list comes back.
    EXPECT_EQ(Ids(TReplaceFilter(library_, kMissing).Rows(false)), visible);
}

TEST_F(PropertiesTest, ReplaceStartsOnTheFirstRowHoldingTheCode)
{
    const struct {
        int given;
        bool showAll;
        int focused;
    } cases[] = {
        {kAmp30, false, kAmp30},
        {kAmp30, true, kAmp30},
        // "APA 2" holds "PA 2" and comes first in tree order.
        {kSplitter, false, kApa2},
        {kSplitter, true, kApa2},
        {kLoad, true, kLoad},
    };
    for (const auto& c : cases) {
        // StartRow looks for the first row, in tree order, whose code contains the given code.
        // That is why "PA 2" lands on "APA 2".
        const TReplaceFilter f(library_, c.given);
        const TArticleTree tree(f.Rows(c.showAll));
        const std::optional<int> row = f.StartRow(tree);
        ASSERT_TRUE(row) << c.given;
        EXPECT_EQ(tree.Article(*row).ID, c.focused) << c.given << " " << c.showAll;
    }
    // Letter case counts: "Cavi" is found by its own spelling only.
    TArticleTree all(library_.VisibleArticles());
    EXPECT_TRUE(all.FindCode("Cavi"));
    EXPECT_FALSE(all.FindCode("CAVI"));
}

TEST_F(PropertiesTest, ReplaceAcceptsOnlyAnArticleOfTheSameKind)
{
    const TReplaceFilter amp(library_, kAmp30);
    const TReplaceFilter coax(library_, kCoax);
    const TReplaceFilter missing(library_, kMissing);
    const struct {
        const TReplaceFilter& filter;
        int row;
        bool accepted;
    } cases[] = {
        {amp, kAmp25, true},     {amp, kAmp30, true},   {amp, kSplitter, false},
        {amp, 1, false},         {coax, kPatch, true},  {coax, kFibre, false},
        {coax, 3, false},        {missing, kAmp30, false}, {missing, 1, false},
    };
    for (const auto& c : cases) {
        const std::optional<TArticle> row = library_.FindArticle(c.row);
        ASSERT_TRUE(row) << c.row;
        // Only an article of the given one's kind is accepted; a group row, an article of another
        // kind, and any row for an unknown id are refused.
        EXPECT_EQ(c.filter.Accepts(&*row), c.accepted) << c.filter.Given() << " " << c.row;
    }
    EXPECT_FALSE(amp.Accepts(nullptr));

    // A group given to be replaced (a document may name one) is never replaced by a group.
    const TReplaceFilter group(library_, 1);
    // Id 2 is another group row; a given group is never replaced by one.
    const std::optional<TArticle> other = library_.FindArticle(2);
    ASSERT_TRUE(other);
    EXPECT_FALSE(group.Accepts(&*other));
}

}  // namespace
