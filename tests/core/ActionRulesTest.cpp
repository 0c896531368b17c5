/*
 * Checks the pure rules behind the main window's actions and shortcuts: which action tags are
 * enabled for a given TActionState, and how the part-list and ortho actions change caption, hint,
 * image and tick. It also checks what AnalysisPageChange decides and how shortcut strings are
 * compared, merged and kept unique. Each test calls the rule functions directly on plain values,
 * with no window involved.
 */
#include <gtest/gtest.h>

#include "app/ActionRules.h"
#include "app/Shortcuts.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace cavora;

// Each state copies doc and changes one flag, so every case tests a single field against a
// document-open baseline.
TEST(ActionRules, EnablingByTag)
{
    TActionState none;  // no document open
    TActionState doc = none;
    doc.hasDocument = true;
    TActionState partList = doc;
    partList.partListShown = true;
    TActionState gridOff = doc;
    gridOff.gridSetting = false;
    TActionState undo = doc;
    undo.canUndo = true;
    TActionState redo = doc;
    redo.canRedo = true;

    // Each row gives a tag, a state and the expected enabling; the "undo, none" state is built
    // positionally, so it follows the member order of TActionState, and the unknown tag 42 must
    // come out disabled.
    const struct {
        const char* name;
        int tag;
        TActionState state;
        bool enabled;
    } cases[] = {
        {"print, no document", kTagPrint, none, false},
        {"print, document", kTagPrint, doc, true},
        {"never", kTagNever, doc, false},
        {"always", kTagAlways, none, true},
        {"no document", kTagNoDocument, none, true},
        {"no document, with one", kTagNoDocument, doc, false},
        {"document, none", kTagDocument, none, false},
        {"document", kTagDocument, doc, true},
        {"tag 4", kTagDocumentAlt, doc, true},
        {"grid", kTagGrid, doc, true},
        {"grid setting off", kTagGrid, gridOff, false},
        {"grid, no document", kTagGrid, none, false},
        {"part list", kTagPartList, doc, true},
        {"part list, none", kTagPartList, none, false},
        {"schema", kTagSchema, doc, true},
        {"schema, part list shown", kTagSchema, partList, false},
        {"schema, none", kTagSchema, none, false},
        {"undo, nothing to undo", kTagUndo, doc, false},
        {"undo", kTagUndo, undo, true},
        {"undo, none", kTagUndo, TActionState{false, false, false, true, true, true}, false},
        {"redo, nothing to redo", kTagRedo, undo, false},
        {"redo", kTagRedo, redo, true},
        {"ortho", kTagOrtho, doc, true},
        {"ortho, none", kTagOrtho, none, false},
        {"copy table", kTagCopyTable, partList, true},
        {"copy table, schema shown", kTagCopyTable, doc, false},
        {"unknown tag", 42, doc, false},
    };
    // The case name is streamed into the failure message so a failing row can be told apart.
    for (const auto& c : cases) EXPECT_EQ(UpdateAction(c.tag, c.state).enabled, c.enabled) << c.name;
}

TEST(ActionRules, PartListActionFollowsTheDocument)
{
    TActionState s;
    // Without a document the caption is left unset, not empty; with one, caption, hint and image
    // switch together when partListShown flips, and the hint repeats the caption after " |   ".
    EXPECT_FALSE(UpdateAction(kTagPartList, s).caption.has_value());
    s.hasDocument = true;
    TActionUpdate u = UpdateAction(kTagPartList, s);
    EXPECT_EQ(u.caption, "Elenco componenti");
    EXPECT_EQ(u.hint, "Elenco componenti |   Elenco componenti");
    EXPECT_EQ(u.image, 19);
    s.partListShown = true;
    u = UpdateAction(kTagPartList, s);
    EXPECT_EQ(u.caption, "Schema");
    EXPECT_EQ(u.hint, "Schema |   Schema");
    EXPECT_EQ(u.image, 127);
}

TEST(ActionRules, OrthoTickMirrorsTheDocument)
{
    TActionState s;
    // checked has no value without a document; with one it equals the orthogonal flag, false
    // included.
    EXPECT_FALSE(UpdateAction(kTagOrtho, s).checked.has_value());
    s.hasDocument = true;
    EXPECT_EQ(UpdateAction(kTagOrtho, s).checked, false);
    s.orthogonal = true;
    EXPECT_EQ(UpdateAction(kTagOrtho, s).checked, true);
}

TEST(ActionRules, AnalysisPageChange)
{
    // Only these argument patterns are pinned: all false and (true, true, false) refuse, (true,
    // false, true) asks to run, and (true, false, false) allows.
    EXPECT_EQ(AnalysisPageChange(false, false, false), TPageChange::Refuse);
    EXPECT_EQ(AnalysisPageChange(true, true, false), TPageChange::Refuse);
    EXPECT_EQ(AnalysisPageChange(true, false, true), TPageChange::AskToRun);
    EXPECT_EQ(AnalysisPageChange(true, false, false), TPageChange::Allow);
}

