#include "app/DesktopEntry.h"

namespace cavora {

std::string DesktopExecPath(std::string_view path)
{
    // Two layers: the quoting of an Exec argument escapes " ` $ \ with a backslash, then the
    // key's string value escapes every backslash, tab and line break; % is the field-code escape.
    std::string quoted;
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    std::string out = "\"";
    for (const char c : quoted) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '%': out += "%%"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

std::string DesktopEntryText(std::string_view templateText, std::string_view programPath,
                             bool hidden)
{
    const std::string exec = DesktopExecPath(programPath);
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t at = templateText.find(kDesktopExecField, pos);
        if (at == std::string_view::npos) break;
        out.append(templateText.substr(pos, at - pos));
        out += exec;
        pos = at + kDesktopExecField.size();
    }
    out.append(templateText.substr(pos));
    if (hidden) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += "NoDisplay=true\n";
    }
    return out;
}

}  // namespace cavora
