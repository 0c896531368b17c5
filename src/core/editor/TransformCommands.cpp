// The commands that change the shape of the drawing in place: joining and splitting cable
// segments, reversing a cable, rotating and mirroring the selection, snapping to the grid.
#include <algorithm>

#include "editor/CommandRules.h"
#include "editor/Editor.h"

namespace cavora {
namespace {

void Snap(const TDraw& draw, TPoint& p) { p = draw.SnapToGrid(p.x, p.y); }

void SnapNode(const TDraw& draw, node* v)
{
    TGDNode& n = v->Element();
    const TPoint p = draw.SnapToGrid(n.x, n.y);
    n.x = p.x;
    n.y = p.y;
}

}  // namespace

void TEditor::JoinOrSplit()
{
    graph& g = Graph();
    const THitInfo context = ContextHit();
    if (!CanJoinOrSplit(g, context)) return;
    const int cable = -context.Element;
    TGDEdge& e = g.EdgeAt(cable)->Element();
    auto* points = e.points.data();
    if (context.Grip < 0) {
        // Segment s runs from point s - 1 to point s; its middle becomes point s.
        const int s = -context.Grip;
        const TPoint a = points[s];
        const TPoint b = points[s - 1];
        std::copy_backward(points + s, points + e.pointCount, points + e.pointCount + 1);
        points[s] = TDraw::Midpoint(a.x, a.y, b.x, b.y);
        ++e.pointCount;
        for (TVertexRef& v : g.selectedVertices)
            if (v.cable == cable && v.vertex >= s) ++v.vertex;
    } else {
        const int v = context.Grip;
        std::copy(points + v + 1, points + e.pointCount, points + v);
        --e.pointCount;
        std::erase(g.selectedVertices, TVertexRef{cable, v});
        for (TVertexRef& sel : g.selectedVertices)
            if (sel.cable == cable && sel.vertex > v) --sel.vertex;
    }
    Changed();
}

void TEditor::ReverseCable()
{
    graph& g = Graph();
    edge* e = ContextCable(g, ContextHit());
    if (e == nullptr) return;
    Reverse(*e);
    // Selected vertices keep naming the same points, now counted from the other end.
    const int cable = g.EdgeNumber(e);
    const int last = e->Element().pointCount - 1;
    for (TVertexRef& v : g.selectedVertices)
        if (v.cable == cable) v.vertex = last - v.vertex;
    Changed();
}

void TEditor::RotateOrMirror(TEditorTag tag)
{
    graph& g = Graph();
    if (g.selection.Empty()) return;
    const TPoint pivot = PressPoint();
    for (node* v : g.selection) {
        TGDNode& n = v->Element();
        // Only a component has an orientation of its symbol; for a page the same field tells
        // portrait from landscape, which turning or mirroring its frame must not flip.
        if (n.type == kNodeComponent) n.SetR(Oriented(n.r(), tag));
        const TPoint p = Transformed({n.x, n.y}, pivot, tag);
        n.x = p.x;
        n.y = p.y;
    }
    ForEachSelectedVertex(g, [&](TPoint& p) { p = Transformed(p, pivot, tag); });
    Changed();
}

void TEditor::AlignOne()
{
    graph& g = Graph();
    const THitInfo context = ContextHit();
    switch (AlignTargetOf(g, context)) {
    case TAlignTarget::None:
        return;
    case TAlignTarget::CableVertex:
        Snap(draw_, g.EdgeAt(-context.Element)->Element().points[static_cast<size_t>(context.Grip)]);
        break;
    case TAlignTarget::Node:
        SnapNode(draw_, g.NodeAt(context.Element));
        break;
    case TAlignTarget::Selection:
        for (node* v : g.selection) SnapNode(draw_, v);
        ForEachSelectedVertex(g, [&](TPoint& p) { Snap(draw_, p); });
        break;
    }
    Changed();
}

void TEditor::AlignAll()
{
    graph& g = Graph();
    for (int i = 1; i <= g.NodeCount(); ++i) SnapNode(draw_, g.NodeAt(i));
    for (int i = 1; i <= g.EdgeCount(); ++i) {
        TGDEdge& e = g.EdgeAt(i)->Element();
        for (int k = 1; k < e.pointCount - 1; ++k) Snap(draw_, e.points[static_cast<size_t>(k)]);
    }
    Changed();
}

}  // namespace cavora
