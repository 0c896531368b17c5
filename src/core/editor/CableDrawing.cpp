// Drawing a cable from pin to pin, and what is drawn over the scene meanwhile: the cable in
// progress and the selection rectangle.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "editor/Editor.h"
#include "editor/Painter.h"
#include "editor/Rects.h"
#include "symbols/Symbols.h"

namespace cavora {

namespace {

// Names of the pad types in the refusal's reason, as the options name the cables.
constexpr const char* kPadNamePlain = "RF";
constexpr const char* kPadNameSk = "SK";
constexpr const char* kPadNameFc = "FC";
constexpr const char* kPadNameOther = "?";
constexpr const char* kReasonSeparator = ": ";
// The reason texts below are shown to the user after the no-connection message, in the language of
// the interface.
constexpr const char* kReasonSamePin = "stesso pin";
constexpr const char* kReasonSameComponent = "stesso componente";
constexpr const char* kReasonOccupied = "pin già collegato";
constexpr const char* kReasonSourcePin = "pin con sorgente";
constexpr const char* kReasonTakesNoCable = "il pin non accetta cavi";
constexpr const char* kReasonPadTypesJoin = " con ";
constexpr const char* kReasonNoCablePrefix = "nessun cavo ";
constexpr const char* kReasonNoCableSuffix = " nelle opzioni";

std::string PadName(int padCode)
{
    // Any pad code other than these three is shown as "?".
    switch (padCode) {
    case kOpPad: return kPadNamePlain;
    case kOpPadSk: return kPadNameSk;
    case kOpPadFc: return kPadNameFc;
    default: return kPadNameOther;
    }
}

// Whether a rule joins pins of these pad codes, and the cable setting it takes (0 when the
// setting names no cable).
std::optional<int> CableRuleForPads(const TSettings& settings, int from, int to)
{
    // Only plain-to-plain, SK-to-SK and SK-to-FC (in either direction) have a rule. Every other
    // pair gives nullopt, which CableEndAt reports as PadTypes.
    int article = 0;
    if (from == kOpPad && to == kOpPad)
        article = settings.cable;
    else if (from == kOpPadSk && to == kOpPadSk)
        article = settings.cableSKSK;
    else if ((from == kOpPadSk && to == kOpPadFc) || (from == kOpPadFc && to == kOpPadSk))
        article = settings.cableSKFC;
    else
        return std::nullopt;
    // A setting of zero or below becomes 0. CableEndAt reports it as NoCableSetting, so a rule
    // without a cable is told apart from no rule at all.
    return article > 0 ? article : 0;
}

std::string RefusalReason(TConnectRefusal refusal, int from, int to)
{
    // The switch names every refusal, so the final return is only reached for a value outside the
    // enumerators.
    switch (refusal) {
    case TConnectRefusal::None: return std::string();
    case TConnectRefusal::SamePin: return kReasonSamePin;
    case TConnectRefusal::SameComponent: return kReasonSameComponent;
    case TConnectRefusal::Occupied: return kReasonOccupied;
    case TConnectRefusal::SourcePin: return kReasonSourcePin;
    case TConnectRefusal::TakesNoCable: return kReasonTakesNoCable;
    case TConnectRefusal::PadTypes: return PadName(from) + kReasonPadTypesJoin + PadName(to);
    case TConnectRefusal::NoCableSetting:
        return kReasonNoCablePrefix + PadName(from) + kReasonPadTypesJoin + PadName(to) +
               kReasonNoCableSuffix;
    }
    return std::string();
}

// The pen of the cable in progress, as wide as the cable it becomes.
int RubberPenWidth(const TDraw& draw)
{
    // Above zoom 10 the width stops growing. For example, a setting of 2 gives 1 at zoom 0.5 and
    // 20 at any zoom above 10.
    const int width = EdgePenWidthSetting();
    return draw.zoom > 10 ? width * 10 : TruncToInt(width * draw.zoom);
}

TRect PointsBounds(const std::vector<TPoint>& points)
{
    TRect r;
    // Each point counts as a one-pixel rectangle, so the bounds include the point's own pixel.
    for (const TPoint& p : points) r = UniteRects(r, TRect{p.x, p.y, p.x + 1, p.y + 1});
    return r;
}

// The screen points of the cable in progress: the fixed ones, then the pointer's end.
std::vector<TPoint> OverlayCablePoints(const TDraw& draw, const TOverlay& o)
{
    std::vector<TPoint> screen;
    // These are the o.count fixed points read through o.points; the pointer's loose end is
    // appended after them.
    for (int i = 0; i < o.count; ++i)
        screen.push_back(draw.WorldToScreen(o.points[i].x, o.points[i].y));
    screen.push_back(draw.WorldToScreen(o.segmentEnd.x, o.segmentEnd.y));
    return screen;
}

TRect OverlayBounds(const TDraw& draw, const TOverlay& o)
{
    TRect r;
    // The band's dotted pen is one pixel wide.
    if (o.band) {
        const TRect& b = o.bandRect;
        r = InflateRect(SpannedRect(b.left, b.top, b.right, b.bottom), 1);
    }
    if (o.cable) {
        // The bounds are widened by the pen width, at least 1, so the edges of a thick line are
        // repainted too.
        const int pen = std::max(RubberPenWidth(draw), 1);
        r = UniteRects(r, InflateRect(PointsBounds(OverlayCablePoints(draw, o)), pen));
    }
    return r;
}

bool SameOverlay(const TOverlay& a, const TOverlay& b)
{
    // A part's fields are compared only when that part is shown. The cable's points are compared
    // by count alone, since points are only ever appended.
    return a.band == b.band && (!a.band || a.bandRect == b.bandRect) && a.cable == b.cable &&
           (!a.cable || (a.count == b.count && a.segmentEnd == b.segmentEnd));
}

}  // namespace

// ---- Drawing a cable -----------------------------------------------------------------------

bool TEditor::Connecting() const
{
    // This is false outside connect mode, before a first point exists, or when the pressed hit no
    // longer names an existing node and one of its pins.
    if (draw_.mode != mConnect || draw_.rubberCount < 1) return false;
    const graph& g = document_.Graph();
    const THitInfo& start = draw_.DownHit;
    if (start.Element < 1 || start.Element > g.NodeCount()) return false;
    const TGDNode& n = g.NodeAt(start.Element)->Element();
    return start.Pin >= 1 && start.Pin <= static_cast<int>(n.pins.size());
}

void TEditor::StartConnection(const THitInfo& h)
{
    draw_.mode = mConnect;
    // DrawEdgeStart fixes the first point on the pin; DrawEdgeTo without commit then only moves
    // the loose end to the pointer.
    DrawEdgeStart(h.Element, h.Pin);
    DrawEdgeTo(false, draw_.ScreenToWorld(draw_.MousePos.x, draw_.MousePos.y));
}

void TEditor::DrawEdgeStart(int node, int pin)
{
    const graph& g = document_.Graph();
    // A node number out of range leaves the cable in progress untouched.
    if (node < 1 || node > g.NodeCount()) return;
    // The overlay is taken before the change so that RepaintOverlayChange can repaint both the old
    // and the new area.
    const TOverlay before = Overlay();
    draw_.rubber[0] = PinPosition(draw_, g.NodeAt(node)->Element(), pin);
    draw_.rubberCount = 1;
    rubberEnd_ = draw_.rubber[0];
    RepaintOverlayChange(before);
}

void TEditor::DrawEdgeTo(bool commit, TPoint world)
{
    const int count = draw_.rubberCount;
    // The rubber array holds kMaxCablePoints points. When it is full, a commit returns before
    // anything changes, while a move still updates the loose end.
    if (count < 1 || count > kMaxCablePoints) return;
    if (commit && count == kMaxCablePoints) return;  // a cable holds no more points
    const TOverlay before = Overlay();
    const TPoint last = draw_.rubber[static_cast<size_t>(count - 1)];
    TPoint p = world;
    if (draw_.ortho) {
        // Horizontal or vertical; a tie is horizontal.
        if (std::llabs(static_cast<long long>(p.x) - last.x) <
            std::llabs(static_cast<long long>(p.y) - last.y))
            p.x = last.x;
        else
            p.y = last.y;
    }
    if (commit) {
        draw_.rubber[static_cast<size_t>(count)] = p;
        draw_.rubberCount = count + 1;
        // MousePos is moved onto the snapped point, so later reads of the pointer, as in
        // ConnectTo, give the point that was fixed.
        if (draw_.ortho) draw_.MousePos = draw_.WorldToScreen(p.x, p.y);
    }
    rubberEnd_ = p;
    RepaintOverlayChange(before);
}

TCableEnd TEditor::CableEndAt(const THitInfo& h) const
{
    const THitInfo& start = draw_.DownHit;
    const graph& g = document_.Graph();
    TCableEnd end;
    // The checks run in order and the first match wins: a missing target, then the same component,
    // then pin state, then the pad rules.
    if (h.Element < 1 || h.Element > g.NodeCount() || h.Pin < 1) {
        end.refusal = TConnectRefusal::TakesNoCable;
    } else if (h.Element == start.Element) {
        end.refusal = h.Pin == start.Pin ? TConnectRefusal::SamePin
                                         : TConnectRefusal::SameComponent;
    } else {
        const std::vector<TPin>& pins = g.NodeAt(h.Element)->Element().pins;
        // A pin number beyond the node's pin list is treated as free; the pad checks then decide.
        const int state = h.Pin <= static_cast<int>(pins.size())
                              ? pins[static_cast<size_t>(h.Pin - 1)].state
                              : kPinFree;
        const std::optional<int> rule = CableRuleForPads(draw_.Settings(), start.PadCode,
                                                         h.PadCode);
        if (state == kPinConnected)
            end.refusal = TConnectRefusal::Occupied;
        else if (state == kPinSource)
            end.refusal = TConnectRefusal::SourcePin;
        else if (!PadTakesCable(h.PadCode))
            end.refusal = TConnectRefusal::TakesNoCable;
        else if (!rule)
            end.refusal = TConnectRefusal::PadTypes;
        else if (*rule == 0)
            end.refusal = TConnectRefusal::NoCableSetting;
        else
            end.article = *rule;
    }
    // A message is built only on a refusal. ConnectTo treats an article of 0 as refused.
    if (end.refusal != TConnectRefusal::None)
        end.message = std::string(kNoConnectionMessage) + kReasonSeparator +
                      RefusalReason(end.refusal, start.PadCode, h.PadCode);
    return end;
}

void TEditor::ConnectTo(const THitInfo& h)
{
    const TCableEnd end = CableEndAt(h);
    // On a refusal the cable in progress is dropped and the reason is shown to the user.
    if (end.article == 0) {
        DiscardCable();
        host_.Message(end.message);
        return;
    }
    // The pointer's position is committed as the last point before the cable is built from the
    // rubber points.
    DrawEdgeTo(true, draw_.ScreenToWorld(draw_.MousePos.x, draw_.MousePos.y));
    CreateCable(h, end.article);
}

void TEditor::DiscardCable()
{
    const TOverlay before = Overlay();
    draw_.mode = mSelect;
    // Clearing DownHit and the point count makes Connecting false, so the repaint removes the
    // overlay.
    draw_.DownHit = THitInfo{};
    draw_.rubberCount = 0;
    RepaintOverlayChange(before);
}

void TEditor::CreateCable(const THitInfo& h, int article)
{
    graph& g = Graph();
    const TSettings& settings = draw_.Settings();
    const THitInfo start = draw_.DownHit;
    // The cable copies rubberCount points from the rubber array and takes the chosen article.
    auto cable = std::make_unique<TGDEdge>(start.Pin, h.Pin, draw_.rubberCount,
                                           draw_.rubber.data(), settings.edgeLength, article);
    cable->penWidth = EdgePenWidthSetting();
    node* from = g.NodeAt(start.Element);
    node* to = g.NodeAt(h.Element);
    edge* e = g.AddEdge(from, to, std::move(cable));
    // The drawing state is reset before AddEdge is checked, so a refused edge still ends the
    // drawing.
    draw_.mode = mSelect;
    draw_.DownHit = THitInfo{};
    draw_.rubberCount = 0;
    // When AddEdge refuses the edge, the pins are left unchanged and only a repaint clears the
    // overlay.
    if (!e) {
        host_.Repaint();
        return;
    }
    // Marking both pins connected makes CableEndAt refuse them later as Occupied.
    from->Element().pins[static_cast<size_t>(start.Pin - 1)].state = kPinConnected;
    to->Element().pins[static_cast<size_t>(h.Pin - 1)].state = kPinConnected;
    // The end goes onto its pin and the last segment is straightened, in the model only: the
    // repaint draws it.
    TDraw model(draw_);
    // The copy has no canvas, so DrawEdge updates the cable's geometry without painting anything.
    model.SetCanvas(nullptr);
    DrawEdge(model, *e, true);
    host_.Repaint();
    // The snapshot comes first, so a cancelled properties dialog never loses the undo step.
    document_.PushHistory();
    // The hit names the new cable by its negated edge number, with no pin.
    if (settings.edgeConfirm) EditElement(THitInfo{-g.EdgeNumber(e), 0, 0, -1});
}

// ---- Overlay -------------------------------------------------------------------------------

TOverlay TEditor::Overlay() const
{
    TOverlay o;
    if (draw_.mode == mRubberBand) {
        o.band = true;
        // The band spans from where the button went down to the pointer.
        o.bandRect = {draw_.DownPos.x, draw_.DownPos.y, draw_.MousePos.x, draw_.MousePos.y};
    }
    if (Connecting()) {
        o.cable = true;
        o.count = draw_.rubberCount;
        // These points alias draw_.rubber and are not copied, which RepaintOverlayChange relies
        // on.
        o.points = draw_.rubber.data();
        o.segmentEnd = rubberEnd_;
    }
    return o;
}

void TEditor::RepaintOverlayChange(const TOverlay& before)
{
    // The points of the cable in progress are only ever appended, so `before` still reads
    // its own points through the shared array.
    const TOverlay after = Overlay();
    if (SameOverlay(before, after)) return;
    const TRect r = UniteRects(OverlayBounds(draw_, before), OverlayBounds(draw_, after));
    // An empty union means nothing was or is drawn, so no repaint is requested.
    if (!IsEmptyRect(r)) host_.RepaintRect(r);
}

void TEditor::PaintOverlay()
{
    Canvas* canvas = draw_.GetCanvas();
    // Without a canvas nothing is painted.
    if (!canvas) return;
    const TOverlay o = Overlay();
    const TPen kept = canvas->pen;
    if (o.cable) {
        const std::vector<TPoint> screen = OverlayCablePoints(draw_, o);
        const int width = RubberPenWidth(draw_);
        // The solid polyline covers only the fixed points, since the last screen point is the
        // loose end. It needs at least two fixed points to form a segment.
        if (o.count >= 2) {
            canvas->pen = TPen{static_cast<TColor>(draw_.Settings().edgeColorStd),
                               TPenStyle::Solid, width, TPenMode::Copy};
            canvas->Polyline(std::vector<TPoint>(screen.begin(), screen.end() - 1));
        }
        // Not-xor, as the segment was always drawn: visible on any background.
        canvas->pen = TPen{kColorRed, TPenStyle::Dot, width, TPenMode::NotXor};
        // The dotted segment runs from the last fixed point to the loose end; Connecting
        // guarantees at least one fixed point.
        const TPoint& from = screen[static_cast<size_t>(o.count - 1)];
        canvas->MoveTo(from.x, from.y);
        canvas->LineTo(screen.back().x, screen.back().y);
    }
    if (o.band)
        draw_.DrawRubberBand(o.bandRect.left, o.bandRect.top, o.bandRect.right,
                             o.bandRect.bottom);
    // The canvas pen is restored so the overlay leaves no pen change behind.
    canvas->pen = kept;
}

}  // namespace cavora
