#include "WorldPointTable.h"

#include "BitCast.h"

#include <bit>

namespace vexilo {

namespace {

constexpr std::int32_t Free = -1;

} // namespace

TWorldPointTable::TWorldPointTable(std::size_t expectedPoints)
{
    std::size_t slots = 16;
    while (slots < 2 * expectedPoints)
        slots *= 2;
    Slots.assign(slots, Free);
    Shift = 64 - std::countr_zero(slots);
    Keys.reserve(expectedPoints);
}

std::int32_t TWorldPointTable::Find(const THVector& p, bool& isNew)
{
    const TKey key{BitCast<std::uint64_t>(p.Elements[0]),
                   BitCast<std::uint64_t>(p.Elements[1]),
                   BitCast<std::uint64_t>(p.Elements[2])};
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask) {
        const std::int32_t at = Slots[slot];
        if (at == Free) {
            isNew = true;
            const std::int32_t number = Size();
            Keys.push_back(key);
            Slots[slot] = number;
            if (2 * Keys.size() > Slots.size())
                Grow();
            return number;
        }
        if (Keys[static_cast<std::size_t>(at)] == key) {
            isNew = false;
            return at;
        }
    }
}

// A product carries bits only upward, and a coordinate's varying bits are often all at the top
// (a whole number's mantissa ends in zeros): each step folds the top half down before it
// multiplies, so that the top bits of the last product depend on every bit of the key. As many
// of them as the table has slots pick the slot, however large it grows.
std::size_t TWorldPointTable::SlotOf(const TKey& key) const
{
    const auto mix = [](std::uint64_t h) { return (h ^ (h >> 32)) * 0x9E3779B97F4A7C15ull; };
    return static_cast<std::size_t>(mix(mix(mix(key.X) ^ key.Y) ^ key.Z) >> Shift);
}

void TWorldPointTable::Grow()
{
    Slots.assign(2 * Slots.size(), Free);
    --Shift;
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t number = 0; number < Keys.size(); ++number) {
        std::size_t slot = SlotOf(Keys[number]);
        while (Slots[slot] != Free)
            slot = (slot + 1) & mask;
        Slots[slot] = static_cast<std::int32_t>(number);
    }
}

} // namespace vexilo
