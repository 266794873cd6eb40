#include "UserFigures.h"

#include "FigureTable.h"
#include "PictureFile.h"
#include "SceneTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::ReadSvg;
using testing_support::RecordedLine;
using testing_support::RecordScene;

const char* const Octahedron = "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
                               "f 1 3 5\nf 3 2 5\nf 2 4 5\nf 4 1 5\n"
                               "f 3 1 6\nf 2 3 6\nf 4 2 6\nf 1 4 6\n";

TFigure OctahedronFigure()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("octahedron.obj"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Octahedron);
    file.close();
    return WireFrameFigure("octahedron.obj", LoadWireFrame(path.toStdString()));
}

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

PixelBox BoxOf(const std::vector<RecordedLine>& lines)
{
    PixelBox box;
    for (const RecordedLine& line : lines) {
        box.Include(line.X0, line.Y0);
        box.Include(line.X1, line.Y1);
    }
    return box;
}

TEST(UserFigures, AreMadeUnderTheirNamesAndLeaveTheFiveAsTheyAre)
{
    std::vector<std::string> names;
    for (int index = 0; index < FigureCount; ++index)
        names.push_back(FigureAt(index)->Name);

    const TFigure octahedron = OctahedronFigure();
    const TFigure surface = FormulaFigure("x*y", MakeFormulaSurface("x*y"));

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
    EXPECT_EQ((std::vector{preset.Azimuth, preset.Elevation, preset.Distance,
                           preset.ScreenWidthHeight, preset.ScreenToCamera}),
              (std::vector{cube.Azimuth, cube.Elevation, cube.Distance, cube.ScreenWidthHeight,
                           cube.ScreenToCamera}));

    const auto svg = ReadSvg(MakePicture(TPictureKind::Svg, PictureSize, &octahedron, preset).Data);
    EXPECT_EQ(svg.Lines.size(), 12u);
    for (const RecordedLine& line : svg.Lines)
        EXPECT_EQ(line.Color, clRed);
}

TEST(UserFigures, LieWholeInTheCubesRoomAtItsPresets)
{
    const PixelBox cube = BoxOf(RecordScene(0, *FigurePreset(0)));
    const TFigure octahedron = OctahedronFigure();
    const TFigure saddle = FormulaFigure("saddle", MakeFormulaSurface("x^2 - y^2"));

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
    EXPECT_EQ(FormulaFigureName("sin(x)", 3.5, 60), "sin(x) (range 3.5, grid 60)");
}

} // namespace
} // namespace vexilo
