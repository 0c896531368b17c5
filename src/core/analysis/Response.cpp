#include "analysis/Response.h"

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
size_t SlotOf(uint64_t bits, size_t mask)
{
    const int width = std::popcount(mask);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ULL) >> (64 - width));
}

}  // namespace

const TArrivalIndex::TSlot* TArrivalIndex::Find(const TPinIndex& idx, double f)
{
    if (idx.slots.empty() || std::isnan(f)) return nullptr;
    const uint64_t bits = FrequencyBits(f);
    const size_t mask = idx.slots.size() - 1;
    for (size_t i = SlotOf(bits, mask);; i = (i + 1) & mask) {
        const TSlot& slot = idx.slots[i];
        if (slot.value == 0) return nullptr;
        if (slot.bits == bits) return &slot;
    }
}

void TArrivalIndex::Insert(TPinIndex& idx, double f, int32_t source)
{
    if (std::isnan(f)) return;  // NaN equals nothing, not even itself
    if ((idx.used + 1) * 2 > idx.slots.size()) {
        std::vector<TSlot> old = std::move(idx.slots);
        idx.slots.assign(old.empty() ? 16 : old.size() * 2, TSlot{});
        idx.used = 0;
        for (const TSlot& slot : old)
            if (slot.value != 0) {
                double g;
                std::memcpy(&g, &slot.bits, sizeof g);
                Insert(idx, g, slot.value - 1);
            }
    }
    const uint64_t bits = FrequencyBits(f);
    const size_t mask = idx.slots.size() - 1;
    for (size_t i = SlotOf(bits, mask);; i = (i + 1) & mask) {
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

TArrivalIndex::TPinIndex& TArrivalIndex::Sync(const TPin& pin)
{
    TPinIndex& idx = pins_[&pin];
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

// A transferred row: the other direction at this pin, the new level, no S/N nor channel.
void Append(TPin& destination, const TXS& in, double level, TArrivalIndex& index)
{
    TXS out;
    out.source = -in.source;
    out.f = in.f;
    out.l = level;
    out.alias = in.alias;
    out.m = in.m;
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
    for (size_t i = 0; i < count; ++i) {
        const TXS in = input.signals[i];
        if (in.source <= 0 || !(row.F1 <= in.f && in.f < row.F2)) continue;
        if (!Arrives(output, in, index, clashes)) continue;
        Append(output, in, in.l + gain, index);
        ++added;
    }
    return added;
}

std::optional<double> CableAttenuation(double f, double referenceF, double coefficient,
                                       double length)
{
    if (referenceF == -1) {
        // Fibre: the carrier loses dB per km; radio riding on the light is unchanged.
        return f == -1 ? length * coefficient * 0.001 : 0.0;
    }
    // Light does not travel a coaxial cable.
    if (f == -1) return std::nullopt;
    if (coefficient == 0) return 0.0;
    return length * coefficient * 0.01 * std::sqrt(f / referenceF);
}

int CableTransfer(TPin& destination, const TPin& origin, double referenceF, double coefficient,
                  double length, TArrivalIndex& index, int& clashes)
{
    int added = 0;
    const size_t count = origin.signals.size();
    for (size_t i = 0; i < count; ++i) {
        const TXS in = origin.signals[i];
        if (in.source >= 0) continue;
        const std::optional<double> attenuation =
            CableAttenuation(in.f, referenceF, coefficient, length);
        if (!attenuation) continue;
        if (!Arrives(destination, in, index, clashes)) continue;
        Append(destination, in, in.l + *attenuation, index);
        ++added;
    }
    return added;
}

}  // namespace cavora
