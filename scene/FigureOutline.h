#pragma once

#include "Colors.h"
#include "GraphicsMathLibrary.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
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
    std::exception_ptr Error; // what stopped the figure after its last segment; none if nothing
};

// Runs the figure on a pantograph that draws nothing and keeps the segments it reports. An
// error of the figure ends the outline, which keeps it.
TFigureOutline TraceOutline(const TFigure& figure);

// A figure's outline, traced when first asked for: a figure issues the same points whenever it
// is drawn. A copy of the figure traces its own, for its calls may be set anew. An outline that
// an error cut short is traced again, for the error may not be the figure's own.
class TOutlineMemo {
public:
    TOutlineMemo() = default;
    TOutlineMemo(const TOutlineMemo&) {}
    TOutlineMemo& operator=(const TOutlineMemo&)
    {
        Kept = std::make_shared<TKept>();
        return *this;
    }

    std::shared_ptr<const TFigureOutline> Of(const TFigure& figure) const;

private:
    struct TKept {
        std::mutex Guard;
        std::shared_ptr<const TFigureOutline> Outline;
    };
    std::shared_ptr<TKept> Kept = std::make_shared<TKept>();
};

} // namespace vexilo
