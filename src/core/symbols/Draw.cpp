/*
 * Turns symbol byte code into drawing calls on a Canvas. TDraw holds zoom, scroll and grid, and
 * converts between world and screen coordinates. Symbol code comes from an ISymbolSource or a
 * cache, gets an end byte, and is oriented by OrientSymbol, which rewrites each command's
 * coordinate bytes in place. DrawSymbolAt walks the commands using SymbolCommandLength and scales
 * points by the current grid step. It draws pads, shapes and text, and nested shared symbols up to
 * a depth limit. AddSymbolEffect walks the same code and records only the pen, brush, width and
 * position each command leaves, so ApplySymbolEffect can recreate that canvas state without
 * drawing.
 */
#include "symbols/Draw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Settings.h"
#include "symbols/SymbolSource.h"
#include "symbols/Symbols.h"
#include "text/CodePage.h"

namespace cavora {

namespace {

constexpr TColor kPadDefaultColor = kColorGray;
// Pads and vertex handles are outlined one pixel wide, and leave the pen so.
constexpr int kPadPenWidth = 1;
constexpr int kHandlePenWidth = 1;
// Offset of pin 1's opcode: right after the six-byte pad header.
constexpr size_t kFirstPadOffset = 6;

// Keeps the low eight bits and reads them as signed: 200 gives -56, 128 gives -128, and -1 stays
// -1.
int8_t ToSignedByte(int value)
{
    return static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
}

// A colour byte of the code, sign-extended to a full colour number.
TColor SignExtendedColor(int signedByte)
{
    // Byte -1 gives 0xFFFFFFFF, and 5 gives 5.
    return static_cast<TColor>(static_cast<int32_t>(signedByte));
}

TPenStyle PenStyleFromByte(int value)
{
    // A byte outside 0 to InsideFrame falls back to Solid.
    return value >= 0 && value <= static_cast<int>(TPenStyle::InsideFrame)
               ? static_cast<TPenStyle>(value)
               : TPenStyle::Solid;
}

TBrushStyle BrushStyleFromByte(int value)
{
    // A byte outside 0 to DiagCross falls back to Solid.
    return value >= 0 && value <= static_cast<int>(TBrushStyle::DiagCross)
               ? static_cast<TBrushStyle>(value)
               : TBrushStyle::Solid;
}

// Rewrites the two signed bytes at offset in place. OrientPoint's result always fits in a byte.
void OrientPair(std::string& code, size_t offset, int flags)
{
    const TPoint p = OrientPoint(SymbolSignedByte(code, offset), SymbolSignedByte(code, offset + 1),
                                 flags);
    code[offset] = static_cast<char>(p.x);
    code[offset + 1] = static_cast<char>(p.y);
}

// The stored code with its end byte; cut at the last whole command within maxLength bytes
// (end byte included) when it is longer.
std::string LoadCode(const std::optional<std::string>& schema, size_t maxLength)
{
    // A missing schema gives just the end byte. For example, with commands of 4, 4 and 4 bytes and
    // maxLength 10, the first two fit (5 and 9 bytes counting the end byte) and the third would
    // need 13. The code is cut to 8 bytes and becomes 9 with its end byte. The walk also stops
    // where SymbolCommandLength answers 0.
    std::string code = schema.value_or(std::string());
    if (code.size() + 1 > maxLength) {
        size_t pos = 0;
        while (const int length = SymbolCommandLength(code, pos)) {
            if (pos + static_cast<size_t>(length) + 1 > maxLength) break;
            pos += static_cast<size_t>(length);
        }
        code.resize(pos);
    }
    code.push_back(static_cast<char>(kOpEnd));
    return code;
}

}  // namespace

int32_t TruncToInt(double value)
{
    // Truncates toward zero and saturates: 2.9 gives 2, -2.9 gives -2, 3e10 gives INT32_MAX, and
    // NaN gives 0.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

TPoint OrientPoint(int x, int y, int flags)
{
    int a = ToSignedByte(x);
    int b = ToSignedByte(y);
    // The low four bits choose the turn. Value 1 maps (a, b) to (b, -a), so (3, 1) becomes (1,
    // -3). Value 2 negates both, and value 3 maps to (-b, a). Values 4 to 15 leave the point
    // unchanged. The 0x20 and 0x10 flips apply after the turn.
    switch (flags & 0xF) {
    case 1: std::tie(a, b) = std::pair(b, -a); break;
    case 2: std::tie(a, b) = std::pair(-a, -b); break;
    case 3: std::tie(a, b) = std::pair(-b, a); break;
    default: break;
    }
    if (flags & 0x20) a = -a;
    if (flags & 0x10) b = -b;
    // -(-128) wraps back to -128, as byte arithmetic does.
    return {ToSignedByte(a), ToSignedByte(b)};
}

void OrientSymbol(std::string& code, int flags)
{
    size_t pos = 0;
    // Only coordinate bytes change, never lengths, so command boundaries stay valid. Text and
    // symbol points are turned only when the byte at pos+3 is non-zero.
    while (const int length = SymbolCommandLength(code, pos)) {
        switch (SymbolUnsignedByte(code, pos)) {
        case kOpPad:
        case kOpPad1:
        case kOpPad2:
        case kOpPadSk:
        case kOpPadFc:
        case kOpMoveTo:
        case kOpLineTo: OrientPair(code, pos + 1, flags); break;
        case kOpRectangle:
        case kOpEllipse:
            OrientPair(code, pos + 1, flags);
            OrientPair(code, pos + 3, flags);
            break;
        case kOpText:
            if (code[pos + 3] != '\0') OrientPair(code, pos + 1, flags);
            break;
        case kOpSymbol:
            if (code[pos + 3] != '\0') OrientPair(code, pos + 1, flags);
            break;
        default: break;  // header, grid, pen, brush
        }
        pos += static_cast<size_t>(length);
    }
}

std::string ArticleSymbol(ISymbolSource* source, int id, int flags)
{
    // A null source gives just the end byte. Article code is capped at kArticleSymbolBuffer, while
    // shared code below is uncapped.
    std::string code = LoadCode(source ? source->ArticleSchema(id) : std::nullopt,
                                kArticleSymbolBuffer);
    OrientSymbol(code, flags);
    return code;
}

std::string SharedSymbol(ISymbolSource* source, int ids, int flags)
{
    std::string code = LoadCode(source ? source->SharedSchema(ids) : std::nullopt,
                                std::numeric_limits<size_t>::max());
    OrientSymbol(code, flags);
    return code;
}

TPoint PadOffset(std::string_view code, int pin)
{
    if (pin < 1) return {};
    // Expects pin n's pad command at offset 3 + 3n: pin 1 at 6, right after the header, and pin 2
    // at 9. That holds when every earlier pad command is three bytes. The answer is in pad units,
    // not grid steps. Any other layout, or a pin below 1, answers (0, 0).
    const size_t target = 3 + 3 * static_cast<size_t>(pin);
    size_t pos = 0;
    while (pos < target) {
        const int length = SymbolCommandLength(code, pos);
        if (length == 0) return {};
        pos += static_cast<size_t>(length);
    }
    if (pos != target || SymbolCommandLength(code, pos) == 0 ||
        !IsPadOpcode(static_cast<unsigned char>(code[pos])))
        return {};
    return {SymbolSignedByte(code, pos + 1) * kPadUnit, SymbolSignedByte(code, pos + 2) * kPadUnit};
}

// ---- TDraw ------------------------------------------------------------------------------

TDraw::TDraw(Canvas* canvas, const TSettings& settings, ISymbolSource* symbols,
             TPadColorCallback padColorCallback)
    : padColor(std::move(padColorCallback)),
      ortho(settings.ortho),
      canvas_(canvas),
      settings_(settings),
      symbols_(symbols)
{
    // The font height depends on zoom, so it is set as soon as there is a canvas.
    UpdateFont();
}

void TDraw::SetCanvas(Canvas* canvas)
{
    // The font lives on the canvas, so a new canvas needs it set again.
    canvas_ = canvas;
    UpdateFont();
}

void TDraw::UpdateFont()
{
    if (!canvas_) return;
    canvas_->font.face = settings_.fontName;
    canvas_->font.height = FontHeight();
}

int TDraw::FontHeight() const
{
    // For example, font size 10 at zoom 1.5 gives height 15.
    return TruncToInt(settings_.fontSize * zoom);
}

TPoint TDraw::WorldToScreen(int x, int y) const
{
    // At zoom 2 with scroll.x 50, world x 100 maps to screen 150. ScreenToWorld gives back (150 +
    // 50) / 2 = 100. At a fractional zoom, truncation can make the round trip miss by one.
    return {TruncToInt(x * zoom - scroll.x), TruncToInt(y * zoom - scroll.y)};
}

TPoint TDraw::ScreenToWorld(int sx, int sy) const
{
    return {TruncToInt((static_cast<double>(sx) + scroll.x) / zoom),
            TruncToInt((static_cast<double>(sy) + scroll.y) / zoom)};
}

TPoint TDraw::SnapToGrid(int x, int y) const
{
    // Rounds to the nearest multiple, with ties going toward zero. At step 8, 12 gives 8, 13 gives
    // 16, and -13 gives -16. A step of 0 or less leaves the value as it is.
    const auto snap = [step = gridStep](int v) {
        if (step <= 0) return v;
        int q = v / step;
        const int rest = v % step;
        if (2 * std::abs(rest) > step) q += v < 0 ? -1 : 1;
        return q * step;
    };
    return {snap(x), snap(y)};
}

TPoint TDraw::Midpoint(int x1, int y1, int x2, int y2)
{
    // Adds half the difference, truncated: (0, 5) gives 2 and (5, 0) gives 3.
    return {x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2};
}

void TDraw::DrawLine(int x1, int y1, int x2, int y2)
{
    if (!canvas_) return;
    // Moves to the second point and draws to the first, so the canvas's current position ends at
    // (x1, y1).
    const TPoint a = WorldToScreen(x2, y2);
    const TPoint b = WorldToScreen(x1, y1);
    canvas_->MoveTo(a.x, a.y);
    canvas_->LineTo(b.x, b.y);
}

void TDraw::DrawPolyline(int count, const TPoint* points)
{
    DrawPolylineIn(count, points, nullptr);
}

void TDraw::DrawPolyline(int count, const TPoint* points, const TRect& area)
{
    DrawPolylineIn(count, points, &area);
}

void TDraw::DrawPolylineIn(int count, const TPoint* points, const TRect* area)
{
    if (!canvas_ || !points) return;
    // The count is clamped to 0..kMaxCablePoints, and the member buffer is reused on each call.
    // Handles go only on inner vertices, never on the two ends.
    count = std::clamp(count, 0, kMaxCablePoints);
    std::vector<TPoint>& screen = screenPoints_;
    screen.clear();
    for (int i = 0; i < count; ++i) screen.push_back(WorldToScreen(points[i].x, points[i].y));
    canvas_->Polyline(screen);
    if (!vertexHandles) return;
    for (int i = 1; i < count - 1; ++i) {
        // The handle is skipped when its box shares no pixel with area. Right and bottom edges are
        // exclusive, so boxes that only touch count as apart.
        if (area) {
            const TRect box = VertexHandleBox(screen[i].x, screen[i].y);
            if (box.right <= area->left || area->right <= box.left || box.bottom <= area->top ||
                area->bottom <= box.top)
                continue;
        }
        DrawVertexHandle(screen[i].x, screen[i].y);
    }
    // Leaves the pen as the last handle leaves it, matching what ApplyPolylineEffect reproduces.
    ApplyPolylineEffect(count);
}

TRect TDraw::VertexHandleBox(int sx, int sy) const
{
    // The square's half-size, and its outline one pixel wide.
    const long long c = std::abs(static_cast<long long>(TruncToInt(3 * zoom))) + 1;
    const auto clamp = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    };
    return {clamp(sx - c), clamp(sy - c), clamp(sx + c + 1), clamp(sy + c + 1)};
}

void TDraw::ApplyPolylineEffect(int count)
{
    // Uses the same condition as drawing: handles exist only with three or more points. It sets
    // the style and width DrawVertexHandle leaves behind.
    if (!canvas_ || !vertexHandles || std::clamp(count, 0, kMaxCablePoints) < 3) return;
    // What the handles leave.
    canvas_->pen.style = TPenStyle::Solid;
    canvas_->pen.width = kHandlePenWidth;
}

void TDraw::DrawVertexHandle(int sx, int sy)
{
    if (!canvas_) return;
    const int c = TruncToInt(3 * zoom);
    // Pen colour and brush are restored afterwards. Pen style and width are left solid and one
    // pixel wide.
    const TColor penColor = canvas_->pen.color;
    const TBrush brush = canvas_->brush;
    canvas_->pen.style = TPenStyle::Solid;
    canvas_->pen.color = kColorWhite;
    canvas_->pen.width = kHandlePenWidth;
    canvas_->brush = TBrush{kColorBlack, TBrushStyle::Solid};
    canvas_->Rectangle(sx - c, sy - c, sx + c, sy + c);
    canvas_->pen.color = penColor;
    canvas_->brush = brush;
}

void TDraw::DrawTextCentredAt(const std::string& text, int sx, int sy)
{
    // Does not check for a canvas, so callers must. For example, text 40 by 12 centred at (100,
    // 50) starts at (80, 44).
    const TSize size = canvas_->TextExtent(text);
    canvas_->TextOut(sx - size.cx / 2, sy - size.cy / 2, text);
}

void TDraw::DrawCenteredText(const std::string& text, int x, int y)
{
    if (!canvas_) return;
    const TPoint s = WorldToScreen(x, y);
    const TBrushStyle style = canvas_->brush.style;
    // A solid brush makes TextOut fill the text background. The caller's brush style is restored
    // afterwards.
    canvas_->brush.style = TBrushStyle::Solid;
    DrawTextCentredAt(text, s.x, s.y);
    canvas_->brush.style = style;
}

void TDraw::DrawRubberBand(int x1, int y1, int x2, int y2)
{
    if (!canvas_) return;
    // Takes screen pixels without conversion. NotXor lets a second draw of the same band erase it.
    // Width, style and mode are restored, and the colour is never touched.
    const TPen kept = canvas_->pen;
    canvas_->pen.width = 1;
    canvas_->pen.style = TPenStyle::Dot;
    canvas_->pen.mode = TPenMode::NotXor;
    canvas_->Polyline({{x2, y2}, {x2, y1}, {x1, y1}, {x1, y2}, {x2, y2}});
    canvas_->pen.width = kept.width;
    canvas_->pen.style = kept.style;
    canvas_->pen.mode = kept.mode;
}

void TDraw::DrawSymbol(std::string_view code, int flags, const std::string& label, int x, int y)
{
    if (!canvas_) return;
    DrawSymbolAt(code, flags, label, x, y, 0);
}

int TDraw::PenWidth(int width) const
{
    // Above zoom 10 the width is multiplied by 10 instead of the zoom. Width 2 gives 7 at zoom 3.5
    // and 20 at zoom 20.
    return zoom > 10 ? width * 10 : TruncToInt(width * zoom);
}

std::string_view TDraw::Article(int id, int flags, std::string& holder) const
{
    // With a cache, the view points into the cache. Without one, it points into holder, which must
    // outlive the view.
    if (symbolCache_) return symbolCache_->Article(id, flags);
    holder = ArticleSymbol(symbols_, id, flags);
    return holder;
}

std::string_view TDraw::Shared(int ids, int flags, std::string& holder) const
{
    if (symbolCache_) return symbolCache_->Shared(ids, flags);
    holder = SharedSymbol(symbols_, ids, flags);
    return holder;
}

TSymbolEffect TDraw::SymbolEffect(std::string_view code, int flags) const
{
    TSymbolEffect effect;
    // The origin is (0, 0), so a recorded position is relative to the symbol. ApplySymbolEffect
    // adds the placement.
    AddSymbolEffect(effect, code, flags, TPoint{}, 0);
    return effect;
}

// Walks the code as DrawSymbolAt does, keeping only what each command leaves in the canvas.
void TDraw::AddSymbolEffect(TSymbolEffect& effect, std::string_view code, int flags,
                            TPoint origin, int depth) const
{
    // The grid step is 8 until a header or grid command sets it.
    int g = 8;
    size_t pos = 0;
    const auto world = [&](size_t at) {
        return TPoint{origin.x + SymbolSignedByte(code, at) * g,
                      origin.y + SymbolSignedByte(code, at + 1) * g};
    };
    while (const int length = SymbolCommandLength(code, pos)) {
        const unsigned char op = static_cast<unsigned char>(code[pos]);
        switch (op) {
        case kOpPadHeader: g = SymbolSignedByte(code, pos + 5); break;
        case kOpGrid: g = SymbolSignedByte(code, pos + 1); break;
        case kOpMoveTo:
        // Only the last MoveTo or LineTo counts. Shapes and text change nothing that gets
        // recorded.
        case kOpLineTo: effect.position = world(pos + 1); break;
        case kOpRectangle:
        case kOpEllipse:
        case kOpText: break;
        case kOpPen:
            effect.penColor = SignExtendedColor(SymbolSignedByte(code, pos + 1));
            effect.penStyle = PenStyleFromByte(SymbolUnsignedByte(code, pos + 2));
            effect.width = TSymbolEffect::TWidth::Pen;
            effect.penWidth = SymbolSignedByte(code, pos + 3);
            break;
        case kOpBrush:
            effect.brushColor = SignExtendedColor(SymbolSignedByte(code, pos + 1));
            effect.brushStyle = BrushStyleFromByte(SymbolUnsignedByte(code, pos + 2));
            break;
        case kOpSymbol: {
            const int id = SymbolSignedByte(code, pos + 3);
            // ID 0 means no symbol. The depth limit stops symbols that include themselves.
            if (id != 0 && depth < kMaxSymbolDepth) {
                std::string holder;
                AddSymbolEffect(effect, Shared(id, flags, holder), flags, world(pos + 1),
                                depth + 1);
            }
            break;
        }
        // A pad leaves the pen one pixel wide but restores its colours, so only the width is
        // recorded. Whichever of pen or pad comes last decides the width.
        default: effect.width = TSymbolEffect::TWidth::Pad; break;  // the pads
        }
        pos += static_cast<size_t>(length);
    }
}

void TDraw::ApplySymbolEffect(const TSymbolEffect& effect, int x, int y)
{
    if (!canvas_) return;
    Canvas& c = *canvas_;
    if (effect.penColor) c.pen.color = *effect.penColor;
    if (effect.penStyle) c.pen.style = *effect.penStyle;
    // A pen width is scaled by PenWidth at the current zoom, not at the zoom of the walk.
    if (effect.width == TSymbolEffect::TWidth::Pen) c.pen.width = PenWidth(effect.penWidth);
    if (effect.width == TSymbolEffect::TWidth::Pad) c.pen.width = kPadPenWidth;
    if (effect.brushColor) c.brush.color = *effect.brushColor;
    if (effect.brushStyle) c.brush.style = *effect.brushStyle;
    if (effect.position) {
        const TPoint s = WorldToScreen(x + effect.position->x, y + effect.position->y);
        c.MoveTo(s.x, s.y);
    }
}

void TDraw::DrawPad(unsigned char opcode, int sx, int sy, int padIndex)
{
    // The pad is 12·zoom across and its inner disc 8·zoom. Pad2 is round and the other pads are
    // squares filled without an outline. Pad, Pad2, PadSk and PadFc get an inner disc, blue for
    // PadSk and PadFc and white for the rest. Pad1 gets none. Pen and brush colours are restored,
    // and the pen stays one pixel wide.
    const int h = TruncToInt(6 * zoom);
    const int d = TruncToInt(4 * zoom);
    const TColor penColor = canvas_->pen.color;
    const TColor brushColor = canvas_->brush.color;
    canvas_->pen.width = kPadPenWidth;
    canvas_->pen.color = kColorWhite;
    canvas_->brush.color = padColor ? padColor(padIndex, opcode) : kPadDefaultColor;
    if (opcode == kOpPad2)
        canvas_->Ellipse(sx - h, sy - h, sx + h, sy + h);
    else
        canvas_->FillRect(TRect{sx - h, sy - h, sx + h, sy + h});
    if (opcode == kOpPad || opcode == kOpPad2 || opcode == kOpPadSk || opcode == kOpPadFc) {
        canvas_->brush.color = opcode == kOpPadSk || opcode == kOpPadFc ? kColorBlue : kColorWhite;
        canvas_->Ellipse(sx - d, sy - d, sx + d, sy + d);
    }
    canvas_->pen.color = penColor;
    canvas_->brush.color = brushColor;
}

void TDraw::DrawSymbolAt(std::string_view code, int flags, const std::string& label, int x0,
                         int y0, int depth)
{
    int g = 8;
    // Pads are numbered in code order from 0 within each call. A nested symbol counts its own pads
    // from 0.
    int padIndex = 0;
    size_t pos = 0;
    // A point of the command at pos, in world units.
    const auto world = [&](size_t at) {
        return TPoint{x0 + SymbolSignedByte(code, at) * g, y0 + SymbolSignedByte(code, at + 1) * g};
    };
    const auto screen = [&](size_t at) {
        const TPoint w = world(at);
        return WorldToScreen(w.x, w.y);
    };
    while (const int length = SymbolCommandLength(code, pos)) {
        const unsigned char op = static_cast<unsigned char>(code[pos]);
        switch (op) {
        case kOpPadHeader: g = SymbolSignedByte(code, pos + 5); break;
        case kOpGrid: g = SymbolSignedByte(code, pos + 1); break;
        case kOpMoveTo: {
            const TPoint s = screen(pos + 1);
            canvas_->MoveTo(s.x, s.y);
            break;
        }
        case kOpLineTo: {
            const TPoint s = screen(pos + 1);
            canvas_->LineTo(s.x, s.y);
            break;
        }
        case kOpRectangle:
        case kOpEllipse: {
            const TPoint s = screen(pos + 1);
            // Turned or mirrored radii may be negative; the figure is the same.
            const int a = std::abs(TruncToInt(SymbolSignedByte(code, pos + 3) * g * zoom));
            const int b = std::abs(TruncToInt(SymbolSignedByte(code, pos + 4) * g * zoom));
            if (op == kOpRectangle)
                canvas_->Rectangle(s.x - a, s.y - b, s.x + a, s.y + b);
            else
                canvas_->Ellipse(s.x - a, s.y - b, s.x + a, s.y + b);
            break;
        }
        case kOpPen: {
            canvas_->pen.color = SignExtendedColor(SymbolSignedByte(code, pos + 1));
            canvas_->pen.style = PenStyleFromByte(SymbolUnsignedByte(code, pos + 2));
            canvas_->pen.width = PenWidth(SymbolSignedByte(code, pos + 3));
            break;
        }
        case kOpBrush:
            canvas_->brush.color = SignExtendedColor(SymbolSignedByte(code, pos + 1));
            canvas_->brush.style = BrushStyleFromByte(SymbolUnsignedByte(code, pos + 2));
            break;
        case kOpText: {
            // Leaves out the opcode, the two coordinate bytes and the last byte. The stored text
            // is Windows-1252 and is converted to UTF-8 for the canvas.
            const std::string_view value = code.substr(pos + 3, static_cast<size_t>(length) - 4);
            if (!value.empty()) {
                const TPoint s = screen(pos + 1);
                DrawTextCentredAt(Cp1252ToUtf8(value), s.x, s.y);
            }
            break;
        }
        case kOpSymbol: {
            const int id = SymbolSignedByte(code, pos + 3);
            if (id != 0 && depth < kMaxSymbolDepth) {
                std::string holder;
                const std::string_view nested = Shared(id, flags, holder);
                const TPoint w = world(pos + 1);
                // The nested symbol is placed at the command's world point without the label. Its
                // code comes already oriented by Shared.
                DrawSymbolAt(nested, flags, std::string(), w.x, w.y, depth + 1);
            }
            break;
        }
        default: {  // the pads
            const TPoint w = world(pos + 1);
            const TPoint s = WorldToScreen(w.x, w.y);
            DrawPad(op, s.x, s.y, padIndex++);
            // The label goes only beside the pad at kFirstPadOffset, which is pin 1 of the top
            // symbol. It sits four grid steps to the left, turned with the symbol: g 8 with no
            // flags gives (-32, 0).
            if (settings_.nodeLabel && pos == kFirstPadOffset && !label.empty()) {
                const TPoint l = OrientPoint(-4 * g, 0, flags);
                const TPoint ls = WorldToScreen(w.x + l.x, w.y + l.y);
                DrawTextCentredAt(label, ls.x, ls.y);
            }
            break;
        }
        }
        pos += static_cast<size_t>(length);
    }
}

}  // namespace cavora
