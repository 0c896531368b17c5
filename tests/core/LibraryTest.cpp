// The library reader on the fixture library, built from tests/fixtures/library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "library/Library.h"
#include "TestFiles.h"
#include "library/LibraryBuilder.h"
#include "symbols/Symbols.h"

using namespace cavora;
using test::ReadBytes;
using test::TFixtureLibrary;
using test::TTempDir;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtureSource = test::TFixtureLibrary::Source();

void Exec(const fs::path& file, const std::string& sql) { test::ExecSql(file, sql); }

// The library is built once for the whole suite and shared. Each test opens its own TLibrary on
// that build, and tests that write work on copies.
class LibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The fixture object lives until TearDownTestSuite deletes it. SetUp checks its Built()
        // result before every test.
        fixture_ = new TFixtureLibrary;
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
        fixture_ = nullptr;
    }
    // This static Built() returns the built file's path, while fixture_->Built() reports whether
    // the build succeeded.
    static fs::path Built() { return fixture_->File(); }

    void SetUp() override
    {
        // A failed fixture build makes every test fail with the builder's error, instead of
        // failing later on open.
        ASSERT_TRUE(fixture_->Built()) << fixture_->Error();
        ASSERT_TRUE(lib_.Open(Built().string())) << lib_.Error();
    }

    // A private copy for tests that change the file.
    fs::path Copy(const std::string& name)
    {
        // Copies go into the fixture's shared folder, and overwrite_existing lets repeated names
        // start again from the pristine build.
        const fs::path p = fixture_->Folder() / name;
        fs::copy_file(Built(), p, fs::copy_options::overwrite_existing);
        return p;
    }

    static TFixtureLibrary* fixture_;
    TLibrary lib_;
};

// The static pointer needs one out-of-class definition, and it is null until the suite sets up.
TFixtureLibrary* LibraryTest::fixture_ = nullptr;

TEST_F(LibraryTest, OpensTheFixtureAndReadsTheVersionRow)
{
    EXPECT_TRUE(lib_.IsOpen());
    EXPECT_EQ(lib_.OpenFailure(), TLibraryFailure::None);
    EXPECT_EQ(lib_.Version(), "1.50");
    EXPECT_EQ(lib_.Date(), "15/03/2024");
    // rfind with position 0 tests only for a prefix, so the options text must start with the
    // [General] section.
    EXPECT_EQ(lib_.Options().rfind("[General]\r\nRule=1\r\nCable=100\r\n", 0), 0u) << lib_.Options();
    EXPECT_NE(lib_.Options().find("[Wizard]\r\nIDsSource=20\r\n"), std::string::npos);
    EXPECT_EQ(lib_.Options().find("\n\n"), std::string::npos);  // every line end is CR LF
}

// Only the exact text "1.50" is accepted, so "1.5", trailing spaces, an empty value and an absent
// row are all refused.
TEST_F(LibraryTest, RefusesEveryOtherVersion)
{
    const struct {
        const char* sql;
        const char* version;  // what Version() still tells after the refusal
    } cases[] = {
        {"UPDATE tOptions SET Version='1.5'", "1.5"},
        {"UPDATE tOptions SET Version='1.60'", "1.60"},
        {"UPDATE tOptions SET Version=''", ""},
        {"UPDATE tOptions SET Version='1.50 '", "1.50 "},
        {"DELETE FROM tOptions", ""},
        // The version is judged before the tables: another version may have other ones.
        {"UPDATE tOptions SET Version='1.40'; DROP TABLE taBands", "1.40"},
    };
    for (const auto& c : cases) {
        const fs::path copy = Copy("version.idb");
        Exec(copy, c.sql);
        TLibrary lib;
        EXPECT_FALSE(lib.Open(copy.string())) << c.sql;
        EXPECT_FALSE(lib.IsOpen()) << c.sql;
        EXPECT_EQ(lib.OpenFailure(), TLibraryFailure::Refused) << c.sql;
        EXPECT_EQ(lib.Error(), "versione libreria incompatibile") << c.sql;
        // Version() keeps what was read even after the refusal, and an absent tOptions row reads
        // as an empty string.
        EXPECT_EQ(lib.Version(), c.version) << c.sql;
        // A refused library answers no lookups.
        EXPECT_FALSE(lib.FindArticle(10).has_value());
    }
}

