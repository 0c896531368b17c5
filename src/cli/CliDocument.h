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
// kExitReadStopped (what was read is kept) or kExitUnreadable.
int OpenCliDocument(TDocument& document, const std::string& path);

}  // namespace cavora::cli
