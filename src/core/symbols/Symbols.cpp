#include "symbols/Symbols.h"

#include <algorithm>

#include "text/CodePage.h"
#include "text/NumberFormat.h"
#include "text/XmlPullParser.h"

namespace cavora {
namespace {

constexpr int kDefaultGrid = 8;
constexpr size_t kPadHeaderLength = 6;
// Fewer bytes than this ahead of the first pad make way for the pad header; from this many on
// the pad gets none.
constexpr size_t kHeaderRoom = 5;

// Every number keeps its low 8 bits; unsigned arithmetic so that even INT_MIN wraps cleanly.
char LowByte(int value) { return static_cast<char>(static_cast<unsigned>(value) & 0xFFu); }
char NegatedByte(int value) { return static_cast<char>((0u - static_cast<unsigned>(value)) & 0xFFu); }

// Absent and non-numeric attributes alike take the default.
int IntAttribute(const TXmlParser& parser, std::string_view name, int fallback)
{
    // Hexadecimal written with '$' or 0x is accepted too, and no range is checked, so LowByte
    // later keeps only the low byte of 300, which is 44.
    return TryParseInt(parser.Value(name)).value_or(fallback);
}

unsigned char PadOpcode(const std::string& type)
{
    if (type == "1") return kOpPad1;
    if (type == "2") return kOpPad2;
    if (type == "sk") return kOpPadSk;
    if (type == "fc") return kOpPadFc;
    // Any other string gives the plain pad opcode.
    return kOpPad;
}

void EmitPoint(std::string& out, const TXmlParser& parser)
{
    out += LowByte(IntAttribute(parser, "x", 0));
    out += NegatedByte(IntAttribute(parser, "y", 0));
}

// The pad header keeps the first pad at offset 6, so that pin k always stands at 3 + 3k.
void EmitPadHeader(std::string& out)
{
    char grid = LowByte(kDefaultGrid);
    // This is called before every pad but acts only for the first, when out holds 0, 2, 3 or 4
    // bytes. Zero bytes give a header with grid 8, a lone grid command keeps its value, and 3 or 4
    // bytes are replaced. Later pads find at least 9 bytes, and a first pad after 5 or more bytes
    // finds at least 5, so both return.
    if (out.size() == 2) {
        grid = out[1];  // a lone grid command moves into the header
    } else if (out.size() >= kHeaderRoom) {
        return;
    }
    // The 3-byte pad appended next puts the first pad's opcode at 6, which is 3 + 3k for k = 1.
    out.assign({static_cast<char>(kOpPadHeader), 0, 0, 0, 0, grid});
}

bool IsCommandName(std::string_view name)
{
    static constexpr std::string_view kNames[] = {
        "grid", "pad", "pen", "brush", "moveto", "lineto", "rectangle", "ellipse", "text", "symbol",
    };
    for (const auto n : kNames) {
        if (n == name) return true;
    }
    return false;
}

// Opcodes the compiler writes: a walk that stops at one stopped because the code was cut.
bool IsKnownOpcode(unsigned char op)
{
    return (op >= kOpPadHeader && op <= kOpLineTo) || (op >= kOpRectangle && op <= kOpPadFc);
}

std::string Bytes(size_t n) { return std::to_string(n) + " byte"; }

// Where the pads stand so far: pin k must be the pad at offset 3 + 3k, so only pads right
// after the header are pins.
enum class TPins { NoPadYet, Open, Closed, NoHeader };

// A zero is left out because most attributes compile to 0 when absent; grid (default 8) and ry
// (default rx) are the cases AsRecompiled allows for.
void AppendAttribute(std::string& line, std::string_view name, int value)
{
    if (value == 0) return;
    line += name;
    line += "='";
    line += std::to_string(value);
    line += "' ";
}

// Writes the characters so that compiling the line reads back the same bytes: the quote and
// the ampersand would otherwise end or change the value, and control characters would turn
// into blanks.
void AppendTextValue(std::string& line, std::string_view bytes)
{
    // For example, a tab byte (9) is written as &#9;.
    for (const char c : Cp1252ToUtf8(bytes)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\'') line += "&apos;";
        else if (c == '&') line += "&amp;";
        else if (u < 0x20) line += "&#" + std::to_string(u) + ";";
        else line += c;
    }
}

}  // namespace

