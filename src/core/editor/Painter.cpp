#include "editor/Painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Settings.h"
#include "symbols/SymbolSource.h"
#include "text/NumberFormat.h"

namespace cavora {

namespace {

constexpr TColor kOverloadColor = kColorRed;
constexpr TColor kComponentColor = kColorBlack;
constexpr TColor kTestPointFill = kColorGray;
constexpr TColor kPinLibraryColor = kColorGray;
constexpr TColor kPinGoodColor = kColorGreen;
constexpr TColor kPinBadColor = kColorRed;
constexpr TColor kPinNoSignalColor = kColorGray;
constexpr int kAnalysisPage = 1;
// Thinning the grid stops here; a view that needs more shows no grid.
constexpr long long kMaxGridSpacing = 1LL << 30;

// The callback a painter gives its window's TDraw; its type lets the painting functions find
// the painter again.
struct TPainterPadColor {
    TSchematicPainter* painter = nullptr;
    TColor operator()(int padIndex) const { return painter->PadColor(padIndex); }
};

TColor SettingColor(int value)
{
    return static_cast<TColor>(value);
}

// Width and height of a page frame in world units: portrait when r is non-zero.
TPoint PageSize(const TGDNode& page)
{
    const int32_t shortSide = TruncToInt(200 * page.q);
    const int32_t longSide = TruncToInt(262 * page.q);
    return page.r() != 0 ? TPoint{shortSide, longSide} : TPoint{longSide, shortSide};
}

// The block of a text or test-point name, its top-left corner on the node's position.
TRect TextBlock(TDraw& draw, const TGDNode& n)
{
    const TPoint s = draw.WorldToScreen(n.x, n.y);
    return draw.GetCanvas()->MeasureTextBox(TRect{s.x, s.y, s.x, s.y}, n.text);
}

// A component whose article the library lacks (a document made with another library) would
// otherwise be invisible: a box marked "???" shows where it is, so that it can be found and
// replaced.
constexpr const char* kUnknownArticleLabel = "???";
constexpr int kUnknownHalfWidth = 16;
constexpr int kUnknownHalfHeight = 8;

void DrawUnknownComponent(TDraw& draw, const TGDNode& n)
{
    Canvas& c = *draw.GetCanvas();
    const TPoint a = draw.WorldToScreen(n.x - kUnknownHalfWidth, n.y - kUnknownHalfHeight);
    const TPoint b = draw.WorldToScreen(n.x + kUnknownHalfWidth, n.y + kUnknownHalfHeight);
    const TBrushStyle style = c.brush.style;
    c.brush.style = TBrushStyle::Clear;
    c.Rectangle(a.x, a.y, b.x, b.y);
    c.brush.style = style;
    draw.DrawCenteredText(kUnknownArticleLabel, n.x, n.y);
}

void DrawComponent(TDraw& draw, const TGDNode& n)
{
    Canvas& c = *draw.GetCanvas();
    c.pen.color = n.overload != 0 ? kOverloadColor : kComponentColor;
    if (TSchematicPainter* painter = TSchematicPainter::Of(draw)) painter->component = &n;
    ISymbolSource* symbols = draw.Symbols();
    const std::optional<std::string> name = symbols ? symbols->ArticleName(n.id) : std::nullopt;
    if (symbols && !name) {
        DrawUnknownComponent(draw, n);
        return;
    }
    const std::string code = ArticleSymbol(symbols, n.id, n.r());
    std::string label;
    if (name) label = *name;
    if (label.empty()) label = "?";
    draw.DrawSymbol(code, n.r(), label, n.x, n.y);
}

void DrawPage(TDraw& draw, const TGDNode& n)
{
    Canvas& c = *draw.GetCanvas();
    // A fixed black outline on a white label box, whatever the last symbol left in force.
    c.pen.color = kColorBlack;
    c.brush.color = kColorWhite;
    const TPoint size = PageSize(n);
    const TPoint a = draw.WorldToScreen(n.x, n.y);
    const TPoint b = draw.WorldToScreen(n.x + size.x, n.y + size.y);
    c.brush.style = TBrushStyle::Clear;
    c.Rectangle(a.x, a.y, b.x, b.y);
    c.brush.style = TBrushStyle::Solid;
    const TPoint la = draw.WorldToScreen(n.x + 10, n.y - 8);
    const TPoint lb = draw.WorldToScreen(n.x + 60, n.y + 8);
    c.Rectangle(la.x, la.y, lb.x, lb.y);
    draw.DrawCenteredText("PAGINA " + std::to_string(n.id), n.x + 35, n.y);
}

void DrawTestPoint(TDraw& draw, const TGDNode& n)
{
    Canvas& c = *draw.GetCanvas();
    const TRect box = TextBlock(draw, n);
    const TColor penColor = c.pen.color;
    const TColor brushColor = c.brush.color;
    c.brush.color = kTestPointFill;
    c.FillRect(box);
    c.pen.color = penColor;
    c.brush.color = brushColor;
    c.pen.width = 1;
    c.DrawTextBox(box, n.text);
}

}  // namespace

// ---- TSchematicPainter -------------------------------------------------------------------

void TSchematicPainter::Attach(TDraw& draw)
{
    draw.padColor = TPainterPadColor{this};
}

TSchematicPainter* TSchematicPainter::Of(const TDraw& draw)
{
    const auto* callback = draw.padColor.target<TPainterPadColor>();
    return callback ? callback->painter : nullptr;
}

TColor TSchematicPainter::PadColor(int padIndex) const
{
    if (sidePanelPage != kAnalysisPage) return kPinLibraryColor;
    if (!component || padIndex < 0 || padIndex >= static_cast<int>(component->pins.size()))
        return kPinNoSignalColor;
    const int mark = component->pins[static_cast<size_t>(padIndex)].mark;
    if (mark == 0) return kPinGoodColor;
    return mark > 0 ? kPinBadColor : kPinNoSignalColor;
}

// ---- Painting ----------------------------------------------------------------------------

void FormPaint(TDraw& draw, graph& g, const TPaintOptions& options)
{
    DrawGrid(draw, options);
    DrawAll(draw, g, options);
}

void DrawAll(TDraw& draw, graph& g, const TPaintOptions& options)
{
    if (TSchematicPainter* painter = TSchematicPainter::Of(draw))
        painter->sidePanelPage = options.sidePanelPage;
    for (int i = 1; i <= g.NodeCount(); ++i) DrawNode(draw, g, *g.NodeAt(i));
    for (int i = 1; i <= g.EdgeCount(); ++i) DrawEdge(draw, *g.EdgeAt(i), false);
}

void DrawGrid(TDraw& draw, const TPaintOptions& options)
{
    Canvas* canvas = draw.GetCanvas();
    const TSettings& settings = draw.Settings();
    if (!canvas || !settings.grid || !options.gridToggle) return;
    const double zoom = draw.zoom;
    if (!(zoom > 0) || draw.gridStep <= 0) return;

    // Never denser than one line per 8 pixels: thin out by fives.
    long long b = draw.gridStep;
    while (8 > b * zoom) {
        b *= 5;
        if (b > kMaxGridSpacing) return;
    }
    const bool thinned = b != draw.gridStep;
    const long long c = 5 * b;
    const double step = static_cast<double>(b);
    long long x0 = TruncToInt(draw.scroll.x / zoom - step);
    long long y0 = TruncToInt(draw.scroll.y / zoom - step);
    const long long x1 = TruncToInt(static_cast<double>(x0) + options.width / zoom + 2 * step);
    const long long y1 = TruncToInt(static_cast<double>(y0) + options.height / zoom + 2 * step);
    x0 -= x0 % b;
    y0 -= y0 % b;

    Canvas& cv = *canvas;
    cv.pen.style = TPenStyle::Solid;
    const auto screen = [&](long long x, long long y) {
        return draw.WorldToScreen(static_cast<int>(x), static_cast<int>(y));
    };
    if (settings.gridLine) {
        cv.pen.width = 1;
        const auto colour = [&](long long v) {
            return !thinned && v % c == 0 ? kGridMajorColor : kGridMinorColor;
        };
        for (long long x = x0; x < x1; x += b) {
            cv.pen.color = colour(x);
            const TPoint a = screen(x, y0);
            const TPoint e = screen(x, y1);
            cv.MoveTo(a.x, a.y);
            cv.LineTo(e.x, e.y);
        }
        for (long long y = y0; y < y1; y += b) {
            cv.pen.color = colour(y);
            const TPoint a = screen(x0, y);
            const TPoint e = screen(x1, y);
            cv.MoveTo(a.x, a.y);
            cv.LineTo(e.x, e.y);
        }
    } else {
        cv.pen.width = 3;
        for (long long x = x0; x < x1; x += b) {
            for (long long y = y0; y < y1; y += b) {
                cv.pen.color = x % c == 0 && y % c == 0 ? kGridMajorColor : kGridMinorColor;
                const TPoint s = screen(x, y);
                cv.MoveTo(s.x, s.y);
                cv.LineTo(s.x, s.y);
            }
        }
    }
}

void DrawNode(TDraw& draw, const graph& g, node& v)
{
    Canvas* canvas = draw.GetCanvas();
    if (!canvas) return;
    const TGDNode& n = v.Element();
    // The dotted pen is the only mark of a selected node.
    canvas->pen.style = g.selection.Contains(&v) ? TPenStyle::Dot : TPenStyle::Solid;
    switch (n.type) {
    case kNodeComponent: DrawComponent(draw, n); break;
    case kNodeText: {
        const TRect box = TextBlock(draw, n);
        canvas->DrawTextBox(box, n.text);
        break;
    }
    case kNodePage:
        if (draw.pageFrames) DrawPage(draw, n);
        break;
    case kNodeTestPoint:
        if (draw.Settings().tp) DrawTestPoint(draw, n);
        break;
    default: break;  // part-list entries are never drawn
    }
}

TPoint PinPosition(const TDraw& draw, const TGDNode& component, int pin)
{
    TPoint p{component.x, component.y};
    if (component.type != kNodeComponent) return p;
    const TPoint offset =
        PadOffset(ArticleSymbol(draw.Symbols(), component.id, component.r()), pin);
    return {p.x + offset.x, p.y + offset.y};
}

void Prepare(const TDraw& draw, edge& e)
{
    TGDEdge& cable = e.Element();
    const int last = std::clamp(cable.pointCount, 2, kMaxCablePoints) - 1;
    if (e.from) cable.points[0] = PinPosition(draw, e.from->Element(), cable.fromPin);
    if (e.to) {
        const TGDNode& end = e.to->Element();
        cable.points[static_cast<size_t>(last)] =
            cable.IsTestPointLink() ? TPoint{end.x, end.y} : PinPosition(draw, end, cable.toPin);
    }
}

void DrawEdge(TDraw& draw, edge& e, bool straighten)
{
    TGDEdge& cable = e.Element();
    const TSettings& settings = draw.Settings();
    Canvas* canvas = draw.GetCanvas();
    if (canvas) {
        canvas->pen.mode = TPenMode::Copy;
        canvas->pen.style = TPenStyle::Solid;
        canvas->pen.width =
            draw.zoom > 10 ? cable.penWidth * 10 : TruncToInt(cable.penWidth * draw.zoom);
    }
    Prepare(draw, e);

    const int count = std::clamp(cable.pointCount, 2, kMaxCablePoints);
    if (straighten && draw.ortho && count > 2) {
        TPoint& p = cable.points[static_cast<size_t>(count - 2)];
        const TPoint& l = cable.points[static_cast<size_t>(count - 1)];
        const long long dx = std::abs(static_cast<long long>(l.x) - p.x);
        const long long dy = std::abs(static_cast<long long>(l.y) - p.y);
        if (dy > dx)
            p.x = l.x;
        else
            p.y = l.y;
    }
    if (!canvas) return;

    if (cable.IsTestPointLink()) {
        if (!settings.tp) return;
        canvas->pen.color = SettingColor(settings.edgeColorTP);
        draw.DrawPolyline(count, cable.points.data());
        return;
    }
    canvas->pen.color = SettingColor(cable.id == settings.cable ? settings.edgeColorStd
                                                                : settings.edgeColorAlt);
    draw.DrawPolyline(count, cable.points.data());
    if (settings.edgeLabel) {
        const TPoint m = TDraw::Midpoint(cable.points[0].x, cable.points[0].y, cable.points[1].x,
                                         cable.points[1].y);
        draw.DrawCenteredText(FormatReal(cable.length), m.x, m.y);
    }
}

// ---- What a paint covers ----------------------------------------------------------------------

namespace {

// A canvas that draws nothing and only widens a rectangle around everything it is asked to
// draw. Texts are measured from the font height with room to spare, since no font is at hand.
class TBoundsCanvas : public Canvas {
public:
    TRect bounds;

