#pragma once
// Builds the library file from its readable text source and checks a library file for the
// invariants the program relies on. The source format is described in the README.md of
// data/library.
#include <string>
#include <vector>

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

struct TLibraryCheck {
    bool readable = false;              // false: the file could not be read at all (see error)
    std::string error;
    std::vector<std::string> problems;  // one readable Italian line per problem found
};

// Verifies a library file so that a file without problems is one the program opens and
// analyses: the file's own integrity, every table and field the program reads
// (kLibraryColumns) with values of the type it reads them as, every statement the program
// prepares, the version row, unique keys, every band with its article, every value with its
// band, pins R and C within 1..N, an attenuation row (C = 2, R = 1) for every cable, parents
// of the article and emitter trees, emitters' channels and modulations.
TLibraryCheck CheckLibrary(const std::string& file);

}  // namespace cavora
