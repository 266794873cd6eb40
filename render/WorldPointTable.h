#pragma once

#include "GraphicsMathLibrary.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexilo {

// Numbers world points by their exact coordinates, the bits of x, y and z, in the order they
// are first met: only a point given again to the last bit gets the number it had.
class TWorldPointTable {
public:
    explicit TWorldPointTable(std::size_t expectedPoints);

    // p's number; a new point gets the next one.
    std::int32_t Find(const THVector& p, bool& isNew);
    std::int32_t Size() const { return static_cast<std::int32_t>(Keys.size()); }

private:
    struct TKey {
        std::uint64_t X, Y, Z;
        bool operator==(const TKey&) const = default;
    };

    std::size_t SlotOf(const TKey& key) const;
    void Grow();

    std::vector<TKey> Keys;          // by number
    std::vector<std::int32_t> Slots; // numbers, Free where none
    int Shift;                       // 64 - log2 of the number of slots
};

} // namespace vexilo
