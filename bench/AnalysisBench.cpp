// Analysis run time on generated tree networks, next to a baseline that only copies the same
// number of signal rows from pin to pin.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "analysis/AnalysisRun.h"
#include "library/LibraryBuilder.h"

using namespace cavora;

namespace {

// Articles of the test library: an amplifier (in 1, out 2), a two-way splitter (in 1, out 2
// and 3) and the coaxial cable.
constexpr int kAmplifier = 10;
constexpr int kSplitter = 11;
constexpr int kCoax = 100;
constexpr int kChannels = 60;

TLibrary& BenchLibrary()
{
    static TLibrary library;
    static bool ready = false;
    if (!ready) {
        const auto file = std::filesystem::temp_directory_path() / "cavora-bench-library.idb";
        std::string error;
        if (!BuildLibrary(CAVORA_FIXTURES "/library", file.string(), error) ||
            !library.Open(file.string()))
            throw std::runtime_error("bench library: " + error + library.Error());
        ready = true;
    }
    return library;
}

// An amplifier fed with 60 channels, then splitters in a breadth-first tree joined by 10 m
// of cable, until the network holds `components` components.
std::unique_ptr<graph> TreeNetwork(int components)
{
    auto g = std::make_unique<graph>();
    auto add = [&](int article, int pins) {
        auto el = std::make_unique<TGDNode>(kNodeComponent, 0, 0, article, "");
        el->ResetPins(pins);
        return g->AddNode(std::move(el));
    };
    node* head = add(kAmplifier, 2);
    TPin& in = head->Element().pins[0];
    in.state = kPinSource;
    for (int c = 0; c < kChannels; ++c) {
        TXS xs;
        xs.user = 1;
        xs.f = c < 49 ? 471.25 + 8 * c : 175.25 + 7 * (c - 49);
        xs.l = 80;
        xs.m = 3;
        xs.alias = "Canale " + std::to_string(c);
        in.signals.push_back(xs);
    }
    std::deque<std::pair<node*, int>> free{{head, 2}};
    for (int n = 1; n < components && !free.empty(); ++n) {
        auto [from, pin] = free.front();
        free.pop_front();
        node* s = add(kSplitter, 3);
        g->AddEdge(from, s, std::make_unique<TGDEdge>(pin, 1, 0, nullptr, 10, kCoax));
        from->Element().pins[static_cast<size_t>(pin - 1)].state = kPinConnected;
        s->Element().pins[0].state = kPinConnected;
        free.push_back({s, 2});
        free.push_back({s, 3});
    }
    return g;
}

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
