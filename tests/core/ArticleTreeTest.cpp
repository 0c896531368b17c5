// The library panel's article tree, its preview and its article sheet, without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "app/Settings.h"
#include "library/ArticleTree.h"
#include "library/ArticleView.h"

using namespace cavora;
using test::TOp;
using test::TRecordingCanvas;

namespace {

// Builds a bare article with only its ID, parent and alternate code set. With IDType and N left at
// their defaults, the tests treat it as a group: it sorts before equal-coded articles, and its
// symbol is never drawn in the preview.
TArticle Group(int id, int idParent, const std::string& code)
{
    TArticle a;
    a.ID = id;
    a.IDParent = idParent;
    a.CodeAlt = code;
    return a;
}

// An article proper: a Group with IDType 1 and a pin count, 2 unless given. The sheet test later
// reads that default back as the "Numero di terminali" text "2".
TArticle Item(int id, int idParent, const std::string& code, int n = 2)
{
    TArticle a = Group(id, idParent, code);
    a.IDType = 1;
    a.N = n;
    return a;
}

// Maps row indices, which are the tree's own numbering, to article IDs, so each expectation can be
// written with the IDs given to the constructor.
std::vector<int> Ids(const TArticleTree& tree, const std::vector<int>& rows)
{
    std::vector<int> ids;
    for (const int r : rows) ids.push_back(tree.Article(r).ID);
    return ids;
}

// An ID the tree lacks yields -99, so a comparison fails with a visible value instead of value()
// throwing in the middle of the test.
int RowOf(const TArticleTree& tree, int id) { return tree.FindId(id).value_or(-99); }

}  // namespace

TEST(ArticleTree, AChildListedBeforeItsParentHangsUnderIt)
{
    // By ID, as the library gives them: the article 3 comes before its group 50, and the
    // group 60 before its parent 70.
    const TArticleTree tree({Item(3, 50, "X"), Group(50, 70, "Gruppo"), Group(60, kTreeRoot, "A"),
                             Group(70, kTreeRoot, "B")});
    EXPECT_EQ(Ids(tree, tree.Children(TArticleTree::kNoParent)), (std::vector<int>{60, 70}));
    // 50 hangs under 70 although 70 is read after it.
    EXPECT_EQ(Ids(tree, tree.Children(RowOf(tree, 70))), (std::vector<int>{50}));
    EXPECT_EQ(Ids(tree, tree.Children(RowOf(tree, 50))), (std::vector<int>{3}));
    EXPECT_EQ(tree.Parent(RowOf(tree, 3)), RowOf(tree, 50));
    // Ancestors run from the root down: 70, then 50.
    EXPECT_EQ(Ids(tree, tree.Ancestors(RowOf(tree, 3))), (std::vector<int>{70, 50}));
    // Depth first: 60 has no children, so after it come 70, its group 50 and the article 3.
    EXPECT_EQ(Ids(tree, tree.TreeOrder()), (std::vector<int>{60, 70, 50, 3}));
    // Position is the index among brothers: 70 is second, after 60.
    EXPECT_EQ(tree.Position(RowOf(tree, 70)), 1);
}

TEST(ArticleTree, BrothersGoByCodeWithoutRegardToCaseThenByPinCountGroupFirst)
{
    // Worked trace: 3 ("A", 4 pins) precedes the group 4 ("a") even though a group goes first
    // among equal codes, so the exact code is compared before the pin count. 5 and 8 differ only
    // by ID. 7 precedes 2 on pin count, 2 against 3.
    const TArticleTree tree({Item(1, kTreeRoot, "b"), Item(2, kTreeRoot, "DER 1x12", 3),
                             Item(3, kTreeRoot, "A", 4), Group(4, kTreeRoot, "a"),
                             Item(5, kTreeRoot, "a", 2), Item(6, kTreeRoot, "B"),
                             Item(7, kTreeRoot, "DER 1x12", 2), Item(8, kTreeRoot, "a", 2)});
    // "A" before "a" only because the folded codes are equal; equal codes by N, a group
    // (no N) first, and equal rows by ID.
    EXPECT_EQ(Ids(tree, tree.TreeOrder()), (std::vector<int>{3, 4, 5, 8, 6, 1, 7, 2}));
    const std::vector<int>& top = tree.Children(TArticleTree::kNoParent);
    // Every row here is top level, so Position must invert the Children list: the entry at index
    // Position(i) is i itself.
    for (int i = 0; i < tree.Count(); ++i) EXPECT_EQ(top[static_cast<size_t>(tree.Position(i))], i);
}

