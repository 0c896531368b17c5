// The fibre network design: the search on the cascades that trying every tap choice could not
// finish (sixteen positions, feasible or not), beside the plain odometer on shorter cascades as
// the yardstick, and the layout of the largest network, 16 x 16 x 16.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "design/FibreDesign.h"
#include "design/FibreTables.h"

using namespace cavora;

namespace {

struct TSearchCase {
    TDesignCounts counts;
    double level;
};

// Infeasible: sixteen floors from 0 dBm, and sixteen of everything in cascade from 7 dBm.
// Feasible: sixteen floors of ten units in cascade; and a source far above the dialog's
// range, where the most tap choices stay in the window.
const TSearchCase kSearchCases[] = {
    {{1, -16, 1}, 0},
    {{16, -16, -16}, 7},
    {{1, -16, -10}, 6.5},
    {{1, -15, -16}, 22},
};

void BM_Search(benchmark::State& state)
{
    const TSearchCase& c = kSearchCases[state.range(0)];
    for (auto _ : state) {
        const TSearchResult r = SearchFibreDesign(c.counts, c.level);
        benchmark::DoNotOptimize(r.outcome);
    }
}

// A window no cascade of this length reaches from 0 dBm once it is long enough: the odometer
// tries every choice.
bool Narrow(double level) { return level > -12 && level < 0; }

std::optional<std::vector<int>> Odometer(double input, int positions)
{
    std::vector<int> t(static_cast<size_t>(positions - 1), 0);
    for (;;) {
        double through = 0;
        bool ok = true;
        for (size_t j = 0; j < t.size() && ok; ++j) {
            const TTapKind& k = kTapKinds[static_cast<size_t>(t[j])];
            ok = Narrow(input + (through + k.tap));
            through += k.through;
        }
        if (ok && Narrow(input + through)) return t;
        size_t d = 0;
        while (d < t.size() && ++t[d] == kTapKindCount) t[d++] = 0;
        if (d == t.size()) return std::nullopt;
    }
}

void BM_CascadeOdometer(benchmark::State& state)
{
    const int positions = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Odometer(0, positions));
}

void BM_CascadeFirstChoice(benchmark::State& state)
{
    const int positions = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FirstCascadeChoice(0, positions, Narrow));
}

// Pin counts of the supplied splitters, taps and converter, without a library.
std::optional<int> PinCount(int article)
{
    static const std::map<int, int> pins = {{792, 3}, {797, 4}, {796, 5}, {794, 3},
                                            {799, 3}, {800, 3}, {801, 3}, {810, 2}};
    const auto it = pins.find(article);
    return it == pins.end() ? std::nullopt : std::optional<int>(it->second);
}

void BM_DesignSixteenCubed(benchmark::State& state)
{
    TDesignInput input;
    input.counts = {16, 16, 16};
    input.converter = 810;
    const TDesignContext context{{}, "820,822", {}, [] { return true; }};
    for (auto _ : state) {
        graph g;
        TArticlePinCache cache(PinCount);
        RunFibreDesign(g, cache, input, {0, 0}, context);
        benchmark::DoNotOptimize(g.NodeCount());
    }
}

}  // namespace

BENCHMARK(BM_Search)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CascadeOdometer)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CascadeFirstChoice)->Arg(8)->Arg(10)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignSixteenCubed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
