#pragma once
// An editor host for tests: records what the editor asks of its window and answers the
// dialogs from queues the test fills.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorHost.h"
#include "editor/Modes.h"

namespace cavora::test {

class TFakeEditorHost : public IEditorHost {
public:
    // What the host answers.
    int sidePanelPage = kPageLibrary;
    TRect area{0, 0, 800, 600};
    std::string clipboard;
    std::deque<std::optional<std::string>> textAnswers;       // AskText, in order
    std::deque<std::optional<std::string>> testPointAnswers;  // AskTestPointName, in order
    std::optional<TDesignInput> designAnswer;                  // AskDesign
    TDesignContext designContext;                              // DesignContext

    // What the editor asked.
    int repaints = 0;
    std::vector<TRect> repaintRects;
    TCursorShape cursor = TCursorShape::Arrow;
    std::string hint;
    std::string position;
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> pinSignals;  // ShowPinSignals (node, pin)
    int focusTaken = 0;
    std::vector<TPoint> contextMenus;
    std::vector<THitInfo> edited;
    std::vector<std::string> testPointPresets;
    int selectActionRuns = 0;
    int designAsked = 0;

    void Repaint() override { ++repaints; }
    void RepaintRect(const TRect& r) override { repaintRects.push_back(r); }
    void SetCursor(TCursorShape shape) override { cursor = shape; }
    void SetHint(const std::string& text) override { hint = text; }
    void SetPosition(const std::string& text) override { position = text; }
    void Message(const std::string& text) override { messages.push_back(text); }
    int SidePanelPage() const override { return sidePanelPage; }
    void ShowPinSignals(int node, int pin) override { pinSignals.emplace_back(node, pin); }
    void TakeFocus() override { ++focusTaken; }
    void OpenContextMenu(TPoint client) override { contextMenus.push_back(client); }
    void EditElement(const THitInfo& hit) override { edited.push_back(hit); }
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    TRect DrawingArea() const override { return area; }
    std::optional<std::string> AskText() override { return Next(textAnswers); }
    std::optional<std::string> AskTestPointName(const std::string& preset) override
    {
        testPointPresets.push_back(preset);
        return Next(testPointAnswers);
    }
    std::optional<TDesignInput> AskDesign() override
    {
        ++designAsked;
        return designAnswer;
    }
    TDesignContext DesignContext() override { return designContext; }
    void RunSelectAction() override { ++selectActionRuns; }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers)
    {
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace cavora::test
