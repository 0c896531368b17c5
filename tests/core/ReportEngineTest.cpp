// The report engine on a recording printer: units, margins, column sets, rows, page breaks,
// clipping, rules, documents and the preview window's arithmetic.
#include <gtest/gtest.h>

#include "FakeReportPrinter.h"
#include "report/Preview.h"

namespace cavora {
namespace {

using test::TFakeReportPrinter;
using test::TFakeSheet;
using test::TSheetText;

// A page of about 210 x 297 mm at exactly the given pixels per millimetre.
TFakeReportPrinter A4(double pxPerMm)
{
    TFakeReportPrinter printer;
    const int w = static_cast<int>(210 * pxPerMm);
    const int h = static_cast<int>(297 * pxPerMm);
    const int dpi = static_cast<int>(pxPerMm * 25.4);
    printer.metrics = {w, h, w / pxPerMm, h / pxPerMm, dpi, dpi};
    return printer;
}

// An engine on a first page in millimetres with 5 mm margins: 200 mm of printable width.
struct TEngine {
    explicit TEngine(double pxPerMm = 10) : printer(A4(pxPerMm)), engine(printer)
    {
        engine.Preview = true;
        engine.BeginDoc("job");
        StartPage(engine);
    }
    static void StartPage(TxPreview& e)
    {
        e.NewPage();
        e.SetUnit(TUnit::unMM);
        e.SetMargins(5, 5, 5, 5);
    }
    TFakeSheet& Sheet(size_t page = 0) { return printer.Page(page); }

