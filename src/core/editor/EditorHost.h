#pragma once
// What the editor asks of the window that shows a drawing and of the program around it. The
// desktop window implements it with Qt; the tests with a recorder.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "design/FibreDesign.h"
#include "symbols/Canvas.h"
#include "symbols/Draw.h"

namespace cavora {

// The page dialog "Pagina...": a print area's orientation, description, number and size.
struct TPageValues {
    bool portrait = true;   // "Verticale"; "Orizzontale" otherwise
    std::string description;
    int page = 1;           // "Pagina", from 1
    double zoom = 3;        // "Zoom": the page's size factor, in quarters from 1 to 25
    bool operator==(const TPageValues&) const = default;
};

// The properties dialog opened on a component or a cable.
struct TPropertiesRequest {
    bool cable = false;
    int article = 0;
    double length = 0;                                       // a cable's
    std::array<uint8_t, kRegulationGroups> regulation{};     // a component's settings
};

// What the properties dialog answers after "Ok".
struct TPropertiesAnswer {
    int article = 0;                                         // the article shown at "Ok"
    bool articleFound = true;                                // false: the library lacks it
    double length = 0;                                       // a cable's "Lunghezza"
    std::array<uint8_t, kRegulationGroups> regulation{};     // the shown rows' values
    std::array<bool, kRegulationGroups> regulationShown{};   // which rows the dialog showed
};

// The replace dialog's choice: the new article and, when the scope was offered, whether only
// the selection is to change ("Selezione") rather than the whole document.
struct TReplaceChoice {
    int article = 0;
    bool selectionOnly = true;
};

enum class TCursorShape {
    Arrow,
    Hit,  // something under the pointer: the program's own cross
    Pan,  // the drawing follows the pointer: the hand
    Refused,  // a pin that cannot end the cable being drawn
};

class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // The whole drawing needs painting again.
    virtual void Repaint() = 0;
    // Only this rectangle of the window (client pixels) needs painting again.
    virtual void RepaintRect(const TRect& r) = 0;
    virtual void SetCursor(TCursorShape shape) = 0;
    // What lies under the pointer: the window's tooltip and the status bar's first panel.
    virtual void SetHint(const std::string& text) = 0;
    // The pointer's world position for the status bar's second panel ("x:10 - y:-4").
    virtual void SetPosition(const std::string& text) = 0;
    virtual void Message(const std::string& text) = 0;
    // Which page the main window's side panel shows (TSidePanelPage).
    virtual int SidePanelPage() const = 0;
    // The analysis page lists the signals at this pin of this node (numbers from 1).
    virtual void ShowPinSignals(int node, int pin) = 0;
    // The window takes the keyboard focus from the library panel or any other control.
    virtual void TakeFocus() = 0;
    // The window's context menu at a client point.
    virtual void OpenContextMenu(TPoint client) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // The drawing area of the window in client pixels.
    virtual TRect DrawingArea() const = 0;
    // "Testo...": a text node's text, starting from `text`; nothing when the dialog was
    // cancelled.
    virtual std::optional<std::string> AskText(const std::string& text) = 0;
    // "Test Point...": a test point's name, starting from `preset`; nothing when cancelled.
    virtual std::optional<std::string> AskTestPointName(const std::string& preset) = 0;
    // "Pagina...": a print area's values; nothing when cancelled.
    virtual std::optional<TPageValues> AskPage(const TPageValues& values) = 0;
    // The properties dialog "Proprietà..." of a component or a cable; nothing when cancelled.
    virtual std::optional<TPropertiesAnswer> AskProperties(const TPropertiesRequest& request) = 0;
    // The replace dialog "Sostituisci..." for an article; nothing when cancelled.
    virtual std::optional<TReplaceChoice> AskReplacement(int article) = 0;
    // The source editor of a pin: the signal rows the user typed there, starting from the
    // pin's own; nothing when cancelled (or while the editor is not available).
    virtual std::optional<std::vector<TXS>> AskSources(const std::vector<TXS>& rows) = 0;
    // The project data dialog of the document (customer and description); it changes them
    // itself on "Ok".
    virtual void EditProject() = 0;
    // The library's "N" of an article, and its "Min" and "Max" (a cable's length bounds);
    // nothing when the library lacks the article.
    virtual std::optional<int> ArticlePinCount(int article) = 0;
    virtual std::optional<TLengthBounds> ArticleLengthBounds(int article) = 0;
    // The library panel shows and focuses the article whose "CodeAlt" is `code`.
    virtual void FindInLibrary(const std::string& code) = 0;
    // "Autocomposizione rete a fibra ottica...": the design dialog's values; nothing when it
    // was cancelled.
    virtual std::optional<TDesignInput> AskDesign() = 0;
    // What the design needs from the program: the library's rows, the cables setting, the
    // progress shown while it searches, and the question when no solution is found.
    virtual TDesignContext DesignContext() = 0;
    // The main window runs its select action, which sends SetMode with the select code and
    // shows select as the current mode.
    virtual void RunSelectAction() = 0;
};

}  // namespace cavora
