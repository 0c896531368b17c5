#pragma once
// The symbol language: people write symbols as XML-like empty-element tags; the library
// stores them compiled to byte code.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cavora {

// Opcodes of the byte code. 7, 8 and everything above 17 are never written.
constexpr unsigned char kOpEnd = 0;
constexpr unsigned char kOpPadHeader = 1;  // four 0 bytes, then the grid value; offset 0 only
constexpr unsigned char kOpGrid = 2;
constexpr unsigned char kOpPad = 3;        // pad without type
constexpr unsigned char kOpPad1 = 4;       // pad type "1"
constexpr unsigned char kOpMoveTo = 5;
constexpr unsigned char kOpLineTo = 6;
constexpr unsigned char kOpRectangle = 9;
constexpr unsigned char kOpEllipse = 10;
constexpr unsigned char kOpPen = 11;
constexpr unsigned char kOpBrush = 12;
constexpr unsigned char kOpText = 13;      // x, -y, the characters, a 0 byte
constexpr unsigned char kOpSymbol = 14;
constexpr unsigned char kOpPad2 = 15;      // pad type "2"
constexpr unsigned char kOpPadSk = 16;     // pad type "sk"
constexpr unsigned char kOpPadFc = 17;     // pad type "fc"

// Plain, "sk" and "fc" pads take cables; pads of type "1" and "2" take none.
constexpr bool PadTakesCable(int padCode)
{
    return padCode == kOpPad || padCode == kOpPadSk || padCode == kOpPadFc;
}

// What a trip between text and byte code loses or breaks. The compiler and the decompiler
// still give their whole result; a problem says where it no longer says what the input did.
enum class TSymbolProblemKind {
    // 3 or 4 bytes of commands before the first pad: the pad header is written over them.
    CommandsOverwritten,
    // A pad with no pad header at offset 0 before it: no pad of the symbol is a pin.
    PadWithoutHeader,
    // A pad after other commands than pads: drawn, but not a pin, since pin k must stand at
    // offset 3 + 3k.
    PadAfterCommands,
    // A symbol command naming a shared symbol outside 1..127, which its signed byte cannot.
    SymbolIdOutOfRange,
    // Decompiling: an opcode nobody writes; the walk ends there and the rest is not read.
    UnknownOpcode,
    // Decompiling: the code ends inside a command (a text without its 0 byte, say).
    CommandCutShort,
    // Decompiling: an end byte with more code after it, which is not read.
    BytesAfterEnd,
    // Decompiling: a pad header other than at offset 0, which the text cannot say.
    MisplacedHeader,
    // Decompiling: a pad header whose four bytes after the opcode are not all 0.
    HeaderNotZero,
    // Decompiling: the text compiles back to other bytes than those read.
    NotReproduced,
};

struct TSymbolProblem {
    TSymbolProblemKind kind;
    size_t offset = 0;    // byte offset in the code of the command concerned
    size_t command = 0;   // compiling: the command's place among the text's commands, from 1
    std::string message;  // Italian, for the user
};

struct TSymbolCompilation {
    std::string code;
    std::vector<TSymbolProblem> problems;
};

struct TSymbolDecompilation {
    std::string text;
    std::vector<TSymbolProblem> problems;
};

// Byte code without the final end byte, one char per byte (zero bytes included).
// The characters of a text command are stored as Windows-1252 bytes; characters the code page
// lacks become '?'. The code follows the language rules whatever the problems.
TSymbolCompilation CompileSymbolChecked(std::string_view text);
std::string CompileSymbol(std::string_view text);
// One line per command, each ended by a line feed. Text values come back as UTF-8.
// The changes the language itself makes (a zero ry reads back as rx, a zero grid value as 8)
// are no problem; anything else the text would not give back is.
TSymbolDecompilation DecompileSymbolChecked(std::string_view code);
std::string DecompileSymbol(std::string_view code);

// Length in bytes of the command whose opcode stands at offset, or 0 when the walk must stop
// there: the end byte, the end of the code, an opcode the compiler never writes, or a
// command cut short (for a text, one without its terminating 0).
int SymbolCommandLength(std::string_view code, size_t offset);

// The pad commands: plain, of type "1" and "2", "sk" and "fc".
bool IsPadOpcode(unsigned char op);
// The pad opcodes of the pins in order. Pin k's pad stands at offset 3 + 3k; the walk ends at
// the first of those offsets that holds no pad, so a pin counts only when every pin before it
// does.
std::vector<int> PinPadCodes(std::string_view code);

// An operand byte read back: numbers are signed (-128..127), styles unsigned.
inline int SymbolSignedByte(std::string_view code, size_t offset)
{
    return static_cast<signed char>(static_cast<unsigned char>(code[offset]));
}
inline int SymbolUnsignedByte(std::string_view code, size_t offset)
{
    return static_cast<unsigned char>(code[offset]);
}

}  // namespace cavora
