/*
 * Builds the element records and writes their attribute text in the form the document reader
 * parses back. Each new cable takes its pen width from the file-level setting at construction, so
 * changing the setting affects only cables made afterwards.
 */
#include "model/Elements.h"

#include <algorithm>

#include "model/DocumentText.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

// Edge_PenWidth's built-in default until the settings are loaded.
int32_t gEdgePenWidth = 1;

}  // namespace

int32_t EdgePenWidthSetting() { return gEdgePenWidth; }
void SetEdgePenWidthSetting(int32_t width) { gEdgePenWidth = width; }

TGDNode::TGDNode(int32_t type_, int32_t x_, int32_t y_, int32_t id_, std::string text_)
    : q(type_ == kNodePage ? 3 : 0), type(type_), x(x_), y(y_), id(id_), text(std::move(text_))
{
    // A page starts with tag 1, which r() reads as portrait; other types start at 0.
    tag = type_ == kNodePage ? 1 : 0;
}

void TGDNode::SetPosition(int32_t x_, int32_t y_)
{
    x = x_;
    y = y_;
}

TPoint TGDNode::GetPosition() const { return {x, y}; }

void TGDNode::ResetPins(int count)
{
    // A negative count gives no pins instead of wrapping to a huge size.
    pins.assign(static_cast<size_t>(std::max(count, 0)), TPin{});
}

std::string TGDNode::WriteAttributes() const
{
    std::string s = "x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' r='" +
                    std::to_string(tag) + "' ";
    // Type 0 and q 0 are omitted; the reader takes a missing value as 0.
    if (type != 0) s += "type='" + std::to_string(type) + "' ";
    if (q != 0) s += "q='" + FormatReal(q) + "' ";
    if (!text.empty()) s += "text='" + EscapeNodeText(text) + "' ";
    if (type == kNodeComponent) {
        s += "regulation='";
        for (size_t k = 0; k < regulation.size(); ++k) {
            if (k > 0) s += ';';
            s += std::to_string(regulation[k]);
        }
        s += "' ";
    }
    s += "id='" + std::to_string(id) + "'";
    return s;
}

TGDEdge::TGDEdge(int32_t fromPin_, int32_t toPin_, int32_t pointCount_, const TPoint* points_,
                 double length_, int32_t id_)
    : length(length_), id(id_), fromPin(fromPin_), toPin(toPin_), penWidth(gEdgePenWidth)
{
    // A count of 40 copies 32 points; a count of 0 copies none but stores 2 zeroed ends.
    const int32_t copied = std::clamp(pointCount_, 0, kMaxCablePoints);
    if (points_ != nullptr) std::copy(points_, points_ + copied, points.begin());
    pointCount = std::max(copied, 2);
}

std::string TGDEdge::WriteAttributes() const
{
    std::string s = "pad='" + std::to_string(fromPin) + ";" + std::to_string(toPin);
    // A test-point link (toPin 0) writes no points list.
    if (toPin != 0) {
        // Only interior vertices are written, count first: pointCount 4 gives "2;x1;y1;x2;y2".
        s += "' points='" + std::to_string(pointCount - 2);
        for (int32_t i = 1; i < pointCount - 1; ++i)
            s += ";" + std::to_string(points[i].x) + ";" + std::to_string(points[i].y);
    }
    s += "' length='" + FormatReal(length) + "' id='" + std::to_string(id) + "'";
    return s;
}

}  // namespace cavora
