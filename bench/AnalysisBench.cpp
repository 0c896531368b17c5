// Analysis run time on generated tree networks, next to a baseline that only copies the same
// number of signal rows from pin to pin.
#include <benchmark/benchmark.h>

#include "BenchNetworks.h"
#include "analysis/AnalysisRun.h"

using namespace cavora;

namespace {

using bench::BenchLibrary;
using bench::TreeNetwork;

size_t RowCount(graph& g)
{
    size_t rows = 0;
    for (int n = 1; n <= g.NodeCount(); ++n)
        for (const TPin& p : g.NodeAt(n)->Element().pins) rows += p.signals.size();
    return rows;
}

void BM_Analysis(benchmark::State& state)
{
    auto g = TreeNetwork(static_cast<int>(state.range(0)));
    TLibraryAnalysis data(BenchLibrary());
    TAnalysisOptions options;
    for (auto _ : state) {
        const TAnalysisResult r = RunAnalysis(*g, data, options);
        benchmark::DoNotOptimize(r.figures.components);
    }
    state.counters["rows"] = static_cast<double>(RowCount(*g));
}

// Copies as many rows as the analysis leaves in the network, pin to pin, with no lookups.
void BM_CopyBaseline(benchmark::State& state)
{
    auto g = TreeNetwork(static_cast<int>(state.range(0)));
    TLibraryAnalysis data(BenchLibrary());
    RunAnalysis(*g, data, {});
    const size_t rows = RowCount(*g);
    const std::vector<TXS> channels = g->NodeAt(1)->Element().pins[0].signals;
    for (auto _ : state) {
        size_t copied = 0;
        for (int n = 1; n <= g->NodeCount(); ++n)
            for (TPin& p : g->NodeAt(n)->Element().pins) p.signals.clear();
        for (int n = 1; n <= g->NodeCount() && copied < rows; ++n) {
            for (TPin& p : g->NodeAt(n)->Element().pins) {
                for (const TXS& x : channels) {
                    if (copied == rows) break;
                    p.signals.push_back(x);
                    ++copied;
                }
            }
        }
        benchmark::DoNotOptimize(copied);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_Analysis)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
