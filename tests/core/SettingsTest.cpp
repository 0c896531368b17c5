/*
 * Tests how settings are read from a library options text, overlaid with the user's stored value
 * and saved back as one INI-style text under the store key "Options". StartUp follows the start-up
 * order: the library read resets every field to its built-in default before applying its keys,
 * then the user's value overrides key by key, and a user value that does not parse keeps what the
 * library set. The cases pin which keys are saved (twenty, without the pen width and the wizard
 * lists), which user keys are ignored, numbers with a decimal comma, names matched without regard
 * to case, and TSettingsText's lenient reading and its writing.
 */
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/SettingsText.h"

using namespace cavora;

namespace {

// Start-up as the main window runs it: library first, then the user's value.
TSettings StartUp(std::string_view libraryOptions, ISettingsStore& store)
{
    TSettings s;
    // Deliberately wrong values: the first test expects grid true and idsCable empty, so the
    // library load must reset them.
    s.grid = false;  // whatever was there before must not leak through
    s.idsCable = "stale";
    LoadSettingsFromLibrary(s, libraryOptions);
    LoadSettingsFromUser(s, store);
    return s;
}

// A store with no value that refuses every write, to drive the failure paths of saving and
// loading.
class TRefusingStore : public ISettingsStore {
public:
    std::optional<std::string> ReadValue(const std::string&) override { return std::nullopt; }
    bool WriteValue(const std::string&, const std::string&) override { return false; }
};

}  // namespace

TEST(Settings, EmptyLibraryAndNoUserValueGiveBuiltInDefaults)
{
    TMemorySettingsStore store;
    // Empty library and empty store: every field must come out as the built-in default listed
    // below.
    const TSettings s = StartUp("", store);
    EXPECT_EQ(s.rule, 1);
    EXPECT_EQ(s.cable, -1);
    EXPECT_EQ(s.cableSKSK, -1);
    EXPECT_EQ(s.cableSKFC, -1);
    EXPECT_EQ(s.edgeColorStd, 0x008000);
    EXPECT_EQ(s.edgeColorAlt, 0xFF0000);
    EXPECT_EQ(s.edgeColorTP, 0x00FF00);
    EXPECT_EQ(s.edgePenWidth, 1);
    EXPECT_EQ(s.modulation, -1);
    EXPECT_TRUE(s.edgeConfirm);
    EXPECT_EQ(s.edgeLength, 0.0);
    EXPECT_EQ(s.path, "");
    EXPECT_FALSE(s.autoOpen);
    EXPECT_TRUE(s.grid);
    EXPECT_TRUE(s.gridLine);
    EXPECT_FALSE(s.ortho);
    EXPECT_TRUE(s.nodeLabel);
    EXPECT_TRUE(s.edgeLabel);
    EXPECT_TRUE(s.tp);
    EXPECT_EQ(s.fontName, "Arial Narrow");
    EXPECT_EQ(s.fontSize, 12);
    // Concatenating the five wizard lists checks with a single comparison that all of them are
    // empty.
    EXPECT_EQ(s.idsSource + s.idsDivisor + s.idsDerivator + s.idsConverter + s.idsCable, "");
    // Nothing is written by loading.
    EXPECT_TRUE(store.values.empty());
}

TEST(Settings, LibraryTextSetsEveryKeyIncludingWizard)
{
    // Every key of the three sections, with CRLF line ends; Edge_Length uses a decimal comma, so
    // "12,5" reads as 12.5.
    const char* library =
        "[General]\r\nRule=0\r\nCable=101\r\nCableSKSK=102\r\nCableSKFC=103\r\n"
        "Edge_ColorStd=255\r\nEdge_ColorAlt=65535\r\nEdge_ColorTP=0\r\nEdge_PenWidth=3\r\n"
        "Modulation=7\r\nEdge_Confirm=0\r\nEdge_Length=12,5\r\nPath=C:\\Progetti\r\n"
        "AutoOpen=1\r\n\r\n"
        "[Draw]\r\nGrid=0\r\nGridLine=0\r\nOrtho=1\r\nNode_Label=0\r\nEdge_Label=0\r\nTP=0\r\n"
        "FontName=Tahoma\r\nFontSize=9\r\n\r\n"
        "[Wizard]\r\nIDsSource=1,2\r\nIDsDivisor=3\r\nIDsDerivator=4\r\nIDsConverter=5,6\r\n"
        "IDsCable=7,8\r\n";
    TSettings s;
    LoadSettingsFromLibrary(s, library);
    TSettings expected;
    expected.rule = 0;
    expected.cable = 101;
    expected.cableSKSK = 102;
    expected.cableSKFC = 103;
    expected.edgeColorStd = 255;
    expected.edgeColorAlt = 65535;
    expected.edgeColorTP = 0;
    expected.edgePenWidth = 3;
    expected.modulation = 7;
    expected.edgeConfirm = false;
    expected.edgeLength = 12.5;
    expected.path = "C:\\Progetti";
    expected.autoOpen = true;
    expected.grid = false;
    expected.gridLine = false;
    expected.ortho = true;
    expected.nodeLabel = false;
    expected.edgeLabel = false;
    expected.tp = false;
    expected.fontName = "Tahoma";
    expected.fontSize = 9;
    expected.idsSource = "1,2";
    expected.idsDivisor = "3";
    expected.idsDerivator = "4";
    expected.idsConverter = "5,6";
    expected.idsCable = "7,8";
    EXPECT_EQ(s, expected);

    // A second library read starts again from the built-in defaults.
    LoadSettingsFromLibrary(s, "[Draw]\r\nFontSize=10\r\n");
    TSettings fresh;
    fresh.fontSize = 10;
    EXPECT_EQ(s, fresh);
}

