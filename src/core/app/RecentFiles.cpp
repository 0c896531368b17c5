#include "app/RecentFiles.h"

#include <algorithm>

namespace cavora {
namespace {

// Decodes one UTF-8 character at i (advancing i) and folds it to lower case. Bytes that do
// not form a valid sequence are returned as they are, so nothing ever compares equal by
// accident.
char32_t NextFolded(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    char32_t c = b0;
    if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < s.size() &&
        (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
        c = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        i += 2;
    } else {
        // Longer sequences are compared byte by byte; they hold no Latin-1 letters.
        c = b0 | (b0 >= 0x80 ? 0x10000u : 0u);
        i += 1;
    }
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

}  // namespace

bool SamePathIgnoringCase(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (NextFolded(a, i) != NextFolded(b, j)) return false;
    }
    return i == a.size() && j == b.size();
}

void TMRUFiles::Add(const std::string& path)
{
    if (path.empty()) return;
    auto same = std::find_if(names_.begin(), names_.end(), [&](const std::string& name) {
        return SamePathIgnoringCase(name, path);
    });
    if (same != names_.end()) names_.erase(same);
    names_.insert(names_.begin(), path);
    if (Count() > capacity_) names_.pop_back();
}

void TMRUFiles::SetText(std::string_view text)
{
    names_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && Count() < capacity_) names_.emplace_back(line);
        start = end;
        if (start < text.size() && text[start] == '\r') ++start;
        if (start < text.size() && text[start] == '\n') ++start;
    }
}

std::string TMRUFiles::GetText() const
{
    std::string text;
    for (const std::string& name : names_) text += name + "\r\n";
    return text;
}

std::string TMRUFiles::Item(int index) const
{
    if (index < 0 || index >= Count()) return {};
    return names_[static_cast<size_t>(index)];
}

}  // namespace cavora
