// Painting a 2,000-component network into a 1920x1080 image as the document window paints it:
// the whole drawing, the same primitives replayed with plain QPainter calls as the yardstick
// (no library, no model), and the partial repaints of one step of dragging a component and of
// a rubber band. Also the read of the same document from its text.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QStaticText>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Settings.h"
#include "editor/Painter.h"
#include "library/Library.h"
#include "model/DocumentText.h"
#include "symbols/Draw.h"
#include "symbols/SymbolSource.h"
#include "ui/symbols/QtCanvas.h"

using namespace cavora;

namespace {

// Supplied articles: a line amplifier, a two-way splitter, the coaxial cable.
constexpr int kAmplifier = 120;
constexpr int kSplitter = 140;
constexpr int kCoax = 200;
constexpr int kImageWidth = 1920;
constexpr int kImageHeight = 1080;
// One drag step moves the component by one grid step, back and forth.
constexpr int kDragStep = 8;
// The rubber band grows and shrinks by this many pixels per step.
constexpr int kBandStep = 6;

TLibrary& SuppliedLibrary()
{
    static TLibrary library;
    if (!library.IsOpen() && !library.Open(CAVORA_BUILD_DIR "/Data/library.idb"))
        throw std::runtime_error(library.Error());
    return library;
}

// A tree of splitters laid out on a grid, each joined to its parent with a bent cable.
std::string NetworkText(int components)
{
    TLibrary& lib = SuppliedLibrary();
    graph g;
    auto add = [&](int article, int i) {
        auto el = std::make_unique<TGDNode>(kNodeComponent, (i % 50) * 96, (i / 50) * 96,
                                            article, "");
        el->ResetPins(lib.PinCount(article).value_or(0));
        return g.AddNode(std::move(el));
    };
    std::deque<std::pair<node*, int>> free{{add(kAmplifier, 0), 2}};
    for (int i = 1; i < components && !free.empty(); ++i) {
        auto [from, pin] = free.front();
        free.pop_front();
        node* s = add(kSplitter, i);
        const TPoint bend[3] = {{}, {s->Element().x, from->Element().y + 48}, {}};
        g.AddEdge(from, s, std::make_unique<TGDEdge>(pin, 1, 3, bend, 12.5, kCoax));
        from->Element().pins[static_cast<size_t>(pin - 1)].state = kPinConnected;
        s->Element().pins[0].state = kPinConnected;
        for (int out = 2; out <= static_cast<int>(s->Element().pins.size()); ++out)
            free.push_back({s, out});
    }
    return DocumentText(g, "Banco di prova", "");
}

std::unique_ptr<graph> ReadNetwork(const std::string& text)
{
    TReadContext context;
    context.pinCount = [](int id) { return SuppliedLibrary().PinCount(id); };
    auto g = std::make_unique<graph>(MakeGraphReader(context));
    g->Read(text);
    return g;
}

// The document window's view of the generated network: the whole drawing in view, as opening
// a document leaves it.
struct TScene {
    explicit TScene(int components)
        : g(ReadNetwork(NetworkText(components))),
          symbols(SuppliedLibrary()),
          image(kImageWidth, kImageHeight, QImage::Format_ARGB32_Premultiplied),
          draw(nullptr, settings, &symbols),
          painter(draw)
    {
        LoadSettingsFromLibrary(settings, SuppliedLibrary().Options());
        // Reading selects what it read; an opened document starts with nothing selected.
        g->selection.Clear();
        options.width = image.width();
        options.height = image.height();
        ZoomAll(draw, *g, nullptr, TRect{0, 0, image.width(), image.height()});
    }

    // What the window's paint event does for its dirty rectangle (empty: everything): the
    // drawing, then what the editor draws over it.
    void Paint(const TRect& dirty, Canvas* canvas = nullptr,
               const std::function<void(TDraw&)>& overlay = {})
    {
        QPainter p(&image);
        const QRect area = dirty.right > dirty.left
                               ? QRect(dirty.left, dirty.top, dirty.Width(), dirty.Height())
                               : image.rect();
        p.setClipRect(area);
        p.fillRect(area, Qt::white);
        QtCanvas qtCanvas(p);
        draw.SetCanvas(canvas ? canvas : &qtCanvas);
        options.dirty = dirty;
        FormPaint(draw, *g, options);
        if (overlay) overlay(draw);
        draw.SetCanvas(nullptr);
    }