// A path that does not exist gives Missing, and every other unusable file gives Unreadable. In
// each case the message contains the quoted file name and a reason.
TEST_F(LibraryTest, UnusableFilesGiveAMessageNamingTheFile)
{
    const fs::path missing = fixture_->Folder() / "Assente" / "library.idb";
    const fs::path text = fixture_->Folder() / "text.idb";
    std::ofstream(text) << "non sono un database\n";
    const fs::path empty = fixture_->Folder() / "empty.idb";
    // The temporary stream creates a zero-length file. SQLite opens such a file as an empty
    // database, so the first thing found absent is tOptions.
    std::ofstream{empty};

    using enum TLibraryFailure;
    // When sql is not empty, file is replaced by a modified copy of the fixture before the open.
    struct Case {
        fs::path file;
        std::string sql;        // applied to a copy of the fixture when not empty
        std::string expected;   // part of the message besides the file name
        TLibraryFailure failure;
    } cases[] = {
        {missing, "", "non trovata", Missing},
        {text, "", "non è una libreria valida", Unreadable},
        {empty, "", "manca la tabella tOptions", Unreadable},
        {fixture_->Folder(), "", "non è un file", Unreadable},
        {"", "DROP TABLE taBands", "manca la tabella taBands", Unreadable},
        {"", "DROP TABLE tOptions", "manca la tabella tOptions", Unreadable},
        {"", "ALTER TABLE taArticles DROP COLUMN PriceBase", "non è una libreria valida",
         Unreadable},
    };
    // The loop is non-const because c.file is reassigned for the SQL cases.
    for (auto& c : cases) {
        if (!c.sql.empty()) {
            c.file = Copy("broken.idb");
            Exec(c.file, c.sql);
        }
        TLibrary lib;
        EXPECT_FALSE(lib.Open(c.file.string())) << c.file;
        EXPECT_FALSE(lib.IsOpen());
        EXPECT_EQ(lib.OpenFailure(), c.failure) << lib.Error();
        EXPECT_NE(lib.Error().find("'" + c.file.string() + "'"), std::string::npos) << lib.Error();
        EXPECT_NE(lib.Error().find(c.expected), std::string::npos) << lib.Error();
    }
    // Opening never creates the missing file, nor its folder.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    // A failed open leaves a library closed that was open before; the next good one clears
    // the failure.
    EXPECT_FALSE(lib_.Open(missing.string()));
    EXPECT_FALSE(lib_.IsOpen());
    EXPECT_EQ(lib_.OpenFailure(), Missing);
    ASSERT_TRUE(lib_.Open(Built().string())) << lib_.Error();
    EXPECT_EQ(lib_.OpenFailure(), None);
}

// The second argument selects which rows are returned. An unused value, an unknown article and
// article 14 all give an empty result.
TEST_F(LibraryTest, ComponentResponseOrdersTheBandsByTheirLowerEdge)
{
    // The SAT band is written first in the source; the return band is the lowest.
    EXPECT_EQ(lib_.ComponentResponse(10, 2),
              (std::vector<TResponseRow>{{47, 862, 1, 2, 30, 10.0, 1},
                                         {862, 2150, 1, 2, -2, std::nullopt, 0}}));
    EXPECT_EQ(lib_.ComponentResponse(10, 1),
              (std::vector<TResponseRow>{{5, 47, 2, 1, 20, 0.0, 2}}));
    EXPECT_EQ(lib_.ComponentResponse(11, 1),
              (std::vector<TResponseRow>{{5, 2400, 2, 1, -4, std::nullopt, 0},
                                         {5, 2400, 3, 1, -4, std::nullopt, 0}}));
    EXPECT_TRUE(lib_.ComponentResponse(10, 3).empty());
    EXPECT_TRUE(lib_.ComponentResponse(999, 1).empty());
    EXPECT_TRUE(lib_.ComponentResponse(14, 1).empty());  // a load has no bands
}

