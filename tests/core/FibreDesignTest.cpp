// The fibre network design: splitter trees, levels, the search in odometer order against an
// exhaustive search written out here, the check of what the library and the input give
// before anything is drawn, and the drawn network read back from its document text and
// checked against the layout rules and against the analysis itself: every converter it
// draws is strictly inside the window by the analysis's own levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FibreArticles.h"
#include "TestFiles.h"
#include "analysis/AnalysisRun.h"
#include "app/AnalysisOptions.h"
#include "app/Settings.h"
#include "design/FibreDesign.h"
#include "design/FibreTables.h"
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "model/DocumentText.h"

using namespace cavora;
using namespace cavora::test;
namespace fs = std::filesystem;

namespace {

constexpr int kSource = kFibreSource;
constexpr int kSource2Out = kFibreSource2Out;
constexpr int kConverter = kFibreConverter;

// The supplied library's gains, from the in-memory copy of its rows.
const TOpticalGains& Gains()
{
    static const TOpticalGains gains = TFibreArticles().Gains();
    return gains;
}

std::string TreeShape(const TSplitterTree& t)
{
    std::string s = std::to_string(t.outputs);
    bool any = false;
    for (const auto& child : t.children) {
        if (!child) continue;
        s += any ? ", " : " [";
        s += TreeShape(*child);
        any = true;
    }
    return any ? s + "]" : s;
}

// ---- The search as described, trying every choice ----------------------------------------

// Odometer order, the first tap changing fastest; every position's level handed to `passes`
// in order, the last position fed by the through output of the last tap. Levels are the
// input plus the gains, added as the light goes.
std::optional<std::vector<int>> OdometerFirst(double input, int positions,
                                              const std::function<bool(double)>& passes)
{
    const TOpticalGains& g = Gains();
    const int taps = positions - 1;
    std::vector<int> t(static_cast<size_t>(taps), 0);
    for (;;) {
        double through = input;
        bool ok = true;
        for (int j = 0; j < taps && ok; ++j) {
            const size_t k = static_cast<size_t>(t[static_cast<size_t>(j)]);
            ok = passes(through + g.tap[k]);
            through += g.through[k];
        }
        if (ok && passes(through)) return t;
        int d = 0;
        while (d < taps && ++t[static_cast<size_t>(d)] == kTapKindCount)
            t[static_cast<size_t>(d++)] = 0;
        if (d == taps) return std::nullopt;
    }
}

std::vector<double> TreeLevels(int outputs, double input)
{
    return LeafLevels(*BestTree(outputs), input, Gains());
}

// One dimension: its choice of taps (empty without a cascade) when every level it hands on
// passes `next`.
std::optional<std::vector<int>> ExhaustiveDimension(int count, double v,
                                                    const std::function<bool(double)>& next)
{
    if (std::abs(count) == 1) return next(v) ? std::optional(std::vector<int>{}) : std::nullopt;
    if (count <= -2) return OdometerFirst(v, -count, next);
    for (double l : TreeLevels(count, v))
        if (!next(l)) return std::nullopt;
    return std::vector<int>{};
}

std::optional<TSolutionTable> ExhaustiveSearch(const TDesignCounts& c, double source)
{
    auto unitsOk = [&](double l) { return ExhaustiveDimension(c.units, l, InWindow).has_value(); };
    TSolutionTable table = TSolutionTable::FirstTaps(c);
    const std::vector<double> risers =
        c.risers == 1 ? std::vector<double>{source} : TreeLevels(c.risers, source);
    for (size_t r = 0; r < risers.size(); ++r) {
        const auto floorTaps = ExhaustiveDimension(c.floors, risers[r], unitsOk);
        if (!floorTaps) return std::nullopt;
        table.risers[r].floorTaps = *floorTaps;
        const std::vector<double> floors =
            DimensionLevels(c.floors, risers[r], *floorTaps, Gains());
        for (size_t f = 0; f < floors.size(); ++f)
            table.risers[r].unitTaps[f] = *ExhaustiveDimension(c.units, floors[f], InWindow);
    }
    return table;
}

// Every converter level a solution table gives, by the search's own level functions.
std::vector<double> TableLevels(const TDesignCounts& c, double source, const TSolutionTable& t)
{
    std::vector<double> out;
    const std::vector<double> risers = DimensionLevels(c.risers, source, {}, Gains());
    for (size_t r = 0; r < risers.size(); ++r) {
        const TRiserTaps& taps = t.risers[r];
        const std::vector<double> floors =
            DimensionLevels(c.floors, risers[r], taps.floorTaps, Gains());
        for (size_t f = 0; f < floors.size(); ++f) {
            for (double l : DimensionLevels(c.units, floors[f], taps.unitTaps[f], Gains()))
                out.push_back(l);
        }
    }
    return out;
}

// ---- The supplied library, built once ---------------------------------------------------

class FibreDesignLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new test::TTempDir("cavora-fibre");
        const fs::path file = dir_->Path() / "library.idb";
        std::string error;
        library_ = new TLibrary;
        if (BuildLibrary((fs::path(CAVORA_SOURCE_DIR) / "data" / "library").string(),
                         file.string(), error))
            library_->Open(file.string());
        buildError_ = new std::string(error);
        rows_ = new std::vector<TDesignCandidateRow>;
        settings_ = new TSettings;
        if (library_->IsOpen()) {
            *rows_ = library_->DesignCandidates();
            LoadSettingsFromLibrary(*settings_, library_->Options());
        }
    }
    static void TearDownTestSuite()
    {
        delete settings_;
        delete rows_;
        delete buildError_;
        delete library_;
        delete dir_;
    }
    void SetUp() override { ASSERT_TRUE(library_->IsOpen()) << *buildError_; }

    static TArticlePinCache PinCache()
    {
        return TArticlePinCache([](int a) { return library_->PinCount(a); });
    }
    // The design's view of the library, as the program gives it.
    static TDesignContext Context(bool drawAnyway)
    {
        TDesignContext context;
        context.rows = [] { return *rows_; };
        context.pinCount = [](int a) { return library_->PinCount(a); };
        context.idsSource = settings_->idsSource;
        context.idsConverter = settings_->idsConverter;
        context.idsCable = settings_->idsCable;
        context.drawAnyway = [drawAnyway] { return drawAnyway; };
        return context;
    }

    // Draws the design into a graph, writes it as a document and reads it back.
    static std::unique_ptr<graph> DrawAndReadBack(const TDesignInput& input, TPoint origin,
                                                  TDesignOutcome expected)
    {
        graph drawn;
        TArticlePinCache cache = PinCache();
        const TDesignResult result = RunFibreDesign(drawn, cache, input, origin, Context(true));
        EXPECT_EQ(result.outcome, expected);
        const std::string text = DocumentText(drawn, "", "");
        TReadContext readContext;
        readContext.pinCount = [](int a) { return library_->PinCount(a); };
        auto back = std::make_unique<graph>(MakeGraphReader(readContext));
        back->Read(text);
        EXPECT_EQ(back->ReadResult(), 0);
        EXPECT_EQ(back->NodeCount(), drawn.NodeCount());
        EXPECT_EQ(back->EdgeCount(), drawn.EdgeCount());
        return back;
    }

    // The optical level at every converter of a drawn network fed at `input`, carried from
    // the component with no cable coming in through the library's optical values (pin 1 to
    // pin C), added one after the other as the analysis adds them, and cables of length 0.
    static std::vector<double> ConverterLevels(graph& g, double input)
    {
        std::map<std::pair<int, int>, double> gain;
        for (const TDesignCandidateRow& row : *rows_) gain[{row.ID, row.C}] = row.V1;
        node* start = nullptr;
        for (int n = 1; n <= g.NodeCount(); ++n) {
            node* v = g.NodeAt(n);
            bool fed = false;
            for (edge* e : v->incident) fed = fed || e->to == v;
            if (!fed) {
                EXPECT_EQ(start, nullptr) << "two network inputs";
                start = v;
            }
        }
        std::vector<double> levels;
        if (!start) return levels;
        std::queue<std::pair<node*, double>> queue;
        queue.push({start, input});
        while (!queue.empty()) {
            auto [v, level] = queue.front();
            queue.pop();
            if (v->Element().id == kConverter) levels.push_back(level);
            for (edge* e : v->incident) {
                if (e->from != v) continue;
                EXPECT_EQ(e->Element().toPin, 1);
                const auto it = gain.find({v->Element().id, e->Element().fromPin});
                EXPECT_NE(it, gain.end()) << v->Element().id << " pin " << e->Element().fromPin;
                queue.push({e->to, level + (it == gain.end() ? 0 : it->second)});
            }
        }
        return levels;
    }

    static test::TTempDir* dir_;
    static TLibrary* library_;
    static std::string* buildError_;
    static std::vector<TDesignCandidateRow>* rows_;
    static TSettings* settings_;
};

