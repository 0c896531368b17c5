// What lies under a point of the window: a pin or the body of a node, or a cable handle.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Editor.h"
#include "editor/Painter.h"
#include "symbols/SymbolSource.h"
#include "symbols/Symbols.h"

namespace cavora {

namespace {

constexpr const char* kTextHint = "** Testo ** ";
constexpr const char* kPageHint = "** Pagina ** ";
constexpr const char* kTestPointHint = "** Test Point ** ";
constexpr const char* kPinHintSeparator = " / pin ";
constexpr const char* kMissingName = "?";
// Half-size of a cable handle's square, in pixels per unit of zoom.
constexpr double kHandleHalfSize = 3;

// A connected pin is part of the body; a source pin and a pad that takes no cable can only
// be pointed at; a free pin that takes cables starts one.
int PinGrip(const TPin& pin, int number, int padCode)
{
    if (pin.state == kPinConnected) return 0;
    if (pin.state == kPinSource) return -number;
    return PadTakesCable(padCode) ? number : -number;
}

bool InCircle(int x, int y, TPoint centre, double radius)
{
    const double dx = static_cast<double>(x) - centre.x;
    const double dy = static_cast<double>(y) - centre.y;
    return dx * dx + dy * dy <= radius * radius;
}

bool InSquare(int x, int y, TPoint centre, int half)
{
    return std::llabs(static_cast<long long>(x) - centre.x) <= half &&
           std::llabs(static_cast<long long>(y) - centre.y) <= half;
}

std::string ArticleName(ISymbolSource* symbols, int id)
{
    const std::optional<std::string> name = symbols ? symbols->ArticleName(id) : std::nullopt;
    return name && !name->empty() ? *name : kMissingName;
}

std::string BodyHint(ISymbolSource* symbols, const TGDNode& n)
{
    switch (n.type) {
    case kNodeText: return kTextHint;
    case kNodePage: return kPageHint;
    case kNodeTestPoint: return kTestPointHint;
    default: return ArticleName(symbols, n.id);
    }
}

}  // namespace

THitInfo TEditor::HitTest(int x, int y)
{
    host_.SetHint(std::string());
    host_.SetCursor(TCursorShape::Arrow);
    const graph& g = document_.Graph();
    // The node hit last is tried first: the pointer mostly stays over the same node.
    const THitInfo remembered = shared_.rememberedHit;
    const int first = remembered.Element >= 1 && remembered.Element <= g.NodeCount()
                          ? remembered.Element
                          : 0;
    std::optional<THitInfo> hit;
    if (first != 0) hit = HitNode(first, x, y, remembered);
    for (int i = g.NodeCount(); !hit && i >= 1; --i) {
        if (i != first) hit = HitNode(i, x, y, remembered);
    }
    if (!hit && draw_.zoom > kHandleMinZoom) hit = HitCable(x, y);
    if (hit) return *hit;
    shared_.rememberedHit = THitInfo{};
    return THitInfo{};
}

std::optional<THitInfo> TEditor::HitNode(int number, int x, int y, const THitInfo& remembered)
{
    const TGDNode& n = document_.Graph().NodeAt(number)->Element();
    // Part-list entries are never drawn, so there is nothing to point at.
    if (n.type == kNodePartList) return std::nullopt;
    ISymbolSource* symbols = draw_.Symbols();
    if (n.type == kNodeComponent) {
        const std::string code = ArticleSymbol(symbols, n.id, n.r());
        const std::vector<int> pads = PinPadCodes(code);
        // A pin without a pad is drawn nowhere, so it cannot be pointed at either.
        const int pins = static_cast<int>(std::min(n.pins.size(), pads.size()));
        const double radius = kPinHitRadius * draw_.zoom;
        for (int k = 1; k <= pins; ++k) {
            const TPoint offset = PadOffset(code, k);
            const TPoint at = draw_.WorldToScreen(n.x + offset.x, n.y + offset.y);
            if (!InCircle(x, y, at, radius)) continue;
            const int pad = pads[static_cast<size_t>(k - 1)];
            host_.SetHint(ArticleName(symbols, n.id) + kPinHintSeparator + std::to_string(k));
            shared_.rememberedHit = THitInfo{number, k, k, -1};
            PinHovered(number, k, remembered);
            return THitInfo{number, PinGrip(n.pins[static_cast<size_t>(k - 1)], k, pad), k, pad};
        }
    }
    if (!InCircle(x, y, draw_.WorldToScreen(n.x, n.y), n.hitRadius * draw_.zoom))
        return std::nullopt;
    host_.SetHint(BodyHint(symbols, n));
    shared_.rememberedHit = THitInfo{number, 0, 0, -1};
    pinShownNode_ = rememberedPinShown_ = 0;
    return THitInfo{number, 0, 0, -1};
}

std::optional<THitInfo> TEditor::HitCable(int x, int y)
{
    graph& g = document_.Graph();
    const int half = TruncToInt(kHandleHalfSize * draw_.zoom);
    for (int c = 1; c <= g.EdgeCount(); ++c) {
        edge& e = *g.EdgeAt(c);
        TGDEdge& cable = e.Element();
        if (cable.IsTestPointLink()) continue;
        Prepare(draw_, e);
        const int count = std::clamp(cable.pointCount, 2, kMaxCablePoints);
        for (int i = 1; i < count; ++i) {
            const TPoint& a = cable.points[static_cast<size_t>(i - 1)];
            const TPoint& b = cable.points[static_cast<size_t>(i)];
            const TPoint m = TDraw::Midpoint(a.x, a.y, b.x, b.y);
            if (InSquare(x, y, draw_.WorldToScreen(m.x, m.y), half)) {
                host_.SetHint(ArticleName(draw_.Symbols(), cable.id));
                return THitInfo{-c, -i, 0, -1};
            }
            if (i < count - 1 && InSquare(x, y, draw_.WorldToScreen(b.x, b.y), half)) {
                host_.SetHint(ArticleName(draw_.Symbols(), cable.id));
                shared_.rememberedHit = THitInfo{-c, i, 0, -1};
                pinShownNode_ = rememberedPinShown_ = 0;
                return THitInfo{-c, i, 0, -1};
            }
        }
    }
    return std::nullopt;
}

void TEditor::PinHovered(int node, int pin, const THitInfo& remembered)
{
    if (host_.SidePanelPage() != kPageAnalysis) {
        pinShownNode_ = rememberedPinShown_ = 0;
        return;
    }
    // The list is rebuilt only when the pin changes: the pointer resting on a pin hits it on
    // every move. The remembered hit is the whole program's, so this window's own record
    // must agree too.
    const bool shown = remembered.Element == node && remembered.Pin == pin &&
                       pinShownNode_ == node && rememberedPinShown_ == pin;
    if (!shown) host_.ShowPinSignals(node, pin);
    pinShownNode_ = node;
    rememberedPinShown_ = pin;
}

}  // namespace cavora
