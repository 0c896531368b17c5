/*
 * Exercises the schematic painter by letting it draw onto a recording canvas and checking the
 * records it leaves: ops, points, rectangles, texts, pens, brushes and fonts. PainterFixture ties
 * settings, the recording canvas and an in-memory symbol library into one TDraw with a
 * TSchematicPainter on it. It also builds graphs of nodes and cables, which Paint hands to
 * FormPaint. The tests cover the grid, components, pins, texts, pages, test points, cable pens,
 * ends, labels and straightening, and fitting the view with ZoomAll. For partial paints, helpers
 * turn records into primitives with their start points, estimate the pixels each can reach, and
 * require a paint clipped to a dirty rectangle to draw there exactly what a full paint draws.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RecordingCanvas.h"
#include "app/Settings.h"
#include "signals/PinSignals.h"
#include "editor/PaintBounds.h"
#include "editor/Painter.h"
#include "model/DocumentText.h"
#include "model/Graph.h"
#include "text/NumberFormat.h"

using namespace cavora;
using namespace cavora::test;

namespace {

// Each test builds its graph with the helpers below, adjusts settings or draw, paints and reads
// canvas.records. Records pile up across paints, so tests clear them before painting again.
struct PainterFixture : ::testing::Test {
    TSettings settings;
    TRecordingCanvas canvas;
    TMemorySymbols symbols;
    // Members are built in declaration order, so settings, canvas and symbols exist before draw
    // takes them, and draw exists before painter is built on it; moving these fields would hand
    // over objects not yet constructed.
    TDraw draw{&canvas, settings, &symbols};
    // The pin test expects TSchematicPainter::Of(draw) to return this painter, while a TDraw built
    // without one paints every pad grey.
    TSchematicPainter painter{draw};
    graph g;

    // The grid is off by default so the records hold only what the graph draws; the grid tests
    // switch it on themselves.
    PainterFixture() { settings.grid = false; }

    node* AddNode(int type, int x, int y, int id = 0, const std::string& text = "")
    {
        // The graph takes the node over through the unique_ptr; the returned pointer is what tests
        // use to edit, select or connect it.
        return g.AddNode(std::make_unique<TGDNode>(type, x, y, id, text));
    }
    node* AddComponent(int article, int x, int y, int r = 0, std::vector<int> marks = {})
    {
        // The id slot of a component carries its article number, the key the symbol library is
        // searched by; a number with no article in the library gives the outlined unknown box.
        node* v = AddNode(kNodeComponent, x, y, article);
        // SetR turns the symbol: with r = 2 a pad at x = 1 lands eight pixels to the left of the
        // node instead of to the right, as the cable-ends test checks.
        v->Element().SetR(r);
        // Pins are created from the marks alone, so a pad beyond marks.size() has no pin and an
        // empty list leaves the component without pins.
        v->Element().ResetPins(static_cast<int>(marks.size()));
        // A mark of n stands for one radio row within limits and n outside them, as a run
        // leaves them; -1 for a pin without rows.
        for (size_t i = 0; i < marks.size(); ++i) {
            TPin& pin = v->Element().pins[i];
            pin.mark = marks[i];
            // Mark 2, for example, pushes rows at 100 (within limits), 101 and 102 (both out);
            // mark 0 pushes only the 100 row and mark -1 pushes nothing, since k runs from 0 up to
            // the mark.
            for (int k = 0; k <= marks[i]; ++k) pin.signals.push_back(Row(100 + k, k > 0));
        }
        return v;
    }
    static TXS Row(double f, bool out)
    {
        // Only the frequency and the out flag are set, the flag stored as 1 or 0.
        TXS row;
        row.f = f;
        row.out = out ? 1 : 0;
        return row;
    }
    edge* AddCable(node* from, int fromPin, node* to, int toPin, std::vector<TPoint> points,
                   double length = 0, int id = 0)
    {
        // The points go in as a count and a pointer into the local vector; tests pass placeholder
        // first and last points, which drawing the cable replaces with the pin positions.
        return g.AddEdge(from, to,
                         std::make_unique<TGDEdge>(fromPin, toPin, static_cast<int>(points.size()),
                                                   points.data(), length, id));
    }
    void Paint(int page = 0, int width = 0, int height = 0)
    {
        // Page 1 is the analysis page that colours pins; the grid tests pass a width and height,
        // the others rely on the defaults.
        TPaintOptions options;
        options.sidePanelPage = page;
        options.width = width;
        options.height = height;
        FormPaint(draw, g, options);
    }
};

// A grid line or dot: a MoveTo followed by its LineTo.
struct TSegment {
    TPoint a;
    TPoint b;
    // The pen in force at the LineTo, the one that drew the line or dot.
    TPen pen;
};

std::vector<TSegment> Segments(const TRecordingCanvas& canvas)
{
    std::vector<TSegment> out;
    // Each MoveTo immediately followed by a LineTo forms one segment; a LineTo continuing from an
    // earlier LineTo, as symbol lines may, is skipped. The i + 1 bound also keeps an empty record
    // list from being read past its end.
    for (size_t i = 0; i + 1 < canvas.records.size(); ++i) {
        const TRecord& m = canvas.records[i];
        const TRecord& l = canvas.records[i + 1];
        if (m.op == TOp::MoveTo && l.op == TOp::LineTo)
            out.push_back({m.points[0], l.points[0], l.pen});
    }
    return out;
}

}  // namespace

// ---- Grid -----------------------------------------------------------------------------------

TEST_F(PainterFixture, LineGridThinsOutByFivesAndMarksEveryFifthLine)
{
    // The grid thins by factors of five as zoom drops; each case gives the expected first line and
    // line count per axis.
    settings.grid = true;
    // At zoom 1 with no scroll the step is 8, and a 100 x 60 window gets x lines -8..104 (15) and
    // y lines -8..64 (10). Scrolling by (13, -21) shifts these to x 0..120 (16) and y -24..40 (9).
    // At zoom 0.5 the step grows to 40 and at 0.15 to 200; there every line is minor, so majors is
    // false.
    const struct {
        double zoom; TPoint scroll; int width; int height;
        int step; int firstX; size_t countX; int firstY; size_t countY; bool majors;
    } cases[] = {
        {1, {0, 0}, 100, 60, 8, -8, 15, -8, 10, true},
        {1, {13, -21}, 100, 60, 8, 0, 16, -24, 9, true},
        {0.5, {0, 0}, 100, 60, 40, -40, 7, -40, 5, false},
        {0.15, {0, 0}, 300, 60, 200, -200, 12, -200, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        // The canvas is shared by all cases, so each starts with no records.
        canvas.records.clear();
        draw.zoom = c.zoom;
        draw.scroll = c.scroll;
        Paint(0, c.width, c.height);
        const auto segments = Segments(canvas);
        // Vertical lines come first in x order, then horizontal lines in y order, so the index
        // alone tells which line and where.
        ASSERT_EQ(segments.size(), c.countX + c.countY);
        for (size_t i = 0; i < segments.size(); ++i) {
            const TSegment& s = segments[i];
            const bool vertical = i < c.countX;
            const int world = vertical ? c.firstX + c.step * static_cast<int>(i)
                                       : c.firstY + c.step * static_cast<int>(i - c.countX);
            // Only the coordinate across the line is compared; its ends depend on the window size.
            const TPoint at =
                vertical ? draw.WorldToScreen(world, 0) : draw.WorldToScreen(0, world);
            if (vertical) {
                EXPECT_EQ(s.a.x, at.x);
                EXPECT_EQ(s.b.x, at.x);
            } else {
                EXPECT_EQ(s.a.y, at.y);
                EXPECT_EQ(s.b.y, at.y);
            }
            // With step 8 a major line falls every 40 world units: -8 and 8 are minor, 0 and 40
            // major.
            const bool major = c.majors && world % (5 * c.step) == 0;
            EXPECT_EQ(s.pen.color, major ? kGridMajorColor : kGridMinorColor) << world;
            EXPECT_EQ(s.pen.width, 1);
            EXPECT_EQ(s.pen.style, TPenStyle::Solid);
        }
    }
}

TEST_F(PainterFixture, DotGridTestsEveryDotForTheMajorColour)
{
    settings.grid = true;
    settings.gridLine = false;
    // Seven dots per axis give 49. At zoom 1 and size 40 they run -8..40 by 8. At zoom 0.5 the
    // 100-pixel window spans 200 world units and the step of 8 thins to 40, giving -40..200.
    // Either way, the dots at multiples of five steps on both axes are at 0 and the next major on
    // each axis, four in all.
    const struct { double zoom; int size; size_t dots; int step; } cases[] = {
        {1, 40, 49, 8},     // -8 .. 40 both ways
        {0.5, 100, 49, 40}, // -40 .. 200, thinned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        canvas.records.clear();
        draw.zoom = c.zoom;
        Paint(0, c.size, c.size);
        const auto dots = Segments(canvas);
        ASSERT_EQ(dots.size(), c.dots);
        size_t majors = 0;
        for (const TSegment& d : dots) {
            // A dot is a zero-length line drawn with a 3-wide pen.
            EXPECT_EQ(d.a, d.b);
            EXPECT_EQ(d.pen.width, 3);
            // Dividing by zoom turns the screen position back into world units, taking the view as
            // unscrolled.
            const int x = static_cast<int>(d.a.x / c.zoom);
            const int y = static_cast<int>(d.a.y / c.zoom);
            EXPECT_EQ(x % c.step, 0);
            // A dot is major only when both coordinates are multiples of five steps, so a major
            // column crossing a minor row stays minor.
            const bool major = x % (5 * c.step) == 0 && y % (5 * c.step) == 0;
            EXPECT_EQ(d.pen.color, major ? kGridMajorColor : kGridMinorColor) << x << "," << y;
            majors += major;
        }
        EXPECT_EQ(majors, 4u);
    }
}

TEST_F(PainterFixture, GridNeedsTheSettingAndTheToggleAndAnEmptyGraphPaintsOnlyTheGrid)
{
    settings.grid = true;
    // With both switches on and nothing in the graph, only grid MoveTo and LineTo records appear.
    Paint(0, 50, 50);
    ASSERT_FALSE(canvas.records.empty());
    for (const TRecord& r : canvas.records)
        EXPECT_TRUE(r.op == TOp::MoveTo || r.op == TOp::LineTo);

    canvas.records.clear();
    TPaintOptions off;
    // The per-paint toggle alone turns the grid off while settings.grid is still set.
    off.gridToggle = false;
    off.width = off.height = 50;
    FormPaint(draw, g, off);
    EXPECT_TRUE(canvas.records.empty());

    // The setting alone also turns it off under the default toggle.
    settings.grid = false;
    Paint(0, 50, 50);
    EXPECT_TRUE(canvas.records.empty());
}

// ---- Nodes ----------------------------------------------------------------------------------

TEST_F(PainterFixture, OverloadedComponentIsRedAndSelectionDotsThePen)
{
    // One line from the node's origin to x = 2, which lands 16 pixels right of the node at (10,
    // 10), at (26, 10).
    symbols.AddArticle(1, "<moveto/><lineto x='2'/>");
    // Any nonzero overload turns the pen red and selection makes it dotted; the two combine
    // independently.
    const struct { bool selected; int overload; TColor color; TPenStyle style; } cases[] = {
        {false, 0, kColorBlack, TPenStyle::Solid},
        {true, 0, kColorBlack, TPenStyle::Dot},
        {false, 1, kColorRed, TPenStyle::Solid},
        {true, 7, kColorRed, TPenStyle::Dot},
    };
    for (const auto& c : cases) {
        // The graph and selection are rebuilt per case so only one component is painted and no
        // selection carries over.
        g.Clear();
        g.selection.Clear();
        canvas.records.clear();
        node* v = AddComponent(1, 10, 10);
        v->Element().overload = c.overload;
        if (c.selected) g.selection.Add(v);
        Paint();
        const auto lines = canvas.Of(TOp::LineTo);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points[0], (TPoint{26, 10}));
        EXPECT_EQ(lines[0].pen.color, c.color);
        EXPECT_EQ(lines[0].pen.style, c.style);
    }
}

TEST_F(PainterFixture, ComponentLabelIsTheArticleNameOrAQuestionMarkAndUnknownArticlesShow)
{
    // An empty article name shows as a single question mark, and article 3, absent from the
    // library, as three.
    symbols.AddArticle(1, "<pad/>", "AMP-1");
    symbols.AddArticle(2, "<pad/>", "");
    AddComponent(1, 100, 0);
    AddComponent(2, 200, 0);
    AddComponent(3, 300, 0);  // missing article: a box marked as unknown
    Paint();
    const auto texts = canvas.Of(TOp::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "AMP-1");
    EXPECT_EQ(texts[1].text, "?");
    EXPECT_EQ(texts[2].text, "???");
    // Only the known articles have pads; the unknown one is outlined around its position.
    EXPECT_EQ(canvas.Of(TOp::FillRect).size(), 2u);
    const auto boxes = canvas.Of(TOp::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    // The outline is only required to enclose the node's screen position, not to have any
    // particular size.
    const TPoint centre = draw.WorldToScreen(300, 0);
    EXPECT_LT(boxes[0].rect.left, centre.x);
    EXPECT_GT(boxes[0].rect.right, centre.x);
    EXPECT_LT(boxes[0].rect.top, centre.y);
    EXPECT_GT(boxes[0].rect.bottom, centre.y);
}

TEST_F(PainterFixture, PinsAreColouredOnlyOnTheAnalysisPage)
{
    // Article 1 has four pads but its component gets three pins with marks 0, 3 and -1; article 2
    // has one pad and one pin with mark 2.
    symbols.AddArticle(1, "<pad/><pad x='2'/><pad x='4'/><pad x='6'/>");
    symbols.AddArticle(2, "<pad/>");
    AddComponent(1, 0, 0, 0, {0, 3, -1});  // the fourth pad has no pin
    AddComponent(2, 0, 100, 0, {2});
    const auto fills = [&](TRecordingCanvas& c) {
        std::vector<TColor> out;
        for (const TRecord& r : c.Of(TOp::FillRect)) out.push_back(r.brush.color);
        return out;
    };
    // Page 0 paints all five pads grey whatever the marks.
    Paint(0);
    EXPECT_EQ(fills(canvas), std::vector<TColor>(5, kColorGray));
    canvas.records.clear();
    // On page 1, mark 0 gives green, marks 3 and 2 give red, and both the pin without rows and the
    // pad without a pin stay grey, in the order the pads were drawn.
    Paint(1);
    EXPECT_EQ(fills(canvas), (std::vector<TColor>{kColorGreen, kColorRed, kColorGray, kColorGray,
                                                  kColorRed}));
    EXPECT_EQ(TSchematicPainter::Of(draw), &painter);

    // A drawing without a window (the print sheet) has no callback: grey whatever the page.
    TRecordingCanvas sheet;
    // A second TDraw on its own canvas with no painter; DrawAll paints the same graph there.
    TDraw print(&sheet, settings, &symbols);
    TPaintOptions options;
    options.sidePanelPage = 1;
    DrawAll(print, g, options);
    EXPECT_EQ(fills(sheet), std::vector<TColor>(5, kColorGray));
}

// An optical connector shows only the light on the analysis page, so only the light colours
// it: radio rows out of limits that travelled on the fibre leave it green, as its list line is.
// A radio pin is judged by its radio rows, whatever light reached it.
TEST_F(PainterFixture, APinIsColouredByTheRowsItsListShows)
{
    // Pads 0 and 3 are typed 'sk', pad 1 'fc', and pad 2 has no type. Every pin's mark is set to 2
    // below, so the colours come from the rows rather than the marks.
    symbols.AddArticle(1, "<pad type='sk'/><pad x='2' type='fc'/><pad x='4'/><pad x='6' type='sk'/>");
    node* v = AddComponent(1, 0, 0, 0, {-1, -1, -1, -1});
    std::vector<TPin>& pins = v->Element().pins;
    pins[0].signals = {Row(kOpticalFrequency, false), Row(471.25, true), Row(610, true)};
    pins[1].signals = {Row(kOpticalFrequency, false)};
    pins[2].signals = {Row(kOpticalFrequency, false), Row(471.25, true)};
    pins[3].signals = {Row(471.25, false)};  // radio rows but no light: nothing to show
    for (TPin& pin : pins) pin.mark = 2;     // whatever the run counted
    Paint(1);
    std::vector<TColor> fills;
    for (const TRecord& r : canvas.Of(TOp::FillRect)) fills.push_back(r.brush.color);
    // The light-only 'fc' pin and the 'sk' pin whose out-of-limits rows rode on light are green.
    // The untyped pin with light and an out row is red. The 'sk' pin with radio rows and no light
    // is grey.
    EXPECT_EQ(fills, (std::vector<TColor>{kColorGreen, kColorGreen, kColorRed, kColorGray}));
    // With true, pin 0's shown mark drops to 0 although its stored mark is 2; with false the
    // stored 2 comes back; pin 3 gives -1 with true.
    EXPECT_EQ(PinShownMark(pins[0], true), 0);
    EXPECT_EQ(PinShownMark(pins[0], false), 2);
    EXPECT_EQ(PinShownMark(pins[3], true), -1);
}

TEST_F(PainterFixture, TextBlockAtTheNodeLooksTheSameWhenSelected)
{
    // The text box is the only record; its rectangle starts at the node position less the scroll,
    // (10 - 5, 20 - 5), and holds both lines of text.
    node* v = AddNode(kNodeText, 10, 20, 0, "ab\r\ncde");
    draw.scroll = {5, 5};
    Paint();
    ASSERT_EQ(canvas.records.size(), 1u);
    const TRecord plain = canvas.records[0];
    EXPECT_EQ(plain.op, TOp::TextBox);
    EXPECT_EQ(plain.rect, (TRect{5, 15, 23, 39}));
    EXPECT_EQ(plain.text, "ab\r\ncde");

    // Selecting the text must not change its rectangle, brush or font.
    g.selection.Add(v);
    canvas.records.clear();
    Paint();
    ASSERT_EQ(canvas.records.size(), 1u);
    EXPECT_EQ(canvas.records[0].rect, plain.rect);
    EXPECT_EQ(canvas.records[0].brush, plain.brush);
    EXPECT_EQ(canvas.records[0].font, plain.font);
}

TEST_F(PainterFixture, PageFrameSpansItsSizeWithItsNumberedLabel)
{
    // With r = 0 and q = 3 the page is a 786 x 600 landscape sheet from (100, 50); r = 1 swaps it
    // to 600 x 786, and r = 1 with q = 1 gives 200 x 262. Selection only dots the frame.
    const struct { int r; double q; bool selected; TRect outline; } cases[] = {
        {0, 3, false, {100, 50, 886, 650}},  // landscape 786 x 600
        {1, 3, true, {100, 50, 700, 836}},   // portrait 600 x 786
        {1, 1, false, {100, 50, 300, 312}},
    };
    for (const auto& c : cases) {
        g.Clear();
        g.selection.Clear();
        canvas.records.clear();
        node* page = AddNode(kNodePage, 100, 50, 0, "Piano terra");
        page->Element().SetR(c.r);
        page->Element().q = c.q;
        if (c.selected) g.selection.Add(page);
        // Whatever colours the last symbol left, the frame is black and its label box white.
        canvas.pen.color = kColorRed;
        canvas.brush.color = 0x00FFFF;
        Paint();
        ASSERT_EQ(canvas.records.size(), 3u);
        const TRecord& outline = canvas.records[0];
        EXPECT_EQ(outline.op, TOp::Rectangle);
        EXPECT_EQ(outline.rect, c.outline);
        EXPECT_EQ(outline.brush.style, TBrushStyle::Clear);
        EXPECT_EQ(outline.pen.style, c.selected ? TPenStyle::Dot : TPenStyle::Solid);
        EXPECT_EQ(outline.pen.color, kColorBlack);
        const TRecord& box = canvas.records[1];
        // The label box does not depend on r or q; its centre is (135, 50), and the label text is
        // placed 24 left of and 6 above that centre.
        EXPECT_EQ(box.rect, (TRect{110, 42, 160, 58}));
        EXPECT_EQ(box.brush, (TBrush{kColorWhite, TBrushStyle::Solid}));
        const TRecord& label = canvas.records[2];
        // The number in the label is the page node's id, 0 here.
        EXPECT_EQ(label.text, "PAGINA 0");
        EXPECT_EQ(label.points[0], (TPoint{135 - 24, 50 - 6}));
    }

    canvas.records.clear();
    // With page frames off in draw, a page paints nothing at all.
    draw.pageFrames = false;
    Paint();
    EXPECT_TRUE(canvas.records.empty());
}

TEST_F(PainterFixture, TestPointAndItsLinkShowOnlyWithTheTpSetting)
{
    // A pad at x = 1 puts pin 1 at (8, 0), which is where the link to the test point starts.
    symbols.AddArticle(1, "<pad x='1'/>");
    node* c = AddComponent(1, 0, 0, 0, {0});
    node* tp = AddNode(kNodeTestPoint, 50, 60, 0, "TP_1");
    AddCable(c, 1, tp, 0, {{0, 0}, {0, 0}});
    canvas.brush.color = 0x00FFFF;

    Paint();
    const auto fills = canvas.Of(TOp::FillRect);
    ASSERT_EQ(fills.size(), 2u);  // the pad, then the box
    // The test point's grey box is 24 x 12 from its node position (50, 60).
    EXPECT_EQ(fills[1].rect, (TRect{50, 60, 74, 72}));
    EXPECT_EQ(fills[1].brush.color, kColorGray);
    const auto names = canvas.Of(TOp::TextBox);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rect, fills[1].rect);
    // The name's text box reports the brush colour set on the canvas before painting, not the grey
    // of the box beneath it.
    EXPECT_EQ(names[0].brush.color, 0x00FFFFu);
    EXPECT_EQ(names[0].pen.width, 1);
    const auto links = canvas.Of(TOp::Polyline);
    ASSERT_EQ(links.size(), 1u);
    // The link runs straight from the pin (8, 0) to the test point (50, 60) in the test-point
    // cable colour, its placeholder ends replaced.
    EXPECT_EQ(links[0].points, (std::vector<TPoint>{{8, 0}, {50, 60}}));
    EXPECT_EQ(links[0].pen.color, static_cast<TColor>(settings.edgeColorTP));
    EXPECT_TRUE(canvas.Of(TOp::TextOut).size() == 1u);  // the component's label only

    // With the tp setting off, the test point, its name and its link all vanish, leaving only the
    // pad's fill.
    settings.tp = false;
    canvas.records.clear();
    Paint();
    EXPECT_EQ(canvas.Of(TOp::FillRect).size(), 1u);
    EXPECT_TRUE(canvas.Of(TOp::TextBox).empty());
    EXPECT_TRUE(canvas.Of(TOp::Polyline).empty());
}

// ---- Cables ---------------------------------------------------------------------------------

TEST_F(PainterFixture, CablePenWidthScalesWithZoomUpToTenTimes)
{
    symbols.AddArticle(1, "<pad/>");
    // Both components have one pad at their origin, so the cable runs from (0, 0) to (40, 0) with
    // no interior points.
    edge* e = AddCable(AddComponent(1, 0, 0, 0, {2}), 1, AddComponent(1, 40, 0, 0, {2}), 1, {});
    // The pen width is penWidth times the zoom, with the zoom capped at 10 and the product
    // truncated: 1 x 12 gives 10, 1 x 0.5 gives 0, 2 x 2.5 gives 5, and 3 x 12 gives 30.
    const struct { double zoom; int penWidth; int width; } cases[] = {
        {12, 1, 10}, {0.5, 1, 0}, {10, 2, 20}, {2.5, 2, 5}, {12, 3, 30},
    };
    for (const auto& c : cases) {
        canvas.records.clear();
        // A NotXor mode left on the canvas must come back as Copy with a solid pen, so a cable
        // never draws in an inverting mode.
        canvas.pen.mode = TPenMode::NotXor;
        draw.zoom = c.zoom;
        e->Element().penWidth = c.penWidth;
        DrawEdge(draw, *e, false);
        const auto lines = canvas.Of(TOp::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].pen.width, c.width) << c.zoom;
        EXPECT_EQ(lines[0].pen.mode, TPenMode::Copy);
        EXPECT_EQ(lines[0].pen.style, TPenStyle::Solid);
    }
}

// Loading settings changes the pen width of the cables made afterwards, program-wide.
struct TEdgePenWidthGuard {
    // Captures the program-wide edge pen width on construction and restores it on destruction, so
    // settings loaded inside a test do not change cables made in later tests.
    int32_t kept = EdgePenWidthSetting();
    ~TEdgePenWidthGuard() { SetEdgePenWidthSetting(kept); }
};

TEST_F(PainterFixture, CablesAreDrawnWithTheEdgePenWidthInForceWhenTheyWereMade)
{
    const TEdgePenWidthGuard guard;
    symbols.AddArticle(1, "<pad/>");
    node* a = AddComponent(1, 0, 0, 0, {2});
    node* b = AddComponent(1, 40, 0, 0, {2});
    TReadContext context;
    // Every article in the read document reports one pin, so pad 1 on each end is accepted.
    context.pinCount = [](int) { return std::optional<int>(1); };
    const char* const document =
        "<graph version='1.0'><nodes>"
        "<node i='0' x='0' y='80' r='0' id='1'></node>"
        "<node i='1' x='40' y='80' r='0' id='1'></node>"
        "</nodes><edges><edge link='0;1' pad='1;1' points='0' length='0' id='0'/></edges></graph>";
    // Library settings load first and user settings after. A user width overrides the library's, a
    // user value that is not a number leaves the library width in force, and the key in a [Draw]
    // section is not read, leaving 1.
    const struct { const char* library; const char* user; int width; } cases[] = {
        {"", "", 1},
        {"[General]\r\nEdge_PenWidth=3\r\n", "", 3},
        {"[General]\r\nEdge_PenWidth=3\r\n", "[General]\r\nEdge_PenWidth=4\r\n", 4},
        {"[General]\r\nEdge_PenWidth=2\r\n", "[General]\r\nEdge_PenWidth=wide\r\n", 2},
        {"[Draw]\r\nEdge_PenWidth=5\r\n", "", 1},  // not a Draw key
    };
    for (const auto& c : cases) {
        // The settings object is dropped after each case; what carries into the cables is the
        // program-wide width the loading sets.
        TSettings loaded;
        LoadSettingsFromLibrary(loaded, c.library);
        ReadUserSettings(loaded, c.user);
        // One cable drawn by hand, one read from a document, under the same settings.
        AddCable(a, 1, b, 1, {});
        // Reading adds to g without clearing it, two nodes and one cable each time, and must
        // return 0.
        ASSERT_EQ(ReadGraphText(g, document, context), 0);
    }
    // Two cables per case: the hand-made one first, then the read one.
    const size_t cables = 2 * std::size(cases);
    ASSERT_EQ(static_cast<size_t>(g.EdgeCount()), cables);

    // Every cable keeps the width it was made with, whatever was loaded later.
    draw.zoom = 2;
    Paint();
    const auto lines = canvas.Of(TOp::Polyline);
    ASSERT_EQ(lines.size(), cables);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].pen.width, cases[i / 2].width * 2) << "cable " << i + 1;
}

TEST_F(PainterFixture, CableEndsFollowThePinsAndCarryColourAndLengthLabel)
{
    symbols.AddArticle(1, "<pad x='1'/>");
    // A cable whose id equals settings.cable gets the standard colour, any other id the
    // alternative one.
    settings.cable = 7;
    node* a = AddComponent(1, 0, 0, 0, {2});
    node* b = AddComponent(1, 100, 40, 2, {2});  // turned: its pin lies 8 to the left
    edge* e = AddCable(a, 1, b, 1, {{-5, -5}, {50, 0}, {-5, -5}}, 12.5, 7);
    const struct { int id; bool label; TColor color; } cases[] = {
        {7, true, static_cast<TColor>(settings.edgeColorStd)},
        {8, true, static_cast<TColor>(settings.edgeColorAlt)},
        {7, false, static_cast<TColor>(settings.edgeColorStd)},
    };
    for (const auto& c : cases) {
        canvas.records.clear();
        e->Element().id = c.id;
        settings.edgeLabel = c.label;
        DrawEdge(draw, *e, false);
        // Drawing moves the cable's ends onto the pins: a's pad at x = 1 sits at (8, 0), and b,
        // turned with r = 2, puts its pad at (100 - 8, 40).
        EXPECT_EQ(e->Element().points[0], (TPoint{8, 0}));
        EXPECT_EQ(e->Element().points[2], (TPoint{92, 40}));
        const auto lines = canvas.Of(TOp::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{8, 0}, {50, 0}, {92, 40}}));
        EXPECT_EQ(lines[0].pen.color, c.color);
        EXPECT_EQ(canvas.Of(TOp::Rectangle).size(), 1u);  // the handle of the interior point
        const auto texts = canvas.Of(TOp::TextOut);
        ASSERT_EQ(texts.size(), c.label ? 1u : 0u);
        if (c.label) {
            // The length is written with a comma as decimal separator; 29 is halfway between 8 and
            // 50, the x of the first two points.
            EXPECT_EQ(texts[0].text, "12,5");
            EXPECT_EQ(texts[0].points[0], (TPoint{29 - 12, 0 - 6}));  // on Midpoint (29, 0)
        }
    }
}

TEST_F(PainterFixture, StraighteningMakesTheLastSegmentVerticalOrHorizontal)
{
    symbols.AddArticle(1, "<pad/>");
    node* a = AddComponent(1, 0, 0, 0, {2});
    node* b = AddComponent(1, 100, 10, 0, {2});
    // With straightening, the interior point moves so the last segment, from it to the end pin at
    // (100, 10), is horizontal when |dy| <= |dx| (y set to 10) and vertical otherwise (x set to
    // 100). (90, 0) is a tie of 10 and 10, so it becomes horizontal. Turning off either switch
    // leaves the point alone.
    const struct { TPoint middle; bool straighten; bool ortho; TPoint after; } cases[] = {
        {{40, 5}, true, true, {40, 10}},   // |dy| 5 not above |dx| 60: horizontal
        {{95, 50}, true, true, {100, 50}}, // |dy| 40 above |dx| 5: vertical
        {{90, 0}, true, true, {90, 10}},   // a tie gives horizontal
        {{40, 5}, false, true, {40, 5}},
        {{40, 5}, true, false, {40, 5}},
    };
    for (const auto& c : cases) {
        edge* e = AddCable(a, 1, b, 1, {{0, 0}, c.middle, {0, 0}});
        draw.ortho = c.ortho;
        DrawEdge(draw, *e, c.straighten);
        EXPECT_EQ(e->Element().points[1], c.after);
        EXPECT_EQ(e->Element().points[2], (TPoint{100, 10}));
    }
    // Two points: nothing to straighten.
    draw.ortho = true;
    // With only two points both are ends, and both just move onto the pins.
    edge* e = AddCable(a, 1, b, 1, {{0, 0}, {0, 0}});
    DrawEdge(draw, *e, true);
    EXPECT_EQ(e->Element().points[0], (TPoint{0, 0}));
    EXPECT_EQ(e->Element().points[1], (TPoint{100, 10}));
}

TEST_F(PainterFixture, DrawAllPaintsNodesBeforeCablesAndNeverStraightens)
{
    symbols.AddArticle(1, "<pad/>");
    node* a = AddComponent(1, 0, 0, 0, {2});
    edge* e = AddCable(a, 1, AddComponent(1, 100, 10, 0, {2}), 1, {{0, 0}, {40, 5}, {0, 0}});
    draw.ortho = true;
    Paint();
    // ortho is on, yet painting the whole drawing leaves the interior point where it was.
    EXPECT_EQ(e->Element().points[1], (TPoint{40, 5}));
    ASSERT_FALSE(canvas.records.empty());
    // The first record is a pad fill and no fill follows the first cable polyline, so every node
    // is painted before any cable.
    EXPECT_EQ(canvas.records.front().op, TOp::FillRect);
    const auto polyline = std::find_if(canvas.records.begin(), canvas.records.end(),
                                       [](const TRecord& r) { return r.op == TOp::Polyline; });
    ASSERT_NE(polyline, canvas.records.end());
    EXPECT_TRUE(std::none_of(polyline, canvas.records.end(),
                             [](const TRecord& r) { return r.op == TOp::FillRect; }));
}

// ---- Fitting the view -------------------------------------------------------------------------

TEST_F(PainterFixture, ZoomAllFitsComponentsTextsAndTestPoints)
{
    const TRect area{0, 0, 800, 600};
    // Article 1 has no symbol here, so every component is an unknown article; ZoomAll still fits
    // its position.
    AddComponent(1, 100, 50);
    ZoomAll(draw, g, nullptr, area);
    // A single point keeps zoom 1 and is centred in the 800 x 600 area, at (400, 300).
    EXPECT_EQ(draw.zoom, 1.0);
    EXPECT_EQ(draw.WorldToScreen(100, 50), (TPoint{400, 300}));

    AddComponent(1, 0, 0);
    AddComponent(1, 400, 100);
    AddNode(kNodeText, 100, 300, 0, "x");
    AddNode(kNodePage, 5000, 5000);        // pages do not count
    AddNode(kNodePartList, -9000, -9000);  // nor part-list entries
    ZoomAll(draw, g, nullptr, TRect{10, 20, 1010, 620});
    // The components and the text span x 0..400 and y 0..300 in a 1000 x 600 area; the page and
    // part-list entry are ignored, and the smaller factor, 1.8, wins.
    EXPECT_DOUBLE_EQ(draw.zoom, 1.8);  // min(0.9 x 600 / 300, 0.9 x 1000 / 400)
    // The centre of that span, (200, 150), lands on the area's centre, (510, 320).
    EXPECT_EQ(draw.WorldToScreen(200, 150), (TPoint{510, 320}));
    // The font follows the zoom: 12 at zoom 1, and 12 x 1.8 = 21.6 recorded as 21.
    EXPECT_EQ(canvas.font.height, 21);

    // A flat box keeps zoom 1.
    g.Clear();
    AddComponent(1, 0, 0);
    AddNode(kNodeTestPoint, 300, 0, 0, "TP_");
    ZoomAll(draw, g, nullptr, area);
    // A component and a test point on y = 0 give a box of zero height, so the zoom stays 1 and the
    // centre (150, 0) goes to (400, 300).
    EXPECT_EQ(draw.zoom, 1.0);
    EXPECT_EQ(draw.WorldToScreen(150, 0), (TPoint{400, 300}));
    EXPECT_EQ(canvas.font.height, 12);
}

TEST_F(PainterFixture, ZoomAllOnAPageUsesItsRectangleAtFactorOne)
{
    node* page = AddNode(kNodePage, 100, 100);  // portrait, q = 3: 600 x 786
    page->Element().SetR(0);                    // landscape: 786 x 600
    AddComponent(1, -5000, -5000);
    ZoomAll(draw, g, page, TRect{0, 0, 800, 600});
    EXPECT_DOUBLE_EQ(draw.zoom, 1.0);  // min(600 / 600, 800 / 786)
    // At factor 1 the 786-pixel page width is centred in 800, 100 - (800 - 786) / 2 = 93, while
    // the 600 height fills the area exactly, so y scrolls to the page's 100. The far component is
    // ignored and no 0.9 margin applies.
    EXPECT_EQ(draw.scroll, (TPoint{93, 100}));
}

TEST_F(PainterFixture, ZoomAllLeavesTheViewWhenThereIsNothingToFit)
{
    // Each of the three calls has nothing to fit or no area, so zoom 2 and scroll (7, 7) must
    // survive them all.
    draw.zoom = 2;
    draw.scroll = {7, 7};
    ZoomAll(draw, g, nullptr, TRect{0, 0, 800, 600});  // empty graph
    AddNode(kNodePage, 0, 0);
    ZoomAll(draw, g, nullptr, TRect{0, 0, 800, 600});  // only a page
    AddComponent(1, 0, 0);
    ZoomAll(draw, g, nullptr, TRect{0, 0, 0, 0});      // no area
    EXPECT_EQ(draw.zoom, 2.0);
    EXPECT_EQ(draw.scroll, (TPoint{7, 7}));
}

// ---- Painting a part of the window ------------------------------------------------------------

namespace {

// A drawing primitive as recorded, a line with the point it starts from.
struct TPainted {
    TRecord record;
    // Start of a LineTo, the pen position before it; a default point for any other record.
    TPoint from;
};

std::vector<TPainted> Painted(const TRecordingCanvas& canvas)
{
    std::vector<TPainted> out;
    // Starts as a default point, so a LineTo before any MoveTo is taken to start there.
    TPoint position;
    for (const TRecord& r : canvas.records) {
        if (r.op == TOp::MoveTo) {
            position = r.points[0];
            continue;
        }
        // Clip records paint nothing and are dropped so partial and full paints compare alike;
        // MoveTo only moves the position.
        if (r.op == TOp::Clip) continue;
        out.push_back({r, r.op == TOp::LineTo ? position : TPoint{}});
        // A LineTo leaves the pen at its end, so each LineTo in a chain starts at the previous
        // one's end.
        if (r.op == TOp::LineTo) position = r.points[0];
    }
    return out;
}

// The pixels a primitive can paint: its figure and half its pen.
TRect Footprint(const TPainted& p)
{
    const TRecord& r = p.record;
    // A clear pen paints no outline, so its reach is 0; otherwise reach is half the width, with a
    // negative width counting as 0. A 5-wide pen reaches 2 beyond the figure.
    const int reach = r.pen.style == TPenStyle::Clear ? 0 : std::max(r.pen.width, 0) / 2;
    const auto box = [](int x1, int y1, int x2, int y2, int by) {
        return TRect{std::min(x1, x2) - by, std::min(y1, y2) - by, std::max(x1, x2) + by,
                     std::max(y1, y2) + by};
    };
    switch (r.op) {
    case TOp::LineTo: {
        const TPoint a = p.from, b = r.points[0];
        // Rectangles here are half-open, so the end pixel is added on the side the line runs
        // toward, plus one pixel of slack: a 1-wide line from (0, 0) to (10, 0) gives {-1, -1, 12,
        // 2}.
        return box(a.x, a.y, b.x + (b.x >= a.x), b.y + (b.y >= a.y), reach + 1);
    }
    case TOp::Polyline: {
        TRect out;
        // A polyline's footprint is the union of a square 2 x reach + 1 wide around each vertex;
        // PaintsInto follows its segments instead.
        for (const TPoint& q : r.points)
            out = UniteRects(out,
                             TRect{q.x - reach, q.y - reach, q.x + reach + 1, q.y + reach + 1});
        return out;
    }
    case TOp::Rectangle:
    case TOp::Ellipse: return box(r.rect.left, r.rect.top, r.rect.right, r.rect.bottom, reach);
    case TOp::FillRect:
    case TOp::TextBox: return r.rect;
    case TOp::TextOut: {
        // Text size comes from measuring on a scratch canvas with the record's font, so it matches
        // what the recording canvas reports.
        TRecordingCanvas measure;
        measure.font = r.font;
        const TSize s = measure.TextExtent(r.text);
        return {r.points[0].x, r.points[0].y, r.points[0].x + s.cx, r.points[0].y + s.cy};
    }
    default: return {};
    }
}

bool Meets(const TRect& a, const TRect& b)
{
    // Half-open overlap: rectangles that only share an edge do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a line from a to b, widened by reach, crosses the rectangle: its box meets it and
// the corners of the widened rectangle do not all lie on one side of the line.
bool SegmentMeets(TPoint a, TPoint b, int reach, const TRect& r)
{
    // The box around the segment, widened by reach and made half-open, rules out rectangles
    // nowhere near it before the side test.
    const TRect box{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                    std::max(a.x, b.x) + reach + 1, std::max(a.y, b.y) + reach + 1};
    if (!Meets(box, r)) return false;
    // 64-bit products keep the cross products from overflowing on far-off coordinates.
    const long long dx = b.x - a.x, dy = b.y - a.y;
    int sides = 0;
    for (const TPoint c :
         {TPoint{r.left - reach, r.top - reach}, TPoint{r.right + reach, r.top - reach},
          TPoint{r.left - reach, r.bottom + reach}, TPoint{r.right + reach, r.bottom + reach}}) {
        const long long cross = dx * (c.y - a.y) - dy * (c.x - a.x);
        // Bit 1 marks a corner on one side of the line, bit 2 the other side, and a corner on the
        // line sets both. For (0, 0) to (10, 0) and the rectangle {2, -1, 4, 1} with reach 0, the
        // top corners give -10 and the bottom ones 10, so sides becomes 3.
        sides |= cross > 0 ? 1 : cross < 0 ? 2 : 3;
    }
    return sides == 3;
}

// Whether a primitive paints into the rectangle; lines are followed along their length.
bool PaintsInto(const TPainted& p, const TRect& dirty)
{
    const TRecord& r = p.record;
    // Every primitive is allowed half its pen plus one pixel, whatever its pen style.
    const int reach = std::max(r.pen.width, 0) / 2 + 1;
    if (r.op == TOp::LineTo) return SegmentMeets(p.from, r.points[0], reach, dirty);
    if (r.op == TOp::Polyline) {
        for (size_t i = 0; i + 1 < r.points.size(); ++i)
            if (SegmentMeets(r.points[i], r.points[i + 1], reach, dirty)) return true;
        // A one-point polyline has no segments and falls back to its footprint; an empty one
        // counts as painting nothing.
        return r.points.size() == 1 && Meets(Footprint(p), dirty);
    }
    return Meets(Footprint(p), dirty);
}

auto Key(const TPainted& p)
{
    const TRecord& r = p.record;
    // Everything a primitive's look depends on, its start point included; two records with equal
    // keys count as the same drawing.
    return std::tuple(r.op, r.points, p.from.x, p.from.y, r.rect.left, r.rect.top, r.rect.right,
                      r.rect.bottom, r.text, r.pen.color, r.pen.style, r.pen.width, r.pen.mode,
                      r.brush.color, r.brush.style, r.font.face, r.font.height);
}

// The primitives that paint into the rectangle, in order.
std::vector<decltype(Key(std::declval<TPainted>()))> Into(const TRecordingCanvas& canvas,
                                                        const TRect& dirty)
{
    // Kept in paint order, so comparing two results also checks that overlapping primitives stack
    // the same way.
    std::vector<decltype(Key(std::declval<TPainted>()))> out;
    for (const TPainted& p : Painted(canvas))
        if (PaintsInto(p, dirty)) out.push_back(Key(p));
    return out;
}

struct PartialPaintFixture : PainterFixture {
    // Paints on a fresh canvas that starts from the same state every time.
    TRecordingCanvas PaintOn(const TRect& dirty, int width = 600, int height = 400)
    {
        TRecordingCanvas c;
        // Moving and then clearing the records leaves the pen at (-5, -5) with nothing recorded,
        // so a symbol line drawn from wherever the pen was starts at the same point in every
        // paint.
        c.MoveTo(-5, -5);
        c.records.clear();
        // draw is pointed at the scratch canvas for this paint and back at the fixture's canvas
        // afterwards, so other helpers keep recording into canvas.
        draw.SetCanvas(&c);
        TPaintOptions options;
        options.width = width;
        options.height = height;
        // An empty dirty rectangle paints the whole window, which the tests use as the full paint.
        options.dirty = dirty;
        FormPaint(draw, g, options);
        draw.SetCanvas(&canvas);
        return c;
    }

    // Symbols that lean on what the one before left: a line from wherever the pen was, a
    // rectangle with the brush and pen width in force; wide pens; nested symbols that set
    // pens and brushes; every kind of pad; texts.
    void AddArticles()
    {
        // Shared symbol 1 sets a 5-wide pen, draws a line from the current pen position and leaves
        // a brush behind; article 3 nests it, so what follows it depends on the state it left.
        symbols.AddShared(1, "<pen color='9' style='1' width='5'/><lineto x='4' y='-4'/>"
                             "<brush color='100' style='2'/>");
        symbols.AddArticle(1, "<pad x='-2'/><pad x='2' type='1'/><pen color='3' width='2'/>"
                              "<moveto x='-2'/><lineto x='2' y='1'/><brush color='5' style='6'/>"
                              "<ellipse rx='1'/><text y='2' value='T1'/>", "AMP");
        // Article 2 starts with a line from wherever the previous symbol left the pen, and has an
        // empty name.
        symbols.AddArticle(2, "<lineto x='3' y='3'/><rectangle x='1' rx='1' ry='2'/><pad/>", "");
        symbols.AddArticle(3, "<pad/><symbol x='2' id='1'/><pad x='-3' type='2'/>"
                              "<pad y='3' type='sk'/><rectangle rx='2'/>", "DIV-3");
        // A 12-wide pen reaches 6 pixels beyond its line, so bounds must take the pen into
        // account.
        symbols.AddArticle(4, "<pen width='12'/><moveto/><lineto x='6'/><text x='3' value='W'/>",
                           "LARGO");
        // No figures at all; only its name can be drawn.
        symbols.AddArticle(5, "", "VUOTO");  // draws nothing, has a name
    }

    // Components of every article and orientation, some selected or overloaded, a missing
    // article, a page, a text and a test point, joined by cables with bends and labels.
    void BuildDrawing()
    {
        AddArticles();
        settings.edgeLabel = true;
        settings.cable = 200;
        std::vector<node*> parts;
        const int flags[] = {0, 1, 2, 3, 0x21, 0x12, 0x33};
        for (int i = 0; i < 24; ++i) {
            // Articles cycle through 1..5, except for component 17, whose article 9 is absent from
            // the library.
            const int article = i == 17 ? 9 : 1 + i % 5;
            // A 6 x 4 layout, 90 apart across and 85 down, with flags cycling through seven
            // values; pins 1, 2 and 4 carry marks and pin 3 has none.
            node* v = AddComponent(article, 40 + (i % 6) * 90, 30 + (i / 6) * 85, flags[i % 7],
                                   {0, 1, -1, 0});
            // Components 2, 7, 12, 17 and 22 are selected, and component 8 is overloaded.
            if (i % 5 == 2) g.selection.Add(v);
            if (i == 8) v->Element().overload = 1;
            parts.push_back(v);
        }
        node* page = AddNode(kNodePage, 10, 10, 2);
        page->Element().q = 1;
        page->Element().SetR(0);
        AddNode(kNodeText, 300, 200, 0, "Scala A\r\nterzo piano");
        node* tp = AddNode(kNodeTestPoint, 480, 330, 0, "TP_1");
        for (int i = 0; i + 1 < 24; i += 2) {
            // Each even component sends a cable from pin 1 to component (7i + 5) mod 24, so 2 goes
            // to 19 and 4 to 9, bending at the target's x and at 20 + 9i.
            const int to = (i * 7 + 5) % 24;
            edge* e = AddCable(parts[static_cast<size_t>(i)], 1 + i % 2,
                               parts[static_cast<size_t>(to)], 1,
                               {{0, 0}, {parts[static_cast<size_t>(to)]->Element().x, 20 + i * 9},
                                {0, 0}},
                               i * 3.25 + 0.5, i % 3 ? 200 : 201);
            // Lengths of i x 3.25 + 0.5 give each cable its own label. The id is 201 whenever i is
            // a multiple of 3 and 200 otherwise, so both cable colours appear, and pen widths run
            // 1..4.
            e->Element().penWidth = 1 + i % 4;
        }
        // A link from component 3 to the test point.
        AddCable(parts[3], 1, tp, 0, {{0, 0}, {0, 0}});
    }
};

}  // namespace

TEST_F(PartialPaintFixture, PaintingAPartDrawsInItWhatPaintingAllDraws)
{
    BuildDrawing();
    settings.grid = true;
    // Four views with different zooms, scrolls and grid styles, so the dirty rectangles cross grid
    // thinning and both line and dot grids.
    const struct { double zoom; TPoint scroll; bool lines; } views[] = {
        {1, {0, 0}, true},
        {0.6, {-40, 25}, false},
        {2.2, {150, 90}, true},
        {0.25, {-200, -150}, true},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.zoom);
        draw.zoom = view.zoom;
        draw.scroll = view.scroll;
        settings.gridLine = view.lines;
        // An empty dirty rectangle paints the whole view, the reference for every partial paint.
        const TRecordingCanvas full = PaintOn(TRect{});
        std::vector<TRect> dirties;
        // A lattice of 37 x 23 rectangles, 43 and 31 apart, 15 across and 14 down, starting at -10
        // so some hang off the window's top and left.
        for (int y = -10; y < 400; y += 31)
            for (int x = -10; x < 600; x += 43) dirties.push_back({x, y, x + 37, y + 23});
        dirties.push_back({100, 50, 400, 300});
        // One-pixel columns at the window's left and right edges.
        dirties.push_back({0, 0, 1, 400});
        dirties.push_back({599, 0, 600, 400});
        for (const TRect& dirty : dirties) {
            const TRecordingCanvas part = PaintOn(dirty);
            ASSERT_FALSE(part.records.empty());
            // A partial paint starts by clipping to its dirty rectangle.
            EXPECT_EQ(part.records.front().op, TOp::Clip);
            EXPECT_EQ(part.records.front().rect, dirty);
            // What paints into the rectangle must match the full paint record for record and in
            // order; primitives outside it may differ.
            EXPECT_TRUE(Into(part, dirty) == Into(full, dirty))
                << dirty.left << "," << dirty.top << ": " << Into(part, dirty).size() << " of "
                << Into(full, dirty).size();
            // What is drawn after the drawing (the window's overlays) finds the same canvas.
            EXPECT_EQ(part.pen, full.pen);
            EXPECT_EQ(part.brush, full.brush);
            // A partial paint may skip primitives but never adds any.
            EXPECT_LE(Painted(part).size(), Painted(full).size());
        }
    }
}

TEST_F(PartialPaintFixture, WhatTheBoundsSayIsNeverLeftOut)
{
    AddArticles();
    settings.edgeLabel = true;
    const double zooms[] = {1, 0.4, 3.7};
    for (const double zoom : zooms) {
        draw.zoom = zoom;
        draw.scroll = {-13, 7};
        const auto check = [&](const TRect& bounds, const char* what) {
            // The bounds must not be empty, or the strips would cover nothing.
            ASSERT_GT(bounds.Width(), 0) << what;
            // One pixel inside each side of the bounds.
            const TRect strips[] = {
                {bounds.left, bounds.top, bounds.left + 1, bounds.bottom},
                {bounds.right - 1, bounds.top, bounds.right, bounds.bottom},
                {bounds.left, bounds.top, bounds.right, bounds.top + 1},
                {bounds.left, bounds.bottom - 1, bounds.right, bounds.bottom},
            };
            for (const TRect& strip : strips) {
                // Each strip paint must record at least one primitive.
                EXPECT_FALSE(Painted(PaintOn(strip)).empty())
                    << what << " zoom " << zoom << " strip " << strip.left << "," << strip.top;
            }
        };
        for (const int article : {1, 2, 3, 4}) {
            for (const int flags : {0, 1, 2, 0x23}) {
                g.Clear();
                // Each of the four articles with four sets of flags and two pins; the graph holds
                // only this component.
                node* v = AddComponent(article, 120, -40, flags, {0, 0});
                check(NodeScreenBounds(draw, g, *v), "component");
            }
        }
        for (const int width : {1, 6}) {
            for (const bool label : {false, true}) {
                g.Clear();
                settings.edgeLabel = label;
                node* a = AddComponent(5, 0, 0);
                node* b = AddComponent(5, 300, 160);
                // A cable with two bends between two article-5 components, which draw no figure,
                // with a long length label, at each pen width.
                edge* e = AddCable(a, 1, b, 1, {{0, 0}, {40, 90}, {250, 100}, {0, 0}}, 1234.5);
                e->Element().penWidth = width;
                check(EdgeScreenBounds(draw, *e), "cable");
            }
        }
    }
}

TEST_F(PartialPaintFixture, WhatLiesOutsideIsLeftOutButCablesAreStillFitted)
{
    AddArticles();
    node* a = AddComponent(1, 50, 50, 0, {0, 0});
    node* b = AddComponent(4, 200, 120, 1, {0, 0, 0});
    edge* e = AddCable(a, 2, b, 1, {{0, 0}, {200, 50}, {0, 0}}, 7);
    // All items lie away from (400, 300)-(450, 350), so painting only that rectangle records
    // nothing.
    const TRecordingCanvas part = PaintOn(TRect{400, 300, 450, 350});
    EXPECT_TRUE(Painted(part).empty());
    // The cable's ends still follow its pins, as after painting it.
    b->Element().x += 40;
    PaintOn(TRect{400, 300, 450, 350});
    EXPECT_EQ(e->Element().points[2], PinPosition(draw, b->Element(), 1));
}

TEST_F(PartialPaintFixture, ALargeSelectionDotsExactlyTheSelectedComponents)
{
    symbols.AddArticle(1, "<moveto/><lineto x='1'/>");
    std::vector<node*> parts;
    for (int i = 0; i < 60; ++i) {
        // Every third of the 60 components is selected, and each draws one line.
        parts.push_back(AddComponent(1, i * 20, 0));
        if (i % 3 == 0) g.selection.Add(parts.back());
    }
    const TRecordingCanvas c = PaintOn(TRect{});
    const auto lines = c.Of(TOp::LineTo);
    ASSERT_EQ(lines.size(), parts.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].pen.style, i % 3 == 0 ? TPenStyle::Dot : TPenStyle::Solid) << i;
}

TEST_F(PartialPaintFixture, EachPaintReadsTheSymbolsAsTheyAreThen)
{
    symbols.AddArticle(1, "<moveto/><lineto x='1'/>");
    AddComponent(1, 0, 0);
    AddComponent(1, 0, 40, 1);
    EXPECT_EQ(PaintOn(TRect{}).Of(TOp::LineTo).size(), 2u);
    // The symbol editor writes the library between two paints.
    symbols.AddArticle(1, "<moveto/><lineto x='1'/><lineto y='1'/>");
    // The extra lineto adds one line per component: 2 x 2.
    EXPECT_EQ(PaintOn(TRect{}).Of(TOp::LineTo).size(), 4u);
}

TEST(LengthLabel, TheLongestLengthTextFitsTheCountedLength)
{
    // Negative and positive lengths with long mantissas and extreme exponents, to bound the widest
    // text FormatReal gives.
    const double lengths[] = {-1.23456789012345e-300, -0.0000123456789012345, -123456789012345.0,
                              -1.5e20, 1e308, -1e-5};
    for (const double l : lengths) {
        EXPECT_LE(FormatReal(l).size(), kLongestLengthLabel) << FormatReal(l);
    }
    // The first length reaches the bound exactly, so kLongestLengthLabel is no larger than needed.
    EXPECT_EQ(FormatReal(-1.23456789012345e-300).size(), kLongestLengthLabel);
}
