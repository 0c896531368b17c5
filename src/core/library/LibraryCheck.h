#pragma once
// Checks a library file for what the program relies on when it opens and analyses one.
#include <string>
#include <vector>

namespace cavora {

struct TLibraryCheck {
    bool readable = false;              // false: the file could not be read at all (see error)
    std::string error;
    std::vector<std::string> problems;  // one readable Italian line per problem found
};

// Verifies a library file so that a file without problems is one the program opens and
// analyses: the file's own integrity, every table and field the program reads
// (kLibraryColumns) with values of the type it reads them as (a text or a number in a field
// it only shows), every statement the program
// prepares, the version row, unique keys, every band with its article, every value with its
// band, pins R and C within 1..N, an attenuation row (C = 2, R = 1) for every cable, parents
// of the article and emitter trees, emitters' channels and modulations.
TLibraryCheck CheckLibrary(const std::string& file);

}  // namespace cavora
