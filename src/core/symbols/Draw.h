#pragma once
// TDraw: the drawing context of everything drawn in world units. It binds a canvas, a zoom
// and a scroll offset, converts between world and screen, snaps to the grid and draws the
// symbols of the library articles, turned to each component's orientation. The document
// window's TDraw also carries the editor's interaction state.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Elements.h"
#include "symbols/Canvas.h"

namespace cavora {

struct TSettings;
class ISymbolSource;
class TSymbolCache;

// The editor's hit record: element number, grip, pin number and pad code.
struct THitInfo {
    int32_t Element = 0;
    int32_t Grip = 0;
    int32_t Pin = 0;
    int32_t PadCode = -1;
    bool operator==(const THitInfo&) const = default;
};

// Asked for the fill colour of each pad drawn, by pad index from 0, with the pad's opcode (an
// optical connector is judged by other rows than a radio one).
using TPadColorCallback = std::function<TColor(int padIndex, int padCode)>;

// An article's symbol is read into a buffer of this size, end byte included; longer codes are
// cut at the last whole command that fits.
constexpr size_t kArticleSymbolBuffer = 1024;
// Shared symbols nested deeper than this are not drawn, so a symbol that draws itself ends.
constexpr int kMaxSymbolDepth = 8;
// Pin positions count this many world units per grid unit, whatever the symbol's grid.
constexpr int kPadUnit = 8;

// Real to integer, toward zero; values beyond the integer range stick at its ends and NaN
// gives 0, so a degenerate zoom cannot produce undefined conversions.
int32_t TruncToInt(double value);

// Turns a pair of signed bytes by the orientation flags: bits 0-3 the quarter turns (1 to 3),
// then 0x20 mirrors x and 0x10 mirrors y. Results stay within a signed byte.
TPoint OrientPoint(int x, int y, int flags);
// Applies OrientPoint in place to every point of the code (and to the radii of rectangles and
// ellipses). The walk stops where drawing stops: the end byte, an unknown opcode or a
// command cut short.
void OrientSymbol(std::string& code, int flags);
// The symbol of an article, oriented; empty when the article or its symbol is missing.
// The result ends with the end byte.
std::string ArticleSymbol(ISymbolSource* source, int id, int flags);
// A shared symbol by its "IDs", oriented; empty when there is none. Ends with the end byte.
std::string SharedSymbol(ISymbolSource* source, int ids, int flags);
// Offset in world units of pin k (from 1) from the component's position: the pad whose
// opcode stands at offset 3 + 3k, each coordinate times 8. (0, 0) when the code holds no
// pad there.
TPoint PadOffset(std::string_view code, int pin);

// The canvas state that drawing a symbol leaves behind, whatever it found: the last pen,
// brush and pen position the symbol itself sets (nested symbols included). Painting only a
// part of the window applies it for a component it does not draw, so that what is drawn after
// finds the canvas as a paint of the whole window leaves it.
struct TSymbolEffect {
    enum class TWidth { Kept, Pen, Pad };  // pads draw with width 1 and leave it
    std::optional<TColor> penColor;
    std::optional<TPenStyle> penStyle;
    TWidth width = TWidth::Kept;
    int penWidth = 0;  // the pen command's width byte, when width is Pen
    std::optional<TColor> brushColor;
    std::optional<TBrushStyle> brushStyle;
    std::optional<TPoint> position;  // world offset from the reference point
};

class TDraw {
public:
    // The settings are read live (the options dialog changes them); the symbol source may be
    // null, which draws every symbol empty.
    TDraw(Canvas* canvas, const TSettings& settings, ISymbolSource* symbols = nullptr,
          TPadColorCallback padColorCallback = {});

    Canvas* GetCanvas() const { return canvas_; }
    // Binds another canvas (the window makes one for each paint) and gives it the font.
    void SetCanvas(Canvas* canvas);
    const TSettings& Settings() const { return settings_; }
    ISymbolSource* Symbols() const { return symbols_; }

