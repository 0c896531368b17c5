/*
 * Runs save and save-as as a loop over a candidate path, handing the dialog, the partial-read
 * question and the write to the TSaveFlowSteps callbacks.
 */
#include "app/SaveFlow.h"

#include "model/Document.h"

namespace cavora {
namespace {

bool Run(const TDocument& document, std::string path, const TSaveFlowSteps& steps)
{
    // Loops because SaveAs clears the path, so a newly chosen path is checked for a partial read
    // again.
    for (;;) {
        if (path.empty()) {
            const std::optional<std::string> chosen = steps.choosePath();
            // An empty chosen path counts as cancelled.
            if (!chosen || chosen->empty()) return false;
            path = *chosen;
        }
        if (!document.OverwritesPartialRead(path)) return steps.write(path);
        switch (steps.askPartialRead(path)) {
        case TPartialReadAnswer::Overwrite:
            return steps.write(path);
        case TPartialReadAnswer::SaveAs:
            path.clear();
            break;
        case TPartialReadAnswer::Cancel:
            return false;
        }
    }
}

}  // namespace

std::string PartialReadQuestion(const std::string& path)
{
    return "Il file \"" + path +
           "\" non è stato letto per intero: salvando con lo stesso nome, la parte che non è "
           "stata letta andrà persa.\nSalvare con un altro nome?";
}

bool RunSaveFlow(const TDocument& document, const TSaveFlowSteps& steps)
{
    // An empty document path makes Run ask for one first.
    return Run(document, document.Path(), steps);
}

bool RunSaveAsFlow(const TDocument& document, const TSaveFlowSteps& steps)
{
    return Run(document, std::string(), steps);
}

}  // namespace cavora
