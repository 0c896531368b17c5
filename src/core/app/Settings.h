#pragma once
// The program's settings, layered: built-in defaults, then the factory defaults held by the
// library, then the user's own values kept in the per-user store.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cavora {

// Names of the values kept in the per-user store.
inline constexpr const char* kOptionsValue = "Options";
inline constexpr const char* kMruFileValue = "MRUFile";

// Where the user's values live. The desktop program keeps them in QSettings; tests use
// TMemorySettingsStore.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // The text of a value; nothing when it is missing or cannot be read as text.
    virtual std::optional<std::string> ReadValue(const std::string& name) = 0;
    // Replaces the value; false when it could not be stored.
    virtual bool WriteValue(const std::string& name, const std::string& text) = 0;
};

class TMemorySettingsStore : public ISettingsStore {
public:
    std::optional<std::string> ReadValue(const std::string& name) override;
    bool WriteValue(const std::string& name, const std::string& text) override;

    std::map<std::string, std::string> values;
};

// Every setting with its built-in default. Colours are 0x00BBGGRR values.
struct TSettings {
    // [General]
    int rule = 1;            // Rule: 0 the EN 50083-7 levels, otherwise the maker's levels
    int cable = -1;          // Cable: default RF cable article, -1 none
    int cableSKSK = -1;      // CableSKSK: default SK-SK fibre cable
    int cableSKFC = -1;      // CableSKFC: default SK-FC fibre cable
    int edgeColorStd = 32768;     // Edge_ColorStd (green)
    int edgeColorAlt = 16711680;  // Edge_ColorAlt (blue)
    int edgeColorTP = 65280;      // Edge_ColorTP (lime)
    int edgePenWidth = 1;    // Edge_PenWidth: read from both layers, never saved
    int modulation = -1;     // Modulation
    bool edgeConfirm = true; // Edge_Confirm
    double edgeLength = 0;   // Edge_Length, metres
    std::string path;        // Path: projects folder
    bool autoOpen = false;   // AutoOpen
    // [Draw]
    bool grid = true;        // Grid
    bool gridLine = true;    // GridLine: lines (true) or dots
    bool ortho = false;      // Ortho
    bool nodeLabel = true;   // Node_Label
    bool edgeLabel = true;   // Edge_Label
    bool tp = true;          // TP
    std::string fontName = "Arial Narrow";  // FontName
    int fontSize = 12;       // FontSize
    // [Wizard]: comma-separated article IDs, factory layer only
    std::string idsSource;     // IDsSource
    std::string idsDivisor;    // IDsDivisor
    std::string idsDerivator;  // IDsDerivator
    std::string idsConverter;  // IDsConverter
    std::string idsCable;      // IDsCable

    bool operator==(const TSettings&) const = default;
};

// First stage, from the library's tOptions.Options text: every setting back to its built-in
// default, then every General and Draw key and the five Wizard keys read over it.
// Both stages also make Edge_PenWidth the pen width of the cables made from then on.
void LoadSettingsFromLibrary(TSettings& settings, std::string_view libraryOptions);

// Second stage, the user's values: General and Draw keys of the text read over the current
// values; Wizard keys are ignored.
void ReadUserSettings(TSettings& settings, std::string_view userOptions);
// The same from the store's "Options" value; a missing value reads as an empty text.
void LoadSettingsFromUser(TSettings& settings, ISettingsStore& store);

// The text the user's values are saved as: [General] with twelve keys and [Draw] with eight.
// Edge_PenWidth and the Wizard keys are never part of it.
std::string UserSettingsText(const TSettings& settings);
// Stores UserSettingsText as the "Options" value; false when the store refused it.
bool SaveSettings(const TSettings& settings, ISettingsStore& store);

// The IDs of a Wizard list such as "12,15, 31"; items that are not decimal integers are
// skipped.
std::vector<int> SettingsIdList(std::string_view list);

}  // namespace cavora
