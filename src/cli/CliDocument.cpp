/*
 * Ties the command-line tool to TDocument. The context takes pin counts from the library's cache
 * when a library is given, and it writes reader notices to standard error. Opening a file turns
 * the report's status and problem count into an exit code.
 */
#include "CliDocument.h"

#include <iostream>

#include "Commands.h"

namespace cavora::cli {

TDocumentContext CliDocumentContext(TLibrary* library)
{
    TDocumentContext context;
    if (library != nullptr)
        context.pinCount = [library](int id) { return library->CachedPinCount(id); };
    context.message = [](const std::string& s) { std::cerr << s << "\n"; };
    return context;
}

int OpenCliDocument(TDocument& document, const std::string& path)
{
    const TOpenReport report = document.Open(path);
    for (const std::string& m : report.Messages()) std::cerr << m << "\n";
    switch (report.status) {
    case TOpenStatus::Read: return report.problems == 0 ? kExitOk : kExitReadProblems;
    case TOpenStatus::Stopped: return kExitReadStopped;
    case TOpenStatus::Unreadable: return kExitUnreadable;
    }
    // Reached only if the status holds a value outside the three listed cases.
    return kExitUnreadable;
}

bool WorkOnReading(int status) { return status == kExitOk || status == kExitReadProblems; }

}  // namespace cavora::cli
