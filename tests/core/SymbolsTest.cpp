#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "symbols/Symbols.h"

using namespace cavora;

namespace {

// Builds a string from ints cut to chars, so byte codes with 0 and values above 127 can be written
// out directly.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values) s += static_cast<char>(v);
    return s;
}

// Writes the code as unsigned numbers, so a failed comparison shows each byte, zeros included.
std::string Show(const std::string& code)
{
    std::string s;
    for (const char c : code) {
        if (!s.empty()) s += ',';
        s += std::to_string(static_cast<unsigned char>(c));
    }
    return "[" + s + "]";
}

}  // namespace

TEST(CompileSymbol, CommandsDefaultsAndHeaderRule)
{
    // Worked example: "<pad x='2' y='1'/>" gives a header of opcode 1, four zeros and grid 8, then
    // the pad 3, 2, 255, since y is negated to -1 and kept to 8 bits. A command of 3 or 4 bytes
    // before the first pad is overwritten by the header; 5 or more bytes leave the pad with no
    // header at all. Non-empty tags, unknown names and the empty string compile to nothing.
    const struct { const char* text; std::string code; } cases[] = {
        // pads and the header
        {"<pad x='2' y='1'/>", Bytes({1, 0, 0, 0, 0, 8, 3, 2, 255})},
        {"<grid value='4'/><pad x='1' type='sk'/>", Bytes({1, 0, 0, 0, 0, 4, 16, 1, 0})},
        {"<pad type='1'/><pad x='-1' type='2'/><pad type='fc'/><pad type='SK'/><pad type='x'/>",
         Bytes({1, 0, 0, 0, 0, 8, 4, 0, 0, 15, 255, 0, 17, 0, 0, 3, 0, 0, 3, 0, 0})},
        {"<brush color='5'/><pad/>", Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0})},
        {"<pen color='1' width='2'/><pad/>", Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0})},
        {"<symbol id='3'/><pad/>", Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0})},
        {"<grid value='3'/><grid value='4'/><pad/>", Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0})},
        {"<text/><pad/>", Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0})},
        {"<moveto x='1'/><grid value='2'/><pad/>", Bytes({5, 1, 0, 2, 2, 3, 0, 0})},
        {"<pad/><lineto/><pad x='1'/>", Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0, 6, 0, 0, 3, 1, 0})},
        // drawing commands and their defaults
        {"<rectangle rx='3'/>", Bytes({9, 0, 0, 3, 3})},
        {"<ellipse x='1' y='2' rx='3' ry='x'/>", Bytes({10, 1, 254, 3, 3})},
        {"<ellipse rx='3' ry='0'/>", Bytes({10, 0, 0, 3, 0})},
        {"<rectangle ry='4'/>", Bytes({9, 0, 0, 0, 4})},
        {"<grid/><grid value='abc'/><grid value='0'/>", Bytes({2, 8, 2, 8, 2, 0})},
        {"<pen/><brush/>", Bytes({11, 0, 0, 0, 12, 0, 0})},
        {"<pen color='255' style='6' width='3'/><brush color='-1' style='7'/>",
         Bytes({11, 255, 6, 3, 12, 255, 7})},
        {"<moveto x='1' y='-1'/><lineto x=\"2\" y=\"2\"/>", Bytes({5, 1, 1, 6, 2, 254})},
        {"<symbol x='1' y='1' id='12'/>", Bytes({14, 1, 255, 12})},
        // numbers keep their low 8 bits; y is negated before
        {"<grid value='200'/>", Bytes({2, 200})},
        {"<moveto x='256' y='128'/>", Bytes({5, 0, 128})},
        {"<moveto x='-129' y='-2147483648'/>", Bytes({5, 127, 0})},
        {"<moveto x='$10' y='1,5'/>", Bytes({5, 16, 0})},
        // text: Windows-1252 bytes and a 0 byte
        {"<text x='1' value='A'/>", Bytes({13, 1, 0, 65, 0})},
        {"<text y='1'/>", Bytes({13, 0, 255, 0})},
        {"<text value='\xE2\x82\xAC\xC3\xA8'/>", Bytes({13, 0, 0, 0x80, 0xE8, 0})},
        {"<text value='\xE2\x98\x83&apos;&#10;'/>", Bytes({13, 0, 0, '?', '\'', 10, 0})},
        // only empty-element tags with known names count
        {"<pad x='1'>", ""},
        {"<pad x='1'></pad>text<!-- <pad/> --><circle x='1'/><Pad/>", ""},
        {"", ""},
        {"just words", ""},
    };
    // Both sides go through Show so a mismatch prints as byte lists rather than raw characters.
    for (const auto& c : cases)
        EXPECT_EQ(Show(CompileSymbol(c.text)), Show(c.code)) << c.text;
}

