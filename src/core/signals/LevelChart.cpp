/*
 * Places and paints a level-against-frequency chart in two passes. LayoutLevelChart works out in
 * pixels the plot rectangle, the axis ranges, the ticks, and each radio line's point and limit
 * band. DrawLevelChart then paints that layout. Lines at the optical frequency get no place on the
 * chart.
 */
#include "signals/LevelChart.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cavora {

namespace {

// Room for the level labels on the left and the frequency labels below.
constexpr int kLeftMargin = 24;
constexpr int kBottomMargin = 14;
constexpr int kTopMargin = 6;
constexpr int kRightMargin = 8;
constexpr int kLabelGap = 3;
constexpr int kBandHalfWidth = 2;
constexpr int kPointRadius = 2;
constexpr int kMaxFrequencyTicks = 4;
constexpr int kMaxLevelTicks = 6;
// The frequency axis reaches this far beyond the outermost channels, at least kMinMargin MHz.
constexpr double kFrequencyMargin = 0.05;
constexpr double kMinFrequencyMargin = 2;
constexpr double kFrequencySteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
constexpr double kLevelSteps[] = {1, 2, 5, 10, 20, 50, 100};
// Levels closer than this are spread around their middle, so that one channel has a scale.
constexpr double kMinLevelSpan = 10;

const TFont kChartFont{"Arial", 10, kColorBlack};

// The smallest step that puts at most `most` ticks on the span.
template <size_t N>
double TickStep(const double (&steps)[N], double span, int most)
{
    // Steps are tried smallest first, and span / s ≤ most − 1 keeps the count of ticks to most. A
    // 440 MHz span with 4 ticks rejects 100 (4.4 intervals) and takes 200 (2.2).
    for (double s : steps)
        if (span / s <= most - 1) return s;
    // Past the largest step, a multiple of it is used: a 20000 MHz span with 4 ticks gives 5000 ×
    // ceil(20000 / 15000) = 10000.
    return steps[N - 1] * std::ceil(span / (steps[N - 1] * (most - 1)));
}

std::string TickText(double value)
{
    // The steps are whole numbers, so are the ticks.
    return std::to_string(static_cast<long long>(std::llround(value)));
}

// Linear map onto from..to, rounded to the nearest pixel; a to below from flips the axis. high
// must differ from low.
int Scale(double value, double low, double high, int from, int to)
{
    return from + static_cast<int>(std::lround((value - low) / (high - low) * (to - from)));
}

}  // namespace

TLevelChartLayout LayoutLevelChart(const TRect& area, const std::vector<TPinSignalLine>& lines)
{
    TLevelChartLayout layout;
    // With no radio line only this rectangle is set, and the tick and point lists stay empty.
    layout.plot = {area.left + kLeftMargin, area.top + kTopMargin, area.right - kRightMargin,
                   area.bottom - kBottomMargin};
    double fMin = std::numeric_limits<double>::infinity();
    double fMax = -fMin;
    double lMin = fMin;
    double lMax = -fMin;
    bool any = false;
    for (const TPinSignalLine& line : lines) {
        if (line.f == kOpticalFrequency) continue;
        any = true;
        fMin = std::min(fMin, line.f);
        fMax = std::max(fMax, line.f);
        lMin = std::min(lMin, line.level);
        lMax = std::max(lMax, line.level);
        if (line.limits) {
            lMin = std::min(lMin, line.limits->Lower);
            lMax = std::max(lMax, line.limits->Upper);
        }
    }
    if (!any) return layout;

    // The pad is at least 2 MHz, so a single frequency still leaves fHigh above fLow. Channels at
    // 100 and 500 MHz give a pad of 20 and an axis of 80 .. 520.
    const double fPad = std::max((fMax - fMin) * kFrequencyMargin, kMinFrequencyMargin);
    layout.fLow = fMin - fPad;
    layout.fHigh = fMax + fPad;
    const double fStep = TickStep(kFrequencySteps, layout.fHigh - layout.fLow, kMaxFrequencyTicks);
    // A lone level of 60 becomes 55 .. 65.
    if (lMax - lMin < kMinLevelSpan) {
        const double middle = (lMax + lMin) / 2;
        lMin = middle - kMinLevelSpan / 2;
        lMax = middle + kMinLevelSpan / 2;
    }
    // One tick fewer than the most: rounding outward may add one.
    const double lStep = TickStep(kLevelSteps, lMax - lMin, kMaxLevelTicks - 1);
    // Rounded outward to whole steps: levels 52 .. 71 take a step of 5 (3.8 intervals) and become
    // 50 .. 75.
    layout.levelLow = std::floor(lMin / lStep) * lStep;
    layout.levelHigh = std::ceil(lMax / lStep) * lStep;
    // Keeps Scale from dividing by zero.
    if (layout.levelHigh <= layout.levelLow) layout.levelHigh = layout.levelLow + lStep;

    const TRect& p = layout.plot;
    const auto x = [&](double f) {
        return Scale(f, layout.fLow, layout.fHigh, p.left, p.right - 1);
    };
    const auto y = [&](double l) {
        // The ends are swapped so higher levels get smaller y and sit higher on the plot.
        return Scale(l, layout.levelLow, layout.levelHigh, p.bottom - 1, p.top);
    };
    // Starts at the first step multiple not below fLow: the 80 .. 520 axis with a step of 200 gets
    // ticks at 200 and 400.
    for (double f = std::ceil(layout.fLow / fStep) * fStep; f <= layout.fHigh; f += fStep)
        layout.frequencyTicks.push_back({x(f), TickText(f)});
    // The half-step slack keeps the top tick when repeated addition drifts past levelHigh.
    for (double l = layout.levelLow; l <= layout.levelHigh + lStep / 2; l += lStep)
        layout.levelTicks.push_back({y(l), TickText(l)});
    for (const TPinSignalLine& line : lines) {
        if (line.f == kOpticalFrequency) continue;
        // A second pass, since x and y need the finished ranges.
        TChartPoint point{x(line.f), y(line.level), PinSignalColor(line), std::nullopt};
        if (line.limits)
            point.band = TRect{point.x - kBandHalfWidth, y(line.limits->Upper),
                               point.x + kBandHalfWidth + 1, y(line.limits->Lower) + 1};
        layout.points.push_back(point);
    }
    return layout;
}

