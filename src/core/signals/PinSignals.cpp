/*
 * Builds the analysis page's view of one pin. PinSignalsOf looks up the article name and reads the
 * pin's pad code from the component's symbol to decide whether the pin is optical. It passes that
 * choice to PinSignalLines, which turns the shown rows into captioned lines, with names and limits
 * from the library. PinShownMark applies the same row filter to reduce a pin to one colour mark.
 */
#include "signals/PinSignals.h"

#include <algorithm>
#include <cstdio>

#include "symbols/Draw.h"
#include "symbols/SymbolSource.h"
#include "symbols/Symbols.h"

namespace cavora {


std::optional<int> PinPadCode(std::string_view code, int pin)
{
    const std::vector<int> pads = PinPadCodes(code);
    // Pins count from 1, so pin k is pads[k − 1]; 0, negative numbers and numbers past the last
    // pad give nullopt.
    if (pin < 1 || pin > static_cast<int>(pads.size())) return std::nullopt;
    return pads[static_cast<size_t>(pin - 1)];
}

bool IsOpticalPad(int padCode) { return padCode == kOpPadSk || padCode == kOpPadFc; }

int PinShownMark(const TPin& pin, bool optical)
{
    int mark = -1;
    for (const TXS& s : pin.signals) {
        if (!PinShowsRow(s, optical)) continue;
        // The first shown row lifts −1 to 0, and each out row adds one: rows in, out, out give −1
        // → 0 → 1 → 2.
        mark = std::max(mark, 0) + (s.out != 0 ? 1 : 0);
    }
    return mark;
}

std::vector<TPinSignalLine> PinSignalLines(const TPin& pin, bool optical, TLibrary& library,
                                           int rule)
{
    std::vector<TPinSignalLine> lines;
    for (const TXS& s : pin.signals) {
        if (!PinShowsRow(s, optical)) continue;
        const bool carrier = s.f == kOpticalFrequency;
        TPinSignalLine line;
        line.caption = carrier ? std::string(kOpticalCaption)
                               : library.ChannelNameByFrequency(s.f).value_or(kUnknownName) +
                                     " (" + FormatFixed(s.f, kLineDecimals) + ")";
        line.f = s.f;
        line.level = s.l;
        line.out = s.out != 0;
        line.alias = s.alias.str();
        line.modulation = library.ModulationName(s.m).value_or(kUnknownName);
        line.sn = s.sn;
        line.limits = library.LevelLimits(s.m, rule);
        lines.push_back(std::move(line));
    }
    // A stable sort, so rows of equal frequency keep the pin's order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TPinSignalLine& a, const TPinSignalLine& b) { return a.f < b.f; });
    return lines;
}

TPinSignals PinSignalsOf(const TGDNode& component, int pin, TLibrary& library,
                         ISymbolSource* symbols, int rule)
{
    TPinSignals out;
    const std::optional<std::string> name = library.ArticleName(component.id);
    out.article = name ? *name : kUnknownName;
    if (pin < 1 || pin > static_cast<int>(component.pins.size())) return out;
    // A pin with no pad code counts as non-optical and shows its radio rows.
    const std::optional<int> pad = PinPadCode(ArticleSymbol(symbols, component.id, 0), pin);
    out.lines = PinSignalLines(component.pins[static_cast<size_t>(pin - 1)],
                               pad && IsOpticalPad(*pad), library, rule);
    return out;
}

}  // namespace cavora
