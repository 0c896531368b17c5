#include "design/FibreTables.h"

#include <algorithm>
#include <stdexcept>

namespace cavora {

bool InWindow(double level)
{
    return level > kWindowLow && level < kWindowHigh;
}

const TSplitterKind& SplitterKind(int outputs)
{
    if (outputs < kMinSplitterOutputs || outputs > kMaxSplitterOutputs)
        throw std::out_of_range("splitter outputs");
    return kSplitterKinds[static_cast<size_t>(outputs - kMinSplitterOutputs)];
}

TLoss SplitterLoss(int outputs, bool choosing)
{
    if (choosing && outputs == kMaxSplitterOutputs) return kFourWayChoosingLoss;
    return SplitterKind(outputs).loss;
}

int TSplitterTree::LeafCount() const
{
    int n = 0;
    for (const auto& child : children) n += child ? child->LeafCount() : 1;
    return n;
}

std::unique_ptr<TSplitterTree> BestTree(int outputs)
{
    if (outputs < kMinSplitterOutputs) throw std::out_of_range("tree outputs");
    if (outputs <= kMaxSplitterOutputs) {
        auto tree = std::make_unique<TSplitterTree>();
        tree->outputs = outputs;
        tree->value = SplitterLoss(outputs, true);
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
            const int group = outputs / size + (i < outputs % size ? 1 : 0);
            std::unique_ptr<TSplitterTree> child;
            if (group >= kMinSplitterOutputs) {
                child = BestTree(group);
                lowest = anyChild ? std::min(lowest, child->value) : child->value;
                anyChild = true;
            }
            candidate->children.push_back(std::move(child));
        }
        candidate->value = SplitterLoss(size, true) + lowest;
        if (!best || candidate->value > best->value) best = std::move(candidate);
    }
    return best;
}

namespace {

void CollectOffsets(const TSplitterTree& tree, double above, std::vector<double>& out)
{
    const double here = above + SplitterLoss(tree.outputs, false);
    for (const auto& child : tree.children) {
        if (child) CollectOffsets(*child, here, out);
        else out.push_back(here);
    }
}

}  // namespace

std::vector<double> LeafOffsets(const TSplitterTree& tree)
{
    std::vector<double> out;
    CollectOffsets(tree, 0, out);
    return out;
}

}  // namespace cavora
