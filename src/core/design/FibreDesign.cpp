#include "design/FibreDesign.h"

#include <cstdlib>

#include "app/Settings.h"

namespace cavora {

bool DesignCountsAccepted(int risers, int floors, int units)
{
    return risers + floors + units != 3;
}

std::string DesignErrorMessage(TDesignError error)
{
    switch (error) {
    case TDesignError::NoCables:
        return "Autocomposizione non possibile: le impostazioni della libreria non indicano "
               "i due cavi in fibra ottica da usare (IDsCable).";
    case TDesignError::NoConverter:
        return "Autocomposizione non possibile: nessun convertitore ottico disponibile. Le "
               "impostazioni della libreria (IDsConverter) devono indicare almeno un "
               "convertitore presente nella libreria.";
    case TDesignError::InvalidCounts:
        break;
    }
    return "Autocomposizione non possibile: montanti, livelli e unità devono essere da 1 a 16.";
}

int TDesignParameters::SourcePin() const
{
    return sourceOutputs == 1 ? 2 : 3;
}

std::variant<TDesignParameters, TDesignError> PrepareFibreDesign(const TDesignInput& input,
                                                                 std::string_view idsCable,
                                                                 const TCandidateRows& rows)
{
    if (!ValidDesignCounts(input.counts)) return TDesignError::InvalidCounts;
    const std::vector<int> cables = SettingsIdList(idsCable);
    if (cables.size() < 2) return TDesignError::NoCables;
    if (input.converter == 0) return TDesignError::NoConverter;

    TDesignParameters p;
    p.counts = input.counts;
    p.sourceLevel = input.level;
    p.source = input.source;
    p.converter = input.converter;
    p.cableA = cables[0];
    p.cableB = cables[1];
    if (input.source != 0 && rows) {
        // Rows come by output pin: the level is that of the highest one.
        for (const TDesignCandidateRow& row : rows()) {
            if (row.ID != input.source) continue;
            ++p.sourceOutputs;
            p.sourceLevel = row.V1;
        }
    }
    return p;
}

TFibreLayoutPlan DesignLayoutPlan(const TDesignParameters& parameters,
                                  const TSolutionTable& table)
{
    TFibreLayoutPlan plan;
    plan.counts = parameters.counts;
    plan.table = table;
    plan.converter = parameters.converter;
    plan.cableA = parameters.cableA;
    plan.cableB = parameters.cableB;
    plan.source = parameters.source;
    plan.sourcePin = parameters.SourcePin();
    return plan;
}

TDesignResult RunFibreDesign(graph& g, TArticlePinCache& pinCache, const TDesignInput& input,
                             TPoint origin, const TDesignContext& context)
{
    TDesignResult result;
    const auto prepared = PrepareFibreDesign(input, context.idsCable, context.rows);
    if (const auto* error = std::get_if<TDesignError>(&prepared)) {
        result.outcome = TDesignOutcome::Refused;
        result.error = *error;
        return result;
    }
    const TDesignParameters& p = std::get<TDesignParameters>(prepared);

    const TSearchResult search = SearchFibreDesign(p.counts, p.sourceLevel, context.progress);
    switch (search.outcome) {
    case TSearchOutcome::Stopped:
        result.outcome = TDesignOutcome::Stopped;
        return result;
    case TSearchOutcome::Found:
        LayOutFibreNetwork(g, pinCache, DesignLayoutPlan(p, search.table), origin);
        result.outcome = TDesignOutcome::Drawn;
        return result;
    case TSearchOutcome::NotFound:
        break;
    }
    if (!context.drawAnyway || !context.drawAnyway()) {
        result.outcome = TDesignOutcome::NotDrawn;
        return result;
    }
    LayOutFibreNetwork(g, pinCache, DesignLayoutPlan(p, TSolutionTable::FirstTaps(p.counts)),
                       origin);
    result.outcome = TDesignOutcome::DrawnAnyway;
    return result;
}

}  // namespace cavora
