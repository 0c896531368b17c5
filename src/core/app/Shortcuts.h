#pragma once
// The keys of the program's actions, in one place. The document window's commands own theirs;
// the main window has one of its own and adds a few for convenience, each only while no other
// action claims its key: a key bound twice would fire neither action.
#include <span>
#include <string_view>
#include <vector>

namespace cavora {

// One key of an action, written in Qt's portable form ("Ctrl+S", "Del", "F3"). An action may
// have several.
struct TShortcut {
    std::string_view action;
    std::string_view keys;
};

// The document window's commands.
inline constexpr TShortcut kCommandShortcuts[] = {
    {"aSelectAll", "Ctrl+A"},
    {"aCut", "Ctrl+X"},
    {"aCopy", "Ctrl+C"},
    {"aPaste", "Ctrl+V"},
    {"aDelete", "Del"},
    {"aRotateSx", "Ctrl+S"},
    {"aRotateDx", "Ctrl+D"},
};

// The main window's own: the library search.
inline constexpr TShortcut kFrameShortcuts[] = {
    {"aSearch", "F3"},
};

// The usual keys of the desktop, added to the main window. "Salva" gives Ctrl+S up to the
// left rotation.
inline constexpr TShortcut kAddedShortcuts[] = {
    {"aNew", "Ctrl+N"},
    {"aOpen", "Ctrl+O"},
    {"aSave", "Ctrl+S"},
    {"aUndo", "Ctrl+Z"},
    {"aRedo", "Ctrl+Y"},
    {"aRedo", "Ctrl+Shift+Z"},
    {"aHelp", "F1"},
};

// Whether two key texts name the same keys: letter case and the order of the modifiers do not
// matter ("ctrl+shift+z" is "Shift+Ctrl+Z").
bool SameKeys(std::string_view a, std::string_view b);

// The additions whose keys no owned entry and no earlier addition claims, in their order.
std::vector<TShortcut> UnclaimedShortcuts(std::span<const TShortcut> owned,
                                          std::span<const TShortcut> additions);

// The keys the main window's actions carry: its own, then the additions that no command and
// nothing of its own claims.
std::vector<TShortcut> MainWindowShortcuts();

}  // namespace cavora
