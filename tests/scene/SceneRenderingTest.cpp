/*
 * Renders figures onto canvases that record calls, then checks the clearing of the picture, the
 * window and transform returned, and the lines in their order. The expected transform is rebuilt
 * here from the matrix functions and compared exactly, and the expected lines are given as runs of
 * one colour. Two small canvases extend the recording one, to note when the picture is filled and
 * to throw after a set number of lines. Errors are tested in both phases: while the view is built,
 * when nothing has been drawn, and while the figure is drawn.
 */
#include "SceneRendering.h"

#include "Colors.h"
#include "Exceptions.h"
#include "GraphicsMathLibrary.h"
#include "RecordingCanvas.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using testing_support::RecordedLine;
using testing_support::RecordingCanvas;

// Remembers how many lines had been drawn when the picture was cleared.
class FillOrderCanvas : public RecordingCanvas {
public:
    using RecordingCanvas::RecordingCanvas;
    void FillRect(const TRect& rect) override
    {
        // Noted before the base call, so a single entry of 0 means one fill that came ahead of all
        // lines.
        LinesBeforeFill.push_back(Lines.size());
        RecordingCanvas::FillRect(rect);
    }
    std::vector<std::size_t> LinesBeforeFill;
};

// Lets a number of lines through, then raises, as a figure whose drawing fails half-way.
class ECanvasFull : public Exception {
public:
    // A type of its own, so that EXPECT_THROW cannot be satisfied by an error from the drawing
    // code.
    ECanvasFull() : Exception("canvas full") {}
};

class FailingCanvas : public RecordingCanvas {
public:
    FailingCanvas(int width, int height, std::size_t linesAllowed)
        : RecordingCanvas(width, height), LinesAllowed(linesAllowed)
    {
    }
    void DrawLine(int x0, int y0, int x1, int y1) override
    {
        // Counts the lines already recorded: with 6 allowed, the seventh call throws and leaves
        // six in Lines. Clearing Lines therefore starts the allowance afresh.
        if (Lines.size() == LinesAllowed)
            throw ECanvasFull();
        RecordingCanvas::DrawLine(x0, y0, x1, y1);
    }
    std::size_t LinesAllowed;
};

// Consecutive lines of one colour, as (colour, count).
std::vector<std::pair<TColor, std::size_t>> ColourRuns(const std::vector<RecordedLine>& lines)
{
    std::vector<std::pair<TColor, std::size_t>> runs;
    for (const RecordedLine& line : lines) {
        // A new run starts at 0 and is counted up below, so red, red, blue gives (red, 2), (blue,
        // 1). A colour that returns later gets a second run, which keeps the drawing order
        // visible.
        if (runs.empty() || runs.back().first != line.Color)
            runs.emplace_back(line.Color, 0);
        ++runs.back().second;
    }
    return runs;
}

// Compares exactly, without a tolerance, so the expected matrix has to come from the same
// operations in the same order.
void ExpectMatricesEqual(const THMatrix& actual, const THMatrix& expected)
{
    EXPECT_EQ(actual.Size, expected.Size);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(actual.Elements[row][column], expected.Elements[row][column])
                << "at row " << row << ", column " << column;
}

// The angles are held in degrees and converted here; the one screen value serves as both width and
// height.
THMatrix ViewOf(const TSceneValues& v)
{
    return ViewingMatrix(coordSpherical, DegToRad(v.Azimuth), DegToRad(v.Elevation), v.Distance,
                         v.ScreenWidthHeight, v.ScreenWidthHeight, v.ScreenToCamera);
}

constexpr TSceneValues CubePresets{30, 45, 11, 10, 30};

