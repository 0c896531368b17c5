// The pointer and the keys on a drawing: selecting, moving, the selection rectangle,
// panning and zooming. Drawing a cable is in CableDrawing.cpp.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/Editor.h"
#include "editor/Painter.h"
#include "editor/Rects.h"

namespace cavora {

namespace {

bool RectTouchesCircle(const TRect& r, TPoint centre, int radius)
{
    if (IsEmptyRect(r)) return false;
    const long long dx = centre.x - std::clamp(centre.x, r.left, r.right - 1);
    const long long dy = centre.y - std::clamp(centre.y, r.top, r.bottom - 1);
    return dx * dx + dy * dy <= static_cast<long long>(radius) * radius;
}

bool Contains(const TRect& r, TPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The cable of a selected or dragged interior point; nullptr when the number or the point
// no longer exists.
edge* VertexCable(const graph& g, int cable, int vertex)
{
    if (cable < 1 || cable > g.EdgeCount()) return nullptr;
    edge* e = g.EdgeAt(cable);
    return vertex >= 1 && vertex <= e->Element().pointCount - 2 ? e : nullptr;
}

}  // namespace

// ---- Pointer and keys ----------------------------------------------------------------------

void TEditor::MouseDown(TMouseButton button, TMouseFlags flags, int x, int y)
{
    host_.TakeFocus();
    // A press may come without a move to its point before it.
    draw_.MousePos = {x, y};
    draw_.DownPos = draw_.MousePos;
    dragIgnored_ = false;
    // Arrow keys, or a drag whose release never came (the pointer left the window).
    RecordMove();
    if (button == TMouseButton::Middle ||
        (button == TMouseButton::Left && (flags & kMouseShift) != 0)) {
        host_.SetCursor(TCursorShape::Pan);  // the drawing follows the pointer on move
        return;
    }
    if (!Editing()) return;

    if (button == TMouseButton::Right) {
        if (draw_.mode == mSelect) {
            draw_.ContextHit = HitTest(x, y);
            contextMenuUsed_ = false;
            host_.OpenContextMenu({x, y});
        } else if (draw_.mode == mConnect) {
            DiscardCable();
        }
        return;
    }
    if (button != TMouseButton::Left) return;
    // A left press chooses what the next command acts on: the element of an earlier right
    // click is no longer it.
    draw_.ContextHit = THitInfo{};

    const THitInfo h = HitTest(x, y);
    switch (draw_.mode) {
    case mSelect: {
        draw_.DownHit = h;
        graph& g = Graph();
        if (h.Element == 0) {
            const TOverlay before = Overlay();
            draw_.mode = mRubberBand;
            RepaintOverlayChange(before);
        } else if (h.Element > 0 && h.Grip <= 0) {
            node* v = g.NodeAt(h.Element);
            if (!g.selection.Contains(v)) {
                g.selection.Clear();
                g.selectedVertices.clear();
                g.selection.Add(v);
                host_.Repaint();
            }
        } else if (h.Element > 0) {
            StartConnection(h);
        }
        // A cable handle is only remembered: dragging moves that point.
        break;
    }
    case mConnect:
        if (!Connecting()) {
            DiscardCable();
        } else if (h.Element > 0 && h.Pin > 0) {
            // A press on any pin ends the cable there or says why it cannot: a corner on a
            // pin would look connected without being so.
            ConnectTo(h);
        } else if (draw_.rubberCount + 1 < kMaxCablePoints) {
            // Anywhere else is a corner of the cable; the last place is kept for its end.
            DrawEdgeTo(true, draw_.ScreenToWorld(draw_.MousePos.x, draw_.MousePos.y));
        }
        break;
    case mAfterDesign:
        draw_.mode = mSelect;
        dragIgnored_ = true;
        break;
    default: break;
    }
}

void TEditor::MouseMove(TMouseFlags flags, int x, int y)
{
    const TOverlay before = Overlay();
    const TPoint p = draw_.ScreenToWorld(draw_.MousePos.x, draw_.MousePos.y);
    draw_.MousePos = {x, y};
    const TPoint q = draw_.ScreenToWorld(x, y);
    host_.SetPosition("x:" + std::to_string(p.x) + " - y:" + std::to_string(p.y));

    const bool left = (flags & kMouseLeft) != 0;
    if (Connecting()) {
        const THitInfo h = HitTest(x, y);
        if (h.Element > 0 && h.Pin > 0) {
            // Over a pin the pointer tells before the press whether the cable can end there.
            const TCableEnd end = CableEndAt(h);
            host_.SetCursor(end.article != 0 ? TCursorShape::Hit : TCursorShape::Refused);
            if (end.article == 0) host_.SetHint(end.message);
        } else if (h.Element != 0) {
            host_.SetCursor(TCursorShape::Hit);
        }
        DrawEdgeTo(false, q);
        return;
    }
    if ((flags & kMouseMiddle) != 0 || (left && (flags & kMouseShift) != 0)) {
        draw_.scroll.x += draw_.DownPos.x - draw_.MousePos.x;
        draw_.scroll.y += draw_.DownPos.y - draw_.MousePos.y;
        host_.Repaint();
        draw_.DownPos = draw_.MousePos;
        return;
    }
    if (!left) {
        if (HitTest(x, y).Element != 0) host_.SetCursor(TCursorShape::Hit);
        if (draw_.mode == mSelect) draw_.DownHit.Element = 0;
        return;
    }
    if (dragIgnored_) return;
    if (draw_.mode == mSelect) {
        // The selection follows only a press on a node, which the press has selected; a press
        // on a cable handle drags that bend alone.
        if (draw_.DownHit.Element < 0)
            MoveDownHitVertex(q.x - p.x, q.y - p.y);
        else
            MoveSelection(q.x, q.y, p.x, p.y);
    } else if (draw_.mode == mRubberBand)
        RepaintOverlayChange(before);
}

void TEditor::MouseUp(TMouseButton, TMouseFlags, int, int)
{
    if (draw_.mode == mRubberBand) {
        SelectInRect(SpannedRect(draw_.DownPos.x, draw_.DownPos.y, draw_.MousePos.x,
                                 draw_.MousePos.y));
        draw_.mode = mSelect;
        host_.Repaint();
    }
    dragIgnored_ = false;
    // A drag becomes one undo step when the button comes up.
    RecordMove();
    host_.SetCursor(TCursorShape::Arrow);
}

void TEditor::MouseWheel(int delta, int x, int y)
{
    // A wheel event without a turn (a sideways swipe) is no step.
    if (delta == 0) return;
    ZoomStep(delta >= 1 ? kZoomStep : -kZoomStep, x, y);
}

void TEditor::KeyPress(char c)
{
    if (c == '+')
        ZoomStep(kZoomStep, draw_.MousePos.x, draw_.MousePos.y);
    else if (c == '-')
        ZoomStep(-kZoomStep, draw_.MousePos.x, draw_.MousePos.y);
}

void TEditor::KeyDown(int key)
{
    switch (key) {
    case kKeyLeft: MoveSelection(-1, 0, 0, 0); break;
    case kKeyUp: MoveSelection(0, -1, 0, 0); break;
    case kKeyRight: MoveSelection(1, 0, 0, 0); break;
    case kKeyDown: MoveSelection(0, 1, 0, 0); break;
    default: break;
    }
}

void TEditor::DoubleClick()
{
    if (!Editing()) return;
    const THitInfo h = HitTest(draw_.DownPos.x, draw_.DownPos.y);
    // The first click on a free pin started a cable; a double click there edits the pin.
    if (Connecting() && h.Element == draw_.DownHit.Element && h.Pin == draw_.DownHit.Pin)
        DiscardCable();
    draw_.ContextHit = h;
    EditElement(h);
}

// ---- View ----------------------------------------------------------------------------------

void TEditor::ZoomStep(double step, int fx, int fy)
{
    const double zoom = (1 + step) * draw_.zoom;
    // A zoom left beyond the interval by other means than a step must still be able to step
    // back toward it.
    const bool inside = zoom > kZoomMin && zoom < kZoomMax;
    const bool toward =
        (draw_.zoom >= kZoomMax && step < 0) || (draw_.zoom <= kZoomMin && step > 0);
    if (!inside && !toward) return;
    draw_.zoom = zoom;
    // The world point under (fx, fy) stays there.
    draw_.scroll.x = TruncToInt(draw_.scroll.x + (draw_.scroll.x + static_cast<double>(fx)) * step);
    draw_.scroll.y = TruncToInt(draw_.scroll.y + (draw_.scroll.y + static_cast<double>(fy)) * step);
    draw_.UpdateFont();
    host_.Repaint();
}

// ---- Selecting and moving ------------------------------------------------------------------

void TEditor::SelectInRect(const TRect& r)
{
    graph& g = Graph();
    g.selection.Clear();
    g.selectedVertices.clear();
    host_.SetCursor(TCursorShape::Arrow);
    // Every type counts: part-list entries, drawn nowhere, lie at world (0, 0).
    for (int i = 1; i <= g.NodeCount(); ++i) {
        node* v = g.NodeAt(i);
        const TGDNode& n = v->Element();
        const int radius = TruncToInt(n.hitRadius * draw_.zoom);
        if (RectTouchesCircle(r, draw_.WorldToScreen(n.x, n.y), radius)) g.selection.Add(v);
    }
    for (int c = 1; c <= g.EdgeCount(); ++c) {
        const TGDEdge& cable = g.EdgeAt(c)->Element();
        const int count = std::clamp(cable.pointCount, 2, kMaxCablePoints);
        for (int i = 1; i <= count - 2; ++i) {
            const TPoint& p = cable.points[static_cast<size_t>(i)];
            if (Contains(r, draw_.WorldToScreen(p.x, p.y))) g.AddSelectedVertex({c, i});
        }
    }
}

void TEditor::MoveSelection(int x2, int y2, int x1, int y1)
{
    graph& g = Graph();
    if (g.selection.Empty()) {
        MoveDownHitVertex(x2 - x1, y2 - y1);
        return;
    }
    std::vector<node*> nodes(g.selection.begin(), g.selection.end());
    std::vector<std::pair<edge*, int>> vertices;
    for (const TVertexRef& v : g.selectedVertices) {
        if (edge* e = VertexCable(g, v.cable, v.vertex)) vertices.emplace_back(e, v.vertex);
    }
    MoveItems(nodes, vertices, x2 - x1, y2 - y1);
}

void TEditor::MoveDownHitVertex(int dx, int dy)
{
    // Only an interior point moves; a segment's middle handle is no point of the cable.
    if (draw_.DownHit.Element >= 0 || draw_.DownHit.Grip <= 0) return;
    edge* e = VertexCable(Graph(), -draw_.DownHit.Element, draw_.DownHit.Grip);
    if (!e) return;
    MoveItems({}, {{e, draw_.DownHit.Grip}}, dx, dy);
}

void TEditor::MoveItems(const std::vector<node*>& nodes,
                        const std::vector<std::pair<edge*, int>>& vertices, int dx, int dy)
{
    if (!Editing()) return;
    if (dx == 0 && dy == 0) return;
    if (nodes.empty() && vertices.empty()) return;
    graph& g = Graph();

    // The cables that change: those of the moved nodes and those whose points move.
    std::vector<edge*> cables;
    const auto addCable = [&](edge* e) {
        if (std::find(cables.begin(), cables.end(), e) == cables.end()) cables.push_back(e);
    };
    for (node* v : nodes) {
        for (edge* e : v->incident) addCable(e);
    }
    for (const auto& [e, i] : vertices) addCable(e);
    const auto bounds = [&] {
        TRect r;
        for (node* v : nodes) r = UniteRects(r, NodeScreenBounds(draw_, g, *v));
        for (edge* e : cables) r = UniteRects(r, EdgeScreenBounds(draw_, *e));
        return r;
    };

    const TRect before = bounds();
    for (node* v : nodes) {
        TGDNode& n = v->Element();
        n.x += dx;
        n.y += dy;
    }
    for (const auto& [e, i] : vertices) {
        TPoint& p = e->Element().points[static_cast<size_t>(i)];
        p.x += dx;
        p.y += dy;
    }
    // No snapshot for each step: the whole drag, or a run of arrow keys, is one undo step.
    moveUnrecorded_ = true;
    RepaintMoved(UniteRects(before, bounds()));
}

void TEditor::RecordMove()
{
    if (!moveUnrecorded_) return;
    moveUnrecorded_ = false;
    document_.PushHistory();
}

void TEditor::RepaintMoved(const TRect& changed)
{
    const TRect area = host_.DrawingArea();
    const TRect visible = IntersectRects(changed, area);
    if (IsEmptyRect(visible)) return;
    // Painting most of the window in pieces gains nothing over painting all of it.
    const long long part = static_cast<long long>(visible.Width()) * visible.Height();
    const long long whole = static_cast<long long>(area.Width()) * area.Height();
    if (2 * part > whole)
        host_.Repaint();
    else
        host_.RepaintRect(visible);
}

}  // namespace cavora
