// The small dialogs of the document window: a text, a test point's name, a page's settings.
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"

namespace cavora {

std::optional<std::string> TFChild::AskText(const std::string& text)
{
    const std::optional<QString> answer = Prompts().inputText(
        this, QStringLiteral("Testo..."), true, QString::fromStdString(text));
    if (!answer) return std::nullopt;
    return answer->toStdString();
}

std::optional<std::string> TFChild::AskTestPointName(const std::string& preset)
{
    const std::optional<QString> name = Prompts().inputText(
        this, QStringLiteral("Test Point..."), false, QString::fromStdString(preset));
    if (!name) return std::nullopt;
    return name->toStdString();
}

std::optional<TPageValues> TFChild::AskPage(const TPageValues&)
{
    return std::nullopt;
}

}  // namespace cavora
