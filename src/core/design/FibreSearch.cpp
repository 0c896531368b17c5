#include "design/FibreSearch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace cavora {

bool ValidDesignCounts(const TDesignCounts& counts)
{
    auto inRange = [](int c) {
        const int n = std::abs(c);
        return n >= kMinDesignCount && n <= kMaxDesignCount;
    };
    return counts.risers > 0 && inRange(counts.risers) && inRange(counts.floors) &&
           inRange(counts.units);
}

TSolutionTable TSolutionTable::FirstTaps(const TDesignCounts& counts)
{
    auto taps = [](int count) {
        return std::vector<int>(count <= -2 ? static_cast<size_t>(-count - 1) : 0, 0);
    };
    TRiserTaps riser;
    riser.floorTaps = taps(counts.floors);
    riser.unitTaps.assign(static_cast<size_t>(std::abs(counts.floors)), taps(counts.units));
    TSolutionTable table;
    table.risers.assign(static_cast<size_t>(std::max(counts.risers, 0)), riser);
    return table;
}

std::vector<double> CascadeLevels(double input, const std::vector<int>& taps,
                                  const TOpticalGains& gains)
{
    std::vector<double> levels;
    double through = input;
    for (const int t : taps) {
        const size_t kind = static_cast<size_t>(t);
        levels.push_back(through + gains.tap.at(kind));
        through += gains.through.at(kind);
    }
    // The last position hangs on the last tap's through output.
    levels.push_back(through);
    return levels;
}

namespace {

// One tap of the cascade taken from a state of one layer to a state of the next.
struct TTransition {
    int from;
    int tap;
    int to;
};

}  // namespace

// Trying the 4^(n-1) choices in odometer order would take hours for 16 positions. Instead the
// states reachable with every position so far passing are built forward, layer by layer. A
// state is the through level left, computed as the light goes (the input plus each through
// gain in turn), so choices that reach the same level have the same future and merge. There
// are 816 ways of taking 15 taps of four kinds; as the order of the additions can change the
// last bits, each is reached at a few neighbouring levels, which keeps a layer to a few
// thousand states (about 1700 from the dialog's levels). The accepting end states are then
// walked back: the odometer's first choice has the smallest last tap, then the smallest tap
// before it, and so on, so at each layer going back the smallest tap that still leads from a
// reachable state into the accepted set is the one the odometer would have met first.
std::optional<std::vector<int>> FirstCascadeChoice(double input, int positions,
                                                   const TLevelTest& passes,
                                                   const TOpticalGains& gains)
{
    if (positions < 2) return std::vector<int>{};
    const int taps = positions - 1;
    std::vector<std::vector<double>> layers(static_cast<size_t>(taps + 1));
    std::vector<std::vector<TTransition>> transitions(static_cast<size_t>(taps + 1));
    layers[0].push_back(input);
    for (int j = 0; j < taps; ++j) {
        const auto& here = layers[static_cast<size_t>(j)];
        auto& next = layers[static_cast<size_t>(j + 1)];
        auto& moves = transitions[static_cast<size_t>(j + 1)];
        std::unordered_map<double, int> index;
        for (int s = 0; s < static_cast<int>(here.size()); ++s) {
            const double through = here[static_cast<size_t>(s)];
            for (int t = 0; t < kTapKindCount; ++t) {
                if (!passes(through + gains.tap[static_cast<size_t>(t)])) continue;
                const double reached = through + gains.through[static_cast<size_t>(t)];
                auto [it, added] = index.emplace(reached, static_cast<int>(next.size()));
                if (added) next.push_back(reached);
                moves.push_back({s, t, it->second});
            }
        }
        if (next.empty()) return std::nullopt;
    }

    const auto& ends = layers[static_cast<size_t>(taps)];
    std::vector<char> wanted(ends.size(), 0);
    bool any = false;
    for (size_t s = 0; s < ends.size(); ++s) {
        if (passes(ends[s])) {
            wanted[s] = 1;
            any = true;
        }
    }
    if (!any) return std::nullopt;

    std::vector<int> choice(static_cast<size_t>(taps), 0);
    for (int j = taps; j >= 1; --j) {
        const auto& moves = transitions[static_cast<size_t>(j)];
        std::vector<char> before(layers[static_cast<size_t>(j - 1)].size(), 0);
        for (int t = 0; t < kTapKindCount; ++t) {
            bool found = false;
            for (const TTransition& m : moves) {
                if (m.tap == t && wanted[static_cast<size_t>(m.to)]) {
                    before[static_cast<size_t>(m.from)] = 1;
                    found = true;
                }
            }
            if (found) {
                choice[static_cast<size_t>(j - 1)] = t;
                break;
            }
        }
        wanted = std::move(before);
    }
    return choice;
}

