#pragma once
// The one rule that enables the main window's actions, keyed by each action's tag, and the
// rule for moving the side panel to its analysis page.
#include <optional>
#include <string>

namespace cavora {

// Tags of the main window's actions.
enum : int {
    kTagPrint = -1,
    kTagNever = 0,  // also carried by the actions the rule does not govern
    kTagAlways = 1,
    kTagNoDocument = 2,
    kTagDocument = 3,
    kTagDocumentAlt = 4,
    kTagGrid = 5,
    kTagPartList = 6,
    kTagSchema = 7,
    kTagUndo = 8,
    kTagRedo = 9,
    kTagOrtho = 10,
    kTagCopyTable = 11,
};

// Images of the main window's image list that the rule hands out.
enum TImage : int {
    kImageNone = -1,
    kImagePartList = 19,  // the part-list action while the schema shows
    kImageSchema = 127,   // the same action while the part list shows
};

// What the rule looks at.
struct TActionState {
    bool hasDocument = false;     // an editor window is active
    bool partListShown = false;   // the active document shows its part list
    bool orthogonal = false;      // the active document's orthogonal-drawing flag
    bool canUndo = false;
    bool canRedo = false;
    bool gridSetting = true;      // the "Grid" setting
};

// The outcome for one action: enabled, and for two tags more.
struct TActionUpdate {
    bool enabled = false;
    std::optional<bool> checked;       // tag 10 while a document is active
    std::optional<std::string> caption;  // tag 6 while a document is active
    std::optional<std::string> hint;
    int image = kImageNone;            // tag 6
};

TActionUpdate UpdateAction(int tag, const TActionState& state);

// Leaving the library page for the analysis page.
enum class TPageChange { Refuse, AskToRun, Allow };
TPageChange AnalysisPageChange(bool hasDocument, bool partListShown, bool analysisStale);

inline constexpr const char* kAskRunAnalysis = "Eseguo ora l'analisi?";

}  // namespace cavora
