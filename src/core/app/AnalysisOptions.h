#pragma once
// The analysis options as the settings give them: the program and the command-line tool both
// take them from here.
#include "analysis/AnalysisRun.h"
#include "app/Settings.h"

namespace cavora {

TAnalysisOptions AnalysisOptionsFromSettings(const TSettings& settings);

}  // namespace cavora
