// The analysis on the fixture library: the same rules as with an in-memory library, now with
// the rows, coefficients and ratings the database holds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "analysis/AnalysisRun.h"
#include "library/LibraryBuilder.h"

using namespace cavora;
namespace fs = std::filesystem;

namespace {

// Fixture articles.
constexpr int kAmp30 = 10;      // 1 -> 2: 5-47 return only, 47-862 +30 (group 1), 862-2150 -2
constexpr int kSplitter = 11;   // 1 <-> 2, 1 <-> 3: -4 over 5-2400
constexpr int kTap = 12;        // 1 -> 2 -1.5, 1 -> 3 -12
constexpr int kOldAmp = 15;     // hidden, LevelOut 108
constexpr int kTransmitter = 20;  // light 1 -> 2 +7 dBm, radio 1 -> 2 0 dB
constexpr int kConverter = 21;  // LevelOut 105
constexpr int kCoax = 100;      // -20 dB/100 m at 800 MHz
constexpr int kFibre = 101;     // -0.4 dB/km
// Added to a copy of the fixture for these tests only.
constexpr int kBareConverter = 23;  // a converter without LevelOut
constexpr int kFragile = 24;        // LevelOut -1

class AnalysisLibraryTest : public ::testing::Test {
protected:
    // Built once per process, inside SetUp so that a failure fails the test instead of
    // skipping it, in a folder of this process's own (tests run in parallel processes).
    static const fs::path& LibraryFile()
    {
        static const fs::path file = [] {
            const fs::path dir = fs::temp_directory_path() /
                                 ("cavora-analysis-library-" + std::to_string(::getpid()));
            fs::remove_all(dir);
            fs::create_directories(dir);
            fs::copy(CAVORA_FIXTURES "/library", dir / "src", fs::copy_options::recursive);
            std::ofstream(dir / "src/taArticles.tsv", std::ios::app)
                << "23\t4\t1\t0\tRX B\tOR0002\tConvertitore senza limite\t\t100\t80\t2\t\t\t\t\t\n"
                << "24\t1\t1\t0\tFRAGILE\tFR0001\tProva\t\t1\t1\t1\t-1\t\t\t\t\n";
            std::ofstream(dir / "src/taBands.tsv", std::ios::app)
                << "90\t23\t-1\t0\n91\t23\t47\t2150\n";
            std::ofstream(dir / "src/taValues.tsv", std::ios::app)
                << "90\t1\t2\t0\t\t0\n91\t1\t2\t0\t\t0\n";
            std::string error;
            if (!BuildLibrary((dir / "src").string(), (dir / "library.idb").string(), error))
                ADD_FAILURE() << error;
            return dir / "library.idb";
        }();
        return file;
    }
    static void TearDownTestSuite() { fs::remove_all(LibraryFile().parent_path()); }

    void SetUp() override
    {
        ASSERT_TRUE(library_.Open(LibraryFile().string())) << library_.Error();
        options_.rule = 0;
        options_.converterIds = {kConverter, kBareConverter};
    }

    node* Add(int article)
    {
        auto el = std::make_unique<TGDNode>(kNodeComponent, 0, 0, article, "");
        el->ResetPins(library_.PinCount(article).value_or(0));
        return g_.AddNode(std::move(el));
    }
    void Connect(node* a, int pa, node* b, int pb, double length, int cable = kCoax)
    {
        g_.AddEdge(a, b, std::make_unique<TGDEdge>(pa, pb, 0, nullptr, length, cable));
        a->Element().pins[static_cast<size_t>(pa - 1)].state = kPinConnected;
        b->Element().pins[static_cast<size_t>(pb - 1)].state = kPinConnected;
    }
    void Source(node* v, int pin, const std::vector<double>& freqs, double level = 80)
    {
        TPin& p = v->Element().pins[static_cast<size_t>(pin - 1)];
        p.state = kPinSource;
        for (double f : freqs) {
            TXS xs;
            xs.user = 1;
            xs.f = f;
            xs.l = level;
            xs.m = 3;
            p.signals.push_back(xs);
        }
    }
    TAnalysisResult Run()
    {
        TLibraryAnalysis data(library_);
        return RunAnalysis(g_, data, options_);
    }
    static std::optional<double> Level(node* v, int pin, double f)
    {
        for (const TXS& row : v->Element().pins[static_cast<size_t>(pin - 1)].signals)
            if (row.f == f) return row.l;
        return std::nullopt;
    }

