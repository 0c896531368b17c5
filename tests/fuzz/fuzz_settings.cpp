// The INI-like settings text on arbitrary bytes: as factory defaults, as the user's values,
// and as a value written into it.
#include <string>

#include "FuzzCheck.h"
#include "app/Settings.h"
#include "app/SettingsText.h"

using namespace cavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input = fuzz::AsText(data, size);

    // What the parser keeps writes out as a text that parses to itself.
    TSettingsText parsed(input);
    const std::string canonical = parsed.Text();
    fuzz::Check(TSettingsText(canonical).Text() == canonical, "settings text does not settle",
                canonical, TSettingsText(canonical).Text());

    // Both layers read from it; the user's text saved from them reads back to the same text.
    TSettings settings;
    LoadSettingsFromLibrary(settings, input);
    for (const std::string* list : {&settings.idsSource, &settings.idsDivisor,
                                    &settings.idsDerivator, &settings.idsConverter,
                                    &settings.idsCable})
        SettingsIdList(*list);
    ReadUserSettings(settings, input);
    const std::string saved = UserSettingsText(settings);
    TSettings back;
    ReadUserSettings(back, saved);
    fuzz::Check(UserSettingsText(back) == saved, "saved settings read back differently", saved,
                UserSettingsText(back));

    // A value cannot forge lines: it is kept up to its first line break.
    parsed.WriteString("General", "Path", input);
    const std::string expected(input.substr(0, input.find_first_of("\r\n")));
    const std::string text = parsed.Text();
    fuzz::Check(TSettingsText(text).ReadString("General", "Path", "?") == expected,
                "a written value reads back differently", text, expected);
    return 0;
}