test::TTempDir* FibreDesignLibrary::dir_ = nullptr;
TLibrary* FibreDesignLibrary::library_ = nullptr;
std::string* FibreDesignLibrary::buildError_ = nullptr;
std::vector<TDesignCandidateRow>* FibreDesignLibrary::rows_ = nullptr;
TSettings* FibreDesignLibrary::settings_ = nullptr;

// ---- The layout rules, written out for the two networks checked ---------------------------

struct TPlacedPart {
    int article;
    int r;
    bool operator==(const TPlacedPart&) const = default;
};
using TParts = std::map<std::pair<int, int>, TPlacedPart>;  // by position
// From (x, y, pin) to (x, y, pin), with the cable article.
using TCable = std::tuple<int, int, int, int, int, int, int>;

TParts PartsOf(graph& g)
{
    TParts parts;
    for (int n = 1; n <= g.NodeCount(); ++n) {
        const TGDNode& el = g.NodeAt(n)->Element();
        EXPECT_EQ(el.type, kNodeComponent);
        const bool fresh = parts.insert({{el.x, el.y}, {el.id, el.r()}}).second;
        EXPECT_TRUE(fresh) << "two components at " << el.x << "," << el.y;
    }
    return parts;
}

std::multiset<TCable> CablesOf(graph& g)
{
    std::multiset<TCable> cables;
    for (int n = 1; n <= g.EdgeCount(); ++n) {
        const edge* e = g.EdgeAt(n);
        const TGDEdge& c = e->Element();
        EXPECT_EQ(c.length, 0);
        EXPECT_EQ(e->from->Element().pins.at(static_cast<size_t>(c.fromPin - 1)).state,
                  kPinConnected);
        EXPECT_EQ(e->to->Element().pins.at(static_cast<size_t>(c.toPin - 1)).state, kPinConnected);
        cables.insert({e->from->Element().x, e->from->Element().y, c.fromPin,
                       e->to->Element().x, e->to->Element().y, c.toPin, c.id});
    }
    return cables;
}

}  // namespace

// ---- Splitter trees and levels ------------------------------------------------------------