TEST(FigurePreset, givesTheFiveValuesOfEachFigureAndNoneOutsideTheList)
{
    struct Row {
        int Index;
        TSceneValues Values;
    };
    const Row rows[] = {
        {0, {30, 45, 11, 10, 30}}, {1, {30, 45, 11, 10, 30}}, {2, {30, 45, 11, 10, 30}},
        {3, {30, 45, 17, 10, 30}}, {4, {90, 30, 225, 5, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(FigureAt(row.Index)->Name);
        const auto preset = FigurePreset(row.Index);
        ASSERT_TRUE(preset.has_value());
        EXPECT_EQ(preset->Azimuth, row.Values.Azimuth);
        EXPECT_EQ(preset->Elevation, row.Values.Elevation);
        EXPECT_EQ(preset->Distance, row.Values.Distance);
        EXPECT_EQ(preset->ScreenWidthHeight, row.Values.ScreenWidthHeight);
        EXPECT_EQ(preset->ScreenToCamera, row.Values.ScreenToCamera);
    }
    // -1 and 5 are the first indexes on either side of the valid 0 to 4.
    EXPECT_FALSE(FigurePreset(-1).has_value());
    EXPECT_FALSE(FigurePreset(5).has_value());
}

struct SceneRow {
    const char* Name;
    int Index;
    // In the order XMin, XMax, YMin, YMax.
    double Window[4];
    // Whether the transform starts by moving (80, 180, 0) to the origin.
    bool FieldTranslation;
    std::vector<std::pair<TColor, std::size_t>> Runs;
};

void PrintTo(const SceneRow& row, std::ostream* out) { *out << row.Name; }

class RenderSceneRow : public ::testing::TestWithParam<SceneRow> {};

TEST_P(RenderSceneRow, clearsThePictureFirstThenDrawsTheRowsFigureThroughItsWindowAndTransform)
{
    const SceneRow& row = GetParam();
    const TSceneValues values = FigurePreset(row.Index).value_or(CubePresets);
    FillOrderCanvas canvas(PictureSize, PictureSize);

    const TSceneView view = RenderScene(canvas, PictureSize, PictureSize, row.Index, values);

    ASSERT_EQ(canvas.Fills.size(), 1u);
    EXPECT_EQ(canvas.Fills[0].Left, 0);
    EXPECT_EQ(canvas.Fills[0].Top, 0);
    EXPECT_EQ(canvas.Fills[0].Right, PictureSize);
    EXPECT_EQ(canvas.Fills[0].Bottom, PictureSize);
    EXPECT_EQ(canvas.LinesBeforeFill, std::vector<std::size_t>{0});

    EXPECT_EQ(view.Window.XMin, row.Window[0]);
    EXPECT_EQ(view.Window.XMax, row.Window[1]);
    EXPECT_EQ(view.Window.YMin, row.Window[2]);
    EXPECT_EQ(view.Window.YMax, row.Window[3]);

    const THMatrix V = ViewOf(values);
    if (row.FieldTranslation) {
        // The translation is the left factor, so it acts on a point first: (80, 180, 0) goes to
        // (0, 0, 0) and V then treats it as the origin.
        ExpectMatricesEqual(view.Transform,
                            MultiplyMatrices(TranslationMatrix(MakeVector3D(-80, -180, 0)), V));
        // The field's centre is seen where V alone sees the origin.
        const THVector centre = Transform(MakeVector3D(80, 180, 0), view.Transform);
        const THVector origin = Transform(MakeVector3D(0, 0, 0), V);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(centre.Elements[k], origin.Elements[k], 1e-9);
    } else {
        ExpectMatricesEqual(view.Transform, V);
    }

    EXPECT_EQ(ColourRuns(canvas.Lines), row.Runs);
    for (const RecordedLine& line : canvas.Lines) {
        for (int coordinate : {line.X0, line.Y0, line.X1, line.Y1}) {
            EXPECT_GE(coordinate, 0);
            EXPECT_LT(coordinate, PictureSize);
        }
    }
}

// The counts are of consecutive lines: the field's purple 46 + 134 is one run of 180, because no
// other colour comes between. The indexes -1 and 5 draw nothing and keep the 0 to 1 window.
INSTANTIATE_TEST_SUITE_P(
    RenderScene, RenderSceneRow,
    ::testing::Values(
        SceneRow{"noFigure", -1, {0, 1, 0, 1}, false, {}},
        SceneRow{"cube", 0, {0, 1, 0, 1}, false, {{clRed, 12}}},
        SceneRow{"sphere", 1, {0, 1, 0, 1}, false, {{clBlue, 360}, {clLime, 500}}},
        SceneRow{"sphereInCube", 2, {0, 1, 0, 1}, false,
                 {{clRed, 12}, {clBlue, 360}, {clLime, 500}}},
        SceneRow{"surface", 3, {0, 1, 0, 1}, false, {{clBlue, 2 * 41 * 40}}},
        SceneRow{"footballField", 4, {0, 5, 0, 1.5}, true,
                 {{clLime, 225}, {clPurple, 46 + 134}, {clGray, 10}}},
        SceneRow{"indexPastTheList", 5, {0, 1, 0, 1}, false, {}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(RenderScene, drawsTheSphereInCubeAsTheCubeFollowedByTheSphere)
{
    std::vector<RecordedLine> expected = testing_support::RecordScene(0, CubePresets);
    const std::vector<RecordedLine> sphere = testing_support::RecordScene(1, CubePresets);
    expected.insert(expected.end(), sphere.begin(), sphere.end());
    EXPECT_EQ(testing_support::RecordScene(2, CubePresets), expected);
}

TEST(RenderScene, buildsTheViewFromTheFiveValuesAsGivenWithTheScreenValueForWidthAndHeight)
{
    // Values a spin edit may hold while typing, outside its range: used unchanged.
    const TSceneValues values{400, -20, 13, 7, 25};
    for (int index : {-1, 0, 3, 4}) {
        SCOPED_TRACE(index);
        RecordingCanvas canvas(PictureSize, PictureSize);
        const TSceneView view = RenderScene(canvas, PictureSize, PictureSize, index, values);
        // 400 degrees is passed on as it is, not brought back to 40, and -20 is not raised to a
        // lower limit.
        const THMatrix V = ViewingMatrix(coordSpherical, DegToRad(400.0), DegToRad(-20.0), 13.0,
                                         7.0, 7.0, 25.0);
        ExpectMatricesEqual(view.Transform,
                            index == 4 ? MultiplyMatrices(
                                             TranslationMatrix(MakeVector3D(-80, -180, 0)), V)
                                       : V);
    }
}

TEST(RenderScene, passesAnErrorOfTheViewOnUnchangedAfterClearingThePicture)
{
    struct Row {
        const char* Name;
        TSceneValues Values;
        const char* Message;
    };
    // A non-zero number over 0 is a division by zero, while 0 over 0 is an invalid operation; the
    // last value, 30 or 0, decides which.
    const Row rows[] = {
        {"screen 0", {30, 45, 11, 0, 30}, "Floating point division by zero"},
        {"screen 0 at distance 0", {30, 45, 11, 0, 0}, "Invalid floating point operation"},
    };
    for (const Row& row : rows) {
        // Starts at -1 because the view is built, and can fail, even with no figure to draw.
        for (int index = -1; index < FigureCount; ++index) {
            SCOPED_TRACE(std::string(row.Name) + ", figure " + std::to_string(index));
            RecordingCanvas canvas(PictureSize, PictureSize);
            try {
                RenderScene(canvas, PictureSize, PictureSize, index, row.Values);
                ADD_FAILURE() << "no error";
            } catch (const EMathError& error) {
                EXPECT_STREQ(error.what(), row.Message);
            }
            EXPECT_EQ(canvas.Fills.size(), 1u);
            EXPECT_TRUE(canvas.Lines.empty());
        }
    }
    RecordingCanvas canvas(PictureSize, PictureSize);
    // The loop catches the base class EMathError; these two lines pin the concrete type for each
    // row.
    EXPECT_THROW(RenderScene(canvas, PictureSize, PictureSize, 0, rows[0].Values), EZeroDivide);
    EXPECT_THROW(RenderScene(canvas, PictureSize, PictureSize, 0, rows[1].Values), EInvalidOp);
}

// The pantograph is a local of the call: the sanitized build would report it as leaked if an
// error skipped its release, and the canvas is drawn on again afterwards.
TEST(RenderScene, passesAnErrorRaisedWhileDrawingOnAndKeepsTheLinesDrawnBeforeIt)
{
    for (int index = 0; index < FigureCount; ++index) {
        SCOPED_TRACE(FigureAt(index)->Name);
        const TSceneValues values = *FigurePreset(index);
        const std::vector<RecordedLine> all = testing_support::RecordScene(index, values);
        // Half of the lines, for the cube 6 of 12, so the throw comes in the middle of the figure.
        const std::size_t allowed = all.size() / 2;
        FailingCanvas canvas(PictureSize, PictureSize, allowed);

        EXPECT_THROW(RenderScene(canvas, PictureSize, PictureSize, index, values), ECanvasFull);

        EXPECT_EQ(canvas.Lines, std::vector<RecordedLine>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(allowed)));
        // Raising the limit to the full count is enough, since the throw needs one line more. The
        // recorded half has to go too, or it would use up part of the allowance.
        canvas.LinesAllowed = all.size();
        canvas.Lines.clear();
        RenderScene(canvas, PictureSize, PictureSize, index, values);
        EXPECT_EQ(canvas.Lines, all);
    }
}

} // namespace
} // namespace vexilo
