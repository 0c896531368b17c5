#pragma once
// The drawing surface the core draws on. The core sets the pen, brush and font as plain
// state and calls the primitives; the window system behind it (a QPainter on screen, on a
// printer or on an image, or a recorder in the tests) reads that state at each call.
// Coordinates are screen pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Elements.h"

namespace cavora {

// Platform colour value 0x00BBGGRR: red in the low byte.
using TColor = uint32_t;

constexpr TColor kColorBlack = 0x000000;
constexpr TColor kColorWhite = 0xFFFFFF;
constexpr TColor kColorGray = 0x808080;
constexpr TColor kColorRed = 0x0000FF;
constexpr TColor kColorGreen = 0x008000;
constexpr TColor kColorBlue = 0xFF0000;

enum class TPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class TPenMode { Copy, NotXor };
enum class TBrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross,
                         DiagCross };

struct TPen {
    TColor color = kColorBlack;
    TPenStyle style = TPenStyle::Solid;
    int width = 1;  // 0 draws the thinnest line
    TPenMode mode = TPenMode::Copy;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor color = kColorWhite;
    TBrushStyle style = TBrushStyle::Solid;
    bool operator==(const TBrush&) const = default;
};

struct TFont {
    std::string face = "Arial Narrow";
    int height = 12;  // pixels
    TColor color = kColorBlack;
    bool operator==(const TFont&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// Left and top inclusive, right and bottom exclusive.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const TRect&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    TPen pen;
    TBrush brush;
    TFont font;

    virtual void MoveTo(int x, int y) = 0;
    // A line from the current position to (x, y), which becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const std::vector<TPoint>& points) = 0;
    // Outlined with the pen, filled with the brush; the corners span [x1, x2) x [y1, y2).
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // Filled with the brush, no outline.
    virtual void FillRect(const TRect& r) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // Text with its top-left corner at (x, y); the background is filled with the brush when
    // the brush is solid.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual TSize TextExtent(const std::string& text) = 0;
    // A block of text broken only at its line breaks: the rectangle it needs from r's
    // top-left corner, and drawing it there left-aligned.
    virtual TRect MeasureTextBox(const TRect& r, const std::string& text) = 0;
    virtual void DrawTextBox(const TRect& r, const std::string& text) = 0;
    // Restricts drawing to r; nullptr lifts the restriction.
    virtual void SetClip(const TRect* r) = 0;
};

}  // namespace cavora
