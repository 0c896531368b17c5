/*
 * Decides which desktop keys the main window may carry without a clash. Key texts are split at "+"
 * into upper-case parts with the modifiers sorted, so two texts match when their parts match. The
 * additions are then filtered in order against the owned keys and against the additions already
 * kept.
 */
#include "app/Shortcuts.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace cavora {
namespace {

// A key text as its modifiers, sorted, and its key, all in capitals. The last part is the key
// even when it is "+" itself ("Ctrl++").
std::vector<std::string> KeyParts(std::string_view keys)
{
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        // A "+" ends a part only when the part has text, so the second "+" of "Ctrl++" becomes the
        // key: the parts are "CTRL" and "+".
        if (c == '+' && !part.empty()) {
            parts.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    // The last part is pushed even when empty, so end() - 1 below is valid; the sort stops before
    // it, so only the modifiers are reordered.
    parts.push_back(part);
    std::sort(parts.begin(), parts.end() - 1);
    return parts;
}

}  // namespace

bool SameKeys(std::string_view a, std::string_view b) { return KeyParts(a) == KeyParts(b); }

std::vector<TShortcut> UnclaimedShortcuts(std::span<const TShortcut> owned,
                                          std::span<const TShortcut> additions)
{
    std::vector<TShortcut> kept;
    auto claimedIn = [](std::span<const TShortcut> list, std::string_view keys) {
        return std::any_of(list.begin(), list.end(),
                           [keys](const TShortcut& s) { return SameKeys(s.keys, keys); });
    };
    for (const TShortcut& s : additions)
        if (!claimedIn(owned, s.keys) && !claimedIn(kept, s.keys)) kept.push_back(s);
    return kept;
}

std::vector<TShortcut> MainWindowShortcuts()
{
    std::vector<TShortcut> owned(std::begin(kCommandShortcuts), std::end(kCommandShortcuts));
    // The frame's own keys count as owned too, so no addition can take F3 from the search.
    owned.insert(owned.end(), std::begin(kFrameShortcuts), std::end(kFrameShortcuts));
    std::vector<TShortcut> keys(std::begin(kFrameShortcuts), std::end(kFrameShortcuts));
    for (const TShortcut& s : UnclaimedShortcuts(owned, kAddedShortcuts)) keys.push_back(s);
    return keys;
}

}  // namespace cavora
