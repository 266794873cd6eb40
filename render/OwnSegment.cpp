#include "OwnSegment.h"

#include "DoubleFromChars.h"
#include "FloatFormat.h"

#include <cmath>
#include <vector>

namespace vexilo {

TFigure WithOwnSegment(const TFigure* figure, const TOwnSegment& segment)
{
    const TFigure& base = figure != nullptr ? *figure : *FigureAt(0);
    TFigure with{figure != nullptr ? base.Name : "own segment", base.Preset, base.Window,
                 base.Placement, {}};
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
    std::vector<double> numbers;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        std::string_view number = rest.substr(0, comma);
        while (!number.empty() && (number.front() == ' ' || number.front() == '\t'))
            number.remove_prefix(1);
        while (!number.empty() && (number.back() == ' ' || number.back() == '\t'))
            number.remove_suffix(1);
        double value = 0;
        const auto [end, error] =
            DoubleFromChars(number.data(), number.data() + number.size(), value);
        if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
            !std::isfinite(value) || numbers.size() == 6)
            return std::nullopt;
        numbers.push_back(value);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (numbers.size() != 6)
        return std::nullopt;
    return TOwnSegment{MakeVector3D(numbers[0], numbers[1], numbers[2]),
                       MakeVector3D(numbers[3], numbers[4], numbers[5])};
}

std::string OwnSegmentText(const TOwnSegment& segment)
{
    std::string text;
    for (const THVector* end : {&segment.From, &segment.To})
        for (int axis = 0; axis < 3; ++axis)
            text.append(text.empty() ? "" : ",").append(ShortestText(end->Elements[axis]));
    return text;
}

} // namespace vexilo
