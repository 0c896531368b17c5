// Meter channel lists: the three layouts by their header, the fields each takes, the number
// and line reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "signals/MeterImport.h"

namespace cavora {
namespace {

// A line of tab-separated fields ending in CR LF, as the meters write them.
std::string Line(const std::vector<std::string>& fields, std::string_view end = "\r\n")
{
    // Joins the fields with tabs and adds the line end, so Line({"a", "b"}) gives "a\tb\r\n"; the
    // line-reading tests below strip or replace these last two bytes.
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? "\t" : "") + fields[i];
    return out + std::string(end);
}

// Layout A's header has 16 fields, and several of them hold runs of blanks; the test at 369 shows
// that the same header without those blanks is not taken as A's.
const std::string kHeaderA = Line({"Prg", "Mode", "Ch", "Freq.            [MHz]",
                                   "S.Rate        or        CH.BW.", "AU.FREQ [MHz]", "Pol",
                                   "Level", "C/N", "BER", "MER", "x", "x", "x", "x", "x"});
// B has 15 fields and C has the same 14 without "TP". The reader tells the two apart by header,
// and later rows are read only if their field count fits the current layout.
const std::string kHeaderB = Line({"POS", "TIPO", "FREQ", "CH", "TP", "LEV", "DCP", "CN", "BER",
                                   "MER", "VA1", "VA2", "pVBER", "NM", "CSI"});
const std::string kHeaderC = Line({"POS", "TIPO", "FREQ", "CH", "LEV", "DCP", "CN", "BER", "MER",
                                   "VA1", "VA2", "pVBER", "NM", "CSI"});

// Layout A: level in 7, S/N in 8, 16 fields.
std::string DataA(const std::string& name, const std::string& kind, const std::string& ch,
                  const std::string& level, const std::string& sn)
{
    // Positions: name 0, kind 1, channel 2, fixed frequency and rate, level 7, S/N 8, then seven
    // zeros, for 16 fields in all.
    return Line({name, kind, ch, "175.25", "6900", "0", "H", level, sn, "0", "0", "0", "0", "0",
                 "0", "0"});
}
// Layout B: analogue level in 5, digital in 6, S/N in 7, 15 fields.
std::string DataB(const std::string& name, const std::string& kind, const std::string& ch,
                  const std::string& analogue, const std::string& digital, const std::string& sn)
{
    // Positions: name 0, kind 1, frequency 2, channel 3, then the constant 4. The analogue level
    // is 5, the digital 6 and S/N 7, followed by seven zeros, for 15 fields.
    return Line({name, kind, "175.25", ch, "1", analogue, digital, sn, "0", "0", "0", "0", "0",
                 "0", "0"});
}
// Layout C: analogue level in 4, digital in 5, S/N in 6, 14 fields.
std::string DataC(const std::string& name, const std::string& kind, const std::string& ch,
                  const std::string& analogue, const std::string& digital, const std::string& sn)
{
    // Same as B without the TP field, so each level and S/N index drops by one (4, 5, 6), giving
    // 14 fields.
    return Line({name, kind, "175.25", ch, analogue, digital, sn, "0", "0", "0", "0", "0", "0",
                 "0"});
}

TMeterImport Read(const std::string& bytes)
{
    // The channel plan the importer asks about. std::less<> lets find take the string_view
    // directly, and a name missing from it (e.g. "S99") yields nullopt, which the expected
    // emitters show as channel 0.
    static const std::map<std::string, int, std::less<>> kPlan = {{"E5", 2}, {"21", 4}, {"60", 6}};
    return ReadMeterChannelList(bytes, [](std::string_view name) -> std::optional<int> {
        const auto it = kPlan.find(name);
        if (it == kPlan.end()) return std::nullopt;
        return it->second;
    });
}

// Builds the group an imported row should become, typed as an emitter row, so that tests compare
// whole TSignalGroup values.
TSignalGroup Emitter(std::string name, int channel, int modulation, double l, double sn)
{
    TSignalGroup e;
    e.Name = std::move(name);
    e.IDType = kSignalEmitterRow;
    e.IDChannel = channel;
    e.IDModulation = modulation;
    e.L = l;
    e.SN = sn;
    return e;
}

TEST(MeterImport, LayoutBSkipsAnUnknownKind)
{
    // "AN TV" is an analogue kind in B, so its level comes from column 5 ("56.3dBuV" reads as
    // 56.3). "DVB-T" is no kind the reader knows, so that row is dropped.
    const TMeterImport got = Read(kHeaderB + DataB("1", "AN TV", "E5", "56.3dBuV", "0", "40") +
                                  DataB("2", "DVB-T", "21", "50", "51", "30"));
    ASSERT_TRUE(got.groupName.has_value());
    // The group name is set whenever at least one emitter is read (checked for every case at 480).
    EXPECT_EQ(*got.groupName, "Gruppo importato...");
    ASSERT_EQ(got.emitters.size(), 1u);
    EXPECT_EQ(got.emitters[0], Emitter("1 / E5", 2, kImportModulationAnalogue, 56.3, 40));
}

TEST(MeterImport, EachHeaderSwitchesTheColumns)
{
    // Rows count only after a header: the C row before any header is dropped. Under B, a 14-field
    // row is skipped, and after header C a 15-field row is skipped. This leaves three emitters,
    // each taking the level of its kind's column in the layout then in force.
    const TMeterImport got =
        Read("Misure del 12/03\r\n" + DataC("0", "OFDM", "60", "1", "2", "3") +  // no layout yet
             kHeaderB + DataB("1", "OFDM", "E5", "10", "61.5", "33") +
             DataC("x", "OFDM", "E5", "1", "2", "3") +  // 14 fields under B
             kHeaderC + DataC("2", "OFDM", "21", "70", "58", "31") +
             DataC("3", "AN TV", "60", "72", "58", "44") +
             DataB("y", "OFDM", "E5", "1", "2", "3"));  // 15 fields under C
    const std::vector<TSignalGroup> want = {
        Emitter("1 / E5", 2, kImportModulationDigital, 61.5, 33),
        Emitter("2 / 21", 4, kImportModulationDigital, 58, 31),
        Emitter("3 / 60", 6, kImportModulationAnalogue, 72, 44),
    };
    EXPECT_EQ(got.emitters, want);
}

TEST(MeterImport, LayoutAHeaderQuotesWithTheRightQuotationMark)
{
    // Layout A has a single level column, used for both "COFDM" (digital) and "AN.TV" (analogue).
    // "AN TV", B's spelling, is not known here, so that row is dropped.
    const std::string data = DataA("7", "COFDM", "E5", "48.7", "29.1") +
                             DataA("8", "AN.TV", "S99", "66", "47") +
                             DataA("9", "AN TV", "E5", "1", "2");  // B's word is not A's
    const TMeterImport got = Read(kHeaderA + data);
    const std::vector<TSignalGroup> want = {
        Emitter("7 / E5", 2, kImportModulationDigital, 48.7, 29.1),
        Emitter("8 / S99", 0, kImportModulationAnalogue, 66, 47),
    };
    EXPECT_EQ(got.emitters, want);

    // Without the blanks the fields are not quoted, and the header is not A's.
    const std::string unquoted =
        Line({"Prg", "Mode", "Ch", "Freq.[MHz]", "S.Rate", "AU.FREQ", "Pol", "Level", "C/N",
              "BER", "MER", "x", "x", "x", "x", "x"});
    // With the unquoted header no layout is ever chosen, so none of the same data rows is read.
    EXPECT_TRUE(Read(unquoted + data).emitters.empty());
}

TEST(MeterImport, JoinQuotesAndDoublesTheQuoteByte)
{
    // Fields with a blank, ';', 0x92 or a control byte are wrapped in 0x92, and an inner 0x92 is
    // doubled, while plain and empty fields stay bare; fields are joined by ';'. The literals are
    // split after each \x92 so that the escape does not swallow a following hex letter (b, d, f).
    EXPECT_EQ(JoinMeterHeader({"a", "b c", "d;e", "f\x92g", "", "h\x01"}),
              "a;\x92" "b c\x92;\x92" "d;e\x92;\x92" "f\x92\x92g\x92;;\x92h\x01\x92");
}

TEST(MeterImport, LevelFieldFollowsTheKindInLayoutC)
{
    // In C the kind picks the level column: "OFDM" reads the digital field 5 (55.5), and "AN TV"
    // the analogue field 4 (70).
    const TMeterImport got = Read(kHeaderC + DataC("1", "OFDM", "E5", "70", "55.5", "30") +
                                  DataC("2", "AN TV", "E5", "70", "55.5", "30"));
    ASSERT_EQ(got.emitters.size(), 2u);
    EXPECT_EQ(got.emitters[0].L, 55.5);
    EXPECT_EQ(got.emitters[1].L, 70);
}

TEST(MeterImport, NumberReading)
{
    // The leading number is read and reading stops at the first character that cannot continue it.
    // A comma counts as the decimal point, but only the first separator: "45,2.7" gives 45.2. A
    // '-' counts only right before a digit, '+' is not taken, and no digits gives 0.
    const struct {
        const char* field;
        double want;
    } cases[] = {
        {"56.3dBuV", 56.3}, {"40", 40},     {"", 0},        {"dB", 0},       {"1.2.3", 1.2},
        {"-3.5", -3.5},     {"45,2", 45.2}, {"45,2.7", 45.2}, {"1.5,2", 1.5}, {"12,", 12},
        {".5", 0.5},        {"-", 0},       {"+3", 0},      {"3-4", 3},      {"- 3", 0},
    };
    for (const auto& c : cases) {
        const double got = ReadMeterNumber(c.field);
        EXPECT_EQ(got, c.want) << '"' << c.field << '"';
    }
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so signbit is what shows that "-0.0" is read as
    // positive zero.
    EXPECT_FALSE(std::signbit(ReadMeterNumber("-0.0")));
}

TEST(MeterImport, LastLineWithoutLineFeedIsImported)
{
    std::string last = DataC("2", "OFDM", "21", "0", "-3,5", "45,2");
    // Drops the trailing CR LF, so the file ends inside this row. Its digital "-3,5" and S/N
    // "45,2" must still arrive as -3.5 and 45.2.
    last.resize(last.size() - 2);
    const TMeterImport got = Read(kHeaderC + DataC("1", "OFDM", "E5", "0", "50", "30") + last);
    ASSERT_EQ(got.emitters.size(), 2u);
    EXPECT_EQ(got.emitters[1], Emitter("2 / 21", 4, kImportModulationDigital, -3.5, 45.2));
}

TEST(MeterImport, LineReadingRules)
{
    const std::string one = DataC("1", "OFDM", "E5", "0", "50", "30");
    const std::string lfOnly = one.substr(0, one.size() - 2) + "\n";
    // Tabs after a line's last field: `extra` more, empty, fields.
    auto padded = [](const std::string& line, size_t extra) {
        // Removes the CR LF, adds `extra` tabs and restores the line end, so the line gains
        // `extra` empty fields.
        return line.substr(0, line.size() - 2) + std::string(extra, '\t') + "\r\n";
    };
    // Header C has 13 tabs, so 14 fields. Padding it with roomLeft + 1 tabs puts it exactly one
    // field over kMeterLineFieldLimit.
    const size_t headerFields = static_cast<size_t>(std::count(kHeaderC.begin(), kHeaderC.end(), '\t')) + 1;
    const size_t roomLeft = kMeterLineFieldLimit - headerFields;
    const struct {
        const char* what;
        std::string bytes;
        size_t want;
        std::vector<std::string> problems;
    } cases[] = {
        {"LF alone ends lines", kHeaderC + lfOnly + lfOnly, 2, {}},
        {"blanks trimmed", kHeaderC + Line({" 1 ", " OFDM\x01", "x", "E5", "0", "50", "30", "0",
                                            "0", "0", "0", "0", "0", "0"}), 1, {}},
        {"kind with other case", kHeaderC + DataC("1", "ofdm", "E5", "0", "50", "30"), 0, {}},
        // A NUL byte leaves its line out, wherever it stands in it; the next lines are read.
        {"NUL at a line's start", kHeaderC + one + std::string(1, '\0') + one + one, 2,
         {"Riga 3 ignorata: contiene un carattere NUL"}},
        {"NUL in a field", kHeaderC + DataC("1", std::string("OF\0DM", 6), "E5", "0", "50", "30") + one,
         1, {"Riga 2 ignorata: contiene un carattere NUL"}},
        {"field of 1023", kHeaderC + one + std::string(1023, 'x') + "\n" + one, 2, {}},
        {"field of 1024", kHeaderC + one + std::string(1024, 'x') + "\n" + one, 2,
         {"Riga 3 ignorata: un campo è più lungo di quanto scrive uno strumento"}},
        {"a CR counts in the field", kHeaderC + one + std::string(1023, 'x') + "\r\n" + one, 2,
         {"Riga 3 ignorata: un campo è più lungo di quanto scrive uno strumento"}},
        {"a long field on the last line", kHeaderC + one + std::string(5000, 'x'), 1,
         {"Riga 3 ignorata: un campo è più lungo di quanto scrive uno strumento"}},
        {"nothing measured", kHeaderC + "\r\n\r\n", 0, {}},
        {"empty file", "", 0, {}},
        // A line of more fields than any meter writes is cut, and reading goes on after it.
        {"a line of the most fields", kHeaderC + padded(one, 0) + padded("x\r\n", 63) + one, 2, {}},
        {"a line of one field more", kHeaderC + padded("x\r\n", 64) + one, 1,
         {"Riga 2 tagliata: ha più campi di quanti ne scriva uno strumento"}},
        {"a line of tabs", kHeaderC + std::string(100000, '\t') + "\n" + one + one, 2,
         {"Riga 2 tagliata: ha più campi di quanti ne scriva uno strumento"}},
        {"each cut line counts", kHeaderC + padded(one, 60) + padded(one, 60) + one, 1,
         {"Riga 2 tagliata: ha più campi di quanti ne scriva uno strumento",
          "Riga 3 tagliata: ha più campi di quanti ne scriva uno strumento"}},
        {"a header cut is still one", padded(kHeaderC, roomLeft + 1) + one, 1,
         {"Riga 1 tagliata: ha più campi di quanti ne scriva uno strumento"}},
        {"a last line cut", kHeaderC + one + std::string(100, '\t'), 1,
         {"Riga 3 tagliata: ha più campi di quanti ne scriva uno strumento"}},
    };
    for (const auto& c : cases) {
        const TMeterImport got = Read(c.bytes);
        EXPECT_EQ(got.emitters.size(), c.want) << c.what;
        // The group name must be present exactly when some emitter was read, including the
        // empty-file and blank-lines cases.
        EXPECT_EQ(got.groupName.has_value(), c.want > 0) << c.what;
        EXPECT_EQ(got.problems, c.problems) << c.what;
    }
}

// A nine-channel list in each layout: "ÿ" (0xFF in Windows-1252) is a letter like any other,
// and a NUL byte in line 4 leaves that line out alone.
TEST(MeterImport, NineChannelsInEachLayout)
{
    using TData = std::function<std::string(const std::string& name)>;
    const struct {
        const char* layout;
        std::string header;
        TData data;
    } layouts[] = {
        {"A", kHeaderA, [](const std::string& n) { return DataA(n, "COFDM", "21", "60", "30"); }},
        {"B", kHeaderB, [](const std::string& n) { return DataB(n, "OFDM", "21", "0", "60", "30"); }},
        {"C", kHeaderC, [](const std::string& n) { return DataC(n, "OFDM", "21", "0", "60", "30"); }},
    };
    for (const auto& l : layouts) {
        std::string withY = l.header;
        std::string withNul = l.header;
        for (int i = 1; i <= 9; ++i) {
            // 0xFF is a Windows-1252 byte, and the expected name at 510 is its UTF-8 form C3 BF.
            const std::string name = "Monte Ca\xFF " + std::to_string(i);
            withY += l.data(name);
            // Line 4 of the file is the third channel's.
            withNul += l.data(i == 3 ? std::string("Monte\0", 6) + std::to_string(i) : name);
        }
        const TMeterImport all = Read(withY);
        ASSERT_EQ(all.emitters.size(), 9u) << l.layout;
        EXPECT_EQ(all.emitters[8].Name, "Monte Ca\xC3\xBF 9 / 21") << l.layout;
        EXPECT_TRUE(all.problems.empty()) << l.layout;

        const TMeterImport eight = Read(withNul);
        ASSERT_EQ(eight.emitters.size(), 8u) << l.layout;
        EXPECT_EQ(eight.emitters[2].Name, "Monte Ca\xC3\xBF 4 / 21") << l.layout;
        EXPECT_EQ(eight.problems,
                  std::vector<std::string>{"Riga 4 ignorata: contiene un carattere NUL"})
            << l.layout;
    }
}

// What the program shows: a heading and the first lines, then how many more.
TEST(MeterImport, ProblemsTextShowsTheFirstLines)
{
    TMeterImport import;
    // With no problems the text is empty.
    EXPECT_EQ(MeterImportProblemsText(import), "");
    for (int i = 1; i <= 12; ++i) import.problems.push_back("Riga " + std::to_string(i) + " x");
    const std::string text = MeterImportProblemsText(import);
    // There are 11 line feeds: one after the heading and one after each of the first 10 problems,
    // before the closing "... e altre 2" line, where 2 is 12 - 10.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
    EXPECT_NE(text.find("\nRiga 10 x\n... e altre 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("Riga 11"), std::string::npos) << text;
}

TEST(MeterImport, NamesComeFromWindows1252)
{
    // 0xE0 in Windows-1252 must come out as UTF-8 C3 A0.
    const TMeterImport got = Read(kHeaderC + DataC("Citt\xE0", "OFDM", "E5", "0", "50", "30"));
    ASSERT_EQ(got.emitters.size(), 1u);
    EXPECT_EQ(got.emitters[0].Name, "Citt\xC3\xA0 / E5");
}

}  // namespace
}  // namespace cavora
