/*
 * Paints the schematic onto a TDraw's canvas: the grid, then every node (component symbols, texts,
 * page frames, test points), then every cable with its length label. A paint of part of the window
 * clips to the dirty rectangle and uses TPaintCulling to leave out components and cable parts
 * wholly outside it. In their place it applies their effect on the canvas, so later elements find
 * the pen as a full paint leaves it. TSymbolCacheScope gives one paint one symbol cache.
 * TSchematicPainter reaches the drawing through the TDraw's padColor callback and colours pins by
 * the side panel page that DrawAll records. Cable ends are moved onto their pins by Prepare before
 * each cable is drawn, and ZoomAll fits zoom and scroll to the drawing or to one page.
 */
#include "editor/Painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "app/Settings.h"
#include "editor/Modes.h"
#include "editor/PaintBounds.h"
#include "signals/PinSignals.h"
#include "symbols/SymbolSource.h"
#include "text/NumberFormat.h"

namespace cavora {

namespace {

// A component whose overload is non-zero is drawn in red, any other in black.
constexpr TColor kOverloadColor = kColorRed;
constexpr TColor kComponentColor = kColorBlack;
constexpr TColor kTestPointFill = kColorGray;
constexpr TColor kPinLibraryColor = kColorGray;
constexpr TColor kPinGoodColor = kColorGreen;
constexpr TColor kPinBadColor = kColorRed;
constexpr TColor kPinNoSignalColor = kColorGray;
// Thinning the grid stops here; a view that needs more shows no grid.
constexpr long long kMaxGridSpacing = 1LL << 30;

// The callback a painter gives its window's TDraw; its type lets the painting functions find
// the painter again.
struct TPainterPadColor {
    // Of reads this pointer back through the std::function's target, so the painter needs no other
    // link to the TDraw.
    TSchematicPainter* painter = nullptr;
    TColor operator()(int padIndex, int padCode) const
    {
        return painter->PadColor(padIndex, padCode);
    }
};

// Settings keep colours as plain ints; they are cast unchanged.
TColor SettingColor(int value)
{
    return static_cast<TColor>(value);
}

// Width and height of a page frame in world units: portrait when r is non-zero.
TPoint PageSize(const TGDNode& page)
{
    // With q = 1 the frame is 262 by 200 world units when r is 0, and 200 by 262 otherwise.
    const int32_t shortSide = TruncToInt(200 * page.q);
    const int32_t longSide = TruncToInt(262 * page.q);
    return page.r() != 0 ? TPoint{shortSide, longSide} : TPoint{longSide, shortSide};
}

// The block of a text or test-point name, its top-left corner on the node's position.
TRect TextBlock(TDraw& draw, const TGDNode& n)
{
    // A zero-size rectangle at the node's screen point, which MeasureTextBox grows to the text's
    // extent.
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
    // A 32 by 16 world-unit box centred on the node.
    const TPoint a = draw.WorldToScreen(n.x - kUnknownHalfWidth, n.y - kUnknownHalfHeight);
    const TPoint b = draw.WorldToScreen(n.x + kUnknownHalfWidth, n.y + kUnknownHalfHeight);
    // The brush style is restored so the hollow outline does not change what later figures are
    // filled with.
    const TBrushStyle style = c.brush.style;
    c.brush.style = TBrushStyle::Clear;
    c.Rectangle(a.x, a.y, b.x, b.y);
    c.brush.style = style;
    draw.DrawCenteredText(kUnknownArticleLabel, n.x, n.y);
}

// The label of a component whose article has no name.
const std::string& NoLabel()
{
    static const std::string label = "?";
    return label;
}

// With culling, a component wholly outside the dirty rectangle is not drawn; the canvas is
// left as drawing it would have left it.
void DrawComponent(TDraw& draw, const TGDNode& n, TPaintCulling* culling)
{
    Canvas& c = *draw.GetCanvas();
    // Set before the symbol is drawn, so figures the symbol draws without setting a pen take this
    // colour.
    c.pen.color = n.overload != 0 ? kOverloadColor : kComponentColor;
    // PadColor, called while the symbol's pads are drawn, reads the pins of this component.
    if (TSchematicPainter* painter = TSchematicPainter::Of(draw)) painter->component = &n;
    ISymbolSource* symbols = draw.Symbols();
    std::optional<std::string> readName;
    const std::optional<std::string>* name = &readName;
    // The paint's cache answers the name when there is one; otherwise the name is read from the
    // source for this component alone.
    if (TSymbolCache* cache = draw.SymbolCache())
        name = &cache->Name(n.id);
    else if (symbols)
        readName = symbols->ArticleName(n.id);
    // With a symbol source and no name, the article is unknown and only the placeholder box is
    // drawn; without a source, drawing goes on.
    if (symbols && !*name) {
        DrawUnknownComponent(draw, n);
        return;
    }
    std::string holder;
    const std::string_view code = draw.Article(n.id, n.r(), holder);
    // An empty name is shown as "?".
    const std::string& label = *name && !(*name)->empty() ? **name : NoLabel();
    if (culling) {
        // The skipped symbol's effect is applied so the canvas is left as drawing it would have
        // left it.
        if (const TSymbolEffect* skipped = culling->SkippedSymbol(n, code, label)) {
            draw.ApplySymbolEffect(*skipped, n.x, n.y);
            return;
        }
    }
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
    // The frame is drawn hollow; the label box after it is filled.
    c.brush.style = TBrushStyle::Solid;
    const TPoint la = draw.WorldToScreen(n.x + 10, n.y - 8);
    const TPoint lb = draw.WorldToScreen(n.x + 60, n.y + 8);
    c.Rectangle(la.x, la.y, lb.x, lb.y);
    // The label is centred at x + 35, the middle of the label box spanning x + 10 to x + 60.
    draw.DrawCenteredText("PAGINA " + std::to_string(n.id), n.x + 35, n.y);
}

void DrawTestPoint(TDraw& draw, const TGDNode& n)
{
    Canvas& c = *draw.GetCanvas();
    const TRect box = TextBlock(draw, n);
    // The pen and brush colours are saved around the gray fill and restored before the text is
    // written; the pen width is set to 1 and not restored.
    const TColor penColor = c.pen.color;
    const TColor brushColor = c.brush.color;
    c.brush.color = kTestPointFill;
    c.FillRect(box);
    c.pen.color = penColor;
    c.brush.color = brushColor;
    c.pen.width = 1;
    c.DrawTextBox(box, n.text);
}

// The symbols of one paint come from one cache, unless the caller's paint has set one.
class TSymbolCacheScope {
public:
    explicit TSymbolCacheScope(TDraw& draw) : draw_(draw)
    {
        // A cache set by the caller is kept, and the destructor clears only a cache this scope
        // made. FormPaint's scope is therefore the one DrawAll's finds.
        if (draw.SymbolCache()) return;
        cache_.emplace(draw.Symbols());
        draw.SetSymbolCache(&*cache_);
    }
    ~TSymbolCacheScope()
    {
        if (cache_) draw_.SetSymbolCache(nullptr);
    }
    TSymbolCacheScope(const TSymbolCacheScope&) = delete;
    TSymbolCacheScope& operator=(const TSymbolCacheScope&) = delete;

private:
    TDraw& draw_;
    std::optional<TSymbolCache> cache_;
};

bool HasDirty(const TPaintOptions& options)
{
    // True only for a non-empty dirty rectangle; an empty one means the whole window is painted.
    return options.dirty.right > options.dirty.left && options.dirty.bottom > options.dirty.top;
}

// A paint of part of the window draws nothing outside it; the clip stays for what the window
// draws over the drawing afterwards.
void ClipToDirty(Canvas& canvas, const TPaintOptions& options)
{
    if (HasDirty(options)) canvas.SetClip(&options.dirty);
}

// Which nodes are selected, answered without a walk through the selection for each node: a
// drawing with everything selected would otherwise paint in quadratic time.
class TSelectedNodes {
public:
    explicit TSelectedNodes(const graph& g) : g_(g)
    {
        // The hash set is built only for more than 16 selected nodes. Contains chooses by whether
        // it is empty: a short selection is searched directly.
        if (g.selection.Count() > kShortSelection)
            set_.insert(g.selection.begin(), g.selection.end());
    }
    bool Contains(const node& v) const
    {
        return set_.empty() ? g_.selection.Contains(&v) : set_.count(&v) != 0;
    }

private:
    static constexpr int kShortSelection = 16;
    const graph& g_;
    std::unordered_set<const node*> set_;
};

void PaintNode(TDraw& draw, bool selected, node& v, TPaintCulling* culling)
{
    Canvas* canvas = draw.GetCanvas();
    if (!canvas) return;
    const TGDNode& n = v.Element();
    // The dotted pen is the only mark of a selected node.
    canvas->pen.style = selected ? TPenStyle::Dot : TPenStyle::Solid;
    // Only components are left out of a partial paint: the other kinds are few, and drawing
    // them whole keeps the canvas as a full paint leaves it.
    switch (n.type) {
    case kNodeComponent: DrawComponent(draw, n, culling); break;
    case kNodeText: {
        const TRect box = TextBlock(draw, n);
        canvas->DrawTextBox(box, n.text);
        break;
    }
    case kNodePage:
        if (draw.pageFrames) DrawPage(draw, n);
        break;
    case kNodeTestPoint:
        // Test points are drawn only while the tp setting is on; their links are hidden by the
        // same setting in PaintEdge.
        if (draw.Settings().tp) DrawTestPoint(draw, n);
        break;
    default: break;  // part-list entries are never drawn
    }
}

void PaintEdge(TDraw& draw, edge& e, bool straighten, const TPaintCulling* culling,
               TLengthLabel& labels)
{
    TGDEdge& cable = e.Element();
    const TSettings& settings = draw.Settings();
    Canvas* canvas = draw.GetCanvas();
    if (canvas) {
        canvas->pen.mode = TPenMode::Copy;
        canvas->pen.style = TPenStyle::Solid;
        canvas->pen.width = draw.PenWidth(cable.penWidth);
    }
    // The end points are moved onto their pins before they are straightened or drawn.
    Prepare(draw, e);

    const int count = std::clamp(cable.pointCount, 2, kMaxCablePoints);
    // Straightening moves the next-to-last point so the last segment is horizontal or vertical.
    // For example, (0,0) before (10,3) gives dx 10 and dy 3, so the point becomes (0,3).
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
    // Without a canvas the cable's points are still prepared and straightened.
    if (!canvas) return;

    const bool link = cable.IsTestPointLink();
    if (link && !settings.tp) return;
    // Test-point links take their own colour. Other cables take the standard colour when their id
    // equals the cable setting, and the alternative one otherwise.
    if (link)
        canvas->pen.color = SettingColor(settings.edgeColorTP);
    else
        canvas->pen.color = SettingColor(cable.id == settings.cable ? settings.edgeColorStd
                                                                    : settings.edgeColorAlt);
    const TCableVisibility visible =
        culling ? culling->VisibleCable(e, labels) : TCableVisibility{true, true};
    // A line outside the dirty rectangle is not drawn, but its effect on the canvas is applied.
    if (!visible.line)
        draw.ApplyPolylineEffect(count);
    else if (culling)
        draw.DrawPolyline(count, cable.points.data(), culling->Dirty());
    else
        draw.DrawPolyline(count, cable.points.data());
    // The label sits on the midpoint of the first segment, where LabelBox in PaintBounds places
    // it.
    if (visible.label && !link && settings.edgeLabel) {
        const TPoint m = TDraw::Midpoint(cable.points[0].x, cable.points[0].y, cable.points[1].x,
                                         cable.points[1].y);
        draw.DrawCenteredText(labels.Of(cable.length), m.x, m.y);
    }
}

}  // namespace

// ---- TSchematicPainter -------------------------------------------------------------------

void TSchematicPainter::Attach(TDraw& draw)
{
    // Replaces any earlier padColor callback on this TDraw.
    draw.padColor = TPainterPadColor{this};
}

TSchematicPainter* TSchematicPainter::Of(const TDraw& draw)
{
    // Null when padColor is empty or holds any other callable, so painting functions then work
    // without a painter.
    const auto* callback = draw.padColor.target<TPainterPadColor>();
    return callback ? callback->painter : nullptr;
}

TColor TSchematicPainter::PadColor(int padIndex, int padCode) const
{
    // On the library page every pin is gray. On the analysis page a mark of 0 is green, a positive
    // mark red and a negative mark gray.
    if (sidePanelPage != kPageAnalysis) return kPinLibraryColor;
    if (!component || padIndex < 0 || padIndex >= static_cast<int>(component->pins.size()))
        return kPinNoSignalColor;
    // Judged by the rows its list on the analysis page shows, so that the two agree.
    const int mark =
        PinShownMark(component->pins[static_cast<size_t>(padIndex)], IsOpticalPad(padCode));
    if (mark == 0) return kPinGoodColor;
    return mark > 0 ? kPinBadColor : kPinNoSignalColor;
}

// ---- Painting ----------------------------------------------------------------------------

void FormPaint(TDraw& draw, graph& g, const TPaintOptions& options)
{
    // This scope is opened before the grid and nodes are drawn, so DrawAll reuses its cache.
    const TSymbolCacheScope symbols(draw);
    DrawGrid(draw, options);
    DrawAll(draw, g, options);
}

void DrawAll(TDraw& draw, graph& g, const TPaintOptions& options)
{
    // Recorded before any symbol is drawn, because PadColor reads it while pads are drawn.
    if (TSchematicPainter* painter = TSchematicPainter::Of(draw))
        painter->sidePanelPage = options.sidePanelPage;
    const TSymbolCacheScope symbols(draw);
    Canvas* canvas = draw.GetCanvas();
    if (canvas) ClipToDirty(*canvas, options);
    std::optional<TPaintCulling> culling;
    // Culling happens only with a canvas and a non-empty dirty rectangle; otherwise everything is
    // drawn.
    if (canvas && HasDirty(options)) culling.emplace(draw, options.dirty);
    TPaintCulling* cull = culling ? &*culling : nullptr;
    const TSelectedNodes selected(g);
    // Nodes are numbered from 1. All nodes are drawn before any cable, so cables lie over
    // components.
    for (int i = 1; i <= g.NodeCount(); ++i) {
        node& v = *g.NodeAt(i);
        PaintNode(draw, options.showSelection && selected.Contains(v), v, cull);
    }
    // One label cache serves all cables, so consecutive cables of equal length reuse one formatted
    // text.
    TLengthLabel labels;
    for (int i = 1; i <= g.EdgeCount(); ++i) PaintEdge(draw, *g.EdgeAt(i), false, cull, labels);
}

void DrawGrid(TDraw& draw, const TPaintOptions& options)
{
    Canvas* canvas = draw.GetCanvas();
    const TSettings& settings = draw.Settings();
    if (!canvas || !settings.grid || !options.gridToggle) return;
    const double zoom = draw.zoom;
    // The negated test also turns away a zoom that is NaN.
    if (!(zoom > 0) || draw.gridStep <= 0) return;

    // Never denser than one line per 8 pixels: thin out by fives.
    long long b = draw.gridStep;
    // With a grid step of 10 and zoom 0.1, b goes 10, 50, 250: 250 × 0.1 = 25 is the first spacing
    // of at least 8 pixels.
    while (8 > b * zoom) {
        b *= 5;
        if (b > kMaxGridSpacing) return;
    }
    // After thinning, every line of the line grid takes the minor colour.
    const bool thinned = b != draw.gridStep;
    const long long c = 5 * b;
    const double step = static_cast<double>(b);
    // The range starts one step before the view's top-left corner and spans the view plus two
    // steps, so partly visible cells are covered.
    long long x0 = TruncToInt(draw.scroll.x / zoom - step);
    long long y0 = TruncToInt(draw.scroll.y / zoom - step);
    const long long x1 = TruncToInt(static_cast<double>(x0) + options.width / zoom + 2 * step);
    const long long y1 = TruncToInt(static_cast<double>(y0) + options.height / zoom + 2 * step);
    // The start is aligned to a multiple of b. For a negative start, % keeps the sign: -130 with b
    // = 50 becomes -100, which lies within the step subtracted above.
    x0 -= x0 % b;
    y0 -= y0 % b;

    Canvas& cv = *canvas;
    ClipToDirty(cv, options);
    cv.pen.style = TPenStyle::Solid;
    const auto screen = [&](long long x, long long y) {
        return draw.WorldToScreen(static_cast<int>(x), static_cast<int>(y));
    };
    // A line outside the dirty rectangle only moves the pen to where drawing it would leave
    // it.
    const bool partial = HasDirty(options);
    // The pen always ends at e. A line that misses the dirty rectangle only moves there.
    const auto line = [&](TPoint a, TPoint e) {
        cv.MoveTo(a.x, a.y);
        if (!partial || RectsMeet(SegmentBox(a, e, cv.pen.width), options.dirty))
            cv.LineTo(e.x, e.y);
        else
            cv.MoveTo(e.x, e.y);
    };
    if (settings.gridLine) {
        cv.pen.width = 1;
        const auto colour = [&](long long v) {
            // Without thinning, every fifth line is major.
            return !thinned && v % c == 0 ? kGridMajorColor : kGridMinorColor;
        };
        for (long long x = x0; x < x1; x += b) {
            cv.pen.color = colour(x);
            line(screen(x, y0), screen(x, y1));
        }
        for (long long y = y0; y < y1; y += b) {
            cv.pen.color = colour(y);
            line(screen(x0, y), screen(x1, y));
        }
    } else {
        // Dots are zero-length lines drawn with a 3-pixel pen.
        cv.pen.width = 3;
        for (long long x = x0; x < x1; x += b) {
            for (long long y = y0; y < y1; y += b) {
                // A dot is major only where both coordinates are multiples of five steps.
                cv.pen.color = x % c == 0 && y % c == 0 ? kGridMajorColor : kGridMinorColor;
                const TPoint s = screen(x, y);
                line(s, s);
            }
        }
    }
}

void DrawNode(TDraw& draw, const graph& g, node& v)
{
    // Unlike DrawAll, there is no culling, and the selection is asked directly.
    PaintNode(draw, g.selection.Contains(&v), v, nullptr);
}

TPoint PinPosition(const TDraw& draw, const TGDNode& component, int pin)
{
    TPoint p{component.x, component.y};
    // A node that is not a component gives its own position for any pin.
    if (component.type != kNodeComponent) return p;
    std::string holder;
    const TPoint offset = PadOffset(draw.Article(component.id, component.r(), holder), pin);
    return {p.x + offset.x, p.y + offset.y};
}

void Prepare(const TDraw& draw, edge& e)
{
    TGDEdge& cable = e.Element();
    // The point count is clamped to 2 to kMaxCablePoints, so the last index is always within
    // points.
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
    // Each call formats its label afresh.
    TLengthLabel label;
    PaintEdge(draw, e, straighten, nullptr, label);
}

// ---- Fitting the view ----------------------------------------------------------------------

void ZoomAll(TDraw& draw, const graph& g, const node* page, const TRect& area,
             std::optional<TZoomBounds> bounds)
{
    // An empty graph or an empty area leaves the view unchanged.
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
        // Fitting to the nodes leaves a tenth of the area as margin; a page fills it exactly.
        factor = 0.9;
        bool any = false;
        for (int i = 1; i <= g.NodeCount(); ++i) {
            const TGDNode& n = g.NodeAt(i)->Element();
            // Only components, texts and test points count; page frames and part-list entries do
            // not.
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
    // A zero extent on either axis gives zoom 1. Nodes over x 0 to 1000 and y 0 to 500 in an 800
    // by 600 area give min(0.9 × 600 / 500, 0.9 × 800 / 1000) = 0.72.
    if (maxX == minX || maxY == minY)
        draw.zoom = 1.0;
    else
        draw.zoom = std::min(factor * static_cast<double>(h) / static_cast<double>(maxY - minY),
                             factor * static_cast<double>(w) / static_cast<double>(maxX - minX));
    if (bounds) draw.zoom = std::clamp(draw.zoom, bounds->min, bounds->max);
    // The centre is scrolled to the area's middle. With cx 500, zoom 0.72 and width 800, scroll.x
    // is 360 − 400 − area.left.
    draw.scroll.x = TruncToInt(static_cast<double>(cx) * draw.zoom - static_cast<double>(w / 2) -
                               area.left);
    draw.scroll.y = TruncToInt(static_cast<double>(cy) * draw.zoom - static_cast<double>(h / 2) -
                               area.top);
    // The font follows the new zoom.
    draw.UpdateFont();
}

}  // namespace cavora
