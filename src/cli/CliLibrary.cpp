/*
 * Finds and opens the library for the commands. An explicit path wins; otherwise the search starts
 * from the folder of the running executable. Failures come back as an Italian message with a
 * TLibraryFailure reason, or as kExitUnreadable after the message is printed.
 */
#include "CliLibrary.h"

#include <filesystem>
#include <iostream>

#include "Commands.h"

namespace cavora::cli {

std::string ExecutableDir()
{
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running binary. On any error the current directory
    // "." is searched instead.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

bool OpenCliLibrary(const std::string& explicitPath, TLibrary& library, std::string& error,
                    TLibraryFailure& failure)
{
    const std::string path = explicitPath.empty() ? FindLibraryFile(ExecutableDir()) : explicitPath;
    if (path.empty()) {
        // Nothing to hand to TLibrary: the search itself names the places it looked in.
        failure = TLibraryFailure::Missing;
        error = "libreria non trovata: Data/library.idb non esiste nella cartella di lavoro "
                "ne' accanto al programma";
        return false;
    }
    const bool opened = library.Open(path);
    // The reason is copied whether or not Open succeeded, so the caller always gets the library's
    // own verdict.
    failure = library.OpenFailure();
    if (!opened) error = library.Error();
    return opened;
}

bool OpenCliLibrary(const std::string& explicitPath, TLibrary& library, std::string& error)
{
    TLibraryFailure failure = TLibraryFailure::None;
    return OpenCliLibrary(explicitPath, library, error, failure);
}

int OpenCommandLibrary(const std::string& explicitPath, TLibrary& library)
{
    std::string error;
    if (OpenCliLibrary(explicitPath, library, error)) return kExitOk;
    std::cerr << error << "\n";
    return kExitUnreadable;
}

}  // namespace cavora::cli
