#pragma once
// The source editor's grid: the user's signal rows of one pin, edited as rows of six cells.
// The grid keeps its rows in the order they were created; the window shows them sorted by
// frequency, but the pin gets them back in creation order.
#include <optional>
#include <string>
#include <vector>

#include "library/Library.h"
#include "model/Elements.h"

namespace cavora {

// The grid's columns.
enum TSourceColumn : int {
    kSourceAlias = 0,
    kSourceChannel,
    kSourceFrequency,
    kSourceModulation,
    kSourceLevel,
    kSourceSN,
    kSourceColumnCount,
};

// One grid row. An empty cell is nullopt; a row loaded from a pin has every cell filled, its
// channel 0 when no channel has its frequency (empty-looking, yet not empty).
struct TSourceRow {
    std::string alias;
    std::optional<int> channel;
    std::optional<double> f;
    std::optional<int> modulation;
    std::optional<double> level;
    std::optional<double> sn;

    bool operator==(const TSourceRow&) const = default;
};

// A grid row as the pin stores it: the user flag set, an empty cell leaving its field at 0.
TXS SignalFromSourceRow(const TSourceRow& row);

// A row taken from an emitter: its name, channel, the channel's frequency (0 when the channel
// is not in the list), modulation, level and S/N.
TSourceRow SourceRowFromEmitter(const TSignalGroup& emitter, const std::vector<TChannel>& channels);

// The rows "Gruppi..." adds for the chosen row of a group table: an emitter gives itself; a
// group gives its direct emitters in table order, not those of its sub-groups.
std::vector<TSourceRow> SourceRowsFromGroups(const TSignalGroup& chosen,
                                             const std::vector<TSignalGroup>& table,
                                             const std::vector<TChannel>& channels);

class TSourceGrid {
public:
    // The drop-down lists: every channel and every modulation of the library.
    TSourceGrid(std::vector<TChannel> channels, std::vector<TModulation> modulations);

    // Appends a row for each user row of the pin, in list order; computed rows are left out.
    // The channel is found by the frequency to two decimals.
    void Load(const std::vector<TXS>& signals, TLibrary& library);
    // The pin's new rows, in creation order.
    std::vector<TXS> Store() const;

    // "+": an empty row, with the modulation, level and S/N of `preset` when there is one
    // (the "Modulation" setting's row). Answers the new row's index.
    int Add(const std::optional<TModulation>& preset);
    // "-": removes the rows at these indices (in any order, repeats allowed).
    void Remove(std::vector<int> rows);
    void Append(const std::vector<TSourceRow>& rows);

    // A channel chosen fills the frequency; an emptied channel leaves it and unlocks it.
    void SetChannel(int row, std::optional<int> channel);
    // A modulation chosen fills the level and the S/N.
    void SetModulation(int row, std::optional<int> modulation);
    // Only a row without a channel takes a frequency typed in; false when refused.
    bool FrequencyEditable(int row) const;
    bool SetFrequency(int row, std::optional<double> f);
    void SetAlias(int row, std::string alias);
    void SetLevel(int row, std::optional<double> level);
    void SetSN(int row, std::optional<double> sn);

    int Count() const { return static_cast<int>(rows_.size()); }
    const TSourceRow& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }
    const std::vector<TSourceRow>& Rows() const { return rows_; }
    const std::vector<TChannel>& Channels() const { return channels_; }
    const std::vector<TModulation>& Modulations() const { return modulations_; }
    const TChannel* FindChannel(int id) const;
    const TModulation* FindModulation(int id) const;

private:
    TSourceRow& At(int row) { return rows_.at(static_cast<size_t>(row)); }

    std::vector<TChannel> channels_;
    std::vector<TModulation> modulations_;
    std::vector<TSourceRow> rows_;
};

}  // namespace cavora
