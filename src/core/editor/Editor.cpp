/*
 * Binds the editor to its document, drawing, host and shared state, and keeps remembered hits
 * valid against the graph. ContextHit clears a hit whose node, pin, cable, point or segment no
 * longer exists. GraphReplaced forgets every hit held by number, and Changed repaints before
 * recording an undo snapshot.
 */
#include "editor/Editor.h"

#include <algorithm>

namespace cavora {

TEditor::TEditor(TDocument& document, TDraw& draw, IEditorHost& host, TEditorShared& shared)
    : document_(document), draw_(draw), host_(host), shared_(shared)
{
}

bool TEditor::Editing() const
{
    return host_.SidePanelPage() == kPageLibrary;
}

TPoint TEditor::PressPoint() const
{
    return draw_.ScreenToWorld(draw_.DownPos.x, draw_.DownPos.y);
}

void TEditor::Changed()
{
    host_.Repaint();
    document_.PushHistory();
}

const THitInfo& TEditor::ContextHit()
{
    THitInfo& hit = draw_.ContextHit;
    const graph& g = document_.Graph();
    bool gone = false;
    if (hit.Element > 0) {
        gone = hit.Element > g.NodeCount();
        if (!gone && hit.Pin > 0) {
            const TGDNode& n = g.NodeAt(hit.Element)->Element();
            // A pin counts only on a component and within its pin list.
            gone = n.type != kNodeComponent || hit.Pin > static_cast<int>(n.pins.size());
        }
    } else if (hit.Element < 0) {
        gone = -hit.Element > g.EdgeCount();
        // With 4 points, interior grips 1 to 2 and segments -1 to -3 still exist; grip 3 or -4 is
        // gone.
        if (!gone && hit.Grip != 0) {
            const TGDEdge& e = g.EdgeAt(-hit.Element)->Element();
            // An interior point (grip > 0) or a segment (grip < 0) the cable no longer has.
            gone = hit.Grip > 0 ? hit.Grip >= e.pointCount - 1 : -hit.Grip >= e.pointCount;
        }
    }
    // The whole hit is cleared, not only its pin or grip.
    if (gone) hit = THitInfo{};
    return hit;
}

void TEditor::GraphReplaced()
{
    // After renumbering, a remembered number may name another element.
    draw_.ContextHit = THitInfo{};
    draw_.DownHit = THitInfo{};
    shared_.rememberedHit = THitInfo{};
}

}  // namespace cavora
