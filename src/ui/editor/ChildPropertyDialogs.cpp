// The properties and replace dialogs of the document window.
#include "ui/analysis/PropertiesDialog.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"
#include "ui/library/ReplaceDialog.h"

namespace cavora {

std::optional<TPropertiesAnswer> TFChild::AskProperties(const TPropertiesRequest& request)
{
    // RunProperties receives this window, the main window's library and the request unchanged, and
    // its optional answer is passed straight back.
    return RunProperties(this, main_.Library(), request);
}

std::optional<TReplaceChoice> TFChild::AskReplacement(int article)
{
    TFReplace dialog(main_.Library(), true, article, this);
    Prompts().runDialog(dialog);
    // Any close other than acceptance gives the caller no choice to act on.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    // The flag is true only when the picked scope is kScopeSelection; any other scope gives false.
    return TReplaceChoice{dialog.ResultArticle(), dialog.ScopeIndex() == kScopeSelection};
}

}  // namespace cavora
