// The symbol editor's controller on a copy of the fixture library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "TestFiles.h"
#include "app/Settings.h"
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "symbols/Draw.h"
#include "symbols/SymbolEditor.h"
#include "symbols/SymbolSource.h"
#include "symbols/Symbols.h"

using namespace cavora;
using test::TOp;
using test::TRecordingCanvas;
using test::TFixtureLibrary;
using test::TTempDir;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtureSource = test::TFixtureLibrary::Source();
// The preview's reference point: the centre of the image.
constexpr int kCx = kSymbolPreviewWidth / 2;
constexpr int kCy = kSymbolPreviewHeight / 2;

// Builds a string byte by byte from ints, each cut to a char, so a stored schema can hold any byte
// value, including 0.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// The fixture library is built once for the whole suite, and each test works on its own copy of
// it, so no edit carries over into another test.
class SymbolEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The fixture is kept on the heap in a static pointer so the build runs once, before the
        // first test, and is freed after the last one.
        fixture_ = new TFixtureLibrary("cavora-symed");
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
        fixture_ = nullptr;
    }
    static fs::path Built() { return fixture_->File(); }

    // Every test edits its own copy of the library.
    void SetUp() override
    {
        // A fatal failure here stops the test before its body runs, so no test works on a library
        // that failed to build or open.
        ASSERT_TRUE(fixture_->Built()) << fixture_->Error();
        // The copy overwrites any file already there because one test calls SetUp again to start
        // over within the same temporary folder.
        fs::copy_file(Built(), Copy(), fs::copy_options::overwrite_existing);
        ASSERT_TRUE(lib_.Open(Copy().string())) << lib_.Error();
        // Row 1 as stored before any edit is the baseline that the tests compare against to show
        // nothing was written; a missing row gives an empty schema, and the next check rejects
        // that.
        original_ = lib_.FindSharedSymbol(1).value_or(TSharedSymbol{});
        ASSERT_FALSE(original_.Schema.empty());
    }
    // The copy lives in this test's own temporary folder, so the suite's built file is never
    // opened for writing.
    fs::path Copy() const { return own_.Path() / "library.idb"; }

    // Tests also call this with a number that already exists, to put new content into row 1 before
    // a fresh editor reads it.
    void Add(int ids, const std::string& description, const std::string& schema)
    {
        ASSERT_TRUE(lib_.SaveSharedSymbol({ids, description, schema})) << lib_.Error();
    }
    // A missing row gives a text that no schema can equal, so a comparison fails readably and no
    // empty optional is dereferenced.
    std::string StoredSchema(int ids)
    {
        const auto row = lib_.FindSharedSymbol(ids);
        return row ? row->Schema : "<missing>";
    }
    // The editor is created on first use so tests can add rows before it reads the library;
    // resetting editor_ makes the next call build a fresh one.
    TSymbolEditor& Editor()
    {
        if (!editor_) editor_ = std::make_unique<TSymbolEditor>(lib_, canvas_, settings_, &source_);
        return *editor_;
    }

    static TFixtureLibrary* fixture_;

    TTempDir own_{"cavora-symed-copy"};
    TLibrary lib_;
    // One source over lib_ is shared by the editor and by the sheet drawing in the caching test,
    // so both read symbols through the same object.
    TLibrarySymbolSource source_{lib_};
    TSettings settings_;  // Node_Label on: the preview must still show no label
    TRecordingCanvas canvas_;
    // Declared after every object the editor is given, so it is destroyed before any of them.
    std::unique_ptr<TSymbolEditor> editor_;
    TSharedSymbol original_;
};

TFixtureLibrary* SymbolEditorTest::fixture_ = nullptr;

