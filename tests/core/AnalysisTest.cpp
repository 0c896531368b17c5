#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "analysis/AnalysisRun.h"

using namespace cavora;

namespace {

// Library answers held in memory, so each case states exactly the rows it needs.
struct FakeLibrary : IAnalysisLibrary {
    std::map<std::pair<int, int>, std::vector<TResponseRow>> response;
    std::map<int, TAttenuationRow> attenuation;
    std::map<int, TArticleRating> rating;
    std::map<std::pair<int, int>, TLevelLimits> limits;  // (modulation, rule != 0)
    int responseCalls = 0;

    const std::vector<TResponseRow>& Response(int id, int c) override
    {
        ++responseCalls;
        static const std::vector<TResponseRow> none;
        auto it = response.find({id, c});
        return it == response.end() ? none : it->second;
    }
    std::optional<TAttenuationRow> Attenuation(int id) override
    {
        auto it = attenuation.find(id);
        if (it == attenuation.end()) return std::nullopt;
        return it->second;
    }
    std::optional<TArticleRating> Rating(int id) override
    {
        auto it = rating.find(id);
        if (it == rating.end()) return std::nullopt;
        return it->second;
    }
    std::optional<TLevelLimits> Limits(int m, int rule) override
    {
        auto it = limits.find({m, rule != 0 ? 1 : 0});
        if (it == limits.end()) return std::nullopt;
        return it->second;
    }

    // A row from input pin r to output pin c over [f1, f2).
    void Row(int article, int r, int c, double f1, double f2, double v1, int regulation = 0)
    {
        TResponseRow row;
        row.F1 = f1;
        row.F2 = f2;
        row.R = r;
        row.C = c;
        row.V1 = v1;
        row.IDRegulation = regulation;
        auto& rows = response[{article, c}];
        rows.push_back(row);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.F1 < b.F1; });
    }
    void Known(int article, std::optional<double> levelOut = {}, std::optional<double> dc = {})
    {
        rating[article] = {levelOut, dc, 1};
    }
};

// Articles used below.
constexpr int kHeadEnd = 1;     // pin 1 source, output on pin 2 (radio and light)
constexpr int kAmplifier = 2;   // in 1, out 2
constexpr int kCombiner = 3;    // in 1 and 2, out 3
constexpr int kCoax = 60;       // coaxial cable
constexpr int kFibre = 70;      // SK-SK fibre

struct Net {
    graph g;
    FakeLibrary lib;
    TAnalysisOptions options;

    Net()
    {
        lib.Row(kHeadEnd, 1, 2, -1, 3000, 0);
        lib.Known(kHeadEnd);
        lib.Row(kAmplifier, 1, 2, 40, 862, 20, 2);
        lib.Known(kAmplifier);
        lib.Row(kCombiner, 1, 3, 40, 862, -3);
        lib.Row(kCombiner, 2, 3, 40, 862, -4);
        lib.Known(kCombiner);
        lib.attenuation[kCoax] = {800, -20};
        lib.attenuation[kFibre] = {-1, -0.4};
        lib.limits[{3, 0}] = {45, 74};
        lib.limits[{3, 1}] = {47, 67};
    }

    node* Add(int article, int pins)
    {
        auto el = std::make_unique<TGDNode>(kNodeComponent, 0, 0, article, "");
        el->ResetPins(pins);
        return g.AddNode(std::move(el));
    }
    edge* Connect(node* a, int pa, node* b, int pb, double length = 0, int cable = kCoax)
    {
        edge* e = g.AddEdge(a, b, std::make_unique<TGDEdge>(pa, pb, 0, nullptr, length, cable));
        a->Element().pins[static_cast<size_t>(pa - 1)].state = kPinConnected;
        b->Element().pins[static_cast<size_t>(pb - 1)].state = kPinConnected;
        return e;
    }
    void Source(node* v, int pin, std::vector<std::pair<double, double>> rows, int m = 3)
    {
        TPin& p = v->Element().pins[static_cast<size_t>(pin - 1)];
        p.state = kPinSource;
        for (auto [f, l] : rows) {
            TXS xs;
            xs.user = 1;
            xs.f = f;
            xs.l = l;
            xs.m = m;
            xs.alias = "E" + std::to_string(static_cast<int>(f));
            p.signals.push_back(xs);
        }
    }
    TAnalysisResult Run() { return RunAnalysis(g, lib, options); }
};