    // Font face FontName, height trunc(FontSize x zoom); called after every zoom change.
    void UpdateFont();
    int FontHeight() const;

    TPoint WorldToScreen(int x, int y) const;
    TPoint ScreenToWorld(int sx, int sy) const;
    // The nearest multiple of the grid step; half-way goes toward zero.
    TPoint SnapToGrid(int x, int y) const;
    static TPoint Midpoint(int x1, int y1, int x2, int y2);

    // World coordinates: from (x2, y2) to (x1, y1).
    void DrawLine(int x1, int y1, int x2, int y2);
    // World points (at most 32); handles on the interior points when the switch is on.
    void DrawPolyline(int count, const TPoint* points);
    // The same for a paint of only the area (screen pixels): the handles that lie wholly
    // outside it are not drawn, though the canvas is left as drawing them leaves it.
    void DrawPolyline(int count, const TPoint* points, const TRect& area);
    // Leaves the canvas as DrawPolyline of that many points would, without drawing.
    void ApplyPolylineEffect(int count);
    // Screen pixels.
    void DrawVertexHandle(int sx, int sy);
    // The pixels DrawVertexHandle at (sx, sy) can cover.
    TRect VertexHandleBox(int sx, int sy) const;
    // Centred on a world point, on a solid background.
    void DrawCenteredText(const std::string& text, int x, int y);
    // Screen pixels; drawn in NotXor so a second call erases the first.
    void DrawRubberBand(int x1, int y1, int x2, int y2);

    // Draws an oriented code with its reference point at world (x, y). flags are the ones
    // the code was oriented with; label is written beside the first pad (Node_Label).
    void DrawSymbol(std::string_view code, int flags, const std::string& label, int x, int y);
    // What DrawSymbol of that code leaves in the canvas, and leaving it without drawing.
    TSymbolEffect SymbolEffect(std::string_view code, int flags) const;
    void ApplySymbolEffect(const TSymbolEffect& effect, int x, int y);

    // Pen width in pixels of a width given at zoom 1: ten times over from zoom 10 on.
    int PenWidth(int width) const;

    // Symbols come from this cache while it is set (one paint), else from the source anew.
    // The cache must read the same source.
    void SetSymbolCache(TSymbolCache* cache) { symbolCache_ = cache; }
    TSymbolCache* SymbolCache() const { return symbolCache_; }
    // As ArticleSymbol, through the cache when one is set; `holder` keeps the code otherwise.
    std::string_view Article(int id, int flags, std::string& holder) const;

    TPadColorCallback padColor;
    bool ortho = false;           // straighten the last segment of new cables
    int32_t gridStep = 8;         // world units
    int32_t mode = 1;             // the editor's mode
    TPoint scroll;                // screen pixels
    TPoint MousePos;
    TPoint DownPos;
    double zoom = 1.0;            // screen pixels per world unit
    THitInfo DownHit;
    THitInfo ContextHit;
    int32_t rubberCount = 0;      // the cable being drawn with the mouse
    std::array<TPoint, kMaxCablePoints> rubber{};
    bool vertexHandles = true;
    bool pageFrames = true;

private:
    void DrawSymbolAt(std::string_view code, int flags, const std::string& label, int x0, int y0,
                      int depth);
    void DrawPolylineIn(int count, const TPoint* points, const TRect* area);
    void AddSymbolEffect(TSymbolEffect& effect, std::string_view code, int flags, TPoint origin,
                         int depth) const;
    // As SharedSymbol, through the cache when one is set; `holder` keeps the code otherwise.
    std::string_view Shared(int ids, int flags, std::string& holder) const;
    void DrawPad(unsigned char opcode, int sx, int sy, int padIndex);
    void DrawTextCentredAt(const std::string& text, int sx, int sy);

    Canvas* canvas_ = nullptr;
    const TSettings& settings_;
    ISymbolSource* symbols_ = nullptr;
    TSymbolCache* symbolCache_ = nullptr;
    std::vector<TPoint> screenPoints_;  // DrawPolyline's, kept to spare an allocation a cable
};

}  // namespace cavora
