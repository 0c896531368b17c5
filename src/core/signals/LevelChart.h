#pragma once
// The chart beside the analysis page's signal list: each channel's level against its
// frequency, over the band its modulation's limits allow, so that a level outside its band
// stands out at a glance.
#include <optional>
#include <string>
#include <vector>

#include "signals/PinSignals.h"
#include "symbols/Canvas.h"

namespace cavora {

inline constexpr const char* kNoChannelsText = "Nessun canale";

// The colours of the chart; the points take the colours of their lines in the list.
inline constexpr TColor kChartBackground = kColorWhite;
inline constexpr TColor kChartBandColor = 0xF0DCC4;  // pale blue
inline constexpr TColor kChartGridColor = 0xD8D8D8;
inline constexpr TColor kChartAxisColor = kColorGray;

struct TChartTick {
    int at = 0;  // x for a frequency, y for a level
    std::string text;
};

struct TChartPoint {
    int x = 0;
    int y = 0;
    TColor color = kSignalInColor;
    std::optional<TRect> band;  // the limits of its modulation, when it has any
};

struct TLevelChartLayout {
    TRect plot;  // the area inside the axes
    double fLow = 0;
    double fHigh = 0;
    double levelLow = 0;
    double levelHigh = 0;
    std::vector<TChartTick> frequencyTicks;
    std::vector<TChartTick> levelTicks;
    // One per radio line, in the lines' order; the optical carrier has no place on the axis.
    std::vector<TChartPoint> points;
};

// The layout of the lines in `area`: the axes span every level, every limit and every
// frequency shown, rounded outward to their tick steps.
TLevelChartLayout LayoutLevelChart(const TRect& area, const std::vector<TPinSignalLine>& lines);
// Draws the chart into `area`; with no radio line, a note that there is none.
void DrawLevelChart(Canvas& canvas, const TRect& area, const std::vector<TPinSignalLine>& lines);

}  // namespace cavora
