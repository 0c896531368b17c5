#pragma once
// The library as the command-line tool finds and opens it.
#include <string>

#include "library/Library.h"

namespace cavora::cli {

// The folder of the running executable.
std::string ExecutableDir();

// Opens the library named on the command line, or else the one the program would find.
// False with an Italian message when none is found or it cannot be opened, and in failure
// the reason: Missing also when no library was found at all.
bool OpenCliLibrary(const std::string& explicitPath, TLibrary& library, std::string& error,
                    TLibraryFailure& failure);
// The same, for callers that only report the message.
bool OpenCliLibrary(const std::string& explicitPath, TLibrary& library, std::string& error);
// For a command that needs the library: kExitOk, or kExitUnreadable after writing why to
// standard error.
int OpenCommandLibrary(const std::string& explicitPath, TLibrary& library);

}  // namespace cavora::cli
