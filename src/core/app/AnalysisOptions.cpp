/*
 * Copies the analysis rule and the optical converter ids from the settings into analysis options.
 */
#include "app/AnalysisOptions.h"

namespace cavora {

TAnalysisOptions AnalysisOptionsFromSettings(const TSettings& settings)
{
    TAnalysisOptions options;
    options.rule = settings.rule;
    options.converterIds = SettingsIdList(settings.idsConverter);
    return options;
}

}  // namespace cavora
