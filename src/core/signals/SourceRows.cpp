/*
 * Converts between the source editor's grid rows and pin signals, builds grid rows from a group
 * table's emitters, and holds the editable grid. Load turns a pin's user signals into rows, the
 * setters edit cells, and Store turns the rows back into signals in the same order. The channel
 * and modulation lists are taken at construction and only looked up by ID. Choosing a channel or a
 * modulation fills the cells that depend on it.
 */
#include "signals/SourceRows.h"

#include <algorithm>
#include <utility>

namespace cavora {

namespace {

// Kinds of group-table row: a group, or an emitter. Only rows whose type is exactly
// kEmitterType count as a group's emitters; any other non-zero type is an emitter when chosen.
constexpr int kGroupType = 0;
constexpr int kEmitterType = 1;

// Linear search that answers the first row with the ID, or nullptr. The pointer lasts only as long
// as the vector is unchanged.
template <typename T>
const T* FindById(const std::vector<T>& rows, int id)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const T& r) { return r.ID == id; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

// Sets the user flag to 1, which is the only kind of signal Load takes back, and turns each empty
// cell into 0.
TXS SignalFromSourceRow(const TSourceRow& row)
{
    TXS s;
    s.user = 1;
    s.alias = TSharedText(row.alias);
    s.channel = row.channel.value_or(0);
    s.f = row.f.value_or(0);
    s.m = row.modulation.value_or(0);
    s.l = row.level.value_or(0);
    s.sn = row.sn.value_or(0);
    return s;
}

TSourceRow SourceRowFromEmitter(const TSignalGroup& emitter, const std::vector<TChannel>& channels)
{
    // A channel ID missing from the list gives frequency 0.0, while the row still keeps that
    // channel ID.
    const TChannel* channel = FindById(channels, emitter.IDChannel);
    return TSourceRow{emitter.Name,         emitter.IDChannel, channel ? channel->F : 0.0,
                      emitter.IDModulation, emitter.L,         emitter.SN};
}

std::vector<TSourceRow> SourceRowsFromGroups(const TSignalGroup& chosen,
                                             const std::vector<TSignalGroup>& table,
                                             const std::vector<TChannel>& channels)
{
    // Any type other than a group gives a single row, types other than kEmitterType included.
    // Children must be exactly kEmitterType with IDParent equal to the chosen ID, so sub-groups
    // and their emitters are skipped.
    if (chosen.IDType != kGroupType) return {SourceRowFromEmitter(chosen, channels)};
    std::vector<TSourceRow> rows;
    for (const TSignalGroup& g : table)
        if (g.IDType == kEmitterType && g.IDParent == chosen.ID)
            rows.push_back(SourceRowFromEmitter(g, channels));
    return rows;
}

TSourceGrid::TSourceGrid(std::vector<TChannel> channels, std::vector<TModulation> modulations)
    : channels_(std::move(channels)), modulations_(std::move(modulations))
{
}

// Appends without clearing rows already in the grid. Signals whose user flag is not 1 are skipped.
void TSourceGrid::Load(const std::vector<TXS>& signals, TLibrary& library)
{
    for (const TXS& s : signals) {
        if (s.user != 1) continue;
        rows_.push_back(TSourceRow{s.alias.str(), library.ChannelIdByFrequency(s.f).value_or(0),
                                   s.f, s.m, s.l, s.sn});
    }
}

std::vector<TXS> TSourceGrid::Store() const
{
    std::vector<TXS> out;
    out.reserve(rows_.size());
    for (const TSourceRow& r : rows_) out.push_back(SignalFromSourceRow(r));
    return out;
}

// Channel and frequency always start empty, so a new row's frequency can be typed in.
int TSourceGrid::Add(const std::optional<TModulation>& preset)
{
    TSourceRow row;
    if (preset) {
        row.modulation = preset->ID;
        row.level = preset->L;
        row.sn = preset->SN;
    }
    rows_.push_back(std::move(row));
    return Count() - 1;
}

// Sorting and dropping repeats makes each index erase once. For example {3, 1, 3} becomes {1, 3},
// and row 3 is erased before row 1. Indices out of range are ignored.
void TSourceGrid::Remove(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the last, so that the earlier indices stay valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < Count()) rows_.erase(rows_.begin() + *it);
}

void TSourceGrid::Append(const std::vector<TSourceRow>& rows)
{
    rows_.insert(rows_.end(), rows.begin(), rows.end());
}

void TSourceGrid::SetChannel(int row, std::optional<int> channel)
{
    TSourceRow& r = At(row);
    r.channel = channel;
    // Emptying the channel keeps the old frequency. An ID missing from the list still locks the
    // frequency but leaves its value.
    if (!channel) return;
    if (const TChannel* c = FindChannel(*channel)) r.f = c->F;
}

void TSourceGrid::SetModulation(int row, std::optional<int> modulation)
{
    TSourceRow& r = At(row);
    r.modulation = modulation;
    if (!modulation) return;
    if (const TModulation* m = FindModulation(*modulation)) {
        r.level = m->L;
        r.sn = m->SN;
    }
}

bool TSourceGrid::FrequencyEditable(int row) const { return !Row(row).channel.has_value(); }

bool TSourceGrid::SetFrequency(int row, std::optional<double> f)
{
    // Channel 0, as Load puts in rows without a matching channel, also counts as set and refuses a
    // typed frequency.
    if (!FrequencyEditable(row)) return false;
    At(row).f = f;
    return true;
}

void TSourceGrid::SetAlias(int row, std::string alias) { At(row).alias = std::move(alias); }
void TSourceGrid::SetLevel(int row, std::optional<double> level) { At(row).level = level; }
void TSourceGrid::SetSN(int row, std::optional<double> sn) { At(row).sn = sn; }

const TChannel* TSourceGrid::FindChannel(int id) const { return FindById(channels_, id); }

const TModulation* TSourceGrid::FindModulation(int id) const
{
    return FindById(modulations_, id);
}

}  // namespace cavora
