#pragma once
// One analysis run over a document's network: signals carried from every source to every
// pin, limits and overloads marked, the network's figures totalled.
#include <functional>
#include <string>
#include <vector>

#include "analysis/Response.h"
#include "model/Graph.h"

namespace cavora {

struct TAnalysisFigures {
    int components = 0;
    int connections = 0;
    int sources = 0;
    int loads = 0;        // free pins that need a termination load
    double length = 0;    // metres of cable
    double absorption = 0;  // mA
};

struct TAnalysisOptions {
    int rule = 1;                   // 0: limits of the standard, otherwise the maker's
    std::vector<int> converterIds;  // optical converters, checked for their input window
};

// Progress of a run: Start(maximum), then Step() per component visit and evaluation.
struct TAnalysisProgress {
    std::function<void(int maximum)> start;
    std::function<void(int position)> position;
    std::function<void()> finish;
};

struct TAnalysisResult {
    bool ran = false;  // false when the network has no source: nothing changed
    TAnalysisFigures figures;
    int clashes = 0;
    int overloads = 0;
    std::vector<std::string> messages;  // to show, in order
};

inline constexpr const char* kNoSourceMessage = "Nessuna sorgente nella rete...";
inline constexpr const char* kClashMessage = "Duplicazione frequenze...";

TAnalysisResult RunAnalysis(graph& g, IAnalysisLibrary& library, const TAnalysisOptions& options,
                            const TAnalysisProgress& progress = {});

// The analysis results of a document and whether they are out of date.
struct TDocumentAnalysis {
    bool stale = true;
    // Runs the analysis; the document stays stale when the network has no source.
    TAnalysisResult Run(graph& g, IAnalysisLibrary& library, const TAnalysisOptions& options,
                        const TAnalysisProgress& progress = {});
};

}  // namespace cavora
