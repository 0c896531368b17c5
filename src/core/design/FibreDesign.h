#pragma once
// The automatic design of an optical-fibre distribution network: from the design dialog's
// values to a drawn network of splitters, taps, converters and fibre cables, each converter
// receiving a level inside its window.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/FibreLayout.h"
#include "design/FibreSearch.h"
#include "editor/Placement.h"
#include "library/Library.h"
#include "model/Graph.h"

namespace cavora {

// The design dialog's values.
struct TDesignInput {
    TDesignCounts counts{2, -3, -4};
    double level = 7;        // dBm fed into the network when no source article is chosen
    int source = 0;          // source article, 0 for the user's level
    int converter = 0;       // converter article placed at every unit, 0 for none

    bool operator==(const TDesignInput&) const = default;
};

// The range of the user's level (dBm) and its decimals.
inline constexpr double kDesignLevelMin = -15;
inline constexpr double kDesignLevelMax = 7;
inline constexpr int kDesignLevelDecimals = 2;

// The dialog's "Ok": at least one of risers, floors and units above 1 (their sizes).
bool DesignCountsAccepted(int risers, int floors, int units);

// Why a design cannot start. The messages are DesignErrorMessage's.
enum class TDesignError {
    NoCables,          // "IDsCable" names fewer than two cables
    NoConverter,       // no converter article chosen ("IDsConverter" empty or not in the library)
    InvalidCounts,     // a count outside 1 to 16
    NotAConverter,     // the converter is not an article of "IDsConverter" in the library
    NotASource,        // the source is not an article of "IDsSource" with an optical output
    OriginOutOfRange,  // from the origin the network would leave the drawing's coordinates
    MissingArticles,   // the library lacks articles the network is drawn with (see problems)
};

// What an article is needed for.
enum class TArticleRole {
    Splitter,  // a built-in splitter, of `outputs` outputs
    Tap,       // a built-in tap
    Cable,     // a fibre cable of "IDsCable"
};

// What the library lacks of it.
enum class TArticleLack {
    Missing,        // no such article
    Pins,           // fewer pins than the layout joins (`needed`, the article has `have`)
    OpticalValue,   // no optical value from its input to pin `needed` (for a cable: none at all)
};

struct TArticleProblem {
    int article = 0;
    TArticleRole role = TArticleRole::Splitter;
    int outputs = 0;
    TArticleLack lack = TArticleLack::Missing;
    int needed = 0;
    int have = 0;

    bool operator==(const TArticleProblem&) const = default;
};

struct TDesignRefusal {
    TDesignError error = TDesignError::InvalidCounts;
    int article = 0;                        // NotAConverter, NotASource
    TOriginRange range;                     // OriginOutOfRange: the origins allowed
    std::vector<TArticleProblem> problems;  // MissingArticles, in the order the layout uses them
};
std::string DesignErrorMessage(const TDesignRefusal& refusal);

// The question asked when the search finds no solution, and its title.
inline constexpr const char* kNoSolutionTitle = "Soluzione non trovata";
inline constexpr const char* kDrawAnywayQuestion = "Disegno comunque la rete?";

// Statement 3 of the library: the optical rows of every article.
using TCandidateRows = std::function<std::vector<TDesignCandidateRow>()>;

// The parameters of one run, prepared from the input.
struct TDesignParameters {
    TDesignCounts counts;
    double sourceLevel = 0;  // the user's level, or the source article's optical output
    int sourceOutputs = 0;   // optical outputs of the source article
    int source = 0;
    int converter = 0;
    int cableA = 0;
    int cableB = 0;
    TOpticalGains gains;     // the library's gains of the built-in articles

    // The source's output pin: 2 with one optical output, 3 otherwise.
    int SourcePin() const;
};

// What the program around the design gives it.
struct TDesignContext {
    TCandidateRows rows;           // statement 3
    TPinCountLookup pinCount;      // the library's "N" of an article
    std::string idsSource;         // the "IDsSource" setting
    std::string idsConverter;      // the "IDsConverter" setting
    std::string idsCable;          // the "IDsCable" setting
    TDesignProgress progress;      // may stop the search
    // "Disegno comunque la rete?" (title "Soluzione non trovata"): true for Yes.
    std::function<bool()> drawAnyway;
};

// Checks everything a design drawn at `origin` relies on before anything is drawn: the counts,
// the cables of "IDsCable", the converter and the source, the origin, and the built-in
// splitters and taps the layout uses, with the pins it joins and the optical values the search
// compares. Reads the source's level and outputs and the library's gains.
std::variant<TDesignParameters, TDesignRefusal> PrepareFibreDesign(const TDesignInput& input,
                                                                   TPoint origin,
                                                                   const TDesignContext& context);

// The layout of a prepared design with the search's table, or with the first taps when it
// found none.
TFibreLayoutPlan DesignLayoutPlan(const TDesignParameters& parameters,
                                  const TSolutionTable& table);

enum class TDesignOutcome {
    Drawn,            // found and drawn
    DrawnAnyway,      // not found, drawn with the first taps on request
    NotDrawn,         // not found and not wanted
    Stopped,          // the search was stopped; nothing drawn
    Refused,          // see the error
};

struct TDesignResult {
    TDesignOutcome outcome = TDesignOutcome::NotDrawn;
    TDesignRefusal refusal;  // when refused
};

// The whole design at a world origin: prepare (nothing is drawn when it refuses), search, ask
// when no solution is found, lay out. Records no undo snapshot; the caller repaints.
TDesignResult RunFibreDesign(graph& g, TArticlePinCache& pinCache, const TDesignInput& input,
                             TPoint origin, const TDesignContext& context);

}  // namespace cavora