    TFakeReportPrinter printer;
    TxPreview engine;
};

// ---- Column sets ----------------------------------------------------------------------------

TEST(ReportColumns, BoundariesFromWidthsAndFillColumns)
{
    struct TCase {
        const char* name;
        double pxPerMm;
        std::vector<double> widths;
        std::vector<int> expectedPx;  // absolute device pixels, margin included
    };
    const TCase cases[] = {
        // 0, 25, 160, 200 mm from the left margin (5 mm = 50 px): the fill column gets 135.
        {"one fill column", 10, {0, 25, -1, 40}, {50, 300, 1650, 2050}},
        // 169 mm left for two fill columns: 84 each, the half millimetre dropped.
        {"two fill columns share equally", 10, {0, 31, -1, -1}, {50, 360, 1200, 2040}},
        // The first boundary is a position, and it counts among the fixed widths.
        {"first boundary inset", 10, {10, 20, -1}, {150, 350, 2050}},
        {"no fill column", 10, {0, 30, 40}, {50, 350, 750}},
        // 2.5 px/mm: margin trunc(12.5) = 12, printable 200.4 mm, fill trunc(135.4) = 135;
        // every boundary truncated from the previous one: 12 + 62.5, 74 + 337.5, 411 + 100.
        {"truncated at each step", 2.5, {0, 25, -1, 40}, {12, 74, 411, 511}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEngine t(c.pxPerMm);
        const int set = t.engine.SetColumns(0, c.widths, std::vector<int>(c.widths.size(), 0));
        const TxPreviewColumn* columns = t.engine.Columns(set);
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(columns->n, static_cast<int>(c.widths.size()));
        EXPECT_EQ(columns->x, c.expectedPx);
    }
}

TEST(ReportColumns, SetsAreNumberedInOrderWithInsetAndFormats)
{
    TEngine t(2.5);
    EXPECT_EQ(t.engine.SetColumns(7, {0, 25, -1, 40}, {1, 0, 16, 2}), 0);
    EXPECT_EQ(t.engine.SetColumns(0, {0, 50}, {3, 1}), 1);
    EXPECT_EQ(t.engine.ColumnSetCount(), 2);
    const TxPreviewColumn* first = t.engine.Columns(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->p, 2);  // trunc(1 mm x 2.5)
    EXPECT_EQ((std::vector<int>{first->f[1], first->f[2], first->f[3]}),
              (std::vector<int>{0, kTextWordBreak, kTextRight}));
    const TxPreviewColumn* second = t.engine.Columns(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->p, 7);  // trunc(7.5)
    EXPECT_EQ(second->f[1], kTextCenter);
    EXPECT_EQ(t.engine.Columns(2), nullptr);
    EXPECT_EQ(t.engine.Columns(-1), nullptr);
}

// ---- Rows -----------------------------------------------------------------------------------

// Set 0: columns of 30, 40 and 50 mm with a 1 mm inset, at 10 px/mm; font 35 px high.
struct TRowEngine : TEngine {
    TRowEngine()
    {
        engine.SetColumns(0, {0, 30, 40, 50}, {1, 0, 0, 0});
        engine.SetY(20);
    }
    int line = engine.PageFont().height;
};

TEST(ReportRows, CellsSplitAtVerticalTabsWithLineBreaksInside)
{
    TRowEngine t;
    const int top = 50 + 200;
    const int height = t.engine.TextLine("a\vb\nc\vd", 0);
    EXPECT_EQ(height, 2 * t.line / 10);
    EXPECT_EQ(t.engine.GetY(), (200 + 2 * t.line) / 10);

    const std::vector<TSheetText>& texts = t.Sheet().texts;
    ASSERT_EQ(texts.size(), 3u);
    // Boxes between the boundaries less the inset, all as high as the tallest cell.
    EXPECT_EQ(texts[0].box, (TRect{60, top, 340, top + 2 * t.line}));
    EXPECT_EQ(texts[1].box, (TRect{360, top, 740, top + 2 * t.line}));
    EXPECT_EQ(texts[2].box, (TRect{760, top, 1240, top + 2 * t.line}));
    EXPECT_EQ(texts[0].text, "a");
    EXPECT_EQ(t.Sheet().Layout(texts[1].box.Width(), texts[1].text, texts[1].format),
              (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(texts[2].text, "d");
}

TEST(ReportRows, CellCountsAgainstColumns)
{
    struct TCase {
        const char* text;
        std::vector<std::string> drawn;
        int lines;
    };
    const TCase cases[] = {
        {"", {""}, 0},                                  // one empty cell, no height
        {"a", {"a"}, 1},                                // missing cells leave columns empty
        {"a\v\vc", {"a", "", "c"}, 1},                  // an empty cell between
        {"a\vb\vc\vd\ve", {"a", "b", "c"}, 1},          // cells beyond the last column dropped
        {"a\vb\v", {"a", "b", ""}, 1},                  // text after the last separator
        {"x\v\n\n", {"x", "\n\n"}, 3},                  // trailing line breaks count as lines
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        TRowEngine t;
        const int before = t.engine.GetY();
        const int height = t.engine.TextLine(c.text, 0);
        std::vector<std::string> drawn;
        for (const TSheetText& text : t.Sheet().texts) drawn.push_back(text.text);
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(height, c.lines * t.line / 10);
        EXPECT_EQ(t.engine.GetY(), before + c.lines * t.line / 10);
    }
}

TEST(ReportRows, RowIsAsHighAsItsTallestWrappedCell)
{
    TEngine t;
    t.engine.SetColumns(0, {0, 25, -1, 40}, {1, 0, kTextWordBreak, kTextRight});
    t.engine.SetY(0);
    const int line = t.engine.PageFont().height;
    // The fill column holds 1330 px: about 76 characters of 17 px per line.
    const std::string words(50, 'w');
    const int height = t.engine.TextLine("label\v" + words + " " + words + " " + words + "\v9", 0);
    EXPECT_EQ(height, 3 * line / 10);
    for (const TSheetText& text : t.Sheet().texts) EXPECT_EQ(text.box.Height(), 3 * line);
    // Without word breaking the same text stays on one line.
    t.engine.SetColumns(1, {0, 25, -1, 40}, {1, 0, 0, kTextRight});
    EXPECT_EQ(t.engine.TextLine("label\v" + words + " " + words + "\v9", 1), line / 10);
}

TEST(ReportRows, MissingSetDrawsNothing)
{
    TRowEngine t;
    for (int set : {-1, 1, 50}) {
        EXPECT_EQ(t.engine.TextLine("a\vb", set), 0);
        t.engine.DrawLine(0, 100, set);
    }
    EXPECT_EQ(t.engine.GetY(), 20);
    EXPECT_TRUE(t.Sheet().texts.empty());
    EXPECT_TRUE(t.Sheet().DrawnLines().empty());
    EXPECT_EQ(t.Sheet().measures, 0);
}

// ---- Page breaks ----------------------------------------------------------------------------

// A page layout as a report draws it: new page, units, margins, the column sets appended again
// (which may move the stored ones) and the line position.
struct TBreakingEngine : TEngine {
    TBreakingEngine()
    {
        AddSets(engine);
        engine.OnNewPage = [this](TxPreview& sender) {
            ++breaks;
            StartPage(sender);
            for (int i = 0; i < 20; ++i) AddSets(sender);
            sender.SetY(21);
        };
    }
    static void AddSets(TxPreview& e) { e.SetColumns(0, {0, 30, 40}, {1, 0, 0}); }
    int breaks = 0;
};

TEST(ReportPageBreak, RowCrossingTheBottomMarginGoesToANewPageOnce)
{
    TBreakingEngine t;
    const int line = t.engine.PageFont().height;  // 35 px
    // The bottom margin lies at 2970 - 50 = 2920 px. A row from 2900 px crosses it.
    t.engine.SetY(285);
    EXPECT_EQ(t.engine.TextLine("a\vb", 0), line / 10);
    EXPECT_EQ(t.breaks, 1);
    EXPECT_EQ(t.engine.PageNumber(), 2);
    EXPECT_TRUE(t.Sheet(0).texts.empty());
    ASSERT_EQ(t.Sheet(1).texts.size(), 2u);
    EXPECT_EQ(t.Sheet(1).texts[0].box, (TRect{60, 260, 340, 260 + line}));
    EXPECT_EQ(t.Sheet(1).texts[1].box, (TRect{360, 260, 740, 260 + line}));
    EXPECT_EQ(t.engine.GetY(), (210 + line) / 10);
}

TEST(ReportPageBreak, RowEndingOnTheBottomMarginStays)
{
    TBreakingEngine t;
    const int line = t.engine.PageFont().height;  // 35 px
    t.engine.SetY(283.5);                         // 2885 px: the row ends on 2920 px
    t.engine.TextLine("x", 0);
    EXPECT_EQ(t.breaks, 0);
    EXPECT_EQ(t.Sheet(0).TextsOf("x").at(0).box.bottom, 2885 + line);
    t.engine.TextLine("y", 0);
    EXPECT_EQ(t.breaks, 1);
    EXPECT_EQ(t.Sheet(1).TextsOf("y").size(), 1u);
}

TEST(ReportPageBreak, WithoutHandlerTheRowStaysWhereItIs)
{
    TEngine t;
    t.engine.SetColumns(0, {0, 30}, {0, 0});
    t.engine.SetY(290);
    EXPECT_GT(t.engine.TextLine("low", 0), 0);
    EXPECT_EQ(t.engine.PageNumber(), 1);
    ASSERT_EQ(t.Sheet(0).texts.size(), 1u);
    EXPECT_EQ(t.Sheet(0).texts[0].box.top, 2950);
}

// ---- Units, margins, clipping ---------------------------------------------------------------

TEST(ReportUnits, MillimetresNeedASheet)
{
    TFakeReportPrinter printer = A4(10);
    TxPreview engine(printer);
    engine.Preview = true;
    engine.BeginDoc();
    engine.SetUnit(TUnit::unMM);
    EXPECT_EQ(engine.Unit(), TUnit::unPixel);
    EXPECT_EQ(engine.ScaleX(), 1.0f);
    engine.NewPage();
    engine.SetUnit(TUnit::unMM);
    EXPECT_EQ(engine.Unit(), TUnit::unMM);
    EXPECT_FLOAT_EQ(engine.ScaleX(), 10.0f);
    EXPECT_FLOAT_EQ(engine.ScaleY(), 10.0f);
    engine.SetUnit(TUnit::unPixel);
    EXPECT_EQ(engine.Unit(), TUnit::unPixel);
    EXPECT_EQ(engine.ScaleY(), 1.0f);
}

TEST(ReportUnits, MarginsPositionsAndPageSizeTruncate)
{
    TEngine t(2.5);  // 525 x 742 px
    t.engine.SetMargins(5, 3, 5, 7);  // 12, 7, 12, 17 px
    EXPECT_DOUBLE_EQ(t.engine.GetPageWidth(), (525 - 24) / 2.5);
    EXPECT_DOUBLE_EQ(t.engine.GetPageHeight(), (742 - 24) / 2.5);
    EXPECT_EQ(t.engine.PxX(1.9), 16);  // trunc(12 + 4.75)
    EXPECT_EQ(t.engine.PxY(1.9), 11);  // trunc(7 + 4.75)
    t.engine.SetY(21);                 // trunc(7 + 52.5) = 59
    EXPECT_EQ(t.engine.GetY(), 20);    // trunc(52 / 2.5)
}

TEST(ReportClip, DistancesFromThePrintablePageEdges)
{
    TEngine t;
    t.engine.SetMargins(5, 5, 5, 5);
    t.engine.ClipRect(6, 26, 6, 11);
    t.engine.ClipRect();
    const std::vector<test::TRecord> clips = t.Sheet().canvas.Of(test::TOp::Clip);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].rect, (TRect{60, 260, 2040, 2860}));
    EXPECT_EQ(clips[1].rect, TRect{});  // lifted

    // Without a sheet nothing happens; the end of a preview lifts a clip still set.
    TFakeReportPrinter printer = A4(10);
    TxPreview engine(printer);
    engine.Preview = true;
    engine.BeginDoc();
    engine.ClipRect(1, 1, 1, 1);
    engine.NewPage();
    EXPECT_TRUE(printer.Page(0).canvas.Of(test::TOp::Clip).empty());
    engine.ClipRect(1, 1, 1, 1);
    engine.EndDoc();
    const std::vector<test::TRecord> ended = printer.Page(0).canvas.Of(test::TOp::Clip);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].rect, TRect{});
    EXPECT_TRUE(printer.recordingClosed);
}

// ---- Lines, rectangles, text ----------------------------------------------------------------

TEST(ReportDrawing, RectangleIsFourLinesAndPenWidthIsRestored)
{
    TEngine t;
    t.Sheet().canvas.pen.width = 3;
    t.engine.DrawRect(0, 0, 100, 19, 1);
    const std::vector<test::TSheetLine> lines = t.Sheet().DrawnLines();
    ASSERT_EQ(lines.size(), 4u);
    const TPoint tl{50, 50}, tr{1050, 50}, br{1050, 240}, bl{50, 240};
    const std::pair<TPoint, TPoint> expected[] = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].from, expected[i].first) << i;
        EXPECT_EQ(lines[i].to, expected[i].second) << i;
        EXPECT_EQ(lines[i].pen.width, 1) << i;
    }
    EXPECT_EQ(t.Sheet().canvas.pen.width, 3);

    t.engine.DrawLine(1, 2, 3, 4);  // width 0 keeps the pen as it is
    ASSERT_EQ(t.Sheet().DrawnLines().size(), 5u);
    EXPECT_EQ(t.Sheet().DrawnLines()[4].from, (TPoint{60, 70}));
    EXPECT_EQ(t.Sheet().DrawnLines()[4].to, (TPoint{80, 90}));
    EXPECT_EQ(t.Sheet().DrawnLines()[4].pen.width, 3);
}

