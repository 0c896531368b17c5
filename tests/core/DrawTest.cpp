/*
 * Tests TDraw, which draws compiled symbol byte code and simple shapes onto a canvas, together
 * with the free functions that compile, orient and inspect that code. TMemorySymbols holds symbol
 * text per article or shared id. ArticleSymbol and SharedSymbol compile that text for an
 * orientation into code ending in a zero byte, and DrawSymbol walks the code, issuing canvas calls
 * that TRecordingCanvas records with the pen, brush and points in force. The tests cover
 * coordinate conversion under zoom and scroll, grid snapping, orientation flags, pads and labels,
 * nesting limits, and robustness on cut or random code. They also check that SymbolEffect
 * reproduces what drawing leaves on the canvas and that TSymbolCache reads each symbol once per
 * orientation.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingCanvas.h"
#include "app/Settings.h"
#include "symbols/Draw.h"
#include "symbols/SymbolSource.h"
#include "symbols/Symbols.h"

using namespace cavora;
using namespace cavora::test;

namespace {

// Each value is truncated to char, so a byte table can be written with values up to 255.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values) s += static_cast<char>(v);
    return s;
}

// draw is declared last, so canvas, settings and symbols are constructed before draw takes
// pointers to them.
struct DrawFixture : ::testing::Test {
    TSettings settings;
    TRecordingCanvas canvas;
    TMemorySymbols symbols;
    TDraw draw{&canvas, settings, &symbols};

    // Draws the symbol text compiled, unoriented unless flags say otherwise, at world (x, y).
    void Draw(const std::string& text, int flags = 0, const std::string& label = "", int x = 100,
              int y = 50)
    {
        // Article 99 is reused: each call replaces its text, then compiles it for flags and draws
        // it with its origin at world (x, y).
        symbols.AddArticle(99, text);
        draw.DrawSymbol(ArticleSymbol(&symbols, 99, flags), flags, label, x, y);
    }
};

}  // namespace

// ---- Coordinates ----------------------------------------------------------------------------

TEST_F(DrawFixture, SnapToGridGoesToNearestMultipleAndHalfWayTowardZero)
{
    // With a grid of 8, 12 lies halfway between 8 and 16 and goes to 8, toward zero. 13 goes to
    // 16, 4 to 0, 20 to 16 and -12 to -8.
    const struct { int in; int out; } cases[] = {
        {12, 8}, {13, 16}, {-12, -8}, {-13, -16}, {4, 0}, {-4, 0}, {20, 16}, {-20, -16},
        {0, 0}, {8, 8}, {-3, 0}, {5, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(draw.SnapToGrid(c.in, c.in), (TPoint{c.out, c.out})) << c.in;
    }
}

TEST_F(DrawFixture, WorldAndScreenConvertWithZoomAndScrollTruncatingTowardZero)
{
    // World to screen is world * zoom - scroll: 100 * 1.5 - 10 = 140 and 100 * 1.5 - 20 = 130. The
    // reverse is (screen + scroll) / zoom.
    draw.zoom = 1.5;
    draw.scroll = {10, 20};
    EXPECT_EQ(draw.WorldToScreen(100, 100), (TPoint{140, 130}));
    EXPECT_EQ(draw.ScreenToWorld(140, 130), (TPoint{100, 100}));
    // -1.5 - 0 gives -1 (toward zero), not -2.
    draw.scroll = {0, 0};
    EXPECT_EQ(draw.WorldToScreen(-1, 1), (TPoint{-1, 1}));
    // -2 / 1.5 is about -1.33, which truncates to -1; 2 / 1.5 truncates to 1.
    EXPECT_EQ(draw.ScreenToWorld(-2, 2), (TPoint{-1, 1}));
    // A degenerate zoom gives clamped values instead of undefined conversions.
    draw.zoom = 0;
    // Dividing by zoom 0 gives INT32_MAX instead of an undefined conversion.
    EXPECT_EQ(draw.ScreenToWorld(5, 0).x, INT32_MAX);
}

TEST_F(DrawFixture, MidpointTruncatesEachHalfTowardZero)
{
    // Midpoint is the first point plus half the difference, truncated toward zero: 0 + (-5) / 2 =
    // -2.
    EXPECT_EQ(TDraw::Midpoint(0, 0, 5, -5), (TPoint{2, -2}));
    EXPECT_EQ(TDraw::Midpoint(0, 0, -5, 5), (TPoint{-2, 2}));
    // 10 + (15 - 10) / 2 = 12 and 10 + (7 - 10) / 2 = 10 - 1 = 9.
    EXPECT_EQ(TDraw::Midpoint(10, 10, 15, 7), (TPoint{12, 9}));
}

TEST_F(DrawFixture, FontFollowsSettingsAndZoomOnEveryCanvas)
{
    // A newly built TDraw has already applied the default font to its canvas.
    EXPECT_EQ(canvas.font.face, "Arial Narrow");
    EXPECT_EQ(canvas.font.height, 12);
    settings.fontName = "Sans";
    settings.fontSize = 10;
    draw.zoom = 1.55;
    draw.UpdateFont();
    // Height is fontSize * zoom truncated: 10 * 1.55 = 15.5 gives 15.
    EXPECT_EQ(canvas.font.height, 15);
    TRecordingCanvas other;
    // SetCanvas applies the current font to the new canvas straight away.
    draw.SetCanvas(&other);
    EXPECT_EQ(other.font.face, "Sans");
    EXPECT_EQ(other.font.height, 15);
}

// ---- Orientation --------------------------------------------------------------------------

TEST(OrientPoint, TurnsThenMirrorsWithinASignedByte)
{
    // Starting from (2, -1): flags 1 to 3 turn by quarter turns, 0x20 negates x and 0x10 negates
    // y, and a turn is applied before any mirror. Flags 4 and 15 leave the point unturned.
    const struct { int flags; TPoint out; } cases[] = {
        {0, {2, -1}},    {1, {-1, -2}},  {2, {-2, 1}}, {3, {1, 2}},  {0x20, {-2, -1}},
        {0x10, {2, 1}},  {0x21, {1, -2}}, {4, {2, -1}}, {0x30, {-2, 1}}, {15, {2, -1}},
    };
    for (const auto& c : cases) EXPECT_EQ(OrientPoint(2, -1, c.flags), c.out) << c.flags;
    // Negating -128 stays -128, as byte arithmetic does; inputs are taken as bytes.
    EXPECT_EQ(OrientPoint(-128, 0, 2), (TPoint{-128, 0}));
    EXPECT_EQ(OrientPoint(-160, 0, 0), (TPoint{96, 0}));
}

TEST(OrientSymbol, TurnsPointsAndRadiiAndLeavesEverythingElse)
{
    TMemorySymbols symbols;
    // Uses every command kind, so that turning can be seen to change coordinates and radii while
    // colours, styles, ids and text stay as they are.
    symbols.AddArticle(1,
        "<grid value='4'/><pad x='1' y='2'/><pen color='3' style='1' width='2'/>"
        "<brush color='5' style='2'/><text x='1' y='1' value='B'/><text x='1' y='1'/>"
        "<symbol x='1' y='2' id='7'/><symbol x='1' y='2'/><rectangle x='1' y='2' rx='3' ry='1'/>");
    EXPECT_EQ(ArticleSymbol(&symbols, 1, 1),
              Bytes({1, 0, 0, 0, 0, 4, 3, 254, 255, 11, 3, 1, 2, 12, 5, 2, 13, 255, 255, 66, 0,
                     13, 1, 255, 0, 14, 254, 255, 7, 14, 1, 254, 0, 9, 254, 255, 1, 253, 0}));
    // Missing articles and shared symbols give an empty code.
    EXPECT_EQ(ArticleSymbol(&symbols, 2, 0), Bytes({0}));
    EXPECT_EQ(SharedSymbol(&symbols, 3, 0), Bytes({0}));
    EXPECT_EQ(ArticleSymbol(nullptr, 1, 0), Bytes({0}));
}

TEST(ArticleSymbol, LongCodeIsCutAtTheLastWholeCommandThatFits)
{
    TMemorySymbols symbols;
    std::string code;
    // 339 three-byte lineto commands make 1017 bytes. The text command takes 3 + 7 + 1 = 11 bytes
    // and would end at 1028, past what an article may hold.
    for (int i = 0; i < 339; ++i) code += Bytes({kOpLineTo, 1, 1});  // 1017 bytes
    code += Bytes({kOpText, 0, 0}) + "ABCDEFG" + Bytes({0});       // would end at 1028
    code += Bytes({kOpLineTo, 2, 2});
    symbols.articles[1] = code;
    const std::string loaded = ArticleSymbol(&symbols, 1, 0);
    // The cut falls before the text command, and the terminator is added: 1017 + 1 = 1018 bytes.
    EXPECT_EQ(loaded.size(), 1018u);
    EXPECT_EQ(loaded, code.substr(0, 1017) + Bytes({0}));
    // A code that fits is kept whole.
    symbols.articles[2] = code.substr(0, 1023);
    // 1023 bytes plus the terminator make 1024, which is kept whole.
    EXPECT_EQ(ArticleSymbol(&symbols, 2, 0).size(), 1024u);
    // Shared symbols have no such limit.
    symbols.shared[3] = code;
    EXPECT_EQ(SharedSymbol(&symbols, 3, 0), code + Bytes({0}));
}

TEST(PadOffset, EightWorldUnitsPerGridUnitAtThePinsFixedPlace)
{
    TMemorySymbols symbols;
    symbols.AddArticle(1, "<pad x='2' y='1'/><pad x='-2' y='1'/><lineto x='5' y='5'/>");
    symbols.AddArticle(2, "<grid value='4'/><pad x='2' y='1'/>");
    const std::string turned0 = ArticleSymbol(&symbols, 1, 0);
    const std::string turned2 = ArticleSymbol(&symbols, 1, 2);
    // Pins are numbered from 1. Pad (2, 1) gives (16, -8): x times 8, and y times 8 with its sign
    // flipped.
    EXPECT_EQ(PadOffset(turned0, 1), (TPoint{16, -8}));
    EXPECT_EQ(PadOffset(turned0, 2), (TPoint{-16, -8}));
    // The half turn compiled into the code moves the pad to (-16, 8).
    EXPECT_EQ(PadOffset(turned2, 1), (TPoint{-16, 8}));
    // Whatever the grid of the symbol.
    EXPECT_EQ(PadOffset(ArticleSymbol(&symbols, 2, 0), 1), (TPoint{16, -8}));
    // No pad for the pin: a drawing command in its place, past the end, no symbol, pin 0.
    EXPECT_EQ(PadOffset(turned0, 3), (TPoint{}));
    EXPECT_EQ(PadOffset(turned0, 9), (TPoint{}));
    EXPECT_EQ(PadOffset(ArticleSymbol(&symbols, 5, 0), 1), (TPoint{}));
    EXPECT_EQ(PadOffset(turned0, 0), (TPoint{}));
    // A code cut inside the pad, and one whose commands do not land on the pin's place.
    EXPECT_EQ(PadOffset(Bytes({1, 0, 0, 0, 0, 8, 3, 2}), 1), (TPoint{}));
    // These hand-made codes give no offset, without reading past their end.
    EXPECT_EQ(PadOffset(Bytes({11, 0, 0, 0, 3, 2, 2, 3, 1, 1}), 1), (TPoint{}));
}

// ---- Symbol drawing -----------------------------------------------------------------------

TEST_F(DrawFixture, PadsAreDrawnByTypeAndScaleWithZoom)
{
    // At origin (100, 50) and zoom 1, a pad fills a 12 by 12 square and a dot is an 8 by 8
    // ellipse, both centred on the origin.
    const TRect square{94, 44, 106, 56};
    const TRect dot{96, 46, 104, 54};
    const struct { const char* type; TOp fill; bool hasDot; TColor dotColor; } cases[] = {
        {"", TOp::FillRect, true, kColorWhite},
        {"1", TOp::FillRect, false, 0},
        {"2", TOp::Ellipse, true, kColorWhite},
        {"sk", TOp::FillRect, true, kColorBlue},
        {"fc", TOp::FillRect, true, kColorBlue},
    };
    // Each pad type decides the fill shape and whether a dot is drawn, and in which colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        canvas.records.clear();
        canvas.pen = TPen{kColorRed, TPenStyle::Dot, 5};
        canvas.brush = TBrush{0x123456, TBrushStyle::Solid};
        Draw(std::string("<pad type='") + c.type + "'/>");
        ASSERT_EQ(canvas.records.size(), c.hasDot ? 2u : 1u);
        const TRecord& fill = canvas.records[0];
        EXPECT_EQ(fill.op, c.fill);
        EXPECT_EQ(fill.rect, square);
        // With no padColor callback set, pads are filled gray.
        EXPECT_EQ(fill.brush.color, kColorGray);  // no callback
        EXPECT_EQ(fill.pen.color, kColorWhite);
        EXPECT_EQ(fill.pen.width, 1);
        if (c.hasDot) {
            EXPECT_EQ(canvas.records[1].op, TOp::Ellipse);
            EXPECT_EQ(canvas.records[1].rect, dot);
            EXPECT_EQ(canvas.records[1].brush.color, c.dotColor);
        }
        // Colours come back, the width stays 1.
        EXPECT_EQ(canvas.pen.color, kColorRed);
        EXPECT_EQ(canvas.brush.color, 0x123456u);
        EXPECT_EQ(canvas.pen.width, 1);
    }

    canvas.records.clear();
    draw.zoom = 0.5;
    // At zoom 0.5 both sizes halve around the screen centre: half widths 3 and 2 instead of 6 and
    // 4.
    Draw("<pad/>");  // screen centre (50, 25)
    ASSERT_EQ(canvas.records.size(), 2u);
    EXPECT_EQ(canvas.records[0].rect, (TRect{47, 22, 53, 28}));
    EXPECT_EQ(canvas.records[1].rect, (TRect{48, 23, 52, 27}));
}

TEST_F(DrawFixture, PenWidthScalesWithZoomUpToTenTimes)
{
    // Width is 2 * zoom truncated, capped at ten times the coded width: 1.5 gives 3, 0.4 gives 0,
    // and 12 gives 20 like 10.
    const struct { double zoom; int width; } cases[] = {
        {12, 20}, {10, 20}, {1.5, 3}, {0.4, 0}, {1, 2},
    };
    for (const auto& c : cases) {
        canvas.records.clear();
        draw.zoom = c.zoom;
        Draw("<pen color='255' style='2' width='2'/><moveto/><lineto x='1'/>");
        const auto lines = canvas.Of(TOp::LineTo);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].pen.width, c.width) << c.zoom;
        EXPECT_EQ(lines[0].pen.style, TPenStyle::Dot);
        EXPECT_EQ(lines[0].pen.color, 0xFFFFFFFFu);  // colour byte sign-extended
    }
}

TEST_F(DrawFixture, GridAndMoveLineFollowTheCode)
{
    // The grid value 4 scales later coordinates, and y is flipped: (1, 1) lands on (104, 46) and
    // (-2, 3) on (92, 38).
    Draw("<brush color='1' style='6'/><grid value='4'/>"
         "<moveto x='1' y='1'/><lineto x='-2' y='3'/>");
    // Only moveto and lineto are recorded; the brush command changes canvas state without a
    // record.
    ASSERT_EQ(canvas.records.size(), 2u);
    EXPECT_EQ(canvas.records[0].points[0], (TPoint{104, 46}));
    EXPECT_EQ(canvas.records[1].points[0], (TPoint{92, 38}));
    EXPECT_EQ(canvas.brush, (TBrush{1, TBrushStyle::Cross}));
}

TEST_F(DrawFixture, RectangleAndEllipseSpanTheirRadiiAfterTurning)
{
    // At the default grid of 8, rx 3 and ry 1 give half sizes 24 and 16 around (100, 50).
    Draw("<rectangle rx='3' ry='1'/>");
    Draw("<ellipse x='1' rx='3' ry='1'/>", 1);
    Draw("<rectangle rx='3' ry='1'/>", 1);
    Draw("<rectangle rx='3' ry='1'/>", 0x30);
    ASSERT_EQ(canvas.records.size(), 4u);
    EXPECT_EQ(canvas.records[0].rect, (TRect{76, 42, 124, 58}));  // 48 x 16
    EXPECT_EQ(canvas.records[1].op, TOp::Ellipse);
    EXPECT_EQ(canvas.records[1].rect, (TRect{92, 18, 108, 66}));  // centre (100, 42)
    // A quarter turn swaps the radii, giving 16 wide and 48 high.
    EXPECT_EQ(canvas.records[2].rect, (TRect{92, 26, 108, 74}));  // 16 x 48
    EXPECT_EQ(canvas.records[3].rect, (TRect{76, 42, 124, 58}));  // mirrors keep the size
}

TEST_F(DrawFixture, TextIsCentredAndComesBackAsUtf8)
{
    // The text's x of 1 grid unit moves its centre 8 units right of the origin.
    Draw("<text x='1' value='\xC3\xA9t\xC3\xA9'/><text x='2'/>");
    const auto texts = canvas.Of(TOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);  // the empty text draws nothing
    EXPECT_EQ(texts[0].text, "\xC3\xA9t\xC3\xA9");
    // Three characters of the code, 18 x 12 in the test metric, centred on (108, 50).
    EXPECT_EQ(texts[0].points[0], (TPoint{99, 44}));
}

TEST_F(DrawFixture, NestedSharedSymbolsCountTheirPadsFromZero)
{
    std::vector<int> asked;
    // Records the pad index asked for and returns a colour that differs per index, 0x010101 *
    // (index + 1).
    draw.padColor = [&](int index, int) {
        asked.push_back(index);
        return TColor(0x010101 * (index + 1));
    };
    symbols.AddShared(2, "<pad/><lineto x='1'/>");
    // Pad indices restart at 0 inside the nested symbol, so the order is 0, 1, 0. The missing
    // shared 3 and the symbol with no id draw nothing.
    Draw("<pad/><pad x='1'/><symbol x='4' id='2'/><symbol id='3'/><symbol/>");
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 0}));
    const auto fills = canvas.Of(TOp::FillRect);
    ASSERT_EQ(fills.size(), 3u);
    // The second pad, index 1, gets 0x020202.
    EXPECT_EQ(fills[1].brush.color, 0x020202u);
    // The nested pad sits at the nested origin, 32 world units right; its grid starts at 8.
    EXPECT_EQ(fills[2].rect, (TRect{126, 44, 138, 56}));
    const auto lines = canvas.Of(TOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    // The nested lineto x of 1, at the nested grid of 8, lands 8 right of the nested origin at
    // 132, giving 140.
    EXPECT_EQ(lines[0].points[0], (TPoint{140, 50}));
}

TEST_F(DrawFixture, LabelOnlyBesideAPadRightAfterTheHeader)
{
    // A label is drawn only when nodeLabel is set and the first command after the header is a pad.
    // It is centred 4 grid units from that pad, and the test metric makes "L" 6 by 12.
    const struct {
        const char* text; int flags; bool nodeLabel; std::vector<TPoint> at;
    } cases[] = {
        {"<pad/><pad x='2'/>", 0, true, {{65, 44}}},         // centred on (68, 50)
        {"<pad x='1'/>", 1, true, {{97, 68}}},               // turned: 32 below pin 1 at (100, 42)
        {"<grid value='5'/><pad/>", 0, true, {{77, 44}}},    // 4 grid units of 5
        {"<grid value='40'/><pad/>", 0, true, {{193, 44}}},  // -160 taken as a byte: +96
        {"<pen/><pen/><pad/>", 0, true, {}},                 // first pad not after the header
        {"<pad/>", 0, false, {}},
    };
    // Each case clears the records, so only its own label, if any, is counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        canvas.records.clear();
        settings.nodeLabel = c.nodeLabel;
        Draw(c.text, c.flags, "L");
        const auto texts = canvas.Of(TOp::TextOut);
        ASSERT_EQ(texts.size(), c.at.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, "L");
            EXPECT_EQ(texts[i].points[0], c.at[i]);
        }
    }
}

TEST_F(DrawFixture, SharedSymbolsThatDrawThemselvesStop)
{
    // A symbol that draws itself and a two-symbol cycle each draw one line per level and stop
    // after kMaxSymbolDepth levels.
    symbols.AddShared(1, "<lineto x='1'/><symbol id='1'/>");
    symbols.AddShared(2, "<lineto x='1'/><symbol id='3'/>");
    symbols.AddShared(3, "<lineto x='1'/><symbol id='2'/>");
    Draw("<symbol id='1'/>");
    EXPECT_EQ(canvas.Of(TOp::LineTo).size(), static_cast<size_t>(kMaxSymbolDepth));
    canvas.records.clear();
    Draw("<symbol id='2'/>");
    EXPECT_EQ(canvas.Of(TOp::LineTo).size(), static_cast<size_t>(kMaxSymbolDepth));
}

TEST_F(DrawFixture, DrawingStopsAtUnknownOrCutCommands)
{
    const struct { std::string code; size_t records; } cases[] = {
        {Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0, 7, 6, 1, 1}), 3},  // pad and label, then opcode 7
        {Bytes({6, 1, 1, 200, 6, 1, 1}), 1},                  // opcode 200
        {Bytes({6, 1}), 0},                                   // cut inside a lineto
        {Bytes({13, 0, 0, 'A', 'B'}), 0},                     // text without its end
        {Bytes({1, 0, 0, 0}), 0},                             // cut header
        {Bytes({}), 0},
    };
    // The raw code is drawn at origin (0, 0), and only the records made before drawing stops are
    // counted.
    for (const auto& c : cases) {
        canvas.records.clear();
        draw.DrawSymbol(c.code, 0, "L", 0, 0);
        EXPECT_EQ(canvas.records.size(), c.records);
    }
}

TEST_F(DrawFixture, GarbageCodesNeverReadPastTheirEnd)
{
    // Random byte strings, most of them opcodes, walked by every reader of byte code. Turning
    // twice by a half turn, or mirroring twice, must give the code back.
    std::mt19937 random(7);
    // Lengths run from 0 to 40 bytes. Every third byte is drawn from 0 to 20, which makes opcodes
    // frequent; the rest are any byte.
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> byte(0, 20);
    std::uniform_int_distribution<int> any(0, 255);
    settings.nodeLabel = true;
    // A pad in a shared symbol that draws itself, so the random codes can reach both labels and
    // the nesting limit.
    symbols.AddShared(1, "<pad/><symbol id='1'/>");
    for (int i = 0; i < 3000; ++i) {
        std::string code;
        const int n = length(random);
        for (int k = 0; k < n; ++k)
            code += static_cast<char>(k % 3 == 0 ? byte(random) : any(random));
        for (const int flags : {2, 0x20, 0x10}) {
            std::string turned = code;
            OrientSymbol(turned, flags);
            OrientSymbol(turned, flags);
            ASSERT_EQ(turned, code);
        }
        draw.DrawSymbol(code, 1, "L", 0, 0);
        for (int pin = 1; pin < 15; ++pin) {
            const TPoint p = PadOffset(code, pin);
            // Every offset PadOffset returns, including the zero for no pad, is a multiple of
            // kPadUnit.
            ASSERT_TRUE(p.x % kPadUnit == 0 && p.y % kPadUnit == 0);
        }
    }
    // At least some of the random codes drew something, so the loop did exercise drawing.
    EXPECT_FALSE(canvas.records.empty());
}

// ---- Primitives ---------------------------------------------------------------------------

TEST_F(DrawFixture, DrawLineRunsFromTheSecondPointToTheFirst)
{
    // At zoom 2 the line starts at the second point, (3, 4) * 2 = (6, 8), and runs to (1, 2) * 2 =
    // (2, 4).
    draw.zoom = 2;
    draw.DrawLine(1, 2, 3, 4);
    ASSERT_EQ(canvas.records.size(), 2u);
    EXPECT_EQ(canvas.records[0].op, TOp::MoveTo);
    EXPECT_EQ(canvas.records[0].points[0], (TPoint{6, 8}));
    EXPECT_EQ(canvas.records[1].points[0], (TPoint{2, 4}));
}

TEST_F(DrawFixture, PolylineGetsHandlesOnInteriorPointsOnly)
{
    draw.zoom = 2;
    canvas.pen = TPen{kColorRed, TPenStyle::Dot, 4};
    canvas.brush = TBrush{0x00FF00, TBrushStyle::Clear};
    const TPoint points[] = {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
    draw.DrawPolyline(4, points);
    // The end points get no handles, so four points give the polyline and two handles.
    ASSERT_EQ(canvas.records.size(), 3u);
    EXPECT_EQ(canvas.records[0].op, TOp::Polyline);
    EXPECT_EQ(canvas.records[0].points,
              (std::vector<TPoint>{{0, 0}, {20, 0}, {20, 20}, {40, 20}}));
    EXPECT_EQ(canvas.records[0].pen.width, 4);
    const TRecord& handle = canvas.records[1];
    EXPECT_EQ(handle.op, TOp::Rectangle);
    // A handle is a 12 by 12 square around the interior vertex (10, 0) * 2 = (20, 0).
    EXPECT_EQ(handle.rect, (TRect{14, -6, 26, 6}));
    EXPECT_EQ(handle.pen, (TPen{kColorWhite, TPenStyle::Solid, 1}));
    EXPECT_EQ(handle.brush, (TBrush{kColorBlack, TBrushStyle::Solid}));
    EXPECT_EQ(canvas.records[2].rect, (TRect{14, 14, 26, 26}));
    // Pen colour and brush come back; style and width stay as the handle set them.
    EXPECT_EQ(canvas.pen, (TPen{kColorRed, TPenStyle::Solid, 1}));
    EXPECT_EQ(canvas.brush, (TBrush{0x00FF00, TBrushStyle::Clear}));

    canvas.records.clear();
    // With vertex handles off, only the polyline is recorded.
    draw.vertexHandles = false;
    draw.DrawPolyline(4, points);
    EXPECT_EQ(canvas.records.size(), 1u);
}

TEST_F(DrawFixture, CenteredTextOnSolidBackgroundForItsDuration)
{
    canvas.brush.style = TBrushStyle::Clear;
    // Four characters at 6 each make 24 by 12, centred on (50, 40): (50 - 12, 40 - 6) = (38, 34).
    draw.DrawCenteredText("abcd", 50, 40);  // 24 x 12
    ASSERT_EQ(canvas.records.size(), 1u);
    EXPECT_EQ(canvas.records[0].points[0], (TPoint{38, 34}));
    EXPECT_EQ(canvas.records[0].brush.style, TBrushStyle::Solid);
    EXPECT_EQ(canvas.brush.style, TBrushStyle::Clear);
}

TEST_F(DrawFixture, RubberBandDrawsAClosedDottedNotXorFrameAndRestoresThePen)
{
    canvas.pen = TPen{kColorRed, TPenStyle::Solid, 3, TPenMode::Copy};
    // The band is one polyline of five points that starts and ends at (30, 40), so the frame is
    // closed.
    draw.DrawRubberBand(1, 2, 30, 40);
    ASSERT_EQ(canvas.records.size(), 1u);
    EXPECT_EQ(canvas.records[0].points,
              (std::vector<TPoint>{{30, 40}, {30, 2}, {1, 2}, {1, 40}, {30, 40}}));
    EXPECT_EQ(canvas.records[0].pen, (TPen{kColorRed, TPenStyle::Dot, 1, TPenMode::NotXor}));
    EXPECT_EQ(canvas.pen, (TPen{kColorRed, TPenStyle::Solid, 3, TPenMode::Copy}));
}

TEST(TDraw, StartsWithTheDocumentedState)
{
    TSettings settings;
    settings.ortho = true;
    // No canvas is given; ortho is taken from the settings at construction.
    TDraw draw(nullptr, settings);
    EXPECT_TRUE(draw.ortho);
    EXPECT_EQ(draw.gridStep, 8);
    EXPECT_EQ(draw.mode, 1);
    EXPECT_EQ(draw.zoom, 1.0);
    EXPECT_EQ(draw.DownHit, (THitInfo{0, 0, 0, -1}));
    EXPECT_EQ(draw.ContextHit, (THitInfo{0, 0, 0, -1}));
    EXPECT_TRUE(draw.vertexHandles);
    EXPECT_TRUE(draw.pageFrames);
    // Without a canvas nothing is drawn and nothing fails.
    draw.DrawSymbol(Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0}), 0, "L", 0, 0);
    draw.DrawCenteredText("x", 0, 0);
}

// ---- What a symbol leaves behind, and symbols read once a paint -----------------------------

namespace {

// The pen position a canvas is left with: the last point moved or drawn to.
std::optional<TPoint> LastPosition(const TRecordingCanvas& canvas)
{
    // Searches backward for the last moveto or lineto, which sets the canvas pen position.
    for (auto it = canvas.records.rbegin(); it != canvas.records.rend(); ++it) {
        if (it->op == TOp::MoveTo || it->op == TOp::LineTo) return it->points[0];
    }
    return std::nullopt;
}

}  // namespace

TEST(SymbolEffect, LeavesTheCanvasAsDrawingTheSymbolDoes)
{
    TSettings settings;
    TMemorySymbols symbols;
    symbols.AddShared(1, "<pen color='5' style='2' width='3'/><moveto x='1'/><lineto y='2'/>");
    symbols.AddShared(2, "<brush color='9' style='4'/><symbol x='1' id='2'/>");  // draws itself
    symbols.AddShared(3, "<pad x='1'/>");
    // Each text is compared under every view and starting state: ApplySymbolEffect on SymbolEffect
    // must leave the same pen, brush and pen position as actually drawing the symbol.
    const char* const texts[] = {
        "",
        "<rectangle rx='2'/><ellipse rx='1'/><text value='A'/>",  // leaves nothing
        "<pad/><pad x='1'/><lineto x='3' y='-1'/>",
        "<pad/><pen color='100' style='3' width='2'/><brush color='7' style='6'/>",
        "<pen width='4'/><pad/>",                                   // the pad has the last word
        "<grid value='3'/><moveto x='2' y='5'/><grid value='7'/><rectangle/>",
        "<pad/><symbol x='2' y='-3' id='1'/><brush color='1'/>",   // nested, then its own
        "<symbol x='4' id='1'/><pen color='2'/>",                   // the outer pen comes last
        "<symbol id='2'/>",
        "<moveto x='1'/><symbol x='-5' y='5' id='3'/>",
        "<symbol id='9'/><symbol/>",                                // missing or none
    };
    // Orientation flags and zoom vary together; scroll and origin are fixed inside run.
    const struct { int flags; double zoom; } views[] = {{0, 1}, {1, 2.5}, {0x23, 0.3}, {2, 12}};
    // Two different states before the symbol, so that what it leaves alone shows.
    const TPen pens[] = {{0x123456, TPenStyle::DashDot, 7, TPenMode::Copy},
                         {kColorBlue, TPenStyle::Clear, 0, TPenMode::Copy}};
    const TBrush brushes[] = {{0x654321, TBrushStyle::Cross}, {kColorWhite, TBrushStyle::Clear}};
    for (const char* text : texts) {
        symbols.AddArticle(1, text);
        for (const auto& view : views) {
            for (int before = 0; before < 2; ++before) {
                SCOPED_TRACE(std::string(text) + " flags " + std::to_string(view.flags) +
                             " state " + std::to_string(before));
                // Builds a fresh canvas and TDraw for each call, so the two runs cannot affect
                // each other.
                const auto run = [&](bool draw) {
                    TRecordingCanvas canvas;
                    TDraw d(&canvas, settings, &symbols);
                    d.zoom = view.zoom;
                    d.scroll = {-7, 11};
                    canvas.pen = pens[before];
                    canvas.brush = brushes[before];
                    // The pen starts at (-99, -99), so a symbol that moves nothing leaves that
                    // position for both runs to agree on.
                    canvas.MoveTo(-99, -99);
                    const std::string code = ArticleSymbol(&symbols, 1, view.flags);
                    if (draw)
                        d.DrawSymbol(code, view.flags, "L", 37, -21);
                    else
                        d.ApplySymbolEffect(d.SymbolEffect(code, view.flags), 37, -21);
                    return std::tuple(canvas.pen, canvas.brush, LastPosition(canvas));
                };
                EXPECT_EQ(run(false), run(true));
            }
        }
    }
}

TEST(SymbolCache, ReadsEachArticleOnceAnOrientationAndGivesWhatArticleSymbolGives)
{
    // Counts each read of the symbol source, to show how often the cache goes back to it.
    struct TCountingSymbols : TMemorySymbols {
        int articleReads = 0;
        int sharedReads = 0;
        int nameReads = 0;
        std::optional<std::string> ArticleSchema(int id) override
        {
            ++articleReads;
            return TMemorySymbols::ArticleSchema(id);
        }
        std::optional<std::string> SharedSchema(int ids) override
        {
            ++sharedReads;
            return TMemorySymbols::SharedSchema(ids);
        }
        std::optional<std::string> ArticleName(int id) override
        {
            ++nameReads;
            return TMemorySymbols::ArticleName(id);
        }
    } symbols;
    // The article nests shared symbol 4, and its name is given as the third argument.
    symbols.AddArticle(1, "<pad x='2' y='1'/><lineto x='3'/><symbol x='1' id='4'/>", "AMP");
    symbols.AddShared(4, "<moveto x='1' y='2'/>");
    TSymbolCache cache(&symbols);
    for (int round = 0; round < 3; ++round) {
        for (const int flags : {0, 1, 0x22}) {
            EXPECT_EQ(cache.Article(1, flags), ArticleSymbol(&symbols, 1, flags));
            EXPECT_EQ(cache.Shared(4, flags), SharedSymbol(&symbols, 4, flags));
        }
        EXPECT_EQ(cache.Name(1), std::optional<std::string>("AMP"));
        EXPECT_EQ(cache.Name(2), std::nullopt);
        // A missing article also gives just the terminator through the cache.
        EXPECT_EQ(cache.Article(2, 0), Bytes({0}));
    }
    // The cache keeps separate code per orientation.
    EXPECT_NE(cache.Article(1, 0), cache.Article(1, 1));
    // Read through the cache once per orientation (the comparisons above read directly).
    EXPECT_EQ(symbols.articleReads, 3 * 3 + 3 + 1);
    // Shared symbol 4 is read 9 times directly and 3 times through the cache. Compiling article 1
    // does not read the nested shared symbol.
    EXPECT_EQ(symbols.sharedReads, 3 * 3 + 3);
    // One name read each for ids 1 and 2; the missing name is cached as well.
    EXPECT_EQ(symbols.nameReads, 2);

    // A drawing through a cache draws what it draws without one, nested symbols included.
    TSettings settings;
    TRecordingCanvas direct, cached;
    TDraw a(&direct, settings, &symbols);
    TDraw b(&cached, settings, &symbols);
    // Only b reads symbols through the cache, so the two drawings differ only in that.
    b.SetSymbolCache(&cache);
    std::string holder;
    a.DrawSymbol(a.Article(1, 1, holder), 1, "AMP", 10, 20);
    b.DrawSymbol(b.Article(1, 1, holder), 1, "AMP", 10, 20);
    ASSERT_EQ(direct.records.size(), cached.records.size());
    for (size_t i = 0; i < direct.records.size(); ++i) {
        EXPECT_EQ(direct.records[i].points, cached.records[i].points) << i;
    }
    EXPECT_EQ(LastPosition(direct), (TPoint{-6, 4}));  // the nested moveto, turned
}

TEST_F(DrawFixture, PolylineForAnAreaLeavesOutTheHandlesOutsideItButNotTheirPen)
{
    draw.zoom = 2;
    // At zoom 2 the interior vertices become (20, 0), (20, 20) and (80, 20).
    const TPoint points[] = {{0, 0}, {10, 0}, {10, 10}, {40, 10}, {40, 40}};
    const struct { TRect area; size_t handles; } cases[] = {
        {{0, 0, 100, 100}, 3},
        {{13, -7, 14, -6}, 1},  // a pixel at the corner of the first handle's reach
        {{14, 8, 26, 12}, 0},   // between the first two handles
        {{70, 0, 100, 30}, 1},
        {{200, 200, 300, 300}, 0},
    };
    for (const auto& c : cases) {
        canvas.records.clear();
        canvas.pen = TPen{kColorRed, TPenStyle::Dot, 4};
        draw.DrawPolyline(5, points, c.area);
        ASSERT_FALSE(canvas.records.empty());
        EXPECT_EQ(canvas.records[0].op, TOp::Polyline);
        const auto handles = canvas.Of(TOp::Rectangle);
        EXPECT_EQ(handles.size(), c.handles);
        // Every handle drawn must lie inside VertexHandleBox, with at least a pixel of margin on
        // each side.
        for (const TRecord& h : handles) {
            const TPoint centre{(h.rect.left + h.rect.right) / 2, (h.rect.top + h.rect.bottom) / 2};
            const TRect box = draw.VertexHandleBox(centre.x, centre.y);
            EXPECT_LE(box.left, h.rect.left - 1);
            EXPECT_GE(box.right, h.rect.right + 1);
            EXPECT_LE(box.top, h.rect.top - 1);
            EXPECT_GE(box.bottom, h.rect.bottom + 1);
        }
        // Even when no handle is drawn, the pen is left as the handle pen sets it: solid, width 1.
        EXPECT_EQ(canvas.pen, (TPen{kColorRed, TPenStyle::Solid, 1}));
    }
}
