/*
 * Moves the settings into the options dialog's values and back. OptionsFromSettings leaves rule
 * and fontName empty when the stored value is not one the dialog lists, and ApplyOptions skips
 * every empty optional, so such a value survives a round trip unchanged. The association is not a
 * setting: it comes in as a flag and goes out only through the callback.
 */
#include "app/OptionsValues.h"

#include <algorithm>

namespace cavora {
namespace {

// Overwrites the setting only when the dialog produced a value; an empty optional keeps the stored
// one.
template <typename T>
void Keep(T& setting, const std::optional<T>& chosen)
{
    if (chosen) setting = *chosen;
}

}  // namespace

TOptionsValues OptionsFromSettings(const TSettings& settings,
                                   const std::vector<std::string>& fonts, bool association)
{
    TOptionsValues v;
    // A rule outside 0..kRuleCount-1, e.g. 5 with two listed rules, leaves v.rule empty so the
    // dialog selects nothing.
    if (settings.rule >= 0 && settings.rule < kRuleCount) v.rule = settings.rule;
    v.modulation = settings.modulation;
    v.cable = settings.cable;
    v.cableSKSK = settings.cableSKSK;
    v.cableSKFC = settings.cableSKFC;
    v.edgeLength = settings.edgeLength;
    v.edgeConfirm = settings.edgeConfirm;
    v.edgeColorStd = settings.edgeColorStd;
    v.edgeColorAlt = settings.edgeColorAlt;
    v.path = settings.path;
    v.autoOpen = settings.autoOpen;
    v.association = association;
    v.grid = settings.grid;
    v.gridLine = settings.gridLine;
    v.ortho = settings.ortho;
    v.nodeLabel = settings.nodeLabel;
    v.edgeLabel = settings.edgeLabel;
    v.tp = settings.tp;
    if (std::find(fonts.begin(), fonts.end(), settings.fontName) != fonts.end())
        v.fontName = settings.fontName;
    v.fontSize = settings.fontSize;
    v.edgeColorTP = settings.edgeColorTP;
    return v;
}

void ApplyOptions(TSettings& settings, const TOptionsValues& values,
                  const std::function<void(bool on)>& applyAssociation)
{
    Keep(settings.rule, values.rule);
    Keep(settings.modulation, values.modulation);
    Keep(settings.cable, values.cable);
    Keep(settings.cableSKSK, values.cableSKSK);
    Keep(settings.cableSKFC, values.cableSKFC);
    settings.edgeLength = values.edgeLength;
    settings.edgeConfirm = values.edgeConfirm;
    settings.edgeColorStd = values.edgeColorStd;
    settings.edgeColorAlt = values.edgeColorAlt;
    settings.path = values.path;
    settings.autoOpen = values.autoOpen;
    // A null callback skips the association; it runs between autoOpen and grid, following the
    // dialog's order.
    if (applyAssociation) applyAssociation(values.association);
    settings.grid = values.grid;
    settings.gridLine = values.gridLine;
    settings.ortho = values.ortho;
    settings.nodeLabel = values.nodeLabel;
    settings.edgeLabel = values.edgeLabel;
    settings.tp = values.tp;
    Keep(settings.fontName, values.fontName);
    settings.fontSize = values.fontSize;
    settings.edgeColorTP = values.edgeColorTP;
}

}  // namespace cavora
