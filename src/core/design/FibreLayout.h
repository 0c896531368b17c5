#pragma once
// Drawing a designed fibre network: every splitter, tap, converter, the source and the fibre
// cables between them, placed on a grid of 80 world units from an origin point.
#include "design/FibreSearch.h"
#include "editor/Placement.h"
#include "model/Elements.h"
#include "model/Graph.h"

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

// Places the network with AddComponent and AddCable, the cables of length 0, the origin being
// where the riser distribution starts (world units). Records no undo snapshot.
void LayOutFibreNetwork(graph& g, TArticlePinCache& pinCache, const TFibreLayoutPlan& plan,
                        TPoint origin);

}  // namespace cavora
