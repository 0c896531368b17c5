#pragma once
// The symbol language: people write symbols as XML-like empty-element tags; the library
// stores them compiled to byte code.
#include <string>
#include <string_view>

namespace cavora {

// Byte code without the final end byte, one char per byte (zero bytes included).
std::string CompileSymbol(std::string_view text);
// One line per command, each ended by a line feed.
std::string DecompileSymbol(std::string_view code);

}  // namespace cavora