TEST(FibreDesign, BestTreesForTwoToSixteenOutputs)
{
    const std::map<int, std::string> expected = {
        {2, "2"},           {3, "3"},           {4, "4"},           {5, "2 [3, 2]"},
        {6, "2 [3, 3]"},    {7, "2 [4, 3]"},    {8, "2 [4, 4]"},    {9, "3 [3, 3, 3]"},
        {10, "3 [4, 3, 3]"}, {11, "3 [4, 4, 3]"}, {12, "3 [4, 4, 4]"}, {13, "4 [4, 3, 3, 3]"},
        {14, "4 [4, 4, 3, 3]"}, {15, "4 [4, 4, 4, 3]"}, {16, "4 [4, 4, 4, 4]"},
    };
    for (const auto& [k, shape] : expected) {
        const auto tree = BestTree(k);
        EXPECT_EQ(TreeShape(*tree), shape) << k;
        EXPECT_EQ(tree->LeafCount(), k);
        // From five outputs on every child is a splitter with no children of its own.
        if (k >= 5) {
            for (const auto& child : tree->children) {
                ASSERT_NE(child, nullptr) << k;
                for (const auto& grandchild : child->children) EXPECT_EQ(grandchild, nullptr) << k;
            }
        }
        for (int size = kMinSplitterOutputs; size <= kMaxSplitterOutputs; ++size)
            EXPECT_EQ(TreeUses(*tree, size), shape.find(std::to_string(size)) != std::string::npos)
                << k << " uses " << size;
    }
    // Chosen with the four-way splitter counted at 7.1 dB.
    EXPECT_EQ(BestTree(4)->value, -7.1f);
}

TEST(FibreDesign, LeafLevelsAddTheLibrarysGainsAsTheLightGoes)
{
    const TOpticalGains& g = Gains();
    EXPECT_EQ(DimensionLevels(4, 7, {}, g), std::vector<double>(4, 7 + -7.5));
    EXPECT_EQ(DimensionLevels(2, 7, {}, g), std::vector<double>(2, 7 + -3.6));
    // 5 = 2 [3, 2]: three leaves behind 2 and 3 ways, two behind 2 and 2, each splitter added
    // in turn to the level that reaches it.
    const double a = (0.5 + -3.6) + -6.2;
    const double b = (0.5 + -3.6) + -3.6;
    EXPECT_EQ(DimensionLevels(5, 0.5, {}, g), (std::vector<double>{a, a, a, b, b}));
    // Without distribution the input goes on, whatever the sign.
    EXPECT_EQ(DimensionLevels(1, -2.5, {}, g), std::vector<double>{-2.5});
    EXPECT_EQ(DimensionLevels(-1, -2.5, {}, g), std::vector<double>{-2.5});

    // Each output has its own gain, from the library's row for its pin.
    TOpticalGains uneven = g;
    uneven.splitter[0] = {-3, -4};
    uneven.splitter[1] = {-5, -6, -7};
    EXPECT_EQ(DimensionLevels(2, 0, {}, uneven), (std::vector<double>{-3, -4}));
    EXPECT_EQ(DimensionLevels(5, 0, {}, uneven), (std::vector<double>{-8, -9, -10, -7, -8}));
}

TEST(FibreDesign, CascadeLevelsFollowTheTaps)
{
    // Tap 1 (-7.9 out, -1.3 through), then tap 3 (-4.7, -2.7); the last position is fed by
    // the through output of the last tap.
    const std::vector<double> l = CascadeLevels(5, {1, 3}, Gains());
    EXPECT_EQ(l, (std::vector<double>{5 + -7.9, (5 + -1.3) + -4.7, (5 + -1.3) + -2.7}));
}

TEST(FibreDesign, TheThreeLevelCasesOfOneFloor)
{
    struct TCase {
        int units;
        double level;
        TSearchOutcome outcome;
    } cases[] = {
        {2, 7, TSearchOutcome::NotFound},  // 3.4 dBm at both units: above the window
        {2, 0, TSearchOutcome::Found},     // -3.6 dBm
        {4, 7, TSearchOutcome::Found},     // -0.5 dBm with the four-way loss -7.5
        {1, 0, TSearchOutcome::NotFound},  // 0 is outside the window
        {1, -14.99, TSearchOutcome::Found},
        {1, -15, TSearchOutcome::NotFound},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SearchFibreDesign({1, 1, c.units}, c.level, Gains()).outcome, c.outcome)
            << c.units << " units at " << c.level;
    }
}

// Two risers, a floor tree of 2 [3, 2] and three units in cascade from +7 dBm: the floors
// behind 2 and 2 ways get 7 - 3.6 - 3.6 - 3.6, and a 10/90 tap there gives -15 by the
// library's values, the analysis's. Summed from the single-precision tables the same unit
// came to -14.9999995 and was taken as inside the window.
TEST(FibreDesign, TheSearchComparesTheLevelsTheAnalysisFinds)
{
    const double floor = ((7 + -3.6) + -3.6) + -3.6;
    EXPECT_EQ(CascadeLevels(floor, {0, 0}, Gains())[0], -15.0);
    EXPECT_FALSE(InWindow(CascadeLevels(floor, {0, 0}, Gains())[0]));
    const double fromTables = (7 + double(-3.6f)) + (double(-3.6f) + double(-3.6f));
    EXPECT_TRUE(InWindow(fromTables + double(-11.2f)));

    const TDesignCounts counts{2, 5, -3};
    const TSearchResult r = SearchFibreDesign(counts, 7, Gains());
    ASSERT_EQ(r.outcome, TSearchOutcome::Found);
    const std::vector<double> levels = TableLevels(counts, 7, r.table);
    EXPECT_EQ(levels.size(), 30u);
    for (double l : levels) EXPECT_TRUE(InWindow(l)) << l;
}

// ---- The search against trying every choice ------------------------------------------------

