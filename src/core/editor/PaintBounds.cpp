#include "editor/PaintBounds.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "symbols/SymbolSource.h"
#include "text/NumberFormat.h"

namespace cavora {

namespace {

// A symbol's box is worked out at the view's origin and moved to each component. Each screen
// point is truncated on its own, so the moved box can be off by two pixels either way.
constexpr int kMovedBoxSlack = 3;
// The pen width the bounds canvas starts a symbol with: no pen command can produce it, so the
// figures drawn with whatever pen the symbol finds are told apart.
constexpr int kInheritedWidth = INT_MIN;

// Pixels a pen reaches beyond the figure's own; a width below 0 draws the thinnest line.
int PenReach(int width)
{
    return std::max(width, 0) / 2 + 1;
}

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

TRect Box(long long left, long long top, long long right, long long bottom)
{
    return {ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}

bool IsEmptyRect(const TRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

TRect Inflate(const TRect& r, int by)
{
    if (IsEmptyRect(r)) return r;
    return Box(static_cast<long long>(r.left) - by, static_cast<long long>(r.top) - by,
               static_cast<long long>(r.right) + by, static_cast<long long>(r.bottom) + by);
}

TRect Moved(const TRect& r, TPoint by)
{
    if (IsEmptyRect(r)) return r;
    return Box(static_cast<long long>(r.left) + by.x, static_cast<long long>(r.top) + by.y,
               static_cast<long long>(r.right) + by.x, static_cast<long long>(r.bottom) + by.y);
}

// Text is estimated from the font height: no face is wider than its height per character
// (and a character beyond ASCII counts for two or more bytes), and a line is never taller
// than one and a half heights.
TSize EstimatedText(int fontHeight, size_t chars)
{
    const int h = std::max(std::abs(fontHeight), 1);
    return {static_cast<int>(std::min<size_t>(chars, INT_MAX / 2 / h)) * h + 2, h + h / 2 + 2};
}

// A canvas that draws nothing and only widens a rectangle around everything it is asked to
// draw. Texts are estimated from the font height; when a real canvas is lent for measuring,
// each text counts as the larger of the estimate and the real measure.
class TBoundsCanvas : public Canvas {
public:
    TRect bounds;
    // The figures drawn with kInheritedWidth, without any pen reach.
    TRect inherited;
    // A line was drawn from wherever the pen was before the first move.
    bool fromUnknownPosition = false;
    Canvas* measure = nullptr;

    void MoveTo(int x, int y) override
    {
        position_ = TPoint{x, y};
        Add(x, y, x + 1, y + 1);
    }
    void LineTo(int x, int y) override
    {
        if (position_)
            Add(position_->x, position_->y, position_->x + 1, position_->y + 1);
        else
            fromUnknownPosition = true;
        position_ = TPoint{x, y};
        Add(x, y, x + 1, y + 1);
    }
    void Polyline(const std::vector<TPoint>& points) override
    {
        for (const TPoint& p : points) Add(p.x, p.y, p.x + 1, p.y + 1);
    }
    void Rectangle(int x1, int y1, int x2, int y2) override { AddBox(x1, y1, x2, y2); }
    void FillRect(const TRect& r) override { AddBox(r.left, r.top, r.right, r.bottom); }
    void Ellipse(int x1, int y1, int x2, int y2) override { AddBox(x1, y1, x2, y2); }
    void TextOut(int x, int y, const std::string& text) override
    {
        const TSize s = TextExtent(text);
        Add(x, y, x + s.cx, y + s.cy);
    }
    TSize TextExtent(const std::string& text) override
    {
        TSize s = EstimatedText(font.height, text.size());
        if (measure) {
            // Glyphs may overhang their advance a little.
            const TSize m = measure->TextExtent(text);
            const int overhang = std::abs(font.height) / 2 + 2;
            s.cx = std::max(s.cx, m.cx + overhang);
            s.cy = std::max(s.cy, m.cy + overhang);
        }
        return s;
    }
    TRect MeasureTextBox(const TRect& r, const std::string& text) override
    {
        // Line breaks as the canvases take them: CR LF, LF or a lone CR.
        int lines = 1;
        size_t longest = 0;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
                longest = std::max(longest, i - start);
                if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
                start = i + 1;
                if (i < text.size()) ++lines;
            }
        }
        const TSize s = EstimatedText(font.height, longest);
        TRect box{r.left, r.top, r.left + s.cx, r.top + s.cy * lines};
        if (measure) {
            const TRect m = measure->MeasureTextBox(r, text);
            const int overhang = std::abs(font.height) / 2 + 2;
            box.right = std::max(box.right, m.right + overhang);
            box.bottom = std::max(box.bottom, m.bottom + overhang);
        }
        return box;
    }
    void DrawTextBox(const TRect& r, const std::string& text) override
    {
        const TRect m = MeasureTextBox(r, text);
        AddBox(m.left, m.top, m.right, m.bottom);
    }
    void SetClip(const TRect*) override {}

private:
    std::optional<TPoint> position_;

    void AddBox(int x1, int y1, int x2, int y2)
    {
        Add(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }
    void Add(int l, int t, int r, int b)
    {
        if (pen.width == kInheritedWidth) {
            inherited = UniteRects(inherited, TRect{l, t, r, b});
            return;
        }
        // Thick pens reach beyond the geometry by half their width.
        bounds = UniteRects(bounds, Inflate(TRect{l, t, r, b}, PenReach(pen.width)));
    }
};

// A copy of the window's view that paints onto the bounds canvas.
template <typename Paint>
TRect PaintedBounds(const TDraw& view, Paint&& paint)
{
    TBoundsCanvas canvas;
    TDraw draw(&canvas, view.Settings(), view.Symbols());
    draw.zoom = view.zoom;
    draw.scroll = view.scroll;
    draw.ortho = view.ortho;
    draw.gridStep = view.gridStep;
    draw.vertexHandles = view.vertexHandles;
    draw.pageFrames = view.pageFrames;
    draw.UpdateFont();
    paint(draw);
    return canvas.bounds;
}

// The font height cable labels are measured with: the view's, or its canvas's when larger.
int LabelFontHeight(const TDraw& draw)
{
    const int own = std::abs(draw.FontHeight());
    const Canvas* canvas = draw.GetCanvas();
    return canvas ? std::max(own, std::abs(canvas->font.height)) : own;
}

}  // namespace

TRect UniteRects(const TRect& a, const TRect& b)
{
    const bool aEmpty = a.right <= a.left || a.bottom <= a.top;
    const bool bEmpty = b.right <= b.left || b.bottom <= b.top;
    if (aEmpty) return bEmpty ? TRect{} : b;
    if (bEmpty) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool RectsMeet(const TRect& a, const TRect& b)
{
    if (IsEmptyRect(a) || IsEmptyRect(b)) return false;
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

namespace {

// The pixels from a to b and `reach` around them.
TRect SpanBox(TPoint a, TPoint b, long long reach)
{
    return Box(std::min<long long>(a.x, b.x) - reach, std::min<long long>(a.y, b.y) - reach,
               std::max<long long>(a.x, b.x) + 1 + reach,
               std::max<long long>(a.y, b.y) + 1 + reach);
}

// A polyline's miter joins reach out to twice its pen width from the corner.
long long MiterReach(int width)
{
    return 2LL * std::max(width, 0) + 1;
}

}  // namespace

TRect SegmentBox(TPoint a, TPoint b, int penWidth)
{
    return SpanBox(a, b, PenReach(penWidth));
}

namespace {

enum class TCablePart { Line, Label };

// The label centred on the middle of the first segment, as labelChars characters.
TRect LabelBox(const TDraw& draw, const edge& e, size_t labelChars)
{
    const TGDEdge& cable = e.Element();
    const TPoint m = TDraw::Midpoint(cable.points[0].x, cable.points[0].y, cable.points[1].x,
                                     cable.points[1].y);
    const TPoint s = draw.WorldToScreen(m.x, m.y);
    const TSize t = EstimatedText(LabelFontHeight(draw), labelChars);
    const long long x = static_cast<long long>(s.x) - t.cx / 2;
    const long long y = static_cast<long long>(s.y) - t.cy / 2;
    // Written with the handles' pen or the cable's, whichever is wider.
    const int reach = std::max(PenReach(draw.PenWidth(cable.penWidth)), PenReach(1));
    return Box(x - reach, y - reach, x + t.cx + reach, y + t.cy + reach);
}

// Calls visit(part, box) with the box of each piece of a cable's drawing: every segment of its
// line and the handle on each interior point (both Line), and its label counted as labelChars
// characters. Each segment counts with the miter joins the line can make at its ends.
template <typename Visit>
void VisitCableParts(const TDraw& draw, const edge& e, size_t labelChars, Visit&& visit)
{
    const TGDEdge& cable = e.Element();
    const TSettings& settings = draw.Settings();
    const bool link = cable.IsTestPointLink();
    if (link && !settings.tp) return;
    const int count = std::clamp(cable.pointCount, 2, kMaxCablePoints);
    const int width = draw.PenWidth(cable.penWidth);
    const auto screen = [&](int i) {
        const TPoint& w = cable.points[static_cast<size_t>(i)];
        return draw.WorldToScreen(w.x, w.y);
    };
    const bool handles = draw.vertexHandles && count > 2;
    TPoint previous = screen(0);
    for (int i = 1; i < count; ++i) {
        const TPoint s = screen(i);
        visit(TCablePart::Line, SpanBox(previous, s, MiterReach(width)));
        if (handles && i < count - 1) visit(TCablePart::Line, draw.VertexHandleBox(s.x, s.y));
        previous = s;
    }
    if (!link && settings.edgeLabel) visit(TCablePart::Label, LabelBox(draw, e, labelChars));
}

}  // namespace

TRect CableBox(const TDraw& draw, const edge& e, size_t labelChars)
{
    TRect box;
    VisitCableParts(draw, e, labelChars,
                    [&](TCablePart, const TRect& part) { box = UniteRects(box, part); });
    return box;
}

TRect NodeScreenBounds(const TDraw& view, const graph& g, node& v)
{
    return PaintedBounds(view, [&](TDraw& draw) { DrawNode(draw, g, v); });
}

TRect EdgeScreenBounds(const TDraw& view, edge& e)
{
    Prepare(view, e);
    const TGDEdge& cable = e.Element();
    const bool labelled = view.Settings().edgeLabel && !cable.IsTestPointLink();
    return CableBox(view, e, labelled ? FormatReal(cable.length).size() : 0);
}

// ---- TLengthLabel ----------------------------------------------------------------------------

const std::string& TLengthLabel::Of(double length)
{
    if (!text_ || length_ != length) {
        text_ = FormatReal(length);
        length_ = length;
    }
    return *text_;
}

// ---- TPaintCulling ---------------------------------------------------------------------------

TPaintCulling::TPaintCulling(TDraw& draw, const TRect& dirty) : draw_(draw), dirty_(dirty) {}

TCableVisibility TPaintCulling::VisibleCable(const edge& e, TLengthLabel& labels) const
{
    if (IsEmptyRect(dirty_)) return {true, true};
    TCableVisibility visible;
    VisitCableParts(draw_, e, kLongestLengthLabel, [&](TCablePart part, const TRect& box) {
        bool& seen = part == TCablePart::Line ? visible.line : visible.label;
        if (!seen) seen = RectsMeet(box, dirty_);
    });
    // The longest label may reach in where the real one does not; only then is the real
    // one worth writing out.
    if (visible.label)
        visible.label = RectsMeet(LabelBox(draw_, e, labels.Of(e.Element().length).size()),
                                  dirty_);
    return visible;
}

const TSymbolEffect* TPaintCulling::SkippedSymbol(const TGDNode& n, std::string_view code,
                                                  const std::string& label)
{
    if (IsEmptyRect(dirty_) || !draw_.GetCanvas()) return nullptr;
    const TSymbolBox& box = SymbolBox(n, code, label);
    // A line from where the last element left the pen can cross anything.
    if (box.fromUnknownPosition) return nullptr;
    const TPoint at = draw_.WorldToScreen(n.x, n.y);
    const int reach = PenReach(draw_.GetCanvas()->pen.width);
    const TRect covered =
        Inflate(UniteRects(Moved(box.own, at), Inflate(Moved(box.inherited, at), reach)),
                kMovedBoxSlack);
    return RectsMeet(covered, dirty_) ? nullptr : &box.effect;
}

const TPaintCulling::TSymbolBox& TPaintCulling::SymbolBox(const TGDNode& n,
                                                          std::string_view code,
                                                          const std::string& label)
{
    const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(n.id)) << 32 |
                         static_cast<uint32_t>(n.r());
    auto it = symbols_.find(key);
    if (it != symbols_.end()) return it->second;

    Canvas& real = *draw_.GetCanvas();
    TBoundsCanvas canvas;
    TDraw origin(&canvas, draw_.Settings(), draw_.Symbols());
    origin.zoom = draw_.zoom;
    origin.SetSymbolCache(draw_.SymbolCache());
    canvas.font = real.font;
    canvas.measure = &real;
    canvas.pen.width = kInheritedWidth;
    origin.DrawSymbol(code, n.r(), label, 0, 0);
    TSymbolBox box{canvas.bounds, canvas.inherited, canvas.fromUnknownPosition,
                   origin.SymbolEffect(code, n.r())};
    return symbols_.emplace(key, box).first->second;
}

}  // namespace cavora
