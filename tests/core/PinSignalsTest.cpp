// The analysis page's lines for a pin: which rows, their words, order, colour and detail, the
// optical pins, and the level chart drawn on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "TestFiles.h"
#include "library/Library.h"
#include "signals/LevelChart.h"
#include "signals/PinSignals.h"
#include "symbols/Symbols.h"

namespace cavora {
namespace {

using test::TOp;
using test::TRecord;

// Fixture library: channel 21 at 471.25; COFDM (3) limits 45-74 under rule 0, 47-70 otherwise.
constexpr int kCofdm = 3;
constexpr int kMissingModulation = 77;
constexpr int kRuleStandard = 0;
constexpr int kRuleMaker = 1;

TXS Row(double f, double l, int m, bool out, const std::string& alias = "")
{
    TXS s;
    s.f = f;
    s.l = l;
    s.m = m;
    s.out = out ? 1 : 0;
    s.alias = alias;
    s.sn = 31;
    return s;
}

class PinSignals : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixture_ = new test::TOpenFixtureLibrary("cavora-pinsignals");
        ASSERT_TRUE(fixture_->Ready()) << fixture_->Problem();
        library_ = &fixture_->Library();
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
    }

    static std::vector<std::string> Captions(const std::vector<TPinSignalLine>& lines)
    {
        std::vector<std::string> out;
        for (const TPinSignalLine& l : lines) out.push_back(l.caption);
        return out;
    }

    static inline test::TOpenFixtureLibrary* fixture_ = nullptr;
    static inline TLibrary* library_ = nullptr;
};

