// The page's pictures: the main view, the Observer View with its words, After the Division and
// the plane of the division, each drawn into pixels that the page puts on its canvas.

#include "CoverageCanvas.h"
#include "DividedScene.h"
#include "ErrorDialog.h"
#include "EyeFromOutside.h"
#include "GlyphTable.h"
#include "NineRegions.h"
#include "ObserverLabels.h"
#include "ObserverScene.h"
#include "PageState.h"
#include "SceneValueRanges.h"
#include "SegmentMark.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace vexilo;
using namespace vexilo::page;

namespace {

TGlyphTable Glyphs;
std::vector<unsigned char> GlyphBytes;

TPixel* Prepared(TPicture& picture, int width, int height)
{
    picture.Pixels.resize(std::size_t(width) * std::size_t(height)); // each redraw clears it
    picture.Failure.clear();
    return picture.Pixels.data();
}

} // namespace

extern "C" {

// Draws the main view into a size x size picture and returns its pixels; after a failure they
// hold what was drawn before it and vexilo_failure() says why.
// The segment followed is traced in the redraw and marked over it, as boldly as the export marks
// it at that size; the mark is no line of the figure's.
EMSCRIPTEN_KEEPALIVE TPixel* vexilo_render(int figure, int azimuth, int elevation, int distance,
                                           int screen, int toCamera, int parallel, int size)
{
    TPixel* const pixels = Prepared(MainPicture, size, size);
    Main = {figure, ValuesOf(azimuth, elevation, distance, screen, toCamera),
            ProjectionOf(parallel), size, {}};
    std::string told;
    const TErrorDialogHook previous =
        SetErrorDialogHook([&told](const std::string& message) { told = message; });
    TPixelCanvas canvas(pixels, size, size, size, pixelRgbaBytes);
    TCoverageCanvas coverage(canvas);
    std::optional<TSegmentRecorder> recorder;
    if (Chosen.IsChosen())
        recorder.emplace(Chosen.Segment);
    try {
        Main.View = RenderScene(coverage, size, size, DrawnFigure(figure), Main.Values,
                                Main.Projection, recorder ? &*recorder : nullptr);
        if (recorder)
            Chosen.Traced(*recorder);
    } catch (const std::exception& error) {
        MainPicture.Failure = Failure(told, error);
        if (recorder)
            Chosen.Failed(error.what());
    }
    MainPicture.ShowsFigure = coverage.AnyLineInPicture();
    if (Chosen.Trace && Chosen.Trace->Line)
        DrawSegmentMark(canvas, *Chosen.Trace->Line, MarkScaleOf(size));
    SetErrorDialogHook(previous);
    return pixels;
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_failure() { return MainPicture.Failure.c_str(); }
EMSCRIPTEN_KEEPALIVE int vexilo_shows_figure() { return MainPicture.ShowsFigure ? 1 : 0; }

// The observer starts again where it sees the whole scene, as the Observer View does for a new
// figure and on Reset.
EMSCRIPTEN_KEEPALIVE void vexilo_observer_start(int figure, int azimuth, int elevation,
                                                int distance, int screen, int toCamera,
                                                int parallel)
{
    Observer = ObserverStart(DrawnFigure(figure), Outlines,
                             ValuesOf(azimuth, elevation, distance, screen, toCamera),
                             ProjectionOf(parallel));
}

// The observer's azimuth, elevation and distance (value 0, 1, 2).
EMSCRIPTEN_KEEPALIVE int vexilo_observer_eye(int value)
{
    return value == 0 ? Observer.Azimuth : value == 1 ? Observer.Elevation : Observer.Distance;
}

// Turns and moves the observer, looking where it looks: the azimuth goes round, the elevation
// stops at the poles, the distance stays in its range.
EMSCRIPTEN_KEEPALIVE void vexilo_observer_place(int azimuth, int elevation, int distance)
{
    Observer.Azimuth = WrappedAzimuth(azimuth);
    Observer.Elevation = std::clamp(elevation, ElevationRange.Min, ElevationRange.Max);
    Observer.Distance = ClampedObserverDistance(distance);
}

// The size of the words of an Observer View or After the Division of width x height pixels,
// whose glyphs the page fetches (glyphs/SIZE.bin) and hands over before the picture has its words.
EMSCRIPTEN_KEEPALIVE int vexilo_label_size(int width, int height)
{
    return LabelPixelSize(width, height);
}

// Where the page writes the bytes of one size's glyphs, for vexilo_load_glyphs to read.
EMSCRIPTEN_KEEPALIVE unsigned char* vexilo_glyph_bytes(int bytes)
{
    GlyphBytes.assign(std::size_t(std::max(bytes, 0)), 0);
    return GlyphBytes.data();
}

// Takes the glyphs written there; returns their size, or -1 for bytes that hold none.
EMSCRIPTEN_KEEPALIVE int vexilo_load_glyphs()
{
    int size = -1;
    try {
        size = Glyphs.Load(GlyphBytes.data(), GlyphBytes.size());
    } catch (const std::exception&) {
    }
    GlyphBytes = {};
    return size;
}

// Draws the observer's view into a width x height picture, with the words the export writes on
// it where their size's glyphs are loaded; vexilo_observer_note() then says what it could not
// show, as the Observer View's note does.
EMSCRIPTEN_KEEPALIVE TPixel* vexilo_render_observer(int figure, int azimuth, int elevation,
                                                    int distance, int screen, int toCamera,
                                                    int parallel, int width, int height,
                                                    int pictureOnScreen)
{
    TPixel* const pixels = Prepared(ObserverPicture, width, height);
    try {
        TWordsCanvas canvas(pixels, width, height, width, pixelRgbaBytes, Glyphs);
        TObserverOptions options{.PictureOnScreen = pictureOnScreen != 0};
        if (Chosen.IsChosen() && Chosen.Trace)
            options.Trace = {&*Chosen.Trace, Chosen.Stage, Main.Size, Main.Size};
        ObserverPicture.Failure = RenderObserverScene(
            canvas, width, height, DrawnFigure(figure), Outlines,
            ValuesOf(azimuth, elevation, distance, screen, toCamera), ProjectionOf(parallel),
            Observer, options);
    } catch (const std::exception& error) {
        ObserverPicture.Failure =
            std::string("The observer's view cannot be drawn: ") + error.what();
    }
    return pixels;
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_observer_note() { return ObserverPicture.Failure.c_str(); }

// The camera of After the Division, moved as its window moves it: turned and zoomed by the drag,
// the keys and the wheel, placed by a pinch or a link with only its distance kept within range,
// and put back where it starts. Its azimuth, elevation and distance are values 0, 1 and 2.
EMSCRIPTEN_KEEPALIVE void vexilo_divided_reset() { DividedCamera = DividedCameraStart(); }

EMSCRIPTEN_KEEPALIVE int vexilo_divided_eye(int value)
{
    return value == 0   ? DividedCamera.Azimuth
           : value == 1 ? DividedCamera.Elevation
                        : DividedCamera.Distance;
}

EMSCRIPTEN_KEEPALIVE void vexilo_divided_place(int azimuth, int elevation, int distance)
{
    DividedCamera.Azimuth = azimuth;
    DividedCamera.Elevation = elevation;
    DividedCamera.Distance = ClampedObserverDistance(distance);
}

EMSCRIPTEN_KEEPALIVE void vexilo_divided_turn(int acrossDegrees, int upDegrees)
{
    DividedCamera = TurnedEye(DividedCamera, acrossDegrees, upDegrees);
}

EMSCRIPTEN_KEEPALIVE void vexilo_divided_zoom(int notches)
{
    DividedCamera = ZoomedEye(DividedCamera, notches);
}

EMSCRIPTEN_KEEPALIVE void vexilo_divided_set_share(double share)
{
    DividedShare = std::isnan(share) ? 1.0 : std::clamp(share, 0.0, 1.0);
}

EMSCRIPTEN_KEEPALIVE double vexilo_divided_share() { return DividedShare; }

// Draws After the Division into a width x height picture at the share set, the traced segment
// marked up to its stage (none below 0), with the export's words where their size's glyphs are
// loaded (vexilo_label_size); vexilo_divided_note() then says what it could not show.
EMSCRIPTEN_KEEPALIVE TPixel* vexilo_render_divided(int figure, int azimuth, int elevation,
                                                   int distance, int screen, int toCamera,
                                                   int parallel, int width, int height,
                                                   int stage)
{
    TPixel* const pixels = Prepared(DividedPicture, width, height);
    TObserverTrace trace{};
    if (Chosen.IsChosen() && Chosen.Trace && stage >= 0)
        trace = {&*Chosen.Trace, stage, Main.Size, Main.Size};
    try {
        TWordsCanvas canvas(pixels, width, height, width, pixelRgbaBytes, Glyphs);
        DividedPicture.Failure = RenderDividedScene(
            canvas, width, height, DrawnFigure(figure), Outlines,
            ValuesOf(azimuth, elevation, distance, screen, toCamera), ProjectionOf(parallel),
            DividedCamera, {.Share = DividedShare, .Trace = trace});
    } catch (const std::exception& error) {
        DividedPicture.Failure =
            std::string("The view after the division cannot be drawn: ") + error.what();
    }
    return pixels;
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_divided_note() { return DividedPicture.Failure.c_str(); }

// Draws the traced segment in the plane of the division, as the pipeline has taken it by the
// stage, into a size x size picture, with its words where their size's glyphs are loaded
// (vexilo_plane_word_size); vexilo_plane_note() then says what it cannot show, such as an end
// behind the eye, and vexilo_plane_said() what it shows. With no segment traced the picture is
// white.
EMSCRIPTEN_KEEPALIVE TPixel* vexilo_render_plane(int stage, int size)
{
    TPixel* const pixels = Prepared(PlanePicture, size, size);
    TWordsCanvas canvas(pixels, size, size, size, pixelRgbaBytes, Glyphs);
    PlaneSaid.clear();
    if (Chosen.IsChosen() && Chosen.Trace) {
        PlanePicture.Failure = DrawNineRegions(canvas, size, size, *Chosen.Trace, stage);
        PlaneSaid = DescribeNineRegions(*Chosen.Trace, stage);
    } else {
        canvas.FillRect({0, 0, size, size});
    }
    return pixels;
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_plane_note() { return PlanePicture.Failure.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* vexilo_plane_said() { return PlaneSaid.c_str(); }

} // extern "C"