    std::unique_ptr<graph> g;
    TSettings settings;
    TLibrarySymbolSource symbols;
    QImage image;
    TDraw draw;
    TSchematicPainter painter;
    TPaintOptions options;
};

// ---- The yardstick: the same primitives with plain QPainter calls -----------------------------

enum class TPrimitiveKind { Line, Polyline, Rectangle, FillRect, Ellipse, Text, TextBox };

// One primitive of a paint with the pen, brush and font in force, in the painter's terms.
struct TPrimitive {
    TPrimitiveKind kind;
    QPoint a;
    QPoint b;
    QRect rect;
    QRect fill;  // a rectangle without outline fills all of its span
    QPolygon polygon;
    int text = -1;  // index into the recorded texts
    TPen pen;
    TBrush brush;
    TFont font;
};

// Records every primitive a paint issues while a QtCanvas on a scratch image measures the
// texts, so that the records place them exactly where the window does.
class TRecorder : public QtCanvas {
public:
    explicit TRecorder(QPainter& scratch) : QtCanvas(scratch) {}

    void MoveTo(int x, int y) override
    {
        position_ = QPoint(x, y);
        QtCanvas::MoveTo(x, y);
    }
    void LineTo(int x, int y) override
    {
        Add(TPrimitiveKind::Line).b = QPoint(x, y);
        position_ = QPoint(x, y);
        QtCanvas::LineTo(x, y);
    }
    void Polyline(const std::vector<TPoint>& points) override
    {
        TPrimitive& p = Add(TPrimitiveKind::Polyline);
        for (const TPoint& q : points) p.polygon << QPoint(q.x, q.y);
        QtCanvas::Polyline(points);
    }
    void Rectangle(int x1, int y1, int x2, int y2) override
    {
        TPrimitive& p = Add(TPrimitiveKind::Rectangle);
        p.rect = Box(x1, y1, x2, y2);
        p.fill = QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
        QtCanvas::Rectangle(x1, y1, x2, y2);
    }
    void FillRect(const TRect& r) override
    {
        Add(TPrimitiveKind::FillRect).rect = QRect(r.left, r.top, r.Width(), r.Height());
        QtCanvas::FillRect(r);
    }
    void Ellipse(int x1, int y1, int x2, int y2) override
    {
        Add(TPrimitiveKind::Ellipse).rect = Box(x1, y1, x2, y2);
        QtCanvas::Ellipse(x1, y1, x2, y2);
    }
    void TextOut(int x, int y, const std::string& text) override
    {
        const TSize size = TextExtent(text);
        TPrimitive& p = Add(TPrimitiveKind::Text);
        p.rect = QRect(x, y, size.cx, size.cy);
        p.text = Text(text);
        QtCanvas::TextOut(x, y, text);
    }
    void DrawTextBox(const TRect& r, const std::string& text) override
    {
        TPrimitive& p = Add(TPrimitiveKind::TextBox);
        p.rect = QRect(r.left, r.top, r.Width(), r.Height());
        p.text = Text(text);
        QtCanvas::DrawTextBox(r, text);
    }

    std::vector<TPrimitive> primitives;
    std::vector<QString> texts;

private:
    // The primitives' corner convention: the outline runs inside [x1, x2) x [y1, y2), so
    // QPainter is given the rectangle one pixel smaller (never below nothing).
    static QRect Box(int x1, int y1, int x2, int y2)
    {
        return QRect(std::min(x1, x2), std::min(y1, y2), std::max(0, std::abs(x2 - x1) - 1),
                     std::max(0, std::abs(y2 - y1) - 1));
    }
    int Text(const std::string& text)
    {
        auto it = textIndex_.find(text);
        if (it == textIndex_.end()) {
            it = textIndex_.emplace(text, static_cast<int>(texts.size())).first;
            texts.push_back(QString::fromStdString(text));
        }
        return it->second;
    }
    TPrimitive& Add(TPrimitiveKind kind)
    {
        primitives.push_back(TPrimitive{kind, position_, {}, {}, {}, {}, -1, pen, brush, font});
        return primitives.back();
    }

    QPoint position_;
    std::unordered_map<std::string, int> textIndex_;
};

// A careful hand-written painter for the recorded primitives: pen, brush and font objects are
// made only when they change, texts are laid out once.
class TReplay {
public:
    explicit TReplay(const TRecorder& recorded) : primitives_(recorded.primitives)
    {
        for (const TPrimitive& p : primitives_) {
            if (p.text < 0) continue;
            QFont font(QString::fromStdString(p.font.face));
            font.setPixelSize(std::max(1, std::abs(p.font.height)));
            fonts_.try_emplace(p.font.height, font);
        }
        for (const QString& s : recorded.texts) {
            QStaticText t(s);
            t.setTextFormat(Qt::PlainText);
            t.setPerformanceHint(QStaticText::AggressiveCaching);
            texts_.push_back(t);
            QString text = s;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            lines_.push_back(text.split(QLatin1Char('\n')));
        }
    }

