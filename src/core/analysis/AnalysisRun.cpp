/*
 * Computes signal levels across a network graph and flags overloaded components. Execute resets
 * every component and seeds each source pin with its user rows plus one carrier row tagged with
 * that pin's ordinal. It then runs one propagation pass per source pin, pass k for ordinal k.
 * Propagate walks the links depth first. Enter applies a component's response rows, and cables
 * apply their attenuation law; both write into the shared arrival index and clash counter.
 * Afterwards Evaluate checks every component's rows against the limits for their modulation and
 * against its rating. TDocumentAnalysis::Run keeps the result stale until a run completes.
 */
#include "analysis/AnalysisRun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cavora {
namespace {

// A converter's carrier row (f -1) overloads it when its level is at or beyond these bounds. -15
// and 0 themselves count as overload, while -7 does not.
constexpr double kConverterLow = -15;
constexpr double kConverterHigh = 0;

class TRun {
public:
    TRun(graph& g, IAnalysisLibrary& library, const TAnalysisOptions& options,
         const TAnalysisProgress& progress)
        : g_(g), library_(library), options_(options), progress_(progress)
    {
    }

    TAnalysisResult Execute();

private:
    void Advance()
    {
        // Steps wrap to 0 on reaching the total, so the reported position never passes the range
        // given to start. With a total of 10, the tenth step reports 0.
        if (++steps_ >= total_) steps_ = 0;
        if (progress_.position) progress_.position(static_cast<int>(steps_ / scale_));
    }
    // Enters a component for pass k: false when it is not to be processed again.
    bool Enter(node* x, int k);
    void Propagate(node* start, int k);
    int Evaluate(TGDNode& x);
    bool OutOfLimits(int modulation, double level);

