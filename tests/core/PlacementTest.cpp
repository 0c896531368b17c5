#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "editor/Placement.h"

using namespace cavora;
using namespace cavora::test;

namespace {

struct PlacementFixture : EditorFixture {
    // Every cable names pins its nodes have (a test-point link names none at its end).
    void ExpectCablesOnExistingPins()
    {
        for (int i = 1; i <= g.EdgeCount(); ++i) {
            const edge* e = g.EdgeAt(i);
            const TGDEdge& c = e->Element();
            EXPECT_GE(c.fromPin, 1) << "cable " << i;
            EXPECT_LE(c.fromPin, static_cast<int>(e->from->Element().pins.size())) << "cable " << i;
            if (!c.IsTestPointLink()) {
                EXPECT_LE(c.toPin, static_cast<int>(e->to->Element().pins.size())) << "cable " << i;
            }
        }
    }
    void Drop(int id, std::optional<int> n, int idType, TPoint client)
    {
        editor.DragDrop(TDraggedArticle{id, n, idType}, client.x, client.y);
    }
    TPoint ClientOf(const node* v) const
    {
        return draw.WorldToScreen(v->Element().x, v->Element().y);
    }
};

}  // namespace

// ---- Which articles a drawing and a part list take ---------------------------------------

TEST(PlacementKinds, DrawingTakesComponentsAndPartListEveryKindAboveGroups)
{
    const struct { int kind; bool drawing; bool partList; } cases[] = {
        {-1, false, false}, {0, false, false}, {1, true, true}, {4, true, true},
        {5, false, true},   {6, false, true},  {8, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceableOnDrawing(c.kind), c.drawing) << c.kind;
        EXPECT_EQ(PlaceableOnPartList(c.kind), c.partList) << c.kind;
    }
}

