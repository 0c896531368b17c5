// The fibre network design: the search on the cascades that trying every tap choice could not
// finish (sixteen positions, feasible or not), beside the plain odometer on shorter cascades as
// the yardstick, and the layout of the largest network, 16 x 16 x 16.
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "design/FibreDesign.h"
#include "design/FibreTables.h"

using namespace cavora;

namespace {

// The supplied library's optical rows of the built-in articles (statement 3), the converter
// and the cables, with their pin counts: the design without a library file.
const std::vector<TDesignCandidateRow> kRows = {
    {792, 3, 2, -3.6},   {792, 3, 3, -3.6},   {794, 3, 2, -0.75}, {794, 3, 3, -11.2},
    {796, 5, 2, -7.5},   {796, 5, 3, -7.5},   {796, 5, 4, -7.5},  {796, 5, 5, -7.5},
    {797, 4, 2, -6.2},   {797, 4, 3, -6.2},   {797, 4, 4, -6.2},  {799, 3, 2, -1.3},
    {799, 3, 3, -7.9},   {800, 3, 2, -1.9},   {800, 3, 3, -6.9},  {801, 3, 2, -2.7},
    {801, 3, 3, -4.7},   {820, 2, 2, -0.4},   {822, 2, 2, -0.4},
};

std::optional<int> PinCount(int article)
{
    if (article == 810) return 2;
    for (const TDesignCandidateRow& row : kRows)
        if (row.ID == article) return row.N;
    return std::nullopt;
}

TDesignContext Context()
{
    TDesignContext context;
    context.rows = [] { return kRows; };
    context.pinCount = PinCount;
    context.idsConverter = "810";
    context.idsCable = "820,822";
    context.drawAnyway = [] { return true; };
    return context;
}

// Every splitter size and the taps, as the design reads them.
const TOpticalGains& Gains()
{
    static const TOpticalGains gains = [] {
        TDesignInput every;
        every.counts = {4, 5, -2};
        every.converter = 810;
        return std::get<TDesignParameters>(PrepareFibreDesign(every, {0, 0}, Context())).gains;
    }();
    return gains;
}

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
        const TSearchResult r = SearchFibreDesign(c.counts, c.level, Gains());
        benchmark::DoNotOptimize(r.outcome);
    }
}

// A window no cascade of this length reaches from 0 dBm once it is long enough: the odometer
// tries every choice.
bool Narrow(double level) { return level > -12 && level < 0; }

std::optional<std::vector<int>> Odometer(double input, int positions)
{
    const TOpticalGains& g = Gains();
    std::vector<int> t(static_cast<size_t>(positions - 1), 0);
    for (;;) {
        double through = input;
        bool ok = true;
        for (size_t j = 0; j < t.size() && ok; ++j) {
            const size_t k = static_cast<size_t>(t[j]);
            ok = Narrow(through + g.tap[k]);
            through += g.through[k];
        }
        if (ok && Narrow(through)) return t;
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
    for (auto _ : state)
        benchmark::DoNotOptimize(FirstCascadeChoice(0, positions, Narrow, Gains()));
}

void BM_DesignSixteenCubed(benchmark::State& state)
{
    TDesignInput input;
    input.counts = {16, 16, 16};
    input.converter = 810;
    const TDesignContext context = Context();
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
