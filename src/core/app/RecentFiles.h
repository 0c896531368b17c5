#pragma once
// The recent-files list: the paths of the documents last opened or saved, newest first.
// The menu that shows them lives in the window; this is the list and its stored form.
#include <string>
#include <string_view>
#include <vector>

namespace cavora {

inline constexpr int kRecentFilesCapacity = 4;

// Paths compared without regard to letter case (ASCII and the Latin-1 accented letters).
bool SamePathIgnoringCase(std::string_view a, std::string_view b);

class TMRUFiles {
public:
    explicit TMRUFiles(int capacity = kRecentFilesCapacity) : capacity_(capacity) {}

    // Puts the path at the front; an entry equal but for letter case is replaced by it.
    // An empty path changes nothing.
    void Add(const std::string& path);
    // Replaces the list by the lines of the text (CR LF, CR or LF). Empty lines and lines
    // beyond the capacity are dropped.
    void SetText(std::string_view text);
    // Each path followed by CR LF.
    std::string GetText() const;
    // Path i, or an empty string when there is none.
    std::string Item(int index) const;

    int Count() const { return static_cast<int>(names_.size()); }
    int Capacity() const { return capacity_; }
    const std::vector<std::string>& Names() const { return names_; }

private:
    int capacity_;
    std::vector<std::string> names_;
};

}  // namespace cavora