TEST(ReportDrawing, ColumnRulesAtInnerBoundariesOnly)
{
    TEngine t;
    const int set = t.engine.SetColumns(0, {0, 25, -1, 40}, {0, 0, 0, 0});
    t.engine.DrawLine(10, 30, set);
    const std::vector<test::TSheetLine> lines = t.Sheet().DrawnLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, (TPoint{300, 150}));
    EXPECT_EQ(lines[0].to, (TPoint{300, 350}));
    EXPECT_EQ(lines[1].from, (TPoint{1650, 150}));
    EXPECT_EQ(lines[1].to, (TPoint{1650, 350}));
}

TEST(ReportDrawing, TextAtAPointAndInABox)
{
    TEngine t;
    t.engine.TextOutA(195, 289, "versione", kAlignRight);
    ASSERT_EQ(t.Sheet().textOuts.size(), 1u);
    EXPECT_EQ(t.Sheet().textOuts[0].x, 2000);
    EXPECT_EQ(t.Sheet().textOuts[0].y, 2940);
    EXPECT_EQ(t.Sheet().textOuts[0].align, kAlignRight);

    const int line = t.engine.PageFont().height;
    const int height = t.engine.DrawTextA(10, 20, 30, "one\ntwo", kTextCenter);
    EXPECT_EQ(height, 2 * line / 10);
    ASSERT_EQ(t.Sheet().texts.size(), 1u);
    EXPECT_EQ(t.Sheet().texts[0].box, (TRect{150, 250, 450, 250 + 2 * line}));
    EXPECT_EQ(t.Sheet().texts[0].format, kTextCenter);
}

