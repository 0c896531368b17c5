// One full repaint of a 2,000-component network into a 1920x1080 image, as the document
// window paints it, and the read of the same document from its text.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <deque>
#include <stdexcept>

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
    const auto network = ReadNetwork(NetworkText(static_cast<int>(state.range(0))));
    graph& g = *network;
    TSettings settings;
    LoadSettingsFromLibrary(settings, SuppliedLibrary().Options());
    TLibrarySymbolSource symbols(SuppliedLibrary());
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    TDraw draw(nullptr, settings, &symbols);
    TSchematicPainter painter(draw);
    TPaintOptions options;
    options.width = image.width();
    options.height = image.height();
    // The whole drawing in view, as opening a document leaves it.
    ZoomAll(draw, g, nullptr, TRect{0, 0, image.width(), image.height()});
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        QtCanvas canvas(p);
        draw.SetCanvas(&canvas);
        FormPaint(draw, g, options);
        draw.SetCanvas(nullptr);
    }
    state.counters["zoom"] = draw.zoom;
}

}  // namespace

BENCHMARK(BM_OpenDocument)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
