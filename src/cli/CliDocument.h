#pragma once
// Documents as the command-line tool opens them: through TDocument, as the program does.
#include <string>

#include "library/Library.h"
#include "model/Document.h"

namespace cavora::cli {

// A document whose components take their pins from the library, or from the document itself
// when there is none; reader notices go to standard error.
TDocumentContext CliDocumentContext(TLibrary* library);

// Opens the file into the document and writes what the program would show (the error, then
// "Graph Error: N") on standard error. Returns the exit status the reading deserves: kExitOk,
// kExitReadProblems (read to the end, with problems counted), kExitReadStopped (what was read
// is kept) or kExitUnreadable.
int OpenCliDocument(TDocument& document, const std::string& path);

// Whether a command goes on with its work after a reading that ended with this status: a
// reading with problems still gives a drawing to work on, and its status becomes the
// command's once the work is done.
bool WorkOnReading(int status);

}  // namespace cavora::cli
