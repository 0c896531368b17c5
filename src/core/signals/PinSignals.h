#pragma once
// The signals of the pin last pointed at, as the analysis page lists them: which rows show,
// in which words, order and colour, with the detail of each. The lines are copies, so they
// outlive the rows of a run that a later run replaces.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/Library.h"
#include "model/Elements.h"
#include "symbols/Canvas.h"
#include "text/NumberFormat.h"

namespace cavora {

class ISymbolSource;

inline constexpr const char* kOpticalCaption = "Frequenza Ottica";
inline constexpr const char* kUnknownName = "?";
// The frequency standing for the optical carrier.
inline constexpr double kOpticalFrequency = -1;

inline constexpr TColor kSignalOutColor = kColorRed;
inline constexpr TColor kSignalInColor = kColorGreen;

struct TPinSignalLine {
    std::string caption;       // "21 (471,25)", "? (100,00)" or "Frequenza Ottica"
    double f = 0;
    double level = 0;
    bool out = false;          // outside the limits of its modulation
    std::string alias;
    std::string modulation;    // the modulation's name, "?" when the library lacks it
    double sn = 0;
    // The limits of the modulation under the rule in force; none for a modulation the library
    // lacks (the optical carrier's, for one).
    std::optional<TLevelLimits> limits;

    bool operator==(const TPinSignalLine&) const = default;
};

// What the page shows for one pin: the article's code and the lines, ascending frequency.
struct TPinSignals {
    std::string article;
    std::vector<TPinSignalLine> lines;
};

// Frequencies, levels and S/N on the analysis page: two decimals with the comma, 471,25.
inline constexpr int kLineDecimals = 2;

// The pad opcode of pin k (from 1) in a symbol's byte code: the pad at offset 3 + 3k, found by
// walking the commands; nullopt when no pad stands there.
std::optional<int> PinPadCode(std::string_view code, int pin);
// "sk" and "fc" pads are optical connectors.
bool IsOpticalPad(int padCode);

// Which rows a pin is judged by, in its list and in its colour alike: on an optical pin the
// carrier, on any other the radio rows. The radio rows that travel on the light reach the
// optical pin too, but their levels there are no socket levels, so the limits of their
// modulation say nothing about that pin; the light itself is judged by the converter's window
// (the component's overload).
inline bool PinShowsRow(const TXS& row, bool optical)
{
    return (row.f == kOpticalFrequency) == optical;
}

// The colour mark of a pin over the rows it shows: -1 none, 0 all within limits, n rows out.
int PinShownMark(const TPin& pin, bool optical);

// The lines of a pin: on an optical pin only the carrier, on any other only the radio rows;
// sorted by ascending frequency, equal frequencies keeping the pin's order.
std::vector<TPinSignalLine> PinSignalLines(const TPin& pin, bool optical, TLibrary& library,
                                           int rule);

// Everything the page shows for pin `pin` of a component; an article or a pin number the
// drawing no longer has gives "?" and no lines.
TPinSignals PinSignalsOf(const TGDNode& component, int pin, TLibrary& library,
                         ISymbolSource* symbols, int rule);

inline TColor PinSignalColor(const TPinSignalLine& line)
{
    return line.out ? kSignalOutColor : kSignalInColor;
}

}  // namespace cavora