TEST_F(PlacementFixture, DragOverAcceptsComponentsAndRefusesLoadsWithTheTwoLineMessage)
{
    for (int kind : {1, 2, 3, 4}) EXPECT_TRUE(editor.DragOver({7, 2, kind})) << kind;
    for (int kind : {0, 6, 7, 8}) EXPECT_FALSE(editor.DragOver({7, 2, kind})) << kind;
    EXPECT_TRUE(host.messages.empty());

    EXPECT_FALSE(editor.DragOver({7, 2, 5}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "Articolo non inseribile nello schema\n"
              "I carichi vengono automaticamente inseriti sulle terminazioni");
}

// A cable refused without a word would leave the user guessing: the status bar says how
// cables are made; other refusals leave it alone.
TEST_F(PlacementFixture, ACableDraggedOntoTheDrawingTellsHowCablesAreDrawn)
{
    const struct { int kind; bool told; } cases[] = {
        {6, true}, {7, true}, {8, true}, {0, false}, {5, false}, {1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        host.hint = "AMP";
        editor.DragOver({7, 2, c.kind});
        editor.DragEnded();
        EXPECT_EQ(host.hint, c.told ? "I cavi si disegnano da pin a pin: scegli il cavo nelle "
                                      "proprietà del collegamento"
                                    : "AMP");
    }
}

// The window hears nothing more of a drag it refused: only a drag it took may put the
// editor's messages at the pointer, and only until it is dropped or leaves.
TEST_F(PlacementFixture, ADragIsInProgressOnlyWhenTakenAndUntilItEnds)
{
    std::vector<bool> messagedDuringDrag;
    host.onMessage = [&] { messagedDuringDrag.push_back(editor.Dragging()); };
    enum class TEnd { Refused, Leave, Drop };
    const struct { int kind; TEnd end; bool refusalTold; } cases[] = {
        {0, TEnd::Refused, false},  // a library group
        {6, TEnd::Refused, false},  // a cable
        {5, TEnd::Refused, true},   // a load: refused with its message, at the pointer
        {1, TEnd::Leave, false},
        {1, TEnd::Drop, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        host.messages.clear();
        messagedDuringDrag.clear();
        const bool taken = editor.DragOver({7, 2, c.kind});
        EXPECT_EQ(taken, c.end != TEnd::Refused);
        EXPECT_EQ(editor.Dragging(), taken);
        if (c.end == TEnd::Leave) editor.DragEnded();
        if (c.end == TEnd::Drop) Drop(7, 2, c.kind, {300, 300});
        EXPECT_FALSE(editor.Dragging());
        EXPECT_EQ(messagedDuringDrag, std::vector<bool>(c.refusalTold ? 1 : 0, true));

        // The next message is an ordinary one, in a box.
        host.clipboard = "qualcosa";
        editor.Action(kTagPaste);
        ASSERT_FALSE(messagedDuringDrag.empty());
        EXPECT_FALSE(messagedDuringDrag.back());
    }
}

// ---- Drop ------------------------------------------------------------------------------------

TEST_F(PlacementFixture, DropOnEmptySpaceMakesAnUnsnappedComponentTheOnlySelection)
{
    draw.zoom = 2;
    node* other = AddComponent(400, 400, 1);
    Select({other});
    const int before = Snapshots();

    Drop(12, 3, 1, {100, 50});

    ASSERT_EQ(g.NodeCount(), 2);
    const TGDNode& n = g.NodeAt(2)->Element();
    EXPECT_EQ(n.type, kNodeComponent);
    EXPECT_EQ((TPoint{n.x, n.y}), (TPoint{50, 25}));
    EXPECT_EQ(n.id, 12);
    EXPECT_EQ(n.r(), 0);
    ASSERT_EQ(n.pins.size(), 3u);
    for (const TPin& p : n.pins) EXPECT_EQ(p.state, kPinFree);
    ASSERT_EQ(g.selection.Count(), 1);
    EXPECT_EQ(g.selection[0], g.NodeAt(2));
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_GT(host.repaints, 0);
}

TEST_F(PlacementFixture, DropOnAComponentResizesItsPinsAndKeepsTheCablesOnPinsThatStay)
{
    const struct { int n; int pins; int cables; int otherPin3State; } cases[] = {
        {2, 2, 1, kPinFree},       // the cable on pin 3 goes and frees its other end
        {6, 6, 2, kPinConnected},  // pins 5 and 6 come free, both cables stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        g.Clear();
        node* target = AddComponent(100, 100, 4, 7);
        target->Element().SetR(0x21);
        target->Element().regulation[1] = 6;
        node* other = AddComponent(300, 100, 4);
        AddCable(target, 2, other, 2);
        AddCable(other, 3, target, 3);  // the target is this cable's end

        Drop(9, c.n, 2, ClientOf(target));

        ASSERT_EQ(g.NodeCount(), 2);
        const TGDNode& t = target->Element();
        EXPECT_EQ(t.id, 9);
        EXPECT_EQ(static_cast<int>(t.pins.size()), c.pins);
        EXPECT_EQ((TPoint{t.x, t.y}), (TPoint{100, 100}));
        EXPECT_EQ(t.r(), 0x21);
        EXPECT_EQ(t.regulation[1], 6);
        EXPECT_EQ(g.EdgeCount(), c.cables);
        EXPECT_EQ(State(target, 2), kPinConnected);
        EXPECT_EQ(State(other, 2), kPinConnected);
        EXPECT_EQ(State(other, 3), c.otherPin3State);
        for (int pin = 5; pin <= c.pins; ++pin) EXPECT_EQ(State(target, pin), kPinFree);
        ASSERT_EQ(g.selection.Count(), 1);
        EXPECT_EQ(g.selection[0], target);
        ExpectCablesOnExistingPins();
    }
}

TEST_F(PlacementFixture, NoCableIsLeftOnAPinThatAShrinkRemoved)
{
    node* v = AddComponent(0, 0, 4);
    node* other = AddComponent(200, 0, 4);
    AddCable(v, 1, v, 4);          // from itself to itself: its far end loses its pin
    AddCable(other, 1, v, 4);
    AddCable(v, 1, other, 2);
    AddTestPoint(v, 3);            // the link's pin goes too, its test point stays
    AddTestPoint(v, 1);

    AssignArticle(g, v, 5, 2);

    EXPECT_EQ(g.EdgeCount(), 2);
    ExpectCablesOnExistingPins();
    EXPECT_EQ(State(other, 1), kPinFree);
    EXPECT_EQ(State(v, 1), kPinConnected);

    // An article without "N" leaves no pins and so no cable on the node.
    AssignArticle(g, v, 6, 0);
    EXPECT_TRUE(v->Element().pins.empty());
    EXPECT_EQ(v->IncidentCount(), 0);
    EXPECT_EQ(State(other, 2), kPinFree);
}

TEST_F(PlacementFixture, DropWithoutPinCountGivesTheTargetNoPins)
{
    node* v = AddComponent(100, 100, 2);
    AddCable(v, 1, AddComponent(300, 100, 1), 1);
    Drop(3, std::nullopt, 1, ClientOf(v));
    EXPECT_TRUE(v->Element().pins.empty());
    EXPECT_EQ(g.EdgeCount(), 0);
}

TEST_F(PlacementFixture, DropOnACableHandleOrOfARefusedKindChangesNothing)
{
    node* a = AddComponent(0, 0, 1);
    node* b = AddComponent(200, 0, 1);
    AddCable(a, 1, b, 1);
    const int before = Snapshots();
    const std::string text = window.document.Text();

    Drop(9, 2, 1, draw.WorldToScreen(100, 0));  // the handle in the middle of the segment
    Drop(9, 2, 5, draw.WorldToScreen(300, 300));
    Drop(9, 2, 6, draw.WorldToScreen(a->Element().x, a->Element().y));

    EXPECT_EQ(window.document.Text(), text);
    EXPECT_EQ(Snapshots(), before);
}

// ---- Components and cables made by the program --------------------------------------------

TEST_F(PlacementFixture, AddComponentLooksAnArticleUpOnlyWhenItChanges)
{
    std::vector<int> lookups;
    TArticlePinCache cache([&](int article) -> std::optional<int> {
        lookups.push_back(article);
        if (article == 99) return std::nullopt;
        return article / 10;
    });

    node* first = cavora::AddComponent(g, cache, 8, 16, 40, 0x10);
    node* second = cavora::AddComponent(g, cache, 24, 16, 40, 0);
    EXPECT_EQ(lookups, std::vector<int>{40});
    EXPECT_EQ(first->Element().pins.size(), 4u);
    EXPECT_EQ(second->Element().pins.size(), 4u);
    EXPECT_EQ(first->Element().r(), 0x10);
    EXPECT_EQ((TPoint{first->Element().x, first->Element().y}), (TPoint{8, 16}));
    EXPECT_EQ(first->Element().id, 40);
    EXPECT_EQ(first->Element().type, kNodeComponent);

    cavora::AddComponent(g, cache, 0, 0, 30, 0);
    // An article the library lacks keeps the count the cache holds.
    node* missing = cavora::AddComponent(g, cache, 0, 0, 99, 0);
    EXPECT_EQ(lookups, (std::vector<int>{40, 30, 99}));
    EXPECT_EQ(missing->Element().pins.size(), 3u);
}

TEST_F(PlacementFixture, AddCableConnectsTwoExistingPinsWithTheSettingPen)
{
    const int kept = EdgePenWidthSetting();
    SetEdgePenWidthSetting(3);
    node* a = AddComponent(0, 0, 2);
    node* b = AddComponent(100, 0, 2);

    edge* e = cavora::AddCable(g, a, b, 2, 1, 77, 12.5);
    SetEdgePenWidthSetting(kept);

    ASSERT_NE(e, nullptr);
    const TGDEdge& c = e->Element();
    EXPECT_EQ(c.pointCount, 2);
    EXPECT_EQ(c.penWidth, 3);
    EXPECT_EQ(c.id, 77);
    EXPECT_DOUBLE_EQ(c.length, 12.5);
    EXPECT_EQ(e->from, a);
    EXPECT_EQ(e->to, b);
    EXPECT_EQ(State(a, 2), kPinConnected);
    EXPECT_EQ(State(b, 1), kPinConnected);
    EXPECT_EQ(State(a, 1), kPinFree);

    // A pin the node does not have is never named by a cable.
    EXPECT_EQ(cavora::AddCable(g, a, b, 3, 1, 77, 1), nullptr);
    EXPECT_EQ(cavora::AddCable(g, a, b, 1, 0, 77, 1), nullptr);
    EXPECT_EQ(cavora::AddCable(g, a, nullptr, 1, 1, 77, 1), nullptr);
    EXPECT_EQ(g.EdgeCount(), 1);
}

// ---- Deleting ----------------------------------------------------------------------------

TEST_F(PlacementFixture, DeleteNodeRemovesItsCablesFirstAndFreesThePinsAtTheirOtherEnds)
{
    node* v = AddComponent(0, 0, 3);
    node* a = AddComponent(100, 0, 3);
    node* b = AddComponent(200, 0, 2);
    AddCable(v, 1, a, 2, {{}, {1, 1}, {}});
    AddCable(a, 1, b, 1, {{}, {5, 5}, {}});
    AddCable(b, 2, v, 2);
    AddCable(v, 3, a, 3);
    g.selectedVertices = {{1, 1}, {2, 1}};

    DeleteNode(g, v);

    EXPECT_EQ(g.NodeCount(), 2);
    EXPECT_EQ(g.EdgeCount(), 1);
    EXPECT_EQ(State(a, 2), kPinFree);
    EXPECT_EQ(State(b, 2), kPinFree);
    EXPECT_EQ(State(a, 3), kPinFree);
    EXPECT_EQ(State(a, 1), kPinConnected);
    EXPECT_EQ(State(b, 1), kPinConnected);
    // The selected vertex of a deleted cable went; the kept cable's one follows its new number.
    EXPECT_EQ(g.selectedVertices, (std::vector<TVertexRef>{{1, 1}}));
}

TEST_F(PlacementFixture, DeletingACableFreesOnlyPinsNoOtherCableStillConnects)
{
    node* a = AddComponent(0, 0, 2);
    node* b = AddComponent(100, 0, 2);
    node* c = AddComponent(200, 0, 1);
    edge* first = AddCable(a, 1, b, 1);
    AddCable(a, 1, c, 1);  // a second cable on pin 1 of a, as a document may hold
    edge* fromSource = AddCable(a, 2, b, 2);
    a->Element().pins[1].state = kPinSource;  // a source the reader kept on a cable end

    DeleteEdge(g, first);
    DeleteEdge(g, fromSource);

    EXPECT_EQ(State(a, 1), kPinConnected);
    EXPECT_EQ(State(b, 1), kPinFree);
    EXPECT_EQ(State(a, 2), kPinSource);
    EXPECT_EQ(State(b, 2), kPinFree);
}

TEST_F(PlacementFixture, DeletingATestPointLeavesItsComponentPinAsItWas)
{
    node* v = AddComponent(0, 0, 2);
    AddCable(v, 1, AddComponent(100, 0, 1), 1);
    node* onConnected = AddTestPoint(v, 1);
    node* onFree = AddTestPoint(v, 2);

    DeleteNode(g, onConnected);
    DeleteNode(g, onFree);

    EXPECT_EQ(State(v, 1), kPinConnected);
    EXPECT_EQ(State(v, 2), kPinFree);
    EXPECT_EQ(g.EdgeCount(), 1);
}
