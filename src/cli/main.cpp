#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "Commands.h"

namespace cavora::cli {

std::vector<TCliCommand>& Commands()
{
    static std::vector<TCliCommand> commands;
    return commands;
}

bool ReadAll(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "impossibile aprire il file '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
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
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
}

}  // namespace cavora::cli

namespace {

void PrintHelp(std::ostream& out)
{
    using cavora::cli::Commands;
    out << "cavora-cli: strumento a riga di comando di Cavora\n\nUso:\n";
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : commands) out << "  " << c.usage << "\n";
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace cavora::cli;
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
        PrintHelp(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? kExitUsage : kExitOk;
    }
    const std::string name = argv[1];
    for (const auto& c : Commands()) {
        if (c.name == name) return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "comando sconosciuto: " << name << "\n";
    PrintHelp(std::cerr);
    return kExitUsage;
}
