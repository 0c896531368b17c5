#pragma once
// Painting of a document: the background grid, every node and every cable, drawn through the
// window's TDraw. The same node and cable painting serves the print job on its own TDraw.
#include <optional>

#include "model/Elements.h"
#include "model/Graph.h"
#include "symbols/Canvas.h"
#include "symbols/Draw.h"

namespace cavora {

// Grid colours.
constexpr TColor kGridMinorColor = 0xFFD5D5;
constexpr TColor kGridMajorColor = 0xFFAAAA;

struct TPaintOptions {
    bool gridToggle = true;  // the main window's "Griglia" toggle
    int sidePanelPage = 0;   // TSidePanelPage: chooses the pin colours
    // Selected nodes drawn with the dotted pen; off for a print, which shows the network and
    // not what happened to be selected in the window.
    bool showSelection = true;
    int width = 0;           // outer size of the window in pixels, for the grid
    int height = 0;
    // The part of the window to paint, in client pixels; empty paints the whole window.
    // Painting is clipped to it and skips what lies wholly outside.
    TRect dirty;
};

// The per-window part of painting: which component is being drawn and which side-panel page
// shows, so that the pad colours asked by the symbol engine can be answered. One lives next
// to each document window's TDraw; creating it gives that TDraw its pad colour callback.
// The painting functions below find it through that callback; a TDraw without one (print
// sheet, previews) draws every pad grey. The painter must outlive every paint of that TDraw.
class TSchematicPainter {
public:
    TSchematicPainter() = default;
    explicit TSchematicPainter(TDraw& draw) { Attach(draw); }
    TSchematicPainter(const TSchematicPainter&) = delete;
    TSchematicPainter& operator=(const TSchematicPainter&) = delete;

    void Attach(TDraw& draw);
    // The painter whose callback the draw holds, or nullptr.
    static TSchematicPainter* Of(const TDraw& draw);

    // Library page: grey. Analysis page: by the mark of that pin of the component being drawn
    // over the rows the pin shows (PinShownMark: 0 green, above 0 red, below 0 grey); grey for
    // pads beyond its pins.
    TColor PadColor(int padIndex, int padCode) const;

    const TGDNode* component = nullptr;  // the component being drawn
    int sidePanelPage = 0;
};

// The window's paint handler: the grid, then DrawAll.
void FormPaint(TDraw& draw, graph& g, const TPaintOptions& options);
// Every node in list order, then every cable (not straightened).
void DrawAll(TDraw& draw, graph& g, const TPaintOptions& options);
// Only when the Grid setting and the toggle are both on.
void DrawGrid(TDraw& draw, const TPaintOptions& options);
void DrawNode(TDraw& draw, const graph& g, node& v);
// With straighten on (and the orthogonal switch on) the last segment of the cable is made
// horizontal or vertical, and the change is kept in the cable.
void DrawEdge(TDraw& draw, edge& e, bool straighten);
// Recomputes the cable's first and last point from the positions of its pins.
void Prepare(const TDraw& draw, edge& e);
// The world position of pin k of a component node.
TPoint PinPosition(const TDraw& draw, const TGDNode& component, int pin);

// The window rectangle (client pixels) that painting a node or a cable covers, found without a
// canvas (texts are estimated from the font height, generously), so that a change can repaint
// only what it touched. Empty for what is never drawn.
TRect NodeScreenBounds(const TDraw& draw, const graph& g, node& v);
TRect EdgeScreenBounds(const TDraw& draw, edge& e);
// The smallest rectangle holding both; an empty rectangle counts as nothing.
TRect UniteRects(const TRect& a, const TRect& b);

// The zoom a fit may give, both ends included.
struct TZoomBounds {
    double min = 0;
    double max = 0;
};
// Fits zoom and scroll to the whole drawing (page == nullptr) or to one page frame, inside
// the given drawing area of the window; then updates the font height. Nothing happens on an
// empty graph, when nothing counts for the box, or when the area is empty. With bounds the
// zoom is held within them and the box stays centred (a window's view); without, any zoom
// is taken (a printed page, whose device may need one far beyond a window's).
void ZoomAll(TDraw& draw, const graph& g, const node* page, const TRect& area,
             std::optional<TZoomBounds> bounds = std::nullopt);

}  // namespace cavora
