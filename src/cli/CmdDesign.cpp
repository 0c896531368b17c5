// cavora-cli design: composes a fibre network as the design dialog does and writes it as a
// document.
#include <cstdlib>
#include <iostream>
#include <optional>

#include "CliLibrary.h"
#include "Commands.h"
#include "app/Settings.h"
#include "design/FibreDesign.h"
#include "editor/Painter.h"
#include "model/DocumentText.h"
#include "model/TextFile.h"
#include "symbols/Draw.h"
#include "symbols/SymbolSource.h"
#include "text/NumberFormat.h"

namespace cavora::cli {
namespace {

// Printed by Usage after any reason.
constexpr const char* kUsage =
    "uso: cavora-cli design --risers M --floors L --units U [--level S | --source ID] "
    "[--converter ID] [--at X,Y] [--draw-anyway] [--library DB] -o OUT.kvx\n";
// Nothing drawn: no solution without --draw-anyway, or settings the design cannot use.
constexpr int kExitNotDrawn = kExitNegative;

// Returns kExitUsage so each check in Design can return the result directly.
int Usage(const std::string& why)
{
    if (!why.empty()) std::cerr << why << "\n";
    std::cerr << kUsage;
    return kExitUsage;
}

// A count of 1 to 16, signed where the dimension may be in cascade.
std::optional<int> ParseCount(const std::string& text, bool signedCount)
{
    // Only the magnitude is range-checked; the sign survives when allowed. For example, "-3" is
    // kept as -3 for --floors but refused for --risers.
    const std::optional<int> n = TryParseInt(text);
    if (!n) return std::nullopt;
    const int size = std::abs(*n);
    if (size < kMinDesignCount || size > kMaxDesignCount || (!signedCount && *n < 0))
        return std::nullopt;
    return n;
}

// The program's decimal comma, or the point a shell user is likely to type.
std::optional<double> ParseLevel(std::string text)
{
    // Points become commas only when the text has no comma at all. So "-3.5" becomes "-3,5", while
    // "1.000,5" is left as typed.
    if (text.find(',') == std::string::npos)
        for (char& c : text)
            if (c == '.') c = ',';
    return TryParseReal(text);
}

std::optional<TPoint> ParsePoint(const std::string& text)
{
    // Splits at the first comma: "10,20" gives the point (10, 20).
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = TryParseInt(text.substr(0, comma));
    const auto y = TryParseInt(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return TPoint{*x, *y};
}

// The first converter of the settings that the library holds, as the dialog offers it.
int DefaultConverter(const TSettings& settings, TLibrary& library)
{
    // Returns 0 when no listed converter is in the library.
    for (const int id : SettingsIdList(settings.idsConverter))
        if (library.FindArticle(id)) return id;
    return 0;
}

int Design(const std::vector<std::string>& args)
{
    std::optional<int> risers, floors, units, source, converter;
    std::optional<double> level;
    TPoint origin;
    bool drawAnyway = false;
    std::string libraryPath, out;
    // Every option except --draw-anyway consumes the next word as its value before the option name
    // is checked. An unknown option therefore also swallows the word after it.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--draw-anyway") {
            drawAnyway = true;
            continue;
        }
        // A last word that looks like an option, or -o, is reported as missing its value; any
        // other last word counts as an unexpected argument.
        if (i + 1 >= args.size()) return Usage(a.rfind("--", 0) == 0 || a == "-o"
                                                    ? "manca il valore di " + a
                                                    : "argomento inatteso: " + a);
        const std::string& v = args[++i];
        if (a == "--risers" || a == "--floors" || a == "--units") {
            // Only --risers must be positive; floors and units may be negative.
            const auto n = ParseCount(v, a != "--risers");
            if (!n) {
                return Usage(a == "--risers" ? "montanti non validi (da 1 a 16): " + v
                                             : "valore non valido per " + a +
                                                   " (da 1 a 16, negativo per Passante): " + v);
            }
            (a == "--risers" ? risers : a == "--floors" ? floors : units) = n;
        } else if (a == "--level") {
            level = ParseLevel(v);
            // An unparsable level and an out-of-range level get the same message.
            if (!level || *level < kDesignLevelMin || *level > kDesignLevelMax)
                return Usage("livello non valido (da -15 a 7 dBm): " + v);
        } else if (a == "--source" || a == "--converter") {
            const auto id = TryParseInt(v);
            if (!id || *id <= 0) return Usage("articolo non valido: " + v);
            (a == "--source" ? source : converter) = id;
        } else if (a == "--at") {
            const auto p = ParsePoint(v);
            if (!p) return Usage("punto non valido (X,Y interi): " + v);
            origin = *p;
        } else if (a == "--library") {
            libraryPath = v;
        } else if (a == "-o") {
            out = v;
        } else {
            return Usage("opzione sconosciuta: " + a);
        }
    }
    // The three counts and -o are required; the empty reason prints only the usage text.
    if (!risers || !floors || !units || out.empty()) return Usage("");
    if (level && source) return Usage("--level e --source si escludono");
    // Floors and units are passed as magnitudes, so their sign plays no part in this check.
    if (!DesignCountsAccepted(*risers, std::abs(*floors), std::abs(*units)))
        return Usage("almeno uno tra montanti, livelli e unità deve essere maggiore di 1");