// The fixture library holds one shared symbol, number 1, so the list has a single row and Show
// selects it as row 0.
TEST_F(SymbolEditorTest, ShowsTheFirstRowAndPreviewsItCentredOnAClearedImage)
{
    TSymbolEditor& ed = Editor();
    ed.Show();
    ASSERT_EQ(ed.Current(), 0);
    ASSERT_EQ(ed.Rows().size(), 1u);
    EXPECT_EQ(ed.IdsText(), "1");
    EXPECT_EQ(ed.Description(), "Triangolo amplificatore");
    EXPECT_EQ(ed.Memo(), DecompileSymbol(original_.Schema));
    // rfind from position 0 checks only whether the memo starts with this tag, which must come
    // first in the text.
    EXPECT_EQ(ed.Memo().rfind("<moveto x='-2' y='2' />", 0), 0u) << ed.Memo();

    // Every preview starts by painting the whole image white with a black outline, so the first
    // record is always this rectangle.
    ASSERT_FALSE(canvas_.records.empty());
    const auto& clear = canvas_.records.front();
    EXPECT_EQ(clear.op, TOp::Rectangle);
    EXPECT_EQ(clear.rect, (TRect{0, 0, kSymbolPreviewWidth, kSymbolPreviewHeight}));
    EXPECT_EQ(clear.brush, (TBrush{kColorWhite, TBrushStyle::Solid}));
    EXPECT_EQ(clear.pen.color, kColorBlack);
    EXPECT_EQ(clear.pen.style, TPenStyle::Solid);
    // (-2, 2) in grid 8, y up, around the centre of the image.
    const auto moves = canvas_.Of(TOp::MoveTo);
    ASSERT_EQ(moves.size(), 1u);
    // Worked example: x = -2 at 8 pixels per unit gives kCx - 16; y = 2 goes up, so 16 is
    // subtracted from kCy.
    EXPECT_EQ(moves[0].points[0], (TPoint{kCx - 16, kCy - 16}));
    // The three lines are the triangle's three sides, drawn from the single move.
    EXPECT_EQ(canvas_.Of(TOp::LineTo).size(), 3u);

    // Nothing was changed, so nothing is written: the file keeps its bytes.
    EXPECT_FALSE(ed.Pending());
    // With nothing pending, closing writes nothing, and row 1 still equals the baseline.
    EXPECT_TRUE(ed.Close().Ok());
    EXPECT_EQ(lib_.FindSharedSymbol(1), original_);
}