std::vector<double> DimensionLevels(int count, double input, const std::vector<int>& taps,
                                    const TOpticalGains& gains)
{
    if (std::abs(count) == 1) return {input};
    if (count <= -2) return CascadeLevels(input, taps, gains);
    return LeafLevels(*BestTree(count), input, gains);
}

namespace {

// Thrown by a step when the progress callback asks to stop.
struct TSearchStopped {};

class TSearch {
public:
    TSearch(const TDesignCounts& counts, const TOpticalGains& gains,
            const TDesignProgress& progress)
        : counts_(counts),
          gains_(gains),
          progress_(progress),
          progressMaximum_(std::abs(counts.floors) * 100),
          riserTree_(TreeOf(counts.risers)),
          floorTree_(TreeOf(counts.floors)),
          unitTree_(TreeOf(counts.units))
    {
    }

    TSearchResult Run(double source)
    {
        TSearchResult result;
        result.table = TSolutionTable::FirstTaps(counts_);
        const std::vector<double> risers = Spread(riserTree_.get(), source);
        for (size_t r = 0; r < risers.size(); ++r) {
            const auto floorTaps = Choose(counts_.floors, floorTree_.get(), risers[r],
                                          [this](double l) { return UnitsServed(l); });
            if (!floorTaps) {
                result.outcome = TSearchOutcome::NotFound;
                return result;
            }
            TRiserTaps& riser = result.table.risers[r];
            riser.floorTaps = *floorTaps;
            const std::vector<double> floors =
                Levels(counts_.floors, floorTree_.get(), risers[r], *floorTaps);
            for (size_t f = 0; f < floors.size(); ++f) {
                riser.unitTaps[f] = *Choose(counts_.units, unitTree_.get(), floors[f],
                                            [this](double l) { return Window(l); });
            }
        }
        result.outcome = TSearchOutcome::Found;
        return result;
    }

private:
    // The splitter tree of a dimension; none without one.
    static std::unique_ptr<TSplitterTree> TreeOf(int count)
    {
        return count >= 2 ? BestTree(count) : nullptr;
    }

    // The levels a tree hands on, or the input alone without distribution.
    std::vector<double> Spread(const TSplitterTree* tree, double input) const
    {
        if (!tree) return {input};
        return LeafLevels(*tree, input, gains_);
    }

    std::vector<double> Levels(int count, const TSplitterTree* tree, double input,
                               const std::vector<int>& taps) const
    {
        return count <= -2 ? CascadeLevels(input, taps, gains_) : Spread(tree, input);
    }

    // The taps of the dimension's cascade (none for a tree or no distribution) when every
    // level it hands on passes the next dimension; nothing when the dimension fails.
    std::optional<std::vector<int>> Choose(int count, const TSplitterTree* tree, double input,
                                           const TLevelTest& next)
    {
        if (count <= -2) return FirstCascadeChoice(input, -count, next, gains_);
        for (const double l : Spread(tree, input)) {
            if (!next(l)) return std::nullopt;
        }
        return std::vector<int>{};
    }

    bool Window(double level)
    {
        Step();
        return InWindow(level);
    }

    // Whether the units of a floor fed at this level can all be served. Floors at equal
    // levels are answered once.
    bool UnitsServed(double level)
    {
        Step();
        auto it = unitsServed_.find(level);
        if (it != unitsServed_.end()) return it->second;
        const bool served = Choose(counts_.units, unitTree_.get(), level,
                                   [this](double l) { return Window(l); })
                                .has_value();
        unitsServed_.emplace(level, served);
        return served;
    }

    void Step()
    {
        if (!progress_) return;
        if (!progress_(position_, progressMaximum_)) throw TSearchStopped{};
        if (++position_ >= progressMaximum_) position_ = 0;
    }

    const TDesignCounts& counts_;
    const TOpticalGains& gains_;
    const TDesignProgress& progress_;
    int progressMaximum_;
    int position_ = 0;
    std::unique_ptr<TSplitterTree> riserTree_;
    std::unique_ptr<TSplitterTree> floorTree_;
    std::unique_ptr<TSplitterTree> unitTree_;
    std::unordered_map<double, bool> unitsServed_;
};

}  // namespace

TSearchResult SearchFibreDesign(const TDesignCounts& counts, double sourceLevel,
                                const TOpticalGains& gains, const TDesignProgress& progress)
{
    if (!ValidDesignCounts(counts)) return {};
    try {
        return TSearch(counts, gains, progress).Run(sourceLevel);
    } catch (const TSearchStopped&) {
        TSearchResult stopped;
        stopped.outcome = TSearchOutcome::Stopped;
        return stopped;
    }
}

}  // namespace cavora
