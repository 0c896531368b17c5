// The signals of a pin in the document window: the analysis page's list of the pin pointed at,
// and the source editor of a free or source pin.
#include "ui/editor/ChildWindow.h"

namespace cavora {

void TFChild::ShowPinSignals(int, int)
{
    // The analysis page lists a pin's signals once its signal list is built; until then the
    // page keeps showing the figures of the run.
}

std::optional<std::vector<TXS>> TFChild::AskSources(const std::vector<TXS>&)
{
    // The source editor is not built yet: a free pin opens nothing.
    return std::nullopt;
}

}  // namespace cavora
