#include "symbols/Symbols.h"

#include "text/CodePage.h"
#include "text/NumberFormat.h"
#include "text/XmlPullParser.h"

namespace cavora {
namespace {

constexpr int kDefaultGrid = 8;
constexpr size_t kPadHeaderLength = 6;

// Every number keeps its low 8 bits; unsigned arithmetic so that even INT_MIN wraps cleanly.
char LowByte(int value) { return static_cast<char>(static_cast<unsigned>(value) & 0xFFu); }
char NegatedByte(int value) { return static_cast<char>((0u - static_cast<unsigned>(value)) & 0xFFu); }

// Absent and non-numeric attributes alike take the default.
int IntAttribute(const TXmlParser& parser, std::string_view name, int fallback)
{
    return TryParseInt(parser.Value(name)).value_or(fallback);
}

unsigned char PadOpcode(const std::string& type)
{
    if (type == "1") return kOpPad1;
    if (type == "2") return kOpPad2;
    if (type == "sk") return kOpPadSk;
    if (type == "fc") return kOpPadFc;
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
    if (out.size() == 2) {
        grid = out[1];  // a lone grid command moves into the header
    } else if (out.size() >= 5) {
        return;
    }
    out.assign({static_cast<char>(kOpPadHeader), 0, 0, 0, 0, grid});
}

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
    for (const char c : Cp1252ToUtf8(bytes)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\'') line += "&apos;";
        else if (c == '&') line += "&amp;";
        else if (u < 0x20) line += "&#" + std::to_string(u) + ";";
        else line += c;
    }
}

}  // namespace

std::string CompileSymbol(std::string_view text)
{
    TXmlParser parser;
    parser.LoadFromBuffer(text);
    std::string out;
    while (parser.Scan()) {
        if (parser.CurPartType() != ptEmptyTag) continue;
        const std::string& name = parser.CurName();
        if (name == "grid") {
            out += static_cast<char>(kOpGrid);
            out += LowByte(IntAttribute(parser, "value", kDefaultGrid));
        } else if (name == "pad") {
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
    return out;
}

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
        const size_t terminator = code.find('\0', offset + 3);
        if (terminator == std::string_view::npos) return 0;
        return static_cast<int>(terminator - offset + 1);
    }
    default: return 0;  // end byte, or an opcode nobody writes
    }
    return code.size() - offset < static_cast<size_t>(length) ? 0 : length;
}

std::string DecompileSymbol(std::string_view code)
{
    std::string out;
    size_t pos = 0;
    while (const int length = SymbolCommandLength(code, pos)) {
        const unsigned char op = static_cast<unsigned char>(code[pos]);
        auto num = [&](size_t i) { return SymbolSignedByte(code, pos + i); };
        auto style = [&](size_t i) { return SymbolUnsignedByte(code, pos + i); };
        std::string line;
        auto point = [&] {
            AppendAttribute(line, "x", num(1));
            AppendAttribute(line, "y", -num(2));
        };
        switch (op) {
        case kOpPadHeader:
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
        case kOpPen:
            line = "<pen ";
            AppendAttribute(line, "color", num(1));
            AppendAttribute(line, "style", style(2));
            AppendAttribute(line, "width", num(3));
            break;
        case kOpBrush:
            line = "<brush ";
            AppendAttribute(line, "color", num(1));
            AppendAttribute(line, "style", style(2));
            break;
        case kOpText:
            line = "<text ";
            point();
            line += "value='";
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
        if (!line.empty()) {
            out += line;
            out += "/>\n";
        }
        pos += static_cast<size_t>(length);
    }
    return out;
}

}  // namespace cavora
