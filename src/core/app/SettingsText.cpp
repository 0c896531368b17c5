/*
 * Parses INI-like text into ordered sections of ordered key-value entries and writes it back out.
 * Names match case-insensitively in ASCII only, by linear scan. Typed reads parse the raw value
 * text and fall back on failure, while typed writes format into WriteString. Text emits sections
 * and entries in the order they were first seen or added.
 */
#include "app/SettingsText.h"

#include "text/NumberFormat.h"

namespace cavora {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Different lengths differ at once, so "Grid" and "Grid " are distinct; names are trimmed when
// they are parsed.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace

TSettingsText::TSettingsText(std::string_view text)
{
    // current points into sections_ and is reset after each push_back, because growing the vector
    // moves the sections.
    TSection* current = nullptr;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // With no LF left, the rest of the text is the last line, so a final line without a line
        // end is still read.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';') continue;
        if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() >= 2) {
            const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
            current = nullptr;
            // A repeated header, in any letter case, reopens the earlier section of that name, so
            // its keys join the earlier ones.
            for (TSection& s : sections_)
                if (SameName(s.name, name)) current = &s;
            if (current == nullptr) {
                sections_.push_back({std::string(name), {}});
                current = &sections_.back();
            }
            continue;
        }
        const size_t eq = line.find('=');
        // The first '=' splits key from value, so "A=b=c" stores key "A" with value "b=c".
        if (current == nullptr || eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        // The value keeps its blanks: a string is stored verbatim. Numbers are trimmed
        // when read.
        current->entries.push_back({std::string(key), std::string(line.substr(eq + 1))});
    }
}

// Returns a pointer into sections_, valid until the text is next modified; a later entry with an
// equal key is stored by the constructor but never reached here.
const std::string* TSettingsText::Find(std::string_view section, std::string_view key) const
{
    for (const TSection& s : sections_) {
        if (!SameName(s.name, section)) continue;
        for (const TEntry& e : s.entries)
            if (SameName(e.key, key)) return &e.value;
        return nullptr;
    }
    return nullptr;
}

bool TSettingsText::HasKey(std::string_view section, std::string_view key) const
{
    return Find(section, key) != nullptr;
}

std::string TSettingsText::ReadString(std::string_view section, std::string_view key,
                                      const std::string& fallback) const
{
    const std::string* value = Find(section, key);
    return value != nullptr ? *value : fallback;
}

int TSettingsText::ReadInteger(std::string_view section, std::string_view key,
                               int fallback) const
{
    const std::string* value = Find(section, key);
    if (value == nullptr) return fallback;
    // The stored value keeps its blanks, so it is trimmed here first; " 12 " reads as 12, and text
    // TryParseInt rejects gives the fallback.
    return TryParseInt(Trim(*value)).value_or(fallback);
}

bool TSettingsText::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    // Passes the fallback as 1 or 0 so a missing or unparsable key returns it unchanged; "2" reads
    // as true.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double TSettingsText::ReadReal(std::string_view section, std::string_view key,
                               double fallback) const
{
    const std::string* value = Find(section, key);
    if (value == nullptr) return fallback;
    return TryParseReal(Trim(*value)).value_or(fallback);
}

TSettingsText::TSection& TSettingsText::SectionForWrite(std::string_view section)
{
    for (TSection& s : sections_)
        if (SameName(s.name, section)) return s;
    sections_.push_back({std::string(section), {}});
    return sections_.back();
}

void TSettingsText::WriteString(std::string_view section, std::string_view key,
                                std::string_view value)
{
    value = value.substr(0, value.find_first_of("\r\n"));
    TSection& s = SectionForWrite(section);
    // Replaces the first entry whose key matches ignoring case, keeping that entry's own spelling
    // of the key.
    for (TEntry& e : s.entries) {
        if (SameName(e.key, key)) {
            e.value = std::string(value);
            return;
        }
    }
    s.entries.push_back({std::string(key), std::string(value)});
}

void TSettingsText::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TSettingsText::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TSettingsText::WriteReal(std::string_view section, std::string_view key, double value)
{
    WriteString(section, key, FormatReal(value));
}

std::string TSettingsText::Text() const
{
    std::string out;
    for (const TSection& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const TEntry& e : s.entries) {
            out += e.key;
            out += '=';
            out += e.value;
            out += "\r\n";
        }
        // The empty line after each section makes the text end in a blank line, which the
        // constructor skips when reading it back.
        out += "\r\n";
    }
    return out;
}

}  // namespace cavora
