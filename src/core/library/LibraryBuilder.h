#pragma once
// Builds the library file from its readable text source. The source format is described in
// the README.md of data/library.
#include <string>

namespace cavora {

// Builds outFile from the text source in sourceDir: one tab-separated file per table,
// tOptions.ini, and the symbol sources under symbols/. The file is written beside the
// target under a temporary name and renamed over it only when complete, so a failed build
// leaves the previous library untouched. With requireClean the new file must also pass
// CheckLibrary, else it is discarded and the problems are returned in error. A symbol source
// that compiles with problems (commands or pins lost) stops the build.
// False with an Italian message (naming the file and line) in error.
bool BuildLibrary(const std::string& sourceDir, const std::string& outFile, std::string& error,
                  bool requireClean = false);

}  // namespace cavora
