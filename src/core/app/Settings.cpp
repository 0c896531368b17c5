/*
 * Loads and saves TSettings through tables pairing each section and key with a member pointer, so
 * reading and writing walk a table instead of naming each field. Library loading resets to
 * defaults and reads General, Draw and Wizard keys; user loading reads General and Draw over
 * whatever is already there, so it must come after LoadSettingsFromLibrary for the layers to
 * stack. Saving writes only kSaveKeys, and each load ends by pushing the pen width through
 * SetEdgePenWidthSetting.
 */
#include "app/Settings.h"

#include <type_traits>
#include <variant>

#include "app/SettingsText.h"
#include "model/Elements.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

using TField = std::variant<int TSettings::*, bool TSettings::*, double TSettings::*,
                            std::string TSettings::*>;

// One stored setting: its section, its key name and the member it maps to; the variant's
// alternative decides which typed reader and writer are used.
struct TKey {
    const char* section;
    const char* key;
    TField field;
};

constexpr const char* kGeneral = "General";
constexpr const char* kDraw = "Draw";
constexpr const char* kWizard = "Wizard";

// General and Draw in their reading order.
const TKey kReadKeys[] = {
    {kGeneral, "Rule", &TSettings::rule},
    {kGeneral, "Cable", &TSettings::cable},
    {kGeneral, "CableSKSK", &TSettings::cableSKSK},
    {kGeneral, "CableSKFC", &TSettings::cableSKFC},
    {kGeneral, "Edge_ColorStd", &TSettings::edgeColorStd},
    {kGeneral, "Edge_ColorAlt", &TSettings::edgeColorAlt},
    {kGeneral, "Edge_ColorTP", &TSettings::edgeColorTP},
    {kGeneral, "Edge_PenWidth", &TSettings::edgePenWidth},
    {kGeneral, "Modulation", &TSettings::modulation},
    {kGeneral, "Edge_Confirm", &TSettings::edgeConfirm},
    {kGeneral, "Edge_Length", &TSettings::edgeLength},
    {kGeneral, "Path", &TSettings::path},
    {kGeneral, "AutoOpen", &TSettings::autoOpen},
    {kDraw, "Grid", &TSettings::grid},
    {kDraw, "GridLine", &TSettings::gridLine},
    {kDraw, "Ortho", &TSettings::ortho},
    {kDraw, "Node_Label", &TSettings::nodeLabel},
    {kDraw, "Edge_Label", &TSettings::edgeLabel},
    {kDraw, "TP", &TSettings::tp},
    {kDraw, "FontName", &TSettings::fontName},
    {kDraw, "FontSize", &TSettings::fontSize},
};

// Kept in the library only.
const TKey kWizardKeys[] = {
    {kWizard, "IDsSource", &TSettings::idsSource},
    {kWizard, "IDsDivisor", &TSettings::idsDivisor},
    {kWizard, "IDsDerivator", &TSettings::idsDerivator},
    {kWizard, "IDsConverter", &TSettings::idsConverter},
    {kWizard, "IDsCable", &TSettings::idsCable},
};

// The user's text, in the order it is written. Edge_PenWidth is left out on purpose: it is
// honoured when found in the user's value but a save drops it.
const TKey kSaveKeys[] = {
    {kGeneral, "Rule", &TSettings::rule},
    {kGeneral, "Cable", &TSettings::cable},
    {kGeneral, "CableSKSK", &TSettings::cableSKSK},
    {kGeneral, "CableSKFC", &TSettings::cableSKFC},
    {kGeneral, "Edge_ColorStd", &TSettings::edgeColorStd},
    {kGeneral, "Edge_ColorAlt", &TSettings::edgeColorAlt},
    {kGeneral, "Edge_ColorTP", &TSettings::edgeColorTP},
    {kGeneral, "Edge_Confirm", &TSettings::edgeConfirm},
    {kGeneral, "Edge_Length", &TSettings::edgeLength},
    {kGeneral, "Modulation", &TSettings::modulation},
    {kGeneral, "Path", &TSettings::path},
    {kGeneral, "AutoOpen", &TSettings::autoOpen},
    {kDraw, "Grid", &TSettings::grid},
    {kDraw, "GridLine", &TSettings::gridLine},
    {kDraw, "Ortho", &TSettings::ortho},
    {kDraw, "Node_Label", &TSettings::nodeLabel},
    {kDraw, "Edge_Label", &TSettings::edgeLabel},
    {kDraw, "TP", &TSettings::tp},
    {kDraw, "FontName", &TSettings::fontName},
    {kDraw, "FontSize", &TSettings::fontSize},
};