    void Paint(QPainter& p)
    {
        pen_.reset();
        brush_.reset();
        fontHeight_.reset();
        notXor_ = false;
        for (const TPrimitive& q : primitives_) {
            switch (q.kind) {
            case TPrimitiveKind::Line:
                Use(p, q.pen);
                p.drawLine(q.a, q.b);
                break;
            case TPrimitiveKind::Polyline:
                Use(p, q.pen);
                p.drawPolyline(q.polygon);
                break;
            case TPrimitiveKind::Rectangle:
                Use(p, q.pen);
                Use(p, q.brush);
                if (q.pen.style == TPenStyle::Clear)
                    p.fillRect(q.fill, p.brush());
                else
                    p.drawRect(q.rect);
                break;
            case TPrimitiveKind::FillRect:
                Use(p, q.brush);
                p.fillRect(q.rect, p.brush());
                break;
            case TPrimitiveKind::Ellipse:
                Use(p, q.pen);
                Use(p, q.brush);
                p.drawEllipse(q.rect);
                break;
            case TPrimitiveKind::Text:
                Use(p, q.font);
                if (q.brush.style == TBrushStyle::Solid)
                    p.fillRect(q.rect, ToQColor(q.brush.color));
                UseTextPen(p, q.font);
                p.drawStaticText(q.rect.topLeft(), texts_[static_cast<size_t>(q.text)]);
                break;
            case TPrimitiveKind::TextBox: {
                Use(p, q.font);
                UseTextPen(p, q.font);
                const QFontMetrics m = p.fontMetrics();
                int y = q.rect.top();
                for (const QString& line : lines_[static_cast<size_t>(q.text)]) {
                    p.drawText(QPoint(q.rect.left(), y + m.ascent()), line);
                    y += m.height();
                }
                break;
            }
            }
        }
    }

    size_t Count() const { return primitives_.size(); }

private:
    void Use(QPainter& p, const TPen& pen)
    {
        if (pen.mode == TPenMode::NotXor) {
            if (!notXor_) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            notXor_ = true;
        } else if (notXor_) {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            notXor_ = false;
        }
        if (pen_ && *pen_ == pen) return;
        QPen q(ToQColor(pen.color));
        q.setWidth(std::max(0, pen.width));
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
        switch (pen.style) {
        case TPenStyle::Dash: q.setStyle(Qt::DashLine); break;
        case TPenStyle::Dot: q.setStyle(Qt::DotLine); break;
        case TPenStyle::DashDot: q.setStyle(Qt::DashDotLine); break;
        case TPenStyle::DashDotDot: q.setStyle(Qt::DashDotDotLine); break;
        case TPenStyle::Clear: q.setStyle(Qt::NoPen); break;
        default: break;
        }
        p.setPen(q);
        pen_ = pen;
    }
    void UseTextPen(QPainter& p, const TFont& font)
    {
        TPen text;
        text.color = font.color;
        text.width = 0;
        if (pen_ && *pen_ == text) return;
        p.setPen(ToQColor(font.color));
        pen_ = text;
    }
    void Use(QPainter& p, const TBrush& brush)
    {
        if (brush_ && *brush_ == brush) return;
        Qt::BrushStyle style = Qt::SolidPattern;
        switch (brush.style) {
        case TBrushStyle::Clear: style = Qt::NoBrush; break;
        case TBrushStyle::Horizontal: style = Qt::HorPattern; break;
        case TBrushStyle::Vertical: style = Qt::VerPattern; break;
        case TBrushStyle::FDiagonal: style = Qt::FDiagPattern; break;
        case TBrushStyle::BDiagonal: style = Qt::BDiagPattern; break;
        case TBrushStyle::Cross: style = Qt::CrossPattern; break;
        case TBrushStyle::DiagCross: style = Qt::DiagCrossPattern; break;
        default: break;
        }
        p.setBrush(QBrush(ToQColor(brush.color), style));
        brush_ = brush;
    }
    void Use(QPainter& p, const TFont& font)
    {
        if (fontHeight_ == font.height) return;
        p.setFont(fonts_.at(font.height));
        fontHeight_ = font.height;
    }

