#include "analysis/Response.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <bit>
#include <cstring>

namespace cavora {

const std::vector<TResponseRow>& TLibraryAnalysis::Response(int idArticle, int outputPin)
{
    return library_.CachedComponentResponse(idArticle, outputPin);
}

std::optional<TAttenuationRow> TLibraryAnalysis::Attenuation(int idArticle)
{
    const auto& rows = library_.CachedCableAttenuation(idArticle);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<TArticleRating> TLibraryAnalysis::Rating(int idArticle)
{
    return library_.CachedArticleRating(idArticle);
}

std::optional<TLevelLimits> TLibraryAnalysis::Limits(int idModulation, int rule)
{
    return library_.CachedLevelLimits(idModulation, rule);
}

namespace {

uint64_t FrequencyBits(double f)
{
    f += 0.0;  // folds -0 into 0, as == does
    uint64_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The top bits of the product depend on every bit of the frequency; the low ones would not
// see the high mantissa bits in which round channel frequencies differ.
size_t SlotOf(uint64_t bits, int shift)
{
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ULL) >> shift);
}

}  // namespace

const TArrivalIndex::TSlot* TArrivalIndex::Find(const TPinIndex& idx, double f)
{
    if (idx.slots.empty() || std::isnan(f)) return nullptr;
    const uint64_t bits = FrequencyBits(f);
    const size_t mask = idx.slots.size() - 1;
    for (size_t i = SlotOf(bits, idx.shift);; i = (i + 1) & mask) {
        const TSlot& slot = idx.slots[i];
        if (slot.value == 0) return nullptr;
        if (slot.bits == bits) return &slot;
    }
}

void TArrivalIndex::Grow(TPinIndex& idx, size_t rows)
{
    size_t size = idx.slots.empty() ? 16 : idx.slots.size();
    while (rows * 2 > size) size *= 2;
    std::vector<TSlot> old = std::move(idx.slots);
    idx.slots.assign(size, TSlot{});
    idx.shift = 64 - std::countr_zero(size);
    idx.used = 0;
    for (const TSlot& slot : old)
        if (slot.value != 0) {
            double g;
            std::memcpy(&g, &slot.bits, sizeof g);
            Insert(idx, g, slot.value - 1);
        }
}

void TArrivalIndex::Reserve(const TPin& pin, size_t rows)
{
    TPinIndex& idx = Sync(pin);
    if (rows * 2 > idx.slots.size()) Grow(idx, rows);
}

void TArrivalIndex::Insert(TPinIndex& idx, double f, int32_t source)
{
    if (std::isnan(f)) return;  // NaN equals nothing, not even itself
    if ((idx.used + 1) * 2 > idx.slots.size()) Grow(idx, idx.used + 1);
    const uint64_t bits = FrequencyBits(f);
    const size_t mask = idx.slots.size() - 1;
    for (size_t i = SlotOf(bits, idx.shift);; i = (i + 1) & mask) {
        TSlot& slot = idx.slots[i];
        if (slot.value == 0) {
            slot.bits = bits;
            slot.value = std::abs(source) + 1;
            ++idx.used;
            return;
        }
        if (slot.bits == bits) return;  // the first row of a frequency is the one that counts
    }
}

TArrivalIndex::TPinIndex& TArrivalIndex::TableOf(const TPin& pin)
{
    if ((tables_.size() + 1) * 2 > pinSlots_.size()) {
        std::vector<TPinEntry> old = std::move(pinSlots_);
        pinSlots_.assign(old.empty() ? 64 : old.size() * 2, TPinEntry{});
        pinShift_ = 64 - std::countr_zero(pinSlots_.size());
        for (const TPinEntry& e : old)
            if (e.pin != nullptr) {
                size_t i = SlotOf(reinterpret_cast<uintptr_t>(e.pin), pinShift_);
                while (pinSlots_[i].pin != nullptr) i = (i + 1) & (pinSlots_.size() - 1);
                pinSlots_[i] = e;
            }
    }
    const size_t mask = pinSlots_.size() - 1;
    for (size_t i = SlotOf(reinterpret_cast<uintptr_t>(&pin), pinShift_);; i = (i + 1) & mask) {
        TPinEntry& e = pinSlots_[i];
        if (e.pin == &pin) return *e.table;
        if (e.pin == nullptr) {
            e.pin = &pin;
            e.table = &tables_.emplace_back();
            return *e.table;
        }
    }
}

TArrivalIndex::TPinIndex& TArrivalIndex::Sync(const TPin& pin)
{
    if (lastPin_ != &pin) {
        lastIndex_ = &TableOf(pin);
        lastPin_ = &pin;
    }
    TPinIndex& idx = *lastIndex_;
    if (idx.indexed > pin.signals.size()) {  // the pin was emptied since: start again
        idx = TPinIndex{};
    }
    for (; idx.indexed < pin.signals.size(); ++idx.indexed) {
        const TXS& row = pin.signals[idx.indexed];
        Insert(idx, row.f, row.source);
    }
    return idx;
}

std::optional<int32_t> TArrivalIndex::FirstSource(const TPin& pin, double f)
{
    const TSlot* slot = Find(Sync(pin), f);
    if (slot == nullptr) return std::nullopt;
    return slot->value - 1;
}

void TArrivalIndex::Appended(const TPin& pin) { Sync(pin); }

double RowGain(const TResponseRow& row, const TGDNode& component)
{
    if (row.IDRegulation >= 1 && row.IDRegulation <= kRegulationGroups)
        return row.V1 - component.regulation[static_cast<size_t>(row.IDRegulation - 1)];
    return row.V1;
}

namespace {

// A frequency the pin already holds is not added again; from another source it is a clash.
bool Arrives(const TPin& destination, const TXS& row, TArrivalIndex& index, int& clashes)
{
    const std::optional<int32_t> first = index.FirstSource(destination, row.f);
    if (!first) return true;
    if (*first != std::abs(row.source)) ++clashes;
    return false;
}

// Room for `more` rows at a pin and in its index, growing geometrically as appending one
// by one would.
void Reserve(TPin& pin, size_t more, TArrivalIndex& index)
{
    const size_t needed = pin.signals.size() + more;
    if (needed > pin.signals.capacity())
        pin.signals.reserve(std::max(needed, 2 * pin.signals.capacity()));
    index.Reserve(pin, needed);
}

// A transferred row: the other direction at this pin, the new level, no S/N nor channel.
void Append(TPin& destination, const TXS& in, double level, TArrivalIndex& index)
{
    TXS out;
    out.source = -in.source;
    out.f = in.f;
    out.l = level;
    out.alias = in.alias;
    out.m = in.m;
    // `in` may be a row of the destination itself: it is not used after this point.
    destination.signals.push_back(std::move(out));
    index.Appended(destination);
}

}  // namespace

int ComponentTransfer(TGDNode& component, const TResponseRow& row, double gain,
                      TArrivalIndex& index, int& clashes)
{
    const int pinCount = static_cast<int>(component.pins.size());
    if (row.R < 1 || row.R > pinCount || row.C < 1 || row.C > pinCount) return 0;
    TPin& input = component.pins[static_cast<size_t>(row.R - 1)];
    TPin& output = component.pins[static_cast<size_t>(row.C - 1)];
    int added = 0;
    // Rows appended while walking (a row from a pin to itself) are not walked again.
    const size_t count = input.signals.size();
    Reserve(output, count, index);
    for (size_t i = 0; i < count; ++i) {
        const TXS& in = input.signals[i];
        if (in.source <= 0 || !(row.F1 <= in.f && in.f < row.F2)) continue;
        if (!Arrives(output, in, index, clashes)) continue;
        Append(output, in, in.l + gain, index);
        ++added;
    }
    return added;
}

std::optional<double> CableAttenuation(double f, const std::optional<TAttenuationRow>& law,
                                       double length)
{
    if (!law) return 0.0;
    const double referenceF = law->F1;
    const double coefficient = law->V1;
    if (referenceF == -1) {
        // Fibre: the carrier loses dB per km; radio riding on the light is unchanged.
        return f == -1 ? length * coefficient * 0.001 : 0.0;
    }
    // Light does not travel a coaxial cable.
    if (f == -1) return std::nullopt;
    if (coefficient == 0) return 0.0;
    return length * coefficient * 0.01 * std::sqrt(f / referenceF);
}

int CableTransfer(TPin& destination, const TPin& origin, const std::optional<TAttenuationRow>& law,
                  double length, TArrivalIndex& index, int& clashes)
{
    int added = 0;
    const size_t count = origin.signals.size();
    Reserve(destination, count, index);
    for (size_t i = 0; i < count; ++i) {
        const TXS& in = origin.signals[i];
        if (in.source >= 0) continue;
        const std::optional<double> attenuation =
            CableAttenuation(in.f, law, length);
        if (!attenuation) continue;
        if (!Arrives(destination, in, index, clashes)) continue;
        Append(destination, in, in.l + *attenuation, index);
        ++added;
    }
    return added;
}

}  // namespace cavora
