// The source editor's rules: loading a pin's rows, "+", the channel and modulation choices,
// the frequency lock, the rows of an emitter or a group, and storing in creation order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "TestFiles.h"
#include "library/Library.h"
#include "signals/SourceRows.h"

namespace cavora {
namespace {

// Fixture library: channels 21 (ID 4, 471.25), E5 (2, 175.25); modulations TV analogica
// (1: L 70, SN 45) and COFDM (3: L 60, SN 30).
constexpr int kChannel21 = 4;
constexpr int kChannelE5 = 2;
constexpr int kTvAnalog = 1;
constexpr int kCofdm = 3;

class SourceRows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixture_ = new test::TOpenFixtureLibrary("cavora-sourcerows");
        ASSERT_TRUE(fixture_->Ready()) << fixture_->Problem();
        library_ = &fixture_->Library();
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
    }

    TSourceGrid NewGrid() { return TSourceGrid(library_->Channels(), library_->Modulations()); }

    static TXS Signal(const std::string& alias, double f, int m, double l, double sn, int user = 1)
    {
        TXS s;
        s.user = static_cast<uint8_t>(user);
        s.alias = alias;
        s.f = f;
        s.m = m;
        s.l = l;
        s.sn = sn;
        return s;
    }

    static inline test::TOpenFixtureLibrary* fixture_ = nullptr;
    static inline TLibrary* library_ = nullptr;
};

// Only the user's rows come in, in list order; the channel is the one whose frequency agrees
// to two decimals, 0 when none does, and every cell is filled.
TEST_F(SourceRows, LoadTakesTheUserRowsWithTheirChannel)
{
    TSourceGrid grid = NewGrid();
    grid.Load({Signal("Rai", 471.254, kCofdm, 62, 31), Signal("calcolato", 175.25, 1, 50, 0, 0),
               Signal("Locale", 100, kTvAnalog, 70.5, 45), Signal("Ottico", -1, -1, 0, 0, 0)},
              *library_);
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Row(0), (TSourceRow{"Rai", kChannel21, 471.254, kCofdm, 62.0, 31.0}));
    EXPECT_EQ(grid.Row(1), (TSourceRow{"Locale", 0, 100.0, kTvAnalog, 70.5, 45.0}));
}

// Channel 0 is not an empty channel: the frequency stays locked until the channel is emptied,
// and a channel chosen then brings its own frequency.
TEST_F(SourceRows, FrequencyIsEditableOnlyWithoutAChannel)
{
    TSourceGrid grid = NewGrid();
    grid.Load({Signal("Locale", 100, kTvAnalog, 70, 45)}, *library_);
    EXPECT_FALSE(grid.FrequencyEditable(0));
    EXPECT_FALSE(grid.SetFrequency(0, 105.5));
    EXPECT_EQ(grid.Row(0).f, 100.0);

    grid.SetChannel(0, std::nullopt);
    EXPECT_EQ(grid.Row(0).f, 100.0);  // emptying the channel keeps the frequency
    ASSERT_TRUE(grid.SetFrequency(0, 105.5));
    EXPECT_EQ(grid.Row(0).f, 105.5);

    grid.SetChannel(0, kChannelE5);
    EXPECT_EQ(grid.Row(0).f, 175.25);
    EXPECT_FALSE(grid.FrequencyEditable(0));
}

// "+" takes the "Modulation" setting's row; a setting no row has leaves the three cells empty.
// A modulation chosen afterwards fills the level and the S/N.
TEST_F(SourceRows, PlusAndModulationChoiceFillLevelAndSN)
{
    TSourceGrid grid = NewGrid();
    struct {
        int setting;
        TSourceRow expected;
    } cases[] = {
        {kCofdm, TSourceRow{"", std::nullopt, std::nullopt, kCofdm, 60.0, 30.0}},
        {77, TSourceRow{}},
    };
    for (const auto& c : cases) {
        const int row = grid.Add(library_->FindModulation(c.setting));
        EXPECT_EQ(grid.Row(row), c.expected) << c.setting;
        EXPECT_TRUE(grid.FrequencyEditable(row));
    }
    grid.SetLevel(1, 55);
    grid.SetModulation(1, kTvAnalog);
    EXPECT_EQ(grid.Row(1).level, 70.0);
    EXPECT_EQ(grid.Row(1).sn, 45.0);
    grid.SetModulation(1, std::nullopt);  // emptied: the values stay
    EXPECT_EQ(grid.Row(1).modulation, std::nullopt);
    EXPECT_EQ(grid.Row(1).level, 70.0);
}

