#pragma once
// The library as the command-line tool finds and opens it.
#include <string>

#include "library/Library.h"

namespace cavora::cli {

// The folder of the running executable.
std::string ExecutableDir();

// Opens the library named on the command line, or else the one the program would find.
// False with an Italian message when none is found or it cannot be opened.
bool OpenCliLibrary(const std::string& explicitPath, TLibrary& library, std::string& error);

}  // namespace cavora::cli