TEST_F(SymbolEditorTest, AHeaderWithGrid5ShowsAGridLineAndPreviewsAtFivePixelsPerUnit)
{
    Add(2, "Griglia 5", CompileSymbol("<grid value='5'/><pad x='2'/><pad x='-2' y='1'/>"));
    TSymbolEditor& ed = Editor();
    ed.Show();
    // Records from Show's preview of row 0 are dropped so that only row 1's preview is counted.
    canvas_.records.clear();
    ASSERT_TRUE(ed.SelectRow(1).Ok());
    EXPECT_EQ(ed.IdsText(), "2");
    EXPECT_EQ(ed.Memo(), "<grid value='5' />\n<pad x='2' />\n<pad x='-2' y='1' />\n");
    const auto fills = canvas_.Of(TOp::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    // Worked example: x = 2 at 5 pixels per unit is kCx + 10, and the square pad reaches 6 pixels
    // either side, 12 in all.
    EXPECT_EQ(fills[0].rect, (TRect{kCx + 10 - 6, kCy - 6, kCx + 10 + 6, kCy + 6}));
    // x = -2 gives kCx - 10, and y = 1 goes up 5 pixels, to kCy - 5.
    EXPECT_EQ(fills[1].rect, (TRect{kCx - 10 - 6, kCy - 5 - 6, kCx - 10 + 6, kCy - 5 + 6}));
    // Recompiling the decompiled text gives the same code: the row stays as it was.
    EXPECT_EQ(ed.Rows()[1].Schema, StoredSchema(2));
}

TEST_F(SymbolEditorTest, PadsPreviewGreyAndWithoutLabel)
{
    // Node labels are switched on in these settings, so a missing label shows that the preview
    // leaves it out on its own.
    ASSERT_TRUE(settings_.nodeLabel);
    Add(2, "Pads", CompileSymbol("<pad x='-2'/><pad type='sk'/><pad x='2' type='2'/>"
                                 "<pad y='2' type='1'/>"));
    TSymbolEditor& ed = Editor();
    ed.Show();
    canvas_.records.clear();
    ASSERT_TRUE(ed.SelectRow(1).Ok());

    // Square pads are filled, a type "2" pad is a filled circle: all grey.
    std::vector<TColor> padFills;
    for (const auto& r : canvas_.Of(TOp::FillRect)) padFills.push_back(r.brush.color);
    const auto ellipses = canvas_.Of(TOp::Ellipse);
    for (const auto& r : ellipses) {
        // Only the 12-pixel circles are counted as pads, so other ellipses in the preview are not
        // mistaken for pad fills.
        if (r.rect.Width() == 12) padFills.push_back(r.brush.color);
    }
    // Comparing whole vectors also checks the count: three filled squares and one filled circle,
    // every one grey.
    EXPECT_EQ(padFills, std::vector<TColor>(4, kColorGray));
    EXPECT_TRUE(canvas_.Of(TOp::TextOut).empty());
}

TEST_F(SymbolEditorTest, AnEmptySchemaShowsNothingAndStaysEmpty)
{
    // The empty schema is stored as it is, bypassing the compiler.
    Add(3, "Vuoto", "");
    TSymbolEditor& ed = Editor();
    ed.Show();
    canvas_.records.clear();
    ASSERT_TRUE(ed.SelectRow(1).Ok());
    EXPECT_EQ(ed.Memo(), "");
    // An empty schema draws nothing beyond the clearing rectangle.
    ASSERT_EQ(canvas_.records.size(), 1u);  // the clearing rectangle only
    EXPECT_EQ(canvas_.records[0].op, TOp::Rectangle);
    EXPECT_EQ(ed.Rows()[1].Schema, "");
    // Showing an empty row neither adds a header nor marks it as changed, so closing leaves it
    // empty.
    EXPECT_FALSE(ed.Pending());
    EXPECT_TRUE(ed.Close().Ok());
    EXPECT_EQ(StoredSchema(3), "");
}

TEST_F(SymbolEditorTest, ATextEditNotPreviewedIsDroppedByARowChange)
{
    Add(2, "Secondo", CompileSymbol("<ellipse rx='2'/>"));
    TSymbolEditor& ed = Editor();
    ed.Show();
    // The text is typed but never rendered, so it is not compiled into the row and the row change
    // discards it.
    ed.SetMemo("<pad/>");
    ASSERT_TRUE(ed.SelectRow(1).Ok());
    EXPECT_EQ(ed.Memo(), "<ellipse rx='2' ry='2' />\n");
    EXPECT_EQ(lib_.FindSharedSymbol(1), original_);
    // Back on the first row its own text is shown again.
    ASSERT_TRUE(ed.SelectRow(0).Ok());
    EXPECT_EQ(ed.Memo(), DecompileSymbol(original_.Schema));
}

// A previewed edit is held in the row and written when the list moves on or the editor
// closes, not before.
TEST_F(SymbolEditorTest, APreviewedEditIsStoredWhenTheRowChangesOrTheEditorCloses)
{
    // The test runs twice, once closing the editor and once moving to another row, to show both
    // write the previewed edit.
    const std::string text = "<rectangle rx='3' ry='1'/>";
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "row change");
        // The editor is dropped before the library closes, since it holds references to it.
        editor_.reset();
        lib_.Close();
        // Calling SetUp again copies the fixture over the edited file and reopens it, so the
        // second pass starts from the untouched library.
        SetUp();
        Add(2, "Secondo", CompileSymbol("<ellipse rx='2'/>"));
        TSymbolEditor& ed = Editor();
        ed.Show();
        ed.SetMemo(text);
        canvas_.records.clear();
        // Rendering compiles the memo into the current row and marks it pending, but writes
        // nothing to the library yet.
        ed.Render();
        const auto rects = canvas_.Of(TOp::Rectangle);
        // Two rectangles: the clearing one, then the drawn symbol.
        ASSERT_EQ(rects.size(), 2u);
        // Worked example: rx = 3 and ry = 1 at 8 pixels per unit reach 24 pixels sideways and 8 up
        // and down from the centre.
        EXPECT_EQ(rects[1].rect, (TRect{kCx - 24, kCy - 8, kCx + 24, kCy + 8}));
        EXPECT_EQ(ed.Rows()[0].Schema, CompileSymbol(text));
        EXPECT_TRUE(ed.Pending());
        EXPECT_EQ(lib_.FindSharedSymbol(1), original_);

        // Either way of leaving the row writes the schema and only the schema; the description
        // keeps its stored value.
        const TSymbolStoreResult result = byClose ? ed.Close() : ed.SelectRow(1);
        EXPECT_TRUE(result.Ok()) << result.message;
        EXPECT_EQ(StoredSchema(1), CompileSymbol(text));
        EXPECT_EQ(lib_.FindSharedSymbol(1)->Description, original_.Description);
    }
}

