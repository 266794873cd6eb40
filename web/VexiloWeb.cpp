// The page's way into the engine: plain C functions over the same scene, figures and pixel
// canvas that the desktop draws with. Pictures are bytes R, G, B, A, as a canvas's ImageData.

#include "ChosenSegment.h"
#include "CoverageCanvas.h"
#include "DividedScene.h"
#include "DoubleFromChars.h"
#include "ErrorDialog.h"
#include "EyeFromOutside.h"
#include "FigureOutline.h"
#include "FigureTable.h"
#include "FloatFormat.h"
#include "FormulaSurface.h"
#include "GifEncoding.h"
#include "GlyphTable.h"
#include "NineRegions.h"
#include "ObserverLabels.h"
#include "ObserverScene.h"
#include "OwnSegment.h"
#include "PipelineReadout.h"
#include "PixelCanvas.h"
#include "RedrawTrace.h"
#include "SceneRendering.h"
#include "SceneValueRanges.h"
#include "SegmentMark.h"
#include "SegmentPick.h"
#include "ShortestDouble.h"
#include "SilentCanvas.h"
#include "TraceFormats.h"
#include "TraceStage.h"
#include "TraceTable.h"
#include "TurntableFrames.h"
#include "TurntableSteps.h"
#include "UserFigures.h"
#include "ViewLink.h"
#include "WheelZoom.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

using namespace vexilo;

