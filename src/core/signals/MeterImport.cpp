#include "signals/MeterImport.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "text/CodePage.h"

namespace cavora {
namespace {

// Where each layout keeps what the import takes from a data line; fields count from 0.
struct TMeterLayout {
    std::string_view header;  // Windows-1252 bytes: the joined header line starts with it
    size_t fieldCount;
    size_t nameField;
    size_t kindField;
    std::string_view analogueKind;
    std::string_view digitalKind;
    size_t channelField;
    size_t analogueLevelField;
    size_t digitalLevelField;
    size_t snField;
};

// Tested in this order.
constexpr std::array<TMeterLayout, 3> kLayouts = {{
    {"Prg;Mode;Ch;\x92" "Freq.            [MHz]\x92;\x92S.Rate        or        CH.BW.\x92;"
     "\x92" "AU.FR",
     16, 0, 1, "AN.TV", "COFDM", 2, 7, 7, 8},
    {"POS;TIPO;FREQ;CH;TP;LEV;DCP;CN;BER;MER;VA1;VA2;pVBER;NM;CSI", 15, 0, 1, "AN TV", "OFDM", 3,
     5, 6, 7},
    {"POS;TIPO;FREQ;CH;LEV;DCP;CN;BER;MER;VA1;VA2;pVBER;NM;CSI", 14, 0, 1, "AN TV", "OFDM", 3, 4,
     5, 6},
}};

constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr char kHeaderDelimiter = ';';
// No meter writes it; a line holding one is left out.
constexpr unsigned char kNulByte = 0x00;
constexpr std::string_view kNulWhy = "ignorata: contiene un carattere NUL";
constexpr std::string_view kLongFieldWhy = "ignorata: un campo è più lungo di quanto scrive uno strumento";
constexpr std::string_view kCutWhy = "tagliata: ha più campi di quanti ne scriva uno strumento";

// Blanks and control characters: what trimming removes and what makes a header field quoted.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string Trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlankOrControl(s[b])) ++b;
    while (e > b && IsBlankOrControl(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// A line cut to kMeterLineFieldLimit fields must not pass for a data line of some layout.
static_assert(std::all_of(kLayouts.begin(), kLayouts.end(), [](const TMeterLayout& layout) {
    return layout.fieldCount < kMeterLineFieldLimit;
}));

// Why a line was left out or cut, as the user reads it.
std::string LineProblem(int line, std::string_view why)
{
    return "Riga " + std::to_string(line) + " " + std::string(why);
}

// Splits the bytes into lines of trimmed fields and hands each to onLine. What no meter writes
// is not held and is told in problems, one entry a line: a line with a NUL byte or with a field
// reaching kMeterFieldLimit is left out whole (the reading goes on at the next line), and a
// line's fields beyond kMeterLineFieldLimit are dropped.
template <typename OnLine>
void ReadLines(std::string_view bytes, std::vector<std::string>& problems, OnLine onLine)
{
    std::vector<std::string> fields;
    std::string field;
    int lineNumber = 1;
    bool lineStarted = false;
    bool lineCut = false;
    // Set when the line is left out: the rest of it is passed over unread.
    std::string_view skipWhy;
    auto endField = [&] {
        if (fields.size() < kMeterLineFieldLimit) fields.push_back(Trimmed(field));
        else lineCut = true;
        field.clear();
    };
    auto endLine = [&] {
        if (!skipWhy.empty()) {
            problems.push_back(LineProblem(lineNumber, skipWhy));
        } else {
            if (lineCut) problems.push_back(LineProblem(lineNumber, kCutWhy));
            onLine(fields);
        }
        fields.clear();
        field.clear();
        lineStarted = false;
        lineCut = false;
        skipWhy = {};
        ++lineNumber;
    };
    for (const char c : bytes) {
        if (c == kLineFeed) {
            if (skipWhy.empty()) endField();
            endLine();
            continue;
        }
        lineStarted = true;
        if (!skipWhy.empty()) continue;
        if (static_cast<unsigned char>(c) == kNulByte) {
            skipWhy = kNulWhy;
            continue;
        }
        if (c == kTab) {
            endField();
            continue;
        }
        field += c;
        // Nothing a meter writes is this long: the line is not a meter's.
        if (field.size() >= kMeterFieldLimit) skipWhy = kLongFieldWhy;
    }
    // A last line without its line feed still holds a measured channel.
    if (lineStarted) {
        if (skipWhy.empty()) endField();
        endLine();
    }
}

const TMeterLayout* HeaderLayout(const std::vector<std::string>& fields)
{
    const std::string joined = JoinMeterHeader(fields);
    for (const TMeterLayout& layout : kLayouts)
        if (std::string_view(joined).starts_with(layout.header)) return &layout;
    return nullptr;
}

}  // namespace

std::string JoinMeterHeader(const std::vector<std::string>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += kHeaderDelimiter;
        const std::string& f = fields[i];
        bool quote = false;
        for (const char c : f)
            if (IsBlankOrControl(c) || c == kHeaderDelimiter || c == kMeterQuoteByte) quote = true;
        if (!quote) {
            out += f;
            continue;
        }
        out += kMeterQuoteByte;
        for (const char c : f) {
            if (c == kMeterQuoteByte) out += kMeterQuoteByte;
            out += c;
        }
        out += kMeterQuoteByte;
    }
    return out;
}

std::string MeterImportProblemsText(const TMeterImport& import)
{
    if (import.problems.empty()) return {};
    std::string text = "Alcune righe del file non sono come le scrive uno strumento:";
    const size_t shown = std::min(import.problems.size(), kMeterProblemsShown);
    for (size_t i = 0; i < shown; ++i) text += "\n" + import.problems[i];
    if (import.problems.size() > shown)
        text += "\n... e altre " + std::to_string(import.problems.size() - shown);
    return text;
}

double ReadMeterNumber(std::string_view field)
{
    std::string text;
    size_t i = 0;
    if (i < field.size() && field[i] == '-') text += field[i++];
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < field.size() && isDigit(field[i])) text += field[i++];
    // Italian meters write the comma: whichever of the two comes first is the decimal point.
    if (i < field.size() && (field[i] == '.' || field[i] == ',')) {
        text += '.';
        ++i;
        while (i < field.size() && isDigit(field[i])) text += field[i++];
    }
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first) {
        // "-", ".", "-." hold no digit; an endless run of digits is no measurement either.
        return 0;
    }
    return value == 0 ? 0 : value;  // no negative zero
}