// Code is produced for any input, and problems only annotate it. Parts other than empty tags, and
// tags with unknown names, are skipped without a report and are not counted as commands.
TSymbolCompilation CompileSymbolChecked(std::string_view text)
{
    TSymbolCompilation result;
    std::string& out = result.code;
    TXmlParser parser;
    parser.LoadFromBuffer(text);
    size_t command = 0;
    TPins pins = TPins::NoPadYet;
    std::string before;  // the commands ahead of the first pad, named for the message
    // The lambda captures command by reference, so each problem records the number of the command
    // being handled.
    auto report = [&](TSymbolProblemKind kind, size_t offset, std::string message) {
        result.problems.push_back({kind, offset, command, std::move(message)});
    };
    while (parser.Scan()) {
        if (parser.CurPartType() != ptEmptyTag) continue;
        const std::string& name = parser.CurName();
        if (!IsCommandName(name)) continue;
        ++command;
        // Any non-pad command ends the run of pins formed by pads directly after the header;
        // before the first pad, its name is also collected for the messages.
        if (name != "pad") {
            if (pins == TPins::NoPadYet) before += (before.empty() ? "<" : ", <") + name + ">";
            if (pins == TPins::Open) pins = TPins::Closed;
        }
        if (name == "grid") {
            out += static_cast<char>(kOpGrid);
            // An absent or non-numeric value gives 8, the same grid the pad header defaults to.
            out += LowByte(IntAttribute(parser, "value", kDefaultGrid));
        } else if (name == "pad") {
            if (pins == TPins::NoPadYet) {
                const size_t emitted = out.size();
                // Five or more bytes cannot be written over by the header, e.g. a grid plus a pen
                // (2 + 4 = 6): no header is written, and EmitPadHeader returns without a change.
                if (emitted >= kHeaderRoom) {
                    pins = TPins::NoHeader;
                    report(TSymbolProblemKind::PadWithoutHeader, emitted,
                           "il primo terminale (comando " + std::to_string(command) +
                               ") segue " + Bytes(emitted) + " di altri comandi (" + before +
                               "): manca l'intestazione dei terminali e nessun terminale è "
                               "collegabile; i terminali vanno all'inizio del simbolo");
                } else {
                    // A lone grid command (2 bytes) moves into the header; anything longer is
                    // written over.
                    if (emitted > 2)
                        report(TSymbolProblemKind::CommandsOverwritten, 0,
                               "i comandi prima del primo terminale (" + before + ", " +
                                   Bytes(emitted) +
                                   ") vanno persi: l'intestazione dei terminali li sovrascrive; "
                                   "i terminali vanno all'inizio del simbolo");
                    pins = TPins::Open;
                }
            } else if (pins == TPins::Closed) {
                // Only Closed reports here; in NoHeader the first report already said that no pad
                // is a pin, so later pads add nothing.
                report(TSymbolProblemKind::PadAfterCommands, out.size(),
                       "il terminale del comando " + std::to_string(command) +
                           " segue comandi di disegno: viene disegnato ma non è un terminale "
                           "del componente; i terminali vanno subito dopo l'intestazione");
            }
            // The checks above run first because they need the size of out before the header
            // replaces what it holds.
            EmitPadHeader(out);
            out += static_cast<char>(PadOpcode(parser.Value("type")));
            EmitPoint(out, parser);
        } else if (name == "pen") {
            out += static_cast<char>(kOpPen);
            out += LowByte(IntAttribute(parser, "color", 0));
            out += LowByte(IntAttribute(parser, "style", 0));
            out += LowByte(IntAttribute(parser, "width", 0));
        } else if (name == "brush") {
            out += static_cast<char>(kOpBrush);
            out += LowByte(IntAttribute(parser, "color", 0));
            out += LowByte(IntAttribute(parser, "style", 0));
        } else if (name == "moveto" || name == "lineto") {
            out += static_cast<char>(name == "moveto" ? kOpMoveTo : kOpLineTo);
            EmitPoint(out, parser);
        } else if (name == "rectangle" || name == "ellipse") {
            out += static_cast<char>(name == "rectangle" ? kOpRectangle : kOpEllipse);
            EmitPoint(out, parser);
            // ry defaults to rx, so <ellipse rx='4'/> stores 4 and 4.
            const int rx = IntAttribute(parser, "rx", 0);
            out += LowByte(rx);
            out += LowByte(IntAttribute(parser, "ry", rx));
        } else if (name == "text") {
            out += static_cast<char>(kOpText);
            EmitPoint(out, parser);
            // A 0 byte would end the text early; the parser never yields one, but be sure.
            for (const char c : Utf8ToCp1252(parser.Value("value")))
                if (c != '\0') out += c;
            out += '\0';
        } else if (name == "symbol") {
            out += static_cast<char>(kOpSymbol);
            EmitPoint(out, parser);
            out += LowByte(IntAttribute(parser, "id", 0));
        }
    }
    return result;
}

