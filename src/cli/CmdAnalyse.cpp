// cavora-cli analyse FILE [--library DB] [--rule N] [--json]: runs the network analysis.
#include <iostream>

#include "CliDocument.h"
#include "CliLibrary.h"
#include "Commands.h"
#include "Json.h"
#include "analysis/AnalysisRun.h"
#include "app/AnalysisOptions.h"
#include "text/NumberFormat.h"

namespace cavora::cli {
namespace {

// Levels and frequencies as the program shows them: two decimals with the comma.
constexpr int kShownDecimals = 2;

// readProblems: what the reader counted ("Graph Error: N"), 0 for a clean reading.
void PrintJson(std::ostream& out, graph& g, const TAnalysisResult& r, bool stale, int readProblems)
{
    // Builds the JSON by hand in this order: figures, counters, warnings, then nodes with their
    // pins and their signals. Aliases and warnings go through JsonString.
    const TAnalysisFigures& f = r.figures;
    out << "{\"figures\": {\"components\": " << f.components << ", \"connections\": "
        << f.connections << ", \"sources\": " << f.sources << ", \"loads\": " << f.loads
        << ", \"length\": " << JsonNumber(f.length) << ", \"absorption\": "
        << JsonNumber(f.absorption) << "},\n";
    out << " \"clashes\": " << r.clashes << ", \"overloads\": " << r.overloads
        << ", \"stale\": " << (stale ? "true" : "false") << ", \"readProblems\": " << readProblems
        << ",\n \"warnings\": [";
    for (size_t i = 0; i < r.messages.size(); ++i)
        out << (i ? ", " : "") << JsonString(r.messages[i]);
    out << "],\n \"nodes\": [";
    // Graph nodes run from 1 to NodeCount. Only the first entry has no leading comma, so n > 1
    // picks the separator.
    for (int n = 1; n <= g.NodeCount(); ++n) {
        const TGDNode& el = g.NodeAt(n)->Element();
        out << (n > 1 ? ",\n  " : "\n  ") << "{\"node\": " << n << ", \"type\": " << el.type
            << ", \"id\": " << el.id << ", \"overload\": " << (el.overload != 0 ? 1 : 0)
            << ", \"pins\": [";
        for (size_t p = 0; p < el.pins.size(); ++p) {
            const TPin& pin = el.pins[p];
            // Pins are shown 1-based: index p is written as pin p + 1.
            out << (p ? ", " : "") << "{\"pin\": " << p + 1 << ", \"state\": " << pin.state
                << ", \"mark\": " << pin.mark << ", \"signals\": [";
            for (size_t s = 0; s < pin.signals.size(); ++s) {
                const TXS& x = pin.signals[s];
                out << (s ? ", " : "") << "{\"f\": " << JsonNumber(x.f) << ", \"l\": "
                    << JsonNumber(x.l) << ", \"source\": " << x.source << ", \"m\": " << x.m
                    << ", \"alias\": " << JsonString(x.alias.str())
                    << ", \"user\": " << (x.user ? "true" : "false")
                    << ", \"out\": " << (x.out ? "true" : "false") << "}";
            }
            out << "]}";
        }
        out << "]}";
    }
    out << "\n ]}\n";
}

void PrintPlain(std::ostream& out, graph& g, const TAnalysisResult& r, TLibrary& library)
{
    const TAnalysisFigures& f = r.figures;
    out << "Componenti: " << f.components << "\n"
        << "Collegamenti: " << f.connections << "\n"
        << "Sorgenti: " << f.sources << "\n"
        << "Carichi richiesti: " << f.loads << "\n"
        << "Lunghezza totale (m): " << FormatReal(f.length) << "\n"
        << "Assorbimento totale (mA): " << FormatReal(f.absorption) << "\n";
    for (const std::string& m : r.messages) out << "Avviso: " << m << "\n";
    // Every test point: the signals at the pin its link starts from.
    for (int n = 1; n <= g.EdgeCount(); ++n) {
        const edge* e = g.EdgeAt(n);
        const TGDEdge& link = e->Element();
        const TGDNode& point = e->to->Element();
        // Links into any other pin, or into nodes of other types, are skipped.
        if (link.toPin != 0 || point.type != kNodeTestPoint) continue;
        const TGDNode& component = e->from->Element();
        out << "\n" << point.text << " (" << library.ArticleName(component.id).value_or("?")
            << ", pin " << link.fromPin << "):\n";
        // The heading is already printed, so an out-of-range pin leaves it with no signal lines.
        // For example, fromPin 3 on a two-pin component prints only the heading.
        if (link.fromPin < 1 || link.fromPin > static_cast<int>(component.pins.size())) continue;
        for (const TXS& x : component.pins[static_cast<size_t>(link.fromPin - 1)].signals) {
            const std::string caption =
                x.f == -1 ? std::string("Frequenza Ottica")
                          : library.ChannelNameByFrequency(x.f).value_or("?") + " (" +
                                FormatFixed(x.f, kShownDecimals) + ")";
            out << "  " << caption << "\t" << FormatFixed(x.l, kShownDecimals) << (x.out ? "\tfuori limiti" : "")
                << "\n";
        }
    }
}

int Analyse(const std::vector<std::string>& args)
{
    std::string file, libraryPath;
    std::optional<int> rule;
    bool json = false;
    // FILE may come before or after the options. A second bare word, --library or --rule with no
    // value following, or any other dash word is a usage error.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if ((a == "--library" || a == "--rule") && i + 1 < args.size()) {
            if (a == "--library") {
                libraryPath = args[++i];
            } else {
                rule = TryParseInt(args[++i]);
                // After the ++i, args[i] is the rejected value rather than "--rule".
                if (!rule) throw EUsageError("regola non valida: " + args[i]);
            }
        } else if (!a.empty() && a[0] != '-' && file.empty()) {
            file = a;
        } else {
            throw EUsageError(UnexpectedArgument(a));
        }
    }
    if (file.empty()) throw EUsageError("");

    TLibrary library;
    // The library is opened first because the settings and the document context both read from it.
    if (const int status = OpenCommandLibrary(libraryPath, library); status != kExitOk) return status;
    TSettings settings;
    LoadSettingsFromLibrary(settings, library.Options());

    TDocument document(CliDocumentContext(&library));
    const int reading = OpenCliDocument(document, file);
    // Stopped and unreadable readings end here with their own status. A reading with problems goes
    // on to the analysis.
    if (!WorkOnReading(reading)) return reading;
    graph& g = document.Graph();

    TAnalysisOptions options = AnalysisOptionsFromSettings(settings);
    // --rule overrides the rule taken from the library's settings.
    if (rule) options.rule = *rule;
    TLibraryAnalysis data(library);
    const TAnalysisResult result = document.analysis.Run(g, data, options);

    // Straight to the output: with long aliases the JSON text is far larger than the network.
    if (json) PrintJson(std::cout, g, result, document.analysis.stale, document.ReadProblems());
    else PrintPlain(std::cout, g, result, library);
    std::cout.flush();
    // A failed write to standard output gives kExitUnreadable. Otherwise the reading status is
    // returned, so problems found while reading still show up as kExitReadProblems.
    return std::cout ? reading : kExitUnreadable;
}

// Registers the command during static initialisation, with the line shown in the general usage.
const TCliRegistrar kRegistrar(
    "analyse", "analyse FILE [--library DB] [--rule N] [--json]   analisi della rete", Analyse);

}  // namespace
}  // namespace cavora::cli
