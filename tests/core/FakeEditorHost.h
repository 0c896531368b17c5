/*
 * Implements the IEditorHost calls by either recording what the editor passes in public fields or
 * answering from public fields the test sets beforehand. Each dialog call first logs what it was
 * shown, then takes the front of its deque through Next, so answers queued in order meet calls in
 * order. An empty queue and a queued nullopt both come back as a dialog closed without an answer.
 * Library lookups answer from the two maps and report an article they lack as absent. Nothing here
 * clears a record between calls, so a test that needs a fresh count clears the vector itself.
 */
#pragma once
// An editor host for tests: records what the editor asks of its window and answers the
// dialogs from queues the test fills.
#include <deque>
#include <functional>
#include <map>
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
    // A queued nullopt is taken as the user cancelling the dialog, and only one entry is used per
    // call.
    std::deque<std::optional<std::string>> textAnswers;       // AskText, in order
    std::deque<std::optional<std::string>> testPointAnswers;  // AskTestPointName, in order
    // Unlike the dialog queues this answer is not consumed: each AskDesign call returns the same
    // value until the test changes it.
    std::optional<TDesignInput> designAnswer;                  // AskDesign
    TDesignContext designContext;                              // DesignContext
    // Left empty, Message only records the text.
    std::function<void()> onMessage;  // runs at each message, to look at the editor then

    // What the editor asked.
    int repaints = 0;
    std::vector<TRect> repaintRects;
    TCursorShape cursor = TCursorShape::Arrow;
    std::string hint;
    std::string position;
    std::vector<std::string> messages;
    // Each entry is the node number and pin number exactly as the editor passed them.
    std::vector<std::pair<int, int>> pinSignals;  // ShowPinSignals (node, pin)
    int focusTaken = 0;
    std::vector<TPoint> contextMenus;
    std::vector<std::string> textAsked;                 // AskText's starting texts
    std::vector<TPageValues> pagesAsked;
    std::deque<std::optional<TPageValues>> pageAnswers;
    std::vector<TPropertiesRequest> propertiesAsked;
    std::deque<std::optional<TPropertiesAnswer>> propertiesAnswers;
    std::vector<int> replacementsAsked;
    std::deque<std::optional<TReplaceChoice>> replacementAnswers;
    std::vector<std::vector<TXS>> sourcesAsked;
    std::deque<std::optional<std::vector<TXS>>> sourceAnswers;
    int projectEdits = 0;
    std::vector<std::string> libraryFinds;
    // The library the host answers from: articles' "N", cables' "Min" and "Max".
    std::map<int, int> pinCounts;
    std::map<int, TLengthBounds> lengthBounds;
    std::vector<std::string> testPointPresets;
    int selectActionRuns = 0;
    int designAsked = 0;

    void Repaint() override { ++repaints; }
    void RepaintRect(const TRect& r) override { repaintRects.push_back(r); }
    void SetCursor(TCursorShape shape) override { cursor = shape; }
    void SetHint(const std::string& text) override { hint = text; }
    void SetPosition(const std::string& text) override { position = text; }
    void Message(const std::string& text) override
    {
        messages.push_back(text);
        // The callback runs after the text is stored, so it already finds it at messages.back().
        if (onMessage) onMessage();
    }
    int SidePanelPage() const override { return sidePanelPage; }
    void ShowPinSignals(int node, int pin) override { pinSignals.emplace_back(node, pin); }
    void TakeFocus() override { ++focusTaken; }
    void OpenContextMenu(TPoint client) override { contextMenus.push_back(client); }
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    TRect DrawingArea() const override { return area; }
    std::optional<std::string> AskText(const std::string& text) override
    {
        textAsked.push_back(text);
        return Next(textAnswers);
    }
    std::optional<TPageValues> AskPage(const TPageValues& values) override
    {
        pagesAsked.push_back(values);
        return Next(pageAnswers);
    }
    std::optional<TPropertiesAnswer> AskProperties(const TPropertiesRequest& request) override
    {
        propertiesAsked.push_back(request);
        return Next(propertiesAnswers);
    }
    std::optional<TReplaceChoice> AskReplacement(int article) override
    {
        replacementsAsked.push_back(article);
        return Next(replacementAnswers);
    }
    // The rows are copied into sourcesAsked as passed, so a test can check which rows the editor
    // chose to show.
    std::optional<std::vector<TXS>> AskSources(const std::vector<TXS>& rows) override
    {
        sourcesAsked.push_back(rows);
        return Next(sourceAnswers);
    }
    void EditProject() override { ++projectEdits; }
    std::optional<int> ArticlePinCount(int article) override
    {
        // An article missing from pinCounts comes back as nullopt, which is how a test models an
        // article the library lacks.
        const auto it = pinCounts.find(article);
        if (it == pinCounts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<TLengthBounds> ArticleLengthBounds(int article) override
    {
        const auto it = lengthBounds.find(article);
        if (it == lengthBounds.end()) return std::nullopt;
        return it->second;
    }
    void FindInLibrary(const std::string& code) override { libraryFinds.push_back(code); }
    std::optional<std::string> AskTestPointName(const std::string& preset) override
    {
        // The preset is logged even when the queue is empty and the call answers nullopt.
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
    // Copies the front before pop_front destroys it, and returns nullopt once the queue runs out,
    // so extra calls beyond the queued answers behave as cancelled dialogs.
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty()) return std::nullopt;
        std::optional<T> a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace cavora::test
