#pragma once
// The rules the editing commands share with their enabling: which element a context command
// works on, the orientation and position arithmetic of rotating and mirroring, and the kinds
// of library article.
#include <cstdint>

#include "editor/EditorActions.h"
#include "model/Graph.h"
#include "symbols/Draw.h"

namespace cavora {

// Article kinds ("IDType"): 0 a group of the library tree, 1 to 4 components, 5 a load;
// the cables follow.
inline constexpr int kArticleKindGroup = 0;
inline constexpr int kArticleKindFirstComponent = 1;
inline constexpr int kArticleKindLastComponent = 4;
inline constexpr int kArticleKindLoad = 5;
inline constexpr int kArticleKindFirstCable = 6;  // RF cable
inline constexpr int kArticleKindLastCable = 8;   // fibre SK-SK and SK-FC cables
constexpr bool IsCableKind(int idType)
{
    return idType >= kArticleKindFirstCable && idType <= kArticleKindLastCable;
}

// Orientation of a component: quarter turns counter-clockwise in the low four bits (0 to 3),
// the two mirror bits above them; higher bits are kept as they are.
inline constexpr int32_t kTurnBits = 0x0F;
inline constexpr int32_t kQuarterTurns = 4;
inline constexpr int32_t kMirrorLeftRight = 0x20;
inline constexpr int32_t kMirrorTopBottom = 0x10;

// The orientation after a rotation or mirror command. A mirror followed by a quarter turn
// equals the quarter turn followed by the other mirror: a quarter turn exchanges the two
// mirror bits.
int32_t Oriented(int32_t r, TEditorTag command);
// The position after a rotation or mirror command about the pivot.
TPoint Transformed(TPoint at, TPoint pivot, TEditorTag command);
// a - b, held within the coordinate range.
TPoint Difference(TPoint a, TPoint b);

// The cable the context element names, when it is one that can be edited (not a test-point
// link); nullptr otherwise. The hit must be checked against the graph already.
edge* ContextCable(const graph& g, const THitInfo& context);
// A handle of the context cable: an interior point to join, or a segment to split while the
// cable has room for one more point.
bool CanJoinOrSplit(const graph& g, const THitInfo& context);

// What "Allinea oggetto" snaps.
enum class TAlignTarget {
    None,
    CableVertex,  // the interior point of the context cable
    Node,         // the context node
    Selection,    // the selected nodes and cable vertices
};
TAlignTarget AlignTargetOf(const graph& g, const THitInfo& context);

// Each selected cable vertex that still names an interior point of a cable.
template <typename F>
void ForEachSelectedVertex(graph& g, F&& f)
{
    for (const TVertexRef& v : g.selectedVertices) {
        if (v.cable < 1 || v.cable > g.EdgeCount()) continue;
        TGDEdge& e = g.EdgeAt(v.cable)->Element();
        if (v.vertex < 1 || v.vertex > e.pointCount - 2) continue;
        f(e.points[static_cast<size_t>(v.vertex)]);
    }
}

}  // namespace cavora
