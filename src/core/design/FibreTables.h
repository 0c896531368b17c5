#pragma once
// What the fibre network design chooses from: the built-in splitters and taps with their
// optical losses, the splitter trees built from them, and the window every converter's level
// must fall in.
#include <array>
#include <memory>
#include <vector>

namespace cavora {

// The losses are single-precision reals, as the tables have always held them: -3.6 is
// -3.5999999. Levels are doubles; a level plus the losses on its path keeps them exactly.
using TLoss = float;

struct TSplitterKind {
    int outputs;
    int article;
    TLoss loss;
};
inline constexpr int kMinSplitterOutputs = 2;
inline constexpr int kMaxSplitterOutputs = 4;
inline constexpr std::array<TSplitterKind, 3> kSplitterKinds{{
    {2, 792, -3.6f},
    {3, 797, -6.2f},
    {4, 796, -7.5f},
}};
// While a tree is being chosen the four-way splitter counts as a little better than it is,
// which favours one four-way splitter over deeper trees of smaller ones.
inline constexpr TLoss kFourWayChoosingLoss = -7.1f;

struct TTapKind {
    int article;
    TLoss tap;      // input to the tap output
    TLoss through;  // input to the through output
};
inline constexpr int kTapKindCount = 4;
inline constexpr std::array<TTapKind, kTapKindCount> kTapKinds{{
    {794, -11.2f, -0.75f},
    {799, -7.9f, -1.3f},
    {800, -6.9f, -1.9f},
    {801, -4.7f, -2.7f},
}};

// Pins the layout relies on.
inline constexpr int kSplitterInputPin = 1;   // outputs on pins 2 ... k + 1
inline constexpr int kSplitterFirstOutputPin = 2;
inline constexpr int kTapInputPin = 1;
inline constexpr int kTapThroughPin = 2;
inline constexpr int kTapOutputPin = 3;
inline constexpr int kConverterInputPin = 1;

// A converter works with an optical level strictly inside this window (dBm).
inline constexpr double kWindowLow = -15;
inline constexpr double kWindowHigh = 0;
bool InWindow(double level);

const TSplitterKind& SplitterKind(int outputs);  // outputs 2 to 4
// The splitter's loss while a tree is chosen (choosing) or while levels are computed.
TLoss SplitterLoss(int outputs, bool choosing);

// A splitter with its outputs; a child is a sub-tree on that output, or empty when the output
// is used directly.
struct TSplitterTree {
    int outputs = 0;
    TLoss value = 0;  // the worst level change from the input to any output
    std::vector<std::unique_ptr<TSplitterTree>> children;

    // Outputs of the whole tree.
    int LeafCount() const;
};

// The tree with the highest value for this many outputs (2 or more): a single splitter up to
// four, else one splitter of 2, 3 or 4 outputs whose outputs share the leaves as evenly as
// possible, the earlier size winning a tie.
std::unique_ptr<TSplitterTree> BestTree(int outputs);

// The level change from the tree's input to each output, depth first, children in order.
std::vector<double> LeafOffsets(const TSplitterTree& tree);

}  // namespace cavora