// Gives the same code as CompileSymbolChecked, without the problem list.
std::string CompileSymbol(std::string_view text) { return CompileSymbolChecked(text).code; }

int SymbolCommandLength(std::string_view code, size_t offset)
{
    if (offset >= code.size()) return 0;
    int length = 0;
    switch (SymbolUnsignedByte(code, offset)) {
    case kOpPadHeader: length = static_cast<int>(kPadHeaderLength); break;
    case kOpGrid: length = 2; break;
    case kOpPad:
    case kOpPad1:
    case kOpPad2:
    case kOpPadSk:
    case kOpPadFc:
    case kOpMoveTo:
    case kOpLineTo:
    case kOpBrush: length = 3; break;
    case kOpPen:
    case kOpSymbol: length = 4; break;
    case kOpRectangle:
    case kOpEllipse: length = 5; break;
    case kOpText: {
        // The search starts past the opcode and both point bytes, so a 0 coordinate is not taken
        // for the terminator. A text at offset 10 whose terminator is at 15 is 6 bytes long; a
        // code ending before offset + 3 finds npos and gives 0.
        const size_t terminator = code.find('\0', offset + 3);
        if (terminator == std::string_view::npos) return 0;
        return static_cast<int>(terminator - offset + 1);
    }
    default: return 0;  // end byte, or an opcode nobody writes
    }
    // Every operand byte must be present: a pen at offset 2 of a 5-byte code has only 3 bytes left
    // and gives 0.
    return code.size() - offset < static_cast<size_t>(length) ? 0 : length;
}

