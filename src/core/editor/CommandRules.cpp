/*
 * Holds the arithmetic the rotate and mirror commands apply and the checks that decide which
 * element a context command acts on. Orientation is a bit field: the turn count lives in the low
 * bits and the two mirror flags sit above it. Positions are computed in 64-bit and saturated back
 * to 32-bit, so a point near the range ends never wraps. The cable and align checks read a hit
 * whose element number is positive for a node, negative for a cable and zero for none.
 */
#include "editor/CommandRules.h"

#include <algorithm>
#include <limits>

namespace cavora {
namespace {

// Saturates rather than wraps: a result beyond the int32 range lands on its nearest end.
int32_t Clamped(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t SwapMirrors(int32_t r)
{
    // Exchanges the two mirror flags and keeps every other bit.
    const int32_t mirrors = ((r & kMirrorLeftRight) ? kMirrorTopBottom : 0) |
                            ((r & kMirrorTopBottom) ? kMirrorLeftRight : 0);
    return (r & ~(kMirrorLeftRight | kMirrorTopBottom)) | mirrors;
}

int32_t Turned(int32_t r, int32_t turns)
{
    // Adds turns modulo 4 to the turn bits, so a right rotation is three left turns: turn 0
    // becomes (0 + 3) % 4 = 3.
    const int32_t quarter = ((r & kTurnBits) + turns) % kQuarterTurns;
    return (SwapMirrors(r) & ~kTurnBits) | quarter;
}

}  // namespace

int32_t Oriented(int32_t r, TEditorTag command)
{
    switch (command) {
    case kTagRotateLeft: return Turned(r, 1);
    case kTagRotateRight: return Turned(r, kQuarterTurns - 1);
    case kTagMirrorX: return r ^ kMirrorLeftRight;
    case kTagMirrorY: return r ^ kMirrorTopBottom;
    default: return r;
    }
}

TPoint Transformed(TPoint at, TPoint pivot, TEditorTag command)
{
    // Wide arithmetic: a document may hold coordinates near the ends of the range.
    const int64_t x = at.x;
    const int64_t y = at.y;
    const int64_t px = pivot.x;
    const int64_t py = pivot.y;
    switch (command) {
    // Quarter turn about the pivot: with pivot (0,0), the point (1,0) goes to (0,-1).
    case kTagRotateLeft: return {Clamped(px + (y - py)), Clamped(py - (x - px))};
    case kTagRotateRight: return {Clamped(px - (y - py)), Clamped(py + (x - px))};
    // Reflects x about the pivot: with px = 10, x = 13 becomes 7.
    case kTagMirrorX: return {Clamped(2 * px - x), at.y};
    case kTagMirrorY: return {at.x, Clamped(2 * py - y)};
    default: return at;
    }
}

TPoint Difference(TPoint a, TPoint b)
{
    return {Clamped(int64_t{a.x} - b.x), Clamped(int64_t{a.y} - b.y)};
}

edge* ContextCable(const graph& g, const THitInfo& context)
{
    // A cable is named by its negated number, so zero and positive hits are not cables.
    if (context.Element >= 0) return nullptr;
    edge* e = g.EdgeAt(-context.Element);
    return e->Element().IsTestPointLink() ? nullptr : e;
}

bool CanJoinOrSplit(const graph& g, const THitInfo& context)
{
    const edge* e = ContextCable(g, context);
    // Grip 0 names neither an interior point nor a segment.
    if (e == nullptr || context.Grip == 0) return false;
    // A cable holds no more than kMaxCablePoints points: a full one is not split.
    return context.Grip > 0 || e->Element().pointCount < kMaxCablePoints;
}

TAlignTarget AlignTargetOf(const graph& g, const THitInfo& context)
{
    // On a cable, only an interior point (positive grip) can be aligned.
    if (context.Element < 0)
        return context.Grip > 0 ? TAlignTarget::CableVertex : TAlignTarget::None;
    if (context.Element > 0) return TAlignTarget::Node;
    return g.selection.Empty() ? TAlignTarget::None : TAlignTarget::Selection;
}

}  // namespace cavora
