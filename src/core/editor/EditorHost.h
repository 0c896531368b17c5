#pragma once
// What the editor asks of the window that shows a drawing and of the program around it. The
// desktop window implements it with Qt; the tests with a recorder.
#include <optional>
#include <string>

#include "design/FibreDesign.h"
#include "symbols/Canvas.h"
#include "symbols/Draw.h"

namespace cavora {

enum class TCursorShape {
    Arrow,
    Hit,  // something under the pointer: the program's own cross
    Pan,  // the drawing follows the pointer: the hand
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
    // The element dialogs for what the hit names.
    virtual void EditElement(const THitInfo& hit) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // The drawing area of the window in client pixels.
    virtual TRect DrawingArea() const = 0;
    // "Testo...": the text of a new text node; nothing when the dialog was cancelled.
    virtual std::optional<std::string> AskText() = 0;
    // "Test Point...": the name of a new test point, offered as `preset`; nothing when
    // cancelled.
    virtual std::optional<std::string> AskTestPointName(const std::string& preset) = 0;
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
