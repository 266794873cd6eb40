#include "ExportCommand.h"

#include "DividedScene.h"
#include "GifAnimation.h"
#include "ObserverFraming.h"
#include "ObserverScene.h"
#include "OptionTable.h"
#include "PictureFile.h"
#include "RedrawTrace.h"
#include "SegmentMark.h"
#include "SilentCanvas.h"
#include "TraceStage.h"
#include "UserFigures.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace vexilo {

namespace {

// Every line for standard error passes here.
void Tell(TCommandOutcome& outcome, std::string_view line)
{
    outcome.Err.append(line).append(1, '\n');
}

void Note(TCommandOutcome& outcome, std::string_view note)
{
    Tell(outcome, "Note: " + std::string(note));
}

// A problem is told as every command-line program tells one: after the program's name.
void Fail(TCommandOutcome& outcome, int exitStatus, std::string_view problem)
{
    outcome.ExitStatus = exitStatus;
    Tell(outcome, "vexilo: " + std::string(problem));
}

void Fail(TCommandOutcome& outcome, std::string_view problem) { Fail(outcome, 1, problem); }

// The values that the options set, as "--azimuth 30 --elevation 45 ...": which options set
// them is the row's field named by valueOf.
template <typename TValues>
std::string AsOptions(const TValues& values, int TValues::*TOption::*valueOf)
{
    std::string text;
    for (const TOption& option : Options)
        if (const auto value = option.*valueOf; value != nullptr)
            text.append(text.empty() ? "" : " ")
                .append(option.Dashed())
                .append(" ")
                .append(std::to_string(values.*value));
    return text;
}

// "--observer-target X,Y,Z" with each number as short as reads back the same.
std::string TargetOption(const TObserverEye& observer)
{
    std::string numbers;
    for (const double value : observer.Target) {
        char digits[32];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        if (!numbers.empty())
            numbers += ',';
        numbers += std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
    return Option("observer-target").Dashed() + " " + numbers;
}

std::string AllValues(const TSceneValues& values)
{
    return AsOptions(values, &TOption::SceneValue);
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// An eye from outside moved by the values that the command line gives; a distance beyond its
// range is kept within, with a note.
TObserverEye PlacedEye(TObserverEye eye, const std::vector<TObserverValue>& given,
                       const TOption& distance, std::string_view who, std::string& note)
{
    for (const TObserverValue& value : given)
        eye.*value.Field = value.Value;
    if (const int kept = ClampedObserverDistance(eye.Distance); kept != eye.Distance) {
        note = distance.Dashed() + " " + std::to_string(eye.Distance) + " lies outside " +
               RangeText(distance.Range) + "; " + std::string(who) + " stands at " +
               std::to_string(kept);
        eye.Distance = kept;
    }
    return eye;
}

// The observer where the window's starts for these values, or framed to the figure, and then
// moved by the values that the command line gives.
TObserverEye PlacedObserver(const TExportRequest& request, const TFigure* figure,
                            TOutlineMemo& outlines, const TSceneValues& values, std::string& note)
{
    TObserverEye observer = ObserverStart(figure, outlines, values, request.Projection);
    for (const TObserverValue& given : request.ObserverGiven)
        if (given.Field != &TObserverEye::Distance)
            observer.*given.Field = given.Value;
    if (request.ObserverFramesFigure)
        observer = FigureFramed(figure, outlines, observer, request.Width, request.Height);
    if (request.ObserverTarget)
        std::copy(request.ObserverTarget->begin(), request.ObserverTarget->end(), observer.Target);
    return PlacedEye(observer, request.ObserverGiven, Option("observer-distance"), "the observer",
                     note);
}

// What the export draws for a set of values: the eye's picture, or the observer's view of the
// scene; the notes for the user, in the order they arise.
struct TViewNotes {
    std::string Placement;
    std::string View;
    std::string Mark;
    std::optional<TObserverEye> Observer;
};

std::string NothingToMark(int segment)
{
    return "clipping drops segment " + std::to_string(segment) +
           ": the picture has no line of it to mark";
}

// The eye's picture, with the marked segment (from 1; 0 for none) over it as the window marks it.
void DrawMainView(TCanvas& canvas, int width, int height, const TExportRequest& request,
                  const TFigure* figure, const TSceneValues& values, int marked, TViewNotes& notes)
{
    if (marked == 0) {
        RenderScene(canvas, width, height, figure, values, request.Projection);
        return;
    }
    TSegmentRecorder recorder(marked);
    RenderScene(canvas, width, height, figure, values, request.Projection, &recorder);
    if (!recorder.Traces().empty() && recorder.Traces().front().Line)
        DrawSegmentMark(canvas, *recorder.Traces().front().Line, MarkScaleOf(width));
    else
        notes.Mark = NothingToMark(marked);
}

// The main redraw's segment (from 1; 0 for none) on a square eye's picture of the side given;
// none where the redraw does not reach it.
std::optional<TSegmentTrace> TracedSegmentOf(int side, const TExportRequest& request,
                                             const TFigure* figure, const TSceneValues& values,
                                             int marked)
{
    if (marked == 0)
        return std::nullopt;
    TSilentCanvas main(side, side);
    TRedrawTrace trace = TraceRedraw(main, side, side, figure, values, request.Projection, marked);
    if (trace.Segments.empty())
        return std::nullopt;
    return std::move(trace.Segments.front());
}

TViewNotes DrawView(TCanvas& canvas, int width, int height, const TExportRequest& request,
                    const TFigure* figure, const TSceneValues& values, TOutlineMemo& outlines,
                    int marked)
{
    TViewNotes notes;
    if (!request.ObserverView && !request.DividedView) {
        DrawMainView(canvas, width, height, request, figure, values, marked, notes);
        return notes;
    }
    // The views from outside mark the segment at its last stage, all that the window shows of
    // it, on an eye's picture as large as their shorter side.
    const int side = std::min(width, height);
    const std::optional<TSegmentTrace> traced =
        TracedSegmentOf(side, request, figure, values, marked);
    const TObserverTrace trace =
        traced ? TObserverTrace{&*traced, TraceStageCount(*traced) - 1, side, side}
               : TObserverTrace{};
    if (request.DividedView) {
        const TObserverEye camera =
            PlacedEye(DividedCameraStart(), request.DividedGiven, Option("divided-distance"),
                      "the camera", notes.Placement);
        notes.View = RenderDividedScene(
            canvas, width, height, figure, outlines, values, request.Projection, camera,
            {.Share = request.Division, .Labels = request.ObserverLabels, .Trace = trace});
        return notes;
    }
    notes.Observer = PlacedObserver(request, figure, outlines, values, notes.Placement);
    notes.View = RenderObserverScene(canvas, width, height, figure, outlines, values,
                                     request.Projection, *notes.Observer,
                                     {.Labels = request.ObserverLabels, .Trace = trace});
    return notes;
}

void NoteNothingShown(TCommandOutcome& outcome, const TExportRequest& request,
                      const TFigure* figure, const TViewNotes& notes)
{
    if (notes.Observer) {
        std::string values = AsOptions(*notes.Observer, &TOption::ObserverValue);
        if (request.ObserverTarget || request.ObserverFramesFigure)
            values.append(" ").append(TargetOption(*notes.Observer));
        Note(outcome, "nothing lands in the observer's picture with " + values);
    } else {
        Note(outcome, "nothing of the " + figure->Name + " lands in the picture with " +
                          AllValues(request.Values));
    }
}

TPicture Drawn(TCommandOutcome& outcome, const TExportRequest& request, const TFigure* figure,
               int marked)
{
    TOutlineMemo outlines;
    TViewNotes notes;
    TPicture picture = MakePicture(request.Kind, request.Width, request.Height,
                                   [&](TCanvas& canvas, int width, int height) {
                                       notes = DrawView(canvas, width, height, request, figure,
                                                        request.Values, outlines, marked);
                                   });
    for (const std::string* note : {&notes.Placement, &notes.View, &notes.Mark})
        if (!note->empty())
            Note(outcome, *note);
    if (!picture.ShowsFigure)
        NoteNothingShown(outcome, request, figure, notes);
    return picture;
}

// The rotation from the values as a GIF, written as it is made: frame k is the picture drawn
// for the eye after its steps. The notes of all frames are told once each, in their order.
void WriteAnimation(TCommandOutcome& outcome, const TExportRequest& request, const TFigure* figure,
                    int marked)
{
    const std::vector<TTurntableFrame> frames =
        TurntableFrames({request.Values, true}, request.Speeds,
                        request.Frames.value_or(FullTurnFrameCount(request.Speeds)));
    TAnimation animation{request.Width, request.Height, FrameDelays(frames), {}};
    std::vector<TViewNotes> notes(frames.size()); // each frame's own, whichever thread draws it
    animation.MakeDrawing = [&]() -> TFrameDrawing {
        return [&, outlines = TOutlineMemo()](int k, TCanvas& canvas, int width,
                                              int height) mutable {
            const auto at = static_cast<std::size_t>(k);
            notes[at] =
                DrawView(canvas, width, height, request, figure, frames[at].Values, outlines,
                         marked);
        };
    };
    const auto told = qScopeGuard([&] {
        std::vector<std::string> said;
        for (const TViewNotes& frame : notes)
            for (const std::string* note : {&frame.Placement, &frame.View, &frame.Mark})
                if (!note->empty() && std::find(said.begin(), said.end(), *note) == said.end())
                    Note(outcome, said.emplace_back(*note));
    });
    bool shown = false;
    if (request.ToStandardOutput)
        shown = WriteGifAnimation(animation, [&](std::string_view bytes) { outcome.Out += bytes; });
    else
        WriteFileWhole(request.FileName, [&](const TFileWrite& write) {
            shown = WriteGifAnimation(animation, write);
        });
    if (!shown)
        NoteNothingShown(outcome, request, figure, notes.front());
}

// A redraw that raised, told with the values that likely caused it: those outside the window's
// ranges, else all of them.
void FailDrawing(TCommandOutcome& outcome, const TExportRequest& request,
                 const std::exception& error)
{
    const std::string values = request.OutsideWindowRange.empty()
                                   ? AllValues(request.Values)
                                   : Joined(request.OutsideWindowRange);
    Fail(outcome, "Cannot draw with " + values + ": " + error.what());
}

std::string OutOfRange(int segment, const TFigure& figure, int count)
{
    std::string problem = Option("trace").Dashed();
    problem.append(" ").append(std::to_string(segment)).append(": the ").append(figure.Name);
    if (count == 0)
        return problem.append(" has no segments with these values");
    return problem.append(" has ")
        .append(std::to_string(count))
        .append(" segments with these values, 1 to ")
        .append(std::to_string(count));
}

// The segment that --trace names, from 1: the user's own is the redraw's last.
int TracedSegment(const TExportRequest& request, const TFigure& figure)
{
    return request.TraceOwnSegment ? SegmentCountOf(figure) : *request.TraceSegment;
}

// The redraw goes to a canvas that keeps nothing: the trace is all that is written.
void Traced(TCommandOutcome& outcome, const TExportRequest& request, const TFigure* figure)
{
    const int segment = TracedSegment(request, *figure);
    // A K below 1 must not ask for every segment: it asks for one that no redraw has.
    const int wanted = request.TraceAll ? TSegmentRecorder::EverySegment : segment >= 1 ? segment : -1;
    TSilentCanvas canvas(request.Width, request.Height);
    const TRedrawTrace trace = TraceRedraw(canvas, request.Width, request.Height, figure,
                                           request.Values, request.Projection, wanted);
    std::vector<TTraceNumbers> numbers;
    for (const TSegmentTrace& traced : trace.Segments)
        numbers.push_back(TraceNumbersOf(traced, trace.Scene));
    outcome.Out += TraceInFormat(request.TraceFormat, numbers, trace.SegmentCount);
    if (trace.Error != nullptr) {
        try {
            std::rethrow_exception(trace.Error);
        } catch (const std::exception& error) {
            FailDrawing(outcome, request, error);
        }
        return;
    }
    const int count = trace.SegmentCount;
    if (!request.TraceAll && (segment < 1 || segment > count))
        Fail(outcome, 2, OutOfRange(segment, *figure, count));
}

// The segment that a picture marks, from 1: the one --trace names, else the user's own; 0 for
// none. A K that the figure does not draw is told, as the trace tells it, and gives -1.
int MarkedSegment(TCommandOutcome& outcome, const TExportRequest& request, const TFigure& figure)
{
    if (!request.TraceSegment)
        return request.Segment ? SegmentCountOf(figure) : 0;
    const int segment = TracedSegment(request, figure);
    const int count = SegmentCountOf(figure);
    if (segment >= 1 && segment <= count)
        return segment;
    Fail(outcome, 2, OutOfRange(segment, figure, count));
    return -1;
}

} // namespace

TCommandOutcome ExportCommand(const TArguments& arguments)
{
    TCommandOutcome outcome;
    TExportRequest request;
    try {
        request = ReadExportRequest(arguments);
    } catch (const EBadCommandLine& error) {
        Fail(outcome, 2, error.what());
        outcome.Err.append("\n").append(Synopsis()).append("vexilo --help lists every option.\n");
        return outcome;
    }
    if (request.Output) {
        outcome.Out = *request.Output;
        return outcome;
    }
    for (const std::string& note : request.Notes)
        Note(outcome, note);

    if (!request.FigureFault.empty()) {
        Fail(outcome, request.FigureFault);
        return outcome;
    }
    std::optional<TFigure> userFigure;
    if (request.Surface)
        userFigure = UserFigure(request.SurfaceName, *request.Surface);
    if (request.ModelFile) {
        try {
            userFigure = UserFigure(std::filesystem::path(*request.ModelFile).filename().string(),
                                    LoadWireFrame(*request.ModelFile));
        } catch (const EWireFrameError& error) {
            Fail(outcome, error.what());
            return outcome;
        }
    }
    const TFigure* figure = userFigure ? &*userFigure : FigureAt(request.FigureIndex);
    std::optional<TFigure> withSegment;
    if (request.Segment)
        figure = &withSegment.emplace(WithOwnSegment(figure, *request.Segment));

    if (request.PrintsTrace()) {
        Traced(outcome, request, figure);
        return outcome;
    }
    const int marked = MarkedSegment(outcome, request, *figure);
    if (marked < 0)
        return outcome;
    if (request.Animation) {
        try {
            WriteAnimation(outcome, request, figure, marked);
        } catch (const EFileNotWritten& error) {
            Fail(outcome, error.what());
        } catch (const std::exception& error) {
            FailDrawing(outcome, request, error);
        }
        return outcome;
    }
    TPicture picture;
    try {
        picture = Drawn(outcome, request, figure, marked);
    } catch (const std::exception& error) {
        FailDrawing(outcome, request, error);
        return outcome;
    }

    if (request.ToStandardOutput) {
        outcome.Out = picture.Data.toStdString();
        return outcome;
    }
    try {
        WriteFileWhole(request.FileName, picture.Bytes());
    } catch (const std::exception& error) {
        Fail(outcome, error.what());
    }
    return outcome;
}

int RunExportCommand(const TArguments& arguments)
{
    // The export draws and encodes with Qt's built-in code only: without plugin folders Qt's image
    // writer does not open every image plugin installed to ask what it can write.
    QCoreApplication::setLibraryPaths({});
    TCommandOutcome outcome = ExportCommand(arguments);
    if (const int error = WriteAll(STDOUT_FILENO, outcome.Out); error != 0)
        Fail(outcome, "Cannot write to standard output: " + std::string(std::strerror(error)));
    WriteAll(STDERR_FILENO, outcome.Err);
    return outcome.ExitStatus;
}

} // namespace vexilo