// Showing a row puts back the code its text compiles to.
TEST_F(SymbolEditorTest, ShowingARowBringsItsCodeToTheCompilersForm)
{
    struct TCase {
        const char* what;
        std::string stored;
        std::string expected;
    };
    // Each stored code is shown once; where the compiler would write it differently, showing the
    // row puts the compiler's form back.
    const std::vector<TCase> cases = {
        {"ry 0 becomes rx", Bytes({9, 0, 0, 3, 0}), Bytes({9, 0, 0, 3, 3})},
        {"grid 0 becomes 8", Bytes({2, 0, 5, 1, 2}), Bytes({2, 8, 5, 1, 2})},
        {"compiler's form stays", Bytes({10, 1, 2, 3, 3}), Bytes({10, 1, 2, 3, 3})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Row 1 is replaced each pass, and the editor is rebuilt so it reads the new bytes.
        Add(1, "Normalizzato", c.stored);
        editor_.reset();
        TSymbolEditor& ed = Editor();
        ed.Show();
        EXPECT_EQ(ed.Rows()[0].Schema, c.expected);
        // Only a code that showing actually changed counts as pending, and closing writes that
        // changed form back.
        EXPECT_EQ(ed.Pending(), c.stored != c.expected);
        EXPECT_TRUE(ed.Close().Ok());
        EXPECT_EQ(StoredSchema(1), c.expected);
    }
}

// The painting reads shared symbols through caches: a stored edit shows at the next paint.
TEST_F(SymbolEditorTest, TheDrawingShowsAStoredSharedSymbolAtTheNextPaint)
{
    TRecordingCanvas sheet;
    // The sheet draws through the same symbol source as the editor, so both use the same caches.
    TDraw draw(&sheet, settings_, &source_);
    const auto paint = [&] {
        sheet.records.clear();
        draw.DrawSymbol(ArticleSymbol(&source_, 10, 0), 0, "AMP", 200, 100);
        std::vector<TPoint> lines;
        for (const auto& r : sheet.Of(TOp::LineTo)) lines.push_back(r.points[0]);
        return lines;
    };
    const std::vector<TPoint> before = paint();
    ASSERT_EQ(before.size(), 5u);  // two leads of the article, three sides of symbol 1

    TSymbolEditor& ed = Editor();
    ed.Show();
    ed.SetMemo("<moveto x='-1'/><lineto x='1'/>");
    ed.Render();
    EXPECT_EQ(paint(), before);  // previewed only: the library still has the triangle
    ASSERT_TRUE(ed.Close().Ok());
    const std::vector<TPoint> after = paint();
    ASSERT_EQ(after.size(), 3u);
    // Worked example: lineto x = 1 at 8 pixels per unit lands 8 pixels right of the symbol placed
    // at x = 200, at 208.
    EXPECT_NE(std::find(after.begin(), after.end(), TPoint{208, 100}), after.end());
}

TEST_F(SymbolEditorTest, NumberAndDescriptionAreStoredWithTheRow)
{
    TSymbolEditor& ed = Editor();
    ed.Show();
    // Changing the number moves the row: once closed, number 1 is gone and number 5 carries the
    // new description and the unchanged schema.
    ed.SetIdsText("5");
    ed.SetDescription("Triangolo rinumerato");
    EXPECT_TRUE(ed.Pending());
    ASSERT_TRUE(ed.Close().Ok());
    EXPECT_FALSE(lib_.FindSharedSymbol(1).has_value());
    const auto moved = lib_.FindSharedSymbol(5);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->Description, "Triangolo rinumerato");
    EXPECT_EQ(moved->Schema, original_.Schema);
}

