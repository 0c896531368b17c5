/*
 * Drives the drawing editor's commands through EditorFixture. Each test builds a graph g with
 * AddComponent, AddNode and AddCable, and sets draw.ContextHit, the selection and the press point.
 * It then calls editor.Action, editor.SetMode, ActionEnabled or ActionCaption and checks the
 * nodes, the cables, what the host recorded (messages, clipboard, counters) and the number of
 * history snapshots. Where a command asks the user, the answers are queued beforehand in host
 * fields and consumed in order. Two tests open a second TEditorWindow over the same settings and
 * shared state to show that a copy point or a design moves with the press point from one window to
 * the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "FibreArticles.h"
#include "editor/CommandRules.h"
#include "model/DocumentText.h"

using namespace cavora;
using namespace cavora::test;

namespace {

using CommandsFixture = EditorFixture;

// Reads a node's element coordinates as one point for comparison.
TPoint PositionOf(const node* v) { return {v->Element().x, v->Element().y}; }

}  // namespace

// ---- Enabling and captions ---------------------------------------------------------------

TEST_F(CommandsFixture, EachActionIsEnabledByItsRule)
{
    node* a = AddComponent(0, 0, 2);
    node* b = AddComponent(200, 0, 1);
    AddCable(a, 1, b, 1, {{}, {100, 50}, {}});
    AddTestPoint(a, 2);
    // In these hits a positive Element names a node by its 1-based index (1 is a, 3 the test
    // point), and -1 names the cable. For the cable a positive Grip picks an interior point and a
    // negative one a segment, as the caption test also shows.
    const THitInfo none{};
    const THitInfo body{1, 0, 0, -1};
    const THitInfo pin{1, 2, 2, 3};
    const THitInfo vertex{-1, 1, 0, -1};
    const THitInfo segment{-1, -2, 0, -1};
    const THitInfo testPoint{3, 0, 0, -1};

    // Each row gives a command, the context hit, whether b alone is selected, and the expected
    // enabling. Rows for the same tag show what it needs: a context, a selection, or neither. An
    // unknown tag value is off.
    const struct { TEditorTag tag; THitInfo context; bool selected; bool enabled; } cases[] = {
        {kTagSelectAll, none, false, true},
        {kTagSelectInvert, none, false, true},
        {kTagPaste, none, false, true},
        {kTagPage, none, false, true},
        {kTagText, none, false, true},
        {kTagCut, body, false, false},
        {kTagCut, none, true, true},
        {kTagCopy, none, false, false},
        {kTagCopy, none, true, true},
        {kTagDelete, none, false, false},
        {kTagDelete, segment, false, true},
        {kTagDelete, none, true, true},
        {kTagVertex, vertex, false, true},
        {kTagVertex, segment, false, true},
        {kTagVertex, body, true, false},
        {kTagReverse, segment, false, true},
        {kTagReverse, body, false, false},
        {kTagRotateLeft, none, false, false},
        {kTagRotateLeft, none, true, true},
        {kTagRotateRight, none, true, true},
        {kTagMirrorX, body, false, false},
        {kTagMirrorY, none, true, true},
        {kTagAlign, testPoint, false, true},
        {kTagAlign, vertex, false, true},
        {kTagAlign, none, true, true},
        {kTagAlign, none, false, false},
        {kTagAlign, segment, true, false},  // a segment handle has no point to snap
        {kTagTestPoint, pin, false, true},
        {kTagTestPoint, body, true, false},
        {kTagFind, body, false, true},
        {kTagFind, segment, true, false},
        {kTagFind, none, true, false},
        {kTagReplace, segment, false, true},
        {kTagReplace, none, true, false},
        {kTagProperty, none, false, true},
        {kTagNone, body, true, false},
        {static_cast<TEditorTag>(3), body, true, false},
    };
    // The context is set directly on draw, so enabling is checked without any mouse press.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << " context " << c.context.Element
                                        << "/" << c.context.Grip << " selected " << c.selected);
        draw.ContextHit = c.context;
        Select(c.selected ? std::vector<node*>{b} : std::vector<node*>{});
        EXPECT_EQ(editor.ActionEnabled(c.tag), c.enabled);
    }
}

TEST_F(CommandsFixture, SplittingAFullCableIsRefused)
{
    // A cable already holding kMaxCablePoints points has no room for a split point.
    std::vector<TPoint> points(kMaxCablePoints);
    AddCable(AddComponent(0, 0, 1), 1, AddComponent(100, 0, 1), 1, points);
    // Segment 3 of the full cable.
    draw.ContextHit = {-1, -3, 0, -1};
    const int before = Snapshots();
    EXPECT_FALSE(editor.ActionEnabled(kTagVertex));
    // The action is run whatever its enabling; it must leave the points and the history untouched.
    editor.Action(kTagVertex);
    EXPECT_EQ(g.EdgeAt(1)->Element().pointCount, kMaxCablePoints);
    EXPECT_EQ(Snapshots(), before);
    // Joining still works on it.
    draw.ContextHit = {-1, 3, 0, -1};
    EXPECT_TRUE(editor.ActionEnabled(kTagVertex));
}

TEST_F(CommandsFixture, VertexCaptionTellsJoinFromSplit)
{
    AddCable(AddComponent(0, 0, 1), 1, AddComponent(100, 0, 1), 1, {{}, {50, 50}, {}});
    // A positive grip offers the join and a negative one the split. No cable in the context, or
    // one whose index is past the existing cables, gives the combined caption.
    const struct { THitInfo context; const char* caption; } cases[] = {
        {{-1, 1, 0, -1}, "Unisci segmento"},
        {{-1, -1, 0, -1}, "Dividi segmento"},
        {{}, "Unisci / Dividi segmento"},
        {{-2, -1, 0, -1}, "Unisci / Dividi segmento"},  // a cable that no longer exists
    };
    for (const auto& c : cases) {
        draw.ContextHit = c.context;
        EXPECT_EQ(editor.ActionCaption(kTagVertex), c.caption);
    }
    EXPECT_EQ(editor.ActionCaption(kTagMirrorX), "Specchia orizzontalmente");
}

// ---- Rotation, mirror, alignment ---------------------------------------------------------

TEST(CommandRules, OrientationArithmetic)
{
    // The table is the whole check: Oriented is arithmetic on the code alone, shown here wrapping
    // 0x03 to 0x00 on a left turn and 0x00 to 0x03 on a right turn.
    const struct { int32_t r; TEditorTag command; int32_t expected; } cases[] = {
        {0x00, kTagRotateLeft, 0x01},  {0x03, kTagRotateLeft, 0x00},
        {0x00, kTagRotateRight, 0x03}, {0x02, kTagRotateRight, 0x01},
        {0x20, kTagRotateLeft, 0x11},  {0x11, kTagRotateRight, 0x20},
        {0x30, kTagRotateLeft, 0x31},  {0xC3, kTagRotateLeft, 0xC0},
        {0x80, kTagMirrorX, 0xA0},     {0x61, kTagMirrorX, 0x41},
        {0x41, kTagMirrorY, 0x51},     {0x13, kTagMirrorY, 0x03},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Oriented(c.r, c.command), c.expected) << std::hex << c.r << " tag " << c.command;
}

TEST_F(CommandsFixture, RotateAndMirrorMoveTheSelectionAboutThePressPoint)
{
    // Worked example: a left turn maps the offset (dx, dy) from the pivot to (dy, -dx). So (30,
    // 60) about (10, 20) is offset (20, 40), which becomes (40, -20), giving (50, 0). The mirrors
    // reflect across the pivot: 2·10 − 100 = −80.
    const struct { TEditorTag command; TPoint pivot; TPoint at; TPoint expected; } cases[] = {
        {kTagRotateLeft, {0, 0}, {100, 0}, {0, -100}},
        {kTagRotateRight, {0, 0}, {100, 0}, {0, 100}},
        {kTagRotateLeft, {10, 20}, {30, 60}, {50, 0}},
        {kTagMirrorX, {10, 0}, {100, 5}, {-80, 5}},
        {kTagMirrorY, {0, 10}, {100, 5}, {100, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case starts from an empty graph, so node and cable indices are the same every time.
        g.Clear();
        node* v = AddComponent(c.at.x, c.at.y, 1);
        node* page = AddNode(kNodePage, c.at.x, c.at.y);
        node* a = AddComponent(500, 500, 1);
        AddCable(a, 1, AddComponent(600, 500, 1), 1, {{}, c.at, {}});
        Select({v, page});
        // Cable 1's interior point 1 also sits on c.at, so the selected vertex must move exactly
        // as the nodes do.
        g.selectedVertices = {{1, 1}};
        // The press point is the pivot.
        PressAt(c.pivot);
        const int before = Snapshots();

        editor.Action(c.command);

        EXPECT_EQ(PositionOf(v), c.expected);
        EXPECT_EQ(PositionOf(page), c.expected);
        EXPECT_EQ(g.EdgeAt(1)->Element().points[1], c.expected);
        // The component's turn is the same arithmetic applied to its starting orientation 0.
        EXPECT_EQ(v->Element().r(), Oriented(0, c.command));
        // A page keeps portrait or landscape whatever happens to its frame.
        EXPECT_EQ(page->Element().r(), 1);
        // a holds an unselected end of the cable and stays put.
        EXPECT_EQ(PositionOf(a), (TPoint{500, 500}));
        // One command records one snapshot, however many elements moved.
        EXPECT_EQ(Snapshots(), before + 1);
    }
}

TEST_F(CommandsFixture, FourLeftTurnsAboutItsOwnPositionRestoreAComponent)
{
    node* v = AddComponent(40, -24, 1);
    v->Element().SetR(0x21);
    Select({v});
    // Turning about its own position leaves the position fixed, so only the orientation code
    // changes; four left turns bring it back to 0x21.
    PressAt({40, -24});
    editor.Action(kTagRotateLeft);
    EXPECT_EQ(PositionOf(v), (TPoint{40, -24}));
    EXPECT_EQ(v->Element().r(), 0x12);
    for (int i = 0; i < 3; ++i) editor.Action(kTagRotateLeft);
    EXPECT_EQ(PositionOf(v), (TPoint{40, -24}));
    EXPECT_EQ(v->Element().r(), 0x21);
}

TEST_F(CommandsFixture, AlignSnapsTheContextElementOrTheSelection)
{
    // Snapping goes to multiples of 8, and exact halves go toward zero: 13 → 16, 12 → 8, −12 → −8,
    // 4 → 0, 20 → 16.
    const struct { TPoint at; TPoint expected; } cases[] = {
        {{13, -13}, {16, -16}}, {{12, -12}, {8, -8}}, {{4, -4}, {0, 0}}, {{5, 20}, {8, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        g.Clear();
        node* v = AddNode(kNodeText, c.at.x, c.at.y, 0, "t");
        node* other = AddNode(kNodeText, 3, 3, 0, "u");
        // The context node: the selection is left alone.
        draw.ContextHit = {1, 0, 0, -1};
        Select({other});
        editor.Action(kTagAlign);
        EXPECT_EQ(PositionOf(v), c.expected);
        EXPECT_EQ(PositionOf(other), (TPoint{3, 3}));
    }

    // Without a context element: every selected node and vertex.
    g.Clear();
    node* a = AddComponent(13, 13, 1);
    node* b = AddComponent(101, 99, 1);
    // Point 1 (13, 29) is left unselected and stays; point 2 (61, 3) is selected and goes to (64,
    // 0).
    AddCable(a, 1, b, 1, {{}, {13, 29}, {61, 3}, {}});
    draw.ContextHit = {};
    Select({a});
    g.selectedVertices = {{1, 2}};
    editor.Action(kTagAlign);
    EXPECT_EQ(PositionOf(a), (TPoint{16, 16}));
    // b is a cable end but is not selected, so it is not snapped.
    EXPECT_EQ(PositionOf(b), (TPoint{101, 99}));
    EXPECT_EQ(g.EdgeAt(1)->Element().points[1], (TPoint{13, 29}));
    EXPECT_EQ(g.EdgeAt(1)->Element().points[2], (TPoint{64, 0}));

    // The context cable's interior point alone.
    draw.ContextHit = {-1, 1, 0, -1};
    // 29 is nearer 32 than 24, so the point goes to (16, 32); nothing else moves.
    editor.Action(kTagAlign);
    EXPECT_EQ(g.EdgeAt(1)->Element().points[1], (TPoint{16, 32}));
    EXPECT_EQ(PositionOf(b), (TPoint{101, 99}));
}

TEST_F(CommandsFixture, AlignAllSnapsEveryNodeAndInteriorPoint)
{
    node* a = AddComponent(13, -13, 1);
    node* page = AddNode(kNodePage, 12, 5);
    AddCable(a, 1, AddComponent(99, 1, 1), 1, {{1, 1}, {13, 29}, {3, 3}});
    const int before = Snapshots();

    // The mode runs at once over every node, pages included, and every interior point, with no
    // selection needed. It records one snapshot and runs the select action once. Worked example:
    // (99, 1) → (96, 0), (12, 5) → (8, 8).
    editor.SetMode(kCommandAlignAll);

    EXPECT_EQ(PositionOf(a), (TPoint{16, -16}));
    EXPECT_EQ(PositionOf(page), (TPoint{8, 8}));
    EXPECT_EQ(PositionOf(g.NodeAt(3)), (TPoint{96, 0}));
    EXPECT_EQ(g.EdgeAt(1)->Element().points[1], (TPoint{16, 32}));
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_EQ(host.selectActionRuns, 1);
}

// ---- Cable segments ------------------------------------------------------------------------

TEST_F(CommandsFixture, SplitPutsTheMiddleOfTheSegmentInAndJoinTakesItOut)
{
    // The midpoint of (0, 0) and (15, 7) is (7.5, 3.5), which comes out (8, 4): halves go up here,
    // unlike Align's 12 → 8.
    AddCable(AddComponent(0, 0, 1), 1, AddComponent(15, 7, 1), 1, {{0, 0}, {15, 7}});
    g.selectedVertices = {};
    const int before = Snapshots();

    // Segment -1 runs from point 0 to point 1; the new point goes between them as point 1.
    draw.ContextHit = {-1, -1, 0, -1};
    editor.Action(kTagVertex);
    const TGDEdge& e = g.EdgeAt(1)->Element();
    ASSERT_EQ(e.pointCount, 3);
    EXPECT_EQ(e.points[0], (TPoint{0, 0}));
    EXPECT_EQ(e.points[1], (TPoint{8, 4}));
    EXPECT_EQ(e.points[2], (TPoint{15, 7}));
    EXPECT_EQ(Snapshots(), before + 1);

    // Joining at interior point 1 removes it, leaving only the two ends.
    draw.ContextHit = {-1, 1, 0, -1};
    editor.Action(kTagVertex);
    ASSERT_EQ(e.pointCount, 2);
    EXPECT_EQ(e.points[1], (TPoint{15, 7}));
    EXPECT_EQ(Snapshots(), before + 2);
}

TEST_F(CommandsFixture, SplitAndJoinKeepTheSelectedVerticesOnTheirPoints)
{
    AddCable(AddComponent(0, 0, 1), 1, AddComponent(90, 0, 1), 1,
             {{0, 0}, {30, 0}, {60, 0}, {90, 0}});
    g.selectedVertices = {{1, 2}};
    draw.ContextHit = {-1, -2, 0, -1};
    editor.Action(kTagVertex);  // a new point 2 between (30, 0) and (60, 0)
    // The split inserted a point before (60, 0), moving it to index 3, and its selection followed.
    EXPECT_EQ(g.selectedVertices, (std::vector<TVertexRef>{{1, 3}}));
    // Joining at point 1 removes (30, 0), so (60, 0) and its selection are back at index 2.
    draw.ContextHit = {-1, 1, 0, -1};
    editor.Action(kTagVertex);
    EXPECT_EQ(g.selectedVertices, (std::vector<TVertexRef>{{1, 2}}));
    EXPECT_EQ(g.EdgeAt(1)->Element().points[2], (TPoint{60, 0}));
}

TEST_F(CommandsFixture, ReverseSwapsTheEndsOfTheContextCable)
{
    node* a = AddComponent(0, 0, 2);
    node* b = AddComponent(90, 0, 1);
    AddCable(a, 2, b, 1, {{0, 0}, {30, 5}, {90, 0}});
    draw.ContextHit = {-1, -1, 0, -1};
    const int before = Snapshots();
    // Reversing swaps the end nodes and their pins and reverses the point list, so points[0]
    // becomes b's end.
    editor.Action(kTagReverse);
    const edge* e = g.EdgeAt(1);
    EXPECT_EQ(e->from, b);
    EXPECT_EQ(e->to, a);
    EXPECT_EQ(e->Element().fromPin, 1);
    EXPECT_EQ(e->Element().toPin, 2);
    EXPECT_EQ(e->Element().points[0], (TPoint{90, 0}));
    EXPECT_EQ(Snapshots(), before + 1);
}

// ---- Delete and cut ----------------------------------------------------------------------

TEST_F(CommandsFixture, DeletingAComponentTakesItsTestPointsWhateverTheirOrder)
{
    // Both node orders must give the same result: the component, its two test points and every
    // link go, and only keep remains.
    for (bool testPointsFirst : {false, true}) {
        SCOPED_TRACE(testPointsFirst);
        g.Clear();
        node* keep = AddComponent(500, 0, 1);
        node* component = nullptr;
        if (testPointsFirst) {
            // Test points listed before their component, the second one first.
            node* tp2 = AddNode(kNodeTestPoint, 10, 10, 0, "TP_2");
            AddNode(kNodeTestPoint, 20, 20, 0, "TP_1");
            component = AddComponent(0, 0, 2);
            const TPoint ends[2]{};
            // Links added by hand so that the test point listed second (TP_1, node 3) takes pin 1
            // and the one listed first (TP_2) takes pin 2.
            g.AddEdge(component, g.NodeAt(3), std::make_unique<TGDEdge>(1, 0, 2, ends, 0.0, 0));
            g.AddEdge(component, tp2, std::make_unique<TGDEdge>(2, 0, 2, ends, 0.0, 0));
        } else {
            component = AddComponent(0, 0, 2);
            AddTestPoint(component, 1);
            AddTestPoint(component, 2);
        }
        AddCable(component, 1, keep, 1);
        Select({component});
        draw.ContextHit = {};

        editor.Action(kTagDelete);

        ASSERT_EQ(g.NodeCount(), 1);
        EXPECT_EQ(g.NodeAt(1), keep);
        EXPECT_EQ(g.EdgeCount(), 0);
        // keep's pin is freed once the cable to the deleted component is gone.
        EXPECT_EQ(State(keep, 1), kPinFree);
        EXPECT_TRUE(g.selection.Empty());
    }
}

TEST_F(CommandsFixture, DeletePrefersTheContextCableAndForgetsTheContext)
{
    node* a = AddComponent(0, 0, 1);
    node* b = AddComponent(100, 0, 1);
    AddCable(a, 1, b, 1);
    Select({a});
    // With both a selection and a context cable, only the cable is deleted; the selection stays
    // and the context is cleared.
    draw.ContextHit = {-1, -1, 0, -1};
    const int before = Snapshots();

    editor.Action(kTagDelete);

    EXPECT_EQ(g.NodeCount(), 2);
    EXPECT_EQ(g.EdgeCount(), 0);
    EXPECT_EQ(State(a, 1), kPinFree);
    EXPECT_EQ(g.selection.Count(), 1);
    EXPECT_EQ(draw.ContextHit, THitInfo{});
    EXPECT_EQ(Snapshots(), before + 1);

    // Then the context node, and its pin with it: nothing may name the deleted node.
    Select({});
    // Context on node 1, which is a; deleting it renumbers b to node 1.
    draw.ContextHit = {1, 1, 1, 3};
    editor.Action(kTagDelete);
    EXPECT_EQ(g.NodeCount(), 1);
    EXPECT_EQ(g.NodeAt(1), b);
    EXPECT_EQ(draw.ContextHit, THitInfo{});
    // With the context cleared nothing reaches b through the stale index, so the pin and delete
    // commands are off.
    EXPECT_FALSE(editor.ActionEnabled(kTagTestPoint));
    EXPECT_FALSE(editor.ActionEnabled(kTagDelete));
}

TEST_F(CommandsFixture, CutLeavesTheTestPointOfACutComponentWithoutItsLink)
{
    node* component = AddComponent(0, 0, 1);
    // tp is linked to pin 1 and lies away from the component.
    node* tp = AddTestPoint(component, 1, 40, 40);
    Select({component});
    PressAt({8, 8});
    const int before = Snapshots();

    editor.Action(kTagCut);

    // Cutting removes the component and its link but keeps the test point, unselected. The press
    // point becomes the copy origin in shared state, and the clipboard holds the component's node.
    ASSERT_EQ(g.NodeCount(), 1);
    EXPECT_EQ(g.NodeAt(1), tp);
    EXPECT_EQ(tp->IncidentCount(), 0);
    EXPECT_EQ(g.EdgeCount(), 0);
    EXPECT_TRUE(g.selection.Empty());
    EXPECT_EQ(shared.copyOrigin, (TPoint{8, 8}));
    EXPECT_NE(host.clipboard.find("<node i='0' x='0' y='0'"), std::string::npos);
    EXPECT_EQ(Snapshots(), before + 1);
}

// ---- Copy and paste --------------------------------------------------------------------------

TEST_F(CommandsFixture, PasteInAnotherWindowIsPlacedFromTheFirstWindowsCopyPoint)
{
    node* a = AddComponent(40, 40, 1);
    node* b = AddComponent(120, 40, 1);
    // Copy point (40, 40), paste point (100, 200), so the offset is (60, 160): a → (100, 200), b
    // (120, 40) → (180, 200), interior point (80, 60) → (140, 220).
    AddCable(a, 1, b, 1, {{}, {80, 60}, {}});
    AddComponent(0, 200, 1);  // not copied
    Select({a, b});
    PressAt({40, 40});
    // The document text is taken after the copy to show that copying leaves the source unchanged.
    editor.Action(kTagCopy);
    const std::string copied = window.document.Text();

    // The second window shares settings and shared, so it sees the copy origin; only its clipboard
    // is filled by hand.
    TEditorWindow second(settings, shared);
    second.host.clipboard = host.clipboard;
    // DownPos is a screen position, so the world point (100, 200) is converted through the second
    // window's own view.
    second.draw.DownPos = second.draw.WorldToScreen(100, 200);
    second.editor.Action(kTagPaste);

    const graph& pasted = second.document.Graph();
    ASSERT_EQ(pasted.NodeCount(), 2);
    EXPECT_EQ(PositionOf(pasted.NodeAt(1)), (TPoint{100, 200}));
    EXPECT_EQ(PositionOf(pasted.NodeAt(2)), (TPoint{180, 200}));
    ASSERT_EQ(pasted.EdgeCount(), 1);
    EXPECT_EQ(pasted.EdgeAt(1)->Element().points[1], (TPoint{140, 220}));
    EXPECT_EQ(pasted.selection.Count(), 2);
    // The pasted nodes and the pasted cable's interior point come out selected, and readDx is back
    // to 0.
    EXPECT_EQ(pasted.selectedVertices, (std::vector<TVertexRef>{{1, 1}}));
    EXPECT_EQ(pasted.readDx, 0);
    EXPECT_EQ(second.document.History().Count(), 2);
    EXPECT_TRUE(second.host.messages.empty());
    EXPECT_EQ(window.document.Text(), copied);
}

TEST_F(CommandsFixture, PasteInAWindowNeverPressedLandsInTheMiddleOfItsView)
{
    AddComponent(40, 40, 1);
    Select({g.NodeAt(1)});
    PressAt({40, 40});
    editor.Action(kTagCopy);

    TEditorWindow fresh(settings, shared);
    // A far scroll shows the landing point follows the view, not the world origin.
    fresh.draw.scroll = {-1000, 3000};
    fresh.host.clipboard = host.clipboard;
    fresh.editor.Action(kTagPaste);

    const graph& pasted = fresh.document.Graph();
    ASSERT_EQ(pasted.NodeCount(), 1);
    const TPoint screen =
        fresh.draw.WorldToScreen(pasted.NodeAt(1)->Element().x, pasted.NodeAt(1)->Element().y);
    // The pasted node lands on the screen point (400, 300), taken as the middle of the fixture's
    // view.
    EXPECT_EQ(screen, (TPoint{400, 300}));
}

TEST_F(CommandsFixture, UnreadableClipboardIsReportedAndWhatWasReadStays)
{
    AddComponent(0, 0, 1);
    // Text that is not a document pastes nothing. A document that fails later, at the edge's link
    // or at the extra source element, still keeps and selects the node read before the failure,
    // and shows the reader's message.
    const struct { std::string text; std::vector<std::string> messages; int pasted; } cases[] = {
        {"", {"Il testo degli appunti non è un documento Cavora"}, 0},
        {"qualcosa", {"Il testo degli appunti non è un documento Cavora"}, 0},
        {"<graph><nodes><node x='1' y='2' r='0' id='0'></node></nodes>"
         "<edges><edge link='0;x' pad='1;1'/></edges></graph>",
         {"'x' is not a valid integer value"}, 1},
        {"<graph><nodes><source pad='0'/><node x='1' y='2' r='0' id='0'></node></nodes>"
         "<edges></edges></graph>",
         {"Graph Error: 1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.messages.clear();
        host.clipboard = c.text;
        // Counted per case because earlier cases leave their nodes behind.
        const int nodes = g.NodeCount();
        PressAt({16, 16});
        editor.Action(kTagPaste);
        EXPECT_EQ(host.messages, c.messages);
        EXPECT_EQ(g.NodeCount(), nodes + c.pasted);
        EXPECT_EQ(g.selection.Count(), c.pasted);
    }
}

// ---- Insertion -------------------------------------------------------------------------------

TEST_F(CommandsFixture, TextIsInsertedAtThePressPointOnlyWithATextConfirmed)
{
    PressAt({24, 32});
    // Answers are consumed one per request: a cancel, then an empty text, both of which insert
    // nothing; the third is used by SetMode.
    host.textAnswers = {std::nullopt, std::string(), std::string("Centrale\nPiano 1")};
    const int before = Snapshots();
    editor.Action(kTagText);
    editor.Action(kTagText);
    EXPECT_EQ(g.NodeCount(), 0);
    EXPECT_EQ(Snapshots(), before);
    editor.SetMode(kCommandText);
    ASSERT_EQ(g.NodeCount(), 1);
    const TGDNode& n = g.NodeAt(1)->Element();
    EXPECT_EQ(n.type, kNodeText);
    EXPECT_EQ(n.text, "Centrale\nPiano 1");
    EXPECT_EQ(PositionOf(g.NodeAt(1)), (TPoint{24, 32}));
    EXPECT_EQ(n.r(), 0);
    EXPECT_EQ(Snapshots(), before + 1);
    // The select action runs after each of the three requests, including the two that inserted
    // nothing.
    EXPECT_EQ(host.selectActionRuns, 3);
}

TEST_F(CommandsFixture, PageIsInsertedWithItsDefaultsWithoutAsking)
{
    // A page is inserted at the press point with r 1, q 3, id 0 and no text, without a dialog, and
    // an ongoing rubber band ends in mSelect.
    PressAt({-40, 8});
    draw.mode = mRubberBand;
    editor.Action(kTagPage);
    ASSERT_EQ(g.NodeCount(), 1);
    const TGDNode& n = g.NodeAt(1)->Element();
    EXPECT_EQ(n.type, kNodePage);
    EXPECT_EQ(PositionOf(g.NodeAt(1)), (TPoint{-40, 8}));
    EXPECT_EQ(n.r(), 1);
    EXPECT_DOUBLE_EQ(n.q, 3);
    EXPECT_EQ(n.id, 0);
    EXPECT_EQ(n.text, "");
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_EQ(Snapshots(), 2);
    EXPECT_EQ(host.selectActionRuns, 1);
}

TEST_F(CommandsFixture, TestPointIsLinkedToTheContextPinWithoutChangingItsState)
{
    // The link pen width is a global setting, so it is saved here and restored before the checks.
    const int kept = EdgePenWidthSetting();
    SetEdgePenWidthSetting(2);
    node* component = AddComponent(0, 0, 2);
    AddCable(component, 2, AddComponent(100, 0, 1), 1);
    // The empty first answer inserts nothing; TP_1 and TP_2 follow. Every request is preset with
    // "TP_".
    host.testPointAnswers = {std::string(), std::string("TP_1"), std::string("TP_2")};
    PressAt({48, 64});

    draw.ContextHit = {1, 1, 1, 3};
    editor.Action(kTagTestPoint);  // an empty name inserts nothing
    EXPECT_EQ(g.NodeCount(), 2);
    editor.Action(kTagTestPoint);
    // The hit's third field picks the pin: 1 before, 2 now.
    draw.ContextHit = {1, 0, 2, 3};
    editor.Action(kTagTestPoint);
    SetEdgePenWidthSetting(kept);

    EXPECT_EQ(host.testPointPresets, (std::vector<std::string>{"TP_", "TP_", "TP_"}));
    ASSERT_EQ(g.NodeCount(), 4);
    ASSERT_EQ(g.EdgeCount(), 3);
    // Nodes 3 and 4 and cables 2 and 3 are the new test points and their links; cable 1 is the
    // original cable.
    const struct { int node; int cable; int pin; const char* name; } expected[] = {
        {3, 2, 1, "TP_1"}, {4, 3, 2, "TP_2"},
    };
    for (const auto& x : expected) {
        const node* tp = g.NodeAt(x.node);
        EXPECT_EQ(tp->Element().type, kNodeTestPoint);
        EXPECT_EQ(tp->Element().text, x.name);
        const edge* link = g.EdgeAt(x.cable);
        EXPECT_EQ(link->from, component);
        EXPECT_EQ(link->to, tp);
        EXPECT_EQ(link->Element().fromPin, x.pin);
        EXPECT_EQ(link->Element().toPin, 0);
        EXPECT_EQ(link->Element().pointCount, 2);
        EXPECT_EQ(link->Element().length, 0);
        EXPECT_EQ(link->Element().id, 0);
        EXPECT_EQ(link->Element().penWidth, 2);
    }
    // A link to a test point does not count as a connection: pin 1 stays free, and pin 2 stays
    // connected through its cable.
    EXPECT_EQ(State(component, 1), kPinFree);
    EXPECT_EQ(State(component, 2), kPinConnected);
}

// The box of a test point dropped on its pin would hide the pin and the cable it measures:
// it goes beside the pin, on the first side its pin's cables leave free.
TEST_F(CommandsFixture, ANewTestPointBoxStandsBesidePinClearOfItsCables)
{
    // The box size comes from measuring the name on the window's canvas, so the expected corners
    // follow the font.
    const TRect text = window.canvas.MeasureTextBox(TRect{}, "TP_1");
    const int w = text.Width();
    const int h = text.Height();
    const int gap = kTestPointGap;
    // Each corner is the box's top-left, kTestPointGap away from the pin at (0, 0). Here y grows
    // downward, so "above" means negative y.
    const TPoint aboveRight{gap, -gap - h};
    const TPoint belowRight{gap, gap};
    const TPoint aboveLeft{-gap - w, -gap - h};
    const struct {
        const char* what; TPoint other; std::vector<TPoint> cable; bool earlierTestPoint;
        TPoint box;
    } cases[] = {
        {"no cable", {200, -200}, {}, false, aboveRight},
        {"cable up and right", {200, -200}, {{}, {}}, false, belowRight},
        {"cable down, then right", {200, 60}, {{}, {0, 60}, {}}, false, aboveRight},
        {"cable up and right, a test point below", {200, -200}, {{}, {}}, true, aboveLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.Clear();
        node* component = AddComponent(0, 0, 1);
        node* other = AddComponent(c.other.x, c.other.y, 1);
        // A two-point cable runs straight to other; the three-point one first goes down to (0,
        // 60).
        if (!c.cable.empty()) AddCable(component, 1, other, 1, c.cable);
        // The earlier test point already takes the below-right spot.
        if (c.earlierTestPoint) AddTestPoint(component, 1, belowRight.x, belowRight.y);
        host.testPointAnswers = {std::string("TP_1")};
        PressAt({0, 0});
        draw.ContextHit = {1, 0, 1, 3};
        editor.Action(kTagTestPoint);
        const node* tp = g.NodeAt(g.NodeCount());
        ASSERT_EQ(tp->Element().type, kNodeTestPoint);
        EXPECT_EQ(PositionOf(tp), c.box);
        // Whatever the side, the box never covers the pin.
        const TRect box{c.box.x, c.box.y, c.box.x + w, c.box.y + h};
        // The pin at (0, 0) must lie outside the box, whichever side was picked.
        EXPECT_FALSE(box.left <= 0 && 0 <= box.right && box.top <= 0 && 0 <= box.bottom);
    }
}

// ---- The dispatcher and the view ----------------------------------------------------------

TEST_F(CommandsFixture, SelectCodeEndsTheCableInProgress)
{
    // Switching to select drops the cable being drawn from DownHit and repaints once.
    draw.mode = mConnect;
    draw.DownHit = {1, 1, 1, 3};
    editor.SetMode(kCommandSelect);
    EXPECT_EQ(draw.mode, mSelect);
    EXPECT_EQ(draw.DownHit.Element, 0);
    EXPECT_EQ(host.repaints, 1);
}

// The design code asks for the dialog's values, draws at the press point without a snapshot
// and leaves the window in mAfterDesign, drawn or not; it does not run the select action.
TEST_F(CommandsFixture, DesignDrawsAtThePressPointAndLeavesTheAfterDesignMode)
{
    constexpr int kConverter = test::kFibreConverter;
    const test::TFibreArticles library;
    // Pin counts of the design's articles come from the test library through the shared cache.
    shared.pinCache.SetLookup([&library](int id) { return library.PinCount(id); });
    PressAt({400, 200});
    const int snapshots = Snapshots();

    // Cancelled: nothing drawn, the mode changes all the same.
    editor.SetMode(kCommandDesign);
    EXPECT_EQ(host.designAsked, 1);
    EXPECT_EQ(g.NodeCount(), 0);
    EXPECT_EQ(draw.mode, mAfterDesign);

    // Settings without two cables: told, nothing drawn.
    draw.mode = mSelect;
    TDesignInput input;
    input.counts = {1, 1, 2};
    input.converter = kConverter;
    host.designAnswer = input;
    host.designContext = library.Context();
    // An empty cable list makes the design refuse with NoCables, and the message shown is exactly
    // DesignErrorMessage's text for that refusal.
    host.designContext.idsCable = "";
    editor.SetMode(kCommandDesign);
    ASSERT_EQ(host.messages.size(), 1u);
    TDesignRefusal noCables;
    noCables.error = TDesignError::NoCables;
    EXPECT_EQ(host.messages[0], DesignErrorMessage(noCables));
    EXPECT_EQ(g.NodeCount(), 0);
    EXPECT_EQ(draw.mode, mAfterDesign);

    // A library without the two-way splitter: the message names it, nothing is drawn.
    test::TFibreArticles lacking = library;
    // With the two-way splitter gone, the refusal message carries its ID.
    lacking.Remove(test::kSplitter2);
    draw.mode = mSelect;
    host.designContext = lacking.Context();
    editor.SetMode(kCommandDesign);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[1].find(std::to_string(test::kSplitter2)), std::string::npos);
    EXPECT_EQ(g.NodeCount(), 0);
    EXPECT_EQ(draw.mode, mAfterDesign);

    // Drawn: the network starts at the press point.
    draw.mode = mSelect;
    host.designContext = library.Context();
    editor.SetMode(kCommandDesign);
    ASSERT_GT(g.NodeCount(), 0);
    EXPECT_GT(g.EdgeCount(), 0);
    int converters = 0;
    for (int i = 1; i <= g.NodeCount(); ++i) converters += g.NodeAt(i)->Element().id == kConverter;
    // The drawn network holds two nodes of the requested converter article.
    EXPECT_EQ(converters, 2);
    EXPECT_EQ(draw.mode, mAfterDesign);
    // Unlike the other insertions, the design records no snapshot and runs no select action.
    EXPECT_EQ(Snapshots(), snapshots);
    EXPECT_EQ(host.selectActionRuns, 0);

    // The same design pressed elsewhere in another window is the same drawing, moved by the
    // difference of the press points.
    TEditorWindow other(settings, shared);
    other.host.designAnswer = input;
    other.host.designContext = host.designContext;
    // Press at (480, 160) against (400, 200): every node, in the same order, moves by (80, −40).
    other.draw.DownPos = other.draw.WorldToScreen(480, 160);
    other.editor.SetMode(kCommandDesign);
    const graph& o = other.document.Graph();
    ASSERT_EQ(o.NodeCount(), g.NodeCount());
    for (int i = 1; i <= g.NodeCount(); ++i) {
        const TPoint a = g.NodeAt(i)->Element().GetPosition();
        EXPECT_EQ(o.NodeAt(i)->Element().GetPosition(), (TPoint{a.x + 80, a.y - 40}));
    }
}

TEST_F(CommandsFixture, ShowAllCentresASingleComponentAtZoomOne)
{
    // Pages are left out of the fit, so the one component alone decides it: zoom returns to 1, and
    // the component's position maps to the middle of the 800×600 area.
    draw.zoom = 3;
    AddComponent(100, -60, 1);
    AddNode(kNodePage, 5000, 5000);  // pages do not count
    host.area = {0, 0, 800, 600};

    editor.SetMode(kCommandShowAll);

    EXPECT_DOUBLE_EQ(draw.zoom, 1.0);
    EXPECT_EQ(draw.WorldToScreen(100, -60), (TPoint{400, 300}));
    EXPECT_EQ(host.selectActionRuns, 1);
    EXPECT_GT(host.repaints, 0);
}

TEST_F(CommandsFixture, SelectAllAndInvert)
{
    node* a = AddComponent(0, 0, 1);
    node* b = AddNode(kNodeText, 0, 0, 0, "t");
    node* c = AddNode(kNodePartList, 0, 0, 7);
    // Invert swaps the node selection but keeps the selected vertex; Select all then selects the
    // three nodes and clears the vertices.
    g.selectedVertices = {{1, 1}};
    Select({b});

    editor.Action(kTagSelectInvert);
    EXPECT_TRUE(g.selection.Contains(a));
    EXPECT_FALSE(g.selection.Contains(b));
    EXPECT_TRUE(g.selection.Contains(c));
    EXPECT_EQ(g.selectedVertices.size(), 1u);

    editor.Action(kTagSelectAll);
    EXPECT_EQ(g.selection.Count(), 3);
    EXPECT_TRUE(g.selectedVertices.empty());
}

TEST_F(CommandsFixture, OnlyCommandsThatChangeTheDrawingRecordASnapshot)
{
    // The cases run in sequence on the same drawing, each measured from the state the one before
    // left.
    const struct { TEditorTag tag; bool records; } cases[] = {
        {kTagSelectInvert, false}, {kTagSelectAll, false}, {kTagCopy, false},
        {kTagRotateRight, true}, {kTagPaste, true}, {kTagMirrorY, true}, {kTagDelete, true},
    };
    AddComponent(3, 5, 1);
    AddComponent(11, 7, 1);
    // A history entry is pushed before the cases; positions are then compared only relative to
    // each case's start.
    window.document.PushHistory();
    Select({g.NodeAt(1)});
    PressAt({50, 50});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const int before = Snapshots();
        const int position = window.document.History().Position();
        editor.Action(c.tag);
        EXPECT_EQ(Snapshots(), before + (c.records ? 1 : 0));
        // A recorded snapshot also moves the history position forward by one.
        EXPECT_EQ(window.document.History().Position(), position + (c.records ? 1 : 0));
    }
}