    graph& g_;
    IAnalysisLibrary& library_;
    const TAnalysisOptions& options_;
    const TAnalysisProgress& progress_;
    TArrivalIndex index_;
    // Cache for OutOfLimits: the modulation last asked for and the library's answer for it,
    // including an empty answer.
    bool limitsKnown_ = false;
    int lastModulation_ = 0;
    std::optional<TLevelLimits> lastLimits_;
    // Incremented by the transfer functions whenever they report a clash, and returned as
    // result.clashes.
    int clashes_ = 0;
    // Steps are counted in 64 bits: sources times components passes 2^31 on large networks.
    // The bar is told steps / scale_, which fits an int.
    int64_t total_ = 1;
    int64_t steps_ = 0;
    int64_t scale_ = 1;
    // Totals gathered during the run: cable length, loads, absorption and counts, copied into the
    // result at the end.
    TAnalysisFigures figures_;
};

// Every carrier row holds the same text.
const TSharedText kCarrierAlias("N/A");

bool TRun::Enter(node* x, int k)
{
    TGDNode& el = x->Element();
    // visited holds the last pass that entered the component. Entering is refused when it equals
    // or exceeds k, which stops cycles within a pass. Propagate can reopen a component by lowering
    // this value.
    if (el.type != kNodeComponent || el.visited >= k) return false;
    el.visited = k;
    Advance();
    const int pinCount = static_cast<int>(el.pins.size());
    // Pins are numbered from 1. Only the rows whose C equals the pin asked for are applied.
    for (int c = 1; c <= pinCount; ++c) {
        for (const TResponseRow& row : library_.Response(el.id, c)) {
            if (row.C != c) continue;
            ComponentTransfer(el, row, RowGain(row, el), index_, clashes_);
        }
    }
    return true;
}

// Depth first, as a recursion would go, with an explicit stack so that long chains of
// components cannot exhaust the call stack.
void TRun::Propagate(node* start, int k)
{
    struct TFrame {
        node* x;
        int next;  // next incident link to follow
    };
    // If the start is not a component or was already entered in this pass, nothing is walked.
    if (!Enter(start, k)) return;
    std::vector<TFrame> stack{{start, 0}};
    while (!stack.empty()) {
        // frame is a reference into the vector, so push_back below may invalidate it. That is why
        // frame.next is advanced before any push and frame is not used after one.
        TFrame& frame = stack.back();
        node* x = frame.x;
        if (frame.next >= x->IncidentCount()) {
            stack.pop_back();
            continue;
        }
        edge* e = x->IncidentAt(frame.next++);
        TGDEdge& cable = e->Element();
        // Pin 0 at either end means the link is not attached to a pin, so it carries nothing.
        if (cable.fromPin == 0 || cable.toPin == 0) continue;
        // Links are followed from either end, and the direction only decides which end is here and
        // which is far.
        const bool atFrom = e->from == x;
        node* far = atFrom ? e->to : e->from;
        const int herePin = atFrom ? cable.fromPin : cable.toPin;
        const int farPin = atFrom ? cable.toPin : cable.fromPin;
        TGDNode& here = x->Element();
        TGDNode& there = far->Element();
        // Pin numbers beyond a component's pin list are skipped, which keeps the pins[n - 1]
        // indexing below in range.
        if (herePin > static_cast<int>(here.pins.size()) ||
            farPin > static_cast<int>(there.pins.size()))
            continue;
        const std::optional<TAttenuationRow> law = library_.Attenuation(cable.id);
        const int added = CableTransfer(there.pins[static_cast<size_t>(farPin - 1)],
                                        here.pins[static_cast<size_t>(herePin - 1)], law,
                                        cable.length, index_, clashes_);
        // New rows reaching a component already entered in this pass lower its visited to k - 1.
        // Enter then accepts it again and pushes the rows onward. For example, in pass 2 a visited
        // of 2 becomes 1.
        if (added > 0 && there.visited >= k) there.visited = k - 1;
        if (Enter(far, k)) stack.push_back({far, 0});
    }
}

bool TRun::OutOfLimits(int modulation, double level)
{
    // Rows come in runs of one modulation: the last answer is kept.
    if (!limitsKnown_ || modulation != lastModulation_) {
        // When the library has no limits for a modulation, the empty answer is cached as well.
        // Rows of that modulation are then never out of limits.
        lastLimits_ = library_.Limits(modulation, options_.rule);
        lastModulation_ = modulation;
        limitsKnown_ = true;
    }
    if (!lastLimits_) return false;
    // The bounds are inclusive: a level equal to Lower or Upper is within limits.
    return level < lastLimits_->Lower || level > lastLimits_->Upper;
}

int TRun::Evaluate(TGDNode& x)
{
    Advance();
    // A component without a rating returns 0 here and leaves its pins' marks and rows' out flags
    // as they were.
    x.overload = 0;
    const std::optional<TArticleRating> rating = library_.Rating(x.id);
    if (!rating) return 0;
    const bool converter = std::find(options_.converterIds.begin(), options_.converterIds.end(),
                                     x.id) != options_.converterIds.end();
    size_t busiest = 0;
    double highest = 0;
    for (TPin& pin : x.pins) {
        // mark is -1 for a pin with no rows. Otherwise it is the number of that pin's rows that
        // are out of limits.
        pin.mark = pin.signals.empty() ? -1 : 0;
        busiest = std::max(busiest, pin.signals.size());
        for (TXS& row : pin.signals) {
            row.out = OutOfLimits(row.m, row.l) ? 1 : 0;
            if (row.out) ++pin.mark;
            highest = std::max(highest, row.l);
            if (converter && row.f == -1 && (row.l <= kConverterLow || row.l >= kConverterHigh))
                x.overload = 1;
        }
    }
    if (rating->LevelOut) {
        const double n = static_cast<double>(busiest);
        // The level needed grows with the row count of the busiest pin, n, as 7.5·log10(n−1). With
        // highest 100 and 11 rows it is 100 + 7.5 = 107.5, and with a single row it is just
        // highest. highest starts at 0, so levels below 0 never lower it. This assignment replaces
        // any converter flag set above.
        const double needed = busiest >= 2 ? highest + 7.5 * std::log10(n - 1) : highest;
        x.overload = *rating->LevelOut < needed ? 1 : 0;
    }
    // Absorption is summed only for components that have a rating and a DCIn value.
    if (rating->DCIn) figures_.absorption += *rating->DCIn;
    return x.overload;
}

TAnalysisResult TRun::Execute()
{
    TAnalysisResult result;
    const int nodeCount = g_.NodeCount();
    // Edges and nodes are numbered from 1.
    for (int i = 1; i <= g_.EdgeCount(); ++i) figures_.length += g_.EdgeAt(i)->Element().length;

    std::vector<node*> sources;
    for (int i = 1; i <= nodeCount; ++i) {
        node* v = g_.NodeAt(i);
        TGDNode& el = v->Element();
        if (el.type != kNodeComponent) continue;
        el.overload = 0;
        el.visited = 0;
        for (TPin& pin : el.pins) {
            // Each source pin is listed separately, so a component with two source pins starts two
            // passes.
            if (pin.state == kPinSource) {
                sources.push_back(v);
                const int32_t ordinal = static_cast<int32_t>(sources.size());
                // Only rows with a nonzero user are kept, and each is stamped with the pin's
                // ordinal. The carrier appended below has f -1, level 0 and modulation -1;
                // Evaluate's converter check looks for f -1.
                std::erase_if(pin.signals, [](const TXS& row) { return row.user == 0; });
                for (TXS& row : pin.signals) row.source = ordinal;
                TXS carrier;
                carrier.source = ordinal;
                carrier.f = -1;
                carrier.l = 0;
                carrier.alias = kCarrierAlias;
                carrier.m = -1;
                pin.signals.push_back(std::move(carrier));
            } else {
                // All other pins start empty, and free pins are counted as loads.
                pin.signals.clear();
                if (pin.state == kPinFree) ++figures_.loads;
            }
        }
    }
    // Without a source nothing runs, result.ran stays false, and the caller keeps the analysis
    // stale.
    if (sources.empty()) {
        result.messages.push_back(kNoSourceMessage);
        return result;
    }

    // The estimate is one step per node for each pass plus two more per node, for example (3 + 2)
    // × 100 = 500. Re-entries can exceed it, and Advance wraps when they do.
    total_ = std::max<int64_t>(1, (static_cast<int64_t>(sources.size()) + 2) * nodeCount);
    // scale_ is 1 up to INT_MAX steps. A total of 5,000,000,000 gives a scale of 3, so the bar's
    // range still fits an int.
    scale_ = total_ / std::numeric_limits<int>::max() + 1;
    if (progress_.start) progress_.start(static_cast<int>(total_ / scale_));
    // Pass numbers start at 1, because visited was reset to 0 above and 0 must stay below every
    // pass.
    for (size_t k = 1; k <= sources.size(); ++k) Propagate(sources[k - 1], static_cast<int>(k));

    int overloads = 0;
    for (int i = 1; i <= nodeCount; ++i) {
        TGDNode& el = g_.NodeAt(i)->Element();
        if (el.type != kNodeComponent) continue;
        overloads += Evaluate(el);
        ++figures_.components;
    }
    figures_.connections = g_.EdgeCount();
    figures_.sources = static_cast<int>(sources.size());
    if (progress_.finish) progress_.finish();

    result.ran = true;
    result.figures = figures_;
    result.clashes = clashes_;
    result.overloads = overloads;
    // A clash reported during propagation adds this message; the count itself goes into
    // result.clashes.
    if (clashes_ != 0) result.messages.push_back(kClashMessage);
    if (overloads != 0)
        result.messages.push_back("Sono stati riscontrati " + std::to_string(overloads) +
                                  " componenti con sovraccarico nella rete...");
    return result;
}

}  // namespace

TAnalysisResult RunAnalysis(graph& g, IAnalysisLibrary& library, const TAnalysisOptions& options,
                            const TAnalysisProgress& progress)
{
    return TRun(g, library, options, progress).Execute();
}

TAnalysisResult TDocumentAnalysis::Run(graph& g, IAnalysisLibrary& library,
                                       const TAnalysisOptions& options,
                                       const TAnalysisProgress& progress)
{
    // stale is set before the run. A run that finds no source, or that throws, therefore leaves it
    // true.
    stale = true;
    TAnalysisResult result = RunAnalysis(g, library, options, progress);
    if (result.ran) stale = false;
    return result;
}

}  // namespace cavora