TMeterImport ReadMeterChannelList(std::string_view bytes, const TChannelIdLookup& channelId)
{
    TMeterImport result;
    const TMeterLayout* layout = nullptr;
    ReadLines(bytes, result.problems, [&](const std::vector<std::string>& fields) {
        if (const TMeterLayout* header = HeaderLayout(fields)) {
            layout = header;
            return;
        }
        if (!layout || fields.size() != layout->fieldCount) return;
        const std::string& kind = fields[layout->kindField];
        const bool analogue = kind == layout->analogueKind;
        if (!analogue && kind != layout->digitalKind) return;

        const std::string channel = Cp1252ToUtf8(fields[layout->channelField]);
        TSignalGroup emitter;
        emitter.IDType = kSignalEmitterRow;
        emitter.Name = Cp1252ToUtf8(fields[layout->nameField]) + std::string(kImportNameSeparator) +
                       channel;
        emitter.IDChannel = (channelId ? channelId(channel) : std::nullopt).value_or(0);
        emitter.IDModulation = analogue ? kImportModulationAnalogue : kImportModulationDigital;
        emitter.L = ReadMeterNumber(
            fields[analogue ? layout->analogueLevelField : layout->digitalLevelField]);
        emitter.SN = ReadMeterNumber(fields[layout->snField]);
        result.emitters.push_back(std::move(emitter));
    });
    if (!result.emitters.empty()) result.groupName = std::string(kImportedGroupName);
    return result;
}

}  // namespace cavora
