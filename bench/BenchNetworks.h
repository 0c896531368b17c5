#pragma once
// Generated networks and the small test library the benchmarks run on.
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchFolder.h"
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "model/Graph.h"

namespace cavora::bench {

// Articles of the test library: an amplifier (in 1, out 2), a two-way splitter (in 1, out 2
// and 3) and the coaxial cable.
constexpr int kAmplifier = 10;
constexpr int kSplitter = 11;
constexpr int kCoax = 100;

// The library file the benchmarks open, built into the benchmark's folder.
inline std::filesystem::path BenchLibraryFile() { return BenchFolder() / "library.idb"; }

inline TLibrary& BenchLibrary()
{
    // The folder first: the open library is closed before the folder is removed.
    const std::filesystem::path file = BenchLibraryFile();
    static TLibrary library;
    static bool ready = false;
    if (!ready) {
        std::string error;
        if (!BuildLibrary(CAVORA_FIXTURES "/library", file.string(), error) ||
            !library.Open(file.string()))
            throw std::runtime_error("bench library: " + error + library.Error());
        ready = true;
    }
    return library;
}

// An amplifier fed with `channels` channels, then splitters in a breadth-first tree joined by
// 10 m of cable with one bend each, until the network holds `components` components. Placed
// on a grid so that the document text is what a drawing would give.
inline std::unique_ptr<graph> TreeNetwork(int components, int channels = 60)
{
    auto g = std::make_unique<graph>();
    int placed = 0;
    auto add = [&](int article, int pins) {
        auto el = std::make_unique<TGDNode>(kNodeComponent, 48 * (placed % 500),
                                            64 * (placed / 500), article, "");
        ++placed;
        el->ResetPins(pins);
        return g->AddNode(std::move(el));
    };
    node* head = add(kAmplifier, 2);
    TPin& in = head->Element().pins[0];
    in.state = kPinSource;
    for (int c = 0; c < channels; ++c) {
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
        const TPoint bend[3] = {{}, {from->Element().x + 8, s->Element().y - 8}, {}};
        g->AddEdge(from, s, std::make_unique<TGDEdge>(pin, 1, 3, bend, 10, kCoax));
        from->Element().pins[static_cast<size_t>(pin - 1)].state = kPinConnected;
        s->Element().pins[0].state = kPinConnected;
        free.push_back({s, 2});
        free.push_back({s, 3});
    }
    return g;
}

}  // namespace cavora::bench
