/*
 * Turns a figure's drawing calls into numbered points and coloured segments by running them on a
 * canvas that draws nothing. The tracer reports each segment to the recorder, which reads the
 * pen's colour from that same canvas, so the two must share it. The memo keeps the last outline
 * that ended without an error.
 */
#include "FigureOutline.h"

#include "FigureTable.h"
#include "GraphicsPrimitivesLibrary.h"
#include "SilentCanvas.h"
#include "WorldPointTable.h"

#include <algorithm>

namespace vexilo {

namespace {

// Told of each segment that the figure draws, it numbers the ends and keeps the segment.
class TOutlineRecorder : public TSegmentTracer {
public:
    TOutlineRecorder(TFigureOutline& outline, const TSilentCanvas& canvas)
        : Outline(outline), Canvas(canvas)
    {
    }

    void Segment(const THVector& From, const THVector& To) override
    {
        // A segment with an end of another size is dropped before it numbers any point.
        if (From.Size != 4 || To.Size != 4)
            return;
        const std::int32_t from = Number(From);
        const TColor color = Canvas.PenColor();
        Outline.Segments.push_back({from, Number(To), color});
        // Within a run of one colour the first test suffices; the list is searched only when the
        // colour changes.
        if (Outline.Colors.empty() || Outline.Colors.back() != color)
            if (std::find(Outline.Colors.begin(), Outline.Colors.end(), color) ==
                Outline.Colors.end())
                Outline.Colors.push_back(color);
    }

private:
    std::int32_t Number(const THVector& p)
    {
        bool isNew = false;
        const std::int32_t number = Numbers.Find(p, isNew);
        if (isNew) {
            // The new number must equal this point's index, for segments refer to Points by it:
            // A-B, B-C gives 0, 1, 1, 2.
            Outline.Points.push_back(p);
            Outline.Bounds.Add(p);
        }
        return number;
    }

    TFigureOutline& Outline;
    const TSilentCanvas& Canvas;
    TWorldPointTable Numbers{1024};
};

} // namespace

TFigureOutline TraceOutline(const TFigure& figure)
{
    TFigureOutline outline;
    TSilentCanvas canvas(2, 2);
    TPantoGraph tracer(canvas);
    // Nothing done past the report: no transform, no clipping, and the projection that costs
    // least for the jumps.
    tracer.SelectProjection(projOrthoXY);
    tracer.EnableClipping(false);
    TOutlineRecorder recorder(outline, canvas);
    tracer.TraceSegments(&recorder, false);
    try {
        figure.Draw(tracer);
    } catch (...) {
        outline.Error = std::current_exception();
    }
    return outline;
}

std::shared_ptr<const TFigureOutline> TOutlineMemo::Of(const TFigure& figure)
{
    if (Figure == &figure && Outline != nullptr)
        return Outline;
    // Cleared before tracing, so an exception leaves the memo empty; callers still holding the old
    // outline keep it alive.
    Forget();
    auto outline = std::make_shared<const TFigureOutline>(TraceOutline(figure));
    if (outline->Error == nullptr) {
        Figure = &figure;
        Outline = outline;
    }
    return outline;
}

void TOutlineMemo::Forget()
{
    Figure = nullptr;
    Outline = nullptr;
}

} // namespace vexilo
