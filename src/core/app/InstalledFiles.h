#pragma once
// Where the program finds the files it ships with: beside itself in a build folder, or in the
// data folder of an installation (<prefix>/share/cavora beside <prefix>/bin).
#include <string>

namespace cavora {

// The installed data folder seen from the folder of the executable, relative to it.
inline constexpr const char* kInstalledDataFolder = "../share/cavora";
// The help text's file name.
inline constexpr const char* kHelpFileName = "Cavora.rtf";

// <executableDir>/../share/cavora, normalised.
std::string InstalledDataFolder(const std::string& executableDir);

// The help text beside the executable, else in the installed data folder; when neither
// exists, the one beside the executable, so that the error names where it was looked for.
std::string FindHelpFile(const std::string& executableDir);

}  // namespace cavora
