#pragma once
// TDraw: the drawing context of everything drawn in world units. It binds a canvas, a zoom
// and a scroll offset, converts between world and screen, snaps to the grid and draws the
// symbols of the library articles, turned to each component's orientation. The document
// window's TDraw also carries the editor's interaction state.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/Elements.h"
#include "symbols/Canvas.h"

namespace cavora {

struct TSettings;
class ISymbolSource;

// The editor's hit record: element number, grip, pin number and pad code.
struct THitInfo {
    int32_t Element = 0;
    int32_t Grip = 0;
    int32_t Pin = 0;
    int32_t PadCode = -1;
    bool operator==(const THitInfo&) const = default;
};

// Asked for the fill colour of each pad drawn, by pad index from 0.
using TPadColorCallback = std::function<TColor(int padIndex)>;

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

    TPoint WorldToScreen(int x, int y) const;
    TPoint ScreenToWorld(int sx, int sy) const;
    // The nearest multiple of the grid step; half-way goes toward zero.
    TPoint SnapToGrid(int x, int y) const;
    static TPoint Midpoint(int x1, int y1, int x2, int y2);

    // World coordinates: from (x2, y2) to (x1, y1).
    void DrawLine(int x1, int y1, int x2, int y2);
    // World points (at most 32); handles on the interior points when the switch is on.
    void DrawPolyline(int count, const TPoint* points);
    // Screen pixels.
    void DrawVertexHandle(int sx, int sy);
    // Centred on a world point, on a solid background.
    void DrawCenteredText(const std::string& text, int x, int y);
    // Screen pixels; drawn in NotXor so a second call erases the first.
    void DrawRubberBand(int x1, int y1, int x2, int y2);

    // Draws an oriented code with its reference point at world (x, y). flags are the ones
    // the code was oriented with; label is written beside the first pad (Node_Label).
    void DrawSymbol(std::string_view code, int flags, const std::string& label, int x, int y);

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
    void DrawPad(unsigned char opcode, int sx, int sy, int padIndex);
    void DrawTextCentredAt(const std::string& text, int sx, int sy);

    Canvas* canvas_ = nullptr;
    const TSettings& settings_;
    ISymbolSource* symbols_ = nullptr;
};

}  // namespace cavora
