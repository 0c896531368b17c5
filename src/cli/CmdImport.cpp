// cavora-cli import FILE [--library DB] [--json]: the group a meter's channel list would add to
// the user's groups. The user's groups themselves are not touched. Lines no meter writes are
// told on standard error, one a line, and the command then exits with kExitReadProblems.
#include <filesystem>
#include <iostream>

#include "CliLibrary.h"
#include "Commands.h"
#include "Json.h"
#include "signals/MeterImport.h"
#include "text/NumberFormat.h"

namespace cavora::cli {
namespace {

void PrintJson(std::ostream& out, const TMeterImport& import)
{
    out << "{\"group\": " << (import.groupName ? JsonString(*import.groupName) : "null")
        << ", \"emitters\": [";
    for (size_t i = 0; i < import.emitters.size(); ++i) {
        const TSignalGroup& e = import.emitters[i];
        out << (i ? ",\n  " : "\n  ") << "{\"name\": " << JsonString(e.Name)
            << ", \"channel\": " << e.IDChannel << ", \"modulation\": " << e.IDModulation
            << ", \"l\": " << JsonNumber(e.L) << ", \"sn\": " << JsonNumber(e.SN) << "}";
    }
    out << (import.emitters.empty() ? "" : "\n ") << "]}\n";
}

void PrintPlain(std::ostream& out, const TMeterImport& import)
{
    if (!import.groupName) {
        out << "Nessun canale misurato nel file.\n";
        return;
    }
    out << *import.groupName << "\n";
    for (const TSignalGroup& e : import.emitters) {
        out << "  " << e.Name << "\t"
            << (e.IDChannel ? "canale " + std::to_string(e.IDChannel) : "canale sconosciuto")
            << "\t"
            << (e.IDModulation == kImportModulationAnalogue ? "analogico" : "digitale")
            << "\tlivello " << FormatReal(e.L) << " dB\tS/N " << FormatReal(e.SN) << " dB\n";
    }
}

int Import(const std::vector<std::string>& args)
{
    std::string file, libraryPath;
    bool json = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--library" && i + 1 < args.size()) {
            libraryPath = args[++i];
        } else if (!a.empty() && a[0] != '-' && file.empty()) {
            file = a;
        } else {
            throw EUsageError(UnexpectedArgument(a));
        }
    }
    if (file.empty()) throw EUsageError("");

    std::string bytes, error;
    std::error_code ec;
    // A folder opens like a file but reads as nothing: it would pass for an empty list.
    if (std::filesystem::is_directory(file, ec)) {
        std::cerr << "impossibile leggere il file '" << file << "': e' una cartella\n";
        return kExitUnreadable;
    }
    if (!ReadAll(file, bytes, error)) {
        std::cerr << error << "\n";
        return kExitUnreadable;
    }
    TLibrary library;
    if (const int status = OpenCommandLibrary(libraryPath, library); status != kExitOk) return status;

    const TMeterImport import = ReadMeterChannelList(
        bytes, [&library](std::string_view name) { return library.ChannelIdByName(name); });
    if (!library.Error().empty()) {
        std::cerr << library.Error() << "\n";
        return kExitUnreadable;
    }
    if (json) PrintJson(std::cout, import);
    else PrintPlain(std::cout, import);
    std::cout.flush();
    if (!std::cout) return kExitUnreadable;
    // What was listed came from the lines that could be read.
    for (const std::string& problem : import.problems) std::cerr << problem << "\n";
    if (!import.problems.empty()) return kExitReadProblems;
    return kExitOk;
}

const TCliRegistrar kRegistrar(
    "import", "import FILE [--library DB] [--json]   gruppo da una lista canali dello strumento",
    Import);

}  // namespace
}  // namespace cavora::cli
