/*
 * Makes figures from a wire-frame model or a formula, draws them and compares the result with a
 * figure drawn edge by edge, with the cube's presets and with the cube's place in the picture.
 * UserFigure turns a frame into a TFigure that carries its own preset and window, which the render
 * calls then use like those of a built-in figure. Lines are caught on a recording canvas, in an
 * image or from SVG, depending on whether coordinates, pixels or the written file matter.
 */
#include "UserFigures.h"

#include "FigureOutline.h"
#include "FigureTable.h"
#include "PictureFile.h"
#include "SceneTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::ReadSvg;
using testing_support::RecordedLine;
using testing_support::RecordScene;

// Six vertices, one on each half axis, and eight triangles that name them counting from 1. Each
// edge is shared by two faces, so the 24 sides make 8 * 3 / 2 = 12 edges.
const char* const Octahedron = "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
                               "f 1 3 5\nf 3 2 5\nf 2 4 5\nf 4 1 5\n"
                               "f 3 1 6\nf 2 3 6\nf 4 2 6\nf 1 4 6\n";

// Goes through a real file because LoadWireFrame takes a path. The file is closed first, so that
// its contents are written out before they are read. The folder is deleted on return, so the
// figure has to live without it.
TFigure OctahedronFigure()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("octahedron.obj"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Octahedron);
    file.close();
    return UserFigure("octahedron.obj", LoadWireFrame(path.toStdString()));
}