// An emitter gives one row; a group gives its two direct emitters, not the three of its
// sub-group, nor the sub-group itself, nor emitters of another group.
TEST_F(SourceRows, GroupGivesItsDirectEmittersOnly)
{
    const std::vector<TChannel> channels = library_->Channels();
    const std::vector<TSignalGroup> table = {
        {10, "Sito", kTreeRoot, 0, 0, 0, 0, 0},
        {11, "Rai 1", 10, 1, kChannel21, kCofdm, 62, 31},
        {12, "Valle", 10, 0, 0, 0, 0, 0},
        {13, "V1", 12, 1, kChannelE5, kTvAnalog, 70, 45},
        {14, "V2", 12, 1, kChannelE5, kTvAnalog, 71, 45},
        {15, "V3", 12, 1, kChannelE5, kTvAnalog, 72, 45},
        {16, "Altro", kTreeRoot, 0, 0, 0, 0, 0},
        {17, "A1", 16, 1, kChannel21, kCofdm, 50, 30},
        {18, "Sconosciuto", 10, 1, 999, kCofdm, 58, 30},
    };
    const std::vector<TSourceRow> rows = SourceRowsFromGroups(table[0], table, channels);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TSourceRow{"Rai 1", kChannel21, 471.25, kCofdm, 62.0, 31.0}));
    // A channel the plan lacks gives frequency 0.
    EXPECT_EQ(rows[1], (TSourceRow{"Sconosciuto", 999, 0.0, kCofdm, 58.0, 30.0}));

    EXPECT_EQ(SourceRowsFromGroups(table[1], table, channels).size(), 1u);
    EXPECT_EQ(SourceRowsFromGroups(table[3], table, channels)[0].f, 175.25);
    EXPECT_EQ(SourceRowsFromGroups(table[5], {}, channels).size(), 1u);
}

// The supplied group of the library: two emitters under "Monte Alto".
TEST_F(SourceRows, SuppliedGroupExpands)
{
    const std::vector<TSignalGroup> table = library_->SignalGroups();
    ASSERT_FALSE(table.empty());
    const std::vector<TSourceRow> rows =
        SourceRowsFromGroups(table.front(), table, library_->Channels());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].alias, "TV Valle");
    EXPECT_EQ(rows[1].f, 471.25);
}

// Rows are stored in creation order, loaded ones first, whatever their frequencies; every row
// carries the user flag and an empty cell stores 0.
TEST_F(SourceRows, StoreKeepsCreationOrder)
{
    TSourceGrid grid = NewGrid();
    grid.Load({Signal("B", 610, kCofdm, 60, 30), Signal("A", 471.25, kCofdm, 61, 30)}, *library_);
    const int added = grid.Add(std::nullopt);
    grid.SetFrequency(added, 100);
    grid.Append({TSourceRow{"G", kChannelE5, 175.25, kTvAnalog, 70.0, 45.0}});
    grid.Remove({0, 0});

    const std::vector<TXS> stored = grid.Store();
    ASSERT_EQ(stored.size(), 3u);
    std::vector<double> f;
    for (const TXS& s : stored) {
        f.push_back(s.f);
        EXPECT_EQ(s.user, 1);
    }
    EXPECT_EQ(f, (std::vector<double>{471.25, 100, 175.25}));
    EXPECT_EQ(stored[1].alias.str(), "");
    EXPECT_EQ(stored[1].m, 0);
    EXPECT_EQ(stored[1].l, 0);
    EXPECT_EQ(stored[2].channel, kChannelE5);
}

// Through the editor: the grid the pin's rows load into, emptied and confirmed, frees the pin
// and drops its computed rows; one row confirmed makes it a source.
class SourceRowsEditor : public test::EditorFixture {};

TEST_F(SourceRowsEditor, EmptyGridFreesThePin)
{
    test::TFixtureLibrary fixture("cavora-sourcerows-editor");
    ASSERT_TRUE(fixture.Built()) << fixture.Error();
    TLibrary library;
    ASSERT_TRUE(library.Open(fixture.File().string()));

    node* amp = AddComponent(0, 0, 2);
    TPin& pin = amp->Element().pins[0];
    TXS typed;
    typed.user = 1;
    typed.f = 471.25;
    TXS computed;
    computed.f = -1;
    pin.signals = {typed, computed};
    pin.state = kPinSource;

    TSourceGrid grid(library.Channels(), library.Modulations());
    grid.Load(pin.signals, library);
    ASSERT_EQ(grid.Count(), 1);
    grid.Remove({0});
    host.sourceAnswers = {grid.Store()};
    editor.EditElement({1, -1, 1, 3});
    EXPECT_TRUE(pin.signals.empty());
    EXPECT_EQ(pin.state, kPinFree);

    TSourceGrid one(library.Channels(), library.Modulations());
    one.Add(library.FindModulation(kCofdm));
    host.sourceAnswers = {one.Store()};
    editor.EditElement({1, 1, 1, 3});
    ASSERT_EQ(pin.signals.size(), 1u);
    EXPECT_EQ(pin.signals[0].l, 60);
    EXPECT_EQ(pin.state, kPinSource);
}

}  // namespace
}  // namespace cavora
