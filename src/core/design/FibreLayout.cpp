#include "design/FibreLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "design/FibreTables.h"

namespace cavora {

int LayoutRows(int count)
{
    if (std::abs(count) == 1) return 0;
    if (count <= -2) return 1;
    return (count + kMaxSplitterOutputs - 1) / kMaxSplitterOutputs;
}

int LayoutDepth(int count)
{
    if (std::abs(count) == 1 || count <= -2) return 0;
    return count <= kMaxSplitterOutputs ? 1 : 2;
}

namespace {

struct TPinRef {
    node* component = nullptr;
    int pin = 0;
};

// A distribution as placed: its input, and the pins that feed its positions in order.
struct TPlaced {
    TPinRef input;
    std::vector<TPinRef> outputs;
};

// The smallest and largest coordinates of the components placed.
struct TExtent {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

// Lays the network out into a graph; without one it only measures where the components go,
// by the same steps.
class TLayout {
public:
    TLayout(graph* g, TArticlePinCache* cache, const TFibreLayoutPlan& plan)
        : g_(g), cache_(cache), plan_(plan)
    {
    }

    const TExtent& Extent() const { return extent_; }

    void Run(TPoint origin)
    {
        const TDesignCounts& c = plan_.counts;
        const int floors = std::abs(c.floors);
        const int units = std::abs(c.units);
        const int dl = kLayoutStep * LayoutRows(c.floors);
        const int du = kLayoutStep * LayoutDepth(c.units);
        const int px = dl + du + kLayoutStep * units + kLayoutStep;
        const int py = kLayoutStep * LayoutRows(c.units) + kFloorSpacing;
        const int dm = kLayoutStep * LayoutDepth(c.risers);
        const int x0 = origin.x;
        const int y0 = origin.y;

        TPlaced riserTree;
        if (c.risers >= 2)
            riserTree = PlaceTree(*BestTree(c.risers), x0, y0 - dm, kOrientDefault);
        TPinRef networkInput = riserTree.input;

        for (int r = 0; r < c.risers; ++r) {
            const int xr = x0 + r * px;
            const TRiserTaps& taps = plan_.table.risers[static_cast<size_t>(r)];

            // The pin feeding each floor, and the position in the floor distribution whose
            // level, found by the search, that floor's units were chosen for.
            TPlaced floorDist;
            std::vector<TPinRef> floorFeed(static_cast<size_t>(floors));
            std::vector<int> unitSlot(static_cast<size_t>(floors));
            for (int f = 0; f < floors; ++f) unitSlot[static_cast<size_t>(f)] = f;
            if (c.floors >= 2) {
                floorDist = PlaceTree(*BestTree(c.floors), xr, y0, kOrientDefault);
                // The first output feeds the last floor, and that floor's units are those
                // chosen for the first output's level: the leaves of a tree differ in level.
                for (int f = 0; f < floors; ++f) {
                    const int leaf = floors - 1 - f;
                    floorFeed[static_cast<size_t>(f)] =
                        floorDist.outputs[static_cast<size_t>(leaf)];
                    unitSlot[static_cast<size_t>(f)] = leaf;
                }
            } else if (c.floors <= -2) {
                floorDist = PlaceCascade(taps.floorTaps, [&](int j) {
                    return TPoint{xr, y0 + (j + 1) * py};
                }, kOrientDefault);
                floorFeed = floorDist.outputs;
            }

            TPinRef floorsInput = floorDist.input;
            for (int f = 0; f < floors; ++f) {
                const int yf = y0 + (f + 1) * py;
                const int xu = xr + dl;
                TPlaced unitDist;
                if (c.units >= 2) {
                    unitDist = PlaceTree(*BestTree(c.units), xu, yf, kOrientUnitTree);
                } else if (c.units <= -2) {
                    const auto& unitTaps =
                        taps.unitTaps[static_cast<size_t>(unitSlot[static_cast<size_t>(f)])];
                    unitDist = PlaceCascade(unitTaps, [&](int j) {
                        return TPoint{xu + kLayoutStep * j, yf};
                    }, kOrientUnitTap);
                }
                TPinRef unitsInput = unitDist.input;
                for (int i = 0; i < units; ++i) {
                    node* converter = Add(xu + du + kLayoutStep * i, yf - kConverterRise,
                                          plan_.converter, kOrientConverter);
                    const TPinRef converterInput{converter, kConverterInputPin};
                    if (units == 1) unitsInput = converterInput;
                    else Join(unitDist.outputs[static_cast<size_t>(i)], converterInput,
                              plan_.cableB);
                }
                if (floors == 1) floorsInput = unitsInput;
                else Join(floorFeed[static_cast<size_t>(f)], unitsInput, CableInto(units));
            }

            if (c.risers >= 2) {
                Join(riserTree.outputs[static_cast<size_t>(r)], floorsInput,
                     floors == 1 ? CableInto(units) : plan_.cableA);
            } else {
                networkInput = floorsInput;
            }
        }

        if (plan_.source != 0) {
            node* source = Add(x0, y0 - dm - kLayoutStep, plan_.source, kOrientDefault);
            Join({source, plan_.sourcePin}, networkInput, plan_.cableB);
        }
    }

private:
    // Cable B goes into a converter, cable A into anything else.
    int CableInto(int units) const { return units == 1 ? plan_.cableB : plan_.cableA; }

