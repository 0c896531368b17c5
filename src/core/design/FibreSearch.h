#pragma once
// The search of the fibre network design: three nested dimensions (risers, floors of a riser,
// units of a floor), each without distribution, with a splitter tree or with taps in cascade,
// so that every unit's converter receives a level inside the window.
#include <functional>
#include <optional>
#include <vector>

#include "design/FibreTables.h"

namespace cavora {

// Counts of risers, floors and units: 1 to 16 each in size; floors and units are signed,
// negative for taps in cascade ("Passante"), positive for a splitter tree ("Radiale").
inline constexpr int kMinDesignCount = 1;
inline constexpr int kMaxDesignCount = 16;

struct TDesignCounts {
    int risers = 1;
    int floors = 1;
    int units = 1;

    bool operator==(const TDesignCounts&) const = default;
};

// Whether every count is within 1 to 16 in size (risers positive).
bool ValidDesignCounts(const TDesignCounts& counts);

// The taps chosen for one riser: those of its floor cascade, and per floor those of its unit
// cascade. A floor is numbered by its position in the floor distribution (the leaf of a tree,
// the position of a cascade). Empty where the dimension has no cascade.
struct TRiserTaps {
    std::vector<int> floorTaps;
    std::vector<std::vector<int>> unitTaps;

    bool operator==(const TRiserTaps&) const = default;
};

struct TSolutionTable {
    std::vector<TRiserTaps> risers;

    // The table drawn without a solution: every tap the first of the table.
    static TSolutionTable FirstTaps(const TDesignCounts& counts);
    bool operator==(const TSolutionTable&) const = default;
};

// Progress of a search: called at every step with the position, which runs from 0 up to
// maximum - 1 and starts again; answering false stops the search.
using TDesignProgress = std::function<bool(int position, int maximum)>;

enum class TSearchOutcome {
    Found,     // every converter inside the window; the table holds the choices
    NotFound,  // no choice of taps serves every converter
    Stopped,   // the progress callback asked to stop
};

struct TSearchResult {
    TSearchOutcome outcome = TSearchOutcome::NotFound;
    TSolutionTable table;  // meaningful when found
};

// The whole search from the source level, with the library's gains of the built-in articles.
TSearchResult SearchFibreDesign(const TDesignCounts& counts, double sourceLevel,
                                const TOpticalGains& gains,
                                const TDesignProgress& progress = {});

// ---- Parts of the search, for the layout and the tests -----------------------------------

using TLevelTest = std::function<bool(double level)>;

// The levels at the positions of a cascade fed at `input` with these taps (one fewer than the
// positions): position j gets the level of tap j's output, the last the through level left
// after the last tap, which is what feeds it. The through gains are added tap after tap, as
// the light goes.
std::vector<double> CascadeLevels(double input, const std::vector<int>& taps,
                                  const TOpticalGains& gains);

// The first choice of taps in odometer order (the first tap changing fastest) for which every
// position of the cascade passes the test; nothing when none does. Finds the same choice as
// trying them all in that order, without trying them all.
std::optional<std::vector<int>> FirstCascadeChoice(double input, int positions,
                                                   const TLevelTest& passes,
                                                   const TOpticalGains& gains);

// The levels a dimension of `count` hands on from `input`: the input alone without
// distribution, the tree's leaves, or the cascade's positions for these taps.
std::vector<double> DimensionLevels(int count, double input, const std::vector<int>& taps,
                                    const TOpticalGains& gains);

}  // namespace cavora