const TPin& Pin(node* v, int pin) { return v->Element().pins[static_cast<size_t>(pin - 1)]; }

std::optional<double> Level(node* v, int pin, double f)
{
    for (const TXS& row : Pin(v, pin).signals)
        if (row.f == f) return row.l;
    return std::nullopt;
}

}  // namespace

TEST(ResponseModel, BandEdgesRegulationAndCableLaw)
{
    Net n;
    node* head = n.Add(kHeadEnd, 2);
    node* amp = n.Add(kAmplifier, 2);
    n.Source(head, 1, {{40, 80}, {200, 80}, {862, 80}, {861.99, 80}});
    n.Connect(head, 2, amp, 1, 100, kCoax);
    amp->Element().regulation[1] = 6;
    const auto result = n.Run();
    ASSERT_TRUE(result.ran);
    // 100 m of coax at -20 dB/100 m referred to 800 MHz: 200 MHz loses 10 dB.
    EXPECT_DOUBLE_EQ(*Level(amp, 1, 200), 70);
    EXPECT_NEAR(*Level(amp, 1, 40), 80 - 20 * std::sqrt(40.0 / 800), 1e-12);
    // The amplifier's 20 dB row less regulation 6 adds 14 dB; F1 passes, F2 does not.
    EXPECT_DOUBLE_EQ(*Level(amp, 2, 200), 84);
    EXPECT_TRUE(Level(amp, 2, 40).has_value());
    EXPECT_TRUE(Level(amp, 2, 861.99).has_value());
    EXPECT_FALSE(Level(amp, 2, 862).has_value());
    EXPECT_TRUE(Level(amp, 1, 862).has_value());
    EXPECT_EQ(result.clashes, 0);
}

TEST(ResponseModel, CableLawTable)
{
    const TAttenuationRow coax{800, -20};
    const TAttenuationRow fibre{-1, -0.4};
    const struct {
        double f;
        std::optional<TAttenuationRow> law;
        double length;
        std::optional<double> expected;
    } cases[] = {
        {200, coax, 100, -10},      // square-root law per 100 m
        {800, coax, 50, -10},
        {-1, fibre, 1000, -0.4},     // light on fibre, per km
        {482, fibre, 1000, 0},       // radio on fibre is unchanged
        {482, TAttenuationRow{800, 0}, 100, 0},  // no coefficient
        {-1, coax, 100, std::nullopt},  // light does not travel coax
        {-1, TAttenuationRow{800, 0}, 100, std::nullopt},  // nor a lossless coax
        // An article without a row passes everything unchanged, the carrier included.
        {-1, std::nullopt, 100, 0},
        {482, std::nullopt, 100, 0},
    };
    for (const auto& c : cases) {
        const auto a = CableAttenuation(c.f, c.law, c.length);
        ASSERT_EQ(a.has_value(), c.expected.has_value()) << c.f;
        if (a) {
            EXPECT_NEAR(*a, *c.expected, 1e-12) << c.f;
        }
    }
}

TEST(ResponseModel, OpticalCarrierTravelsFibreNotCoax)
{
    Net n;
    node* head = n.Add(kHeadEnd, 2);
    node* viaFibre = n.Add(kAmplifier, 2);
    node* viaCoax = n.Add(kAmplifier, 2);
    n.Source(head, 1, {{482, 80}});
    n.Connect(head, 2, viaFibre, 1, 1000, kFibre);
    n.Connect(head, 2, viaCoax, 1, 10, kCoax);
    n.Run();
    EXPECT_NEAR(*Level(viaFibre, 1, -1), -0.4, 1e-12);
    EXPECT_DOUBLE_EQ(*Level(viaFibre, 1, 482), 80);
    EXPECT_FALSE(Level(viaCoax, 1, -1).has_value());
    EXPECT_TRUE(Level(viaCoax, 1, 482).has_value());
}

