#pragma once
// Text files as documents keep them: Windows-1252 on disk with CR LF line ends, UTF-8 in
// memory.
#include <string>
#include <string_view>

#include "model/FileSave.h"

namespace cavora {

// Splits at every CR LF, lone CR or lone LF and joins the lines, each followed by CR LF.
// A line break at the very end adds no empty line.
std::string NormalizeLineEnds(std::string_view text);

// Reads the whole file; throws EFileError when it cannot be read.
std::string ReadTextFile(const std::string& path);

// Writes each line followed by CR LF; a character 0 ends the text. Throws EFileError
// (ESaveRefused for a target that is not a regular file or is read-only: it stays as it is).
//
// A path that is a symbolic link writes the file it leads to; the link stays. The text goes
// through SaveThroughTemporary, so a failed save leaves the previous file whole. Where the folder takes no new file (a read-only folder holding a
// writable document), the existing file is rewritten in place instead: its old content is
// kept in memory and, while the write runs, in a copy under the user's temporary folder; a
// failed write puts the old content back, and the copy goes once it is not needed.
void WriteTextFile(const std::string& path, std::string_view text);
// The same with the maker of the temporary file given (mkstemp by default), so that a folder
// refusing new files can be met by anyone, whatever rights they hold.
void WriteTextFile(const std::string& path, std::string_view text, TTempFileMaker makeTemp);

}  // namespace cavora