namespace {

struct TPicture {
    std::vector<TPixel> Pixels;
    std::string Failure; // empty after a redraw that succeeded
    bool ShowsFigure = false; // whether any line of the figure lands in the picture
};

TPicture MainPicture;
TPicture ObserverPicture;
TOutlineMemo Outlines;
TObserverEye Observer{};
TGlyphTable Glyphs;
std::vector<unsigned char> GlyphBytes;

// After the Division: its camera and how far the division has gone, 0 to 1.
TPicture DividedPicture;
TObserverEye DividedCamera = DividedCameraStart();
double DividedShare = 1;

// The plane of the division of the segment followed, and what it shows in words.
TPicture PlanePicture;
std::string PlaneSaid;

// The user's own figures, after the five in the list; a deque, so that a figure stays where the
// views point to it however many come after it. Beside each, the formula it was made from, if
// any, which its link names.
std::deque<TFigure> UserFigures;
std::deque<std::optional<TViewLink::TFormula>> UserFormulas;

const TFigure* FigureOf(int index)
{
    if (index >= FigureCount && std::size_t(index - FigureCount) < UserFigures.size())
        return &UserFigures[std::size_t(index - FigureCount)];
    return FigureAt(index);
}

// The segment followed through the pipeline, as the window follows it, and a segment of the
// user's own, drawn after the figure. The figure with that segment is made once for the figure
// and the segment it joins; the observer's memo knows a figure by its place, so it forgets
// whenever another takes that place.
TChosenSegment Chosen;
std::optional<TOwnSegment> OwnSegment;
std::optional<TFigure> WithOwn;
int WithOwnOf = -1; // the index of the figure it was made of; -1 for none

const TFigure* DrawnFigure(int index)
{
    if (!OwnSegment)
        return FigureOf(index);
    if (!WithOwn || WithOwnOf != index) {
        WithOwn = WithOwnSegment(FigureOf(index), *OwnSegment);
        WithOwnOf = index;
        Outlines.Forget();
    }
    return &*WithOwn;
}

// The figure's count of segments, the user's own included; 0 for no figure.
int SegmentsOf(int index)
{
    const TFigure* figure = DrawnFigure(index);
    return figure != nullptr ? SegmentCountOf(*figure) : 0;
}

void ForgetOwnFigure()
{
    WithOwn.reset();
    WithOwnOf = -1;
    Outlines.Forget();
}

// The last main redraw: what a click on it chooses, what the trace counts the pixels of and what
// the readout reads.
struct TMainRedraw {
    int Figure = 0;
    TSceneValues Values{};
    TViewProjection Projection = viewPerspective;
    int Size = PictureSize;
    TSceneView View{};
};
TMainRedraw Main;

TTraceNumbers ChosenNumbers()
{
    return TraceNumbersOf(*Chosen.Trace, {Main.View, Main.Values, Main.Size, Main.Size});
}

std::string TraceText; // what the last call of the trace or the readout gave the page
std::string OwnSegmentInput; // where the page writes the six numbers of a segment

// A figure of the user's own in the list under its name: after the others, or, for a name in the
// list already, in its place, made again. A model and a formula's surface both pass here. Returns
// its index.
int Listed(TFigure figure, std::optional<TViewLink::TFormula> formula = std::nullopt)
{
    const auto known = std::find_if(UserFigures.begin(), UserFigures.end(),
                                    [&](const TFigure& f) { return f.Name == figure.Name; });
    const auto place = static_cast<std::size_t>(known - UserFigures.begin());
    if (known == UserFigures.end()) {
        UserFigures.push_back(std::move(figure));
        UserFormulas.push_back(std::move(formula));
    } else {
        *known = std::move(figure);
        UserFormulas[place] = std::move(formula);
        ForgetOwnFigure(); // known by its place, which now holds another figure
    }
    return FigureCount + static_cast<int>(place);
}

TSceneValues ValuesOf(int azimuth, int elevation, int distance, int screen, int toCamera)
{
    return {azimuth, elevation, distance, screen, toCamera};
}

TViewProjection ProjectionOf(int parallel)
{
    return parallel != 0 ? viewParallel : viewPerspective;
}

TPixel* Prepared(TPicture& picture, int width, int height)
{
    picture.Pixels.resize(std::size_t(width) * std::size_t(height)); // each redraw clears it
    picture.Failure.clear();
    return picture.Pixels.data();
}

// The window shows the message box of a bad window first and then the error that ended the
// redraw; the page says both in one text.
std::string Failure(const std::string& told, const std::exception& error)
{
    return told.empty() ? std::string(error.what()) : told + "\r" + error.what();
}

std::string FormulaFailure, FormulaCaret;

// The surface as the export makes it from --formula, --range and --grid, the range's text read
// as the command line reads it; none where it cannot be made, and then the failure says why, as
// the window's formula dialog does, and the caret shows the place the parser names.
std::optional<TFormulaSurface> FormulaSurfaceOf(const std::string& expression,
                                                const std::string& rangeText, int gridSize,
                                                double& range)
{
    FormulaFailure.clear();
    FormulaCaret.clear();
    range = 0; // a text that is no number is no positive number either
    if (const auto [end, error] =
            DoubleFromChars(rangeText.data(), rangeText.data() + rangeText.size(), range);
        error != std::errc() || end != rangeText.data() + rangeText.size())
        range = 0;
    try {
        return MakeFormulaSurface(expression, range, gridSize);
    } catch (const EFormulaError& error) {
        FormulaFailure = error.what();
        FormulaCaret = FormulaWithCaret(expression, error);
    } catch (const EFormulaHasNoValue& error) {
        FormulaFailure = error.what();
    }
    return std::nullopt;
}

// Save Animation: the rotation's frames drawn one at a time and encoded as the export encodes
// them, each against the one before, in the first frame's palette.
struct TGifWriting {
    const TFigure* Figure = nullptr;
    TViewProjection Projection = viewPerspective;
    int Size = 0;
    std::vector<TTurntableFrame> Frames;
    std::size_t Next = 0;
    std::vector<TPixel> Now, Before;
    std::optional<TGifPalette> Palette;
    std::string Bytes, Failure;
};
TGifWriting Gif;

TFramePixels FrameOf(const std::vector<TPixel>& pixels)
{
    return {pixels.data(), Gif.Size, Gif.Size, Gif.Size};
}

constexpr TValueRange Ranges[] = {AzimuthRange, ElevationRange, DistanceRange,
                                  ScreenWidthHeightRange, ScreenToCameraRange,
                                  ObserverDistanceRange, PictureSizeRange};

#ifdef VEXILO_READS_MODELS
std::string ModelName, ModelText, ModelFailure;
std::uintmax_t ModelBytes = 0; // the file's size
// A model read and not yet a figure: read here, or written here by the page from what its
// reader in a worker read.
TWireFrame ModelFrame;

// While a model is read its text, the reader's lists and the model itself are all held at
// once, about three and a half times the text; the page's memory ends at 2 GiB.
constexpr std::uintmax_t MaxPageModelBytes = std::uintmax_t{512} << 20;

std::string Mebibytes(std::uintmax_t bytes)
{
    return std::to_string((bytes + (std::uintmax_t{1} << 20) - 1) >> 20) + " MiB";
}

// Whatever step of the opening runs out of memory, the user is told which file and why.
template <typename Step>
bool ModelStep(Step step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        ModelFailure = ModelName + ": the page's memory ran out while it was read (" +
                       Mebibytes(ModelBytes) + ")";
    } catch (const std::exception& error) {
        ModelFailure = error.what();
    }
    ModelText = std::string();
    ModelFrame = TWireFrame();
    return false;
}
#endif

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int vexilo_figure_count()
{
    return FigureCount + static_cast<int>(UserFigures.size());
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_figure_name(int index)
{
    const TFigure* figure = FigureOf(index);
    return figure != nullptr ? figure->Name.c_str() : "";
}

// The preset's values in the order azimuth, elevation, distance, screen, to camera.
EMSCRIPTEN_KEEPALIVE int vexilo_figure_preset(int index, int value)
{
    const TFigure* figure = FigureOf(index);
    if (figure == nullptr)
        return 0;
    const TSceneValues& preset = figure->Preset;
    const int values[] = {preset.Azimuth, preset.Elevation, preset.Distance,
                          preset.ScreenWidthHeight, preset.ScreenToCamera};
    return value >= 0 && value < 5 ? values[value] : 0;
}

#ifdef VEXILO_READS_MODELS

// Where the page writes a model file's name, and then its bytes, for vexilo_read_wire_frame to
// read. A file larger than the page can hold is refused before it is read, with its size: the
// place of its bytes is then null, as it is for one that memory cannot hold, and
// vexilo_model_failure() says why.
EMSCRIPTEN_KEEPALIVE char* vexilo_model_name(int bytes)
{
    ModelName.assign(std::size_t(std::max(bytes, 0)), '\0');
    return ModelName.data();
}

EMSCRIPTEN_KEEPALIVE int vexilo_check_model_size(double bytes)
{
    ModelFailure.clear();
    ModelBytes = static_cast<std::uintmax_t>(std::clamp(bytes, 0.0, 1e18));
    if (ModelBytes <= MaxPageModelBytes)
        return 0;
    ModelFailure = ModelName + ": " + Mebibytes(ModelBytes) + " is more than the page can hold (" +
                   Mebibytes(MaxPageModelBytes) + "); the desktop program opens models up to " +
                   Mebibytes(MaxWireFrameFileBytes);
    return -1;
}

EMSCRIPTEN_KEEPALIVE char* vexilo_model_text(double bytes)
{
    ModelText = std::string();
    ModelFrame = TWireFrame();
    if (vexilo_check_model_size(bytes) != 0)
        return nullptr;
    return ModelStep([bytes] { ModelText.resize(static_cast<std::size_t>(bytes)); })
               ? ModelText.data()
               : nullptr;
}

// Reads the model written there with the desktop's reader, into the model that is not yet a
// figure; 0, or -1 with vexilo_model_failure() saying why.
EMSCRIPTEN_KEEPALIVE int vexilo_read_wire_frame()
{
    const bool read = ModelStep([] {
        if (!ModelFailure.empty())
            throw EWireFrameError(ModelFailure);
        ModelFrame = ReadWireFrame(ModelText, ModelName);
    });
    ModelText = std::string();
    return read ? 0 : -1;
}

// The model read: its vertices (x, y, z as doubles) and its edges (two 32-bit vertex indices),
// their counts (which 0 and 1), and room for as many as a reader elsewhere read, to be written
// there; 0, or -1 with vexilo_model_failure() saying why.
EMSCRIPTEN_KEEPALIVE double vexilo_wire_frame_count(int which)
{
    return static_cast<double>(which == 0 ? ModelFrame.Vertices.size() : ModelFrame.Edges.size());
}
EMSCRIPTEN_KEEPALIVE TWireFramePoint* vexilo_wire_frame_vertices() { return ModelFrame.Vertices.data(); }
EMSCRIPTEN_KEEPALIVE TWireFrameEdge* vexilo_wire_frame_edges() { return ModelFrame.Edges.data(); }

EMSCRIPTEN_KEEPALIVE int vexilo_wire_frame_room(double vertices, double edges)
{
    ModelFailure.clear();
    return ModelStep([vertices, edges] {
               if (!(vertices >= 0 && vertices <= double(MaxWireFrameVertices) && edges >= 0 &&
                     edges <= double(MaxWireFrameEdges)))
                   throw EWireFrameError(ModelName + ": too large to hold");
               ModelFrame.Vertices.resize(static_cast<std::size_t>(vertices));
               ModelFrame.Edges.resize(static_cast<std::size_t>(edges));
           })
               ? 0
               : -1;
}

// Makes the model read a figure under the file's name, as the window does: after the five, or,
// for a name in the list already, in its place, read again. Returns the figure's index, or -1
// with vexilo_model_failure() saying why, the list as it was. A model written by the page is
// checked first, for a drawing of it reads every vertex that an edge names.
EMSCRIPTEN_KEEPALIVE int vexilo_add_wire_frame()
{
    int index = -1;
    ModelStep([&index] {
        const auto vertexCount = ModelFrame.Vertices.size();
        const bool whole =
            !ModelFrame.Edges.empty() &&
            std::all_of(ModelFrame.Edges.begin(), ModelFrame.Edges.end(),
                        [vertexCount](const TWireFrameEdge& e) {
                            return e.From < vertexCount && e.To < vertexCount;
                        }) &&
            std::all_of(ModelFrame.Vertices.begin(), ModelFrame.Vertices.end(),
                        [](const TWireFramePoint& p) {
                            return std::abs(p.X) <= 1 && std::abs(p.Y) <= 1 && std::abs(p.Z) <= 1;
                        });
        if (!whole)
            throw EWireFrameError(ModelName + ": cannot be read as a model");
        index = Listed(UserFigure(ModelName, std::move(ModelFrame)));
    });
    ModelFrame = TWireFrame();
    return index;
}

// Reads the model written there and makes it a figure, in one call.
EMSCRIPTEN_KEEPALIVE int vexilo_open_wire_frame()
{
    return vexilo_read_wire_frame() == 0 ? vexilo_add_wire_frame() : -1;
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_model_failure() { return ModelFailure.c_str(); }
#endif

// The preset range and grid, and the grid's least and greatest (value 0, 1, 2).
EMSCRIPTEN_KEEPALIVE double vexilo_formula_range() { return DefaultFormulaRange; }
EMSCRIPTEN_KEEPALIVE int vexilo_formula_grid(int value)
{
    return value == 0 ? DefaultFormulaGridSize : value == 1 ? MinFormulaGridSize : MaxFormulaGridSize;
}

// Whether the formula's surface can be made; where not, vexilo_formula_failure() says why and
// vexilo_formula_caret() is the formula over a caret at the place the parser names, if any.
EMSCRIPTEN_KEEPALIVE int vexilo_formula_check(const char* expression, const char* range,
                                              int gridSize)
{
    double read = 0;
    return FormulaSurfaceOf(expression, range, gridSize, read) ? 1 : 0;
}

// The formula's surface as a figure of the user's own, named and listed as the window does.
// Returns the figure's index, or -1 as vexilo_formula_check() fails.
EMSCRIPTEN_KEEPALIVE int vexilo_formula_figure(const char* expression, const char* range,
                                               int gridSize)
{
    double read = 0;
    std::optional<TFormulaSurface> surface = FormulaSurfaceOf(expression, range, gridSize, read);
    if (!surface)
        return -1;
    return Listed(UserFigure(FormulaFigureName(expression, read, gridSize), std::move(*surface)),
                  TViewLink::TFormula{expression, read, gridSize});
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_formula_failure() { return FormulaFailure.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* vexilo_formula_caret() { return FormulaCaret.c_str(); }

// The ranges in the order azimuth, elevation, distance, screen, to camera, the observer's
// distance and the picture's size.
EMSCRIPTEN_KEEPALIVE int vexilo_range_min(int which) { return Ranges[which].Min; }
EMSCRIPTEN_KEEPALIVE int vexilo_range_max(int which) { return Ranges[which].Max; }

EMSCRIPTEN_KEEPALIVE int vexilo_zoomed_distance(int distance, int notches, int which, int leastStep)
{
    return ZoomedDistance(distance, notches, Ranges[which], leastStep);
}

// Draws the main view into a size x size picture and returns its pixels; after a failure they
// hold what was drawn before it and vexilo_failure() says why.
// The rotation's steps, as the window takes them: the milliseconds between two steps of an axis
// at a speed above 0, the azimuth after a step, and the elevation after one, whose direction
// vexilo_elevation_rising then tells.
EMSCRIPTEN_KEEPALIVE int vexilo_step_interval(int speed) { return StepIntervalMs(speed); }
EMSCRIPTEN_KEEPALIVE int vexilo_azimuth_after_step(int azimuth) { return AzimuthAfterStep(azimuth); }

bool ElevationRising = true;

EMSCRIPTEN_KEEPALIVE int vexilo_elevation_after_step(int elevation)
{
    const TElevationStep step = ElevationAfterStep(elevation, ElevationRising);
    ElevationRising = step.Rising;
    return step.Elevation;
}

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
// Starts the GIF of the rotation from these values at the speeds of the window's fields, for
// as many frames as the export makes when --frames is not given (one full turn), at size x size
// pixels. Returns the number of frames.
EMSCRIPTEN_KEEPALIVE int vexilo_gif_begin(int figure, int azimuth, int elevation, int distance,
                                          int screen, int toCamera, int parallel,
                                          int azimuthSpeed, int elevationSpeed, int size)
{
    const TRotationSpeeds speeds{azimuthSpeed, elevationSpeed};
    Gif = TGifWriting{};
    Gif.Figure = FigureOf(figure);
    Gif.Projection = ProjectionOf(parallel);
    Gif.Size = size;
    Gif.Frames = TurntableFrames({ValuesOf(azimuth, elevation, distance, screen, toCamera), true},
                                 speeds, FullTurnFrameCount(speeds));
    return static_cast<int>(Gif.Frames.size());
}

// Draws and encodes the next frame and returns its bytes, vexilo_gif_length() of them: the
// file's start before the first frame, its end after the last. Null where the drawing or the
// encoding fails, and vexilo_gif_failure() says why, as the export does.
EMSCRIPTEN_KEEPALIVE const char* vexilo_gif_next()
{
    Gif.Bytes.clear();
    if (Gif.Next >= Gif.Frames.size())
        return nullptr;
    std::swap(Gif.Now, Gif.Before);
    Gif.Now.resize(std::size_t(Gif.Size) * std::size_t(Gif.Size));
    std::string told;
    const TErrorDialogHook previous =
        SetErrorDialogHook([&told](const std::string& message) { told = message; });
    try {
        TPixelCanvas canvas(Gif.Now.data(), Gif.Size, Gif.Size, Gif.Size, pixelArgbWord);
        const TTurntableFrame& frame = Gif.Frames[Gif.Next];
        RenderScene(canvas, Gif.Size, Gif.Size, Gif.Figure, frame.Values, Gif.Projection);
        const TFramePixels before = FrameOf(Gif.Before);
        if (!Gif.Palette) {
            Gif.Palette.emplace(FrameOf(Gif.Now));
            Gif.Bytes = GifStart(Gif.Size, Gif.Size, *Gif.Palette);
        }
        Gif.Bytes += GifFrame(FrameOf(Gif.Now), Gif.Next > 0 ? &before : nullptr, *Gif.Palette,
                              frame.DelayCentiseconds);
        if (++Gif.Next == Gif.Frames.size())
            Gif.Bytes += GifEnd();
    } catch (const std::exception& error) {
        Gif.Failure = Failure(told, error);
        Gif.Frames.clear();
    }
    SetErrorDialogHook(previous);
    return Gif.Failure.empty() ? Gif.Bytes.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int vexilo_gif_length() { return static_cast<int>(Gif.Bytes.size()); }
EMSCRIPTEN_KEEPALIVE const char* vexilo_gif_failure() { return Gif.Failure.c_str(); }

// Where the page writes its link's text after the '#', for vexilo_read_link to read: the link's
// figure, values and projection (which 0 to 6, as vexilo_link_value gives them), and whether it
// shows the observer, which it places where the link says, else where it starts. What the link
// says that is not understood is left out, each with why, in the lines of vexilo_link_note().
namespace {
std::string LinkText, LinkNote;
TViewLink Link;

// A link's formula that makes no surface: the cube stands in, whose presets the values took.
void FormulaLeftOut(const TViewLink::TFormula& formula, const char* why,
                    const std::exception& error)
{
    LinkNote.append(LinkNote.empty() ? "" : "\n")
        .append("formula=" + formula.Expression + " " + why + ": " + error.what());
    Link.FigureIndex = 0;
}
} // namespace

EMSCRIPTEN_KEEPALIVE char* vexilo_link_room(int bytes)
{
    LinkText.assign(std::size_t(std::max(bytes, 0)), '\0');
    return LinkText.data();
}

EMSCRIPTEN_KEEPALIVE void vexilo_read_link()
{
    Link = ReadViewLink(LinkText);
    LinkNote.clear();
    for (const std::string& leftOut : Link.LeftOut)
        LinkNote.append(LinkNote.empty() ? "" : "\n").append(leftOut);
    if (const auto& formula = Link.Formula) {
        try {
            Link.FigureIndex = Listed(
                UserFigure(FormulaFigureName(formula->Expression, formula->Range, formula->GridSize),
                           MakeFormulaSurface(formula->Expression, formula->Range,
                                              formula->GridSize)),
                formula);
        } catch (const EFormulaError& error) {
            FormulaLeftOut(*formula, "does not parse", error);
        } catch (const EFormulaHasNoValue& error) {
            FormulaLeftOut(*formula, "cannot be drawn", error);
        }
    }
    OwnSegment = Link.Segment;
    ForgetOwnFigure();
    Chosen = TChosenSegment();
    Chosen.Segment = Link.TraceSegment;
    Observer = ObserverStart(DrawnFigure(Link.FigureIndex), Outlines, Link.Values, Link.Projection);
    vexilo_observer_place(Link.ObserverAzimuth.value_or(Observer.Azimuth),
                          Link.ObserverElevation.value_or(Observer.Elevation),
                          Link.ObserverDistance.value_or(Observer.Distance));
    const TObserverEye start = DividedCameraStart();
    vexilo_divided_place(Link.DividedAzimuth.value_or(start.Azimuth),
                         Link.DividedElevation.value_or(start.Elevation),
                         Link.DividedDistance.value_or(start.Distance));
    DividedShare = Link.Division.value_or(1);
}

// The link's formula as the formula's fields show it (which 0, 1, 2: the formula, the range and
// the grid); empty where the link drew none.
EMSCRIPTEN_KEEPALIVE const char* vexilo_link_formula(int which)
{
    static std::string text;
    const auto& formula = Link.Formula;
    text = !formula || Link.FigureIndex < FigureCount ? std::string()
           : which == 0                                ? formula->Expression
           : which == 1                                ? ShortestDoubleText(formula->Range)
                                                       : std::to_string(formula->GridSize);
    return text.c_str();
}

// The figure, the five values, the projection (1 for parallel), the view (1 for the observer's,
// then 1 for After the Division's, whose share and camera the link sets), and the segment traced
// (0 for none).
EMSCRIPTEN_KEEPALIVE int vexilo_link_value(int which)
{
    const TSceneValues& v = Link.Values;
    const int values[] = {Link.FigureIndex, v.Azimuth, v.Elevation, v.Distance,
                          v.ScreenWidthHeight, v.ScreenToCamera,
                          Link.Projection == viewParallel ? 1 : 0, Link.ObserverView ? 1 : 0,
                          Link.DividedView ? 1 : 0, Link.TraceSegment};
    return which >= 0 && which < 10 ? values[which] : 0;
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_link_note() { return LinkNote.c_str(); }

// The link of the view shown, with the observer where it is if it is shown, and After the
// Division's share and camera if that is; with both, the link names After the Division.
EMSCRIPTEN_KEEPALIVE const char* vexilo_link_of(int figure, int azimuth, int elevation,
                                                int distance, int screen, int toCamera,
                                                int parallel, int observerView, int dividedView)
{
    TViewLink view;
    view.FigureIndex = figure;
    view.Values = ValuesOf(azimuth, elevation, distance, screen, toCamera);
    view.Projection = ProjectionOf(parallel);
    view.ObserverView = observerView != 0;
    if (figure >= FigureCount && std::size_t(figure - FigureCount) < UserFormulas.size())
        view.Formula = UserFormulas[std::size_t(figure - FigureCount)];
    if (view.ObserverView) {
        view.ObserverAzimuth = Observer.Azimuth;
        view.ObserverElevation = Observer.Elevation;
        view.ObserverDistance = Observer.Distance;
    }
    view.DividedView = dividedView != 0;
    if (view.DividedView) {
        view.Division = DividedShare;
        view.DividedAzimuth = DividedCamera.Azimuth;
        view.DividedElevation = DividedCamera.Elevation;
        view.DividedDistance = DividedCamera.Distance;
    }
    view.Segment = OwnSegment;
    // A segment that the figure does not draw would be left out of the link read.
    if (Chosen.IsChosen() && Chosen.Segment <= SegmentsOf(figure))
        view.TraceSegment = Chosen.Segment;
    LinkText = ViewLinkText(view);
    return LinkText.c_str();
}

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
