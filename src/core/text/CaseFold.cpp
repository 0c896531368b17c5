/*
 * Orders two byte strings by their std::tolower-folded bytes, one byte at a time; when one string
 * is a prefix of the other, the shorter sorts first, so "ab" comes before "AbC".
 */
#include "text/CaseFold.h"

#include <algorithm>
#include <cctype>

namespace cavora {

int CompareFolded(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

}  // namespace cavora
