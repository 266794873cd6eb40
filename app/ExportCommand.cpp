#include "ExportCommand.h"

#include "ObserverScene.h"
#include "OptionTable.h"
#include "PictureFile.h"
#include "UserFigures.h"

#include <QCoreApplication>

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

TObserverEye PlacedObserver(TCommandOutcome& outcome, const TExportRequest& request,
                            const TFigure* figure, TOutlineMemo& outlines)
{
    TObserverEye observer = ObserverStart(figure, outlines, request.Values, request.Projection);
    for (const TObserverValue& given : request.ObserverGiven)
        observer.*given.Field = given.Value;
    if (const int kept = ClampedObserverDistance(observer.Distance); kept != observer.Distance) {
        const TOption& distance = Option("observer-distance");
        Note(outcome, distance.Dashed() + " " + std::to_string(observer.Distance) +
                          " lies outside " + RangeText(distance.Range) +
                          "; the observer stands at " + std::to_string(kept));
        observer.Distance = kept;
    }
    return observer;
}

TPicture Drawn(TCommandOutcome& outcome, const TExportRequest& request, const TFigure* figure)
{
    if (!request.ObserverView) {
        TPicture picture =
            MakePicture(request.Kind, request.Size, figure, request.Values, request.Projection);
        if (!picture.ShowsFigure)
            Note(outcome, "nothing of the " + figure->Name + " lands in the picture with " +
                              AllValues(request.Values));
        return picture;
    }
    TOutlineMemo outlines;
    const TObserverEye observer = PlacedObserver(outcome, request, figure, outlines);
    std::string note;
    TPicture picture =
        MakePicture(request.Kind, request.Size, [&](TCanvas& canvas, int width, int height) {
            note = RenderObserverScene(canvas, width, height, figure, outlines, request.Values,
                                       request.Projection, observer);
        });
    if (!note.empty())
        Note(outcome, note);
    if (!picture.ShowsFigure)
        Note(outcome, "nothing lands in the observer's picture with " + AsOptions(observer, &TOption::ObserverValue));
    return picture;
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
        userFigure = FormulaFigure(request.SurfaceName, *request.Surface);
    if (request.ModelFile) {
        try {
            userFigure = WireFrameFigure(
                std::filesystem::path(*request.ModelFile).filename().string(),
                LoadWireFrame(*request.ModelFile));
        } catch (const EWireFrameError& error) {
            Fail(outcome, error.what());
            return outcome;
        }
    }
    const TFigure* figure = userFigure ? &*userFigure : FigureAt(request.FigureIndex);

    TPicture picture;
    try {
        picture = Drawn(outcome, request, figure);
    } catch (const std::exception& error) {
        // The values outside the window's ranges are the likely cause; else all of them are.
        const std::string values = request.OutsideWindowRange.empty()
                                       ? AllValues(request.Values)
                                       : Joined(request.OutsideWindowRange);
        Fail(outcome, "Cannot draw with " + values + ": " + error.what());
        return outcome;
    }

    if (request.ToStandardOutput) {
        outcome.Out = picture.Data.toStdString();
        return outcome;
    }
    try {
        WriteFileWhole(request.FileName, picture.Data);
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