// A transmitter joined by a cable article the library lacks: the carrier arrives with the
// radio rows, so the converter's window and the clash count see it.
TEST(ResponseModel, CableWithoutAnAttenuationRowCarriesTheLight)
{
    constexpr int kUnknownCable = 99;
    Net n;
    node* head = n.Add(kHeadEnd, 2);
    node* next = n.Add(kAmplifier, 2);
    n.Source(head, 1, {{482, 80}});
    n.Connect(head, 2, next, 1, 500, kUnknownCable);
    n.Run();
    ASSERT_TRUE(Level(next, 1, -1).has_value());
    EXPECT_DOUBLE_EQ(*Level(next, 1, -1), 0);
    EXPECT_DOUBLE_EQ(*Level(next, 1, 482), 80);
}

TEST(AnalysisRun, ClashesAgainstTheSameSourceOnTwoPaths)
{
    // Two head-ends both sending 471.25 MHz into a combiner. Pass 1 reaches the second
    // head-end through the combiner and comes back, pass 2 enters the combiner again: the
    // second source's 471.25 MHz is rejected at each of those two arrivals.
    Net n;
    node* a = n.Add(kHeadEnd, 2);
    node* b = n.Add(kHeadEnd, 2);
    node* comb = n.Add(kCombiner, 3);
    n.Source(a, 1, {{471.25, 80}});
    n.Source(b, 1, {{471.25, 70}, {479.25, 70}});
    n.Connect(a, 2, comb, 1);
    n.Connect(b, 2, comb, 2);
    auto result = n.Run();
    EXPECT_EQ(result.clashes, 2);
    EXPECT_EQ(result.messages, (std::vector<std::string>{kClashMessage}));
    EXPECT_DOUBLE_EQ(*Level(comb, 3, 471.25), 77);  // the first source reached stays
    EXPECT_DOUBLE_EQ(*Level(comb, 3, 479.25), 66);

    // One source reaching the combiner's two inputs over parallel cables: no clash.
    Net p;
    node* s = p.Add(kHeadEnd, 2);
    node* c = p.Add(kCombiner, 3);
    p.Source(s, 1, {{471.25, 80}});
    p.Connect(s, 2, c, 1);
    p.Connect(s, 2, c, 2);
    result = p.Run();
    EXPECT_EQ(result.clashes, 0);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_DOUBLE_EQ(*Level(c, 3, 471.25), 77);
    EXPECT_EQ(Pin(c, 3).signals.size(), 1u);  // the carrier does not travel coax
}

TEST(AnalysisRun, RingsParallelCablesAndRepeatability)
{
    // Four cables from a four-output head-end to a four-input switch, and a ring back.
    Net n;
    constexpr int kHead4 = 10, kSwitch = 11;
    for (int out = 2; out <= 5; ++out) n.lib.Row(kHead4, 1, out, 40, 2400, 10);
    n.lib.Known(kHead4);
    for (int in = 1; in <= 4; ++in) n.lib.Row(kSwitch, in, 5, 40, 2400, -static_cast<double>(in));
    n.lib.Row(kSwitch, 5, 6, 40, 2400, 0);
    n.lib.Known(kSwitch);
    node* head = n.Add(kHead4, 5);
    node* sw = n.Add(kSwitch, 6);
    node* amp = n.Add(kAmplifier, 2);
    n.Source(head, 1, {{600, 80}, {700, 80}});
    for (int i = 0; i < 4; ++i) n.Connect(head, 2 + i, sw, 1 + i, 10);
    n.Connect(sw, 6, amp, 1, 5);
    n.Connect(amp, 2, sw, 5, 5);  // ring back into the switch's output
    const auto first = n.Run();
    ASSERT_TRUE(first.ran);
    EXPECT_EQ(first.clashes, 0);
    EXPECT_TRUE(Level(amp, 2, 600).has_value());

    auto snapshot = [&] {
        std::vector<std::tuple<int, double, double, int, int>> rows;
        for (int i = 1; i <= n.g.NodeCount(); ++i)
            for (const TPin& p : n.g.NodeAt(i)->Element().pins)
                for (const TXS& r : p.signals) rows.emplace_back(i, r.f, r.l, r.source, p.mark);
        return rows;
    };
    const auto rows = snapshot();
    const auto second = n.Run();
    EXPECT_EQ(snapshot(), rows);
    EXPECT_EQ(second.figures.length, first.figures.length);
    EXPECT_EQ(second.clashes, first.clashes);
}