TEST(FibreDesign, CascadeChoiceIsTheOdometersFirst)
{
    // Only the levels of choices 2,0,0 and 0,1,0 pass: the odometer meets 2,0,0 first (the
    // first tap changes fastest).
    std::set<double> allowed;
    for (const auto& taps : {std::vector<int>{2, 0, 0}, std::vector<int>{0, 1, 0}})
        for (double l : CascadeLevels(3, taps, Gains())) allowed.insert(l);
    auto only = [&](double l) { return allowed.count(l) > 0; };
    EXPECT_EQ(FirstCascadeChoice(3, 4, only, Gains()), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(OdometerFirst(3, 4, only), (std::vector<int>{2, 0, 0}));

    // Random windows of every width and cascades of 2 to 7 positions.
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> level(-20, 12);
    std::uniform_real_distribution<double> width(0.5, 14);
    for (int i = 0; i < 3000; ++i) {
        const int positions = 2 + i % 6;
        const double input = level(random);
        const double low = level(random) - 8;
        const double high = low + width(random);
        auto inside = [&](double l) { return l > low && l < high; };
        EXPECT_EQ(FirstCascadeChoice(input, positions, inside, Gains()),
                  OdometerFirst(input, positions, inside))
            << positions << " positions at " << input << " in (" << low << ", " << high << ")";
    }
}

TEST(FibreDesign, NestedSearchMatchesTryingEveryChoice)
{
    const int counts[] = {-5, -4, -3, -2, -1, 1, 2, 3, 5};
    const double levels[] = {7, 5.5, 3.25, 1, -0.75, -4};
    int found = 0;
    for (int risers : {1, 2, 3}) {
        for (int floors : counts) {
            for (int units : counts) {
                for (double s : levels) {
                    const TDesignCounts c{risers, floors, units};
                    const TSearchResult fast = SearchFibreDesign(c, s, Gains());
                    const auto slow = ExhaustiveSearch(c, s);
                    ASSERT_EQ(fast.outcome == TSearchOutcome::Found, slow.has_value())
                        << risers << " " << floors << " " << units << " at " << s;
                    if (slow) {
                        EXPECT_EQ(fast.table, *slow) << risers << " " << floors << " " << units;
                        for (double l : TableLevels(c, s, fast.table)) EXPECT_TRUE(InWindow(l));
                        ++found;
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 100);  // the comparison is not all failures
}

TEST(FibreDesign, PassanteWithOneIsNoDistribution)
{
    for (double s : {7.0, 2.0, -3.0}) {
        for (int other : {-4, -1, 1, 3}) {
            EXPECT_EQ(SearchFibreDesign({2, -1, other}, s, Gains()).table,
                      SearchFibreDesign({2, 1, other}, s, Gains()).table);
            EXPECT_EQ(SearchFibreDesign({2, -1, other}, s, Gains()).outcome,
                      SearchFibreDesign({2, 1, other}, s, Gains()).outcome);
            EXPECT_EQ(SearchFibreDesign({2, other, -1}, s, Gains()).outcome,
                      SearchFibreDesign({2, other, 1}, s, Gains()).outcome);
        }
    }
}

TEST(FibreDesign, SixteenTapCascadesAnswer)
{
    // 0 dBm cannot reach sixteen floors down a riser: the taps drop at least 0.75 dB each and
    // the weakest tap output is 4.7 dB below its input. Trying every choice would take 4^15.
    EXPECT_EQ(SearchFibreDesign({1, -16, 1}, 0, Gains()).outcome, TSearchOutcome::NotFound);
    EXPECT_EQ(SearchFibreDesign({16, -16, -16}, 7, Gains()).outcome, TSearchOutcome::NotFound);
    // From 7 dBm sixteen floors of one unit work, every tap the 10/90.
    const TSearchResult r = SearchFibreDesign({1, -16, 1}, 7, Gains());
    ASSERT_EQ(r.outcome, TSearchOutcome::Found);
    EXPECT_EQ(r.table.risers[0].floorTaps, std::vector<int>(15, 0));
    for (double l : CascadeLevels(7, r.table.risers[0].floorTaps, Gains()))
        EXPECT_TRUE(InWindow(l)) << l;
}

TEST(FibreDesign, ProgressWrapsAndStops)
{
    std::vector<int> seen;
    int maximum = 0;
    auto record = [&](int position, int max) {
        seen.push_back(position);
        maximum = max;
        return true;
    };
    SearchFibreDesign({1, -3, -6}, 7, Gains(), record);
    EXPECT_EQ(maximum, 300);  // floors x 100
    ASSERT_GT(seen.size(), 300u);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[299], 299);
    EXPECT_EQ(seen[300], 0);

    int calls = 0;
    const TSearchResult stopped = SearchFibreDesign({1, -3, -6}, 7, Gains(), [&](int, int) {
        return ++calls < 10;
    });
    EXPECT_EQ(stopped.outcome, TSearchOutcome::Stopped);
    EXPECT_EQ(calls, 10);
}

// ---- The check before anything is drawn ---------------------------------------------------

TEST(FibreDesign, RefusesInputItCannotDraw)
{
    const TFibreArticles library;
    struct TCase {
        const char* what;
        std::string cables;
        int converter;
        int source;
        TDesignCounts counts;
        TPoint origin;
        TDesignError error;
    } cases[] = {
        {"no cables", "", kConverter, 0, {2, -3, -4}, {}, TDesignError::NoCables},
        {"one cable", "820", kConverter, 0, {2, -3, -4}, {}, TDesignError::NoCables},
        {"a cable not a number", "820,x", kConverter, 0, {2, -3, -4}, {}, TDesignError::NoCables},
        {"no converter", kIdsCable, 0, 0, {2, -3, -4}, {}, TDesignError::NoConverter},
        {"no risers", kIdsCable, kConverter, 0, {0, 1, 1}, {}, TDesignError::InvalidCounts},
        {"17 floors", kIdsCable, kConverter, 0, {1, 17, 1}, {}, TDesignError::InvalidCounts},
        {"no units", kIdsCable, kConverter, 0, {1, 1, 0}, {}, TDesignError::InvalidCounts},
        {"risers negative", kIdsCable, kConverter, 0, {-2, 1, 2}, {}, TDesignError::InvalidCounts},
        {"a source as converter", kIdsCable, kSource, 0, {2, -3, -4}, {},
         TDesignError::NotAConverter},
        {"a cable as converter", kIdsCable, kCableSkSk, 0, {2, -3, -4}, {},
         TDesignError::NotAConverter},
        {"a listed converter missing", kIdsCable, 811, 0, {2, -3, -4}, {},
         TDesignError::NotAConverter},
        {"a converter as source", kIdsCable, kConverter, kConverter, {2, -3, -4}, {},
         TDesignError::NotASource},
        {"a splitter as source", kIdsCable, kConverter, kSplitter2, {2, -3, -4}, {},
         TDesignError::NotASource},
        {"a listed source missing", kIdsCable, kConverter, 781, {2, -3, -4}, {},
         TDesignError::NotASource},
        {"past the right edge", kIdsCable, kConverter, 0, {2, -3, -4},
         {std::numeric_limits<int32_t>::max(), 0}, TDesignError::OriginOutOfRange},
        {"past the top edge", kIdsCable, kConverter, kSource, {1, 1, 2},
         {0, std::numeric_limits<int32_t>::min()}, TDesignError::OriginOutOfRange},
    };
    for (const TCase& c : cases) {
        TDesignContext context = library.Context();
        context.idsCable = c.cables;
        TDesignInput input;
        input.counts = c.counts;
        input.converter = c.converter;
        input.source = c.source;
        graph g;
        TArticlePinCache cache([&library](int id) { return library.PinCount(id); });
        const TDesignResult r = RunFibreDesign(g, cache, input, c.origin, context);
        EXPECT_EQ(r.outcome, TDesignOutcome::Refused) << c.what;
        EXPECT_EQ(r.refusal.error, c.error) << c.what;
        EXPECT_EQ(g.NodeCount(), 0) << c.what;
        const std::string message = DesignErrorMessage(r.refusal);
        EXPECT_EQ(message.rfind("Autocomposizione non possibile: ", 0), 0u) << message;
        if (c.error == TDesignError::NotAConverter || c.error == TDesignError::NotASource) {
            EXPECT_EQ(r.refusal.article, c.error == TDesignError::NotASource ? c.source
                                                                             : c.converter);
            EXPECT_NE(message.find(std::to_string(r.refusal.article)), std::string::npos);
        }
    }

    // A source listed but without an optical output, or with its one output on pin 3 where
    // the layout joins a single output's pin 2.
    TFibreArticles dark = library;
    dark.RemoveValue(kSource, 2);
    TFibreArticles offPin = library;
    offPin.RemoveValue(kSource2Out, 2);
    for (const auto& [articles, source] :
         {std::pair(dark, kSource), std::pair(offPin, kSource2Out)}) {
        TDesignInput input;
        input.converter = kConverter;
        input.source = source;
        const auto p = PrepareFibreDesign(input, {}, articles.Context());
        ASSERT_TRUE(std::holds_alternative<TDesignRefusal>(p)) << source;
        EXPECT_EQ(std::get<TDesignRefusal>(p).error, TDesignError::NotASource);
    }
}

TEST(FibreDesign, ListsTheArticlesTheLibraryLacks)
{
    using enum TArticleRole;
    using enum TArticleLack;
    struct TCase {
        const char* what;
        std::function<void(TFibreArticles&)> change;
        TDesignCounts counts;
        std::vector<TArticleProblem> problems;
    } cases[] = {
        {"none of the built-in articles",
         [](TFibreArticles& a) {
             for (int id : {kSplitter2, kSplitter3, kSplitter4, kTap10, kTap20, kTap25, kTap40})
                 a.Remove(id);
         },
         {2, -3, -4},
         {{kSplitter2, Splitter, 2, Missing, 0, 0},
          {kTap10, Tap, 0, Missing, 0, 0},
          {kTap20, Tap, 0, Missing, 0, 0},
          {kTap25, Tap, 0, Missing, 0, 0},
          {kTap40, Tap, 0, Missing, 0, 0}}},
        {"the three-way splitter of 5 = 2 [3, 2]",
         [](TFibreArticles& a) { a.Remove(kSplitter3); }, {1, 5, 1},
         {{kSplitter3, Splitter, 3, Missing, 0, 0}}},
        {"a four-way splitter with two pins",
         [](TFibreArticles& a) { a.pins[kSplitter4] = 2; }, {4, 1, 1},
         {{kSplitter4, Splitter, 4, Pins, 5, 2}}},
        {"the four-way splitter's last output without a value",
         [](TFibreArticles& a) { a.RemoveValue(kSplitter4, 5); }, {1, 1, 16},
         {{kSplitter4, Splitter, 4, OpticalValue, 5, 0}}},
        {"a tap without its tap output",
         [](TFibreArticles& a) { a.RemoveValue(kTap25, 3); }, {1, -2, 1},
         {{kTap25, Tap, 0, OpticalValue, 3, 0}}},
        {"a cable missing, the other not a fibre",
         [](TFibreArticles& a) {
             a.Remove(kCableSkFc);
             a.RemoveValue(kCableSkSk, 2);
         },
         {1, 1, 2},
         {{kCableSkSk, Cable, 0, OpticalValue, 0, 0}, {kCableSkFc, Cable, 0, Missing, 0, 0}}},
    };
    for (const TCase& c : cases) {
        TFibreArticles articles;
        c.change(articles);
        TDesignInput input;
        input.counts = c.counts;
        input.converter = kConverter;
        graph g;
        TArticlePinCache cache([&articles](int id) { return articles.PinCount(id); });
        const TDesignResult r = RunFibreDesign(g, cache, input, {}, articles.Context());
        ASSERT_EQ(r.outcome, TDesignOutcome::Refused) << c.what;
        EXPECT_EQ(r.refusal.error, TDesignError::MissingArticles) << c.what;
        EXPECT_EQ(r.refusal.problems, c.problems) << c.what;
        EXPECT_EQ(g.NodeCount(), 0) << c.what;
        const std::string message = DesignErrorMessage(r.refusal);
        for (const TArticleProblem& p : c.problems)
            EXPECT_NE(message.find("\n- " + std::to_string(p.article) + " "), std::string::npos)
                << message;
    }

    // What a design does not use may be missing: taps without a cascade, a splitter size no
    // tree of these counts takes.
    TFibreArticles articles;
    for (int id : {kSplitter3, kSplitter4, kTap10, kTap20, kTap25, kTap40}) articles.Remove(id);
    TDesignInput input;
    input.counts = {2, 1, 2};
    input.converter = kConverter;
    EXPECT_TRUE(std::holds_alternative<TDesignParameters>(
        PrepareFibreDesign(input, {}, articles.Context())));
}

// The origin range keeps every component, and any pin it may have, inside the drawing's
// coordinates, to the last unit: from its ends the network touches the limits.
TEST(FibreDesign, OriginRangeKeepsTheDrawingInsideItsCoordinates)
{
    const TFibreArticles library;
    for (const TDesignCounts& counts :
         {TDesignCounts{16, 16, 16}, TDesignCounts{2, -3, -4}, TDesignCounts{1, 1, 2}}) {
        for (const int source : {0, kSource}) {
            const TOriginRange range = FibreOriginRange(counts, source != 0);
            TDesignInput input;
            input.counts = counts;
            input.source = source;
            input.converter = kConverter;
            for (const bool atHigh : {false, true}) {
                const TPoint origin = atHigh ? range.high : range.low;
                graph g;
                TArticlePinCache cache([&library](int id) { return library.PinCount(id); });
                const TDesignResult r = RunFibreDesign(g, cache, input, origin, library.Context());
                ASSERT_NE(r.outcome, TDesignOutcome::Refused) << counts.risers << " " << atHigh;
                int64_t least[2] = {std::numeric_limits<int64_t>::max(),
                                    std::numeric_limits<int64_t>::max()};
                int64_t most[2] = {std::numeric_limits<int64_t>::min(),
                                   std::numeric_limits<int64_t>::min()};
                for (int n = 1; n <= g.NodeCount(); ++n) {
                    const TGDNode& el = g.NodeAt(n)->Element();
                    least[0] = std::min<int64_t>(least[0], el.x);
                    least[1] = std::min<int64_t>(least[1], el.y);
                    most[0] = std::max<int64_t>(most[0], el.x);
                    most[1] = std::max<int64_t>(most[1], el.y);
                }
                if (atHigh) {
                    EXPECT_EQ(most[0] + kPinReach, kMaxCoordinate);
                    EXPECT_EQ(most[1] + kPinReach, kMaxCoordinate);
                } else {
                    EXPECT_EQ(least[0] - kPinReach, kMinCoordinate);
                    EXPECT_EQ(least[1] - kPinReach, kMinCoordinate);
                }
                // One step further is refused before anything is drawn, and the layout itself
                // will not wrap.
                const int step = atHigh ? 1 : -1;
                for (const TPoint beyond : {TPoint{origin.x + step, origin.y},
                                            TPoint{origin.x, origin.y + step}}) {
                    graph none;
                    const TDesignResult out =
                        RunFibreDesign(none, cache, input, beyond, library.Context());
                    EXPECT_EQ(out.outcome, TDesignOutcome::Refused);
                    EXPECT_EQ(out.refusal.error, TDesignError::OriginOutOfRange);
                    EXPECT_EQ(out.refusal.range, range);
                    EXPECT_EQ(none.NodeCount(), 0);
                    TFibreLayoutPlan plan;
                    plan.counts = counts;
                    plan.table = TSolutionTable::FirstTaps(counts);
                    plan.source = source;
                    EXPECT_THROW(LayOutFibreNetwork(none, cache, plan, beyond),
                                 std::invalid_argument);
                }
            }
        }
    }
}

TEST(FibreDesign, OkNeedsOneCountAboveOne)
{
    EXPECT_FALSE(DesignCountsAccepted(1, 1, 1));
    EXPECT_TRUE(DesignCountsAccepted(2, 1, 1));
    EXPECT_TRUE(DesignCountsAccepted(1, 1, 16));
}

// ---- With the supplied library ---------------------------------------------------------------

TEST_F(FibreDesignLibrary, TheLibraryGivesTheGainsOfItsRows)
{
    // The in-memory copy the other tests use is the library's own.
    TDesignInput every;
    every.counts = {4, 5, -2};
    every.converter = kConverter;
    const auto prepared = PrepareFibreDesign(every, {}, Context(true));
    ASSERT_TRUE(std::holds_alternative<TDesignParameters>(prepared));
    EXPECT_EQ(std::get<TDesignParameters>(prepared).gains, Gains());
    EXPECT_EQ(settings_->idsSource, kIdsSource);
    EXPECT_EQ(settings_->idsConverter, kIdsConverter);
    EXPECT_EQ(settings_->idsCable, kIdsCable);
}

TEST_F(FibreDesignLibrary, SourceLevelAndOutputFromTheLibrary)
{
    struct TCase {
        int source;
        double level;  // expected S
        int pin;       // expected output pin
    } cases[] = {
        {0, 3.5, 3},          // the user's level; no source placed
        {kSource, 7, 2},      // one optical row
        {kSource2Out, 4, 3},  // two optical rows: the second output pin
    };
    for (const TCase& c : cases) {
        TDesignInput input;
        input.level = 3.5;
        input.source = c.source;
        input.converter = kConverter;
        const auto prepared = PrepareFibreDesign(input, {}, Context(true));
        ASSERT_TRUE(std::holds_alternative<TDesignParameters>(prepared));
        const auto& p = std::get<TDesignParameters>(prepared);
        EXPECT_EQ(p.sourceLevel, c.level) << c.source;
        EXPECT_EQ(p.SourcePin(), c.pin) << c.source;
        EXPECT_EQ(p.cableA, kCableSkSk);
        EXPECT_EQ(p.cableB, kCableSkFc);
    }
}

// ---- The drawn network ---------------------------------------------------------------------

TEST_F(FibreDesignLibrary, TwoRisersThreeFloorsInCascadeFourUnitsOnASplitter)
{
    const int x = 400, y = 600;
    TDesignInput input;
    input.counts = {2, -3, 4};
    input.source = kSource;
    input.converter = kConverter;
    auto g = DrawAndReadBack(input, {x, y}, TDesignOutcome::Drawn);

    // By hand: each riser gets 7 - 3.6 = 3.4 dBm; a floor passes when its level less 7.5
    // lies in the window. Floor taps 0,0 fail (3.4 - 11.2 = -7.8), so do 1,0 2,0 3,0 (the
    // second floor at 3.4 - 1.3 - 11.2 and so on) and 0,1; 1,1 gives -4.5, -5.8 and 0.8.
    const int tap = kTap20;
    const int px = 80 + 80 + 4 * 80 + 80;  // floor rows, unit depth, units, gap
    const int py = 80 + 120;               // one row of units, gap
    TParts parts;
    std::multiset<TCable> cables;
    parts[{x, y - 80}] = {kSplitter2, 0};
    parts[{x, y - 160}] = {kSource, 0};
    cables.insert({x, y - 160, 2, x, y - 80, 1, kCableSkFc});
    for (int r = 0; r < 2; ++r) {
        const int xr = x + r * px;
        parts[{xr, y + py}] = {tap, 0};
        parts[{xr, y + 2 * py}] = {tap, 0};
        cables.insert({xr, y + py, 2, xr, y + 2 * py, 1, kCableSkSk});
        cables.insert({x, y - 80, 2 + r, xr, y + py, 1, kCableSkSk});
        for (int f = 0; f < 3; ++f) {
            const int yf = y + (f + 1) * py;
            parts[{xr + 80, yf}] = {kSplitter4, 0x11};
            const int feedY = f < 2 ? y + (f + 1) * py : y + 2 * py;
            cables.insert({xr, feedY, f < 2 ? 3 : 2, xr + 80, yf, 1, kCableSkSk});
            for (int i = 0; i < 4; ++i) {
                parts[{xr + 160 + 80 * i, yf - 104}] = {kConverter, 0x10};
                cables.insert({xr + 80, yf, 2 + i, xr + 160 + 80 * i, yf - 104, 1, kCableSkFc});
            }
        }
    }
    EXPECT_EQ(PartsOf(*g), parts);
    EXPECT_EQ(CablesOf(*g), cables);
    EXPECT_EQ(g->NodeCount(), 36);

    // Every converter inside the window, by the library's own values (the source's row
    // gives the 7 dBm).
    const std::vector<double> levels = ConverterLevels(*g, 0);
    EXPECT_EQ(levels.size(), 24u);
    for (double l : levels) EXPECT_TRUE(InWindow(l)) << l;
}

TEST_F(FibreDesignLibrary, SixteenBySixteenBySixteenDrawnWithoutASolution)
{
    const int x = -40, y = 160;
    TDesignInput input;
    input.counts = {16, 16, 16};
    input.converter = kConverter;
    auto g = DrawAndReadBack(input, {x, y}, TDesignOutcome::DrawnAnyway);

    // 16 = 4 [4, 4, 4, 4]: the root, its children one step down and across (orientation 0)
    // or across and down (0x11); outputs are the children's pins in order.
    TParts parts;
    std::multiset<TCable> cables;
    auto tree = [&](int tx, int ty, int r, std::vector<std::tuple<int, int, int>>& outputs) {
        parts[{tx, ty}] = {kSplitter4, r};
        for (int i = 0; i < 4; ++i) {
            const int cx = r == 0 ? tx + 80 * i : tx + 80;
            const int cy = r == 0 ? ty + 80 : ty + 80 * i;
            parts[{cx, cy}] = {kSplitter4, r};
            cables.insert({tx, ty, 2 + i, cx, cy, 1, kCableSkSk});
            for (int k = 0; k < 4; ++k) outputs.push_back({cx, cy, 2 + k});
        }
    };
    const int dl = 80 * 4, du = 160;
    const int px = dl + du + 80 * 16 + 80;
    const int py = 80 * 4 + 120;
    std::vector<std::tuple<int, int, int>> risers;
    tree(x, y - 160, 0, risers);
    for (int r = 0; r < 16; ++r) {
        const int xr = x + r * px;
        std::vector<std::tuple<int, int, int>> floors;
        tree(xr, y, 0, floors);
        const auto [rx, ry, rp] = risers[static_cast<size_t>(r)];
        cables.insert({rx, ry, rp, xr, y, 1, kCableSkSk});
        for (int f = 0; f < 16; ++f) {
            const int yf = y + (f + 1) * py;
            std::vector<std::tuple<int, int, int>> units;
            tree(xr + dl, yf, 0x11, units);
            const auto [fx, fy, fp] = floors[static_cast<size_t>(15 - f)];  // reversed
            cables.insert({fx, fy, fp, xr + dl, yf, 1, kCableSkSk});
            for (int i = 0; i < 16; ++i) {
                const int cx = xr + dl + du + 80 * i;
                parts[{cx, yf - 104}] = {kConverter, 0x10};
                const auto [ux, uy, up] = units[static_cast<size_t>(i)];
                cables.insert({ux, uy, up, cx, yf - 104, 1, kCableSkFc});
            }
        }
    }
    EXPECT_EQ(PartsOf(*g), parts);
    EXPECT_EQ(CablesOf(*g), cables);
    EXPECT_EQ(g->NodeCount(), 5 + 16 * (5 + 16 * (5 + 16)));
}

TEST_F(FibreDesignLibrary, PassanteWithOneDrawsLikeRadialeWithOne)
{
    for (const TDesignCounts& c : {TDesignCounts{2, -1, 3}, TDesignCounts{1, 4, -1},
                                   TDesignCounts{3, -1, -1}}) {
        TDesignInput passante;
        passante.counts = c;
        passante.level = 0;
        passante.source = kSource;
        passante.converter = kConverter;
        TDesignInput radiale = passante;
        radiale.counts = {c.risers, std::abs(c.floors), std::abs(c.units)};
        graph a, b;
        TArticlePinCache cacheA = PinCache(), cacheB = PinCache();
        const TDesignContext context = Context(true);
        RunFibreDesign(a, cacheA, passante, {0, 0}, context);
        RunFibreDesign(b, cacheB, radiale, {0, 0}, context);
        EXPECT_GT(a.NodeCount(), 1);
        EXPECT_EQ(DocumentText(a, "", ""), DocumentText(b, "", ""));
    }
}

TEST_F(FibreDesignLibrary, EveryDrawnSolutionServesEveryConverter)
{
    // The floor a tree output feeds takes the unit taps chosen for that output's level, and
    // the last position of a cascade is the through output: the drawn network gives every
    // converter the level the search accepted, strictly inside the window.
    int checked = 0;
    for (int risers : {1, 3}) {
        for (int floors : {-9, -5, -2, 1, 2, 5, 7}) {
            for (int units : {-6, -4, -1, 2, 5}) {
                for (double s : {7.0, 6.5, 4.5, 1.0, -2.0}) {
                    TDesignInput input;
                    input.counts = {risers, floors, units};
                    input.level = s;
                    input.converter = kConverter;
                    graph g;
                    TArticlePinCache cache = PinCache();
                    const TDesignResult r =
                        RunFibreDesign(g, cache, input, {0, 0}, Context(false));
                    if (r.outcome != TDesignOutcome::Drawn) {
                        EXPECT_EQ(g.NodeCount(), 0);
                        continue;
                    }
                    const std::vector<double> levels = ConverterLevels(g, s);
                    EXPECT_EQ(levels.size(),
                              static_cast<size_t>(risers * std::abs(floors) * std::abs(units)));
                    for (double l : levels)
                        EXPECT_TRUE(InWindow(l)) << risers << " " << floors << " " << units
                                                 << " at " << s << ": " << l;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 40);
}

// The analysis run on the drawn document, its source made a signal source: the light it
// carries to every converter lies strictly inside the window, so it marks none of them.
TEST_F(FibreDesignLibrary, TheAnalysisFindsEveryDrawnConverterInsideTheWindow)
{
    TLibraryAnalysis data(*library_);
    const TAnalysisOptions options = AnalysisOptionsFromSettings(*settings_);
    int checked = 0;
    for (int source : {kSource, kSource2Out}) {
        for (int risers : {1, 2, 3}) {
            for (int floors : {-5, -2, 1, 2, 5, 7}) {
                for (int units : {-6, -3, 1, 2, 4}) {
                    if (risers == 1 && floors == 1 && units == 1) continue;
                    TDesignInput input;
                    input.counts = {risers, floors, units};
                    input.source = source;
                    input.converter = kConverter;
                    graph drawn;
                    TArticlePinCache cache = PinCache();
                    if (RunFibreDesign(drawn, cache, input, {0, 0}, Context(false)).outcome !=
                        TDesignOutcome::Drawn)
                        continue;
                    TReadContext readContext;
                    readContext.pinCount = [](int a) { return library_->PinCount(a); };
                    graph g(MakeGraphReader(readContext));
                    g.Read(DocumentText(drawn, "", ""));
                    ASSERT_EQ(g.ReadResult(), 0);
                    for (int n = 1; n <= g.NodeCount(); ++n) {
                        TGDNode& el = g.NodeAt(n)->Element();
                        if (el.id == source) el.pins[0].state = kPinSource;
                    }
                    ASSERT_TRUE(RunAnalysis(g, data, options).ran);

                    int converters = 0;
                    for (int n = 1; n <= g.NodeCount(); ++n) {
                        const TGDNode& el = g.NodeAt(n)->Element();
                        if (el.id != kConverter) continue;
                        ++converters;
                        const auto& signals = el.pins[kConverterInputPin - 1].signals;
                        const auto light = std::find_if(signals.begin(), signals.end(),
                                                        [](const TXS& x) { return x.f == -1; });
                        ASSERT_NE(light, signals.end());
                        EXPECT_GT(light->l, kWindowLow) << risers << " " << floors << " "
                                                        << units << " from " << source;
                        EXPECT_LT(light->l, kWindowHigh) << risers << " " << floors << " "
                                                         << units << " from " << source;
                    }
                    EXPECT_EQ(converters, risers * std::abs(floors) * std::abs(units));
                    ++checked;
                }
            }
        }
    }
    // Among them two risers, 2 [3, 2] floors and three units in cascade from +7 dBm, where a
    // converter came to -15 by the analysis.
    EXPECT_GT(checked, 60);
}
