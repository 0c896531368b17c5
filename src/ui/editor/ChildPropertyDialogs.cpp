// The properties and replace dialogs of the document window.
#include "ui/editor/ChildWindow.h"

namespace cavora {

std::optional<TPropertiesAnswer> TFChild::AskProperties(const TPropertiesRequest&)
{
    return std::nullopt;
}

std::optional<TReplaceChoice> TFChild::AskReplacement(int)
{
    return std::nullopt;
}

}  // namespace cavora
