#pragma once
// The program's version as the user reads it: in the about box, at the foot of every printed
// page and from `cavora --version`.

namespace cavora {

inline constexpr const char* kProgramVersionLine = "versione 1.60 - build 1307 - 24/09/2013";

}  // namespace cavora
