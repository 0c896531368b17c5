// The group tree of the signals dialog: parents by ID, brothers by name, every row reachable.
#include "signals/SignalGroupTree.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cavora;

namespace {

// Builds one group row from its four fields. IDType defaults to 0, and a test passes 1 only where
// it wants that value.
TSignalGroup Row(int id, const char* name, int parent, int type = 0)
{
    TSignalGroup g;
    g.ID = id;
    g.Name = name;
    g.IDParent = parent;
    g.IDType = type;
    return g;
}

// Collects the names of a row's children in the order the tree returns them, so the sorting can be
// checked by plain vector equality; kNoParent asks for the top level.
std::vector<std::string> Names(const TSignalGroupTree& t, int row)
{
    std::vector<std::string> out;
    for (const int r : t.Children(row)) out.push_back(t.Row(r).Name);
    return out;
}

}  // namespace

TEST(SignalGroupTree, BrothersByNameWithoutRegardToCase)
{
    // Rows are addressed by their index in this list, not by ID. ID 1 "zeta" is row 0, so its
    // three children (parent 1) are rows 2, 3 and 4. Parent 255 matches no ID, which puts rows 0
    // and 1 at the top.
    const TSignalGroupTree t({Row(1, "zeta", 255), Row(2, "Alfa", 255), Row(3, "beta", 1, 1),
                              Row(4, "Beta", 1, 1), Row(5, "alfa", 1, 1)});
    EXPECT_EQ(Names(t, TSignalGroupTree::kNoParent), (std::vector<std::string>{"Alfa", "zeta"}));
    // "Beta" and "beta" tie without regard to case, and the expected order puts row 3 before row
    // 2, so any change to the sort must keep this tie order.
    EXPECT_EQ(Names(t, 0), (std::vector<std::string>{"alfa", "Beta", "beta"}));
    // Row 0 ("zeta") stands second among the top rows, after "Alfa".
    EXPECT_EQ(t.Position(0), 1);
    // Parent returns a row index (row 0, which holds ID 1), not the parent's ID.
    EXPECT_EQ(t.Parent(4), 0);
    EXPECT_EQ(t.FindId(4), 3);
    // An ID no row carries gives a result that tests false.
    EXPECT_FALSE(t.FindId(9));
}

TEST(SignalGroupTree, RowsUnderNothingOrInALoopShowAtTheTop)
{
    // 2 hangs under a deleted group; 3 and 4 are each other's parent; 5 is its own.
    const TSignalGroupTree t({Row(1, "a", -1), Row(2, "b", 9), Row(3, "c", 4), Row(4, "d", 3),
                              Row(5, "e", 5), Row(6, "f", 3, 1)});
    const std::vector<std::string> top = Names(t, TSignalGroupTree::kNoParent);
    // Rows a, b and e have no reachable parent, so four top rows means exactly one row of the 3–4
    // loop goes to the top and the other hangs below it.
    EXPECT_EQ(top.size(), 4u);
    // Every row is reached exactly once from the top.
    std::vector<int> seen;
    for (const int r : t.Children(TSignalGroupTree::kNoParent))
        for (const int s : t.Subtree(r)) seen.push_back(s);
    std::sort(seen.begin(), seen.end());
    // Sorting and comparing against every index proves that no row is missed or repeated, f under
    // the loop included.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(SignalGroupTree, SubtreeHoldsEveryRowBelow)
{
    const TSignalGroupTree t({Row(1, "g", -1), Row(2, "h", 1), Row(3, "e", 2, 1),
                              Row(4, "x", -1), Row(5, "e2", 1, 1)});
    std::vector<int> sub = t.Subtree(0);
    std::sort(sub.begin(), sub.end());
    // Subtree includes the row itself and its grandchild (row 2 under row 1), but leaves out row
    // 3, which is a separate top row.
    EXPECT_EQ(sub, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(t.Subtree(3), std::vector<int>{3});
}