TEST_F(LibraryTest, CableAttenuationGivesTheReferenceRowFirst)
{
    // For article 100 the row with 800 comes before the row with 2150, and unknown articles give
    // an empty list.
    EXPECT_EQ(lib_.CableAttenuation(100),
              (std::vector<TAttenuationRow>{{800, -20}, {2150, -30}}));
    EXPECT_EQ(lib_.CableAttenuation(101), (std::vector<TAttenuationRow>{{-1, -0.4}}));
    EXPECT_TRUE(lib_.CableAttenuation(999).empty());
}

TEST_F(LibraryTest, DesignCandidatesAreTheOpticalRowsFromPinOne)
{
    // The rows come ordered by article ID and then by the third field, and article 22 contributes
    // four rows.
    EXPECT_EQ(lib_.DesignCandidates(),
              (std::vector<TDesignCandidateRow>{{20, 2, 2, 7},
                                                {21, 2, 2, 0},
                                                {22, 5, 2, -7},
                                                {22, 5, 3, -7},
                                                {22, 5, 4, -7},
                                                {22, 5, 5, -7},
                                                {101, 2, 2, -0.4},
                                                {102, 2, 2, -0.4}}));
}

// The band text is JetStr of the lower edge, then " -", then JetStr of the upper edge. For
// example, 47 and 862 give " 47" + " -" + " 862" = " 47 -  862", with two spaces because positive
// numbers carry a leading space.
TEST_F(LibraryTest, AdjustablePathsNameTheBandWithJetStr)
{
    // Ordered by regulation group first: the 47-862 path (group 1) before 5-47 (group 2).
    EXPECT_EQ(lib_.AdjustablePaths(10),
              (std::vector<TAdjustablePathRow>{{" 47 -  862", 1, 2, 20, 1},
                                               {" 5 -  47", 2, 1, 20, 2}}));
    EXPECT_EQ(lib_.AdjustablePaths(15),
              (std::vector<TAdjustablePathRow>{{" 87.5 -  862", 1, 2, 8, 2}}));
    // Article 11 has bands, but none of its paths are adjustable.
    EXPECT_TRUE(lib_.AdjustablePaths(11).empty());  // fixed paths only
}