// ---- Documents ------------------------------------------------------------------------------

TEST(ReportDocument, PreviewRecordsPagesWithThePageFont)
{
    TFakeReportPrinter printer = A4(10);  // 254 dpi
    TxPreview engine(printer);
    engine.Preview = true;
    engine.SetPageFont("Arial", 10);
    EXPECT_TRUE(engine.BeginDoc("t"));
    EXPECT_EQ(engine.PageNumber(), 0);
    EXPECT_EQ(engine.GetSheet(), nullptr);
    for (int i = 0; i < 3; ++i) engine.NewPage();
    EXPECT_EQ(engine.PageNumber(), 3);
    engine.EndDoc();
    EXPECT_EQ(engine.GetSheet(), nullptr);
    ASSERT_EQ(printer.RecordedPages(), 3);
    EXPECT_FALSE(printer.jobStarted);
    for (const auto& page : printer.recorded) {
        EXPECT_EQ(page->canvas.font.face, "Arial");
        EXPECT_EQ(page->canvas.font.height, 35);  // 10 pt at 254 dpi
    }
    EXPECT_TRUE(engine.Execute());
    EXPECT_EQ(printer.shows, 1);

    engine.BeginDoc();
    EXPECT_EQ(engine.PageNumber(), 0);
}

TEST(ReportDocument, DirectPrintingGoesToTheJob)
{
    TFakeReportPrinter printer = A4(10);
    TxPreview engine(printer);
    EXPECT_TRUE(engine.BeginDoc("Cavora - a.kvx"));
    EXPECT_EQ(printer.jobTitle, "Cavora - a.kvx");
    engine.NewPage();
    engine.NewPage();
    EXPECT_EQ(engine.GetSheet(), printer.jobPages.back().get());
    engine.EndDoc();
    EXPECT_TRUE(printer.jobEnded);
    EXPECT_EQ(printer.jobPages.size(), 2u);
    EXPECT_EQ(printer.RecordedPages(), 0);
    // Nothing recorded: nothing to show.
    EXPECT_FALSE(engine.Execute());
    EXPECT_EQ(printer.shows, 0);

    TFakeReportPrinter refusing;
    refusing.refuseJob = true;
    TxPreview refused(refusing);
    EXPECT_FALSE(refused.BeginDoc("x"));
}

