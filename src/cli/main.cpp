/*
 * Dispatches cavora-cli. main takes the first argument as a command name, finds it among the
 * commands registered in Commands(), and runs it with the remaining arguments. Help, "help
 * COMMAND" and --version are answered before the lookup. A help option anywhere after a known
 * command name prints only that command's usage. An EUsageError thrown by a command is caught here
 * and becomes exit status 2, with the usage on standard error. The whole-file read helpers the
 * commands share are defined here too.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "Commands.h"
#include "app/Version.h"
#include "model/SystemError.h"

namespace cavora::cli {

std::vector<TCliCommand>& Commands()
{
    // A function-local static exists before its first use, so the registrars' static constructors
    // in other files can push into it whatever order they run in.
    static std::vector<TCliCommand> commands;
    return commands;
}

bool ReadAll(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "impossibile aprire il file '" + path + "': " + SystemErrorText(errno);
        return false;
    }
    std::ostringstream ss;
    // Copying the stream buffer reads to the end of the file. bad() tells a real read error apart
    // from simply reaching the end.
    ss << in.rdbuf();
    if (in.bad()) {
        error = "errore di lettura del file '" + path + "'";
        return false;
    }
    bytes = ss.str();
    return true;
}

bool ReadStdin(std::string& bytes)
{
    std::cin >> std::noskipws;
    // istreambuf_iterator takes raw characters up to end of input with no skipping. Only bad()
    // counts as failure, because eof is the normal way to finish.
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
}

}  // namespace cavora::cli

namespace {

using cavora::cli::TCliCommand;

constexpr const char* kHelpCommand = "help";
constexpr const char* kVersionOption = "--version";

bool IsHelpOption(const std::string& a) { return a == "--help" || a == "-h"; }

void PrintHelp(std::ostream& out)
{
    using cavora::cli::Commands;
    out << "cavora-cli: strumento a riga di comando di Cavora\n\nUso:\n";
    // PrintHelp sorts a copy, so the order of the registry itself stays untouched.
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : commands) out << "  " << c.usage << "\n";
    out << "  help [COMANDO]   questo testo, o l'uso di un comando (anche COMANDO --help)\n"
           "  --version   la versione del programma\n\n"
           "Uscita: 0 fatto; 1 risposta negativa (problemi trovati, nessuna soluzione);\n"
           "2 argomenti errati, o un file che non si può leggere o usare; 3 lettura del\n"
           "documento interrotta a un valore malformato; 4 documento letto con problemi\n"
           "(\"Graph Error: N\"), o lista canali letta in parte: il lavoro è fatto su quanto\n"
           "letto, ma il documento non viene riscritto sopra il file letto.\n";
}

void PrintUsage(std::ostream& out, const TCliCommand& c) { out << "uso: cavora-cli " << c.usage << "\n"; }

const TCliCommand* FindCommand(const std::string& name)
{
    for (const auto& c : cavora::cli::Commands())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace cavora::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintHelp(std::cerr);
        return kExitUsage;
    }
    const std::string& name = args[0];
    // "help" alone prints the full text to standard output with status 0. Running with no
    // arguments at all prints the same text to standard error with status 2.
    if (IsHelpOption(name) || (name == kHelpCommand && args.size() == 1)) {
        PrintHelp(std::cout);
        return kExitOk;
    }
    if (name == kVersionOption) {
        std::cout << "cavora-cli " << cavora::kProgramVersionLine << "\n";
        return kExitOk;
    }
    if (name == kHelpCommand) {
        // args[1] exists here because the one-argument "help" was answered above. More than one
        // word after help is refused like an unknown name.
        const TCliCommand* c = FindCommand(args[1]);
        if (c == nullptr || args.size() > 2) {
            std::cerr << "comando sconosciuto: " << args[1] << "\n";
            PrintHelp(std::cerr);
            return kExitUsage;
        }
        PrintUsage(std::cout, *c);
        return kExitOk;
    }
    const TCliCommand* c = FindCommand(name);
    if (c == nullptr) {
        std::cerr << "comando sconosciuto: " << name << "\n";
        PrintHelp(std::cerr);
        return kExitUsage;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A request for help anywhere among the arguments: no option value starts with it.
    if (std::any_of(rest.begin(), rest.end(), IsHelpOption)) {
        PrintUsage(std::cout, *c);
        return kExitOk;
    }
    try {
        // The command receives only the words after its name.
        return c->run(rest);
    } catch (const EUsageError& e) {
        // An empty message prints the usage alone.
        if (*e.what() != '\0') std::cerr << e.what() << "\n";
        PrintUsage(std::cerr, *c);
        return kExitUsage;
    }
}
