#pragma once
// The per-user store of the desktop program: QSettings in the platform's native format
// (the registry on Windows, an INI file under the user's config folder elsewhere).
#include <optional>
#include <string>

#include "app/Settings.h"

namespace cavora {

class TQtSettingsStore : public ISettingsStore {
public:
    // Organisation "Brevant", application "Cavora", user scope.
    TQtSettingsStore() = default;

    // Texts are kept as UTF-8 strings. A value that is missing or is not a single text
    // reads as nothing.
    std::optional<std::string> ReadValue(const std::string& name) override;
    // Written through at once, so a crash later does not lose it.
    bool WriteValue(const std::string& name, const std::string& text) override;
};

}  // namespace cavora