void DrawLevelChart(Canvas& canvas, const TRect& area, const std::vector<TPinSignalLine>& lines)
{
    const TLevelChartLayout layout = LayoutLevelChart(area, lines);
    canvas.SetClip(&area);
    canvas.pen = TPen{kChartAxisColor};
    canvas.brush = TBrush{kChartBackground, TBrushStyle::Solid};
    canvas.FillRect(area);
    canvas.font = kChartFont;
    if (layout.points.empty()) {
        const TSize size = canvas.TextExtent(kNoChannelsText);
        // A clear brush, so the note gets no filled box behind it.
        canvas.brush.style = TBrushStyle::Clear;
        canvas.TextOut(area.left + (area.Width() - size.cx) / 2,
                       area.top + (area.Height() - size.cy) / 2, kNoChannelsText);
        canvas.SetClip(nullptr);
        return;
    }
    const TRect& p = layout.plot;

    // Drawn in this order: grid, bands, frame, labels, then points, so each layer paints over the
    // ones before it.
    canvas.pen = TPen{kChartGridColor};
    for (const TChartTick& t : layout.levelTicks) {
        canvas.MoveTo(p.left, t.at);
        canvas.LineTo(p.right, t.at);
    }
    canvas.brush = TBrush{kChartBandColor, TBrushStyle::Solid};
    for (const TChartPoint& point : layout.points)
        if (point.band) canvas.FillRect(*point.band);

    canvas.pen = TPen{kChartAxisColor};
    // A clear brush, so the frame does not fill over the grid and the bands.
    canvas.brush.style = TBrushStyle::Clear;
    canvas.Rectangle(p.left, p.top, p.right, p.bottom);
    for (const TChartTick& t : layout.levelTicks) {
        const TSize size = canvas.TextExtent(t.text);
        canvas.TextOut(p.left - kLabelGap - size.cx, t.at - size.cy / 2, t.text);
    }
    for (const TChartTick& t : layout.frequencyTicks) {
        const TSize size = canvas.TextExtent(t.text);
        // Kept inside the chart: the outermost labels would be cut at its edges.
        const int left = std::clamp(t.at - size.cx / 2, area.left, area.right - size.cx);
        canvas.MoveTo(t.at, p.bottom);
        canvas.LineTo(t.at, p.bottom + kLabelGap);
        canvas.TextOut(left, p.bottom + 1, t.text);
    }

    // Drawn last, so no band or grid line covers a dot; each dot takes its line's in/out colour.
    for (const TChartPoint& point : layout.points) {
        canvas.pen = TPen{point.color};
        canvas.brush = TBrush{point.color, TBrushStyle::Solid};
        canvas.Ellipse(point.x - kPointRadius, point.y - kPointRadius, point.x + kPointRadius + 1,
                       point.y + kPointRadius + 1);
    }
    canvas.SetClip(nullptr);
}

}  // namespace cavora
