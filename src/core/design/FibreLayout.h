#pragma once
// Drawing a designed fibre network: every splitter, tap, converter, the source and the fibre
// cables between them, placed on a grid of 80 world units from an origin point.
#include <limits>

#include "design/FibreSearch.h"
#include "editor/Placement.h"
#include "model/Elements.h"
#include "model/Graph.h"
#include "symbols/Draw.h"

namespace cavora {

// What the layout draws: the counts, the chosen taps, the articles and the source's output.
struct TFibreLayoutPlan {
    TDesignCounts counts;
    TSolutionTable table;  // TSolutionTable::FirstTaps when drawn without a solution
    int converter = 0;     // article placed at every unit
    int cableA = 0;        // between distribution components
    int cableB = 0;        // into a converter, and from the source
    int source = 0;        // source article; 0 for none
    int sourcePin = 0;     // the source's optical output pin
};

// Layout geometry.
inline constexpr int kLayoutStep = 80;       // world units between neighbouring components
inline constexpr int kFloorSpacing = 120;    // added to the rows of a floor's units
inline constexpr int kConverterRise = 104;   // converters stand this far above their floor
// Orientations.
inline constexpr int kOrientDefault = 0;
inline constexpr int kOrientUnitTap = 1;         // a quarter turn
inline constexpr int kOrientUnitTree = 0x11;     // a quarter turn, mirrored
inline constexpr int kOrientConverter = 0x10;    // mirrored

// Rows and depth a dimension of this count takes in the layout.
int LayoutRows(int count);
int LayoutDepth(int count);

// The drawing's coordinates are 32-bit integers; a pin lies at most a signed byte of grid
// units from its component.
inline constexpr int32_t kMinCoordinate = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kMaxCoordinate = std::numeric_limits<int32_t>::max();
inline constexpr int kPinReach = 128 * kPadUnit;

// The origins a network of these counts can be drawn from, both ends included: every
// component, and every pin it may have, then lies inside the drawing's coordinates.
struct TOriginRange {
    TPoint low;
    TPoint high;

    bool Holds(TPoint origin) const;
    bool operator==(const TOriginRange&) const = default;
};
TOriginRange FibreOriginRange(const TDesignCounts& counts, bool withSource);

// Places the network with AddComponent and AddCable, the cables of length 0, the origin being
// where the riser distribution starts (world units). Records no undo snapshot. Throws
// std::invalid_argument for a table that does not fit the counts or an origin out of range.
void LayOutFibreNetwork(graph& g, TArticlePinCache& pinCache, const TFibreLayoutPlan& plan,
                        TPoint origin);

}  // namespace cavora
