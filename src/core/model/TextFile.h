#pragma once
// Text files as documents keep them: Windows-1252 on disk with CR LF line ends, UTF-8 in
// memory.
#include <stdexcept>
#include <string>
#include <string_view>

namespace cavora {

class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits at every CR LF, lone CR or lone LF and joins the lines, each followed by CR LF.
// A line break at the very end adds no empty line.
std::string NormalizeLineEnds(std::string_view text);

// Reads the whole file; throws EFileError when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Writes each line followed by CR LF; a character 0 ends the text. The text goes to a
// temporary file beside the target that then replaces it, so a failed save leaves the
// previous file whole. Throws EFileError.
void WriteTextFile(const std::string& path, std::string_view text);

}  // namespace cavora