TEST(ArticleTree, RowsWithoutAReachableParentStayAtTheTopLevel)
{
    // 11's group is hidden (not among the rows); 20 and 21 are each other's parent; 30 is its
    // own parent.
    const TArticleTree tree({Group(1, kTreeRoot, "G"), Item(11, 9, "Orfano"),
                             Group(20, 21, "Giro 1"), Group(21, 20, "Giro 2"),
                             Item(22, 21, "Dentro"), Item(30, 30, "Se stesso")});
    // 9 names no row, so 11 has no parent to hang under.
    EXPECT_EQ(tree.Parent(RowOf(tree, 11)), TArticleTree::kNoParent);
    EXPECT_EQ(tree.Parent(RowOf(tree, 30)), TArticleTree::kNoParent);
    // The loop is cut once: one of the two hangs under the other.
    const bool cut20 = tree.Parent(RowOf(tree, 20)) == TArticleTree::kNoParent;
    const bool cut21 = tree.Parent(RowOf(tree, 21)) == TArticleTree::kNoParent;
    // Exactly one of the pair keeps its parent; which one is left to the tree, so the test accepts
    // either.
    EXPECT_NE(cut20, cut21);
    // Every row is met once walking the tree.
    std::vector<int> seen = Ids(tree, tree.TreeOrder());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 11, 20, 21, 22, 30}));
    // If 20 was cut, 21 hangs under it and 22's ancestors are 20 and 21; if 21 was cut, 22's only
    // ancestor is 21.
    EXPECT_EQ(tree.Ancestors(RowOf(tree, 22)).size(), cut20 ? 2u : 1u);
}

TEST(ArticleTree, SearchGoesInTreeOrderAndMindsLetterCase)
{
    // By ID the first match would be 2; in the tree group "A" comes first.
    const TArticleTree tree({Group(1, kTreeRoot, "Z"), Item(2, 1, "DER 1x12"),
                             Group(3, kTreeRoot, "A"), Group(4, 3, "Prese"),
                             Item(5, 4, "PR 12 TV"), Item(6, 3, "PA 2")});
    // In tree order the rows run 3, 6 ("PA 2" folds before "Prese"), 4, 5, 1, 2. So "12" meets 5
    // before 2, "Pr" meets "Prese" while "PR" skips it for 5, and the empty text matches the first
    // row, 3.
    const struct {
        const char* text;
        int id;  // 0: none
    } cases[] = {{"12", 5}, {"DER", 2}, {"der", 0}, {"Pr", 4}, {"PR", 5}, {"x", 2},
                 {"nessuno", 0}, {"", 3}};
    for (const auto& c : cases) {
        const std::optional<int> row = tree.FindCode(c.text);
        if (c.id == 0) {
            EXPECT_FALSE(row.has_value()) << c.text;
        } else {
            ASSERT_TRUE(row.has_value()) << c.text;
            EXPECT_EQ(tree.Article(*row).ID, c.id) << c.text;
        }
    }
    // An empty tree finds nothing.
    EXPECT_FALSE(TArticleTree().FindCode("12").has_value());

    // Finding a placed component's article wants its code whole, not a part of it.
    EXPECT_FALSE(tree.FindExactCode("PR").has_value());
    EXPECT_EQ(tree.Article(tree.FindExactCode("PA 2").value()).ID, 6);
    EXPECT_FALSE(tree.FindExactCode("pa 2").has_value());
}

TEST(ArticleTree, TheViewStartsOnTheFirstArticleOfGroupOneElseOnTheFirstRow)
{
    // Group 1 holds 7 "B" and 9 "A": by code 9 would be shown first, yet the view starts on 7.
    const TArticleTree withGroup({Group(1, kTreeRoot, "Z"), Item(7, 1, "B"), Item(9, 1, "A"),
                                  Group(2, kTreeRoot, "A")});
    // The first by ID, not by code.
    EXPECT_EQ(withGroup.Article(withGroup.ViewStart().value()).ID, 7);
    // Without a group 1 the start is the first row in tree order: group 8 "A" sorts before group 5
    // "Z", though 5 has the lower ID.
    const TArticleTree without({Group(5, kTreeRoot, "Z"), Item(6, 5, "B"), Group(8, kTreeRoot, "A")});
    EXPECT_EQ(without.Article(without.ViewStart().value()).ID, 8);
    // An empty tree has no start.
    EXPECT_FALSE(TArticleTree().ViewStart().has_value());
}

TEST(ArticleView, NumbersWithGroupedThousandsAndAFixedCountOfDecimals)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 4, "0,0000"},        {85.5, 4, "85,5000"},         {1234.5, 4, "1.234,5000"},
        {999.99999, 4, "1.000,0000"}, {-1234567.891, 2, "-1.234.567,89"}, {-0.00001, 4, "0,0000"},
        {0.45, 2, "0,45"},       {100, 0, "100"},              {123456, 2, "123.456,00"},
    };
    // Dots group thousands and a comma marks decimals. 999.99999 rounds up at four decimals and
    // carries into a new thousands group, and -0.00001 rounds to zero with no minus sign.
    for (const auto& c : cases) EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;
}