    std::vector<TPrimitive> primitives_;
    std::unordered_map<int, QFont> fonts_;
    std::vector<QStaticText> texts_;
    std::vector<QStringList> lines_;
    std::optional<TPen> pen_;
    std::optional<TBrush> brush_;
    std::optional<int> fontHeight_;
    bool notXor_ = false;
};

// Pixels that differ between two images of the same size.
int64_t DifferentPixels(const QImage& a, const QImage& b)
{
    int64_t count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) count += pa[x] != pb[x];
    }
    return count;
}

// ---- Benchmarks ---------------------------------------------------------------------------------

void BM_OpenDocument(benchmark::State& state)
{
    const std::string text = NetworkText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto g = ReadNetwork(text);
        benchmark::DoNotOptimize(g->NodeCount());
    }
}

void BM_FullRepaint(benchmark::State& state)
{
    TScene scene(static_cast<int>(state.range(0)));
    scene.Paint(TRect{});  // fonts and layouts ready, as in a window that has painted before
    for (auto _ : state) scene.Paint(TRect{});
    state.counters["zoom"] = scene.draw.zoom;
}

// The same lines, polylines, rectangles, ellipses and texts straight onto a QPainter. The
// counter tells how many pixels differ from the window's own paint (0: the same picture).
void BM_BaselineRepaint(benchmark::State& state)
{
    TScene scene(static_cast<int>(state.range(0)));
    QImage scratch(scene.image.size(), scene.image.format());
    QPainter scratchPainter(&scratch);
    TRecorder recorder(scratchPainter);
    scene.Paint(TRect{}, &recorder);
    scratchPainter.end();
    scene.Paint(TRect{});
    const QImage reference = scene.image.copy();

    TReplay replay(recorder);
    QImage& image = scene.image;
    for (auto _ : state) {
        QPainter p(&image);
        // Clipped as the window's paint is, to the area it paints: Qt strokes lines faster so.
        p.setClipRect(image.rect());
        p.fillRect(image.rect(), Qt::white);
        replay.Paint(p);
    }
    state.counters["primitives"] = static_cast<double>(replay.Count());
    state.counters["differentPixels"] = static_cast<double>(DifferentPixels(image, reference));
}

// One step of dragging a selected component: the window repaints what the component and its
// cables covered before and after the move.
void BM_DragStep(benchmark::State& state)
{
    TScene scene(static_cast<int>(state.range(0)));
    graph& g = *scene.g;
    node* v = g.NodeAt(g.NodeCount() / 2);
    g.selection.Add(v);
    scene.Paint(TRect{});
    const auto bounds = [&] {
        TRect r = NodeScreenBounds(scene.draw, g, *v);
        for (edge* e : v->incident) r = UniteRects(r, EdgeScreenBounds(scene.draw, *e));
        return r;
    };
    int direction = 1;
    double area = 0;
    for (auto _ : state) {
        const TRect before = bounds();
        v->Element().x += direction * kDragStep;
        direction = -direction;
        const TRect dirty = UniteRects(before, bounds());
        scene.Paint(dirty);
        area += static_cast<double>(dirty.Width()) * dirty.Height();
    }
    state.counters["dirtyPixels"] = area / static_cast<double>(state.iterations());
}

// One step of a rubber band over a part of the drawing: the union of the old and the new band
// is repainted, then the band is drawn over it.
void BM_BandStep(benchmark::State& state)
{
    TScene scene(static_cast<int>(state.range(0)));
    scene.Paint(TRect{});
    const TPoint anchor{kImageWidth / 3, kImageHeight / 3};
    const TPoint reach{kImageWidth / 8, kImageHeight / 8};
    int growth = 0;
    int direction = 1;
    for (auto _ : state) {
        const auto band = [&](int grown) {
            return TRect{anchor.x, anchor.y, anchor.x + reach.x + grown + 1,
                         anchor.y + reach.y + grown + 1};
        };
        const TRect before = band(growth);
        growth += direction * kBandStep;
        if (growth <= 0 || growth >= 10 * kBandStep) direction = -direction;
        const TRect after = band(growth);
        scene.Paint(UniteRects(before, after), nullptr, [&](TDraw& draw) {
            draw.DrawRubberBand(after.left, after.top, after.right - 1, after.bottom - 1);
        });
    }
}

}  // namespace

BENCHMARK(BM_OpenDocument)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineRepaint)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandStep)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
