#pragma once
// The element records carried by the graph: placed elements (components, texts, pages, test
// points, part-list entries), connections, pins and signal rows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/SharedText.h"

namespace cavora {

class node;
class edge;

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TPoint&) const = default;
};

// Node types.
constexpr int kNodeComponent = 0;
constexpr int kNodePartList = 1;
constexpr int kNodeText = 2;
constexpr int kNodePage = 3;
constexpr int kNodeTestPoint = 4;

// Pin states.
constexpr int kPinFree = 0;
constexpr int kPinSource = 1;
constexpr int kPinConnected = 2;

// A cable holds at most this many points, its two ends included.
constexpr int kMaxCablePoints = 32;
constexpr int kRegulationGroups = 8;
constexpr int kNodeHitRadius = 16;

// One signal (channel) at a pin.
struct TXS {
    uint8_t user = 0;        // 1: a source row typed by the user, saved with the document
    int32_t source = 0;      // ordinal of the source the signal comes from (sign: in or out)
    double f = 0;            // MHz; -1 is the optical carrier
    double l = 0;            // dBuV
    double sn = 0;           // dB
    TSharedText alias;       // shared by every row the analysis makes from this one
    int32_t channel = 0;     // channel picked in the source editor; not saved
    int32_t m = 0;           // modulation; -1 none
    uint8_t out = 0;         // level outside the limits of its modulation
};

struct TPin {
    int32_t mark = 0;        // analysis: -1 no signal, 0 all within limits, n > 0 out of limits
    int32_t state = kPinFree;
    std::vector<TXS> signals;
};

class gdata {
public:
    virtual ~gdata() = default;

    virtual void SetLength(double) {}
    virtual double GetLength() const { return 0; }
    virtual void SetPosition(int32_t, int32_t) {}
    virtual TPoint GetPosition() const { return {}; }
    virtual std::string WriteAttributes() const { return {}; }

    // Orientation of a node; visited mark of a cable during an analysis run.
    int32_t tag = 0;
};

class TGDNode : public gdata {
public:
    TGDNode(int32_t type, int32_t x, int32_t y, int32_t id, std::string text);

    void SetPosition(int32_t x, int32_t y) override;
    TPoint GetPosition() const override;
    // x, y, r, type, q, text, regulation and id, as the document writes them.
    std::string WriteAttributes() const override;

    // Orientation: quarter turns in bits 0-3, mirror bits 0x10 and 0x20; for a page,
    // non-zero means portrait.
    int32_t r() const { return tag; }
    void SetR(int32_t value) { tag = value; }

    // Gives the component `count` new free pins, replacing the old ones.
    void ResetPins(int count);

    std::array<uint8_t, kRegulationGroups> regulation{};
    std::vector<TPin> pins;
    int32_t overload = 0;    // analysis result: 1 when the component is overloaded
    int32_t visited = 0;     // analysis: the last source pass that processed the component
    double q = 0;
    int32_t type = kNodeComponent;
    int32_t x = 0;
    int32_t y = 0;
    int32_t id = 0;
    std::string text;
    int32_t hitRadius = kNodeHitRadius;
    node* carrier = nullptr;
};

class TGDEdge : public gdata {
public:
    // Copies the first pointCount points (at most 32); a count below 2 is stored as 2.
    TGDEdge(int32_t fromPin, int32_t toPin, int32_t pointCount, const TPoint* points,
            double length, int32_t id);

    void SetLength(double value) override { length = value; }
    double GetLength() const override { return length; }
    // pad, points, length and id, as the document writes them.
    std::string WriteAttributes() const override;

    bool IsTestPointLink() const { return toPin == 0; }

    double length = 0;
    int32_t id = 0;
    int32_t fromPin = 0;
    int32_t toPin = 0;
    int32_t penWidth = 1;
    int32_t pointCount = 2;
    std::array<TPoint, kMaxCablePoints> points{};
    edge* carrier = nullptr;
};

// The pen width new cables get: the Edge_PenWidth setting, which loading the settings sets
// (app/Settings). A cable keeps the width it was made with.
int32_t EdgePenWidthSetting();
void SetEdgePenWidthSetting(int32_t width);

}  // namespace cavora