TEST(AnalysisRun, SourcesCarrierLoadsAndFigures)
{
    Net n;
    constexpr int kTwoSources = 20;
    n.lib.Row(kTwoSources, 1, 3, 40, 862, 0);
    n.lib.Row(kTwoSources, 2, 3, 900, 2150, 0);
    n.lib.Known(kTwoSources, std::nullopt, 450);
    node* head = n.Add(kTwoSources, 4);
    node* amp = n.Add(kAmplifier, 2);
    n.g.AddNode(std::make_unique<TGDNode>(kNodeText, 0, 0, 0, "nota"));  // not a component
    n.Source(head, 1, {{482, 80}});
    n.Source(head, 2, {{1210, 75}});
    n.Connect(head, 3, amp, 1, 12.5);
    n.lib.rating[kAmplifier].DCIn = 120;
    // A computed row left from an earlier run on a source pin is dropped.
    TXS stale;
    stale.f = 999;
    head->Element().pins[0].signals.push_back(stale);

    const auto result = n.Run();
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.figures.components, 2);
    EXPECT_EQ(result.figures.connections, 1);
    EXPECT_EQ(result.figures.sources, 2);
    EXPECT_EQ(result.figures.loads, 2);  // pin 4 of the head-end and pin 2 of the amplifier
    EXPECT_DOUBLE_EQ(result.figures.length, 12.5);
    EXPECT_DOUBLE_EQ(result.figures.absorption, 570);
    // Every source pin carries the optical carrier "N/A" with its own ordinal.
    for (int pin : {1, 2}) {
        const auto& rows = Pin(head, pin).signals;
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].source, pin);
        EXPECT_EQ(rows[1].f, -1);
        EXPECT_EQ(rows[1].alias, "N/A");
        EXPECT_EQ(rows[1].m, -1);
        EXPECT_EQ(rows[1].source, pin);
        EXPECT_EQ(rows[1].user, 0);
    }
    // On a radio network the carrier stays at the source pins.
    EXPECT_FALSE(Level(amp, 1, -1).has_value());
    EXPECT_DOUBLE_EQ(*Level(amp, 1, 1210), 75 + 12.5 * -20 * 0.01 * std::sqrt(1210 / 800.0));
    EXPECT_EQ(Pin(amp, 1).signals[0].source, 1);
    EXPECT_EQ(Pin(head, 3).signals[0].source, -1);
}

TEST(AnalysisRun, LimitsMarksAndRule)
{
    Net n;
    node* head = n.Add(kHeadEnd, 2);
    node* amp = n.Add(kAmplifier, 3);
    n.Source(head, 1, {{482, 46}, {490, 74}, {498, 80}});
    n.Connect(head, 2, amp, 1);
    n.options.rule = 0;  // 45..74: only 80 is out
    n.Run();
    EXPECT_EQ(Pin(head, 1).mark, 1);
    EXPECT_EQ(Pin(head, 2).mark, 1);
    EXPECT_EQ(Pin(amp, 3).mark, -1);
    EXPECT_EQ(Pin(amp, 2).mark, 2);  // 66, 94 and 100 against 45..74
    EXPECT_EQ(Pin(head, 1).signals[3].out, 0);  // the carrier has no modulation limits
    n.options.rule = 1;  // 47..67
    n.Run();
    EXPECT_EQ(Pin(head, 1).mark, 3);
    EXPECT_EQ(Pin(head, 1).signals[0].out, 1);
}