    TLibrary library_;
    graph g_;
    TAnalysisOptions options_;
};

double Coax(double f, double metres) { return metres * -20 * 0.01 * std::sqrt(f / 800); }

}  // namespace

TEST_F(AnalysisLibraryTest, BandEdgesRegulationAndCableLaw)
{
    node* amp = Add(kAmp30);
    node* split = Add(kSplitter);
    amp->Element().regulation[0] = 5;
    Source(amp, 1, {46.99, 47, 200, 861.99, 862, 2149.99, 2150});
    Connect(amp, 2, split, 1, 100);
    const auto result = Run();
    ASSERT_TRUE(result.ran);
    const struct { double f; std::optional<double> out; } cases[] = {
        {46.99, std::nullopt}, {47, 105}, {200, 105}, {861.99, 105},
        {862, 78}, {2149.99, 78}, {2150, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto l = Level(amp, 2, c.f);
        ASSERT_EQ(l.has_value(), c.out.has_value()) << c.f;
        if (!l) continue;
        EXPECT_DOUBLE_EQ(*l, *c.out) << c.f;
        // 100 m of the fixture coax: 200 MHz loses exactly 10 dB.
        EXPECT_NEAR(*Level(split, 1, c.f), *c.out + Coax(c.f, 100), 1e-9) << c.f;
    }
    EXPECT_NEAR(*Level(split, 1, 200), 95, 1e-12);
    EXPECT_NEAR(*Level(split, 3, 200), 91, 1e-12);
}

TEST_F(AnalysisLibraryTest, ClashesSourcesAndLoads)
{
    // Two amplifiers with their own sources both deliver 471.25 MHz into the splitter used
    // as a combiner (pins 2 and 3 into pin 1).
    node* a = Add(kAmp30);
    node* b = Add(kAmp30);
    node* comb = Add(kSplitter);
    Source(a, 1, {471.25});
    Source(b, 1, {471.25, 479.25});
    Connect(a, 2, comb, 2, 10);
    Connect(b, 2, comb, 3, 10);
    auto result = Run();
    EXPECT_GT(result.clashes, 0);
    EXPECT_EQ(result.messages.front(), kClashMessage);
    EXPECT_NEAR(*Level(comb, 1, 471.25), 80 + 30 + Coax(471.25, 10) - 4, 1e-9);
    EXPECT_EQ(result.figures.sources, 2);

    // One source over two parallel cables into both combiner inputs: no clash.
    g_.Clear();
    node* s = Add(kAmp30);
    node* c = Add(kSplitter);
    Source(s, 1, {471.25});
    Connect(s, 2, c, 2, 10);
    Connect(s, 2, c, 3, 12);
    result = Run();
    EXPECT_EQ(result.clashes, 0);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_NEAR(*Level(c, 1, 471.25), 110 + Coax(471.25, 10) - 4, 1e-9);  // first arrival

    // A tap with one pin connected, one a source and one free: one load; the splitter's
    // two sources on two pins count twice.
    g_.Clear();
    node* tap = Add(kTap);
    node* sp = Add(kSplitter);
    Source(tap, 2, {600});
    Source(sp, 2, {610});
    Source(sp, 3, {620});
    Connect(tap, 1, sp, 1, 5);
    result = Run();
    EXPECT_EQ(result.figures.sources, 3);
    EXPECT_EQ(result.figures.loads, 1);
    EXPECT_EQ(sp->Element().pins[2].signals[0].source, 3);
    // The carrier stays on the source pins of a radio network.
    EXPECT_TRUE(Level(sp, 3, -1).has_value());
    EXPECT_FALSE(Level(tap, 1, -1).has_value());
}

TEST_F(AnalysisLibraryTest, RingIsAnalysedAndASecondRunIsIdentical)
{
    node* amp = Add(kAmp30);
    node* split = Add(kSplitter);
    node* tap = Add(kTap);
    Source(amp, 1, {471.25, 479.25, 1210});
    Connect(amp, 2, split, 1, 20);
    Connect(split, 2, tap, 1, 15);
    Connect(tap, 2, split, 3, 15);  // back into the splitter: a ring
    const auto first = Run();
    ASSERT_TRUE(first.ran);
    auto rows = [&] {
        std::vector<std::tuple<int, int, double, double, int, int>> all;
        for (int n = 1; n <= g_.NodeCount(); ++n) {
            const auto& pins = g_.NodeAt(n)->Element().pins;
            for (size_t p = 0; p < pins.size(); ++p)
                for (const TXS& r : pins[p].signals)
                    all.emplace_back(n, static_cast<int>(p), r.f, r.l, r.source, r.out);
        }
        return all;
    };
    const auto before = rows();
    EXPECT_NEAR(*Level(tap, 3, 471.25), 110 + Coax(471.25, 20) - 4 + Coax(471.25, 15) - 12,
                1e-9);
    const auto second = Run();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(second.clashes, first.clashes);
    EXPECT_EQ(second.figures.length, 50);
}

TEST_F(AnalysisLibraryTest, OverloadRatings)
{
    // 30 channels plus the carrier on the source pin: 31 rows, highest 100 dBuV,
    // 100 + 7.5 log10(30) = 111.08: over the old amplifier's 108, under AMP 30's 112.
    std::vector<double> freqs;
    for (int i = 0; i < 30; ++i) freqs.push_back(471.25 + 8 * i);
    for (const auto& [article, overloaded] : {std::pair{kOldAmp, 1}, std::pair{kAmp30, 0}}) {
        g_.Clear();
        node* v = Add(article);
        Source(v, 1, freqs, 100);
        v->Element().regulation[0] = 30;  // keeps the output side below the input's 100
        const auto result = Run();
        EXPECT_EQ(v->Element().overload, overloaded) << article;
        EXPECT_EQ(result.overloads, overloaded);
    }
    // A highest level below 0 is tested as 0: LevelOut -1 is overloaded.
    g_.Clear();
    node* amp = Add(kAmp30);
    node* fragile = Add(kFragile);
    amp->Element().regulation[0] = 120;  // 80 + 30 - 120: the channel leaves at -10 dBuV
    Source(amp, 1, {471.25});
    Connect(amp, 2, fragile, 1, 0);
    const auto result = Run();
    ASSERT_LT(*Level(fragile, 1, 471.25), 0);
    EXPECT_EQ(fragile->Element().overload, 1);
    EXPECT_EQ(result.messages.back(),
              "Sono stati riscontrati 1 componenti con sovraccarico nella rete...");
}

TEST_F(AnalysisLibraryTest, ConverterWindowWithAndWithoutRating)
{
    // Transmitter +7 dBm, fibre at -0.4 dB/km: 55 km brings the carrier to -15 dBm, 1 km
    // leaves it at +6.6 dBm.
    const struct { int converter; double km; bool overloaded; } cases[] = {
        {kBareConverter, 55, true},   // at -15: outside the window
        {kBareConverter, 50, false},  // -13
        {kBareConverter, 1, true},    // +6.6: at or above 0
        {kConverter, 55, false},      // its LevelOut decides: 10 + 87.5 dBuV out < 105
    };
    for (const auto& c : cases) {
        g_.Clear();
        node* tx = Add(kTransmitter);
        node* rx = Add(c.converter);
        Source(tx, 1, {471.25}, 10);
        Connect(tx, 2, rx, 1, c.km * 1000, kFibre);
        Run();
        EXPECT_NEAR(*Level(rx, 1, -1), 7 - 0.4 * c.km, 1e-9);
        EXPECT_DOUBLE_EQ(*Level(rx, 1, 471.25), 10);  // radio rides the light unchanged
        EXPECT_EQ(rx->Element().overload, c.overloaded ? 1 : 0) << c.converter << " " << c.km;
    }
}
