#pragma once
// Sub-commands of cavora-cli. Each command file registers itself with a static
// TCliRegistrar, so adding a command touches no other file.
#include <string>
#include <vector>

namespace cavora::cli {

using TCommandFn = int (*)(const std::vector<std::string>& args);

struct TCliCommand {
    std::string name;
    std::string usage;  // one or more lines shown by "cavora-cli help"
    TCommandFn run;
};

std::vector<TCliCommand>& Commands();

struct TCliRegistrar {
    TCliRegistrar(std::string name, std::string usage, TCommandFn run)
    {
        Commands().push_back({std::move(name), std::move(usage), run});
    }
};

// Exit statuses shared by the commands.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitUnreadable = 2;
constexpr int kExitReadStopped = 3;

// Whole-file helpers for commands: raw bytes, no conversion. False with a message on failure.
bool ReadAll(const std::string& path, std::string& bytes, std::string& error);
bool ReadStdin(std::string& bytes);

}  // namespace cavora::cli
