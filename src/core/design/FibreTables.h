#pragma once
// What the fibre network design chooses from: the built-in splitters and taps, the splitter
// trees built from them, the optical gains the library gives those articles, and the window
// every converter's level must fall in.
#include <array>
#include <memory>
#include <vector>

namespace cavora {

// Losses a tree is chosen by are single-precision reals, as the tables have always held them
// (-3.6 is -3.5999999); they only rank the trees. The levels the search compares come from
// the library (TOpticalGains), exactly as the analysis adds them.
using TLoss = float;

struct TSplitterKind {
    int outputs;
    int article;
    TLoss choosingLoss;
};
inline constexpr int kMinSplitterOutputs = 2;
inline constexpr int kMaxSplitterOutputs = 4;
inline constexpr int kSplitterKindCount = kMaxSplitterOutputs - kMinSplitterOutputs + 1;
// The four-way splitter (7.5 dB on each output) counts as a little better than it is, which
// favours one four-way splitter over deeper trees of smaller ones.
inline constexpr std::array<TSplitterKind, kSplitterKindCount> kSplitterKinds{{
    {2, 792, -3.6f},
    {3, 797, -6.2f},
    {4, 796, -7.1f},
}};

// The taps in the order the search tries them, from the one that passes on the most light
// (10/90) to the one that taps off the most (40/60).
inline constexpr int kTapKindCount = 4;
inline constexpr std::array<int, kTapKindCount> kTapArticles{794, 799, 800, 801};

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

// The optical gains (dB) of the built-in articles as the library holds them: the values the
// analysis adds to the light's level along every path, so that a level the search accepts is
// the level the analysis finds.
struct TOpticalGains {
    // By splitter size (outputs - kMinSplitterOutputs): the gain from the input to each output,
    // in output order; empty for a size the library does not give.
    std::array<std::vector<double>, kSplitterKindCount> splitter;
    std::array<double, kTapKindCount> tap{};      // input to the tap output
    std::array<double, kTapKindCount> through{};  // input to the through output

    // The gain to output `output` (0 first) of a splitter of this many outputs.
    double SplitterGain(int outputs, int output) const;
    bool operator==(const TOpticalGains&) const = default;
};

// A splitter with its outputs; a child is a sub-tree on that output, or empty when the output
// is used directly.
struct TSplitterTree {
    int outputs = 0;
    TLoss value = 0;  // the worst loss from the input to any output, by the choosing losses
    std::vector<std::unique_ptr<TSplitterTree>> children;

    // Outputs of the whole tree.
    int LeafCount() const;
};

// The tree with the highest value for this many outputs (2 or more): a single splitter up to
// four, else one splitter of 2, 3 or 4 outputs whose outputs share the leaves as evenly as
// possible, the earlier size winning a tie.
std::unique_ptr<TSplitterTree> BestTree(int outputs);

// The levels at the outputs of a tree fed at `input`, depth first, children in order: the
// input plus each splitter's gain on the way, added one splitter after the other as the light
// goes.
std::vector<double> LeafLevels(const TSplitterTree& tree, double input,
                               const TOpticalGains& gains);

// Whether the tree, or a sub-tree of it, holds a splitter of this many outputs.
bool TreeUses(const TSplitterTree& tree, int outputs);

}  // namespace cavora