TEST(Shortcuts, SameKeysIgnoresCaseAndModifierOrder)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Ctrl+S", "Ctrl+S", true},
        {"Ctrl+S", "ctrl+s", true},
        {"Ctrl+Shift+Z", "Shift+Ctrl+Z", true},
        {"Ctrl+S", "Ctrl+Shift+S", false},
        {"Ctrl+S", "Ctrl+D", false},
        {"S", "Ctrl+S", false},
        {"Ctrl+Z", "Ctrl+Shift+Z", false},
        {"Ctrl++", "ctrl++", true},  // the plus key itself
        {"Ctrl++", "Ctrl+-", false},
        {"F3", "F3", true},
        {"F1", "F3", false},
        {"Del", "Del", true},
    };
    // Each pair is checked in both orders, so SameKeys must give the same answer either way.
    for (const auto& c : cases) {
        EXPECT_EQ(SameKeys(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameKeys(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

TEST(Shortcuts, AnAdditionGivesWayToAnyKeyAlreadyClaimed)
{
    const TShortcut owned[] = {{"aRotateSx", "Ctrl+S"}, {"aSearch", "F3"}};
    const TShortcut additions[] = {
        {"aSave", "ctrl+s"},        // claimed by an owned key
        {"aNew", "Ctrl+N"},         // free
        {"aOther", "Ctrl+N"},       // claimed by the addition before it
        {"aFind", "F3"},            // claimed
        {"aRedo", "Ctrl+Y"},        // free
        {"aRedo", "Shift+Ctrl+Z"},  // a second key of the same action, free
    };
    // Additions are kept in their given order, each dropped when its key matches an owned key or
    // an addition before it, ignoring case; a second key for the same action is kept when it is
    // free.
    const std::vector<TShortcut> kept = UnclaimedShortcuts(owned, additions);
    std::vector<std::string> names;
    // Each kept shortcut becomes "action keys", so the whole result, order included, is compared
    // in one assertion.
    for (const TShortcut& s : kept) names.push_back(std::string(s.action) + " " + std::string(s.keys));
    EXPECT_EQ(names, (std::vector<std::string>{"aNew Ctrl+N", "aRedo Ctrl+Y", "aRedo Shift+Ctrl+Z"}));
}

TEST(Shortcuts, NoKeyOfTheWindowIsBoundTwice)
{
    // Every key the window's actions carry: the commands' and the main window's.
    std::vector<TShortcut> all(std::begin(kCommandShortcuts), std::end(kCommandShortcuts));
    const std::vector<TShortcut> main = MainWindowShortcuts();
    all.insert(all.end(), main.begin(), main.end());
    // Every pair is compared once with SameKeys, so keys that differ only in case or modifier
    // order also count as bound twice.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(SameKeys(all[i].keys, all[j].keys))
                << all[i].action << " and " << all[j].action << " share " << all[i].keys;

    // Collects the keys bound to one action, in the order the list holds them.
    auto keysOf = [](const std::vector<TShortcut>& list, std::string_view action) {
        std::vector<std::string> keys;
        for (const TShortcut& s : list)
            if (s.action == action) keys.emplace_back(s.keys);
        return keys;
    };
    const std::vector<TShortcut> commands(std::begin(kCommandShortcuts),
                                          std::end(kCommandShortcuts));
    // The rotations keep their keys; "Salva" has none, everything else keeps its own.
    EXPECT_EQ(keysOf(commands, "aRotateSx"), std::vector<std::string>{"Ctrl+S"});
    EXPECT_EQ(keysOf(commands, "aRotateDx"), std::vector<std::string>{"Ctrl+D"});
    // The main window binds no key to aSave, which leaves Ctrl+S to aRotateSx.
    EXPECT_TRUE(keysOf(main, "aSave").empty());
    const struct {
        const char* action;
        std::vector<std::string> keys;
    } kept[] = {
        {"aSearch", {"F3"}},  {"aNew", {"Ctrl+N"}},  {"aOpen", {"Ctrl+O"}},
        {"aUndo", {"Ctrl+Z"}}, {"aRedo", {"Ctrl+Y", "Ctrl+Shift+Z"}}, {"aHelp", {"F1"}},
    };
    // Vector equality also pins the order of an action's keys, such as aRedo's Ctrl+Y before
    // Ctrl+Shift+Z.
    for (const auto& k : kept) EXPECT_EQ(keysOf(main, k.action), k.keys) << k.action;
}
