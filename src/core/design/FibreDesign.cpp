/*
 * Turns the design dialog's values either into checked parameters and a drawn network or into a
 * refusal with its message. The preparation checks the counts, the cable list, the converter, the
 * source and the origin in that order, and stops at the first failure. It then reads the library's
 * splitters, taps and cables through TArticleCheck, which gathers every shortfall before refusing,
 * so one refusal lists them all. A run prepares, searches and lays the network out with the found
 * table, or with the first taps when no solution is found and the user agrees. Nothing is drawn
 * unless the preparation succeeds.
 */
#include "design/FibreDesign.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "app/Settings.h"
#include "design/FibreTables.h"

namespace cavora {

bool DesignCountsAccepted(int risers, int floors, int units)
{
    return risers + floors + units != 3;
}

namespace {

constexpr const char* kRefused = "Autocomposizione non possibile: ";

// One line per library problem: the article number, what it is needed as, then what it lacks. For
// example, article 12 needed as a 4-output splitter, with 3 pins where 5 are joined, reads "12
// partitore ottico a 4 uscite: ha 3 terminali, ne servono 5".
std::string ArticleText(const TArticleProblem& p)
{
    std::string what;
    switch (p.role) {
    case TArticleRole::Splitter:
        what = "partitore ottico a " + std::to_string(p.outputs) + " uscite";
        break;
    case TArticleRole::Tap: what = "derivatore ottico"; break;
    case TArticleRole::Cable: what = "cavo in fibra ottica (IDsCable)"; break;
    }
    std::string line = std::to_string(p.article) + " " + what + ": ";
    switch (p.lack) {
    case TArticleLack::Missing: return line + "non presente nella libreria";
    case TArticleLack::Pins:
        return line + "ha " + std::to_string(p.have) + " terminali, ne servono " +
               std::to_string(p.needed);
    case TArticleLack::OpticalValue:
        // A cable's problem names no pin, since CheckCable leaves `needed` at 0, so it gets its
        // own text.
        if (p.role == TArticleRole::Cable) return line + "non ha attenuazione ottica";
        return line + "manca il valore ottico dal terminale 1 al " + std::to_string(p.needed);
    }
    return line;
}

}  // namespace

std::string DesignErrorMessage(const TDesignRefusal& refusal)
{
    const std::string article = std::to_string(refusal.article);
    switch (refusal.error) {
    case TDesignError::NoCables:
        return std::string(kRefused) +
               "le impostazioni della libreria non indicano i due cavi in fibra ottica da "
               "usare (IDsCable).";
    case TDesignError::NoConverter:
        return std::string(kRefused) +
               "nessun convertitore ottico disponibile. Le impostazioni della libreria "
               "(IDsConverter) devono indicare almeno un convertitore presente nella libreria.";
    // InvalidCounts leaves the switch, so its message is the one after it, which also serves any
    // error value not listed here.
    case TDesignError::InvalidCounts: break;
    case TDesignError::NotAConverter:
        return std::string(kRefused) + "l'articolo " + article +
               " non è un convertitore ottico. Scegliere un convertitore indicato nelle "
               "impostazioni della libreria (IDsConverter) e presente nella libreria.";
    case TDesignError::NotASource:
        return std::string(kRefused) + "l'articolo " + article +
               " non è una sorgente ottica. Scegliere una sorgente indicata nelle impostazioni "
               "della libreria (IDsSource), presente nella libreria e con un'uscita ottica.";
    case TDesignError::OriginOutOfRange: {
        const TOriginRange& r = refusal.range;
        // The message gives the allowed X and Y bounds, so the user can pick a point that fits.
        return std::string(kRefused) +
               "da questo punto la rete uscirebbe dal campo delle coordinate del disegno. "
               "Scegliere un punto con X da " +
               std::to_string(r.low.x) + " a " + std::to_string(r.high.x) + " e Y da " +
               std::to_string(r.low.y) + " a " + std::to_string(r.high.y) + ".";
    }
    case TDesignError::MissingArticles: {
        std::string text = std::string(kRefused) +
                           "alla libreria mancano articoli con cui la rete viene disegnata:";
        // Each problem goes on its own line, prefixed with "- ", in the order the check recorded
        // it.
        for (const TArticleProblem& p : refusal.problems) text += "\n- " + ArticleText(p);
        return text +
               "\nAggiungere questi articoli alla libreria, o usare una libreria che li "
               "contenga.";
    }
    }
    return std::string(kRefused) + "montanti, livelli e unità devono essere da 1 a 16.";
}

int TDesignParameters::SourcePin() const
{
    return sourceOutputs == 1 ? 2 : 3;
}

namespace {

// The setting's text is parsed anew on each call.
bool Listed(std::string_view ids, int article)
{
    const std::vector<int> list = SettingsIdList(ids);
    return std::find(list.begin(), list.end(), article) != list.end();
}

// The library's articles and their optical values, as the check reads them.
class TArticleCheck {
public:
    // The rows are keyed by article ID and C. Because map::emplace keeps an existing key, a later
    // duplicate row is ignored.
    TArticleCheck(const TDesignContext& context, std::vector<TDesignCandidateRow> rows)
        : context_(context)
    {
        // An article's value to a pin is its first row for that pin.
        for (const TDesignCandidateRow& row : rows)
            values_.emplace(std::pair(row.ID, row.C), row.V1);
    }

