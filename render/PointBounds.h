#pragma once

#include "GraphicsMathLibrary.h"

namespace vexilo {

// The box round the points added to it, in the order they come.
class TPointBounds {
public:
    void Add(const THVector& p);
    bool Empty() const { return !Any; }
    THVector Middle() const;
    double HalfDiagonal() const; // 0 while empty

private:
    bool Any = false;
    double Low[3] = {};
    double High[3] = {};
};

} // namespace vexilo
