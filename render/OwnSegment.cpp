#include "OwnSegment.h"

namespace vexilo {

TFigure WithOwnSegment(const TFigure* figure, const TOwnSegment& segment)
{
    const TFigure& base = figure != nullptr ? *figure : *FigureAt(0);
    TFigure with{figure != nullptr ? base.Name : "a segment of your own", base.Preset, base.Window,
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

} // namespace vexilo