TEST(AnalysisRun, OverloadRatingTable)
{
    // The loaded component receives `rows` channels at `level` on its input pin.
    const struct {
        std::optional<double> levelOut;
        int rows;
        double level;
        bool overloaded;
    } cases[] = {
        {110, 31, 100, true},    // 100 + 7.5 log10(30) = 111.08
        {112, 31, 100, false},
        {-1, 1, -3, true},       // a highest level below 0 counts as 0
        {1, 1, -3, false},
        {99.9, 2, 100, true},    // N = 2: log10(1) = 0
        {100, 2, 100, false},
        {std::nullopt, 40, 150, false},
    };
    for (const auto& c : cases) {
        Net n;
        constexpr int kLoaded = 30;
        n.lib.Known(kLoaded, c.levelOut);
        node* head = n.Add(kHeadEnd, 2);
        node* loaded = n.Add(kLoaded, 1);
        std::vector<std::pair<double, double>> rows;
        for (int i = 0; i < c.rows; ++i) rows.push_back({100.0 + i, c.level});
        n.Source(head, 1, rows);
        n.Connect(head, 2, loaded, 1, 0);
        const auto result = n.Run();
        ASSERT_EQ(Pin(loaded, 1).signals.size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(loaded->Element().overload, c.overloaded ? 1 : 0) << c.rows << " " << c.level;
        EXPECT_EQ(result.overloads, c.overloaded ? 1 : 0);
        if (c.overloaded) {
            EXPECT_EQ(result.messages.back(),
                      "Sono stati riscontrati 1 componenti con sovraccarico nella rete...");
        }
    }
}

TEST(AnalysisRun, ConverterInputWindow)
{
    constexpr int kLaser = 50, kConverter = 40;
    const struct {
        double carrier;
        std::optional<double> levelOut;
        bool overloaded;
    } cases[] = {
        {-15, std::nullopt, true},
        {-14.9, std::nullopt, false},
        {-0.1, std::nullopt, false},
        {0, std::nullopt, true},
        {-15, 120, false},  // with a rating, the rating decides
    };
    for (const auto& c : cases) {
        Net n;
        n.lib.Row(kLaser, 1, 2, -1, -0.5, c.carrier);  // only the light, at the given power
        n.lib.Known(kLaser);
        n.lib.Known(kConverter, c.levelOut);
        n.options.converterIds = {5, kConverter};
        node* laser = n.Add(kLaser, 2);
        node* conv = n.Add(kConverter, 2);
        n.Source(laser, 1, {});
        n.Connect(laser, 2, conv, 1, 0, kFibre);
        n.Run();
        ASSERT_TRUE(Level(conv, 1, -1).has_value());
        EXPECT_DOUBLE_EQ(*Level(conv, 1, -1), c.carrier);
        EXPECT_EQ(conv->Element().overload, c.overloaded ? 1 : 0) << c.carrier;
    }
}

TEST(AnalysisRun, NoSourceChangesNothing)
{
    Net n;
    node* a = n.Add(kAmplifier, 2);
    TDocumentAnalysis doc;
    const auto result = doc.Run(n.g, n.lib, n.options);
    EXPECT_FALSE(result.ran);
    EXPECT_TRUE(doc.stale);
    EXPECT_EQ(result.messages, (std::vector<std::string>{kNoSourceMessage}));
    EXPECT_EQ(Pin(a, 1).mark, 0);

    n.Source(a, 1, {{482, 60}});
    EXPECT_TRUE(doc.Run(n.g, n.lib, n.options).ran);
    EXPECT_FALSE(doc.stale);
}

TEST(AnalysisRun, MissingArticleIsSkippedByTheEvaluation)
{
    Net n;
    node* head = n.Add(kHeadEnd, 2);
    node* unknown = n.Add(999, 2);
    n.Source(head, 1, {{482, 60}});
    n.Connect(head, 2, unknown, 1);
    unknown->Element().pins[1].mark = 7;
    const auto result = n.Run();
    EXPECT_EQ(result.figures.components, 2);
    EXPECT_TRUE(Level(unknown, 1, 482).has_value());
    EXPECT_EQ(Pin(unknown, 2).mark, 7);  // left as it was
    EXPECT_EQ(unknown->Element().overload, 0);
}

TEST(AnalysisRun, ProgressWrapsAndFinishes)
{
    Net n;
    node* head = n.Add(kHeadEnd, 2);
    node* amp = n.Add(kAmplifier, 2);
    n.Source(head, 1, {{482, 60}});
    n.Connect(head, 2, amp, 1);
    int maximum = 0, steps = 0, last = -1;
    bool finished = false;
    TAnalysisProgress progress{[&](int m) { maximum = m; },
                               [&](int p) { ++steps; last = p; },
                               [&] { finished = true; }};
    RunAnalysis(n.g, n.lib, n.options, progress);
    EXPECT_EQ(maximum, (1 + 2) * 2);
    EXPECT_EQ(steps, 4);  // two visits and two evaluations
    EXPECT_EQ(last, 4);
    EXPECT_TRUE(finished);
}

// 46,341 sources on as many components: sources times components passes 2^31. The bar still
// gets a positive maximum and positions within it, and every component is evaluated.
TEST(AnalysisRun, ProgressOfAVeryLargeNetworkDoesNotOverflow)
{
    Net n;
    constexpr int kCount = 46341;
    for (int i = 0; i < kCount; ++i) n.Source(n.Add(kAmplifier, 2), 1, {{482, 60}});
    int maximum = 0, steps = 0, lowest = 0, highest = 0;
    TAnalysisProgress progress{[&](int m) { maximum = m; },
                               [&](int p) {
                                   ++steps;
                                   lowest = std::min(lowest, p);
                                   highest = std::max(highest, p);
                               },
                               {}};
    const TAnalysisResult r = RunAnalysis(n.g, n.lib, n.options, progress);
    // The range is sources + 2 passes over the components, scaled into an int.
    EXPECT_GE(maximum, 1'000'000'000);
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, maximum);
    EXPECT_EQ(steps, 2 * kCount);  // one visit and one evaluation each
    EXPECT_EQ(r.figures.components, kCount);
    EXPECT_EQ(r.figures.sources, kCount);
    // Each amplifier carried its own source's channel to its output.
    EXPECT_EQ(Level(n.g.NodeAt(kCount), 2, 482), 80);
}

// Every row the analysis makes holds its source row's alias itself, not a copy: a long alias
// costs its length once, not once per pin it reaches.
TEST(AnalysisRun, RowsShareTheirSourcesAlias)
{
    Net n;
    node* head = n.Add(kHeadEnd, 2);
    node* amp = n.Add(kAmplifier, 2);
    node* mix = n.Add(kCombiner, 3);
    n.Source(head, 1, {{482, 60}, {610, 62}});
    n.Connect(head, 2, amp, 1);
    n.Connect(amp, 2, mix, 1);
    TPin& in = head->Element().pins[0];
    in.signals[0].alias = std::string(100000, 'x');
    const TSharedText first = in.signals[0].alias;
    const TSharedText second = in.signals[1].alias;
    n.Run();
    int rows = 0;
    for (node* v : {head, amp, mix})
        for (const TPin& pin : v->Element().pins)
            for (const TXS& row : pin.signals) {
                if (row.f == -1) continue;  // the carrier has an alias of its own
                ++rows;
                EXPECT_TRUE(row.alias.SharesWith(row.f == 482 ? first : second)) << row.f;
            }
    // Two channels on the source pin, the head end's output, both amplifier pins and the
    // mixer's input and output.
    EXPECT_EQ(rows, 2 * 6);
}
