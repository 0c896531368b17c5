// The signals of a pin in the document window: the analysis page's list of the pin pointed at,
// and the source editor of a free or source pin.
#include "ui/editor/ChildWindow.h"

#include "signals/PinSignals.h"
#include "ui/analysis/AnalysisPage.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/signals/SourceDialog.h"

namespace cavora {

void TFChild::ShowPinSignals(int node, int pin)
{
    const graph& g = document_.Graph();
    if (node < 1 || node > g.NodeCount()) return;
    // The page takes copies: a later run replaces the rows it would otherwise point at.
    main_.AnalysisPage()->ShowPinSignals(PinSignalsOf(g.NodeAt(node)->Element(), pin,
                                                      main_.Library(), draw_->Symbols(),
                                                      main_.Settings().rule));
}

std::optional<std::vector<TXS>> TFChild::AskSources(const std::vector<TXS>& rows)
{
    TFSource dialog(main_.Library(), main_.Settings(), this);
    dialog.Load(rows);
    Prompts().runDialog(dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.Rows();
}

}  // namespace cavora
