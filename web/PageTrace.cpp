// The segment followed through the pipeline in the page: its choice, its trace in the command
// line's formats and the page's table, a segment of one's own, and the pipeline's readout.

#include "FloatFormat.h"
#include "PageState.h"
#include "PipelineReadout.h"
#include "RedrawTrace.h"
#include "SegmentPick.h"
#include "TraceFormats.h"
#include "TraceStage.h"
#include "TraceTable.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

using namespace vexilo;
using namespace vexilo::page;

namespace {

TTraceNumbers ChosenNumbers()
{
    return TraceNumbersOf(*Chosen.Trace, {Main.View, Main.Values, Main.Size, Main.Size});
}

std::string TraceText; // what the last call of the trace or the readout gave the page
std::string OwnSegmentInput; // where the page writes the six numbers of a segment

} // namespace

extern "C" {

// The segment followed through the pipeline. A click chooses the drawn segment whose line passes
// within limit pixels of (x, y) on the last picture, and gives it, or 0 where none passes; ] and
// [ step from the one chosen (0 for none) through the redraw's segments. The page redraws after
// each choice: the redraw traces the segment.
EMSCRIPTEN_KEEPALIVE int vexilo_pick_segment(double x, double y, double limit)
{
    return PickSegment(Main.Size, Main.Size, DrawnFigure(Main.Figure), Main.Values,
                       Main.Projection, x, y, limit)
        .Segment;
}

EMSCRIPTEN_KEEPALIVE int vexilo_stepped_segment(int step)
{
    int count = Chosen.SegmentCount;
    if (!Chosen.IsChosen() && step < 0) // the last one, of a redraw that traced none
        count = SegmentsOf(Main.Figure);
    return SteppedSegment(Chosen.Segment, step, count);
}

EMSCRIPTEN_KEEPALIVE void vexilo_choose_segment(int segment)
{
    Chosen = TChosenSegment();
    Chosen.Segment = std::max(segment, 0);
}

EMSCRIPTEN_KEEPALIVE void vexilo_step_stage(int step) { Chosen.StepStage(step); }

// The segment chosen (0 for none), the stage shown, the redraw's count of segments (0 unknown),
// the trace's count of stages (0 for no trace: out of range, or a failed redraw), and whether the
// segment is drawn (1) in some part.
EMSCRIPTEN_KEEPALIVE int vexilo_trace_value(int which)
{
    const bool traced = Chosen.IsChosen() && Chosen.Trace.has_value();
    const int values[] = {Chosen.Segment, Chosen.Stage, Chosen.SegmentCount,
                          traced ? TraceStageCount(*Chosen.Trace) : 0,
                          traced && Chosen.Trace->Drawn() ? 1 : 0};
    return which >= 0 && which < 5 ? values[which] : 0;
}

// Chooses segment K (from 1) and draws the main picture at side x side pixels, which traces it,
// as a click and the page's redraw do; returns the trace's count of stages, or 0 where the redraw
// has no such segment, and then nothing is marked.
EMSCRIPTEN_KEEPALIVE int vexilo_trace_segment(int figure, int azimuth, int elevation,
                                              int distance, int screen, int toCamera,
                                              int parallel, int segment, int side)
{
    vexilo_choose_segment(segment);
    if (side < 1)
        return 0;
    vexilo_render(figure, azimuth, elevation, distance, screen, toCamera, parallel, side);
    return vexilo_trace_value(3);
}

// The trace of the segment chosen as the command line prints it: text, JSON, Markdown or CSV
// (0 to 3); empty where nothing is traced.
EMSCRIPTEN_KEEPALIVE const char* vexilo_trace_text(int format)
{
    TraceText.clear();
    if (Chosen.IsChosen() && Chosen.Trace && format >= 0 && format <= 3) {
        const TTraceNumbers numbers[] = {ChosenNumbers()};
        TraceText = TraceInFormat(static_cast<TTraceFormat>(format), numbers, Chosen.SegmentCount);
    }
    return TraceText.c_str();
}

// The trace's table for the page's own layout, a line a row with its fields between tabs: the
// outcome's words first; then each row as "row", its stage, step, start and end; then each
// stage's note as "note", its stage, name and text. The error of a failed redraw instead, as
// "failure" and its message. Empty where nothing is traced.
EMSCRIPTEN_KEEPALIVE const char* vexilo_trace_table()
{
    TraceText.clear();
    if (!Chosen.IsChosen())
        return TraceText.c_str();
    if (!Chosen.Failure.empty())
        return (TraceText = "failure\t" + Chosen.Failure).c_str();
    if (!Chosen.Trace)
        return TraceText.c_str();
    constexpr int Decimals = 4; // as the command line's text and the window's table
    const TTraceNumbers numbers = ChosenNumbers();
    TraceText = "outcome\t" + TraceOutcomeText(numbers);
    for (const TTraceTableRow& row : TraceTableRows(numbers, Decimals))
        TraceText.append("\nrow\t" + std::to_string(row.Stage) + "\t" + row.Step + "\t" +
                         row.Start + "\t" + row.End);
    for (const TTraceStageNote& note : TraceStageNotes(numbers, Decimals))
        TraceText.append("\nnote\t" + std::to_string(note.Stage) + "\t" + note.Name + "\t" +
                         TraceNoteText(note));
    return TraceText.c_str();
}

// A segment of the user's own, from the text "X0,Y0,Z0,X1,Y1,Z1" as the command line reads it:
// drawn after the figure, and chosen, as the redraw's last. Returns its number, or 0 for a text
// that is not six finite numbers, which changes nothing. vexilo_remove_own_segment takes it away.
EMSCRIPTEN_KEEPALIVE char* vexilo_own_segment_room(int bytes)
{
    OwnSegmentInput.assign(std::size_t(std::max(bytes, 0)), '\0');
    return OwnSegmentInput.data();
}

EMSCRIPTEN_KEEPALIVE int vexilo_set_own_segment(int figure)
{
    const std::optional<TOwnSegment> segment = ReadOwnSegment(OwnSegmentInput);
    if (!segment)
        return 0;
    OwnSegment = segment;
    ForgetOwnFigure();
    vexilo_choose_segment(SegmentsOf(figure));
    return Chosen.Segment;
}

EMSCRIPTEN_KEEPALIVE void vexilo_remove_own_segment()
{
    if (OwnSegment && Chosen.Segment == SegmentsOf(Main.Figure))
        vexilo_choose_segment(0);
    OwnSegment.reset();
    ForgetOwnFigure();
}

// The segment of one's own as the link writes it; empty for none.
EMSCRIPTEN_KEEPALIVE const char* vexilo_own_segment()
{
    TraceText = OwnSegment ? OwnSegmentText(*OwnSegment) : std::string();
    return TraceText.c_str();
}

// The Viewing Pipeline's numbers of the last main redraw, and of the world point (x, y, z) carried
// through it, one to a line: the redraw in words, the projection, what the inside test asks, the
// eye in the world, the field of view, the 16 entries of the matrix row by row, the point's eye
// coordinates, whether it is inside and its pixel; last the error of a redraw that failed, or of
// the readout, with the numbers before it empty.
EMSCRIPTEN_KEEPALIVE const char* vexilo_readout(double x, double y, double z)
{
    constexpr int Decimals = 4; // as the window's
    const TPipelineScene scene{DrawnFigure(Main.Figure), Main.Values, Main.View, Main.Size,
                               Main.Size, MainPicture.Failure};
    std::vector<std::string> lines{DescribeScene(scene), DescribeProjection(Main.Projection),
                                   InsideQuestion(Main.Projection)};
    std::string failure = scene.Failure;
    if (failure.empty()) {
        try {
            const TPipelineReadout readout = ReadPipeline(scene, MakeVector3D(x, y, z));
            lines.push_back(DescribeEyePosition(readout, Decimals));
            lines.push_back(DescribeFieldOfView(readout, Main.Projection, Decimals));
            for (const auto& row : readout.Matrix.Elements)
                for (const double entry : row)
                    lines.push_back(FormatFixed(entry, Decimals));
            lines.push_back(FormatTriple(readout.Point.EyeCoordinates, Decimals));
            lines.push_back(DescribeInside(readout.Point));
            lines.push_back(DescribePixel(readout.Point));
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    lines.resize(24);
    lines.push_back(failure);
    TraceText.clear();
    for (const std::string& line : lines)
        TraceText.append(TraceText.empty() ? "" : "\n").append(line);
    return TraceText.c_str();
}

} // extern "C"
