#pragma once
// Sub-commands of cavora-cli. Each command file registers itself with a static
// TCliRegistrar, so adding a command touches no other file.
#include <stdexcept>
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

// Exit statuses shared by the commands, as grep and diff use them: 0 done, 1 the command ran
// and its answer is no, 2 it could not work on what it was given, 3 and 4 it worked on a
// document that was not read whole.
constexpr int kExitOk = 0;
// Problems found (library check), no solution (design): nothing is wrong with the call.
constexpr int kExitNegative = 1;
// Bad arguments, and a file that cannot be read or used, share the status of "trouble"; the
// message on standard error tells which.
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 2;
// The reading stopped at a malformed value: what came before it was used.
constexpr int kExitReadStopped = 3;
// The reading went to the end but counted problems ("Graph Error: N"): the work was done on
// what could be read.
constexpr int kExitReadProblems = 4;

// Thrown by a command for arguments it cannot take; main prints the message and the command's
// usage to standard error and exits with kExitUsage. An empty message prints the usage alone.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message for an argument a command does not take: an unknown option, or one word too many.
inline std::string UnexpectedArgument(const std::string& a)
{
    return (a.size() > 1 && a[0] == '-' ? "opzione sconosciuta: " : "argomento non previsto: ") + a;
}

// Whole-file helpers for commands: raw bytes, no conversion. False with a message on failure.
bool ReadAll(const std::string& path, std::string& bytes, std::string& error);
bool ReadStdin(std::string& bytes);

}  // namespace cavora::cli