namespace {

// The bytes the text of this code compiles to, by the language's own changes: a zero grid
// value reads back as 8 and a zero ry as rx.
std::string AsRecompiled(std::string code)
{
    size_t pos = 0;
    while (const int length = SymbolCommandLength(code, pos)) {
        switch (SymbolUnsignedByte(code, pos)) {
        case kOpPadHeader:
            if (code[pos + 5] == 0) code[pos + 5] = LowByte(kDefaultGrid);
            break;
        case kOpGrid:
            if (code[pos + 1] == 0) code[pos + 1] = LowByte(kDefaultGrid);
            break;
        case kOpRectangle:
        case kOpEllipse:
            if (code[pos + 4] == 0) code[pos + 4] = code[pos + 3];
            break;
        default: break;
        }
        pos += static_cast<size_t>(length);
    }
    return code;
}

TSymbolDecompilation Decompile(std::string_view code, bool check)
{
    TSymbolDecompilation result;
    std::string& out = result.text;
    auto report = [&](TSymbolProblemKind kind, size_t offset, std::string message) {
        if (check) result.problems.push_back({kind, offset, 0, std::move(message)});
    };
    // The header counts only at byte 0, and only when all 6 of its bytes are present.
    const bool header = SymbolCommandLength(code, 0) > 0 && code[0] == kOpPadHeader;
    // Pads stay pins while only headers and pads stand before them; any other command closes the
    // run.
    bool pinsOpen = header;
    bool toldNoHeader = false;
    size_t pos = 0;
    while (const int length = SymbolCommandLength(code, pos)) {
        const unsigned char op = static_cast<unsigned char>(code[pos]);
        // Operands are read signed, so 0xFB gives -5.
        auto num = [&](size_t i) { return SymbolSignedByte(code, pos + i); };
        const std::string at = " al byte " + std::to_string(pos);
        if (op == kOpPadHeader) {
            if (pos != 0) {
                report(TSymbolProblemKind::MisplacedHeader, pos,
                       "intestazione dei terminali" + at +
                           ": sta solo al byte 0 e il testo non la riporta");
            } else if (num(1) != 0 || num(2) != 0 || num(3) != 0 || num(4) != 0) {
                report(TSymbolProblemKind::HeaderNotZero, pos,
                       "intestazione dei terminali con byte diversi da 0 nelle posizioni da 1 "
                       "a 4: il testo non li riporta");
            }
        } else if (IsPadOpcode(op)) {
            // Without a header only the first pad is reported, since later pads would repeat the
            // same message.
            if (!header && !toldNoHeader) {
                toldNoHeader = true;
                report(TSymbolProblemKind::PadWithoutHeader, pos,
                       "terminale" + at +
                           " senza l'intestazione dei terminali al byte 0: nessun terminale è "
                           "collegabile e il testo non ridà lo stesso codice");
            } else if (header && !pinsOpen) {
                report(TSymbolProblemKind::PadAfterCommands, pos,
                       "terminale" + at +
                           " dopo comandi di disegno: viene disegnato ma non è un terminale del "
                           "componente");
            }
        } else {
            pinsOpen = false;
        }

        std::string line;
        auto point = [&] {
            AppendAttribute(line, "x", num(1));
            AppendAttribute(line, "y", -num(2));
        };
        switch (op) {
        case kOpPadHeader:
            // A header with grid 8 gives no line, because the first pad recreates exactly that
            // header when the text is compiled. Any other value becomes a grid line, which the
            // first pad moves into the header.
            if (num(5) != kDefaultGrid) {
                line = "<grid ";
                AppendAttribute(line, "value", num(5));
            }
            break;
        case kOpGrid:
            line = "<grid ";
            AppendAttribute(line, "value", num(1));
            break;
        case kOpPad:
        case kOpPad1:
        case kOpPad2:
        case kOpPadSk:
        case kOpPadFc:
            line = "<pad ";
            point();
            if (op == kOpPad1) line += "type='1' ";
            else if (op == kOpPad2) line += "type='2' ";
            else if (op == kOpPadSk) line += "type='sk' ";
            else if (op == kOpPadFc) line += "type='fc' ";
            break;
        case kOpMoveTo:
        case kOpLineTo:
            line = op == kOpMoveTo ? "<moveto " : "<lineto ";
            point();
            break;
        case kOpRectangle:
        case kOpEllipse:
            line = op == kOpRectangle ? "<rectangle " : "<ellipse ";
            point();
            AppendAttribute(line, "rx", num(3));
            AppendAttribute(line, "ry", num(4));
            break;
        // Styles are written as signed bytes like every other value; the renderer reads the
        // same byte unsigned.
        case kOpPen:
            line = "<pen ";
            AppendAttribute(line, "color", num(1));
            AppendAttribute(line, "style", num(2));
            AppendAttribute(line, "width", num(3));
            break;
        case kOpBrush:
            line = "<brush ";
            AppendAttribute(line, "color", num(1));
            AppendAttribute(line, "style", num(2));
            break;
        case kOpText:
            line = "<text ";
            point();
            line += "value='";
            // Skips the opcode and both point bytes and drops the terminator, so a 6-byte text
            // gives its 2 characters.
            AppendTextValue(line, code.substr(pos + 3, static_cast<size_t>(length) - 4));
            line += "' ";
            break;
        case kOpSymbol:
            line = "<symbol ";
            point();
            AppendAttribute(line, "id", num(3));
            break;
        default: break;
        }
        // The line stays empty only for a header whose grid is 8.
        if (!line.empty()) {
            out += line;
            out += "/>\n";
        }
        pos += static_cast<size_t>(length);
    }
    // Unchecked calls return here and skip both the analysis of the stop and the recompile.
    if (!check) return result;

    // Why the walk stopped before the end.
    if (pos < code.size()) {
        const unsigned char op = static_cast<unsigned char>(code[pos]);
        const size_t rest = code.size() - pos;
        const std::string at = " al byte " + std::to_string(pos);
        if (op == kOpEnd) {
            // A single end byte as the last byte is the regular ending and is not reported.
            if (rest > 1)
                report(TSymbolProblemKind::BytesAfterEnd, pos,
                       "byte di fine" + at + " seguito da " + Bytes(rest - 1) +
                           (rest - 1 == 1 ? " non letto" : " non letti"));
        } else if (IsKnownOpcode(op)) {
            // A known opcode where the walk stopped means SymbolCommandLength found some of its
            // bytes missing.
            report(TSymbolProblemKind::CommandCutShort, pos,
                   "comando " + std::to_string(op) + at +
                       " troncato: il codice finisce prima della fine del comando");
        } else {
            report(TSymbolProblemKind::UnknownOpcode, pos,
                   "codice di comando sconosciuto " + std::to_string(op) + at +
                       ": la lettura si ferma lì e " + Bytes(rest) + " restano non letti");
        }
    }
    // Whatever the checks above do not name: the text must give back the bytes it was read
    // from.
    if (result.problems.empty()) {
        // Only the bytes the walk read are compared, after normalising the defaults the text
        // leaves out.
        const std::string read = AsRecompiled(std::string(code.substr(0, pos)));
        const std::string again = CompileSymbol(out);
        if (again != read) {
            const auto diff = std::mismatch(read.begin(), read.end(), again.begin(), again.end());
            // When one string is a prefix of the other, the offset is the shorter length: 9 bytes
            // read against 6 recompiled gives 6.
            const size_t offset = static_cast<size_t>(diff.first - read.begin());
            report(TSymbolProblemKind::NotReproduced, offset,
                   "il testo non ridà lo stesso codice: differisce dal byte " +
                       std::to_string(offset));
        }
    }
    return result;
}

}  // namespace

TSymbolDecompilation DecompileSymbolChecked(std::string_view code) { return Decompile(code, true); }

std::string DecompileSymbol(std::string_view code) { return Decompile(code, false).text; }

bool IsPadOpcode(unsigned char op)
{
    return op == kOpPad || op == kOpPad1 || op == kOpPad2 || op == kOpPadSk || op == kOpPadFc;
}

std::vector<int> PinPadCodes(std::string_view code)
{
    std::vector<int> codes;
    size_t pos = 0;
    while (const int length = SymbolCommandLength(code, pos)) {
        // Pin k, counted from 1, is looked for at 3 + 3k, that is at 6, then 9, then 12. With a
        // 6-byte header, pads at 6 and 9 and a pen at 12, the pen fails the pad test and two codes
        // are returned.
        const size_t target = 3 + 3 * (codes.size() + 1);
        // Commands that step over the next target end the walk: a grid followed by a rectangle
        // brings it to 7, past 6.
        if (pos > target) break;
        if (pos == target) {
            const auto op = static_cast<unsigned char>(code[pos]);
            if (!IsPadOpcode(op)) break;
            codes.push_back(op);
        }
        pos += static_cast<size_t>(length);
    }
    return codes;
}

}  // namespace cavora
