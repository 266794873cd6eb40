/*
 * Runs a figure with a tracer attached and puts what the tracer learned into words. TraceRedraw
 * draws a whole scene and returns the segments, their count and any error as plain data, while
 * SegmentCountOf draws the figure alone on a silent canvas just to count. The text functions stand
 * apart from both and keep no state; they translate points, side bits and clipping outcomes.
 */
#include "RedrawTrace.h"

#include "FloatFormat.h"
#include "SilentCanvas.h"

#include <array>

namespace vexilo {

namespace {

// A 3D point shows x, y, z and a 2D point x, y: the homogeneous 1 adds nothing.
int Dimensions(const THVector& v) { return v.Size - 1; }

// The order here is the order in which RegionCodeText names the sides.
constexpr std::array<std::uint8_t, 4> Sides{8, 4, 2, 1};

// Counts the segments it is told of and nothing more.
class TSegmentCounter : public TSegmentTracer {
public:
    void Segment(const THVector&, const THVector&) override { ++Count; }
    int Count = 0;
};

} // namespace

TRedrawTrace TraceRedraw(TCanvas& canvas, int width, int height, const TFigure* figure,
                         const TSceneValues& values, TViewProjection projection, int segment)
{
    TSegmentRecorder recorder(segment);
    TRedrawTrace trace;
    // Set before drawing, so that values and size are there even when the redraw raises and the
    // view is never assigned.
    trace.Scene = {{}, values, width, height};
    try {
        trace.Scene.View = RenderScene(canvas, width, height, figure, values, projection, &recorder);
    } catch (...) {
        trace.Error = std::current_exception();
    }
    // Read after the catch, so the segments and the count up to an error survive it.
    trace.Segments = recorder.Traces();
    trace.SegmentCount = recorder.SegmentCount();
    // A figure that raised after some segments has its view all the same.
    if (trace.Error != nullptr && !trace.Segments.empty())
        trace.Scene.View = SceneViewOf(figure, values, projection);
    // Recomputing the view outside the try is sound because a recorded segment means SceneViewOf
    // already succeeded with these same arguments. With no segment recorded, an error leaves the
    // view empty.
    return trace;
}

int SegmentCountOf(const TFigure& figure)
{
    TSilentCanvas canvas(2, 2);
    TPantoGraph pantograph(canvas);
    TSegmentCounter counter;
    // Has to precede Draw, or the count would stay 0.
    pantograph.TraceSegments(&counter, false);
    try {
        figure.Draw(pantograph);
    } catch (const std::exception&) { // the segments before the error are those it draws
    }
    return counter.Count;
}

std::string TracePointText(const THVector& v, int decimals)
{
    // A vector of Size 0 or 1 has no coordinates to show.
    if (Dimensions(v) < 1)
        return "unknown";
    std::string text = "(";
    for (int i = 0; i < Dimensions(v); ++i)
        text.append(i == 0 ? "" : ", ").append(FormatFixed(v.Elements[i], decimals));
    return text.append(")");
}

std::string TracePixelText(std::int32_t x, std::int32_t y)
{
    return std::string("(").append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
}

// Expects a single bit: a combined code such as 9 matches no case and falls to "above".
std::string_view ClipSideName(std::uint8_t side)
{
    switch (side) {
    case 8: return "left";
    case 4: return "right";
    case 2: return "below";
    default: return "above";
    }
}

std::string RegionCodeText(std::uint8_t code)
{
    std::string names;
    for (const std::uint8_t side : Sides)
        if ((code & side) != 0)
            names.append(names.empty() ? "" : ", ")
                .append(ClipSideName(side))
                .append(" ")
                .append(std::to_string(side));
    // Code 6 gives "6 (right 4, below 2)".
    return std::to_string(code) + " (" + (names.empty() ? "inside" : names) + ")";
}

std::string_view OutcomeText(TClipOutcome outcome)
{
    switch (outcome) {
    case TClipOutcome::Inside: return "inside, drawn whole";
    case TClipOutcome::Clipped: return "clipped, drawn in part";
    case TClipOutcome::Outside:
    case TClipOutcome::BehindEye: return "outside, nothing drawn";
    case TClipOutcome::RoundLimit: return "dropped, still unsettled at the rounds' limit";
    case TClipOutcome::ZeroDenominator:
        return "dropped, the line runs along the side it should cross (zero denominator)";
    }
    // Reached only by a value outside the listed outcomes; without a default, a compiler can warn
    // when a new outcome has no words.
    return "";
}

std::string_view OutcomeResult(TClipOutcome outcome)
{
    switch (outcome) {
    case TClipOutcome::Inside: return "inside";
    case TClipOutcome::Clipped: return "clipped";
    // The four ways of being dropped share one result; OutcomeReason tells them apart, so a new
    // outcome needs a look at both.
    default: return "outside";
    }
}

std::string_view OutcomeReason(TClipOutcome outcome)
{
    switch (outcome) {
    case TClipOutcome::Outside: return "shared side";
    case TClipOutcome::BehindEye: return "behind the eye";
    case TClipOutcome::RoundLimit: return "round limit";
    case TClipOutcome::ZeroDenominator: return "zero denominator";
    default: return "";
    }
}

} // namespace vexilo
