#pragma once
// The symbol language: people write symbols as XML-like empty-element tags; the library
// stores them compiled to byte code.
#include <cstddef>
#include <string>
#include <string_view>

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

// Byte code without the final end byte, one char per byte (zero bytes included).
// The characters of a text command are stored as Windows-1252 bytes; characters the code page
// lacks become '?'.
std::string CompileSymbol(std::string_view text);
// One line per command, each ended by a line feed. Text values come back as UTF-8.
std::string DecompileSymbol(std::string_view code);

// Length in bytes of the command whose opcode stands at offset, or 0 when the walk must stop
// there: the end byte, the end of the code, an opcode the compiler never writes, or a
// command cut short (for a text, one without its terminating 0).
int SymbolCommandLength(std::string_view code, size_t offset);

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
