/*
 * Exercises the graph model through two helpers that add components and cables. The tests cover
 * the incident lists kept on each node, the 1-based numbering that NodeAt, EdgeAt, NodeNumber and
 * EdgeNumber follow after removals, and how removing a node takes its links and its selection
 * entry with it. A Write, Clear, Read round trip must give back identical text. A second group
 * checks what TGDNode and TGDEdge hold when built, how points past kMaxCablePoints are cut, and
 * how Reverse flips a cable. Each test builds its own graph; the only shared state is the global
 * edge pen width, which the test that changes it sets back.
 */
#include <gtest/gtest.h>

#include "model/DocumentText.h"
#include "model/Graph.h"
#include "text/NumberFormat.h"

using namespace cavora;

namespace {

// Builds a component at (x, 0) with the given number of pins, hands ownership to the graph and
// returns the graph's node.
node* AddComponent(graph& g, int x, int pins = 2)
{
    auto el = std::make_unique<TGDNode>(kNodeComponent, x, 0, 1, "");
    el->ResetPins(pins);
    return g.AddNode(std::move(el));
}

// Adds a cable with no bend points between two pins. It returns whatever AddEdge returns, which
// the first test shows is null when either end is missing.
edge* AddCable(graph& g, node* a, node* b, int fromPin = 1, int toPin = 1)
{
    return g.AddEdge(a, b, std::make_unique<TGDEdge>(fromPin, toPin, 0, nullptr, 10, 56));
}

}  // namespace

TEST(Graph, AddEdgeWithAMissingEndCreatesNothing)
{
    graph g;
    node* a = AddComponent(g, 0);
    // A missing end on either side creates no edge and leaves the other node's incident list
    // empty.
    EXPECT_EQ(AddCable(g, a, nullptr), nullptr);
    EXPECT_EQ(AddCable(g, nullptr, a), nullptr);
    EXPECT_EQ(g.EdgeCount(), 0);
    EXPECT_EQ(a->IncidentCount(), 0);
}

TEST(Graph, IncidentListsAndRenumbering)
{
    graph g;
    node* a = AddComponent(g, 0);
    node* b = AddComponent(g, 10);
    node* c = AddComponent(g, 20);
    edge* ab = AddCable(g, a, b);
    edge* bc = AddCable(g, b, c);
    // Element() gives the same object on every call, and each element's carrier points back at the
    // edge or node holding it.
    EXPECT_EQ(&ab->Element(), &ab->Element());
    EXPECT_EQ(ab->Element().carrier, ab);
    EXPECT_EQ(a->Element().carrier, a);
    // b ends both cables, so it lists both, in the order they were added.
    ASSERT_EQ(b->IncidentCount(), 2);
    EXPECT_EQ(b->IncidentAt(0), ab);
    EXPECT_EQ(b->IncidentAt(1), bc);
    // Edge numbers start at 1: bc, added second, is number 2.
    EXPECT_EQ(g.EdgeNumber(bc), 2);

    g.RemoveEdge(ab);
    EXPECT_EQ(a->IncidentCount(), 0);
    EXPECT_EQ(b->IncidentCount(), 1);
    // Removing ab moves bc up from number 2 to 1, so number 2 is now past the end and throws.
    EXPECT_EQ(g.EdgeAt(1), bc);
    EXPECT_EQ(g.EdgeNumber(bc), 1);
    EXPECT_THROW(g.EdgeAt(2), EListError);
}

TEST(Graph, RemoveNodeDetachesEveryLink)
{
    graph g;
    node* a = AddComponent(g, 0);
    node* b = AddComponent(g, 10);
    node* c = AddComponent(g, 20);
    AddCable(g, a, b);
    AddCable(g, b, c);
    AddCable(g, b, b, 1, 2);  // a link from a node to itself is listed twice
    g.selection.Add(b);
    g.selection.Add(c);
    // Four entries: one each for ab and bc, and two for the loop on b.
    EXPECT_EQ(b->IncidentCount(), 4);

    // Removing b must also remove the three cables touching it from the lists of a and c, the loop
    // included.
    g.RemoveNode(b);
    EXPECT_EQ(g.EdgeCount(), 0);
    EXPECT_EQ(a->IncidentCount(), 0);
    EXPECT_EQ(c->IncidentCount(), 0);
    EXPECT_EQ(g.NodeCount(), 2);
    // The remaining nodes close up: a stays number 1 and c moves from 3 to 2.
    EXPECT_EQ(g.NodeAt(1), a);
    EXPECT_EQ(g.NodeAt(2), c);
    // The removed node does not linger in the selection.
    ASSERT_EQ(g.selection.Count(), 1);
    EXPECT_EQ(g.selection[0], c);
}

