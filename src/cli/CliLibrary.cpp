#include "CliLibrary.h"

#include <filesystem>

namespace cavora::cli {

std::string ExecutableDir()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

bool OpenCliLibrary(const std::string& explicitPath, TLibrary& library, std::string& error)
{
    const std::string path = explicitPath.empty() ? FindLibraryFile(ExecutableDir()) : explicitPath;
    if (path.empty()) {
        error = "libreria non trovata: Data/library.idb non esiste nella cartella di lavoro "
                "ne' accanto al programma";
        return false;
    }
    if (!library.Open(path)) {
        error = library.Error();
        return false;
    }
    return true;
}

}  // namespace cavora::cli