TEST(Settings, LibraryGridOffIsKeptByTheFirstSave)
{
    TMemorySettingsStore store;
    // The store is empty, so the library's Grid=0 stands after start-up.
    TSettings s = StartUp("[Draw]\r\nGrid=0\r\n", store);
    EXPECT_FALSE(s.grid);

    ASSERT_TRUE(SaveSettings(s, store));
    ASSERT_TRUE(store.values.count("Options"));
    // The first save writes Grid=0 into the user's value, and on later start-ups that overrides
    // whatever the library says.
    EXPECT_NE(store.values["Options"].find("\r\nGrid=0\r\n"), std::string::npos);

    // From now on the library's value no longer matters for that key.
    s = StartUp("[Draw]\r\nGrid=1\r\n", store);
    EXPECT_FALSE(s.grid);
}

TEST(Settings, UserPenWidthIsUsedButDroppedByTheFirstSave)
{
    TMemorySettingsStore store;
    // The user's 4 overrides the library's 2 for this start-up.
    store.values["Options"] = "[General]\r\nEdge_PenWidth=4\r\n";
    TSettings s = StartUp("[General]\r\nEdge_PenWidth=2\r\n", store);
    EXPECT_EQ(s.edgePenWidth, 4);

    ASSERT_TRUE(SaveSettings(s, store));
    // The save leaves Edge_PenWidth out, so afterwards the value comes from the library again, or
    // from the default 1 when the library is empty.
    EXPECT_EQ(store.values["Options"].find("Edge_PenWidth"), std::string::npos);
    EXPECT_EQ(StartUp("[General]\r\nEdge_PenWidth=2\r\n", store).edgePenWidth, 2);
    EXPECT_EQ(StartUp("", store).edgePenWidth, 1);
}

TEST(Settings, UserWizardKeysAreIgnored)
{
    TMemorySettingsStore store;
    // The user's value sets all five wizard lists, and none of them is read.
    store.values["Options"] =
        "[Wizard]\r\nIDsSource=9\r\nIDsDivisor=9\r\nIDsDerivator=9\r\nIDsConverter=9\r\n"
        "IDsCable=9,9\r\n";
    // The wizard lists come only from the library; the ones it lacks stay empty.
    const TSettings s = StartUp("[Wizard]\r\nIDsConverter=5\r\nIDsCable=7,8\r\n", store);
    EXPECT_EQ(s.idsSource, "");
    EXPECT_EQ(s.idsDivisor, "");
    EXPECT_EQ(s.idsDerivator, "");
    EXPECT_EQ(s.idsConverter, "5");
    EXPECT_EQ(s.idsCable, "7,8");
}

TEST(Settings, UserValueOverridesLibraryKeyByKey)
{
    TMemorySettingsStore store;
    store.values["Options"] = "[General]\r\nRule=0\r\n[Draw]\r\nFontName=Verdana\r\n";
    // The user's value holds Rule and FontName only, while Cable exists only in the library.
    const TSettings s =
        StartUp("[General]\r\nRule=1\r\nCable=55\r\n[Draw]\r\nFontName=Tahoma\r\n", store);
    EXPECT_EQ(s.rule, 0);
    EXPECT_EQ(s.cable, 55);  // absent from the user's value: the factory value stays
    EXPECT_EQ(s.fontName, "Verdana");
}