TEST(Graph, NodeNumbersFollowTheList)
{
    graph g;
    node* a = AddComponent(g, 0);
    node* b = AddComponent(g, 10);
    EXPECT_EQ(g.NodeAt(1), a);
    g.RemoveNode(a);
    EXPECT_EQ(g.NodeAt(1), b);
    EXPECT_EQ(g.NodeNumber(b), 1);
    // Numbering starts at 1, so 0 throws just as a number past the end does.
    EXPECT_THROW(g.NodeAt(0), EListError);
    EXPECT_THROW(g.NodeAt(2), EListError);
}

TEST(Graph, ClearThenReadRebuildsTheSameGraph)
{
    // This graph reads through a reader built from four callbacks: the first answers 2 for any
    // argument and the other three are empty.
    graph g(MakeGraphReader({[](int) { return std::optional<int>(2); }, {}, {}, {}}));
    node* a = AddComponent(g, 0);
    node* b = AddComponent(g, 10);
    node* c = AddComponent(g, 20);
    AddCable(g, a, b, 2, 1);
    AddCable(g, c, b, 1, 2);
    // Write runs with writeScope 0, which is also what the paste test in HistoryTest uses before
    // copying a block.
    g.writeScope = 0;
    const std::string before = g.Write();
    g.Clear();
    EXPECT_EQ(g.NodeCount(), 0);
    EXPECT_EQ(g.EdgeCount(), 0);
    g.Read(before);
    EXPECT_EQ(g.ReadResult(), 0);
    ASSERT_EQ(g.NodeCount(), 3);
    ASSERT_EQ(g.EdgeCount(), 2);
    // The second cable was drawn from c (node 3) to b (node 2): reading keeps both the order and
    // the direction of the cables.
    EXPECT_EQ(g.EdgeAt(2)->from, g.NodeAt(3));
    EXPECT_EQ(g.EdgeAt(2)->to, g.NodeAt(2));
    // Writing the rebuilt graph must reproduce the first text byte for byte.
    EXPECT_EQ(g.Write(), before);
}

TEST(Elements, CreationDefaults)
{
    const TGDNode page(kNodePage, 0, 0, 1, "");
    EXPECT_EQ(page.r(), 1);
    EXPECT_EQ(page.q, 3);
    for (int type : {kNodeComponent, kNodePartList, kNodeText, kNodeTestPoint}) {
        const TGDNode n(type, 5, 6, 7, "t");
        EXPECT_EQ(n.r(), 0) << type;
        EXPECT_EQ(n.q, 0) << type;
        // Each of these four types gets the same hit radius of 16, no overload and no pins until
        // ResetPins gives it some.
        EXPECT_EQ(n.hitRadius, 16);
        EXPECT_EQ(n.overload, 0);
        EXPECT_TRUE(n.pins.empty());
    }
    TGDNode c(kNodeComponent, 0, 0, 3, "");
    // ResetPins(3) gives three pins, each of them free and carrying no signals.
    c.ResetPins(3);
    ASSERT_EQ(c.pins.size(), 3u);
    for (const TPin& p : c.pins) {
        EXPECT_EQ(p.state, kPinFree);
        EXPECT_TRUE(p.signals.empty());
    }

    // An edge takes the global pen width when it is constructed. The test sets the width to 3 for
    // one edge and then back to 1. With no points given, the edge still counts 2, one for each
    // end.
    SetEdgePenWidthSetting(3);
    const TGDEdge e(1, 2, 0, nullptr, 0, 0);
    EXPECT_EQ(e.pointCount, 2);
    EXPECT_EQ(e.penWidth, 3);
    SetEdgePenWidthSetting(1);
    // More points than a cable holds are cut at the bound.
    TPoint many[40];
    for (int i = 0; i < 40; ++i) many[i] = {i, i};
    // Forty points are passed. pointCount is cut to kMaxCablePoints, and point 31 is still copied,
    // which means the bound is above 31.
    const TGDEdge big(1, 2, 40, many, 0, 0);
    EXPECT_EQ(big.pointCount, kMaxCablePoints);
    EXPECT_EQ(big.points[31], (TPoint{31, 31}));
}

TEST(Elements, ReverseSwapsEndsPinsAndPoints)
{
    graph g;
    node* a = AddComponent(g, 0);
    node* b = AddComponent(g, 10);
    const TPoint pts[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    edge* e = g.AddEdge(a, b, std::make_unique<TGDEdge>(2, 1, 4, pts, 5, 56));
    // Reverse swaps the two ends and the two pin numbers, and turns the point order around: point
    // i becomes the former point 3 − i.
    Reverse(*e);
    EXPECT_EQ(e->from, b);
    EXPECT_EQ(e->to, a);
    EXPECT_EQ(e->Element().fromPin, 1);
    EXPECT_EQ(e->Element().toPin, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e->Element().points[i], pts[3 - i]);
}
