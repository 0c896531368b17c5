/*
 * Drives TEditor through TRig, which wires together settings, an in-memory symbol library, a
 * recording canvas, a document, a TDraw view and a fake host. Tests feed it mouse, wheel and key
 * events in client pixels, then read the view state, the graph, the history and what the host
 * recorded. They cover zooming, hit testing of nodes, pins and cable handles, selecting by press
 * and rubber band, moving with its undo steps, and drawing cables under the pad-type rules and
 * their refusals. They also cover the read-only analysis page and elements removed while a gesture
 * is under way. Press always sends a move first, so the editor's last pointer position matches the
 * press.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FakeEditorHost.h"
#include "RecordingCanvas.h"
#include "app/Settings.h"
#include "editor/Editor.h"
#include "model/Document.h"

using namespace cavora;
using namespace cavora::test;

namespace {

// Articles of the test library. Pad x is in grid units of 8 world units.
constexpr int kAmp = 1;        // plain pins at x -2 and +2: world (-16, 0) and (16, 0)
constexpr int kSk = 2;         // one "sk" pin on the position
constexpr int kFc = 3;         // one "fc" pin
constexpr int kPlain = 4;      // one plain pin
constexpr int kType1 = 5;      // one pin of type "1"
constexpr int kType2 = 6;      // one pin of type "2"
constexpr int kCable = 11;
constexpr int kCableSkSk = 12;
constexpr int kCableSkFc = 13;
// Two grid units of 8: the world distance from an AMP's position to either of its pins.
constexpr int kAmpPinOffset = 16;

constexpr TMouseButton kLeft = TMouseButton::Left;
constexpr TMouseButton kRight = TMouseButton::Right;
constexpr TMouseButton kMiddle = TMouseButton::Middle;

// Cables made here take the pen width in force; tests that change it put it back.
struct TPenWidthGuard {
    // Reads the setting when the guard is built and writes it back when the guard goes out of
    // scope.
    int kept = EdgePenWidthSetting();
    ~TPenWidthGuard() { SetEdgePenWidthSetting(kept); }
};

// A document window without the window: the editor with its document, view and a host
// that records. World (0, 0) shows at client (100, 100) at zoom 1.
struct TRig {
    // The members are initialised in the order they are declared, so draw and editor must come
    // after the objects they take references to.
    TSettings settings;
    TMemorySymbols symbols;
    TRecordingCanvas canvas;
    TDocument document;
    TDraw draw{&canvas, settings, &symbols};
    TFakeEditorHost host;
    TEditorShared shared;
    TEditor editor{document, draw, host, shared};

    TRig()
    {
        // With screen = world × zoom − scroll, as the wheel test computes it, a scroll of −100
        // puts world (0, 0) at client (100, 100).
        draw.scroll = {-100, -100};
        // Article 99 is never added, so it can stand in the tests for an article the library
        // lacks. The cable article has a name but no drawing.
        symbols.AddArticle(kAmp, "<pad x='-2'/><pad x='2'/><rectangle rx='2' ry='1'/>", "AMP");
        symbols.AddArticle(kSk, "<pad type='sk'/>", "SK");
        symbols.AddArticle(kFc, "<pad type='fc'/>", "FC");
        symbols.AddArticle(kPlain, "<pad/>", "PL");
        symbols.AddArticle(kType1, "<pad type='1'/>", "T1");
        symbols.AddArticle(kType2, "<pad type='2'/>", "T2");
        symbols.AddArticle(kCable, "", "CAVO");
        settings.cable = kCable;
        settings.cableSKSK = kCableSkSk;
        settings.cableSKFC = kCableSkFc;
        // With edgeConfirm off, finishing a cable asks for no properties; the test that wants that
        // dialog turns it back on. edgeLength is the length a new cable takes.
        settings.edgeConfirm = false;
        settings.edgeLength = 25.5;
    }

    graph& G() { return document.Graph(); }
    node* Add(int type, int x, int y, int article = 0, int pins = 0)
    {
        // Every node added here gets the text "t".
        node* v = G().AddNode(std::make_unique<TGDNode>(type, x, y, article, "t"));
        v->Element().ResetPins(pins);
        return v;
    }
    node* Component(int article, int x, int y, int pins = 1)
    {
        return Add(kNodeComponent, x, y, article, pins);
    }
    edge* Cable(node* from, int fromPin, node* to, int toPin, std::vector<TPoint> points)
    {
        // Pins are numbered from 1. Both pins are marked connected, which the hit tests and
        // connection rules later read as occupied. The end points are passed as (0, 0); the hit
        // tests expect them at the pins.
        from->Element().pins[static_cast<size_t>(fromPin - 1)].state = kPinConnected;
        to->Element().pins[static_cast<size_t>(toPin - 1)].state = kPinConnected;
        return G().AddEdge(from, to,
                           std::make_unique<TGDEdge>(fromPin, toPin,
                                                     static_cast<int>(points.size()),
                                                     points.data(), 0.0, kCable));
    }
    TPoint At(int x, int y) const { return draw.WorldToScreen(x, y); }
    // dx shifts along x only, for example by ±kAmpPinOffset to reach an AMP pin.
    TPoint At(const TGDNode& n, int dx = 0) const { return At(n.x + dx, n.y); }

    void Hover(TPoint s) { editor.MouseMove(0, s.x, s.y); }
    void Press(TPoint s, TMouseButton button = kLeft, TMouseFlags flags = 0)
    {
        // The held-button flag matches the pressed button; the move before the press keeps the
        // editor's last pointer position in step.
        const TMouseFlags held = button == kLeft     ? kMouseLeft
                                 : button == kRight ? kMouseRight
                                                    : kMouseMiddle;
        editor.MouseMove(0, s.x, s.y);
        editor.MouseDown(button, flags | held, s.x, s.y);
    }
    void Release(TPoint s, TMouseButton button = kLeft)
    {
        editor.MouseUp(button, 0, s.x, s.y);
    }
    void Click(TPoint s, TMouseButton button = kLeft)
    {
        Press(s, button);
        Release(s, button);
    }
    // Press carries only the shift flag from flags. One move is then made with all of flags, so no
    // position between the two points is visited.
    void Drag(TPoint from, TPoint to, TMouseFlags flags = kMouseLeft)
    {
        Press(from, kLeft, flags & kMouseShift);
        editor.MouseMove(flags, to.x, to.y);
        Release(to);
    }
    std::vector<int> Selected()
    {
        std::vector<int> numbers;
        // Node numbers in selection order.
        for (node* v : G().selection) numbers.push_back(G().NodeNumber(v));
        return numbers;
    }
};

struct InteractionTest : ::testing::Test, TRig {};

bool Covers(const TRect& r, TPoint p)
{
    // Half-open: right and bottom lie outside the rectangle.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

// ---- Zoom ---------------------------------------------------------------------------------

TEST_F(InteractionTest, WheelStepsKeepTheWorldPointUnderThePointer)
{
    draw.scroll = {40, -25};
    const TPoint pointer{137, 91};
    // Each +120 step multiplies the zoom by 1.1. A −120 step multiplies by 0.9, so one step back
    // does not undo one step forward.
    const double expected[] = {1.1, 1.21, 1.331};
    for (double zoom : expected) {
        // The world point under the pointer before this step.
        const double wx = (pointer.x + draw.scroll.x) / draw.zoom;
        const double wy = (pointer.y + draw.scroll.y) / draw.zoom;
        editor.MouseWheel(120, pointer.x, pointer.y);
        EXPECT_NEAR(draw.zoom, zoom, 1e-12);
        // Only the truncation of the scroll offset may shift it, by less than a pixel.
        EXPECT_LT(std::abs(wx * draw.zoom - draw.scroll.x - pointer.x), 1.0);
        EXPECT_LT(std::abs(wy * draw.zoom - draw.scroll.y - pointer.y), 1.0);
        // The canvas font height is fontSize × zoom, truncated.
        EXPECT_EQ(canvas.font.height, TruncToInt(settings.fontSize * zoom));
    }
    // One repaint for each of the three steps.
    EXPECT_EQ(host.repaints, 3);
    editor.MouseWheel(-120, pointer.x, pointer.y);
    EXPECT_NEAR(draw.zoom, 1.331 * 0.9, 1e-12);
}

TEST_F(InteractionTest, AZoomStepIsTakenInsideItsIntervalOrTowardIt)
{
    const struct {
        double zoom; char key; double result;
    } cases[] = {
        {18.5, '+', 18.5},         // 20.35
        {18, '+', 19.8},
        {0.105, '-', 0.105},       // 0.0945
        {0.2, '-', 0.18},
        {1, 'x', 1},
        // A zoom already beyond a limit steps back toward the interval, never further out.
        {26, '-', 23.4},
        {26, '+', 26},
        {20, '-', 18},
        {20, '+', 20},
        {0.05, '+', 0.055},
        {0.05, '-', 0.05},
    };
    // '+' multiplies by 1.1 and '−' by 0.9, but only while the result lies inside the interval. 18
    // × 1.1 = 19.8 is taken, while 18.5 × 1.1 = 20.35 is refused and the zoom stays. 'x' is not a
    // zoom key. A zoom outside may always step back toward the interval: 26 × 0.9 = 23.4 is taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        draw.zoom = c.zoom;
        draw.scroll = {10, 20};
        host.repaints = 0;
        editor.MouseMove(0, 50, 60);
        editor.KeyPress(c.key);
        EXPECT_NEAR(draw.zoom, c.result, 1e-12);
        const bool changed = c.result != c.zoom;
        // A refused step repaints nothing and leaves the scroll where it was.
        EXPECT_EQ(host.repaints, changed ? 1 : 0);
        if (!changed) {
            EXPECT_EQ(draw.scroll, (TPoint{10, 20}));
        }
    }
}

TEST_F(InteractionTest, ShowAllKeepsTheZoomWithinItsLimitsAndTheDrawingCentred)
{
    // A 1600 by 1000 area, whose centre is (800, 500).
    host.area = {0, 0, 1600, 1000};
    const struct {
        TPoint far; double zoom;
    } cases[] = {
        {{40, 30}, kZoomMax},      // a fit of 30 is held at the upper limit
        {{4000, 3000}, 0.3},       // inside the limits: the fit itself
        {{40000, 30000}, kZoomMin},  // a fit of 0.03 is held at the lower limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.far.x);
        // Each case uses a fresh rig with one component at the origin and one at c.far; ShowAll
        // fits the zoom to the box around them.
        TRig rig;
        rig.host.area = host.area;
        rig.Component(kPlain, 0, 0);
        rig.Component(kPlain, c.far.x, c.far.y);
        rig.editor.SetMode(kCommandShowAll);
        EXPECT_NEAR(rig.draw.zoom, c.zoom, 1e-9);
        // The midpoint between the two components must land on the area centre, within a pixel.
        const TPoint centre = rig.draw.WorldToScreen(c.far.x / 2, c.far.y / 2);
        EXPECT_NEAR(centre.x, 800, 1);
        EXPECT_NEAR(centre.y, 500, 1);
        // The wheel works from there in both directions.
        const double fitted = rig.draw.zoom;
        // One step out and two in: whichever limit the fit was held at, the zoom must leave the
        // fitted value.
        rig.editor.MouseWheel(-120, 800, 500);
        rig.editor.MouseWheel(120, 800, 500);
        rig.editor.MouseWheel(120, 800, 500);
        EXPECT_NE(rig.draw.zoom, fitted);
    }
}

TEST_F(InteractionTest, AWheelEventWithoutATurnDoesNotZoom)
{
    // A delta of 0 neither zooms nor repaints.
    editor.MouseWheel(0, 10, 10);
    EXPECT_EQ(draw.zoom, 1.0);
    EXPECT_EQ(host.repaints, 0);
}

// ---- Hit test -----------------------------------------------------------------------------

TEST_F(InteractionTest, PinsAnswerByStateAndPadType)
{
    const struct {
        int article; int state; int grip; int padCode;
    } cases[] = {
        {kPlain, kPinFree, 1, 3},
        {kSk, kPinFree, 1, 16},
        {kFc, kPinFree, 1, 17},
        {kType1, kPinFree, -1, 4},
        {kType2, kPinFree, -1, 15},
        {kPlain, kPinSource, -1, 3},
        {kPlain, kPinConnected, 0, 3},
    };
    // Each case clears the graph and sets the state of a single pin at the component's position.
    // The expected hit holds the node, a second field, the pin and the pad code. The second field
    // is 1 for a free plain, sk or fc pin, −1 for type 1, type 2 or a source, and 0 for a
    // connected pin.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.article * 10 + c.state);
        G().Clear();
        node* v = Component(c.article, 40, 0);
        v->Element().pins[0].state = c.state;
        EXPECT_EQ(editor.HitTest(At(40, 0).x + 4, At(40, 0).y - 4),
                  (THitInfo{1, c.grip, 1, c.padCode}));
        // The remembered hit keeps the node and pin with a second field of 1 and drops the pad
        // code to −1, whatever the pin state.
        EXPECT_EQ(shared.rememberedHit, (THitInfo{1, 1, 1, -1}));
    }
}

TEST_F(InteractionTest, ThePinCircleLiesOnThePadOffsetScaledByZoom)
{
    // At zoom 2 the 16-unit offset becomes 32 px. A point 12 px right of the pin lies inside its
    // circle, while (−8, +9) is √145 ≈ 12.04 px away and falls outside.
    draw.zoom = 2;
    node* v = Component(kAmp, 40, 8, 2);
    // Pin 2's pad stands at x = +2 grid units: 16 world units right of the position.
    const TPoint pin2 = At(v->Element(), kAmpPinOffset);
    EXPECT_EQ(editor.HitTest(pin2.x + 12, pin2.y), (THitInfo{1, 2, 2, 3}));
    // The hint names the article and the pin.
    EXPECT_EQ(host.hint, "AMP / pin 2");
    EXPECT_EQ(editor.HitTest(pin2.x - 8, pin2.y + 9).Pin, 0);  // outside the 12 px circle
    const TPoint pin1 = At(v->Element(), -kAmpPinOffset);
    EXPECT_EQ(editor.HitTest(pin1.x, pin1.y - 12).Pin, 1);
}

TEST_F(InteractionTest, BodiesAnswerWithTheirHint)
{
    Component(kAmp, 0, 0, 2);
    Add(kNodeText, 200, 0);
    Add(kNodePage, 400, 0);
    Add(kNodeTestPoint, 600, 0);
    Component(99, 800, 0, 0);  // an article the library lacks
    const struct {
        int x; int node; const char* hint;
    } cases[] = {
        {0, 1, "AMP"},
        {200, 2, "** Testo ** "},
        {400, 3, "** Pagina ** "},
        {600, 4, "** Test Point ** "},
        {800, 5, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        // 15 px below each position is inside the body. Earlier, 17 px below the AMP missed
        // everything and cleared both the hint and the remembered hit.
        const TPoint s = At(c.x, 0);
        EXPECT_EQ(editor.HitTest(s.x, s.y + 15), (THitInfo{c.node, 0, 0, -1}));
        EXPECT_EQ(host.hint, c.hint);
        EXPECT_EQ(shared.rememberedHit, (THitInfo{c.node, 0, 0, -1}));
    }
    EXPECT_EQ(editor.HitTest(At(0, 0).x, At(0, 0).y + 17), THitInfo{});
    EXPECT_EQ(host.hint, "");
    EXPECT_EQ(shared.rememberedHit, THitInfo{});
}

TEST_F(InteractionTest, PartListEntriesCannotBePointedAt)
{
    // A part-list entry is not hit even when it is the remembered node.
    Add(kNodePartList, 0, 0, kAmp);
    shared.rememberedHit = {1, 0, 0, -1};
    EXPECT_EQ(editor.HitTest(At(0, 0).x, At(0, 0).y), THitInfo{});
}

TEST_F(InteractionTest, TheRememberedNodeIsTestedFirst)
{
    Add(kNodeText, 0, 0);
    Add(kNodeText, 4, 0);
    // The two texts are 4 units apart, so x 2 lies on both of them.
    const TPoint s = At(2, 0);
    EXPECT_EQ(editor.HitTest(s.x, s.y).Element, 2);  // the highest number first
    shared.rememberedHit = {1, 0, 0, -1};
    EXPECT_EQ(editor.HitTest(s.x, s.y).Element, 1);
    // A number this drawing lacks (another window remembered it) is passed over.
    shared.rememberedHit = {7, 0, 0, -1};
    EXPECT_EQ(editor.HitTest(s.x, s.y).Element, 2);
}

TEST_F(InteractionTest, CableHandlesAnswerOnlyAboveZoomPointEight)
{
    node* a = Component(kAmp, 0, 0, 2);
    node* b = Component(kAmp, 400, 0, 2);
    // The cable's element number is −1. The second field is a bend's index, or minus the index of
    // a segment for that segment's midpoint handle.
    Cable(a, 2, b, 1, {{0, 0}, {200, 100}, {0, 0}});
    // After Prepare: (16, 0), (200, 100), (384, 0).
    const TPoint middle1 = TDraw::Midpoint(16, 0, 200, 100);
    const TPoint middle2 = TDraw::Midpoint(200, 100, 384, 0);

    // At exactly 0.8 the bend gives no hit; scroll 0 keeps the arithmetic plain and stays for the
    // zoom 2 checks.
    draw.zoom = 0.8;
    draw.scroll = {0, 0};
    EXPECT_EQ(editor.HitTest(At(200, 100).x, At(200, 100).y), THitInfo{});

    draw.zoom = 2;
    const TPoint vertex = At(200, 100);
    // A handle answers 6 px away on both axes but not 7 px away on one.
    EXPECT_EQ(editor.HitTest(vertex.x + 6, vertex.y - 6), (THitInfo{-1, 1, 0, -1}));
    EXPECT_EQ(host.hint, "CAVO");
    EXPECT_EQ(shared.rememberedHit, (THitInfo{-1, 1, 0, -1}));
    EXPECT_EQ(editor.HitTest(vertex.x + 7, vertex.y), THitInfo{});
    EXPECT_EQ(editor.HitTest(At(middle1.x, middle1.y).x - 6, At(middle1.x, middle1.y).y),
              (THitInfo{-1, -1, 0, -1}));
    EXPECT_EQ(editor.HitTest(At(middle2.x, middle2.y).x, At(middle2.x, middle2.y).y + 6),
              (THitInfo{-1, -2, 0, -1}));
    EXPECT_EQ(editor.HitTest(At(middle2.x, middle2.y).x, At(middle2.x, middle2.y).y + 7),
              THitInfo{});
}

TEST_F(InteractionTest, TestPointLinksHaveNoHandles)
{
    node* a = Component(kAmp, 0, 0, 2);
    node* tp = Add(kNodeTestPoint, 400, 0);
    // An edge to a test point, with article 0 and one bend at (200, 100).
    G().AddEdge(a, tp, std::make_unique<TGDEdge>(2, 0, 3,
                                                 std::vector<TPoint>{{0, 0}, {200, 100}, {0, 0}}
                                                     .data(),
                                                 0.0, 0));
    EXPECT_EQ(editor.HitTest(At(200, 100).x, At(200, 100).y), THitInfo{});
}

// ---- Pressing and selecting -----------------------------------------------------------------

TEST_F(InteractionTest, PressingAConnectedPinSelectsItsComponent)
{
    // Pressing a's connected pin replaces the selection with a and empties the selected vertices.
    // It also records DownHit with a second field of 0 and takes the focus.
    node* a = Component(kAmp, 0, 0, 2);
    node* b = Component(kAmp, 200, 0, 2);
    Cable(a, 2, b, 1, {{0, 0}, {0, 0}});
    G().selection.Add(b);
    G().AddSelectedVertex({1, 1});
    Click(At(a->Element(), kAmpPinOffset));
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_TRUE(G().selectedVertices.empty());
    EXPECT_EQ(draw.DownHit, (THitInfo{1, 0, 2, 3}));
    EXPECT_EQ(host.focusTaken, 1);
}

TEST_F(InteractionTest, PressingASelectedNodeKeepsTheSelection)
{
    // A press on a node already selected keeps both nodes selected and asks for no repaint.
    Add(kNodeText, 0, 0);
    Add(kNodeText, 100, 0);
    G().selection.Add(G().NodeAt(1));
    G().selection.Add(G().NodeAt(2));
    Click(At(100, 0));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(InteractionTest, ARubberBandSelectsTheSameWhicheverWayItIsDragged)
{
    Add(kNodeText, 0, 0);
    Add(kNodeText, 100, 0);
    Add(kNodeText, 300, 0);
    node* a = Component(kAmp, 0, 200, 2);
    node* b = Component(kAmp, 400, 200, 2);
    // The band spans world x −20 to 200 and y −20 to 160. It holds the texts at x 0 and 100 and
    // bend 1 at (120, 150), but not the text at x 300, the bend at (350, 150) or the components at
    // y 200.
    Cable(a, 2, b, 1, {{0, 0}, {120, 150}, {350, 150}, {0, 0}});
    // From world (-20, -20) to (200, 160): texts 1 and 2 and the cable's first point.
    const TPoint c1 = At(-20, -20);
    const TPoint c2 = At(200, 160);
    const std::vector<TVertexRef> vertices{{1, 1}};

    Drag(c1, c2);
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(G().selectedVertices, vertices);

    G().selection.Clear();
    // Dragging from the other corner selects the same, because the band is normalised.
    Drag(c2, c1);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(G().selectedVertices, vertices);
    EXPECT_EQ(host.cursor, TCursorShape::Arrow);
}

TEST_F(InteractionTest, ABandTouchingTheOriginSelectsThePartListEntries)
{
    Add(kNodePartList, 0, 0, kAmp);
    Add(kNodePartList, 0, 0, kPlain);
    // The node circle has a radius of 16: a corner at (-10, -10) lies 14 away.
    Drag(At(-40, -40), At(-10, -10));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    Drag(At(-40, -40), At(-12, -12));  // 17 away
    EXPECT_TRUE(Selected().empty());
}

TEST_F(InteractionTest, TheRubberBandRepaintsOnlyWhereItWasAndIs)
{
    // A press on empty ground starts a band. Each of the next two moves asks for one rectangle
    // repaint, and the second rectangle must cover the previous corner, the new one and the start.
    const TPoint start = At(0, 0);
    Press(start);
    ASSERT_EQ(draw.mode, mRubberBand);
    host.repaintRects.clear();
    editor.MouseMove(kMouseLeft, start.x + 50, start.y + 30);
    editor.MouseMove(kMouseLeft, start.x + 20, start.y + 60);
    ASSERT_EQ(host.repaintRects.size(), 2u);
    const TRect& r = host.repaintRects[1];
    for (TPoint corner : {TPoint{start.x + 50, start.y + 30}, TPoint{start.x + 20, start.y + 60},
                          start})
        EXPECT_TRUE(Covers(r, corner)) << corner.x << "," << corner.y;
    EXPECT_EQ(host.repaints, 0);
    EXPECT_EQ(editor.Overlay().bandRect, (TRect{start.x, start.y, start.x + 20, start.y + 60}));
    EXPECT_TRUE(canvas.records.empty());  // nothing is drawn outside the paint

    // The band is drawn only while painting: one dotted NotXor polyline, with the canvas pen set
    // back to Copy afterwards.
    editor.PaintOverlay();
    const auto lines = canvas.Of(TOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.mode, TPenMode::NotXor);
    EXPECT_EQ(lines[0].pen.style, TPenStyle::Dot);
    EXPECT_EQ(canvas.pen.mode, TPenMode::Copy);  // the pen is put back
}

TEST_F(InteractionTest, TheContextMenuOpensOnTheElementUnderTheRightClick)
{
    // A right click on pin 1, 16 units left of the position, records it as the context element and
    // asks the host for a menu at the click point.
    Component(kAmp, 0, 0, 2);
    const TPoint pin = At(-kAmpPinOffset, 0);
    Click(pin, kRight);
    EXPECT_EQ(draw.ContextHit, (THitInfo{1, 1, 1, 3}));
    EXPECT_EQ(host.contextMenus, std::vector<TPoint>{pin});
    EXPECT_EQ(draw.mode, mSelect);
}

// Delete prefers the element of the context menu to the selection only while that menu is
// what the user acts on: a menu closed without a command, or a left press since, forgets it.
TEST_F(InteractionTest, DeleteActsOnTheContextCableOnlyUntilTheMenuIsLeft)
{
    enum class TThen { MenuClosed, CommandChosen, CommandThenLeftPress };
    const struct {
        TThen then; int nodesLeft;
    } cases[] = {
        {TThen::MenuClosed, 1},            // the selected outlet goes, with its cable
        {TThen::CommandChosen, 2},         // the context cable goes, the outlet stays
        {TThen::CommandThenLeftPress, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.then));
        TRig rig;
        node* a = rig.Component(kAmp, 0, 0, 2);
        node* outlet = rig.Component(kPlain, 300, 0);
        rig.Cable(a, 2, outlet, 1, {{0, 0}, {150, 60}, {0, 0}});
        rig.G().selection.Add(outlet);
        // Right-clicking the bend at (150, 60) makes the cable the context element (−1) while the
        // outlet stays selected.
        rig.Click(rig.At(150, 60), kRight);
        ASSERT_EQ(rig.draw.ContextHit.Element, -1);
        // The menu hides before the command chosen in it runs; the window tells the editor of
        // the closing after the command.
        if (c.then != TThen::MenuClosed) rig.editor.Action(kTagReverse);
        rig.editor.ContextMenuClosed();
        // A left press on the outlet forgets the context cable, so Delete falls back to the
        // selection.
        if (c.then == TThen::CommandThenLeftPress) rig.Click(rig.At(300, 0));
        ASSERT_EQ(rig.Selected(), std::vector<int>{2});
        rig.editor.Action(kTagDelete);
        // The cable is gone in every case: either it was the context element, or it went with the
        // deleted outlet.
        EXPECT_EQ(rig.G().NodeCount(), c.nodesLeft);
        EXPECT_EQ(rig.G().EdgeCount(), 0);
    }
}

TEST_F(InteractionTest, ADoubleClickEditsTheElementPressed)
{
    Add(kNodeText, 0, 0);
    G().NodeAt(1)->Element().text = "Vano scala";
    // The click sets the pressed element, which the double click then edits; the host is asked
    // with the current text.
    Click(At(0, 0));
    editor.DoubleClick();
    EXPECT_EQ(host.textAsked, std::vector<std::string>{"Vano scala"});
    EXPECT_EQ(draw.ContextHit, (THitInfo{1, 0, 0, -1}));
}

TEST_F(InteractionTest, ADoubleClickOnAFreePinEditsItInsteadOfDrawingACable)
{
    Component(kAmp, 0, 0, 2);
    // A press on a free pin enters connect mode. The double click drops the half-started cable and
    // returns to select.
    Press(At(kAmpPinOffset, 0));
    ASSERT_EQ(draw.mode, mConnect);
    editor.DoubleClick();
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_FALSE(editor.Overlay().cable);
    // The pin's sources, not the component's properties.
    EXPECT_EQ(host.sourcesAsked.size(), 1u);
    EXPECT_TRUE(host.propertiesAsked.empty());
}

TEST_F(InteractionTest, HoverPanAndReleaseSetTheCursorAndThePosition)
{
    Add(kNodeText, 0, 0);
    // The first move puts the pointer on world (0, 0). The next move shows the position of that
    // earlier point, and then of (110, 96), which is world (10, −4).
    editor.MouseMove(0, 100, 100);
    editor.MouseMove(0, 110, 96);
    EXPECT_EQ(host.position, "x:0 - y:0");  // where the pointer was before this move
    EXPECT_EQ(host.cursor, TCursorShape::Hit);
    editor.MouseMove(0, 300, 300);
    EXPECT_EQ(host.position, "x:10 - y:-4");
    EXPECT_EQ(host.cursor, TCursorShape::Arrow);

    // A middle press pans. Moving from (300, 300) to (290, 320) shifts the scroll by (+10, −20),
    // against the pointer, taking it from (−100, −100) to (−90, −120).
    editor.MouseDown(kMiddle, kMouseMiddle, 300, 300);
    EXPECT_EQ(host.cursor, TCursorShape::Pan);
    editor.MouseMove(kMouseMiddle, 290, 320);
    EXPECT_EQ(draw.scroll, (TPoint{-90, -120}));
    editor.MouseMove(kMouseMiddle, 280, 320);
    EXPECT_EQ(draw.scroll, (TPoint{-80, -120}));
    editor.MouseUp(kMiddle, 0, 280, 320);
    EXPECT_EQ(host.cursor, TCursorShape::Arrow);
    EXPECT_EQ(draw.mode, mSelect);
}

TEST_F(InteractionTest, APressCountsFromItsOwnPointWithoutAMoveBeforeIt)
{
    Component(kPlain, 0, 0);
    // Here no move comes before the press, so DownPos and the band start come from the press
    // itself.
    editor.MouseDown(kLeft, kMouseLeft, 50, 60);
    EXPECT_EQ(draw.DownPos, (TPoint{50, 60}));
    EXPECT_EQ(editor.Overlay().bandRect, (TRect{50, 60, 50, 60}));
    editor.MouseUp(kLeft, 0, 50, 60);

    const TPoint pin = At(0, 0);
    const TPoint corner = At(60, 90);
    editor.MouseDown(kLeft, kMouseLeft, pin.x, pin.y);
    ASSERT_EQ(draw.mode, mConnect);
    // A second press in connect mode, again without a move, adds a corner at the press's own world
    // point (60, 90).
    editor.MouseDown(kLeft, kMouseLeft, corner.x, corner.y);
    ASSERT_EQ(draw.rubberCount, 2);
    EXPECT_EQ(draw.rubber[1], (TPoint{60, 90}));
}

// ---- Moving -------------------------------------------------------------------------------

TEST_F(InteractionTest, ADragIsOneUndoStepRecordedWhenTheButtonComesUp)
{
    Add(kNodeText, 0, 0);
    document.PushHistory();
    node* a = Component(kAmp, 100, 0, 2);
    document.PushHistory();
    // Two entries are recorded first, so that an undo has somewhere to return to.
    const int entries = document.History().Count();

    // This click selects the component before the drag.
    Click(At(100, 0));
    const TPoint from = At(100, 0);
    Press(from);
    editor.MouseMove(kMouseLeft, from.x + 30, from.y + 12);
    editor.MouseMove(kMouseLeft, from.x + 50, from.y + 10);
    // Nothing is recorded while the pointer moves.
    EXPECT_EQ(document.History().Count(), entries);
    Release({from.x + 50, from.y + 10});
    // At zoom 1 a drag of (50, 10) px moves the selected component by the same amount in world
    // units; the unselected text stays put.
    EXPECT_EQ(a->Element().GetPosition(), (TPoint{150, 10}));
    EXPECT_EQ(G().NodeAt(1)->Element().GetPosition(), (TPoint{0, 0}));
    EXPECT_EQ(document.History().Count(), entries + 1);

    // Undo takes back the move only: the component returns to where the drag began.
    ASSERT_TRUE(document.Undo());
    ASSERT_EQ(G().NodeCount(), 2);
    EXPECT_EQ(G().NodeAt(2)->Element().GetPosition(), (TPoint{100, 0}));
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(G().NodeAt(2)->Element().GetPosition(), (TPoint{150, 10}));

    // A click that moves nothing records nothing.
    Click(At(150, 10));
    EXPECT_EQ(document.History().Count(), entries + 1);
}

// A run of arrow keys is one undo step, recorded before whatever comes next, so that undo
// takes back the run and not the command before it.
TEST_F(InteractionTest, ARunOfArrowKeysIsOneUndoStep)
{
    Component(kAmp, 0, 0, 2);
    Component(kPlain, 200, 0);
    document.PushHistory();
    // A press on the free pin and then on the outlet's pin draw one cable between them.
    Click(At(kAmpPinOffset, 0));
    Click(At(200, 0));
    ASSERT_EQ(G().EdgeCount(), 1);
    const auto outlet = [&] { return G().NodeAt(2)->Element().GetPosition(); };
    Click(At(200, 0));  // its pin is connected now: the press selects it
    ASSERT_EQ(Selected(), std::vector<int>{2});
    // Each key moves by one unit, so sixteen presses take the outlet from x 200 to 216.
    for (int i = 0; i < 16; ++i) editor.KeyDown(kKeyRight);
    ASSERT_EQ(outlet(), (TPoint{216, 0}));

    // A single undo takes back all sixteen moves and keeps the cable drawn before them.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(outlet(), (TPoint{200, 0}));
    EXPECT_EQ(G().EdgeCount(), 1);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(outlet(), (TPoint{216, 0}));

    // Before a command: the command is a step of its own.
    G().selection.Add(G().NodeAt(2));
    editor.KeyDown(kKeyDown);
    editor.Action(kTagRotateLeft);
    // The first undo takes back the rotation and leaves the move down, at (216, 1); the second
    // undo takes back that move.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(G().NodeAt(2)->Element().r(), 0);
    EXPECT_EQ(outlet(), (TPoint{216, 1}));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(outlet(), (TPoint{216, 0}));

    // Before a redo: the run is a new step, which the redo may not overwrite.
    G().selection.Add(G().NodeAt(2));
    editor.KeyDown(kKeyLeft);
    // The left key is recorded as a step of its own, so nothing is left to redo. Undo returns to
    // 216, and the cable survives throughout.
    EXPECT_FALSE(editor.Redo());
    EXPECT_EQ(outlet(), (TPoint{215, 0}));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(outlet(), (TPoint{216, 0}));
    EXPECT_EQ(G().EdgeCount(), 1);
}

TEST_F(InteractionTest, AMoveRepaintsARectangleOverTheOldAndNewPlaces)
{
    node* a = Component(kAmp, 0, 0, 2);
    node* b = Component(kAmp, 300, 200, 2);
    Cable(a, 2, b, 1, {{0, 0}, {150, 0}, {0, 0}});
    Click(At(0, 0));
    host.repaints = 0;
    host.repaintRects.clear();
    const TPoint from = At(0, 0);
    editor.MouseDown(kLeft, kMouseLeft, from.x, from.y);
    editor.MouseMove(kMouseLeft, from.x + 40, from.y + 24);
    EXPECT_EQ(a->Element().GetPosition(), (TPoint{40, 24}));
    EXPECT_EQ(host.repaints, 0);
    ASSERT_EQ(host.repaintRects.size(), 1u);
    // The move is repainted as one rectangle, with no full repaint. The far pin at (284, 200) must
    // be inside because the cable still ends there.
    const TRect& r = host.repaintRects[0];
    // The pads of both pins before and after (squares of 6 px around them), and the whole
    // cable up to its far end, which did not move.
    for (TPoint p : {TPoint{-16, 0}, TPoint{16, 0}, TPoint{24, 24}, TPoint{56, 24}}) {
        const TPoint s = At(p.x, p.y);
        EXPECT_TRUE(Covers(r, {s.x - 6, s.y - 6})) << p.x << "," << p.y;
        EXPECT_TRUE(Covers(r, {s.x + 5, s.y + 5})) << p.x << "," << p.y;
    }
    EXPECT_TRUE(Covers(r, At(284, 200)));
    // The rectangle stays under half of the window area.
    EXPECT_LT(r.Width() * r.Height(), host.area.Width() * host.area.Height() / 2);
}

TEST_F(InteractionTest, AMoveOverMostOfTheWindowRepaintsItAll)
{
    Add(kNodeText, 0, 0);
    Add(kNodeText, 650, 450);
    G().selection.Add(G().NodeAt(1));
    G().selection.Add(G().NodeAt(2));
    // Moving the two far-apart texts yields a rectangle big enough to repaint the whole window
    // instead.
    editor.KeyDown(kKeyRight);
    EXPECT_EQ(host.repaints, 1);
    EXPECT_TRUE(host.repaintRects.empty());
}

TEST_F(InteractionTest, ArrowKeysMoveNodesAndSelectedVerticesByOneUnit)
{
    node* a = Component(kAmp, 0, 0, 2);
    node* b = Component(kAmp, 300, 0, 2);
    edge* e = Cable(a, 2, b, 1, {{0, 0}, {100, 50}, {0, 0}});
    G().selection.Add(a);
    G().AddSelectedVertex({1, 1});
    // The first vertex is the cable's number and the second the point index.
    G().AddSelectedVertex({9, 1});  // a cable no longer there is passed over
    const struct {
        int key; TPoint node; TPoint vertex;
    } steps[] = {
        {kKeyLeft, {-1, 0}, {99, 50}},
        {kKeyUp, {-1, -1}, {99, 49}},
        {kKeyRight, {0, -1}, {100, 49}},
        {kKeyDown, {0, 0}, {100, 50}},
        {65, {0, 0}, {100, 50}},
    };
    // Each arrow moves the selected node and the selected bend by one unit. The last key is none
    // of the four arrows and moves nothing.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        editor.KeyDown(s.key);
        EXPECT_EQ(a->Element().GetPosition(), s.node);
        EXPECT_EQ(e->Element().points[1], s.vertex);
    }
}

TEST_F(InteractionTest, DraggingAHandleMovesThatCablePoint)
{
    node* a = Component(kAmp, 0, 0, 2);
    node* b = Component(kAmp, 300, 0, 2);
    edge* e = Cable(a, 2, b, 1, {{0, 0}, {100, 50}, {200, 50}, {0, 0}});
    const TPoint handle = At(200, 50);
    Drag(handle, {handle.x - 20, handle.y + 30});
    // The handle at (200, 50) dragged by (−20, +30) px ends at (180, 80). Nothing becomes
    // selected, and the move repaints one rectangle.
    EXPECT_EQ(e->Element().points[2], (TPoint{180, 80}));
    EXPECT_EQ(e->Element().points[1], (TPoint{100, 50}));
    EXPECT_TRUE(G().selection.Empty());
    EXPECT_EQ(host.repaints, 0);
    EXPECT_EQ(host.repaintRects.size(), 1u);
}

// A press on a cable handle drags that bend alone, whatever is selected; the selection
// follows a press on a node of it.
TEST_F(InteractionTest, ADragMovesWhatThePressWasOn)
{
    const struct {
        const char* pressed; TPoint at; TPoint bend1; TPoint bend2; TPoint node;
    } cases[] = {
        {"bend", {200, 50}, {100, 50}, {220, 80}, {0, 0}},
        {"segment middle", {150, 50}, {100, 50}, {200, 50}, {0, 0}},
        {"selected node", {0, 0}, {120, 80}, {200, 50}, {20, 30}},
    };
    // Node a and bend 1 are selected in every case. A press on bend 2 drags that bend alone, and a
    // press on a segment's middle moves nothing. A press on a moves a together with bend 1, which
    // goes from (100, 50) to (120, 80).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        TRig rig;
        node* a = rig.Component(kAmp, 0, 0, 2);
        node* b = rig.Component(kAmp, 300, 0, 2);
        edge* e = rig.Cable(a, 2, b, 1, {{0, 0}, {100, 50}, {200, 50}, {0, 0}});
        rig.G().selection.Add(a);
        rig.G().AddSelectedVertex({1, 1});
        const TPoint from = rig.At(c.at.x, c.at.y);
        rig.Drag(from, {from.x + 20, from.y + 30});
        EXPECT_EQ(e->Element().points[1], c.bend1);
        EXPECT_EQ(e->Element().points[2], c.bend2);
        EXPECT_EQ(a->Element().GetPosition(), c.node);
        EXPECT_EQ(b->Element().GetPosition(), (TPoint{300, 0}));
        EXPECT_EQ(rig.Selected(), std::vector<int>{1});
    }
}

TEST_F(InteractionTest, AfterTheDesignThePressOnlyReturnsToSelection)
{
    node* v = Add(kNodeText, 0, 0);
    G().selection.Add(v);
    // After the design, a right click opens no menu, and the first drag only returns to select
    // without moving anything; the second drag moves.
    draw.mode = mAfterDesign;
    Click(At(0, 0), kRight);
    EXPECT_TRUE(host.contextMenus.empty());
    EXPECT_EQ(draw.mode, mAfterDesign);
    Drag(At(0, 0), At(50, 50));
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_EQ(v->Element().GetPosition(), (TPoint{0, 0}));
    Drag(At(0, 0), At(50, 50));
    EXPECT_EQ(v->Element().GetPosition(), (TPoint{50, 50}));
}

// ---- Drawing cables -----------------------------------------------------------------------

TEST_F(InteractionTest, PadTypesChooseTheCableOrRefuseTheConnectionSayingWhy)
{
    const struct {
        int from; int to; int cableSetting; int article; const char* refusal;
    } cases[] = {
        {kPlain, kPlain, kCable, kCable, ""},
        {kSk, kSk, kCable, kCableSkSk, ""},
        {kSk, kFc, kCable, kCableSkFc, ""},
        {kFc, kSk, kCable, kCableSkFc, ""},
        {kFc, kFc, kCable, 0, "Connessione non possibile: FC con FC"},
        {kPlain, kSk, kCable, 0, "Connessione non possibile: RF con SK"},
        {kSk, kPlain, kCable, 0, "Connessione non possibile: SK con RF"},
        {kPlain, kPlain, 0, 0, "Connessione non possibile: nessun cavo RF con RF nelle opzioni"},
        {kPlain, kPlain, -1, 0, "Connessione non possibile: nessun cavo RF con RF nelle opzioni"},
    };
    // Each case uses a fresh rig. A click on the first pin starts the cable, hovering the second
    // pin shows Hit with a pin hint or Refused with the reason, and a click there ends the
    // gesture. Accepted, the cable gets the article chosen by the pad pair, both pins become
    // connected and one history entry is added. Refused, the reason is shown as a message, both
    // pins stay free and nothing is recorded.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to) + " setting " +
                     std::to_string(c.cableSetting));
        TRig rig;
        // A cable setting of 0 or −1 counts as no cable for plain pins.
        rig.settings.cable = c.cableSetting;
        node* a = rig.Component(c.from, 0, 0);
        node* b = rig.Component(c.to, 200, 40);
        const int entries = rig.document.History().Count();
        rig.Click(rig.At(0, 0));
        ASSERT_EQ(rig.draw.mode, mConnect);
        rig.Hover(rig.At(200, 40));
        EXPECT_EQ(rig.host.cursor, c.article != 0 ? TCursorShape::Hit : TCursorShape::Refused);
        if (c.article == 0)
            EXPECT_EQ(rig.host.hint, c.refusal);
        else
            EXPECT_NE(rig.host.hint.find(" / pin 1"), std::string::npos) << rig.host.hint;
        rig.Click(rig.At(200, 40));
        EXPECT_EQ(rig.draw.mode, mSelect);
        EXPECT_FALSE(rig.editor.Overlay().cable);
        if (c.article != 0) {
            ASSERT_EQ(rig.G().EdgeCount(), 1);
            EXPECT_EQ(rig.G().EdgeAt(1)->Element().id, c.article);
            EXPECT_TRUE(rig.host.messages.empty());
            EXPECT_EQ(a->Element().pins[0].state, kPinConnected);
            EXPECT_EQ(b->Element().pins[0].state, kPinConnected);
            EXPECT_EQ(rig.document.History().Count(), entries + 1);
        } else {
            EXPECT_EQ(rig.G().EdgeCount(), 0);
            EXPECT_EQ(rig.host.messages, std::vector<std::string>{c.refusal});
            EXPECT_EQ(a->Element().pins[0].state, kPinFree);
            EXPECT_EQ(b->Element().pins[0].state, kPinFree);
            EXPECT_EQ(rig.document.History().Count(), entries);
        }
    }
}

TEST_F(InteractionTest, ANewCableTakesTheSettingsAndTheSnapshotPrecedesItsDialog)
{
    TPenWidthGuard guard;
    SetEdgePenWidthSetting(3);
    settings.edgeConfirm = true;
    struct TDialogHost : TFakeEditorHost {
        TDocument* document = nullptr;
        int entriesAtDialog = -1;
        // Counts the history entries at the moment the properties dialog opens.
        std::optional<TPropertiesAnswer> AskProperties(const TPropertiesRequest& request) override
        {
            entriesAtDialog = document->History().Count();
            return TFakeEditorHost::AskProperties(request);
        }
    } dialogHost;
    dialogHost.document = &document;
    TEditor withDialog(document, draw, dialogHost, shared);

    Component(kPlain, 0, 0);
    Component(kPlain, 200, 40);
    const int entries = document.History().Count();
    // A move and then a press, with no release: the third press on the pin ends the cable.
    const auto click = [&](TPoint s) {
        withDialog.MouseMove(0, s.x, s.y);
        withDialog.MouseDown(kLeft, kMouseLeft, s.x, s.y);
    };
    click(At(0, 0));
    click(At(60, 90));
    click(At(200, 40));

    ASSERT_EQ(G().EdgeCount(), 1);
    const TGDEdge& cable = G().EdgeAt(1)->Element();
    EXPECT_EQ(cable.fromPin, 1);
    EXPECT_EQ(cable.toPin, 1);
    // The length comes from settings.edgeLength and the pen width from the global setting. The
    // points are the start pin, the corner and the end pin.
    EXPECT_EQ(cable.length, 25.5);
    EXPECT_EQ(cable.penWidth, 3);
    ASSERT_EQ(cable.pointCount, 3);
    EXPECT_EQ(cable.points[0], (TPoint{0, 0}));
    EXPECT_EQ(cable.points[1], (TPoint{60, 90}));
    EXPECT_EQ(cable.points[2], (TPoint{200, 40}));
    ASSERT_EQ(dialogHost.propertiesAsked.size(), 1u);
    EXPECT_TRUE(dialogHost.propertiesAsked[0].cable);
    EXPECT_EQ(dialogHost.propertiesAsked[0].length, 25.5);
    // The snapshot is already taken when the dialog opens, and answering the dialog adds no
    // further entry.
    EXPECT_EQ(dialogHost.entriesAtDialog, entries + 1);
    EXPECT_EQ(document.History().Count(), entries + 1);
}

TEST_F(InteractionTest, OrthogonalCablesGoHorizontalOnATieAndStraightenTheirLastSegment)
{
    draw.ortho = true;
    Component(kPlain, 0, 0);
    Component(kPlain, 200, 45);
    Click(At(0, 0));
    // From (0, 0) to (30, 30) the two offsets are equal, and the tie goes horizontal. At (20, 30)
    // the larger vertical offset wins.
    Hover(At(30, 30));
    const TOverlay tie = editor.Overlay();
    ASSERT_TRUE(tie.cable);
    EXPECT_EQ(tie.segmentEnd, (TPoint{30, 0}));
    Hover(At(20, 30));
    EXPECT_EQ(editor.Overlay().segmentEnd, (TPoint{0, 30}));

    // The corner is snapped to the orthogonal point, and MousePos moves onto its screen position.
    Click(At(100, 10));  // the corner goes to (100, 0)
    EXPECT_EQ(draw.rubber[1], (TPoint{100, 0}));
    EXPECT_EQ(draw.MousePos, At(100, 0));
    Click(At(200, 45));
    ASSERT_EQ(G().EdgeCount(), 1);
    const TGDEdge& cable = G().EdgeAt(1)->Element();
    // The end point went onto the pin and the corner moved to make the last segment level.
    ASSERT_EQ(cable.pointCount, 3);
    // The corner's y follows the end pin's y of 45, so the last segment stays level.
    EXPECT_EQ(cable.points[1], (TPoint{100, 45}));
    EXPECT_EQ(cable.points[2], (TPoint{200, 45}));
    Click(At(0, 0));  // the start pin is connected now: a press selects
    EXPECT_EQ(draw.mode, mSelect);
}

TEST_F(InteractionTest, TheLastCornerStraightensOntoTheEndPin)
{
    draw.ortho = true;
    Component(kPlain, 0, 0);
    Component(kPlain, 200, 45);
    Click(At(0, 0));
    Click(At(150, 10));  // corner (150, 0)
    Click(At(151, 30));  // corner (150, 30): vertical from the last one
    Click(At(200, 45));
    const TGDEdge& cable = G().EdgeAt(1)->Element();
    // Start, two corners and end: 4 points.
    ASSERT_EQ(cable.pointCount, 4);
    // The end is (200, 45); the last segment from (150, 30) becomes horizontal.
    EXPECT_EQ(cable.points[2], (TPoint{150, 45}));
    EXPECT_EQ(cable.points[3], (TPoint{200, 45}));
}

TEST_F(InteractionTest, PressesOnTheStartBodyOrOffAPinAddCorners)
{
    Component(kAmp, 0, 0, 2);
    Component(kPlain, 300, 0);
    Click(At(-kAmpPinOffset, 0));
    ASSERT_EQ(draw.mode, mConnect);
    Click(At(0, 0));      // the start node's body
    Click(At(100, 100));  // nothing
    // The start point and two corners; the final press on the outlet adds the end, for 4 points.
    EXPECT_EQ(draw.rubberCount, 3);
    EXPECT_EQ(draw.mode, mConnect);
    EXPECT_TRUE(host.messages.empty());
    Click(At(300, 0));
    ASSERT_EQ(G().EdgeCount(), 1);
    EXPECT_EQ(G().EdgeAt(1)->Element().pointCount, 4);
}

// A corner on a pin would look like a connection that is not there: every pin that cannot
// end the cable says why when pointed at, and a press there refuses instead of bending.
TEST_F(InteractionTest, APinThatCannotEndTheCableSaysWhyAndTakesNoCorner)
{
    const struct {
        const char* what; TPoint pin; const char* refusal;
    } cases[] = {
        {"start pin", {-kAmpPinOffset, 0}, "Connessione non possibile: stesso pin"},
        {"start node", {kAmpPinOffset, 0}, "Connessione non possibile: stesso componente"},
        {"occupied", {300 - kAmpPinOffset, 0}, "Connessione non possibile: pin già collegato"},
        {"source", {300, 200}, "Connessione non possibile: pin con sorgente"},
        {"type 1", {0, 200}, "Connessione non possibile: il pin non accetta cavi"},
    };
    // Each case uses a fresh rig with a cable started from the AMP's pin 1 and one corner at (100,
    // 100).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRig rig;
        rig.Component(kAmp, 0, 0, 2);
        node* busy = rig.Component(kAmp, 300, 0, 2);
        node* far = rig.Component(kPlain, 600, 0);
        rig.Cable(busy, 1, far, 1, {{0, 0}, {0, 0}});
        rig.Component(kPlain, 300, 200)->Element().pins[0].state = kPinSource;
        rig.Component(kType1, 0, 200);
        rig.Click(rig.At(-kAmpPinOffset, 0));
        rig.Click(rig.At(100, 100));
        ASSERT_EQ(rig.draw.rubberCount, 2);

        rig.Hover(rig.At(c.pin.x, c.pin.y));
        EXPECT_EQ(rig.host.cursor, TCursorShape::Refused);
        EXPECT_EQ(rig.host.hint, c.refusal);
        EXPECT_EQ(rig.editor.Overlay().count, 2);  // hovering adds nothing either

        // A press on a refused pin ends the gesture altogether: the message is shown, the points
        // are dropped, mode returns to select and only the existing cable remains.
        rig.Click(rig.At(c.pin.x, c.pin.y));
        EXPECT_EQ(rig.host.messages, std::vector<std::string>{c.refusal});
        EXPECT_EQ(rig.draw.mode, mSelect);
        EXPECT_EQ(rig.draw.rubberCount, 0);
        EXPECT_FALSE(rig.editor.Overlay().cable);
        EXPECT_EQ(rig.G().EdgeCount(), 1);
    }
}

TEST_F(InteractionTest, ACableHandleUnderACornerPressIsNoConnectionAttempt)
{
    node* a = Component(kAmp, 0, 0, 2);
    node* b = Component(kAmp, 300, 0, 2);
    Cable(a, 2, b, 1, {{0, 0}, {150, 100}, {0, 0}});
    Component(kPlain, 0, 200);
    Click(At(0, 200));
    // A press on another cable's bend just adds a corner: the start and that corner make 2 points.
    Click(At(150, 100));
    EXPECT_EQ(draw.mode, mConnect);
    EXPECT_EQ(draw.rubberCount, 2);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(InteractionTest, TheCableInProgressKeepsItsLastPlaceForItsEnd)
{
    Component(kPlain, 0, 0);
    Component(kPlain, 400, 0);
    Click(At(0, 0));
    // Forty corner presses: the count stops one below kMaxCablePoints, which keeps the last place
    // for the end pin.
    for (int i = 0; i < 40; ++i) Click(At(10 + i, 100 + i));
    EXPECT_EQ(draw.rubberCount, kMaxCablePoints - 1);
    Click(At(400, 0));
    ASSERT_EQ(G().EdgeCount(), 1);
    EXPECT_EQ(G().EdgeAt(1)->Element().pointCount, kMaxCablePoints);
    EXPECT_EQ(G().EdgeAt(1)->Element().points[kMaxCablePoints - 1], (TPoint{400, 0}));
}

TEST_F(InteractionTest, TheRightButtonDiscardsTheCableWithoutAMessage)
{
    Component(kPlain, 0, 0);
    Click(At(0, 0));
    Click(At(50, 50));
    ASSERT_EQ(draw.rubberCount, 2);
    // The right button drops the cable without a message or a context menu.
    Click(At(80, 50), kRight);
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_EQ(draw.rubberCount, 0);
    EXPECT_FALSE(editor.Overlay().cable);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.contextMenus.empty());
    EXPECT_EQ(G().EdgeCount(), 0);
}

TEST_F(InteractionTest, TheCableInProgressIsOverlayRepaintedByRectangles)
{
    TPenWidthGuard guard;
    SetEdgePenWidthSetting(1);
    Component(kPlain, 0, 0);
    Click(At(0, 0));
    Click(At(40, 0));
    host.repaints = 0;
    host.repaintRects.clear();
    Hover(At(40, 60));
    Hover(At(90, 70));
    ASSERT_EQ(host.repaintRects.size(), 2u);
    EXPECT_EQ(host.repaints, 0);
    // The second hover rectangle covers the last fixed corner, the previous pointer and the
    // current one; nothing is drawn until painting.
    for (TPoint p : {TPoint{40, 0}, TPoint{40, 60}, TPoint{90, 70}})
        EXPECT_TRUE(Covers(host.repaintRects[1], At(p.x, p.y))) << p.x << "," << p.y;
    EXPECT_TRUE(canvas.records.empty());

    draw.zoom = 2.5;
    // At zoom 2.5 with pen width 1, the fixed part is one solid polyline 2 px wide in the standard
    // edge colour. The segment to the pointer is a red dotted NotXor line.
    editor.PaintOverlay();
    const auto polylines = canvas.Of(TOp::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points, (std::vector<TPoint>{At(0, 0), At(40, 0)}));
    EXPECT_EQ(polylines[0].pen, (TPen{static_cast<TColor>(settings.edgeColorStd),
                                      TPenStyle::Solid, 2, TPenMode::Copy}));
    const auto lines = canvas.Of(TOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0], At(90, 70));
    EXPECT_EQ(lines[0].pen, (TPen{kColorRed, TPenStyle::Dot, 2, TPenMode::NotXor}));

    draw.zoom = 12;
    canvas.records.clear();
    editor.PaintOverlay();
    // At zoom 12 the rubber line is 10 px wide.
    EXPECT_EQ(canvas.Of(TOp::LineTo)[0].pen.width, 10);
}

// ---- The analysis page --------------------------------------------------------------------

TEST_F(InteractionTest, OnTheAnalysisPageHoveringListsPinSignalsOncePerPin)
{
    host.sidePanelPage = kPageAnalysis;
    node* a = Component(kAmp, 0, 0, 2);
    G().selection.Add(a);
    const TPoint pin1 = At(-kAmpPinOffset, 0);
    const TPoint pin2 = At(kAmpPinOffset, 0);
    Hover(pin1);
    Hover({pin1.x + 1, pin1.y});
    Hover(pin2);
    Hover({pin2.x, pin2.y + 2});
    Hover(At(0, 12));  // the body
    Hover(pin2);
    // A pin is reported only when the pointer comes onto it. The second move within each pin adds
    // nothing, while leaving for the body and coming back reports pin 2 again.
    EXPECT_EQ(host.pinSignals, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 2}}));

    // No editing: no cable, no band, no move, no dialog.
    Click(pin1);
    EXPECT_EQ(draw.mode, mSelect);
    Drag(At(0, 0), At(30, 30));
    editor.KeyDown(kKeyRight);
    EXPECT_EQ(a->Element().GetPosition(), (TPoint{0, 0}));
    Drag(At(100, 100), At(200, 200));
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    editor.DoubleClick();
    Click(At(0, 0), kRight);
    EXPECT_TRUE(host.textAsked.empty() && host.propertiesAsked.empty() && host.sourcesAsked.empty());
    EXPECT_TRUE(host.contextMenus.empty());
    // But zoom and pan work.
    editor.MouseWheel(120, 10, 10);
    EXPECT_NEAR(draw.zoom, 1.1, 1e-12);
    const TPoint scroll = draw.scroll;
    // A shift drag of (+10, −5) px pans the scroll by (−10, +5).
    Drag({300, 300}, {310, 295}, kMouseLeft | kMouseShift);
    EXPECT_EQ(draw.scroll, (TPoint{scroll.x - 10, scroll.y + 5}));
}

TEST_F(InteractionTest, OnTheLibraryPageHoveringListsNothing)
{
    // On the default page hovering only sets the hint.
    Component(kAmp, 0, 0, 2);
    Hover(At(kAmpPinOffset, 0));
    EXPECT_TRUE(host.pinSignals.empty());
    EXPECT_EQ(host.hint, "AMP / pin 2");
}

// ---- What the drawing may lose under the pointer ------------------------------------------

TEST_F(InteractionTest, ACableWhoseStartNodeWentAwayIsDroppedOnTheNextPress)
{
    Component(kPlain, 0, 0);
    Component(kPlain, 200, 0);
    Click(At(200, 0));
    ASSERT_EQ(draw.mode, mConnect);
    // The cable was started from node 2. Removing that node drops the cable from the overlay, and
    // the next press returns to select without making a cable.
    G().RemoveNode(G().NodeAt(2));
    EXPECT_FALSE(editor.Overlay().cable);
    Hover(At(0, 0));
    Click(At(0, 0));
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_EQ(G().EdgeCount(), 0);
    EXPECT_EQ(G().NodeAt(1)->Element().pins[0].state, kPinFree);
}

TEST_F(InteractionTest, ADraggedHandleOfACableThatWentAwayMovesNothing)
{
    node* a = Component(kAmp, 0, 0, 2);
    node* b = Component(kAmp, 300, 0, 2);
    Cable(a, 2, b, 1, {{0, 0}, {150, 100}, {0, 0}});
    const TPoint handle = At(150, 100);
    Press(handle);
    ASSERT_EQ(draw.DownHit, (THitInfo{-1, 1, 0, -1}));
    // The press grabbed bend 1 of the cable, which is then removed. The following move finds
    // nothing to drag and asks for no repaint.
    G().RemoveEdge(G().EdgeAt(1));
    editor.MouseMove(kMouseLeft, handle.x + 10, handle.y);
    EXPECT_EQ(host.repaints, 0);
    EXPECT_TRUE(host.repaintRects.empty());
}
