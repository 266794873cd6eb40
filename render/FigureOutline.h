#pragma once

#include "Colors.h"
#include "GraphicsMathLibrary.h"
#include "PointBounds.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace vexilo {

struct TFigure;

// One segment of a figure's outline: its ends as numbers of the outline's points.
struct TOutlineSegment {
    std::int32_t From;
    std::int32_t To;
    TColor Color; // the pen's colour when the figure drew it
};

// What a figure issues, in world coordinates: every segment it draws, in its order, between
// points numbered as the figure first reaches them. A point given again to the last bit has the
// same number, so whatever is worked out of it can serve every segment that meets it.
struct TFigureOutline {
    std::vector<THVector> Points;
    std::vector<TOutlineSegment> Segments;
    // Worked out as the points and segments come, so that no redraw runs through them again.
    TPointBounds Bounds;         // round the points
    std::vector<TColor> Colors;  // the segments' colours, each once, in the order first drawn
    std::exception_ptr Error; // what stopped the figure after its last segment; none if nothing
};

// Runs the figure on a pantograph that draws nothing and keeps the segments it reports. An
// error of the figure ends the outline, which keeps it.
TFigureOutline TraceOutline(const TFigure& figure);

// The outline of the figure last asked for, traced when first asked for and kept while the same
// figure is asked for again: a figure issues the same points whenever it is drawn. The figure is
// known by its place, so whoever keeps the memo forgets it when a figure changes in its place
// (its calls set anew) or ends. An outline that an error cut short is traced again, for the
// error may not be the figure's own.
class TOutlineMemo {
public:
    std::shared_ptr<const TFigureOutline> Of(const TFigure& figure);
    void Forget();

private:
    const TFigure* Figure = nullptr;
    std::shared_ptr<const TFigureOutline> Outline;
};

} // namespace vexilo
