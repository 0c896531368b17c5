#pragma once
// Windows-1252, the 8-bit code page of documents on disk, and the UTF-8 used in memory.
#include <string>
#include <string_view>

namespace cavora {

// Decodes one UTF-8 sequence at s[pos]; advances pos. Malformed bytes decode as U+FFFD
// one byte at a time, so any byte string can be walked without failing.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
void AppendUtf8(std::string& out, char32_t c);

// The Windows-1252 byte for a code point, or -1 when the code page has none.
int Cp1252FromUnicode(char32_t c);
char32_t Cp1252ToUnicode(unsigned char b);

// Every byte maps to a code point (the five bytes the code page leaves undefined map to the
// C1 controls of the same value), so decoding then encoding gives back the same bytes.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters the code page lacks become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace cavora