// Each key falls back to the setting's current value.
template <size_t N>
void ReadKeys(TSettings& s, const TSettingsText& text, const TKey (&keys)[N])
{
    for (const TKey& k : keys) {
        std::visit(
            [&](auto member) {
                // member is a pointer to a TSettings member and T is that field's type, resolved
                // at compile time for each variant alternative.
                auto& field = s.*member;
                using T = std::decay_t<decltype(field)>;
                // Bools go through ReadBool, so "0" is false and any other integer true; the last
                // branch handles the strings.
                if constexpr (std::is_same_v<T, int>)
                    field = text.ReadInteger(k.section, k.key, field);
                else if constexpr (std::is_same_v<T, bool>)
                    field = text.ReadBool(k.section, k.key, field);
                else if constexpr (std::is_same_v<T, double>)
                    field = text.ReadReal(k.section, k.key, field);
                else
                    field = text.ReadString(k.section, k.key, field);
            },
            k.field);
    }
}

// The settings that live outside TSettings follow every load, so that what was read is what
// is in force.
void ApplyLoaded(const TSettings& s) { SetEdgePenWidthSetting(s.edgePenWidth); }

// Accepts an optional leading minus followed by at least one digit and nothing else; "+5", "" and
// "-" all fail.
bool IsDecimalInteger(std::string_view s)
{
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.empty()) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<std::string> TMemorySettingsStore::ReadValue(const std::string& name)
{
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool TMemorySettingsStore::WriteValue(const std::string& name, const std::string& text)
{
    // Always succeeds; writing the same name again replaces the earlier text.
    values[name] = text;
    return true;
}

void LoadSettingsFromLibrary(TSettings& settings, std::string_view libraryOptions)
{
    // Reset first so nothing from an earlier load or from the user's layer survives into the
    // factory layer.
    settings = TSettings{};
    const TSettingsText text(libraryOptions);
    ReadKeys(settings, text, kReadKeys);
    ReadKeys(settings, text, kWizardKeys);
    ApplyLoaded(settings);
}

void ReadUserSettings(TSettings& settings, std::string_view userOptions)
{
    // ApplyLoaded runs again because the user's text may carry its own Edge_PenWidth.
    ReadKeys(settings, TSettingsText(userOptions), kReadKeys);
    ApplyLoaded(settings);
}

void LoadSettingsFromUser(TSettings& settings, ISettingsStore& store)
{
    // A missing value becomes an empty text, which reads no keys and leaves the settings as they
    // were, apart from reapplying the pen width.
    ReadUserSettings(settings, store.ReadValue(kOptionsValue).value_or(std::string()));
}

std::string UserSettingsText(const TSettings& settings)
{
    TSettingsText text;
    // Walks kSaveKeys into an empty text, so General comes out before Draw with keys in table
    // order, each value in its type's format and reals through FormatReal.
    for (const TKey& k : kSaveKeys) {
        std::visit(
            [&](auto member) {
                const auto& field = settings.*member;
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<T, int>)
                    text.WriteInteger(k.section, k.key, field);
                else if constexpr (std::is_same_v<T, bool>)
                    text.WriteBool(k.section, k.key, field);
                else if constexpr (std::is_same_v<T, double>)
                    text.WriteReal(k.section, k.key, field);
                else
                    text.WriteString(k.section, k.key, field);
            },
            k.field);
    }
    return text.Text();
}

bool SaveSettings(const TSettings& settings, ISettingsStore& store)
{
    return store.WriteValue(kOptionsValue, UserSettingsText(settings));
}

std::vector<int> SettingsIdList(std::string_view list)
{
    std::vector<int> ids;
    size_t pos = 0;
    // Uses <= so an empty list or the empty item after a trailing comma is still visited and then
    // skipped. E.g. "12,15, 31" gives "12", "15" and " 31" trimmed to "31", after which pos
    // becomes 10 and the loop stops.
    while (pos <= list.size()) {
        size_t end = list.find(',', pos);
        if (end == std::string_view::npos) end = list.size();
        std::string_view item = list.substr(pos, end - pos);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        // The check limits items to plain decimal digits before parsing; an item that passes but
        // that TryParseInt still rejects is dropped as well.
        if (IsDecimalInteger(item)) {
            if (const auto v = TryParseInt(item)) ids.push_back(*v);
        }
        pos = end + 1;
    }
    return ids;
}

}  // namespace cavora
