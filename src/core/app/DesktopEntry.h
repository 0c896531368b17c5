#pragma once
// Desktop entries (the freedesktop .desktop files) that start this program on a document.
#include <string>
#include <string_view>

namespace cavora {

// Where the program's path goes in a desktop entry template.
inline constexpr std::string_view kDesktopExecField = "@EXEC@";

// The program's path as the first word of an Exec key: always in double quotes, with the
// characters that quoting and the key's own escapes reserve escaped, so that any path,
// blanks, quotes and percent signs included, names exactly that program.
std::string DesktopExecPath(std::string_view path);

// The template with every @EXEC@ replaced by the quoted path; `hidden` adds NoDisplay=true,
// for an entry that only opens documents and must not show up a second time in the menus.
std::string DesktopEntryText(std::string_view templateText, std::string_view programPath,
                             bool hidden);

}  // namespace cavora