    void MoveTo(int x, int y) override { Add(x, y, x + 1, y + 1); }
    void LineTo(int x, int y) override { Add(x, y, x + 1, y + 1); }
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
        // No face is wider than its height per character, and a line is never taller than
        // one and a half heights.
        const int h = std::max(font.height, 1);
        return {static_cast<int>(text.size()) * h + 2, h + h / 2 + 2};
    }
    TRect MeasureTextBox(const TRect& r, const std::string& text) override
    {
        int lines = 1;
        size_t longest = 0;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n') {
                longest = std::max(longest, i - start);
                start = i + 1;
                if (i < text.size()) ++lines;
            }
        }
        const TSize s = TextExtent(std::string(longest, 'W'));
        return {r.left, r.top, r.left + s.cx, r.top + s.cy * lines};
    }
    void DrawTextBox(const TRect& r, const std::string& text) override
    {
        const TRect m = MeasureTextBox(r, text);
        AddBox(m.left, m.top, m.right, m.bottom);
    }
    void SetClip(const TRect*) override {}

private:
    void AddBox(int x1, int y1, int x2, int y2)
    {
        Add(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }
    void Add(int l, int t, int r, int b)
    {
        // Thick pens reach beyond the geometry by half their width.
        const int m = pen.width / 2 + 1;
        bounds = UniteRects(bounds, TRect{l - m, t - m, r + m, b + m});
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

TRect NodeScreenBounds(const TDraw& view, const graph& g, node& v)
{
    return PaintedBounds(view, [&](TDraw& draw) { DrawNode(draw, g, v); });
}

TRect EdgeScreenBounds(const TDraw& view, edge& e)
{
    return PaintedBounds(view, [&](TDraw& draw) { DrawEdge(draw, e, false); });
}

// ---- Fitting the view ----------------------------------------------------------------------

void ZoomAll(TDraw& draw, const graph& g, const node* page, const TRect& area)
{
    if (g.NodeCount() == 0) return;
    const long long w = area.Width();
    const long long h = area.Height();
    if (w <= 0 || h <= 0) return;

    double factor = 1.0;
    long long minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (page) {
        const TGDNode& p = page->Element();
        const TPoint size = PageSize(p);
        minX = p.x;
        minY = p.y;
        maxX = static_cast<long long>(p.x) + size.x;
        maxY = static_cast<long long>(p.y) + size.y;
    } else {
        factor = 0.9;
        bool any = false;
        for (int i = 1; i <= g.NodeCount(); ++i) {
            const TGDNode& n = g.NodeAt(i)->Element();
            if (n.type != kNodeComponent && n.type != kNodeText && n.type != kNodeTestPoint)
                continue;
            if (!any) {
                minX = maxX = n.x;
                minY = maxY = n.y;
                any = true;
            }
            minX = std::min<long long>(minX, n.x);
            maxX = std::max<long long>(maxX, n.x);
            minY = std::min<long long>(minY, n.y);
            maxY = std::max<long long>(maxY, n.y);
        }
        if (!any) return;
    }
    const long long cx = minX + (maxX - minX) / 2;
    const long long cy = minY + (maxY - minY) / 2;
    if (maxX == minX || maxY == minY)
        draw.zoom = 1.0;
    else
        draw.zoom = std::min(factor * static_cast<double>(h) / static_cast<double>(maxY - minY),
                             factor * static_cast<double>(w) / static_cast<double>(maxX - minX));
    draw.scroll.x = TruncToInt(static_cast<double>(cx) * draw.zoom - static_cast<double>(w / 2) -
                               area.left);
    draw.scroll.y = TruncToInt(static_cast<double>(cy) * draw.zoom - static_cast<double>(h / 2) -
                               area.top);
    draw.UpdateFont();
}

}  // namespace cavora
