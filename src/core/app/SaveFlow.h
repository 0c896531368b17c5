#pragma once
// The main window's save flows, apart from its dialogs: under the document's path or a chosen
// one, and never over a file that was not read whole without asking first.
#include <functional>
#include <optional>
#include <string>

namespace cavora {

class TDocument;

// The answers to the question of PartialReadQuestion, in the order they are offered.
enum class TPartialReadAnswer { SaveAs, Overwrite, Cancel };

struct TPartialReadChoice {
    TPartialReadAnswer answer;
    const char* caption;
};

inline constexpr TPartialReadChoice kPartialReadChoices[] = {
    {TPartialReadAnswer::SaveAs, "Salva con nome..."},
    {TPartialReadAnswer::Overwrite, "Sovrascrivi"},
    {TPartialReadAnswer::Cancel, "Annulla"},
};

// Asked before writing over the file at `path` that was not read whole (its reading stopped
// part way or counted problems, or it held no document): what was not read would be lost.
std::string PartialReadQuestion(const std::string& path);

// What the flows ask of the window.
struct TSaveFlowSteps {
    // The save dialog: the chosen path, or nothing when it was cancelled.
    std::function<std::optional<std::string>()> choosePath;
    // PartialReadQuestion about the path; Cancel also when the question is closed.
    std::function<TPartialReadAnswer(const std::string& path)> askPartialRead;
    // Writes the document under the path and records the path; false when the write failed
    // (the window has told why).
    std::function<bool(const std::string& path)> write;
};

// "Salva": under the document's path, or under a chosen one when it has none.
// "Salva con nome...": always under a chosen one.
// A path that would write over a file that was not read whole is asked about first:
// "Sovrascrivi" writes, "Salva con nome..." chooses another path (and asks again if the same
// file is chosen), "Annulla" writes nothing. True when the document was written.
bool RunSaveFlow(const TDocument& document, const TSaveFlowSteps& steps);
bool RunSaveAsFlow(const TDocument& document, const TSaveFlowSteps& steps);

}  // namespace cavora
