/*
 * Implements the design tables' lookups and the splitter trees. BestTree builds a tree for a
 * number of outputs by recursing into its splitters' outputs, ranking candidates by the
 * single-precision choosing losses. LeafLevels then walks a finished tree with the library's
 * double gains to give the level at each leaf, and TreeUses searches a tree for one splitter size.
 */
#include "design/FibreTables.h"

#include <algorithm>
#include <stdexcept>

namespace cavora {

bool InWindow(double level)
{
    // Both bounds are strict, so a level of exactly -15 or exactly 0 fails.
    return level > kWindowLow && level < kWindowHigh;
}

const TSplitterKind& SplitterKind(int outputs)
{
    if (outputs < kMinSplitterOutputs || outputs > kMaxSplitterOutputs)
        throw std::out_of_range("splitter outputs");
    // The kinds are indexed from the smallest size: 2 outputs is index 0 and 4 outputs is index 2.
    return kSplitterKinds[static_cast<size_t>(outputs - kMinSplitterOutputs)];
}

double TOpticalGains::SplitterGain(int outputs, int output) const
{
    // Called only for its out_of_range check on the size; the kind it returns is not used.
    SplitterKind(outputs);  // the size is one of the table's
    // at() throws out_of_range for an output the library gives no gain for, which includes every
    // output when that size's vector is empty.
    return splitter[static_cast<size_t>(outputs - kMinSplitterOutputs)].at(
        static_cast<size_t>(output));
}

int TSplitterTree::LeafCount() const
{
    int n = 0;
    // An empty child is one direct output. For example, a two-way splitter with a three-way child
    // on one output has 3 + 1 = 4 leaves.
    for (const auto& child : children) n += child ? child->LeafCount() : 1;
    return n;
}

std::unique_ptr<TSplitterTree> BestTree(int outputs)
{
    if (outputs < kMinSplitterOutputs) throw std::out_of_range("tree outputs");
    if (outputs <= kMaxSplitterOutputs) {
        auto tree = std::make_unique<TSplitterTree>();
        tree->outputs = outputs;
        tree->value = SplitterKind(outputs).choosingLoss;
        tree->children.resize(static_cast<size_t>(outputs));
        return tree;
    }
    std::unique_ptr<TSplitterTree> best;
    for (int size = kMinSplitterOutputs; size <= kMaxSplitterOutputs; ++size) {
        auto candidate = std::make_unique<TSplitterTree>();
        candidate->outputs = size;
        bool anyChild = false;
        TLoss lowest = 0;
        for (int i = 0; i < size; ++i) {
            // The leaves are shared as evenly as possible, with the earlier outputs taking the
            // remainder. For example, 7 outputs over a three-way splitter give groups 3, 2, 2. A
            // group of 1 gets no child and is used directly.
            const int group = outputs / size + (i < outputs % size ? 1 : 0);
            std::unique_ptr<TSplitterTree> child;
            if (group >= kMinSplitterOutputs) {
                child = BestTree(group);
                // lowest keeps the worst value among the sub-trees. The candidate's value is then
                // this splitter's loss plus that worst sub-tree's value.
                lowest = anyChild ? std::min(lowest, child->value) : child->value;
                anyChild = true;
            }
            candidate->children.push_back(std::move(child));
        }
        candidate->value = SplitterKind(size).choosingLoss + lowest;
        // A higher value means less loss, and the strict comparison keeps the earlier size on a
        // tie. For 5 outputs, size 2 gives -3.6 + -6.2 and size 3 gives -6.2 + -3.6, which is the
        // same float. Size 2 therefore stays ahead of size 4, which gives -7.1 + -3.6.
        if (!best || candidate->value > best->value) best = std::move(candidate);
    }
    return best;
}

namespace {

void CollectLevels(const TSplitterTree& tree, double input, const TOpticalGains& gains,
                   std::vector<double>& out)
{
    for (int i = 0; i < static_cast<int>(tree.children.size()); ++i) {
        // Each splitter's gain is added to the level at its input before recursing, so a leaf's
        // level is the sum along its path.
        const double level = input + gains.SplitterGain(tree.outputs, i);
        if (const TSplitterTree* child = tree.children[static_cast<size_t>(i)].get())
            CollectLevels(*child, level, gains, out);
        else
            out.push_back(level);
    }
}

}  // namespace

std::vector<double> LeafLevels(const TSplitterTree& tree, double input,
                               const TOpticalGains& gains)
{
    std::vector<double> out;
    CollectLevels(tree, input, gains, out);
    return out;
}

bool TreeUses(const TSplitterTree& tree, int outputs)
{
    if (tree.outputs == outputs) return true;
    // Empty children are skipped, since they hold no splitter.
    return std::any_of(tree.children.begin(), tree.children.end(),
                       [outputs](const auto& child) { return child && TreeUses(*child, outputs); });
}

}  // namespace cavora