    node* Add(int x, int y, int article, int r)
    {
        if (!placed_) extent_ = {x, y, x, y};
        placed_ = true;
        extent_.left = std::min<int64_t>(extent_.left, x);
        extent_.top = std::min<int64_t>(extent_.top, y);
        extent_.right = std::max<int64_t>(extent_.right, x);
        extent_.bottom = std::max<int64_t>(extent_.bottom, y);
        return g_ ? AddComponent(*g_, *cache_, x, y, article, r) : nullptr;
    }

    void Join(const TPinRef& from, const TPinRef& to, int cable)
    {
        if (g_) AddCable(*g_, from.component, to.component, from.pin, to.pin, cable, 0);
    }

    // The root at (x, y); children one step down and across (orientation 0) or one step
    // across and down (any other), each fed from the root's output of the same position.
    TPlaced PlaceTree(const TSplitterTree& tree, int x, int y, int r)
    {
        TPlaced placed;
        node* root = Add(x, y, SplitterKind(tree.outputs).article, r);
        placed.input = {root, kSplitterInputPin};
        for (int i = 0; i < static_cast<int>(tree.children.size()); ++i) {
            const TPinRef out{root, kSplitterFirstOutputPin + i};
            const TSplitterTree* child = tree.children[static_cast<size_t>(i)].get();
            if (!child) {
                placed.outputs.push_back(out);
                continue;
            }
            const TPoint at = r == kOrientDefault ? TPoint{x + kLayoutStep * i, y + kLayoutStep}
                                                  : TPoint{x + kLayoutStep, y + kLayoutStep * i};
            TPlaced sub = PlaceTree(*child, at.x, at.y, r);
            Join(out, sub.input, plan_.cableA);
            placed.outputs.insert(placed.outputs.end(), sub.outputs.begin(), sub.outputs.end());
        }
        return placed;
    }

    // Taps at the given points, each through output feeding the next tap; the positions are
    // the tap outputs in order and, last, the last tap's through output.
    template <typename TAt>
    TPlaced PlaceCascade(const std::vector<int>& taps, TAt at, int r)
    {
        TPlaced placed;
        node* previous = nullptr;
        for (int j = 0; j < static_cast<int>(taps.size()); ++j) {
            const TPoint p = at(j);
            const size_t kind = static_cast<size_t>(taps[static_cast<size_t>(j)]);
            const int article = kTapArticles.at(kind);
            node* tap = Add(p.x, p.y, article, r);
            if (previous) Join({previous, kTapThroughPin}, {tap, kTapInputPin}, plan_.cableA);
            else placed.input = {tap, kTapInputPin};
            placed.outputs.push_back({tap, kTapOutputPin});
            previous = tap;
        }
        placed.outputs.push_back({previous, kTapThroughPin});
        return placed;
    }

    graph* g_;
    TArticlePinCache* cache_;
    const TFibreLayoutPlan& plan_;
    bool placed_ = false;
    TExtent extent_;
};

// The table has a riser entry for every riser, a unit entry for every floor, and a tap of
// the table for every cascade position but the last.
bool TableFits(const TSolutionTable& table, const TDesignCounts& counts)
{
    auto tapsFit = [](const std::vector<int>& have, const std::vector<int>& want) {
        return have.size() == want.size() &&
               std::all_of(have.begin(), have.end(),
                           [](int t) { return t >= 0 && t < kTapKindCount; });
    };
    const TSolutionTable shape = TSolutionTable::FirstTaps(counts);
    if (table.risers.size() != shape.risers.size()) return false;
    for (size_t r = 0; r < shape.risers.size(); ++r) {
        const TRiserTaps& have = table.risers[r];
        const TRiserTaps& want = shape.risers[r];
        if (!tapsFit(have.floorTaps, want.floorTaps) ||
            have.unitTaps.size() != want.unitTaps.size())
            return false;
        for (size_t f = 0; f < want.unitTaps.size(); ++f)
            if (!tapsFit(have.unitTaps[f], want.unitTaps[f])) return false;
    }
    return true;
}

}  // namespace

bool TOriginRange::Holds(TPoint origin) const
{
    return origin.x >= low.x && origin.x <= high.x && origin.y >= low.y && origin.y <= high.y;
}

TOriginRange FibreOriginRange(const TDesignCounts& counts, bool withSource)
{
    if (!ValidDesignCounts(counts)) throw std::invalid_argument("fibre layout: counts");
    // Measured from the origin 0,0, where no count of 16 or less comes near the limits.
    TFibreLayoutPlan plan;
    plan.counts = counts;
    plan.table = TSolutionTable::FirstTaps(counts);
    plan.source = withSource ? 1 : 0;
    TLayout measure(nullptr, nullptr, plan);
    measure.Run({0, 0});
    const TExtent& e = measure.Extent();
    auto low = [](int64_t least) {
        return static_cast<int32_t>(kMinCoordinate - least + kPinReach);
    };
    auto high = [](int64_t most) {
        return static_cast<int32_t>(kMaxCoordinate - most - kPinReach);
    };
    return {{low(e.left), low(e.top)}, {high(e.right), high(e.bottom)}};
}

void LayOutFibreNetwork(graph& g, TArticlePinCache& pinCache, const TFibreLayoutPlan& plan,
                        TPoint origin)
{
    if (!ValidDesignCounts(plan.counts) || !TableFits(plan.table, plan.counts))
        throw std::invalid_argument("fibre layout: the tap table does not fit the counts");
    if (!FibreOriginRange(plan.counts, plan.source != 0).Holds(origin))
        throw std::invalid_argument("fibre layout: the origin is out of range");
    TLayout(&g, &pinCache, plan).Run(origin);
}

}  // namespace cavora