// Sections are written General then Draw, each followed by a blank line, with Edge_Confirm,
// Edge_Length and Modulation in that order. Colours left at their defaults print in decimal:
// 0xFF0000 is 16711680 and 0x00FF00 is 65280.
TEST(Settings, SaveWritesExactlyTheTwentyKeysInOrder)
{
    TSettings s;
    s.rule = 0;
    s.cable = 101;
    s.cableSKSK = 102;
    s.cableSKFC = -1;
    s.edgeColorStd = 255;
    s.edgePenWidth = 5;
    s.modulation = 7;
    s.edgeConfirm = false;
    s.edgeLength = 12.5;
    s.path = "/home/anna/Progetti città";
    s.autoOpen = true;
    s.ortho = true;
    s.fontName = "DejaVu Sans";
    s.fontSize = 10;
    s.idsCable = "7,8";
    TMemorySettingsStore store;
    ASSERT_TRUE(SaveSettings(s, store));
    ASSERT_EQ(store.values.size(), 1u);
    EXPECT_EQ(store.values["Options"],
              "[General]\r\n"
              "Rule=0\r\n"
              "Cable=101\r\n"
              "CableSKSK=102\r\n"
              "CableSKFC=-1\r\n"
              "Edge_ColorStd=255\r\n"
              "Edge_ColorAlt=16711680\r\n"
              "Edge_ColorTP=65280\r\n"
              "Edge_Confirm=0\r\n"
              "Edge_Length=12,5\r\n"
              "Modulation=7\r\n"
              "Path=/home/anna/Progetti città\r\n"
              "AutoOpen=1\r\n"
              "\r\n"
              "[Draw]\r\n"
              "Grid=1\r\n"
              "GridLine=1\r\n"
              "Ortho=1\r\n"
              "Node_Label=1\r\n"
              "Edge_Label=1\r\n"
              "TP=1\r\n"
              "FontName=DejaVu Sans\r\n"
              "FontSize=10\r\n"
              "\r\n");

    // What was saved reads back to the same settings (apart from the keys never saved).
    TSettings back;
    // Pen width and the wizard lists are never saved, so they are copied in by hand before the
    // comparison.
    back.edgePenWidth = 5;
    back.idsCable = "7,8";
    ReadUserSettings(back, store.values["Options"]);
    EXPECT_EQ(back, s);
}

TEST(Settings, SaveReportsAStoreThatRefuses)
{
    TRefusingStore store;
    // A false result from WriteValue must make SaveSettings return false.
    EXPECT_FALSE(SaveSettings(TSettings{}, store));
    TSettings s;
    s.rule = 0;
    // ReadValue returns nullopt, so rule keeps 0 and is not reset to its default 1.
    LoadSettingsFromUser(s, store);  // unreadable value: nothing changes
    EXPECT_EQ(s.rule, 0);
}

TEST(Settings, NamesMatchWithoutRegardToCaseAndLineEndsMayBeBareLineFeeds)
{
    TSettings s;
    // Section and key names in mixed case, bare LF line ends, and blanks around Rule's name and
    // value, which must still match and parse.
    ReadUserSettings(s, "[draw]\ngrid=0\nFONTNAME=Tahoma\n[GENERAL]\nedge_length=2,5\n"
                        "  Rule = 0  \n");
    EXPECT_FALSE(s.grid);
    EXPECT_EQ(s.fontName, "Tahoma");
    EXPECT_DOUBLE_EQ(s.edgeLength, 2.5);
    EXPECT_EQ(s.rule, 0);
}

TEST(Settings, ValuesThatDoNotParseKeepTheFallback)
{
    // The fallback is the factory value read just before.
    const char* library =
        "[General]\r\nRule=0\r\nCable=44\r\nEdge_Length=3,5\r\nAutoOpen=1\r\n"
        "[Draw]\r\nGrid=0\r\nFontSize=14\r\n";
    // Each user value fails to parse: letters, empty, a point instead of a comma, a word, a comma
    // in an integer. Each key keeps the library's value, not the built-in default.
    const char* user =
        "[General]\r\nRule=abc\r\nCable=\r\nEdge_Length=12.5\r\nAutoOpen=yes\r\n"
        "[Draw]\r\nGrid=true\r\nFontSize=1,5\r\n";
    TMemorySettingsStore store;
    store.values["Options"] = user;
    const TSettings s = StartUp(library, store);
    EXPECT_EQ(s.rule, 0);
    EXPECT_EQ(s.cable, 44);
    EXPECT_DOUBLE_EQ(s.edgeLength, 3.5);
    EXPECT_TRUE(s.autoOpen);
    EXPECT_FALSE(s.grid);
    EXPECT_EQ(s.fontSize, 14);
}

