#pragma once
// What painting covers on the window: the boxes of the elements, found without drawing them,
// and the choice of what one paint of a part of the window can leave out. The painter's own
// business; the editor asks through NodeScreenBounds and EdgeScreenBounds (Painter.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "editor/Painter.h"

namespace cavora {

// Whether the rectangles share a pixel; an empty one shares none.
bool RectsMeet(const TRect& a, const TRect& b);
// The pixels a line from a to b with a pen of this width can reach.
TRect SegmentBox(TPoint a, TPoint b, int penWidth);

// The longest text FormatReal gives: a sign, 15 digits, the comma and an exponent of three
// digits with its sign and its E, or a sign, "0," and four zeros before 15 digits.
constexpr size_t kLongestLengthLabel = 22;

// The window rectangle a cable covers, its first and last point already prepared. The label
// is counted as labelChars characters of the widest kind.
TRect CableBox(const TDraw& draw, const edge& e, size_t labelChars);

// The label of a cable: its length as text. A drawing mostly repeats a few lengths.
class TLengthLabel {
public:
    const std::string& Of(double length);

private:
    double length_ = 0;
    std::optional<std::string> text_;
};

// Which parts of a cable a partial paint draws: the line with its handles, the label.
struct TCableVisibility {
    bool line = false;
    bool label = false;
};

// One paint of a part of the window: tells which components and which parts of cables lie
// wholly outside the dirty rectangle. The boxes it decides by hold everything drawing could
// reach, and each holds what NodeScreenBounds or EdgeScreenBounds says for the element. A
// component's box is its symbol's, worked out once per article and orientation for the paint
// and moved to the component, so deciding costs far less than drawing. A symbol that draws a
// line from wherever the pen was left is always drawn.
class TPaintCulling {
public:
    // An empty rectangle leaves nothing out. The draw must have its canvas for the paint.
    TPaintCulling(TDraw& draw, const TRect& dirty);

    // Null when the component may reach into the rectangle and is to be drawn; otherwise what
    // drawing its symbol would have left in the canvas.
    const TSymbolEffect* SkippedSymbol(const TGDNode& n, std::string_view code,
                                       const std::string& label);
    TCableVisibility VisibleCable(const edge& e, TLengthLabel& labels) const;
    const TRect& Dirty() const { return dirty_; }

private:
    struct TSymbolBox {
        TRect own;        // drawn with pens the symbol sets itself
        TRect inherited;  // the bare figures drawn with the pen the symbol finds
        bool fromUnknownPosition = false;  // a line starts where the pen was left
        TSymbolEffect effect;
    };
    const TSymbolBox& SymbolBox(const TGDNode& n, std::string_view code,
                                const std::string& label);

    TDraw& draw_;
    TRect dirty_;
    std::unordered_map<uint64_t, TSymbolBox> symbols_;
};

}  // namespace cavora