    std::optional<int> Pins(int article) const
    {
        // Without a pin-count lookup, every article reads as absent from the library.
        return context_.pinCount ? context_.pinCount(article) : std::nullopt;
    }

    std::optional<double> Value(int article, int pin) const
    {
        const auto it = values_.find({article, pin});
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    // The pins the article has an optical value to.
    int ValueCount(int article) const
    {
        int n = 0;
        // Keys sort by article, then pin, so lower_bound at (article, INT_MIN) lands on the
        // article's first entry. Counting stops when the article changes: entries (5,1), (5,3) and
        // (6,1) give 2 for article 5.
        for (auto it = values_.lower_bound({article, std::numeric_limits<int>::min()});
             it != values_.end() && it->first.first == article; ++it)
            ++n;
        return n;
    }

    // The gains from pin 1 to the pins first ... last of a built-in article with at least
    // `last` pins; a problem recorded and nothing returned when the library falls short.
    std::optional<std::vector<double>> Gains(int article, TArticleRole role, int outputs,
                                             int first, int last)
    {
        // The problem starts as Missing and is refined as the check gets further. The first
        // missing pin value ends the check, so a call records at most one problem.
        TArticleProblem p{article, role, outputs, TArticleLack::Missing, 0, 0};
        const std::optional<int> pins = Pins(article);
        if (!pins) return Fail(p);
        if (*pins < last) {
            p.lack = TArticleLack::Pins;
            p.needed = last;
            p.have = *pins;
            return Fail(p);
        }
        std::vector<double> gains;
        for (int pin = first; pin <= last; ++pin) {
            const std::optional<double> v = Value(article, pin);
            if (!v) {
                p.lack = TArticleLack::OpticalValue;
                p.needed = pin;
                return Fail(p);
            }
            gains.push_back(*v);
        }
        return gains;
    }

    // A cable needs only to exist and to have an optical value to some pin; no gains are read from
    // it.
    void CheckCable(int article)
    {
        TArticleProblem p{article, TArticleRole::Cable, 0, TArticleLack::Missing, 0, 0};
        if (!Pins(article)) {
            Fail(p);
        } else if (ValueCount(article) == 0) {
            p.lack = TArticleLack::OpticalValue;
            Fail(p);
        }
    }

    std::vector<TArticleProblem> problems;

private:
    // A problem equal in every field is kept once: with cable A equal to cable B, a shortfall is
    // listed once. The nullopt return lets Gains write `return Fail(p)`.
    std::nullopt_t Fail(const TArticleProblem& p)
    {
        if (std::find(problems.begin(), problems.end(), p) == problems.end())
            problems.push_back(p);
        return std::nullopt;
    }

    // Held by reference, so the check must not outlive the context it was built from.
    const TDesignContext& context_;
    std::map<std::pair<int, int>, double> values_;
};

// The splitter sizes the trees of these counts are built from.
std::vector<int> SplitterSizes(const TDesignCounts& counts)
{
    // Sizes come in ascending order, each at most once, thanks to the break. Counts below
    // kMinSplitterOutputs, such as single or cascaded counts, add no size.
    std::vector<int> sizes;
    for (int outputs = kMinSplitterOutputs; outputs <= kMaxSplitterOutputs; ++outputs) {
        for (const int c : {counts.risers, counts.floors, counts.units}) {
            if (c >= kMinSplitterOutputs && TreeUses(*BestTree(c), outputs)) {
                sizes.push_back(outputs);
                break;
            }
        }
    }
    return sizes;
}

TDesignRefusal Refusal(TDesignError error, int article = 0)
{
    TDesignRefusal r;
    r.error = error;
    r.article = article;
    return r;
}

}  // namespace

std::variant<TDesignParameters, TDesignRefusal> PrepareFibreDesign(const TDesignInput& input,
                                                                   TPoint origin,
                                                                   const TDesignContext& context)
{
    // Counts come first because the origin range and the splitter sizes below are derived from
    // them.
    if (!ValidDesignCounts(input.counts)) return Refusal(TDesignError::InvalidCounts);
    const std::vector<int> cables = SettingsIdList(context.idsCable);
    // The first two ids become cables A and B; any further ids are ignored.
    if (cables.size() < 2) return Refusal(TDesignError::NoCables);
    if (input.converter == 0) return Refusal(TDesignError::NoConverter);

    // Without the rows callback, the library holds no optical values, so every value check below
    // fails.
    TArticleCheck library(context,
                          context.rows ? context.rows() : std::vector<TDesignCandidateRow>{});
    // The analysis checks the window of the articles "IDsConverter" names: a converter is one
    // of those, with the pin the fibre comes in on.
    const std::optional<int> converterPins = library.Pins(input.converter);
    // The converter must be listed in "IDsConverter", known to the library, and have at least the
    // input pin the fibre is joined to.
    if (!Listed(context.idsConverter, input.converter) || !converterPins ||
        *converterPins < kConverterInputPin)
        return Refusal(TDesignError::NotAConverter, input.converter);

    TDesignParameters p;
    p.counts = input.counts;
    p.sourceLevel = input.level;
    p.source = input.source;
    p.converter = input.converter;
    p.cableA = cables[0];
    p.cableB = cables[1];
    // With no source article, the dialog's level, copied above, stays the network's level.
    if (input.source != 0) {
        // One optical output per pin with an optical value; the light leaves by the pin the
        // layout joins, whose value is the network's level.
        p.sourceOutputs = library.ValueCount(input.source);
        const std::optional<int> pins = library.Pins(input.source);
        const std::optional<double> level = library.Value(input.source, p.SourcePin());
        if (!Listed(context.idsSource, input.source) || p.sourceOutputs == 0 || !pins ||
            *pins < p.SourcePin() || !level)
            return Refusal(TDesignError::NotASource, input.source);
        // The source article's value on that pin replaces the dialog's level.
        p.sourceLevel = *level;
    }

    // The range depends on whether a source is drawn, because the source sits above the network
    // and widens its extent.
    const TOriginRange range = FibreOriginRange(input.counts, input.source != 0);
    if (!range.Holds(origin)) {
        TDesignRefusal r = Refusal(TDesignError::OriginOutOfRange);
        r.range = range;
        return r;
    }

    // A splitter that falls short does not stop the loop, so every shortfall is recorded. Each
    // size's gains go to slot outputs - kMinSplitterOutputs.
    for (const int outputs : SplitterSizes(input.counts)) {
        const int lastPin = kSplitterFirstOutputPin + outputs - 1;
        if (auto gains = library.Gains(SplitterKind(outputs).article, TArticleRole::Splitter,
                                       outputs, kSplitterFirstOutputPin, lastPin))
            p.gains.splitter[static_cast<size_t>(outputs - kMinSplitterOutputs)] = *gains;
    }
    // Taps are checked only when floors or units are cascades, that is, counts of -2 or below.
    if (input.counts.floors <= -2 || input.counts.units <= -2) {
        for (size_t t = 0; t < kTapArticles.size(); ++t) {
            if (auto gains = library.Gains(kTapArticles[t], TArticleRole::Tap, 0, kTapThroughPin,
                                           kTapOutputPin)) {
                // Gains reads the pins from kTapThroughPin to kTapOutputPin in order, so [0] is
                // the through pin's value and [1] is taken as the tap output's.
                p.gains.through[t] = (*gains)[0];
                p.gains.tap[t] = (*gains)[1];
            }
        }
    }
    // Cables are checked last, so problems are listed as splitters, then taps, then cables.
    library.CheckCable(p.cableA);
    library.CheckCable(p.cableB);
    if (!library.problems.empty()) {
        TDesignRefusal r = Refusal(TDesignError::MissingArticles);
        // Moving is possible because the check is not used after this point.
        r.problems = std::move(library.problems);
        return r;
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
    // The source pin follows from sourceOutputs, which the preparation set from the source
    // article.
    plan.sourcePin = parameters.SourcePin();
    return plan;
}

TDesignResult RunFibreDesign(graph& g, TArticlePinCache& pinCache, const TDesignInput& input,
                             TPoint origin, const TDesignContext& context)
{
    TDesignResult result;
    const auto prepared = PrepareFibreDesign(input, origin, context);
    // A refusal returns before any search or drawing.
    if (const auto* refusal = std::get_if<TDesignRefusal>(&prepared)) {
        result.outcome = TDesignOutcome::Refused;
        result.refusal = *refusal;
        return result;
    }
    const TDesignParameters& p = std::get<TDesignParameters>(prepared);

    // The search uses the level chosen in preparation: the source article's value or the dialog's
    // level.
    const TSearchResult search =
        SearchFibreDesign(p.counts, p.sourceLevel, p.gains, context.progress);
    switch (search.outcome) {
    case TSearchOutcome::Stopped:
        result.outcome = TDesignOutcome::Stopped;
        return result;
    case TSearchOutcome::Found:
        // The layout checks the table and the origin again and throws when they do not fit.
        LayOutFibreNetwork(g, pinCache, DesignLayoutPlan(p, search.table), origin);
        result.outcome = TDesignOutcome::Drawn;
        return result;
    case TSearchOutcome::NotFound:
        break;
    }
    // Without a drawAnyway callback, the answer counts as No.
    if (!context.drawAnyway || !context.drawAnyway()) {
        result.outcome = TDesignOutcome::NotDrawn;
        return result;
    }
    // FirstTaps builds a table shaped to the counts, so the layout accepts it.
    LayOutFibreNetwork(g, pinCache, DesignLayoutPlan(p, TSolutionTable::FirstTaps(p.counts)),
                       origin);
    result.outcome = TDesignOutcome::DrawnAnyway;
    return result;
}

}  // namespace cavora
