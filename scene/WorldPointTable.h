#pragma once

#include "GraphicsMathLibrary.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexilo {

// A record for each world point met, found again by the point's exact coordinates: the bits of
// x, y and z, so that only a point given again to the last bit finds what was worked out of it.
// Records are numbered in the order their points were first met; a number stays good while the
// table lives, a reference only until the next new point.
template <class TRecord>
class TWorldPointTable {
public:
    explicit TWorldPointTable(std::size_t expectedPoints)
    {
        std::size_t slots = 16;
        while (slots < 2 * expectedPoints)
            slots *= 2;
        Slots.assign(slots, Free);
        for (std::vector<std::uint64_t>* bits : {&X, &Y, &Z})
            bits->reserve(expectedPoints);
        Records.reserve(expectedPoints);
    }

    // The number of p's record, made anew (default-constructed) where p was not met before.
    // A figure that comes back to its points tends to do so in the order it first met them,
    // often by a constant step (a grid's columns after its rows): the record one such step on
    // from the last one found is tried before the hash.
    std::int32_t Find(const THVector& p, bool& isNew)
    {
        const TKey key{Bits(p.Elements[0]), Bits(p.Elements[1]), Bits(p.Elements[2])};
        const std::int64_t guess = std::int64_t{Last} + Step;
        std::int32_t found;
        if (0 <= guess && guess < Count && Holds(static_cast<std::size_t>(guess), key)) {
            found = static_cast<std::int32_t>(guess);
            isNew = false;
        } else {
            found = Hashed(key, isNew);
        }
        Step = found - Last;
        Last = found;
        return found;
    }

    TRecord& operator[](std::int32_t index) { return Records[static_cast<std::size_t>(index)]; }
    const TRecord& operator[](std::int32_t index) const { return Records[static_cast<std::size_t>(index)]; }

    std::int32_t Size() const { return Count; }

    THVector Point(std::int32_t index) const
    {
        const auto k = static_cast<std::size_t>(index);
        return MakeVector3D(std::bit_cast<double>(X[k]), std::bit_cast<double>(Y[k]),
                            std::bit_cast<double>(Z[k]));
    }

private:
    struct TKey {
        std::uint64_t X, Y, Z;
    };
    static constexpr std::int32_t Free = -1;

    static std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

    // One product mixes every bit upward; its top bits, which depend on all of them, pick the slot.
    std::size_t SlotOf(const TKey& key) const
    {
        const std::uint64_t mixed = key.X ^ std::rotl(key.Y, 21) ^ std::rotl(key.Z, 42);
        return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ull) >> 40) & (Slots.size() - 1);
    }

    std::int32_t Hashed(const TKey& key, bool& isNew)
    {
        const std::size_t mask = Slots.size() - 1;
        for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask) {
            const std::int32_t at = Slots[slot];
            if (at == Free) {
                isNew = true;
                return Add(key, slot);
            }
            if (Holds(static_cast<std::size_t>(at), key)) {
                isNew = false;
                return at;
            }
        }
    }

    std::int32_t Add(const TKey& key, std::size_t slot)
    {
        const std::int32_t index = Count++;
        X.push_back(key.X);
        Y.push_back(key.Y);
        Z.push_back(key.Z);
        Records.emplace_back();
        Slots[slot] = index;
        if (2 * static_cast<std::size_t>(Count) > Slots.size())
            Grow();
        return index;
    }

    void Grow()
    {
        Slots.assign(2 * Slots.size(), Free);
        const std::size_t mask = Slots.size() - 1;
        for (std::size_t i = 0; i < static_cast<std::size_t>(Count); ++i) {
            std::size_t slot = SlotOf({X[i], Y[i], Z[i]});
            while (Slots[slot] != Free)
                slot = (slot + 1) & mask;
            Slots[slot] = static_cast<std::int32_t>(i);
        }
    }

    bool Holds(std::size_t index, const TKey& key) const
    {
        return X[index] == key.X && Y[index] == key.Y && Z[index] == key.Z;
    }

    // The coordinates apart, each read and written alone: a point has most likely just been
    // written one number at a time, and reading two at once would wait for those writes to land.
    std::vector<std::uint64_t> X, Y, Z;
    std::vector<TRecord> Records; // in the same order
    std::int32_t Count = 0;
    std::vector<std::int32_t> Slots; // numbers of records, Free where none
    std::int32_t Last = 0;
    std::int32_t Step = 0;
};

} // namespace vexilo