TEST(ReportDocument, ExecuteIsFalseWhenClosedOrFailing)
{
    struct TCase {
        const char* name;
        bool showResult;
        bool throws;
        bool expected;
    };
    const TCase cases[] = {
        {"confirmed", true, false, true},
        {"closed", false, false, false},
        {"failed", true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeReportPrinter printer = A4(10);
        printer.showResult = c.showResult;
        printer.throwOnShow = c.throws;
        TxPreview engine(printer);
        engine.Preview = true;
        engine.BeginDoc();
        engine.NewPage();
        engine.EndDoc();
        EXPECT_EQ(engine.Execute(), c.expected);
        EXPECT_EQ(printer.shows, 1);
    }
}

// ---- The preview window's arithmetic ----------------------------------------------------------

TEST(ReportPreviewWindow, PageRectFitsZoomsAndCentres)
{
    struct TCase {
        int cw, ch, zoom;
        TRect expected;
    };
    // A page of 1000 x 2000 px; the fit factor is min(500/1000, 400/2000) = 0.2.
    const TCase cases[] = {
        {520, 420, kPreviewDefaultZoom, {160, 10, 360, 410}},  // centred both ways
        {520, 420, 0, {235, 160, 285, 260}},                   // a quarter
        {520, 420, 7, {60, 10, 460, 810}},                     // too high: at 10
        {430, 420, 7, {15, 10, 415, 810}},                     // 30 px to spare: centred
        {419, 420, 7, {10, 10, 410, 810}},                     // 19 px to spare: at 10
        {520, 420, 99, {60, 10, 460, 810}},                    // past the last step
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cw << "x" << c.ch << " zoom " << c.zoom);
        EXPECT_EQ(PreviewPageRect(1000, 2000, c.cw, c.ch, c.zoom), c.expected);
    }
}

TEST(ReportPreviewWindow, PagesToPrint)
{
    EXPECT_EQ(PreviewPagesToPrint(1, 2, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(PreviewPagesToPrint(2, 2, 3), (std::vector<int>{2}));
    EXPECT_TRUE(PreviewPagesToPrint(3, 2, 3).empty());
    EXPECT_EQ(PreviewPagesToPrint(0, 9, 3), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace cavora
