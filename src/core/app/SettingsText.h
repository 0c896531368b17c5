#pragma once
// The INI-like text in which the factory defaults and the user's settings are kept:
// "[Section]" lines and "Key=Value" lines, CR LF between lines.
#include <string>
#include <string_view>
#include <vector>

namespace cavora {

class TSettingsText {
public:
    TSettingsText() = default;
    // Reading is lenient: lines may end in CR LF or LF alone, blank lines and ';' comments
    // are skipped, blanks around names and around '=' do not matter, key lines before
    // the first section and lines without '=' are ignored.
    explicit TSettingsText(std::string_view text);

    // Section and key names are matched without regard to letter case; when a name occurs
    // twice the first one counts. A missing key, or a value that does not parse as the
    // wanted type, gives the fallback.
    bool HasKey(std::string_view section, std::string_view key) const;
    // Strings are read as stored after the '='; only a trailing CR is dropped.
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& fallback) const;
    // Decimal integer (blanks around it allowed).
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    // An integer; any non-zero value is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    // A real with the decimal comma.
    double ReadReal(std::string_view section, std::string_view key, double fallback) const;

    // Writing replaces the value of an existing key or appends the key to its section,
    // appending the section when it is new. A line break cannot be held by one key line,
    // so a string is cut at its first CR or LF rather than let it forge further lines.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteReal(std::string_view section, std::string_view key, double value);

    // Each section as its "[Name]" line, its key lines and an empty line, CR LF throughout.
    std::string Text() const;

private:
    struct TEntry {
        std::string key;
        std::string value;
    };
    struct TSection {
        std::string name;
        std::vector<TEntry> entries;
    };

    const std::string* Find(std::string_view section, std::string_view key) const;
    TSection& SectionForWrite(std::string_view section);

    std::vector<TSection> sections_;
};

}  // namespace cavora
