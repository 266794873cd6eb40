/*
 * Draws one observer's picture in a fixed order: clear, outline, axes, main eye, trace marks,
 * words. The main eye is optional, and the steps that need it are left out when it could not be
 * made. When words are wanted, the lines go through a canvas that notes their pixels, and the
 * words are placed only after the last line, from the pixels noted by then. The figure's outline
 * serves several steps: its bounds size the axes, and its colours go to the labels.
 */
#include "ObserverScene.h"

#include "ObserverLabels.h"
#include "PointBounds.h"
#include "VectorArithmetic.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace vexilo {

namespace {

constexpr double AxisShare = 0.35; // of the figure's half diagonal

// The main eye, or none with the reason in the note.
std::optional<TMainEye> MainEyeOf(const TFigure* figure, const TSceneValues& values,
                                  TViewProjection projection, std::string& note)
{
    // The view and its geometry are both made inside the try, so a failure of either gives no main
    // eye at all, never half of one.
    try {
        const TSceneView view = SceneViewOf(figure, values, projection);
        return TMainEye{view, EyeGeometryOf(view, values)};
    } catch (const std::exception& error) {
        note = std::string("No main picture to show: ") + error.what() + ". The figure is shown alone.";
        return std::nullopt;
    }
}

// Where the observer's eye stands where it cannot see the scene, what to do; empty elsewhere.
std::string EyeNote(const TFigure* figure, const TObserverEye& observer,
                    const std::optional<TMainEye>& main)
{
    if (SnapToZero(observer.Distance) == 0.0)
        return "The observer's eye stands on the point it looks at: move it out with the wheel.";
    const THVector observerEye = ObserverEyePosition(figure, observer);
    // The tolerance grows with the main eye's distance from the origin: at 1000 units it is 1e-6,
    // and within one unit it stays at 1e-9.
    if (main && Length(Minus(observerEye, main->Geometry.Eye)) <=
                    1e-9 * std::max(1.0, Length(main->Geometry.Eye)))
        return "The observer's eye stands on the main eye: turn it or move it to see the eye and "
               "its view.";
    return {};
}

} // namespace

std::string RenderObserverScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                                TOutlineMemo& outlines, const TSceneValues& values,
                                TViewProjection projection, const TObserverEye& observer,
                                const TObserverOptions& options)
{
    canvas.FillRect({0, 0, width, height});
    const TSceneView own = ObserverViewOf(figure, observer, width, height);
    std::string note;
    const std::optional<TMainEye> main = MainEyeOf(figure, values, projection, note);
    // There is room for one note only, so one about the observer's eye replaces the one about a
    // missing main picture.
    if (std::string eyeNote = EyeNote(figure, observer, main); !eyeNote.empty())
        note = std::move(eyeNote);

    // Where words will name things, the lines' pixels are noted so that the words can keep off
    // them.
    std::optional<TLinePixelsCanvas> noted;
    if (main && options.Labels && WordsHelp(canvas, width, height))
        noted.emplace(canvas, width, height);
    // The painter and the trace marks both draw through this reference; a line sent straight to
    // the canvas would be unknown to the words.
    TCanvas& lines = noted ? static_cast<TCanvas&>(*noted) : canvas;
    TObserverPainter painter(lines, own, main ? &*main : nullptr, options.PictureOnScreen);
    TPointBounds bounds;
    std::shared_ptr<const TFigureOutline> outline;
    if (figure != nullptr) {
        outline = outlines.Of(*figure);
        bounds = outline->Bounds;
        painter.Outline(*outline);
    }
    // Without a figure, or with empty bounds, the axes get length 1; a half diagonal of 10 gives
    // 3.5.
    painter.Axes(bounds.Empty() ? 1.0 : AxisShare * bounds.HalfDiagonal());
    if (main)
        painter.MainEye(main->Geometry);
    // A figure here means that the outline was taken above, so it can be dereferenced.
    if (main && figure != nullptr && options.Trace.Segment != nullptr)
        DrawTraceMarks(lines, own, *main, *outline, options.Trace);
    // The noting canvas is made only where there is a main eye, which is why main is used here
    // without a test of its own.
    if (noted) {
        const std::vector<TColor> colors = outline ? OutlineColors(*outline) : std::vector<TColor>{};
        DrawLabels(canvas, ObserverLabels(canvas, noted->TakePixels(), own, width, height,
                                          main->Geometry, values, colors));
    }
    return note;
}

std::string RenderObserverScene(TCanvas& canvas, int width, int height, int figureIndex,
                                const TSceneValues& values, TViewProjection projection,
                                const TObserverEye& observer, const TObserverOptions& options)
{
    TOutlineMemo outlines;
    return RenderObserverScene(canvas, width, height, FigureAt(figureIndex), outlines, values,
                               projection, observer, options);
}

} // namespace vexilo