TEST_F(SymbolEditorTest, AWrongNumberKeepsTheRowAndItsEdit)
{
    struct TCase {
        const char* text;
        TSymbolStoreFailure failure;
        const char* message;
    };
    const std::vector<TCase> cases = {
        {"x1", TSymbolStoreFailure::IdsInvalid, "'x1' non è un numero intero valido"},
        {"", TSymbolStoreFailure::IdsInvalid, "'' non è un numero intero valido"},
        {"2", TSymbolStoreFailure::IdsTaken, "Esiste già un simbolo con il numero 2"},
    };
    // Number 2 exists, so typing "2" for row 1 collides with it.
    Add(2, "Secondo", CompileSymbol("<ellipse rx='2'/>"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        editor_.reset();
        TSymbolEditor& ed = Editor();
        ed.Show();
        ed.SetIdsText(c.text);
        ed.SetDescription("cambiata");
        // A number that cannot be stored refuses the row change: the row stays current, with its
        // typed text and its pending edit.
        const TSymbolStoreResult moved = ed.SelectRow(1);
        EXPECT_EQ(moved.failure, c.failure);
        EXPECT_EQ(moved.message, c.message);
        EXPECT_EQ(ed.Current(), 0);
        EXPECT_EQ(ed.IdsText(), c.text);
        EXPECT_TRUE(ed.Pending());
        // Closing drops what cannot be stored; both rows stay as they were.
        EXPECT_EQ(ed.Close().failure, c.failure);
        EXPECT_EQ(lib_.FindSharedSymbol(1), original_);
        EXPECT_EQ(lib_.FindSharedSymbol(2)->Description, "Secondo");
    }
}

TEST_F(SymbolEditorTest, ALibraryThatRefusesTheWriteIsReported)
{
    TSymbolEditor& ed = Editor();
    ed.Show();
    // The rendered edit is pending, so Close has to write it.
    ed.SetMemo("<pad/>");
    ed.Render();
    {
        // Another program holds the file locked.
        TSqlDatabase other(Copy().string(), TSqlOpen::ReadWrite);
        // The exclusive transaction with a write keeps the file locked for as long as the other
        // connection stays in this scope.
        TSqlTransaction lock(other, TSqlTransaction::Exclusive);
        other.Exec("UPDATE taSymbols SET Description = Description");
        // Close runs while the lock is held, so the write fails.
        const TSymbolStoreResult result = ed.Close();
        EXPECT_EQ(result.failure, TSymbolStoreFailure::WriteFailed);
        // Said in the user's words, SQLite's English left out.
        EXPECT_EQ(result.message, "Impossibile salvare il simbolo nella libreria '" +
                                      Copy().string() +
                                      "': la libreria è in uso da un altro programma");
    }
    // Once the other connection has left scope, row 1 still equals the baseline: the failed write
    // changed nothing.
    EXPECT_EQ(lib_.FindSharedSymbol(1), original_);
    // A failed close still drops the edit; nothing stays pending.
    EXPECT_FALSE(ed.Pending());
}

TEST_F(SymbolEditorTest, ALibraryWithoutSharedSymbolsShowsAnEmptyEditor)
{
    // The fixture's only shared symbol is removed, leaving the list empty.
    ASSERT_TRUE(lib_.DeleteSharedSymbol(1)) << lib_.Error();
    TSymbolEditor& ed = Editor();
    ed.Show();
    // -1 means no row is selected.
    EXPECT_EQ(ed.Current(), -1);
    EXPECT_EQ(ed.Memo(), "");
    EXPECT_EQ(ed.IdsText(), "");
    // With no row, Show still clears the preview and draws nothing else.
    ASSERT_EQ(canvas_.records.size(), 1u);
    // A text typed with no row still previews, and there is nothing to store.
    ed.SetMemo("<pad/>");
    ed.Render();
    // The default pad draws as one filled square.
    EXPECT_EQ(canvas_.Of(TOp::FillRect).size(), 1u);
    EXPECT_FALSE(ed.Pending());
    EXPECT_TRUE(ed.Close().Ok());
    EXPECT_TRUE(lib_.SharedSymbols().empty());
}

}  // namespace