// Rows added 610, 471.25, 100 are listed 100, 471.25, 610, named by their channel or "?", in
// red when out of limits and green otherwise; the carrier stays off a radio pin.
TEST_F(PinSignals, RadioPinListsItsChannelsByFrequency)
{
    TPin pin;
    pin.signals = {Row(610, 80.5, kCofdm, true, "Alto"), Row(471.25, 60, kCofdm, false, "Rai"),
                   Row(-1, 0, -1, false, "N/A"), Row(100, 55, kMissingModulation, false)};
    const std::vector<TPinSignalLine> lines =
        PinSignalLines(pin, false, *library_, kRuleStandard);
    EXPECT_EQ(Captions(lines),
              (std::vector<std::string>{"? (100,00)", "21 (471,25)", "? (610,00)"}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(PinSignalColor(lines[2]), kColorRed);
    EXPECT_EQ(PinSignalColor(lines[1]), kColorGreen);
    EXPECT_EQ(FormatFixed(lines[2].level, kLineDecimals), "80,50");
    // The detail: alias, modulation name ("?" when the library lacks it), S/N.
    EXPECT_EQ(lines[1].alias, "Rai");
    EXPECT_EQ(lines[1].modulation, "COFDM");
    EXPECT_EQ(lines[0].modulation, "?");
    EXPECT_EQ(lines[1].sn, 31);
    EXPECT_EQ(lines[1].limits, (TLevelLimits{45, 74}));
    EXPECT_EQ(lines[0].limits, std::nullopt);
    EXPECT_EQ(PinSignalLines(pin, false, *library_, kRuleMaker)[1].limits, (TLevelLimits{47, 70}));
}

// An optical pin lists only the carrier; a radio pin holding only the carrier lists nothing.
TEST_F(PinSignals, OpticalPinListsOnlyTheCarrier)
{
    TPin pin;
    pin.signals = {Row(471.25, 60, kCofdm, false), Row(-1, -7.5, -1, false, "N/A")};
    const std::vector<TPinSignalLine> optical = PinSignalLines(pin, true, *library_, kRuleMaker);
    ASSERT_EQ(optical.size(), 1u);
    EXPECT_EQ(optical[0].caption, "Frequenza Ottica");
    EXPECT_EQ(optical[0].modulation, "?");
    EXPECT_EQ(FormatFixed(optical[0].level, kLineDecimals), "-7,50");

    TPin carrierOnly;
    carrierOnly.signals = {Row(-1, 0, -1, false)};
    EXPECT_TRUE(PinSignalLines(carrierOnly, false, *library_, kRuleMaker).empty());
}

// A pin's kind comes from its pad in the symbol: "sk" and "fc" are optical, the walk stops at
// the first pin position without a pad.
TEST_F(PinSignals, PadCodeOfEachPin)
{
    const std::string code =
        CompileSymbol("<pad/><pad type='sk'/><pad type='fc'/><pad type='1'/>"
                      "<rectangle rx='2' ry='1'/>");
    struct {
        int pin;
        std::optional<int> pad;
        bool optical;
    } cases[] = {
        {1, kOpPad, false}, {2, kOpPadSk, true}, {3, kOpPadFc, true},
        {4, kOpPad1, false}, {5, std::nullopt, false}, {0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PinPadCode(code, c.pin), c.pad) << c.pin;
        EXPECT_EQ(c.pad && IsOpticalPad(*c.pad), c.optical) << c.pin;
    }
    EXPECT_EQ(PinPadCode("", 1), std::nullopt);
}

// Through a component: its article's code, and "?" with no lines for a pin it no longer has.
TEST_F(PinSignals, ComponentGivesArticleAndLines)
{
    test::TMemorySymbols symbols;
    const int article = library_->VisibleArticles().back().ID;
    symbols.AddArticle(article, "<pad/><pad type='sk'/>");
    TGDNode n(kNodeComponent, 0, 0, article, "");
    n.ResetPins(2);
    n.pins[1].signals = {Row(471.25, 60, kCofdm, false), Row(-1, -3, -1, false)};
    const TPinSignals optical = PinSignalsOf(n, 2, *library_, &symbols, kRuleMaker);
    EXPECT_EQ(optical.article, *library_->ArticleName(article));
    EXPECT_EQ(Captions(optical.lines), std::vector<std::string>{"Frequenza Ottica"});

    const TPinSignals gone = PinSignalsOf(n, 3, *library_, &symbols, kRuleMaker);
    EXPECT_TRUE(gone.lines.empty());
    n.id = 99999;
    EXPECT_EQ(PinSignalsOf(n, 2, *library_, &symbols, kRuleMaker).article, "?");
}

// ---- The chart ------------------------------------------------------------------------------

std::vector<TPinSignalLine> ChartLines()
{
    TPinSignalLine in;
    in.f = 471.25;
    in.level = 60;
    in.limits = TLevelLimits{45, 74};
    TPinSignalLine over = in;
    over.f = 610;
    over.level = 80;
    over.out = true;
    TPinSignalLine noLimits = in;
    noLimits.f = 100;
    noLimits.limits.reset();
    TPinSignalLine carrier;
    carrier.f = -1;
    carrier.level = -200;  // would stretch the level axis if it were drawn
    return {noLimits, in, over, carrier};
}

// Each row with limits gets its band; the point of a row within limits lies inside its band,
// the point of one above them above it; the points take the list's colours and stand left to
// right by frequency inside the plot.
TEST(LevelChart, BandsAndPointsShowWhatIsOutOfLimits)
{
    test::TRecordingCanvas canvas;
    const TRect area{0, 0, 190, 150};
    DrawLevelChart(canvas, area, ChartLines());

    const TLevelChartLayout layout = LayoutLevelChart(area, ChartLines());
    EXPECT_LE(layout.levelLow, 45);
    EXPECT_GE(layout.levelHigh, 80);
    EXPECT_GT(layout.levelLow, -200);

    const std::vector<TRecord> ellipses = canvas.Of(TOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 3u);
    std::vector<TRecord> bands;
    for (const TRecord& r : canvas.Of(TOp::FillRect))
        if (r.brush.color == kChartBandColor) bands.push_back(r);
    ASSERT_EQ(bands.size(), 2u);

    const auto centreY = [](const TRecord& r) { return (r.rect.top + r.rect.bottom) / 2; };
    const auto centreX = [](const TRecord& r) { return (r.rect.left + r.rect.right) / 2; };
    // Within: inside its band. Over: above its band's top.
    EXPECT_EQ(centreX(ellipses[1]), centreX(bands[0]));
    EXPECT_GT(centreY(ellipses[1]), bands[0].rect.top);
    EXPECT_LT(centreY(ellipses[1]), bands[0].rect.bottom);
    EXPECT_EQ(centreX(ellipses[2]), centreX(bands[1]));
    EXPECT_LT(centreY(ellipses[2]), bands[1].rect.top);
    EXPECT_EQ(ellipses[1].brush.color, kColorGreen);
    EXPECT_EQ(ellipses[2].brush.color, kColorRed);

    EXPECT_LT(centreX(ellipses[0]), centreX(ellipses[1]));
    EXPECT_LT(centreX(ellipses[1]), centreX(ellipses[2]));
    for (const TRecord& e : ellipses) {
        EXPECT_GE(e.rect.left, layout.plot.left - 2);
        EXPECT_LE(e.rect.right, layout.plot.right + 2);
        EXPECT_GE(e.rect.top, layout.plot.top - 2);
        EXPECT_LE(e.rect.bottom, layout.plot.bottom + 2);
    }
    // The axes are labelled, every label inside the chart.
    EXPECT_FALSE(layout.levelTicks.empty());
    EXPECT_FALSE(layout.frequencyTicks.empty());
    for (const TRecord& t : canvas.Of(TOp::TextOut)) {
        EXPECT_GE(t.points[0].x, area.left) << t.text;
        EXPECT_LE(t.points[0].x + canvas.TextExtent(t.text).cx, area.right) << t.text;
    }
}

// Without a radio line there is nothing to plot: the chart says so, and a single channel still
// gets axes of some extent.
TEST(LevelChart, NothingToPlotAndASingleChannel)
{
    test::TRecordingCanvas canvas;
    DrawLevelChart(canvas, {0, 0, 190, 150}, {ChartLines()[3]});
    EXPECT_TRUE(canvas.Of(TOp::Ellipse).empty());
    ASSERT_EQ(canvas.Of(TOp::TextOut).size(), 1u);
    EXPECT_EQ(canvas.Of(TOp::TextOut)[0].text, kNoChannelsText);

    TPinSignalLine one;
    one.f = 100;
    one.level = 70;
    const TLevelChartLayout layout = LayoutLevelChart({0, 0, 190, 150}, {one});
    EXPECT_LT(layout.fLow, 100);
    EXPECT_GT(layout.fHigh, 100);
    EXPECT_LT(layout.levelLow, layout.levelHigh);
    ASSERT_EQ(layout.points.size(), 1u);
    EXPECT_GT(layout.points[0].x, layout.plot.left);
    EXPECT_LT(layout.points[0].x, layout.plot.right);
}

}  // namespace
}  // namespace cavora