// Starts inside out, with the largest values at left and top and the smallest at right and bottom,
// so the first point sets all four sides. A box without points holds no pixel.
struct PixelBox {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    void Include(int x, int y)
    {
        Left = std::min(Left, x);
        Right = std::max(Right, x);
        Top = std::min(Top, y);
        Bottom = std::max(Bottom, y);
    }
    bool Holds(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

// The two ends are enough, since a straight line stays within the box around them.
PixelBox BoxOf(const std::vector<RecordedLine>& lines)
{
    PixelBox box;
    for (const RecordedLine& line : lines) {
        box.Include(line.X0, line.Y0);
        box.Include(line.X1, line.Y1);
    }
    return box;
}

// A bumpy sheet of triangles: most vertices are met by six edges, as in a scanned model.
TWireFrame TriangleSheet()
{
    constexpr int Squares = 12;
    std::string text;
    // 13 * 13 = 169 vertices, with j running fastest; the numbering below depends on that order.
    // The heights run from 0 to 4.
    for (int i = 0; i <= Squares; ++i)
        for (int j = 0; j <= Squares; ++j)
            text += "v " + std::to_string(i) + " " + std::to_string(j) + " " +
                    std::to_string((i * j) % 5) + "\n";
    // Numbers count from 1: vertex(0, 0) is 1, vertex(1, 0) is 14 and vertex(12, 12) is 169.
    const auto vertex = [](int i, int j) { return std::to_string(i * (Squares + 1) + j + 1); };
    // Two triangles for each square, sharing its diagonal. The first square gives "f 1 14 15" and
    // "f 1 15 2".
    for (int i = 0; i < Squares; ++i)
        for (int j = 0; j < Squares; ++j)
            text += "f " + vertex(i, j) + " " + vertex(i + 1, j) + " " + vertex(i + 1, j + 1) +
                    "\nf " + vertex(i, j) + " " + vertex(i + 1, j + 1) + " " + vertex(i, j + 1) +
                    "\n";
    return ReadWireFrame(text, "sheet.obj");
}

// The model's figure is compared with one that jumps to and draws every edge on its own. Both have
// the same preset and window, so a difference can come only from how the lines are drawn. Recorded
// lines are compared in order, which means the model must also keep the order of the frame's
// edges.
TEST(UserFigures, AModelDrawsTheSameLinesAndPixelsAsWhenEachEdgeWasWorkedOutAfresh)
{
    const TFigure model = UserFigure("sheet.obj", TriangleSheet());
    auto frame = std::make_shared<const TWireFrame>(TriangleSheet());
    const TFigure edgeByEdge{"sheet.obj", model.Preset, model.Window, std::nullopt,
                             [frame](TPantoGraph& p) {
                                 p.SetPenColor(clRed);
                                 for (const TWireFrameEdge& edge : frame->Edges) {
                                     const TWireFramePoint& a = frame->Vertices[edge.From];
                                     const TWireFramePoint& b = frame->Vertices[edge.To];
                                     p.JumpTo(MakeVector3D(a.X, a.Y, a.Z));
                                     p.DrawTo(MakeVector3D(b.X, b.Y, b.Z));
                                 }
                             }};
    struct TCase {
        const char* Name;
        TSceneValues Values;
        TViewProjection Projection;
    };
    // The values are azimuth, elevation, distance, screen size and the distance from screen to
    // eye, in that order.
    const TCase cases[] = {
        {"the presets", model.Preset, viewPerspective},
        {"an eye so near that the view cuts edges", {30, 45, 2, 10, 30}, viewPerspective},
        {"an eye inside the model's room", {200, -60, 1, 10, 10}, viewPerspective},
        {"an eye at the pole", {0, 90, 11, 10, 30}, viewPerspective},
        {"a wide screen", {10, 10, 3, 30, 5}, viewPerspective},
        {"parallel, the presets", model.Preset, viewParallel},
        {"parallel, an eye so near that the view cuts edges", {30, 45, 2, 10, 30}, viewParallel},
    };
    for (const TCase& row : cases) {
        testing_support::RecordingCanvas kept(PictureSize, PictureSize);
        testing_support::RecordingCanvas afresh(PictureSize, PictureSize);
        RenderScene(kept, PictureSize, PictureSize, &model, row.Values, row.Projection);
        RenderScene(afresh, PictureSize, PictureSize, &edgeByEdge, row.Values, row.Projection);
        EXPECT_EQ(kept.Lines, afresh.Lines) << row.Name;
        // Two empty pictures would be equal too, so each case must draw something.
        EXPECT_FALSE(kept.Lines.empty()) << row.Name;

        // The picture's own canvas takes lines by the engine's short path.
        QImage keptPicture(PictureSize, PictureSize, QImage::Format_RGB32);
        // A new QImage has undefined contents, so the images can match only if RenderScene paints
        // all of both.
        QImage afreshPicture(PictureSize, PictureSize, QImage::Format_RGB32);
        TImageCanvas keptCanvas(keptPicture), afreshCanvas(afreshPicture);
        RenderScene(keptCanvas, PictureSize, PictureSize, &model, row.Values, row.Projection);
        RenderScene(afreshCanvas, PictureSize, PictureSize, &edgeByEdge, row.Values, row.Projection);
        EXPECT_EQ(keptPicture, afreshPicture) << row.Name;
    }

    // The observer draws from the outline.
    const TFigureOutline keptOutline = TraceOutline(model);
    const TFigureOutline afreshOutline = TraceOutline(edgeByEdge);
    ASSERT_EQ(keptOutline.Points.size(), afreshOutline.Points.size());
    for (std::size_t i = 0; i < keptOutline.Points.size(); ++i) {
        const THVector &kept = keptOutline.Points[i], &afresh = afreshOutline.Points[i];
        EXPECT_EQ(kept.Size, afresh.Size) << "point " << i;
        // Compares bytes and not values, which is stricter than ==: 0.0 and -0.0 would count as
        // different.
        EXPECT_EQ(std::memcmp(kept.Elements, afresh.Elements, sizeof kept.Elements), 0)
            << "point " << i;
    }
    ASSERT_EQ(keptOutline.Segments.size(), afreshOutline.Segments.size());
    for (std::size_t i = 0; i < keptOutline.Segments.size(); ++i) {
        EXPECT_EQ(keptOutline.Segments[i].From, afreshOutline.Segments[i].From) << i;
        EXPECT_EQ(keptOutline.Segments[i].To, afreshOutline.Segments[i].To) << i;
    }
}

TEST(UserFigures, AreMadeUnderTheirNamesAndLeaveTheFiveAsTheyAre)
{
    // The names are taken before the user figures are made, to show afterwards that making them
    // changed nothing in the table.
    std::vector<std::string> names;
    for (int index = 0; index < FigureCount; ++index)
        names.push_back(FigureAt(index)->Name);

    const TFigure octahedron = OctahedronFigure();
    const TFigure surface = UserFigure("x*y", MakeFormulaSurface("x*y"));

    EXPECT_EQ(octahedron.Name, "octahedron.obj");
    EXPECT_EQ(surface.Name, "x*y");
    EXPECT_EQ(FigureAt(FigureCount), nullptr) << "the table holds the five alone";
    for (int index = 0; index < FigureCount; ++index)
        EXPECT_EQ(FigureAt(index)->Name, names[static_cast<std::size_t>(index)]);
}

TEST(UserFigures, TheOctahedronsSvgAtTheCubesPresetsHasItsTwelveEdges)
{
    const TFigure octahedron = OctahedronFigure();
    const TSceneValues cube = *FigurePreset(0);
    const TSceneValues preset = octahedron.Preset;
    // The five values are put in vectors to compare them in one check; the outer parentheses
    // protect the commas from the macro.
    EXPECT_EQ((std::vector{preset.Azimuth, preset.Elevation, preset.Distance,
                           preset.ScreenWidthHeight, preset.ScreenToCamera}),
              (std::vector{cube.Azimuth, cube.Elevation, cube.Distance, cube.ScreenWidthHeight,
                           cube.ScreenToCamera}));

    const auto svg = ReadSvg(MakePicture(TPictureKind::Svg, PictureSize, &octahedron, preset).Data);
    // An edge shared by two faces must be drawn once; drawing the faces one by one would give 24
    // lines.
    EXPECT_EQ(svg.Lines.size(), 12u);
    for (const RecordedLine& line : svg.Lines)
        EXPECT_EQ(line.Color, clRed);
}

TEST(UserFigures, LieWholeInTheCubesRoomAtItsPresets)
{
    const PixelBox cube = BoxOf(RecordScene(0, *FigurePreset(0)));
    const TFigure octahedron = OctahedronFigure();
    const TFigure saddle = UserFigure("saddle", MakeFormulaSurface("x^2 - y^2"));

    // The saddle is a grid of 40 by 40 points: 40 lines of 39 edges in each direction, 2 * 40 * 39
    // = 3120 in all.
    for (const auto& [figure, lineCount] :
         {std::pair{&octahedron, 12}, std::pair{&saddle, 2 * 40 * 39}}) {
        const std::vector<RecordedLine> lines = RecordScene(figure, figure->Preset);
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(lineCount)) << "nothing is clipped";
        for (const RecordedLine& line : lines)
            EXPECT_TRUE(cube.Holds(line.X0, line.Y0) && cube.Holds(line.X1, line.Y1))
                << figure->Name;
    }
}

TEST(UserFigures, AFormulaIsNamedByItselfAndItsRangeAndGridWhereTheyAreNotTheUsualOnes)
{
    EXPECT_EQ(FormulaFigureName("sin(x)", DefaultFormulaRange, DefaultFormulaGridSize), "sin(x)");
    // With a range and grid other than the defaults, both are added to the name, and the range is
    // written without trailing zeros.
    EXPECT_EQ(FormulaFigureName("sin(x)", 3.5, 60), "sin(x) (range 3.5, grid 60)");
}

} // namespace
} // namespace vexilo
