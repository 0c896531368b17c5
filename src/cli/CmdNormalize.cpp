// cavora-cli normalize IN [OUT]: reads a document and writes the text the program would save.
#include <iostream>

#include "CliLibrary.h"
#include "Commands.h"
#include "model/DocumentText.h"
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
            std::cerr << "opzione sconosciuta: " << a << "\n";
            return kExitUsage;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || files.size() > 2) {
        std::cerr << "uso: cavora-cli normalize IN [OUT] [--library DB | --no-library]\n";
        return kExitUsage;
    }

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

    std::string text;
    try {
        text = ReadTextFile(files[0]);
    } catch (const EFileError& e) {
        std::cerr << e.what() << "\n";
        return kExitUnreadable;
    }

    std::string customer, description;
    TReadContext context;
    if (haveLibrary) context.pinCount = [&](int id) { return library.PinCount(id); };
    context.setCustomer = [&](const std::string& s) { customer = s; };
    context.setDescription = [&](const std::string& s) { description = s; };
    context.message = [](const std::string& s) { std::cerr << s << "\n"; };
    graph g(MakeGraphReader(context));

    int status = kExitOk;
    try {
        g.Read(text);
        if (g.ReadResult() != 0) std::cerr << "Graph Error: " << g.ReadResult() << "\n";
    } catch (const EConvertError& e) {
        std::cerr << e.what() << "\n";
        status = kExitReadStopped;
    } catch (const EListError& e) {
        std::cerr << e.what() << "\n";
        status = kExitReadStopped;
    }

    const std::string out = DocumentText(g, customer, description);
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
