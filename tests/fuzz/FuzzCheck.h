#pragma once
// What the fuzz targets share: the input as text, and a check that stops the run (libFuzzer
// then keeps the input) when a property the code promises does not hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace cavora::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Prints what broke, with the texts involved in escaped form, and aborts.
inline void Check(bool holds, const char* what, std::string_view a = {}, std::string_view b = {})
{
    if (holds) return;
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what);
    for (const std::string_view text : {a, b}) {
        if (text.empty()) continue;
        std::fputs("---\n", stderr);
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u == '\n' || (u >= 0x20 && u < 0x7F)) std::fputc(c, stderr);
            else std::fprintf(stderr, "\\x%02X", u);
        }
        std::fputs("\n", stderr);
    }
    std::abort();
}

}  // namespace cavora::fuzz