    TLibrary library;
    if (const int status = OpenCommandLibrary(libraryPath, library); status != kExitOk) return status;
    TSettings settings;
    LoadSettingsFromLibrary(settings, library.Options());
    // Only the article ids that were given are checked; an absent one is skipped.
    for (const std::optional<int>& article : {source, converter}) {
        if (article && !library.FindArticle(*article)) {
            std::cerr << "articolo " << *article << " non presente nella libreria\n";
            return kExitUsage;
        }
    }

    TDesignInput input;
    input.counts = {*risers, *floors, *units};
    // Without --level or --source, the level is kDesignLevelMax and the source id is 0.
    input.level = level.value_or(kDesignLevelMax);
    input.source = source.value_or(0);
    input.converter = converter ? *converter : DefaultConverter(settings, library);

    graph g;
    TArticlePinCache pinCache([&library](int id) { return library.PinCount(id); });
    TDesignContext context;
    context.rows = [&library] { return library.DesignCandidates(); };
    context.idsCable = settings.idsCable;
    // Each time the design asks, kNoSolutionTitle is printed and the --draw-anyway flag decides
    // the answer.
    context.drawAnyway = [drawAnyway] {
        std::cerr << kNoSolutionTitle << "\n";
        return drawAnyway;
    };
    const TDesignResult result = RunFibreDesign(g, pinCache, input, origin, context);
    // Only a refusal explains itself. Any other outcome besides Drawn and DrawnAnyway exits
    // silently with kExitNotDrawn.
    if (result.outcome == TDesignOutcome::Refused) {
        std::cerr << DesignErrorMessage(result.error) << "\n";
        return kExitNotDrawn;
    }
    if (result.outcome != TDesignOutcome::Drawn && result.outcome != TDesignOutcome::DrawnAnyway)
        return kExitNotDrawn;

    // The cable ends where the pins are, as the program saves them once it has painted.
    TLibrarySymbolSource symbols(library);
    // Each edge is prepared before writing so the cable ends sit at the pins.
    TDraw draw(nullptr, settings, &symbols);
    for (int n = 1; n <= g.EdgeCount(); ++n) Prepare(draw, *g.EdgeAt(n));
    try {
        // A file error is reported with its message and exits with kExitUnreadable.
        WriteTextFile(out, DocumentText(g, "", ""));
    } catch (const EFileError& e) {
        std::cerr << e.what() << "\n";
        return kExitUnreadable;
    }
    return kExitOk;
}

// The help text spans two lines, the second indented under the first.
const TCliRegistrar kRegistrar(
    "design",
    "design --risers M --floors L --units U [--level S | --source ID] [--converter ID]\n"
    "         [--at X,Y] [--draw-anyway] [--library DB] -o OUT.kvx   autocomposizione di una "
    "rete a fibra ottica",
    Design);

}  // namespace
}  // namespace cavora::cli
