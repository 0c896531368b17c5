/*
 * Resolves shipped files from the executable's folder: the help file beside the executable wins,
 * and the installed copy is used only when it alone exists.
 */
#include "app/InstalledFiles.h"

#include <filesystem>

namespace cavora {

namespace fs = std::filesystem;

std::string InstalledDataFolder(const std::string& executableDir)
{
    return (fs::path(executableDir) / kInstalledDataFolder).lexically_normal().string();
}

std::string FindHelpFile(const std::string& executableDir)
{
    const fs::path beside = fs::path(executableDir) / kHelpFileName;
    const fs::path installed = fs::path(InstalledDataFolder(executableDir)) / kHelpFileName;
    std::error_code ec;
    // Errors count as the file being absent rather than throwing.
    if (!fs::is_regular_file(beside, ec) && fs::is_regular_file(installed, ec))
        return installed.string();
    return beside.string();
}

}  // namespace cavora