TEST(Settings, BooleansAndReadsOfNumbers)
{
    // For each value text and fallback, the boolean expected: any non-zero integer reads as true,
    // blanks around "0" are allowed, and an empty value gives the fallback.
    const struct {
        const char* value;
        bool fallback;
        bool expected;
    } bools[] = {
        {"0", true, false}, {"1", false, true}, {"2", false, true},   {"-1", false, true},
        {" 0 ", true, false}, {"", true, true},  {"", false, false}, {"on", false, false},
    };
    for (const auto& c : bools) {
        const TSettingsText text(std::string("[Draw]\r\nOrtho=") + c.value + "\r\n");
        EXPECT_EQ(text.ReadBool("Draw", "Ortho", c.fallback), c.expected) << c.value;
    }
    // A decimal comma, an exponent and a plain integer all read as reals, and a missing key gives
    // the fallback 9.
    const TSettingsText text("[General]\r\nA=-0,25\r\nB=1E-6\r\nC=2\r\n");
    EXPECT_DOUBLE_EQ(text.ReadReal("General", "A", 9), -0.25);
    EXPECT_DOUBLE_EQ(text.ReadReal("General", "B", 9), 1e-6);
    EXPECT_DOUBLE_EQ(text.ReadReal("General", "C", 9), 2);
    EXPECT_DOUBLE_EQ(text.ReadReal("General", "Missing", 9), 9);
}

TEST(SettingsText, LenientReading)
{
    const TSettingsText text(
        "Orphan=1\r\n"          // before any section: ignored
        "; a comment\r\n"
        "[General]\r\n"
        "Path=  spaced  \r\n"   // a string keeps its blanks
        "Cable=1\r\n"
        "Cable=2\r\n"           // the first occurrence counts
        "no equals sign\r\n"
        "[Draw]\r\n"
        "Rule=7\r\n"            // a key of another section is not found in General
        "[general]\r\n"
        "Rule=3\r\n");          // a repeated section continues the first one
    // A key before any section is not found, not even under an empty section name.
    EXPECT_FALSE(text.HasKey("", "Orphan"));
    EXPECT_FALSE(text.HasKey("General", "Orphan"));
    EXPECT_EQ(text.ReadString("General", "Path", "x"), "  spaced  ");
    EXPECT_EQ(text.ReadInteger("General", "Cable", 0), 1);
    // Rule is found in General through the later "[general]" section, since section names match
    // without regard to case.
    EXPECT_EQ(text.ReadInteger("General", "Rule", 0), 3);
    EXPECT_EQ(text.ReadInteger("Draw", "Rule", 0), 7);
    EXPECT_FALSE(text.HasKey("General", "no equals sign"));
    EXPECT_EQ(text.ReadString("Missing", "Path", "fallback"), "fallback");
}

TEST(SettingsText, WritingKeepsTheTextWellFormed)
{
    TSettingsText text;
    // The expected text shows sections in the order first written, each closed by a blank line,
    // and the real written with a decimal comma.
    text.WriteString("General", "Path", "/tmp/a\r\n[Draw]\r\nGrid=0");
    text.WriteInteger("Draw", "Grid", 1);
    text.WriteReal("General", "Edge_Length", 0.5);
    text.WriteBool("general", "path", true);  // same key, other case: replaced in place
    EXPECT_EQ(text.Text(),
              "[General]\r\nPath=1\r\nEdge_Length=0,5\r\n\r\n[Draw]\r\nGrid=1\r\n\r\n");

    TSettingsText forged;
    // A value with bare LF breaks reads back only up to its first break, and no Draw Grid key
    // appears in the text read back.
    forged.WriteString("General", "Path", "/tmp/a\n[Draw]\nGrid=0");
    const TSettingsText back(forged.Text());
    EXPECT_EQ(back.ReadString("General", "Path", ""), "/tmp/a");
    EXPECT_FALSE(back.HasKey("Draw", "Grid"));
}

// Entries are comma-separated and trimmed; empty entries, non-digits, decimals, hex and numbers
// too large for an int are skipped, while a negative number is kept.
TEST(Settings, WizardIdList)
{
    const struct {
        const char* list;
        std::vector<int> ids;
    } cases[] = {
        {"", {}},
        {"12", {12}},
        {"12,15,31", {12, 15, 31}},
        {" 12 , 15 ", {12, 15}},
        {"12,,x,1.5,$1F,-3,7", {12, -3, 7}},
        {"99999999999,4", {4}},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsIdList(c.list), c.ids) << c.list;
}
