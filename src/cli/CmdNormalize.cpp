// cavora-cli normalize IN [OUT]: reads a document and writes the text the program would save.
#include <iostream>

#include "CliDocument.h"
#include "CliLibrary.h"
#include "Commands.h"
#include "model/TextFile.h"
#include "text/CodePage.h"
#include "text/NumberFormat.h"

namespace cavora::cli {
namespace {

int Normalize(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    std::string libraryPath;
    bool useLibrary = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--library" && i + 1 < args.size()) {
            libraryPath = args[++i];
        } else if (a == "--no-library") {
            useLibrary = false;
        } else if (a.size() > 1 && a[0] == '-') {
            throw EUsageError(UnexpectedArgument(a));
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || files.size() > 2) throw EUsageError("");

    // Pin counts come from the library when there is one; a library named on the command
    // line has to open.
    TLibrary library;
    bool haveLibrary = false;
    if (useLibrary) {
        std::string error;
        haveLibrary = OpenCliLibrary(libraryPath, library, error);
        if (!haveLibrary && !libraryPath.empty()) {
            std::cerr << error << "\n";
            return kExitUnreadable;
        }
    }

    TDocument document(CliDocumentContext(haveLibrary ? &library : nullptr));
    const int status = OpenCliDocument(document, files[0]);
    if (status == kExitUnreadable) return status;

    const std::string out = document.Text();
    if (files.size() == 2 && document.OverwritesPartialRead(files[1])) {
        // What was not read (after a stop, or counted as a problem) exists only in that file.
        std::cerr << (status == kExitReadStopped ? "lettura interrotta" : "lettura con problemi")
                  << ": il file \"" << files[1]
                  << "\" non viene sovrascritto con la parte letta\n";
        return status;
    }
    if (files.size() == 2) {
        try {
            WriteTextFile(files[1], out);
        } catch (const EFileError& e) {
            std::cerr << e.what() << "\n";
            return kExitUnreadable;
        }
    } else {
        // Standard output gets the bytes a saved file would hold.
        std::cout << Utf8ToCp1252(out);
    }
    return status;
}

const TCliRegistrar kRegistrar("normalize",
                               "normalize IN [OUT] [--library DB | --no-library]   rilegge un "
                               "documento e lo riscrive come lo salverebbe il programma",
                               Normalize);

}  // namespace
}  // namespace cavora::cli