TEST(DecompileSymbol, WritesOneLinePerCommand)
{
    // Each value is written as a signed byte, so 200 reads -56. Attributes left at 0 are not
    // written, and neither is a header whose grid is 8. The cases also show that a 0 operand does
    // not end the walk: only a 0 where a command should begin does.
    const struct { std::string code; const char* text; } cases[] = {
        {Bytes({9, 0, 0, 3, 3}), "<rectangle rx='3' ry='3' />\n"},
        {Bytes({9, 0, 0, 3, 0}), "<rectangle rx='3' />\n"},
        {Bytes({10, 1, 254, 0, 4}), "<ellipse x='1' y='2' ry='4' />\n"},
        {Bytes({2, 0}), "<grid />\n"},
        {Bytes({2, 200}), "<grid value='-56' />\n"},
        {Bytes({1, 0, 0, 0, 0, 8, 4, 2, 1, 3, 0, 0}),
         "<pad x='2' y='-1' type='1' />\n<pad />\n"},
        {Bytes({1, 0, 0, 0, 0, 5, 3, 0, 0}), "<grid value='5' />\n<pad />\n"},
        {Bytes({3, 1, 0, 15, 0, 1, 16, 0, 0, 17, 0, 0}),
         "<pad x='1' />\n<pad y='-1' type='2' />\n<pad type='sk' />\n<pad type='fc' />\n"},
        {Bytes({5, 1, 128, 6, 127, 127}), "<moveto x='1' y='128' />\n<lineto x='127' y='-127' />\n"},
        {Bytes({11, 255, 200, 3, 12, 0, 7}),
         "<pen color='-1' style='-56' width='3' />\n<brush style='7' />\n"},
        {Bytes({12, 1, 255, 11, 0, 128, 127}),
         "<brush color='1' style='-1' />\n<pen style='-128' width='127' />\n"},
        {Bytes({14, 0, 0, 127, 14, 0, 0, 200}), "<symbol id='127' />\n<symbol id='-56' />\n"},
        {Bytes({13, 1, 0, 65, 0}), "<text x='1' value='A' />\n"},
        {Bytes({13, 0, 0, 0}), "<text value='' />\n"},
        {Bytes({13, 0, 0, 0x80, 0xE8, 0}), "<text value='\xE2\x82\xAC\xC3\xA8' />\n"},
        // the walk ends at the first end byte at a command boundary, not at a 0 operand
        {Bytes({2, 4, 0, 2, 5}), "<grid value='4' />\n"},
        {Bytes({5, 0, 0, 0, 6, 1, 1}), "<moveto />\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecompileSymbol(c.code), c.text) << Show(c.code);
}

TEST(DecompileSymbol, TextValueReadsBackIntact)
{
    const std::string code = Bytes({13, 0, 0, 'd', '\'', '&', 'l', 't', ';', '<', '>', 9, 10, 0});
    const std::string text = DecompileSymbol(code);
    // The stored "&lt;" comes out as "&amp;lt;", so it reads back as four characters and not as
    // '<'. Tab and newline become character references, while < and > stay as they are.
    EXPECT_EQ(text, "<text value='d&apos;&amp;lt;<>&#9;&#10;' />\n");
    // Compiling the written text gives back every byte, the terminating 0 included.
    EXPECT_EQ(Show(CompileSymbol(text)), Show(code));
}

TEST(DecompileSymbol, DefaultsThatDoNotRoundTrip)
{
    // A zero ry or grid value is left out when written and reads back as its default.
    EXPECT_EQ(Show(CompileSymbol(DecompileSymbol(Bytes({9, 0, 0, 3, 0})))),
              Show(Bytes({9, 0, 0, 3, 3})));
    // A grid of 0 is left out when written, so it reads back as 8.
    EXPECT_EQ(Show(CompileSymbol(DecompileSymbol(Bytes({2, 0})))), Show(Bytes({2, 8})));
}

TEST(SymbolRoundTrip, DecompileThenCompileGivesTheSameBytes)
{
    // Between them, the sources use every tag and type of pad, out-of-range values and escaped
    // text.
    const char* sources[] = {
        "<grid value='4'/><pad x='-3' y='2' type='1'/><pad x='3' type='fc'/><pad type='q'/>"
        "<pen color='255' style='2' width='2'/><brush color='65535' style='1'/>"
        "<moveto x='-3' y='2'/><lineto x='3' y='-2'/><rectangle rx='3' ry='2'/>"
        "<ellipse x='1' y='1' rx='1'/><text y='-2' value='Uscita 1 dell&apos;antenna'/>"
        "<symbol x='2' id='7'/><grid value='16'/>",
        "<pen/><brush/><pad/><pad x='1'/>",
        "<pad x='-128' y='128' type='2'/><text value=''/><text value='a&amp;b &#10;x'/>",
    };
    for (const char* source : sources) {
        const std::string code = CompileSymbol(source);
        // An empty code would pass the round trip trivially, so each source must compile to
        // something.
        ASSERT_FALSE(code.empty());
        const std::string text = DecompileSymbol(code);
        EXPECT_EQ(Show(CompileSymbol(text)), Show(code)) << text;
        EXPECT_EQ(DecompileSymbol(CompileSymbol(text)), text);
    }

    // Every operand byte, each opcode (grid values and ry other than 0, which read back as
    // their defaults).
    for (int b = 0; b < 256; ++b) {
        // For b = 0 every rx is 0 too, so the rectangle's and ellipse's ry, defaulting back to rx,
        // still read as 0; only the grid values need nz.
        const int nz = b == 0 ? 1 : b;
        const std::string code = Bytes({1, 0, 0, 0, 0, nz, 3, b, b, 4, b, b, 15, b, b, 16, b, b,
                                        17, b, b, 2, nz, 5, b, b, 6, b, b, 9, b, b, b, b,
                                        10, b, b, b, b, 11, b, b, b, 12, b, b, 14, b, b, b});
        EXPECT_EQ(Show(CompileSymbol(DecompileSymbol(code))), Show(code)) << b;
    }
    // And every character a text can hold.
    std::string chars;
    // Values 1 to 255 only: a 0 would end the text.
    for (int b = 1; b < 256; ++b) chars += static_cast<char>(b);
    const std::string textCode = Bytes({13, 5, 251}) + chars + Bytes({0});
    EXPECT_EQ(Show(CompileSymbol(DecompileSymbol(textCode))), Show(textCode));
}

TEST(SymbolCommandLength, LengthsAndStops)
{
    // Worked example: the text {13, 0, 0, 'a', 'b', 0, 2} is 6 bytes, three ahead of the string,
    // two characters and the 0 that ends it, and the trailing 2 is not counted. 0 means the walk
    // stops: at the end byte, at an offset at or past the end, at opcodes 7, 8 or 18 and above,
    // and at any command cut short.
    const struct { std::string code; size_t offset; int length; } cases[] = {
        {Bytes({1, 0, 0, 0, 0, 8}), 0, 6}, {Bytes({2, 8}), 0, 2}, {Bytes({3, 0, 0}), 0, 3},
        {Bytes({9, 0, 0, 1, 1}), 0, 5}, {Bytes({11, 0, 0, 0}), 0, 4}, {Bytes({12, 0, 0}), 0, 3},
        {Bytes({14, 0, 0, 1}), 0, 4}, {Bytes({17, 0, 0}), 0, 3},
        {Bytes({13, 0, 0, 0}), 0, 4}, {Bytes({13, 0, 0, 'a', 'b', 0, 2}), 0, 6},
        {Bytes({2, 8, 13, 0, 0, 'a', 0}), 2, 5},
        // stops: end byte, past the end, unused opcodes, commands cut short
        {Bytes({0, 2, 8}), 0, 0}, {Bytes({2, 8}), 2, 0}, {Bytes({2, 8}), 9, 0},
        {Bytes({7, 0, 0}), 0, 0}, {Bytes({8, 0, 0}), 0, 0}, {Bytes({18, 0, 0}), 0, 0},
        {Bytes({255, 0, 0}), 0, 0}, {Bytes({1, 0, 0, 0, 0}), 0, 0}, {Bytes({2}), 0, 0},
        {Bytes({9, 0, 0, 3}), 0, 0}, {Bytes({11, 0, 0}), 0, 0}, {Bytes({13, 0, 0, 'a'}), 0, 0},
        {Bytes({13, 0}), 0, 0}, {Bytes({13, 0, 0}), 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SymbolCommandLength(c.code, c.offset), c.length) << Show(c.code) << " @" << c.offset;
}

TEST(DecompileSymbol, MalformedCodeEndsTheWalkSafely)
{
    // Each case puts a good grid command ahead of a bad one, and the text keeps only what was read
    // before the walk stopped.
    const struct { std::string code; const char* text; } cases[] = {
        {Bytes({2, 4, 7, 2, 5}), "<grid value='4' />\n"},
        {Bytes({2, 4, 8, 0, 0}), "<grid value='4' />\n"},
        {Bytes({2, 4, 18, 2, 5}), "<grid value='4' />\n"},
        {Bytes({2, 4, 200}), "<grid value='4' />\n"},
        {Bytes({2, 4, 9, 0, 0, 3}), "<grid value='4' />\n"},
        {Bytes({2, 4, 1, 0, 0}), "<grid value='4' />\n"},
        {Bytes({2, 4, 13, 1, 0, 'A', 'B'}), "<grid value='4' />\n"},
        {Bytes({2, 4, 13, 1}), "<grid value='4' />\n"},
        {Bytes({2}), ""},
    };
    for (const auto& c : cases) {
        // An exact-size heap copy, so a read past the end shows under a memory checker.
        const auto buffer = std::make_unique<char[]>(c.code.size());
        std::copy(c.code.begin(), c.code.end(), buffer.get());
        EXPECT_EQ(DecompileSymbol(std::string_view(buffer.get(), c.code.size())), c.text)
            << Show(c.code);
    }
}

TEST(SymbolStyles, WrittenSignedAndReadEitherWay)
{
    // The text writes every value as a signed byte; both spellings name the same byte.
    EXPECT_EQ(DecompileSymbol(Bytes({11, 0, 200, 0})), "<pen style='-56' />\n");
    EXPECT_EQ(DecompileSymbol(Bytes({12, 0, 200})), "<brush style='-56' />\n");
    // The text always writes the signed spelling, and the compiler takes both.
    for (const char* style : {"200", "-56"}) {
        const std::string s = style;
        EXPECT_EQ(Show(CompileSymbol("<pen style='" + s + "'/>")), Show(Bytes({11, 0, 200, 0})))
            << style;
        EXPECT_EQ(Show(CompileSymbol("<brush style='" + s + "'/>")), Show(Bytes({12, 0, 200})))
            << style;
    }
}

namespace {

using Kind = TSymbolProblemKind;

// Keeps only the kinds, so one vector comparison checks both the order and the number of problems.
std::vector<Kind> Kinds(const std::vector<TSymbolProblem>& problems)
{
    std::vector<Kind> kinds;
    for (const auto& p : problems) kinds.push_back(p.kind);
    return kinds;
}

// Joins the messages, one per line, for the failure output.
std::string Messages(const std::vector<TSymbolProblem>& problems)
{
    std::string out;
    for (const auto& p : problems) out += p.message + "\n";
    return out;
}

}  // namespace

TEST(CompileSymbolChecked, ReportsWhatTheHeaderRuleAndThePinLayoutLose)
{
    const struct {
        const char* text;
        std::vector<Kind> kinds;
        // The command number counts from 1 and points at the pad concerned: in "<brush
        // color='5'/><pad/>" the pad is command 2.
        size_t command = 0;  // of the first problem
    } cases[] = {
        // what the rules allow: pads first, a lone grid moving into the header
        {"<pad/><pad type='sk'/><rectangle rx='2' ry='0'/><grid value='0'/>", {}},
        {"<grid value='4'/><pad/><pad/><lineto/>", {}},
        {"<pen/><brush/><moveto x='300'/><symbol id='200'/>", {}},
        {"<pad x='1'><circle/><pad/>", {}},
        {"", {}},
        // 3 or 4 bytes ahead of the first pad are written over by the header
        {"<brush color='5'/><pad/>", {Kind::CommandsOverwritten}, 2},
        {"<pen color='1' width='2'/><pad/>", {Kind::CommandsOverwritten}, 2},
        {"<symbol id='3'/><pad/>", {Kind::CommandsOverwritten}, 2},
        {"<grid value='3'/><grid value='4'/><pad/>", {Kind::CommandsOverwritten}, 3},
        {"<text/><pad/>", {Kind::CommandsOverwritten}, 2},
        {"<moveto/><pad/><pad/>", {Kind::CommandsOverwritten}, 2},
        // 5 or more: no header at all, told once however many pads follow
        {"<moveto x='1'/><grid value='2'/><pad/>", {Kind::PadWithoutHeader}, 3},
        {"<text value='A'/><pad/><pad/><lineto/><pad/>", {Kind::PadWithoutHeader}, 2},
        // a pad after drawing is drawn but is no pin
        {"<pad/><lineto/><pad x='1'/>", {Kind::PadAfterCommands}, 3},
        {"<pad/><grid value='4'/><pad/><pad/>",
         {Kind::PadAfterCommands, Kind::PadAfterCommands}, 3},
        {"<brush/><pad/><lineto/><pad/>", {Kind::CommandsOverwritten, Kind::PadAfterCommands}, 2},
    };
    for (const auto& c : cases) {
        const TSymbolCompilation compiled = CompileSymbolChecked(c.text);
        // The code is the one the rules give, damaged or not.
        EXPECT_EQ(Show(compiled.code), Show(CompileSymbol(c.text))) << c.text;
        EXPECT_EQ(Kinds(compiled.problems), c.kinds) << c.text << "\n" << Messages(compiled.problems);
        if (c.kinds.empty()) continue;
        EXPECT_EQ(compiled.problems.front().command, c.command) << c.text;
        // Every problem reported carries a message.
        for (const auto& p : compiled.problems) EXPECT_FALSE(p.message.empty()) << c.text;
    }

    // The message names the commands lost and where the pad stands.
    const auto lost = CompileSymbolChecked("<grid value='2'/><rectangle rx='1'/><pad/>");
    ASSERT_EQ(lost.problems.size(), 1u);
    EXPECT_NE(lost.problems[0].message.find("comando 3"), std::string::npos)
        << lost.problems[0].message;
    EXPECT_NE(lost.problems[0].message.find("<grid>, <rectangle>"), std::string::npos)
        << lost.problems[0].message;
    // Worked example: the grid is 2 bytes and the rectangle 5, so the pad starts at byte 7.
    EXPECT_EQ(lost.problems[0].offset, 7u);
    const auto over = CompileSymbolChecked("<pen/><pad/>");
    ASSERT_EQ(over.problems.size(), 1u);
    EXPECT_NE(over.problems[0].message.find("<pen>"), std::string::npos) << over.problems[0].message;
}

TEST(DecompileSymbolChecked, ReportsWhatTheTextCannotCarry)
{
    const struct {
        std::string code;
        std::vector<Kind> kinds;
        // Byte offset into the code: in {12, 0, 0, 3, 0, 0} the brush takes 3 bytes, so the pad
        // without a header is at 3.
        size_t offset = 0;  // of the first problem
    } cases[] = {
        // what the compiler writes, and the changes the rules make on the way back
        {Bytes({1, 0, 0, 0, 0, 5, 3, 1, 0, 16, 0, 0, 11, 0, 200, 1, 9, 0, 0, 3, 0, 13, 0, 0, 'a', 0}),
         {}},
        {Bytes({1, 0, 0, 0, 0, 0, 3, 0, 0}), {}},
        {Bytes({2, 0, 10, 0, 0, 4, 0}), {}},
        {Bytes({2, 4, 0}), {}},
        {"", {}},
        // where the walk stops short of the end
        {Bytes({2, 4, 7, 2, 5}), {Kind::UnknownOpcode}, 2},
        {Bytes({2, 4, 200}), {Kind::UnknownOpcode}, 2},
        {Bytes({2, 4, 9, 0, 0, 3}), {Kind::CommandCutShort}, 2},
        {Bytes({2, 4, 13, 1, 0, 'A', 'B'}), {Kind::CommandCutShort}, 2},
        {Bytes({2, 4, 1}), {Kind::CommandCutShort}, 2},
        {Bytes({2, 4, 0, 2, 5}), {Kind::BytesAfterEnd}, 2},
        // headers the text cannot write
        {Bytes({2, 4, 1, 0, 0, 0, 0, 5}), {Kind::MisplacedHeader}, 2},
        {Bytes({1, 0, 7, 0, 0, 8, 3, 0, 0}), {Kind::HeaderNotZero}, 0},
        {Bytes({1, 0, 0, 0, 0, 8}), {Kind::NotReproduced}, 0},
        {Bytes({1, 0, 0, 0, 0, 5, 5, 0, 0}), {Kind::NotReproduced}, 0},
        // pads that are no pins
        {Bytes({3, 1, 0, 3, 0, 0}), {Kind::PadWithoutHeader}, 0},
        {Bytes({12, 0, 0, 3, 0, 0}), {Kind::PadWithoutHeader}, 3},
        {Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0, 6, 0, 0, 3, 1, 0}), {Kind::PadAfterCommands}, 12},
        {Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0, 6, 0, 0, 3, 1, 0, 7}),
         {Kind::PadAfterCommands, Kind::UnknownOpcode}, 12},
    };
    for (const auto& c : cases) {
        const TSymbolDecompilation decompiled = DecompileSymbolChecked(c.code);
        // The text is what the walk read, whatever it met.
        EXPECT_EQ(decompiled.text, DecompileSymbol(c.code)) << Show(c.code);
        EXPECT_EQ(Kinds(decompiled.problems), c.kinds)
            << Show(c.code) << "\n" << Messages(decompiled.problems);
        if (c.kinds.empty()) continue;
        EXPECT_EQ(decompiled.problems.front().offset, c.offset) << Show(c.code);
    }

    // The header takes 6 bytes and the pad 3, so the unknown opcode sits at byte 9, as the message
    // says.
    const auto unknown = DecompileSymbolChecked(Bytes({1, 0, 0, 0, 0, 8, 3, 0, 0, 7, 0}));
    EXPECT_EQ(unknown.text, "<pad />\n");
    ASSERT_EQ(unknown.problems.size(), 1u);
    EXPECT_NE(unknown.problems[0].message.find("sconosciuto 7 al byte 9"), std::string::npos)
        << unknown.problems[0].message;
}

TEST(SymbolRoundTrip, WhatTheCompilerWritesDecompilesWithoutProblems)
{
    for (int b = 0; b < 256; ++b) {
        const int nz = b == 0 ? 1 : b;
        // Every operand takes each value b, laid out as the compiler writes it; nz stands where a
        // 0 is not allowed, such as the single text character, which a 0 would end.
        const std::string code = Bytes({1, 0, 0, 0, 0, b, 3, b, b, 4, b, b, 15, b, b, 16, b, b,
                                        17, b, b, 2, b, 5, b, b, 6, b, b, 9, b, b, b, 0,
                                        10, b, b, nz, b, 11, b, b, b, 12, b, b, 14, b, b, b,
                                        13, b, b, nz, 0});
        const auto decompiled = DecompileSymbolChecked(code);
        EXPECT_TRUE(decompiled.problems.empty()) << b << "\n" << Messages(decompiled.problems);
        const auto compiled = CompileSymbolChecked(decompiled.text);
        EXPECT_TRUE(compiled.problems.empty()) << b << "\n" << Messages(compiled.problems);
    }
}
