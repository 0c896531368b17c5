#include "report/TestPointTable.h"

#include <cmath>

#include "library/Library.h"
#include "signals/PinSignals.h"
#include "text/CaseFold.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

constexpr int kLevelDecimals = 2;
constexpr const char* kNoLevel = "-";

// The terminal at the other end of the test point's first connection; nullptr when the
// test point has none or the pin number is not one of the component's.
const TPin* AttachedTerminal(const node& point)
{
    if (point.IncidentCount() == 0) return nullptr;
    const edge& e = *point.IncidentAt(0);
    const bool pointIsTo = e.to == &point;
    const node* other = pointIsTo ? e.from : e.to;
    const int pin = pointIsTo ? e.Element().fromPin : e.Element().toPin;
    if (!other) return nullptr;
    const std::vector<TPin>& pins = other->Element().pins;
    if (pin < 1 || pin > static_cast<int>(pins.size())) return nullptr;
    return &pins[static_cast<size_t>(pin - 1)];
}

// Frequencies closer than 1 MHz (the difference cut toward zero) count as equal.
bool LowerFrequency(const TTest& a, const TTest& b)
{
    return std::trunc(static_cast<double>(a.frequency) - static_cast<double>(b.frequency)) < 0;
}

}  // namespace

std::vector<const node*> CollectTestPoints(const graph& g)
{
    std::vector<const node*> points;
    for (int i = 1; i <= g.NodeCount(); ++i) {
        const node* v = g.NodeAt(i);
        if (v->Element().type != kNodeTestPoint) continue;
        const std::string& label = v->Element().text;
        auto at = points.begin();
        int c = 1;
        while (at != points.end() && (c = CompareFolded((*at)->Element().text, label)) < 0)
            ++at;
        if (at != points.end() && c == 0) continue;
        points.insert(at, v);
    }
    return points;
}

TTestTable BuildTestTable(const graph& g)
{
    TTestTable table;
    const std::vector<const node*> points = CollectTestPoints(g);
    std::vector<TTest> found;
    for (size_t o = 0; o < points.size(); ++o) {
        table.title.levels.push_back(points[o]->Element().text);
        const TPin* terminal = AttachedTerminal(*points[o]);
        if (!terminal) continue;
        for (const TXS& x : terminal->signals) {
            const float f = static_cast<float>(x.f);
            TTest* row = nullptr;
            for (TTest& r : found)
                if (r.frequency == f && r.modulation == x.m) {
                    row = &r;
                    break;
                }
            if (!row) {
                found.push_back(TTest{{}, f, x.m, x.alias.str()});
                row = &found.back();
            }
            // A second entry of the same channel at one terminal would otherwise slide into
            // the next test point's column: the first one found stands.
            if (row->levels.size() > o) continue;
            row->levels.resize(o);
            row->levels.push_back(FormatFixed(x.l, kLevelDecimals));
        }
    }
    // Insertion sort: the 1 MHz rule is no strict ordering, and this keeps the rows it
    // calls equal in the order they were found.
    for (TTest& row : found) {
        auto at = table.rows.end();
        while (at != table.rows.begin() && LowerFrequency(row, *(at - 1))) --at;
        table.rows.insert(at, std::move(row));
    }
    return table;
}

std::string TestTableHeading(const TTestTable& table, int first, int count)
{
    std::string text = "Canale\vModulazione\vFrequenza\n(MHz)";
    for (int o = first; o < first + count; ++o) {
        const std::string label = o < static_cast<int>(table.title.levels.size())
                                      ? table.title.levels[static_cast<size_t>(o)]
                                      : std::string();
        text += "\v" + label + "\n(dBuV)";
    }
    return text + "\n";
}

std::string TestTableRow(const TTest& row, int first, int count, TLibrary& library)
{
    const double f = row.frequency;
    const std::string channel = f == kOpticalFrequency
                                    ? std::string(kOpticalCaption)
                                    : library.ChannelNameByFrequency(f).value_or(kUnknownName);
    std::string text = channel + "\v" + library.ModulationName(row.modulation).value_or(kUnknownName) +
                       "\v" + FormatFixed(f, kLevelDecimals);
    for (int o = first; o < first + count; ++o) {
        const bool has = o < static_cast<int>(row.levels.size()) &&
                         !row.levels[static_cast<size_t>(o)].empty();
        text += "\v" + (has ? row.levels[static_cast<size_t>(o)] : std::string(kNoLevel));
    }
    return text;
}

}  // namespace cavora
