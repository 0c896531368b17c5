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
    NoCables,       // "IDsCable" names fewer than two cables
    NoConverter,    // no converter article chosen ("IDsConverter" empty or not in the library)
    InvalidCounts,  // a count outside 1 to 16
};
std::string DesignErrorMessage(TDesignError error);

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

    // The source's output pin: 2 with one optical output, 3 otherwise.
    int SourcePin() const;
};

// Checks the input and reads the source's level and outputs (candidate rows are asked only
// when a source article is chosen) and the two cables of "IDsCable".
std::variant<TDesignParameters, TDesignError> PrepareFibreDesign(const TDesignInput& input,
                                                                 std::string_view idsCable,
                                                                 const TCandidateRows& rows);

// The layout of a prepared design with the search's table, or with the first taps when it
// found none.
TFibreLayoutPlan DesignLayoutPlan(const TDesignParameters& parameters,
                                  const TSolutionTable& table);

// What the program around the design gives it.
struct TDesignContext {
    TCandidateRows rows;           // statement 3
    std::string idsCable;          // the "IDsCable" setting
    TDesignProgress progress;      // may stop the search
    // "Disegno comunque la rete?" (title "Soluzione non trovata"): true for Yes.
    std::function<bool()> drawAnyway;
};

enum class TDesignOutcome {
    Drawn,            // found and drawn
    DrawnAnyway,      // not found, drawn with the first taps on request
    NotDrawn,         // not found and not wanted
    Stopped,          // the search was stopped; nothing drawn
    Refused,          // see the error
};

struct TDesignResult {
    TDesignOutcome outcome = TDesignOutcome::NotDrawn;
    TDesignError error = TDesignError::InvalidCounts;  // when refused
};

// The whole design at a world origin: prepare, search, ask when no solution is found, lay
// out. Records no undo snapshot; the caller repaints.
TDesignResult RunFibreDesign(graph& g, TArticlePinCache& pinCache, const TDesignInput& input,
                             TPoint origin, const TDesignContext& context);

}  // namespace cavora