// Non-negative values carry a leading space and negative ones a minus sign, with -0.0 printed as "
// 0". The zero before a decimal point is dropped (0.5 gives " .5"). At most 15 significant digits
// are kept, which is why 0.1 + 0.2 prints as " .3". Values from 0.0001 up to 15 integer digits
// print in fixed form, and others switch to mantissa-E-signed-exponent with at least two exponent
// digits, as in 1E-05 and 1E+100.
TEST(JetStr, FormatsAsJetDoes)
{
    const struct { double v; const char* text; } cases[] = {
        {470, " 470"}, {-1, "-1"}, {87.5, " 87.5"}, {0, " 0"}, {-0.0, " 0"},
        {0.5, " .5"}, {-0.25, "-.25"}, {2150, " 2150"}, {471.25, " 471.25"},
        {1.0 / 3.0, " .333333333333333"}, {0.1 + 0.2, " .3"}, {0.0001, " .0001"},
        {0.00001, " 1E-05"}, {-1.5e-7, "-1.5E-07"}, {123456789012345.0, " 123456789012345"},
        {1e15, " 1E+15"}, {1234567890123456.0, " 1.23456789012346E+15"}, {1e100, " 1E+100"},
        {100, " 100"}, {-2400.5, "-2400.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(JetStr(c.v), c.text) << c.v;
}

TEST_F(LibraryTest, ModulationAndCableLists)
{
    // ModulationList is ordered by name, not by ID.
    EXPECT_EQ(lib_.ModulationList(),
              (std::vector<TIdName>{{3, "COFDM"}, {2, "FM stereo"}, {4, "QPSK"},
                                    {1, "TV analogica"}}));
    EXPECT_EQ(lib_.CableList(kArticleCableRf), (std::vector<TIdName>{{100, "CX 5"}}));
    EXPECT_EQ(lib_.CableList(kArticleCableSkSk), (std::vector<TIdName>{{101, "FO SK-SK"}}));
    EXPECT_EQ(lib_.CableList(kArticleCableSkFc), (std::vector<TIdName>{{102, "FO SK-FC"}}));
    // The statement knows nothing of Hide: the hidden amplifier is listed too.
    EXPECT_EQ(lib_.CableList(1), (std::vector<TIdName>{{15, "AMP 20 OLD"}, {10, "AMP 30"},
                                                      {21, "RX OTT"}, {20, "TX OTT"}}));
    EXPECT_TRUE(lib_.CableList(9).empty());
}

TEST_F(LibraryTest, ModulationRecordAndLimits)
{
    EXPECT_EQ(lib_.FindModulation(3),
              (TModulation{3, "COFDM", 8.0, 30, 60, 25.0, 45, 74, 47, 70}));
    EXPECT_FALSE(lib_.FindModulation(-1).has_value());
    EXPECT_EQ(lib_.ModulationName(1), "TV analogica");
    EXPECT_FALSE(lib_.ModulationName(99).has_value());
    // For modulation 3, rule 0 gives the record's 45..74 pair, while rules 1 and 7 both give the
    // 47..70 pair.
    EXPECT_EQ(lib_.LevelLimits(3, 0), (TLevelLimits{45, 74}));
    EXPECT_EQ(lib_.LevelLimits(3, 1), (TLevelLimits{47, 70}));
    EXPECT_EQ(lib_.LevelLimits(3, 7), (TLevelLimits{47, 70}));
    EXPECT_FALSE(lib_.LevelLimits(-1, 0).has_value());  // the optical carrier
}

TEST_F(LibraryTest, ArticleLookupsFindHiddenRowsAndTellNotFound)
{
    // Unlike VisibleArticles, FindArticle also returns hidden rows, here one with Hide = 1.
    const auto hidden = lib_.FindArticle(15);
    ASSERT_TRUE(hidden.has_value());
    EXPECT_EQ(hidden->Hide, 1);
    EXPECT_EQ(hidden->CodeAlt, "AMP 20 OLD");
    EXPECT_FALSE(lib_.FindArticle(999).has_value());

    const auto amp = lib_.FindArticle(10);
    ASSERT_TRUE(amp.has_value());
    EXPECT_EQ(amp->DescLong,
              "Amplificatore a larga banda con regolazione del guadagno 0-20 dB\ne passaggio SAT.");
    EXPECT_EQ(amp->Price, 85.5);
    EXPECT_EQ(amp->IDParent, 1);
    EXPECT_FALSE(amp->Min.has_value());

    EXPECT_EQ(lib_.ArticleName(12), "DER 1x12");
    EXPECT_FALSE(lib_.ArticleName(999).has_value());
    EXPECT_EQ(lib_.ArticleRating(10), (TArticleRating{112.0, 120.0, 1}));
    EXPECT_EQ(lib_.ArticleRating(11), (TArticleRating{std::nullopt, std::nullopt, 2}));
    EXPECT_FALSE(lib_.ArticleRating(999).has_value());
    EXPECT_EQ(lib_.ArticleLengthBounds(100), (TLengthBounds{0.0, 100.0}));
    // An article without length bounds gives a default-constructed value, not an empty optional.
    EXPECT_EQ(lib_.ArticleLengthBounds(10), (TLengthBounds{}));

    EXPECT_EQ(lib_.PinCount(22), 5);
    EXPECT_EQ(lib_.PinCount(15), 2);
    // PinCount gives an empty optional both for a Null N and for an unknown article.
    EXPECT_FALSE(lib_.PinCount(1).has_value());  // a group: N is Null
    EXPECT_FALSE(lib_.PinCount(999).has_value());
}

TEST_F(LibraryTest, SymbolsAreTheCompiledSourcesByteForByte)
{
    const auto source = [](const std::string& name) {
        return ReadBytes(kFixtureSource / "symbols" / name);
    };
    const auto amp = lib_.ArticleSchema(10);
    ASSERT_TRUE(amp.has_value());
    // Stored symbols are the compiled sources byte for byte.
    EXPECT_EQ(*amp, CompileSymbol(source("article-10.sym")));
    ASSERT_GE(amp->size(), 12u);
    // The literal's length is given explicitly because of its embedded zero bytes, which would
    // otherwise end the string early.
    EXPECT_EQ(amp->substr(0, 6), std::string("\x01\0\0\0\0\x08", 6));  // zero bytes kept
    EXPECT_EQ(lib_.SharedSchema(1), CompileSymbol(source("shared-1.sym")));
    // An empty string means the article exists without a symbol, while nullopt means there is no
    // such article.
    EXPECT_EQ(lib_.ArticleSchema(100), "");  // found, without a symbol
    EXPECT_FALSE(lib_.ArticleSchema(999).has_value());
    EXPECT_FALSE(lib_.SharedSchema(2).has_value());
}

TEST_F(LibraryTest, ChannelLookups)
{
    EXPECT_EQ(lib_.ChannelFrequency(4), 471.25);
    EXPECT_FALSE(lib_.ChannelFrequency(99).has_value());
    EXPECT_EQ(lib_.ChannelIdByName("E5"), 2);
    EXPECT_EQ(lib_.ChannelIdByName("e5"), 2);  // names compare without regard to case
    // Name matching ignores case, but a trailing space is not trimmed.
    EXPECT_FALSE(lib_.ChannelIdByName("E5 ").has_value());

    // The tolerance shown here: 471.2549 and 471.246 match channel 4 at 471.25, while 471.26 and
    // 471.244 do not.
    const struct { double f; std::optional<int> id; } byFrequency[] = {
        {471.25, 4}, {471.254, 4}, {471.2549, 4}, {471.246, 4}, {471.26, std::nullopt},
        {471.244, std::nullopt}, {175.25, 2}, {175.2, std::nullopt}, {48.25, 1},
        {-1, std::nullopt},
    };
    for (const auto& c : byFrequency) EXPECT_EQ(lib_.ChannelIdByFrequency(c.f), c.id) << c.f;
    EXPECT_EQ(lib_.ChannelNameByFrequency(471.254), "21");
    EXPECT_EQ(lib_.ChannelNameByFrequency(224.25), "E12");
    EXPECT_FALSE(lib_.ChannelNameByFrequency(500).has_value());
}

TEST_F(LibraryTest, RowSetsForTheTreesAndGrids)
{
    std::vector<int> visible;
    for (const auto& a : lib_.VisibleArticles()) visible.push_back(a.ID);
    // The visible articles come in ID order, and hidden article 15 is left out.
    EXPECT_EQ(visible, (std::vector<int>{1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 20, 21, 22, 100,
                                         101, 102}));

    auto ids = [](const std::vector<TArticle>& rows) {
        std::vector<int> out;
        for (const auto& a : rows) out.push_back(a.ID);
        return out;
    };
    // Replacement candidates are the visible articles of the given group, and the tree root gives
    // none.
    EXPECT_EQ(ids(lib_.ReplacementCandidates(1)), (std::vector<int>{10}));  // 15 is hidden
    EXPECT_EQ(ids(lib_.ReplacementCandidates(2)), (std::vector<int>{11, 12, 14}));  // no group 5
    EXPECT_TRUE(lib_.ReplacementCandidates(kTreeRoot).empty());

    std::vector<std::string> channels;
    for (const auto& c : lib_.Channels()) channels.push_back(c.Name);
    // Where frequencies are shown above, this order follows them: E2 48.25, E5 175.25, E12 224.25,
    // 21 471.25.
    EXPECT_EQ(channels, (std::vector<std::string>{"E2", "E5", "E12", "S11", "21", "22", "60"}));

    EXPECT_EQ(lib_.SignalGroups(),
              (std::vector<TSignalGroup>{{1, "Monte Alto", 255, 0, 0, 0, 0, 0},
                                         {2, "TV Valle", 1, 1, 2, 1, 70, 45},
                                         {3, "MUX Regione", 1, 1, 4, 3, 58.5, 30}}));
    std::vector<int> modulations;
    for (const auto& m : lib_.Modulations()) modulations.push_back(m.ID);
    EXPECT_EQ(modulations, (std::vector<int>{1, 2, 3, 4}));
    // Modulations() is ordered by ID, so index 1 holds ID 2, the same record FindModulation(2)
    // returns.
    EXPECT_EQ(lib_.Modulations()[1], lib_.FindModulation(2));
}

TEST_F(LibraryTest, SharedSymbolsAreWrittenAndReadBack)
{
    const fs::path copy = Copy("symbols.idb");
    TLibrary lib;
    ASSERT_TRUE(lib.Open(copy.string())) << lib.Error();
    // The code is given with an explicit length of 14 so that its zero bytes are kept.
    const std::string code("\x01\0\0\0\0\x08\x03\x02\xff\x0d\x01\0\xe8\0", 14);
    // Saving ID 2 adds a symbol that did not exist. Saving ID 1 replaces the existing one, here
    // with empty code.
    ASSERT_TRUE(lib.SaveSharedSymbol({2, "Freccia è nuova", code})) << lib.Error();
    ASSERT_TRUE(lib.SaveSharedSymbol({1, "Triangolo rivisto", ""})) << lib.Error();

    // A separate TLibrary reads the file again, which shows that the saves reached the file.
    TLibrary reread;
    ASSERT_TRUE(reread.Open(copy.string())) << reread.Error();
    EXPECT_EQ(reread.SharedSymbols(),
              (std::vector<TSharedSymbol>{{1, "Triangolo rivisto", ""},
                                          {2, "Freccia è nuova", code}}));
    EXPECT_EQ(reread.SharedSchema(2), code);
    EXPECT_EQ(reread.SharedSchema(1), "");

    ASSERT_TRUE(lib.DeleteSharedSymbol(2)) << lib.Error();
    EXPECT_FALSE(lib.FindSharedSymbol(2).has_value());
    EXPECT_TRUE(lib.FindSharedSymbol(1).has_value());
}

// While another connection holds an exclusive transaction, the save must fail with a message and
// leave the stored symbol as it was.
TEST_F(LibraryTest, AFailedWriteReportsAndChangesNothing)
{
    const fs::path copy = Copy("locked.idb");
    TLibrary lib;
    ASSERT_TRUE(lib.Open(copy.string())) << lib.Error();
    {
        // Another connection holds the file.
        TSqlDatabase other(copy.string(), TSqlOpen::ReadWrite);
        // The lock is released when this block ends, and the later save depends on that.
        TSqlTransaction lock(other, TSqlTransaction::Exclusive);
        EXPECT_FALSE(lib.SaveSharedSymbol({1, "Cambiato", "x"}));
        EXPECT_NE(lib.Error().find("Impossibile salvare il simbolo"), std::string::npos)
            << lib.Error();
    }
    EXPECT_EQ(lib.FindSharedSymbol(1)->Description, "Triangolo amplificatore");
    // The connection is still usable afterwards.
    EXPECT_TRUE(lib.SaveSharedSymbol({1, "Cambiato", "x"})) << lib.Error();
    EXPECT_EQ(lib.SharedSchema(1), "x");
}

// Every visible article, hidden article 15 and unknown 999 are compared. Each cached call is made
// twice, so the second answer comes from whatever the first one stored.
TEST_F(LibraryTest, CachedAnswersEqualTheStatements)
{
    std::vector<int> articles;
    for (const auto& a : lib_.VisibleArticles()) articles.push_back(a.ID);
    articles.push_back(15);
    articles.push_back(999);
    for (int id : articles) {
        // When PinCount is empty (a Null N or an unknown article), two pins are tried.
        const int n = lib_.PinCount(id).value_or(2);
        for (int c = 1; c <= n; ++c) {
            EXPECT_EQ(lib_.CachedComponentResponse(id, c), lib_.ComponentResponse(id, c)) << id;
            EXPECT_EQ(lib_.CachedComponentResponse(id, c), lib_.ComponentResponse(id, c)) << id;
        }
        EXPECT_EQ(lib_.CachedCableAttenuation(id), lib_.CableAttenuation(id)) << id;
        EXPECT_EQ(lib_.CachedArticleRating(id), lib_.ArticleRating(id)) << id;
        EXPECT_EQ(lib_.CachedArticleSchema(id), lib_.ArticleSchema(id)) << id;
        EXPECT_EQ(lib_.CachedArticleName(id), lib_.ArticleName(id)) << id;
        EXPECT_EQ(lib_.CachedPinCount(id), lib_.PinCount(id)) << id;
    }
    // IDs 0 and 127 exercise cached answers for shared symbols that do not exist.
    for (int ids : {0, 1, 2, 127}) EXPECT_EQ(lib_.CachedSharedSchema(ids), lib_.SharedSchema(ids));
    for (int m : {-1, 1, 2, 3, 4, 99}) {
        for (int rule : {0, 1, 2}) {
            EXPECT_EQ(lib_.CachedLevelLimits(m, rule), lib_.LevelLimits(m, rule)) << m;
        }
    }
}

// The cached shared schema is read first so that an entry exists. After the save it must return
// the new code, and after the delete it must return nothing.
TEST_F(LibraryTest, CachedSharedSymbolFollowsAWrite)
{
    const std::optional<std::string> before = lib_.CachedSharedSchema(1);
    ASSERT_TRUE(before.has_value());
    const std::string changed = CompileSymbol("<ellipse rx='2'/>");
    ASSERT_TRUE(lib_.SaveSharedSymbol({1, "Cambiato", changed})) << lib_.Error();
    EXPECT_EQ(lib_.CachedSharedSchema(1), changed);
    ASSERT_TRUE(lib_.DeleteSharedSymbol(1));
    EXPECT_FALSE(lib_.CachedSharedSchema(1).has_value());
}

// These reads fill the caches before another library is opened into the same object.
TEST_F(LibraryTest, CachesAreEmptiedWhenAnotherLibraryIsOpened)
{
    EXPECT_EQ(lib_.CachedArticleRating(10)->LevelOut, 112.0);
    EXPECT_EQ(lib_.CachedCableAttenuation(100).front().V1, -20);
    EXPECT_EQ(lib_.CachedLevelLimits(3, 0)->Lower, 45);
    EXPECT_EQ(lib_.CachedComponentResponse(10, 2).front().V1, 30);

    const fs::path copy = Copy("changed.idb");
    // Each change shifts a value read above: -20 becomes -21, 30 becomes 29, Lmin 45 becomes 44,
    // and LevelOut becomes Null.
    Exec(copy, "UPDATE taArticles SET LevelOut=NULL WHERE ID=10;"
               "UPDATE taValues SET V1=V1-1;"
               "UPDATE tfModulations SET Lmin=44 WHERE ID=3");
    // Reopening must discard every cache, or the old values read above would come back.
    ASSERT_TRUE(lib_.Open(copy.string())) << lib_.Error();
    EXPECT_FALSE(lib_.CachedArticleRating(10)->LevelOut.has_value());
    EXPECT_EQ(lib_.CachedCableAttenuation(100).front().V1, -21);
    EXPECT_EQ(lib_.CachedLevelLimits(3, 0)->Lower, 44);
    EXPECT_EQ(lib_.CachedComponentResponse(10, 2).front().V1, 29);
}

// The search looks for Data/library.idb in the working folder first, then beside the executable's
// folder, then under the folder above it in share/cavora. Each file placed here must win over the
// ones placed before it.
TEST(LibraryFile, FoundInTheWorkingFolderThenBesideTheProgramThenInShare)
{
    TTempDir dir;
    const fs::path work = dir.Path() / "work";
    const fs::path exe = dir.Path() / "prefix" / "bin";
    fs::create_directories(work);
    fs::create_directories(exe);
    const fs::path saved = fs::current_path();
    // The working folder is changed for the test and restored at its end, because FindLibraryFile
    // also looks there.
    fs::current_path(work);
    auto place = [](const fs::path& folder) {
        fs::create_directories(folder / "Data");
        std::ofstream(folder / "Data" / "library.idb") << "x";
        // Paths are compared in canonical form because the returned path may be relative or
        // contain "..".
        return fs::weakly_canonical(folder / "Data" / "library.idb");
    };
    auto found = [&]() {
        const std::string f = FindLibraryFile(exe.string());
        // An empty result stays an empty path, so the "not found" case compares cleanly.
        return f.empty() ? fs::path() : fs::weakly_canonical(f);
    };

    // With no file placed anywhere, the result is an empty string.
    EXPECT_EQ(FindLibraryFile(exe.string()), "");
    const fs::path shared = place(dir.Path() / "prefix" / "share" / "cavora");
    EXPECT_EQ(found(), shared);
    const fs::path beside = place(exe);
    EXPECT_EQ(found(), beside);
    const fs::path local = place(work);
    EXPECT_EQ(found(), local);
    // An empty executable folder still finds the file in the working folder.
    EXPECT_EQ(fs::weakly_canonical(FindLibraryFile("")), local);
    fs::current_path(saved);
}

}  // namespace
