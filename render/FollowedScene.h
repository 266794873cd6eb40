#pragma once

#include "FigureOutline.h"
#include "FigureTable.h"
#include "SceneRendering.h"
#include "SceneValues.h"
#include "SegmentTrace.h"

#include <optional>

namespace vexilo {

// What a view beside the main picture follows of it: the figure (nullptr for none), which must
// last until the next Follow or the view's end, its outline traced once and kept while it is
// followed, so that a figure made anew in its place is forgotten first (Outlines.Forget()); the
// values and the projection; and a copy of one segment of the main redraw, marked up to a stage.
struct TFollowedScene {
    bool Known = false; // followed at least once
    const TFigure* Figure = nullptr;
    TOutlineMemo Outlines;
    TSceneValues Values{};
    TViewProjection Projection = viewPerspective;
    std::optional<TSegmentTrace> Traced;
    int TracedStage = 0;

    // Whether the figure is another than the one followed before, or the first.
    bool Follow(const TFigure* figure, const TSceneValues& values, TViewProjection projection,
                const TSegmentTrace* trace, int stage)
    {
        Trace(trace, stage);
        const bool another = !Known || figure != Figure;
        Known = true;
        Figure = figure;
        Values = values;
        Projection = projection;
        return another;
    }

    // None for nullptr.
    void Trace(const TSegmentTrace* trace, int stage)
    {
        if (trace != nullptr)
            Traced = *trace;
        else
            Traced.reset();
        TracedStage = stage;
    }
};

} // namespace vexilo
