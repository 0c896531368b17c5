#pragma once
// What the options dialog shows and what its "Ok" copies into the settings.
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"

namespace cavora {

// The reference-level rules as the dialog lists them; the position is the "Rule" value.
inline constexpr const char* kRuleNames[] = {"Norma EN 50083-7", "Solvera"};
inline constexpr int kRuleCount = static_cast<int>(std::size(kRuleNames));
// The drawing font sizes on offer.
inline constexpr int kFontSizeMin = 4;
inline constexpr int kFontSizeMax = 24;

// The dialog's values. A list without a chosen item gives nothing, and nothing keeps the
// stored setting: a font this screen lacks or a rule this program does not know survives the
// dialog instead of turning into an empty name or -1.
struct TOptionsValues {
    // Generale
    std::optional<int> rule;
    std::optional<int> modulation;
    std::optional<int> cable;
    std::optional<int> cableSKSK;
    std::optional<int> cableSKFC;
    double edgeLength = 0;
    bool edgeConfirm = false;
    int edgeColorStd = 0;
    int edgeColorAlt = 0;
    std::string path;
    bool autoOpen = false;
    bool association = false;
    // Disegno
    bool grid = false;
    bool gridLine = false;
    bool ortho = false;
    bool nodeLabel = false;
    bool edgeLabel = false;
    bool tp = false;
    std::optional<std::string> fontName;
    int fontSize = kFontSizeMin;
    int edgeColorTP = 0;
};

// What the dialog opens with: the settings, the rule only when it is a listed one, the font
// only when it is among `fonts`, and whether the association exists.
TOptionsValues OptionsFromSettings(const TSettings& settings,
                                   const std::vector<std::string>& fonts, bool association);

// "Ok": copies the values into the settings in the dialog's order, applying the association
// between the general values and the drawing values.
void ApplyOptions(TSettings& settings, const TOptionsValues& values,
                  const std::function<void(bool on)>& applyAssociation);

}  // namespace cavora
