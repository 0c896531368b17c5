#include "signals/PinSignals.h"

#include <algorithm>
#include <cstdio>

#include "symbols/Draw.h"
#include "symbols/SymbolSource.h"
#include "symbols/Symbols.h"

namespace cavora {

std::string FormatFixed2(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::optional<int> PinPadCode(std::string_view code, int pin)
{
    if (pin < 1) return std::nullopt;
    // Pin k's pad stands at offset 3 + 3k; the walk ends at the first of those offsets that
    // holds no pad, so a pin counts only when every pin before it does.
    int found = 0;
    size_t pos = 0;
    while (const int length = SymbolCommandLength(code, pos)) {
        const size_t target = 3 + 3 * static_cast<size_t>(found + 1);
        if (pos > target) break;
        if (pos == target) {
            const auto op = static_cast<unsigned char>(code[pos]);
            const bool pad = op == kOpPad || op == kOpPad1 || op == kOpPad2 ||
                             op == kOpPadSk || op == kOpPadFc;
            if (!pad) break;
            if (++found == pin) return op;
        }
        pos += static_cast<size_t>(length);
    }
    return std::nullopt;
}

bool IsOpticalPad(int padCode) { return padCode == kOpPadSk || padCode == kOpPadFc; }

std::vector<TPinSignalLine> PinSignalLines(const TPin& pin, bool optical, TLibrary& library,
                                           int rule)
{
    std::vector<TPinSignalLine> lines;
    for (const TXS& s : pin.signals) {
        const bool carrier = s.f == kOpticalFrequency;
        if (carrier != optical) continue;
        TPinSignalLine line;
        line.caption = carrier ? std::string(kOpticalCaption)
                               : library.ChannelNameByFrequency(s.f).value_or(kUnknownName) +
                                     " (" + FormatFixed2(s.f) + ")";
        line.f = s.f;
        line.level = s.l;
        line.out = s.out != 0;
        line.alias = s.alias.str();
        line.modulation = library.ModulationName(s.m).value_or(kUnknownName);
        line.sn = s.sn;
        line.limits = library.LevelLimits(s.m, rule);
        lines.push_back(std::move(line));
    }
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
    const std::optional<int> pad = PinPadCode(ArticleSymbol(symbols, component.id, 0), pin);
    out.lines = PinSignalLines(component.pins[static_cast<size_t>(pin - 1)],
                               pad && IsOpticalPad(*pad), library, rule);
    return out;
}

}  // namespace cavora
