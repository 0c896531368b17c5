/*
 * Converts between UTF-8 and Windows-1252. A 32-entry table gives the code points of bytes
 * 0x80..0x9F. Cp1252ToUnicode reads the table forward and Cp1252FromUnicode searches it backward,
 * and both treat a zero entry as the byte's own value, so the two directions agree. The string
 * converters copy runs of ASCII whole and convert one character at a time between runs.
 */
#include "text/CodePage.h"

namespace cavora {
namespace {

// 0x80..0x9F of Windows-1252; zero marks the undefined bytes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t DecodeUtf8(std::string_view s, size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t c = 0;
    char32_t min = 0;
    // The lead byte's high bits give the length: 110xxxxx means two bytes, 1110xxxx three and
    // 11110xxx four; a continuation byte, or 0xF8 and above, as the lead is malformed.
    if ((b0 & 0xE0) == 0xC0) { len = 2; c = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; c = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; c = b0 & 0x07; min = 0x10000; }
    else { ++pos; return 0xFFFD; }
    // A sequence cut off by the end of s is malformed.
    if (pos + len > s.size()) { ++pos; return 0xFFFD; }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms fail, e.g. C0 80 decodes to 0, which is below min 0x80; so do surrogates and
    // values past 0x10FFFF. Each failure advances by one byte, so the next byte is tried as a new
    // lead.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) { ++pos; return 0xFFFD; }
    pos += len;
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    // For example, U+00E9 gives C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Cp1252ToUnicode(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
    return b;
}

int Cp1252FromUnicode(char32_t c)
{
    // Bytes below 0x80 and from 0xA0 to 0xFF equal their code points, so only 0x80..0x9F need the
    // table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        // An undefined byte maps to itself, as in Cp1252ToUnicode, so the C1 control of that value
        // encodes back to the same byte.
        const char32_t mapped = kHigh[i] != 0 ? kHigh[i] : static_cast<char32_t>(0x80 + i);
        if (mapped == c) return 0x80 + i;
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    // Runs of ASCII, which is nearly all of a document, are copied whole.
    size_t i = 0;
    while (i < bytes.size()) {
        size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
        out.append(bytes.substr(i, run - i));
        if (run == bytes.size()) break;
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(bytes[run])));
        i = run + 1;
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t run = pos;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
        out.append(utf8.substr(pos, run - pos));
        pos = run;
        if (pos == utf8.size()) break;
        const char32_t c = DecodeUtf8(utf8, pos);
        const int b = Cp1252FromUnicode(c);
        // The U+FFFD that malformed input decodes to has no byte here either, so it becomes '?'.
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace cavora
