/*
 * Adds a segment to a figure by wrapping its drawing routine, and turns such a segment into text
 * and back. Reading and writing share one order: the three coordinates of the start, then those of
 * the end.
 */
#include "OwnSegment.h"

#include "DoubleFromChars.h"
#include "ShortestDouble.h"

#include <array>

namespace vexilo {

TFigure WithOwnSegment(const TFigure* figure, const TOwnSegment& segment)
{
    const TFigure& base = figure != nullptr ? *figure : *FigureAt(0);
    TFigure with{figure != nullptr ? base.Name : "a segment of your own", base.Preset, base.Window,
                 base.Placement, {}};
    // The routine and the segment are captured by copy, so drawing later does not reach back into
    // the arguments. Without a figure the routine is empty and skipped, though the first figure's
    // window and placement still serve.
    with.Draw = [draw = figure != nullptr ? base.Draw : nullptr, segment](TPantoGraph& p) {
        if (draw)
            draw(p);
        // Whatever the figure left set, the segment's points are absolute and cartesian.
        p.SelectCoordKind(coordCartesian);
        p.SetRelativeMode(false);
        p.SetPenColor(clOwnSegment);
        p.JumpTo(segment.From);
        p.DrawTo(segment.To);
    };
    return with;
}

std::optional<TOwnSegment> ReadOwnSegment(std::string_view text)
{
    std::array<double, 6> n{};
    if (!ReadFiniteNumbers(text, n))
        return std::nullopt;
    return TOwnSegment{MakeVector3D(n[0], n[1], n[2]), MakeVector3D(n[3], n[4], n[5])};
}

std::string OwnSegmentText(const TOwnSegment& segment)
{
    std::string text;
    for (const THVector* end : {&segment.From, &segment.To})
        for (int axis = 0; axis < 3; ++axis)
            text.append(text.empty() ? "" : ",").append(ShortestDoubleText(end->Elements[axis]));
    return text;
}

} // namespace vexilo
