#pragma once

#include "ErrorDialog.h"
#include "GraphicsPrimitivesLibrary.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vexilo::testing_support {

// Keeps the text of every error dialog shown while it lives, then puts the previous hook back.
class DialogRecorder {
public:
    DialogRecorder()
        : Previous(SetErrorDialogHook([this](const std::string& m) { Messages.push_back(m); }))
    {
    }
    ~DialogRecorder() { SetErrorDialogHook(std::move(Previous)); }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    std::vector<std::string> Messages;

private:
    TErrorDialogHook Previous;
};

// Everything a failed call must leave alone: the mapping, the last point, the pen and the
// accumulated point.
struct EngineState {
    std::array<double, 10> Mapping;
    std::array<std::int32_t, 6> Pixels;
    std::array<double, 5> Last;
    std::array<double, 5> Accumulated;
    bool operator==(const EngineState&) const = default;
};

inline std::array<double, 5> ComponentsOf(const THVector& v)
{
    return {double(v.Size), v.Elements[0], v.Elements[1], v.Elements[2], v.Elements[3]};
}

inline EngineState StateOf(const TPantoGraph& p)
{
    return {{p.WindowXMin, p.WindowXMax, p.WindowYMin, p.WindowYMax, p.CentreX, p.CentreY,
             p.HalfWidth, p.HalfHeight, p.ScaleX, p.ScaleY},
            {p.ViewportLeft, p.ViewportRight, p.ViewportBottom, p.ViewportTop, p.PenX, p.PenY},
            ComponentsOf(p.LastPoint),
            ComponentsOf(p.AccumulatedPoint)};
}

inline std::ostream& operator<<(std::ostream& os, const EngineState& s)
{
    for (double d : s.Mapping)
        os << d << ' ';
    os << "| ";
    for (auto i : s.Pixels)
        os << i << ' ';
    os << "| ";
    for (double d : s.Last)
        os << d << ' ';
    os << "| ";
    for (double d : s.Accumulated)
        os << d << ' ';
    return os;
}

} // namespace vexilo::testing_support