TEST(ArticleView, TheSheetShowsTheLevelBlockOnlyWithAnOutputLevel)
{
    TArticle amp = Item(10, 1, "AMP 30");
    amp.Code = "AM3010";
    amp.DescShort = "Amplificatore";
    amp.DescLong = "Riga 1\nRiga 2";
    amp.Price = 1085.5;
    amp.LevelOut = 112;
    amp.DCIn = 120.25;  // no noise figure: its row stays, empty
    // With an output level the sheet has nine rows: the level, noise figure and absorption rows
    // follow the pin count.
    const std::vector<TArticleSheetRow> full = ArticleSheetRows(amp);
    std::vector<std::string> labels, texts;
    for (const TArticleSheetRow& r : full) {
        labels.push_back(r.label);
        texts.push_back(r.text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Articolo", "Codice", "Descrizione sintetica", "Descrizione estesa",
                          "Prezzo di listino", "Numero di terminali", "Livello di uscita (dBuV)",
                          "Figura di rumore (dB)", "Assorbimento (mA)"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"AMP 30", "AM3010", "Amplificatore",
                                               "Riga 1\nRiga 2", "1.085,5000", "2", "112,0000",
                                               "", "120,2500"}));
    // The long description is the fourth row and keeps its line break, so it is flagged for a
    // multi-line cell.
    EXPECT_TRUE(full[3].multiLine);
    EXPECT_EQ(ArticleSheetHeight(amp), kArticleSheetHeight);

    TArticle tap = amp;
    // Without an output level the sheet stops at the pin count, six rows at the short height, even
    // though DCIn is still set.
    tap.LevelOut.reset();
    const std::vector<TArticleSheetRow> shortSheet = ArticleSheetRows(tap);
    ASSERT_EQ(shortSheet.size(), 6u);
    EXPECT_EQ(shortSheet.back().label, "Numero di terminali");
    EXPECT_EQ(ArticleSheetHeight(tap), kArticleSheetShortHeight);
}

TEST(ArticleView, ThePreviewFramesTheImageAndCentresAnArticlesSymbolWithoutLabel)
{
    test::TMemorySymbols symbols;
    symbols.AddArticle(10, "<pad x='-4' y='0'/><moveto x='-2' y='2' /><lineto x='2' y='2' />",
                       "AMP 30");
    // Article 11 is known but its symbol is empty; article 12 is not among the symbols at all.
    symbols.AddArticle(11, "");
    TSettings settings;
    settings.nodeLabel = true;  // the drawing's labels are on, the preview still has none
    const TSize size{188, kArticlePreviewHeight};

    struct {
        const char* name;
        TArticle article;
        bool drawn;
    } cases[] = {
        {"article", Item(10, 1, "AMP 30"), true},
        {"group with a symbol", Group(10, kTreeRoot, "AMP 30"), false},
        {"empty symbol", Item(11, 1, "X"), false},
        {"missing article", Item(12, 1, "Y"), false},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        // The frame must set its own pen and brush rather than inherit these.
        canvas.pen.color = kColorRed;  // what an earlier drawing left
        canvas.brush.style = TBrushStyle::Clear;
        PaintArticlePreview(canvas, settings, &symbols, size, c.article);
        // Every case draws the frame first: a default pen and a solid white brush over the whole
        // preview size.
        ASSERT_FALSE(canvas.records.empty()) << c.name;
        const test::TRecord& frame = canvas.records.front();
        EXPECT_EQ(frame.op, TOp::Rectangle) << c.name;
        EXPECT_EQ(frame.rect, (TRect{0, 0, 188, kArticlePreviewHeight})) << c.name;
        EXPECT_EQ(frame.pen, TPen{}) << c.name;
        EXPECT_EQ(frame.brush, (TBrush{kColorWhite, TBrushStyle::Solid})) << c.name;
        // Groups, empty symbols and unknown articles stop after the frame.
        if (!c.drawn) {
            EXPECT_EQ(canvas.records.size(), 1u) << c.name;
            continue;
        }
        // The symbol holds one moveto, so exactly one MoveTo record shows it was drawn once.
        const auto moves = canvas.Of(TOp::MoveTo);
        ASSERT_EQ(moves.size(), 1u);
        // (-2, 2) in grid 8, y up, around (94, 44).
        EXPECT_EQ(moves[0].points[0], (TPoint{94 - 16, 44 - 16}));
        EXPECT_TRUE(canvas.Of(TOp::TextOut).empty());
        EXPECT_TRUE(canvas.Of(TOp::TextBox).empty());
    }
}
