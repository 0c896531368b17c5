#pragma once
// JSON output of the commands: strings escaped, numbers as short as reads back the same.
#include <string>

namespace cavora::cli {

std::string JsonString(const std::string& utf8);
// The shortest text that reads back as the same double (56.3, 40, 1e+21); null when not
// finite, which JSON cannot hold.
std::string JsonNumber(double value);

}  // namespace cavora::cli
