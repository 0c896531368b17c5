// cavora-cli library build SOURCE_DIR -o FILE [--allow-problems]
// cavora-cli library check FILE
#include <iostream>

#include "Commands.h"
#include "library/LibraryBuilder.h"
#include "library/LibraryCheck.h"

namespace cavora::cli {
namespace {

// Arguments may come in any order. A lone "-" is taken as the source, since only words longer than
// one character that start with '-' count as options.
int Build(const std::vector<std::string>& args)
{
    std::string source, out;
    bool allowProblems = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" && i + 1 < args.size()) {
            out = args[++i];
        } else if (a == "--allow-problems") {
            allowProblems = true;
        } else if (source.empty() && !(a.size() > 1 && a[0] == '-')) {
            source = a;
        } else {
            throw EUsageError(UnexpectedArgument(a));
        }
    }
    if (source.empty() || out.empty()) throw EUsageError("");
    std::string error;
    // The builder is strict unless --allow-problems is given. A failed build exits with
    // kExitNegative.
    if (!BuildLibrary(source, out, error, !allowProblems)) {
        std::cerr << error << "\n";
        return kExitNegative;
    }
    // Built on request despite its problems: say what they are.
    if (allowProblems) {
        // Checks the file just written so its problems are listed on standard error; the exit
        // stays kExitOk.
        for (const auto& p : CheckLibrary(out).problems) std::cerr << p << "\n";
    }
    return kExitOk;
}

int Check(const std::vector<std::string>& args)
{
    // Exactly one argument is accepted, and it must not be an option.
    if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-'))
        throw EUsageError(args.empty() ? "" : UnexpectedArgument(args.back()));
    const TLibraryCheck check = CheckLibrary(args[0]);
    if (!check.readable) {
        std::cerr << check.error << "\n";
        return kExitUnreadable;
    }
    // Problems go to standard output and their count to standard error. Any problem gives
    // kExitNegative, while an unreadable file gives kExitUnreadable.
    for (const auto& p : check.problems) std::cout << p << "\n";
    if (!check.problems.empty()) {
        std::cerr << check.problems.size()
                  << (check.problems.size() == 1 ? " problema trovato\n" : " problemi trovati\n");
        return kExitNegative;
    }
    return kExitOk;
}

int Library(const std::vector<std::string>& args)
{
    if (!args.empty()) {
        // The subcommand gets the remaining arguments; an unknown or missing subcommand is a usage
        // error.
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (args[0] == "build") return Build(rest);
        if (args[0] == "check") return Check(rest);
    }
    throw EUsageError(args.empty() ? "" : "sottocomando sconosciuto: " + args[0]);
}

// The help text documents exit 1 for problems and 2 for an unreadable library.
const TCliRegistrar registrar(
    "library",
    "library build CARTELLA_SORGENTE -o FILE [--allow-problems]   crea la libreria dal testo\n"
    "  library check FILE   controlla una libreria (uscita 1 se ci sono problemi, 2 se "
    "illeggibile)",
    Library);

}  // namespace
}  // namespace cavora::cli
