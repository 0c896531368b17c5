/*
 * Checks the undo history. Each Push stores the graph as written text, only the latest
 * kHistoryCapacity entries are kept, and Undo and Redo read a stored entry back into the graph. A
 * Push made after an undo drops the steps ahead of it, unless the graph still matches the current
 * entry. Drawings are told apart only by the x of their single text node. That x is read either
 * from the live graph or by reading each stored entry into a fresh graph. The last test goes
 * through TDocument, whose customer and description are not part of any entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Document.h"
#include "model/History.h"

using namespace cavora;

namespace {

// Each drawing is told apart by one text node at a given x.
void Draw(graph& g, int x)
{
    // Clearing first leaves exactly one node per drawing, so FirstX identifies it.
    g.Clear();
    g.AddNode(std::make_unique<TGDNode>(kNodeText, x, 0, 0, "t" + std::to_string(x)));
}

// Gives −1 for an empty graph; node numbers start at 1.
int FirstX(const graph& g) { return g.NodeCount() ? g.NodeAt(1)->Element().GetPosition().x : -1; }

std::vector<int> EntryXs(const THistory& h)
{
    std::vector<int> xs;
    for (int i = 0; i < h.Count(); ++i) {
        // Each entry gets a fresh graph, so nodes from earlier entries never pile up in the one
        // being read.
        graph g(MakeGraphReader({}));
        g.Read(h.Entry(i));
        xs.push_back(FirstX(g));
    }
    return xs;
}

}  // namespace

TEST(History, SevenPushesKeepTheLastSix)
{
    graph g(MakeGraphReader({}));
    THistory h;
    for (int x = 1; x <= 7; ++x) {
        Draw(g, x * 8);
        h.Push(g);
    }
    // Seven pushes exceed the capacity, so the first drawing (x 8) is dropped and the position
    // rests on the last entry, index 5.
    EXPECT_EQ(h.Count(), kHistoryCapacity);
    EXPECT_EQ(h.Position(), 5);
    EXPECT_EQ(EntryXs(h), (std::vector<int>{16, 24, 32, 40, 48, 56}));
    EXPECT_TRUE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    // Five steps back reach the second drawing and no further.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(h.Undo(g));
    EXPECT_EQ(FirstX(g), 16);
    // At position 0 Undo returns false and leaves the drawing as it was.
    EXPECT_FALSE(h.Undo(g));
    EXPECT_EQ(FirstX(g), 16);
    EXPECT_EQ(h.Position(), 0);
}

TEST(History, PushAfterUndoDropsTheRedoSteps)
{
    graph g(MakeGraphReader({}));
    THistory h;
    for (int x : {8, 16, 24}) {
        Draw(g, x);
        h.Push(g);
    }
    // Undo moves the position from 2 to 1 and loads the drawing at x 16.
    ASSERT_TRUE(h.Undo(g));
    EXPECT_EQ(FirstX(g), 16);
    EXPECT_EQ(h.Position(), 1);
    Draw(g, 32);
    // Pushing from position 1 drops the x 24 entry ahead and appends x 32, so the count stays at
    // 3.
    h.Push(g);
    EXPECT_EQ(EntryXs(h), (std::vector<int>{8, 16, 32}));
    EXPECT_EQ(h.Position(), 2);
    EXPECT_FALSE(h.CanRedo());
    EXPECT_FALSE(h.Redo(g));
    EXPECT_EQ(FirstX(g), 32);
}

TEST(History, UnchangedPushKeepsTheRedoStep)
{
    graph g(MakeGraphReader({}));
    THistory h;
    Draw(g, 8);
    h.Push(g);
    Draw(g, 16);
    h.Push(g);
    ASSERT_TRUE(h.Undo(g));
    h.Push(g);  // the drawing is still the first entry
    // The graph equals entry 0, so the Push adds nothing and keeps the entry ahead; that is what
    // lets the Redo below still reach x 16.
    EXPECT_EQ(h.Count(), 2);
    EXPECT_EQ(h.Position(), 0);
    ASSERT_TRUE(h.Redo(g));
    EXPECT_EQ(FirstX(g), 16);
    // Undo leaves nothing selected even though reading selects what it reads.
    EXPECT_EQ(g.selection.Count(), 0);
}

TEST(History, UndoAfterAPasteAtAnOffsetRestoresTheFormerCoordinates)
{
    graph g(MakeGraphReader({}));
    THistory h;
    Draw(g, 40);
    h.Push(g);
    // The whole graph is written with scope 0, then read back with scope 1 and an offset of (24,
    // 16). The copy lands at (40 + 24, 0 + 16) = (64, 16) as a second node.
    g.writeScope = 0;
    const std::string block = g.Write();
    g.writeScope = 1;
    g.readDx = 24;
    g.readDy = 16;
    g.Read(block);  // paste
    // The offsets are zeroed before Push, Undo and Redo run. The positions checked afterwards show
    // each entry coming back at its stored coordinates.
    g.readDx = 0;
    g.readDy = 0;
    h.Push(g);
    ASSERT_EQ(g.NodeCount(), 2);
    EXPECT_EQ(g.NodeAt(2)->Element().GetPosition(), (TPoint{64, 16}));

    ASSERT_TRUE(h.Undo(g));
    ASSERT_EQ(g.NodeCount(), 1);
    EXPECT_EQ(g.NodeAt(1)->Element().GetPosition(), (TPoint{40, 0}));
    ASSERT_TRUE(h.Redo(g));
    ASSERT_EQ(g.NodeCount(), 2);
    EXPECT_EQ(g.NodeAt(2)->Element().GetPosition(), (TPoint{64, 16}));
}

TEST(History, UndoAndRedoLeaveCustomerAndDescription)
{
    TDocument doc;
    doc.customer = "Condominio Aurora";
    doc.description = "Impianto TV";
    doc.PushHistory();  // customer alone is not part of an entry
    // A single entry leaves nothing to undo to.
    EXPECT_FALSE(doc.CanUndo());
    Draw(doc.Graph(), 8);
    doc.PushHistory();
    doc.customer = "Altro cliente";
    // Undo brings back the empty drawing but keeps the customer set after the push.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Graph().NodeCount(), 0);
    EXPECT_EQ(doc.customer, "Altro cliente");
    EXPECT_EQ(doc.description, "Impianto TV");
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Graph().NodeCount(), 1);
    EXPECT_EQ(doc.customer, "Altro cliente");
}
