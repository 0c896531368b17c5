#pragma once
// Moving signals one step: across a component from one pin to another by the library's
// per-band rows, and across a cable by its attenuation law.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "library/Library.h"
#include "model/Elements.h"

namespace cavora {

// What the analysis asks of the library, answered from memory after the first question.
class IAnalysisLibrary {
public:
    virtual ~IAnalysisLibrary() = default;
    // Statement 1 rows of an article for one output pin, ordered by F1.
    virtual const std::vector<TResponseRow>& Response(int idArticle, int outputPin) = 0;
    // First row of the cable attenuation statement; nothing when it has none.
    virtual std::optional<TAttenuationRow> Attenuation(int idArticle) = 0;
    virtual std::optional<TArticleRating> Rating(int idArticle) = 0;
    virtual std::optional<TLevelLimits> Limits(int idModulation, int rule) = 0;
};

// The library behind the analysis.
class TLibraryAnalysis : public IAnalysisLibrary {
public:
    explicit TLibraryAnalysis(TLibrary& library) : library_(library) {}
    const std::vector<TResponseRow>& Response(int idArticle, int outputPin) override;
    std::optional<TAttenuationRow> Attenuation(int idArticle) override;
    std::optional<TArticleRating> Rating(int idArticle) override;
    std::optional<TLevelLimits> Limits(int idModulation, int rule) override;

private:
    TLibrary& library_;
};

// The first-arrival rule looks a frequency up at a pin many times per run: an index of the
// first row of each frequency at each pin keeps that from scanning the whole list. It only
// ever answers what a scan of the list in order would.
class TArrivalIndex {
public:
    // Magnitude of the source ordinal of the first row of frequency f at the pin; nothing
    // when the pin holds no row of that frequency.
    std::optional<int32_t> FirstSource(const TPin& pin, double f);
    // Records the rows just appended to the pin.
    void Appended(const TPin& pin);
    // Makes room for `rows` rows at the pin, so that appending them does not grow the table
    // step by step.
    void Reserve(const TPin& pin, size_t rows);

private:
    // Open addressing over the bits of the frequency; a slot's value is |ordinal| + 1, so 0
    // marks a free slot.
    struct TSlot {
        uint64_t bits = 0;
        int32_t value = 0;
    };
    struct TPinIndex {
        size_t indexed = 0;  // rows of the pin already in the table
        size_t used = 0;
        int shift = 64;      // 64 - log2(slot count): the hash's top bits pick the slot
        std::vector<TSlot> slots;
    };
    TPinIndex& Sync(const TPin& pin);
    static void Insert(TPinIndex& idx, double f, int32_t source);
    static void Grow(TPinIndex& idx, size_t rows);
    static const TSlot* Find(const TPinIndex& idx, double f);
    // The tables by pin: open addressing over the pin's address into `tables_`, whose
    // entries never move (a deque only appends), so a pointer to one stays good.
    struct TPinEntry {
        const TPin* pin = nullptr;
        TPinIndex* table = nullptr;
    };
    TPinIndex& TableOf(const TPin& pin);
    std::vector<TPinEntry> pinSlots_;
    int pinShift_ = 64;
    std::deque<TPinIndex> tables_;
    // A transfer asks about the same pin row after row: the last one is kept at hand.
    const TPin* lastPin_ = nullptr;
    TPinIndex* lastIndex_ = nullptr;
};

// Gain of a transfer row with the component's regulation applied.
double RowGain(const TResponseRow& row, const TGDNode& component);

// Applies one transfer row from pin R to pin C of a component. Returns the rows appended to
// C; a frequency C already holds from another source adds 1 to clashes.
int ComponentTransfer(TGDNode& component, const TResponseRow& row, double gain,
                      TArrivalIndex& index, int& clashes);

// Level change over a cable of length metres for frequency f under the cable's attenuation
// row; nothing when the signal cannot travel that cable (the optical carrier on a coaxial
// cable). A cable article without a row passes every signal unchanged, the carrier included.
std::optional<double> CableAttenuation(double f, const std::optional<TAttenuationRow>& law,
                                       double length);

// Moves what the component produced at origin across a cable to destination.
int CableTransfer(TPin& destination, const TPin& origin, const std::optional<TAttenuationRow>& law,
                  double length, TArrivalIndex& index, int& clashes);

}  // namespace cavora
