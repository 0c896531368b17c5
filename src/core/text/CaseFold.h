#pragma once
// Texts compared without regard to letter case (ASCII letters; other bytes as they are), as
// the library's names, the tree views and the printed test points compare them.
#include <string_view>

namespace cavora {

// <0, 0 or >0.
int CompareFolded(std::string_view a, std::string_view b);
inline bool SameFolded(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareFolded(a, b) == 0;
}

}  // namespace cavora
