/*
 * Feeds OBJ models to the wire frame loader and checks the vertices and edges it returns, the
 * strokes DrawWireFrame makes of them, and the messages it refuses bad input with. Models go in
 * either as files through LoadWireFrame, written to a temporary folder by ModelFiles, or as text
 * through ReadWireFrame, which takes a name to use in messages. Faults arrive as EWireFrameError,
 * with the file's path or that name at the front of the text. Tables hold the models, and single
 * tests cover files the system will not let be read and models beyond the size bounds.
 */
#include "WireFrame.h"
#include "DrawFigures.h"
#include "FigureRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexilo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::FigureRecording;
using testing_support::Point3;
using testing_support::RecordFigure;
using testing_support::Segment;
using testing_support::SortedSegments;

// A folder of its own for each test, for the tests of one program run side by side.
class ModelFiles {
public:
    // Must run inside a test, since the folder is named after the running one and googletest has
    // no current test outside of that. Two objects alive at once in the same test would share the
    // folder, and the second would empty it under the first.
    ModelFiles()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Names of parameterised tests contain slashes, as in Table/WireFrameModels, which would
        // otherwise turn into nested folders.
        for (char& c : name)
            if (c == '/')
                c = '-';
        Folder = fs::temp_directory_path() / ("vexilo-wireframe-" + name);
        // Clears what a run that ended before its destructor may have left behind, so that a test
        // starts with an empty folder.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    ~ModelFiles() { fs::remove_all(Folder); }

    // Binary mode keeps carriage returns and NUL bytes as the test wrote them. The stream is a
    // temporary, closed at the end of its statement, so the file is complete before its path is
    // returned.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const fs::path path = Folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Only names a path in the folder, creating nothing, for tests that need the file to be
    // missing or to be something other than a plain file.
    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

    fs::path Folder;
};

FigureRecording RecordWireFrame(const TWireFrame& frame)
{
    return RecordFigure([&](TPantoGraph& p) { DrawWireFrame(p, frame, clRed); });
}

// Eight triangles have 24 sides, and each is shared by two faces, which leaves the 12 edges
// expected below.
const char* const Octahedron = "# an octahedron\n"
                               "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
                               "f 1 3 5\nf 3 2 5\nf 2 4 5\nf 4 1 5\n"
                               "f 3 1 6\nf 2 3 6\nf 4 2 6\nf 1 4 6\n";

// From 0 to 2 on every axis, so that it is moved and scaled onto the unit cube's corners.
const char* const CubeOfQuads = "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\n"
                                "v 0 0 2\nv 2 0 2\nv 2 2 2\nv 0 2 2\n"
                                "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 4 8 5 1\n";

// One face whose corners lie on the unit circle. The side that closes the face, from the last
// corner to the first, makes as many edges as corners. The stream writes six significant digits,
// enough to keep 300 corners apart, as neighbours are about 0.02 from each other.
std::string Polygon(int corners)
{
    std::ostringstream text;
    for (int k = 0; k < corners; ++k)
        text << "v " << std::cos(k * 2 * std::numbers::pi / corners) << " "
             << std::sin(k * 2 * std::numbers::pi / corners) << " 0\n";
    text << "f";
    // Indices in the text count from 1, while the vertices above were made from k = 0.
    for (int k = 1; k <= corners; ++k)
        text << " " << k;
    text << "\n";
    return text.str();
}

// LinesDrawn counts different edges, not sides as written. In SharedEdgeOnce two triangles have
// six sides but share the one from 1 to 3, so five lines are drawn.
struct GoodModel {
    const char* Name;
    std::string Text;
    std::size_t LinesDrawn;
};

// Googletest finds this by argument-dependent lookup and prints the name in its messages, instead
// of a dump of the row with its whole model text.
void PrintTo(const GoodModel& row, std::ostream* out) { *out << row.Name; }

class WireFrameModels : public ::testing::TestWithParam<GoodModel> {};

TEST_P(WireFrameModels, DrawEveryEdgeOnce)
{
    const ModelFiles files;
    const TWireFrame frame = LoadWireFrame(files.Write("model.obj", GetParam().Text));
    const FigureRecording recording = RecordWireFrame(frame);

    EXPECT_EQ(recording.Strokes.size(), GetParam().LinesDrawn);
    // A Segment puts its ends in order, so an edge drawn once each way would collapse into one
    // here, and the set would be smaller than the list of strokes.
    std::set<Segment> distinct;
    for (const auto& stroke : recording.Strokes) {
        distinct.emplace(stroke.From, stroke.To);
        EXPECT_EQ(stroke.Color, clRed);
        for (const double c : {stroke.From.X, stroke.From.Y, stroke.From.Z, stroke.To.X,
                               stroke.To.Y, stroke.To.Z})
            EXPECT_LE(std::abs(c), 1.0);
    }
    EXPECT_EQ(distinct.size(), recording.Strokes.size()) << "no edge is drawn twice";
    EXPECT_EQ(recording.CoordKind, coordCartesian);
}

// A negative index counts back from the vertices read so far, not from the end of the file. In
// NegativeIndicesCountBack, -3 is vertex 1 for the first face, with three vertices read, and
// vertex 2 for the second, with four. The faces are 1 2 3 and 1 2 4, and their shared edge 1 2
// leaves five lines.
INSTANTIATE_TEST_SUITE_P(
    Table, WireFrameModels,
    ::testing::Values(
        GoodModel{"Octahedron", Octahedron, 12},
        GoodModel{"CubeOfQuads", CubeOfQuads, 12},
        GoodModel{"SharedEdgeOnce", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n", 5},
        GoodModel{"LinesAsPolylines", "v 0 0 0\nv 1 0 0\nv 1 1 0\nl 1 2 3\nl 3 1\nl 2 1\n", 3},
        GoodModel{"NegativeIndicesCountBack",
                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\nv 0 0 1\nf -4 -3 -1\n", 5},
        GoodModel{"FaceBeforeItsVertices", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", 3},
        GoodModel{"NormalsTexturesAndGroupsIgnored",
                  "mtllib nowhere.mtl\no box\ng top\nusemtl red\ns 1\n"
                  "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\n"
                  "f 1/1/1 2/2/1 3/1/1\nf 1//1 3//1 4//1\n"
                  "g wire\nl 1/1 3/2\ng other\n# done\n",
                  5},
        GoodModel{"WindowsAndOldMacLineEnds", "v 0 0 0\r\nv 1 0 0\rv 0 1 0\r\nf 1 2 3\r\n", 3},
        GoodModel{"APolygonOfManyCorners", Polygon(300), 300},
        GoodModel{"RepeatedCornerIsNoEdge", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 1 2 3\n", 3},
        GoodModel{"SignedNumbers", "v +1 -0.5 .25\nv -1e0 +5E-1 0.\nv 0 0 0\nf +1 +2 3\n", 3},
        GoodModel{"CommentsAfterCorners", "v 0 0 0\nv 1 0 0 # x\nv 0 1 0\nf 1 2 3 # a face\nl 1 2#\n", 3},
        GoodModel{"AFaceOfTwoCornersIsOneEdge", "v 0 0 0\nv 1 0 0\nf 1 2\n", 1},
        GoodModel{"SubnormalExtent", "v 0 0 1\nv 0 1e-320 1\nl 1 2\n", 1},
        GoodModel{"NearTheLargestDouble",
                  "v -1.7e308 -1.7e308 -1.7e308\nv 1.7e308 1.7e308 1.7e308\nv 1e308 0 0\nf 1 2 3\n", 3}),
    [](const auto& row) { return std::string(row.param.Name); });

// Text and Plain may differ in layout but must give the same vertices in the same order and the
// same edges.
struct SameModel {
    const char* Name;
    std::string Text;
    std::string Plain; // the same model, written plainly
};

void PrintTo(const SameModel& row, std::ostream* out) { *out << row.Name; }

class WireFrameSameModels : public ::testing::TestWithParam<SameModel> {};

// OBJ readers skip a byte-order mark, join a line ending in a backslash with the next one (a last
// one with nothing), and end a line at a comment; each text here must read as the plain one.
TEST_P(WireFrameSameModels, ReadAsThePlainText)
{
    const std::string& text = GetParam().Text;
    // Read from memory, with no file involved; the names given would show only in an error
    // message.
    const TWireFrame expected = ReadWireFrame(GetParam().Plain, "plain.obj");
    const TWireFrame read = ReadWireFrame(text, "other.obj");
    // Fatal, because the loop indexes both lists by the length of one of them.
    ASSERT_EQ(read.Vertices.size(), expected.Vertices.size());
    for (std::size_t v = 0; v < read.Vertices.size(); ++v) {
        // Compared exactly, without a tolerance: 1.000000000 and 1 are the same number and go
        // through the same scaling.
        EXPECT_EQ(read.Vertices[v].X, expected.Vertices[v].X) << "vertex " << v;
        EXPECT_EQ(read.Vertices[v].Y, expected.Vertices[v].Y) << "vertex " << v;
        EXPECT_EQ(read.Vertices[v].Z, expected.Vertices[v].Z) << "vertex " << v;
    }
    // Edges hold vertex indices, so they stand for the same lines only because the vertices were
    // matched one by one above.
    EXPECT_EQ(read.Edges, expected.Edges);
}

// The rows below break lines inside the second vertex and inside the face, so a join that lost the
// rest of the line would drop a coordinate or an edge.
const char* const Joinable = "v 0 0 0\nv 1 0 5\nv 0 1 0\nv 0 2 2\nf 1 2 3\nl 3 4\n";
// No edge uses the last vertex, so a mistake in reading it shows in the comparison of the vertices
// and not in that of the edges.
const char* const FaceThenVertex = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1 1 1\n";

INSTANTIATE_TEST_SUITE_P(
    Table, WireFrameSameModels,
    ::testing::Values(
        SameModel{"AByteOrderMark", std::string("\xEF\xBB\xBF") + Joinable, Joinable},
        SameModel{"JoinedLines", "v 0 0 0\nv 1 0 \\\n5\nv 0 1 0\nv 0 2 2\nf 1 2 \\\n 3\nl 3 4\n",
                  Joinable},
        SameModel{"ALineJoinedThriceAndComments",
                  "v 0 0 0\nv 1 \\\r\n 0 \\\n 5\nv 0 1 0\nv 0 2 2\nf 1 2 3 # one\nl 3 4 # two\n",
                  Joinable},
        SameModel{"AJoinedFaceBetweenTheVertices",
                  "v 0 0 0\nv 1 0 5\nf 1 \\\n2 3 # between the vertices\nv 0 1 0\nv 0 2 2\nl 3 4\n",
                  Joinable},
        // The loader reads what the scanner hands it after the scanner is gone.
        SameModel{"ALongLastVertexEndingInABackslash",
                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1.000000000 1.00000000 1.0000000000\\",
                  FaceThenVertex},
        SameModel{"AShortLastVertexEndingInABackslash",
                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1 1 1\\", FaceThenVertex},
        SameModel{"ALastVertexJoinedAndEndingInABackslash",
                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1 \\\n1 1\\", FaceThenVertex},
        SameModel{"ALastFaceEndingInABackslash",
                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 1\nf 1 2 3\\", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 1\nf 1 2 3\n"},
        SameModel{"ABackslashAloneAtTheEnd", std::string(FaceThenVertex) + "\\", FaceThenVertex}),
    [](const auto& row) { return std::string(row.param.Name); });

// The box from 0 to 2 has its centre at 1 and half its extent is 1, so a coordinate c becomes c -
// 1 and the corners land on -1 and 1, where DrawCube has them. The edges are compared sorted
// because the two figures need not draw in the same order.
TEST(WireFrame, ACubeOfQuadsIsScaledOntoTheCubeFigure)
{
    // The vertices far apart, among faces and long comments, and with each kind of line end.
    const std::string comment = "# " + std::string(1000, '-');
    // Same vertices and faces in the same relative order as CubeOfQuads, so the indices keep their
    // meaning. The first face stands before all the vertices it names, and the last line has no
    // line end.
    const std::string scattered =
        "f 1 2 3 4\nv 0 0 0\nv 2 0 0\r" + comment + "\r\nv 2 2 0\rv 0 2 0\r" + comment +
        "\nf 5 8 7 6\nv 0 0 2\r\nf 1 5 6 2\nv 2 0 2\n" + comment + "\r\nv 2 2 2\r" + comment +
        "\rv 0 2 2\r\nf 2 6 7 3\nf 3 7 8 4\nf 4 8 5 1";
    const auto cube = RecordFigure([](TPantoGraph& p) { DrawCube(p, clRed); }).Strokes;
    for (const std::string& text : {std::string(CubeOfQuads), scattered}) {
        // Made inside the loop so that the first folder is gone before the second, which has the
        // same name, is created.
        const ModelFiles files;
        const TWireFrame frame = LoadWireFrame(files.Write("cube.obj", text));
        EXPECT_EQ(SortedSegments(RecordWireFrame(frame).Strokes), SortedSegments(cube)) << text;
    }
}

// A and B are where the ends of the one edge must land after scaling, compared exactly; the rows
// are chosen so that these are exact doubles.
struct ScaledModel {
    const char* Name;
    std::string Text; // of one edge, from a to b
    Point3 A, B;
};

void PrintTo(const ScaledModel& row, std::ostream* out) { *out << row.Name; }

class WireFrameScaledModels : public ::testing::TestWithParam<ScaledModel> {};

// One scale for all three axes, centred on the box of the vertices that the edges use.
TEST_P(WireFrameScaledModels, KeepTheirShapeInTheUnitCube)
{
    const TWireFrame frame = ReadWireFrame(GetParam().Text, "model.obj");
    ASSERT_EQ(frame.Edges.size(), 1u);
    // Looked up through the edge and not by position in the list, since some rows have vertices
    // that the edge does not use.
    const TWireFramePoint a = frame.Vertices[frame.Edges[0].From];
    const TWireFramePoint b = frame.Vertices[frame.Edges[0].To];
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    EXPECT_EQ((Point3{a.X, a.Y, a.Z}), GetParam().A);
    EXPECT_EQ((Point3{b.X, b.Y, b.Z}), GetParam().B);
    for (const TWireFramePoint& p : frame.Vertices)
        for (const double c : {p.X, p.Y, p.Z})
            EXPECT_TRUE(c >= -1 && c <= 1) << c << ": every vertex, used or not, in the cube";
}

// The scale divides by half the longest side of the box. For the bar the centre is (14, 21, 30.5)
// and half its length is 4, so the first end becomes (-4/4, -1/4, -0.5/4). Between -1.7e308 and
// 1.7e308 the plain difference overflows, yet the ends must come out as -1 and 1. An edge between
// two equal points has no extent to divide by and lands on the origin, still counted as an edge.
INSTANTIATE_TEST_SUITE_P(
    Table, WireFrameScaledModels,
    ::testing::Values(
        // A bar 8 long, 2 wide and 1 high, away from the origin; a vertex no edge uses does not count.
        ScaledModel{"ABarAwayFromTheOrigin", "v 10 20 30\nv 18 22 31\nv 100 100 100\nl 1 2\n",
                    {-1, -0.25, -0.125}, {1, 0.25, 0.125}},
        // 1e-320 is 2024 times the least subnormal: its half is exact.
        ScaledModel{"ASubnormalExtent", "v 0 0 1\nv 0 1e-320 1\nl 1 2\n", {0, -1, 0}, {0, 1, 0}},
        ScaledModel{"AnExtentOfTheLargestDoubles", "v -1.7e308 -1.7e308 0\nv 1.7e308 1.7e308 0\nl 1 2\n",
                    {-1, -1, 0}, {1, 1, 0}},
        ScaledModel{"OnePointAndAnUnusedVertexFarAway",
                    "v -1.7e308 0 0\nv 1.7e308 0 0\nv 1.7e308 0 0\nl 2 3\n", {0, 0, 0}, {0, 0, 0}},
        ScaledModel{"AnUnusedVertexFurtherThanADoubleReaches",
                    "v -1.7e308 0 0\nv 1.7e308 0 0\nv 1.7e308 1 0\nl 2 3\n", {0, -1, 0}, {0, 1, 0}}),
    [](const auto& row) { return std::string(row.param.Name); });

// Fault is compared together with the path in front of it, so the whole message is fixed, down to
// its punctuation.
struct BadModel {
    const char* Name;
    std::string Text;
    std::string Fault; // after the file's name
};

void PrintTo(const BadModel& row, std::ostream* out) { *out << row.Name; }

class WireFrameBadModels : public ::testing::TestWithParam<BadModel> {};

TEST_P(WireFrameBadModels, AreRefusedWithAMessageNamingTheFile)
{
    const ModelFiles files;
    const std::string path = files.Write("bad.obj", GetParam().Text);
    try {
        LoadWireFrame(path);
        ADD_FAILURE() << "no error";
    } catch (const EWireFrameError& error) {
        EXPECT_EQ(std::string(error.what()), path + GetParam().Fault);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WireFrameBadModels,
    ::testing::Values(
        BadModel{"Empty", "", ": empty"},
        BadModel{"OnlyBlank", " \n\t\r\n", ": empty"},
        BadModel{"OnlyBlankWithFeeds", "\v\f \n\f", ": empty"},
        BadModel{"NotText", std::string("PK\3\4\0\0binary", 12), ": not a text file"},
        BadModel{"NotTextAfterAFaultyLine", "v 0 0\nl 1 1\n\x01\n", ": not a text file"},
        BadModel{"OnlyComments", "# nothing here\n", ": no edge to draw"},
        BadModel{"VerticesAndPointsOnly", "v 0 0 0\nv 1 1 1\np 1 2\n", ": no edge to draw"},
        BadModel{"FaceIndexBeyond", "v 0 0 0\nv 1 0 0\nv 0 1 0\n\nf 1 2 9\n",
                 ", line 5: vertex index 9 is beyond the 3 vertices"},
        BadModel{"FaceIndexBeyondTheVerticesAfterIt", "f 1 2 4\nv 0 0 0\nv 1 0 0\nv 0 1 0\n",
                 ", line 1: vertex index 4 is beyond the 3 vertices"},
        BadModel{"FaultyVertexAfterAFaceBeforeIt", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 one 0\n",
                 ", line 4: the coordinate \"one\" is not a number"},
        BadModel{"LineIndexBeyond", "v 0 0 0\nv 1 0 0\nl 1 3\n",
                 ", line 3: vertex index 3 is beyond the 2 vertices"},
        BadModel{"NegativeIndexBeyond", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\nv 0 1 0\n",
                 ", line 3: vertex index -3 reaches back past the 2 vertices before it"},
        BadModel{"IndexZero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",
                 ", line 4: vertex index 0: indices count from 1"},
        BadModel{"IndexNotANumber", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 three\n",
                 ", line 4: the corner \"three\" is not a vertex index"},
        BadModel{"HugeIndex", "v 0 0 0\nf 1 1 99999999999999999999\n",
                 ", line 2: vertex index 99999999999999999999 is beyond the 1 vertices"},
        BadModel{"HugeIndexBeforeTheVertices", "f 1 1 99999999999999999999\nv 0 0 0\nv 1 0 0\n",
                 ", line 1: vertex index 99999999999999999999 is beyond the 2 vertices"},
        BadModel{"LargestIndex", "v 0 0 0\nv 1 0 0\nl 1 9223372036854775807\n",
                 ", line 3: vertex index 9223372036854775807 is beyond the 2 vertices"},
        // Its negation is itself, which once passed for an index back within the vertices.
        BadModel{"MostNegativeIndex", "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nf 1 2 -9223372036854775808\n",
                 ", line 4: vertex index -9223372036854775808 reaches back past the 3 vertices before it"},
        BadModel{"HugeNegativeIndex", "v 0 0 0\nv 1 0 0\nl 1 -99999999999999999999\n",
                 ", line 3: vertex index -99999999999999999999 reaches back past the 2 vertices before it"},
        BadModel{"NegativeIndexZero", "v 0 0 0\nv 1 0 0\nl 1 -0\n",
                 ", line 3: vertex index -0: indices count from 1"},
        BadModel{"IndexZeroInALine", "v 0 0 0\nv 1 0 0\nl 0 1\n",
                 ", line 3: vertex index 0: indices count from 1"},
        // Found by fuzzing: the stretch handed to the loader ran from the joined copy to the
        // end of the text, and its size wrapped round.
        BadModel{"OnlyAVertexEndingInABackslash", "v 0  1 200 1.0000000000\\", ": no edge to draw"},
        BadModel{"AFaceOfOneCorner", "v 0 0 0\nv 1 0 0\nf 1\n", ": no edge to draw"},
        BadModel{"NulInACoordinate", "v 0 0 0\nv 1 0\0 0\nl 1 2\n"s, ": not a text file"},
        BadModel{"HalfOfACrLfLineEnd", "v 0 0 0\r\nv 1 0 0\r\rl 1 3\r\n",
                 ", line 4: vertex index 3 is beyond the 2 vertices"},
        BadModel{"MissingCoordinate", "v 0 0 0\nv 1 2\nl 1 2\n",
                 ", line 2: a vertex without its z coordinate"},
        BadModel{"NoCoordinates", "v 0 0 0\nv \nl 1 2\n",
                 ", line 2: a vertex without its x coordinate"},
        BadModel{"CoordinateNotANumber", "v 0 0 0\nv 1 one 0\nl 1 2\n",
                 ", line 2: the coordinate \"one\" is not a number"},
        BadModel{"NotANumberCoordinate", "v nan 0 0\nv 1 1 0\nl 1 2\n",
                 ", line 1: the coordinate \"nan\" is not finite"},
        BadModel{"InfiniteCoordinate", "v 0 0 0\nv 1 -inf 0\nl 1 2\n",
                 ", line 2: the coordinate \"-inf\" is not finite"},
        BadModel{"CoordinateTooLarge", "v 0 0 0\nv 1 1e999 0\nl 1 2\n",
                 ", line 2: the coordinate \"1e999\" is not finite"},
        BadModel{"CoordinateTooLargeWrittenOut", "v 0 0 0\nv 1 1" + std::string(400, '0') + " 0\nl 1 2\n",
                 ", line 2: the coordinate \"1" + std::string(39, '0') + "...\" is not finite"},
        BadModel{"CoordinateTooLargeForItsTinyMantissa", "v 0 0 0\nv 1 0.0001e99999 0\nl 1 2\n",
                 ", line 2: the coordinate \"0.0001e99999\" is not finite"},
        BadModel{"ALongWordCutShortAtACharacter",
                 "v 0 0 0\nv 1 " + std::string(39, 'x') + "\xC3\xA9 0\nl 1 2\n",
                 ", line 2: the coordinate \"" + std::string(39, 'x') + "...\" is not a number"},
        BadModel{"ALongIndexCutShort", "v 0 0 0\nl 1 " + std::string(100, '7') + "\n",
                 ", line 2: vertex index " + std::string(40, '7') + "... is beyond the 1 vertices"},
        BadModel{"CornerOfFourParts", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1/1 2 3\n",
                 ", line 4: the corner \"1/1/1/1\" is not a vertex index"},
        BadModel{"FaultInAJoinedLineNamesItsFirstLine", "v 0 0 0\nv 1 0 0\nl 1 \\\n 9\nl 1 2\n",
                 ", line 3: vertex index 9 is beyond the 2 vertices"},
        BadModel{"LinesCountedAfterAByteOrderMark", "\xEF\xBB\xBFv 0 0 0\nv 1 0 0\n\nl 1 3\n",
                 ", line 4: vertex index 3 is beyond the 2 vertices"}),
    [](const auto& row) { return std::string(row.param.Name); });

// Each text is a number too close to zero for a double, or has an exponent of many digits; it is
// read as 0 and not refused, unlike a coordinate that is too large.
TEST(WireFrame, ACoordinateTooSmallForADoubleIsZero)
{
    // The size depends on digits and exponent together: 400 zeros after the point need no exponent
    // to be tiny, and 400 zeros in front of 1e-800 change nothing.
    for (const std::string& tiny : {"1e-999"s, "-1e-999"s, "0." + std::string(400, '0') + "1",
                                    "1000e-1000"s, "0.001e-99999999999999999999"s,
                                    std::string(400, '0') + "1e-800"}) {
        const TWireFrame frame = ReadWireFrame("v " + tiny + " 0 0\nv 1 0 0\nl 1 2\n", "tiny.obj");
        ASSERT_EQ(frame.Vertices.size(), 2u) << tiny;
        // With x at 0 and 1 the centre is 0.5 and half the extent is 0.5, so the zero lands
        // exactly on -1.
        EXPECT_EQ(frame.Vertices[0].X, -1) << tiny;
    }
}

// Gives the message as plain text, so that a file wrongly accepted shows up as a mismatch, and so
// that the result can also be sent from a child process.
std::string ReadFault(const std::string& path)
{
    try {
        LoadWireFrame(path);
    } catch (const EWireFrameError& error) {
        return error.what();
    }
    return "no error";
}

// Each refusal gives the system's own reason where it has one.
TEST(WireFrame, RefusesWhatIsNoFileToReadWithTheSystemsReason)
{
    const ModelFiles files;
    const std::string plain = files.Write("plain.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n");
    const std::string folder = files.PathOf("folder.obj");
    fs::create_directory(folder);
    const std::string fifo = files.PathOf("fifo.obj");
    // Opening a fifo for reading normally waits until someone opens it for writing, and nobody
    // does here, so the refusal has to come without such a wait or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = files.PathOf("loop.obj");
    // A link that points to itself can never be resolved, which the system reports as too many
    // levels of links.
    fs::create_symlink(loop, loop);
    // A missing file and a folder have wording of the loader's own; a path that goes through a
    // plain file as if it were a folder, and the looping link, carry the system's text.
    for (const auto& [path, fault] :
         {std::pair{files.PathOf("missing.obj"), ": no such file"},
          std::pair{folder, ": a folder, not a file"},
          std::pair{fifo, ": cannot be read: not a plain file"},
          std::pair{plain + "/inside.obj", ": cannot be read: Not a directory"},
          std::pair{loop, ": cannot be read: Too many levels of symbolic links"}})
        EXPECT_EQ(ReadFault(path), path + fault);
}

// What an ordinary user meets: a file nobody may read, and one in a folder nobody may search,
// which is no missing file. Root may read both, so there the reading runs as nobody.
TEST(WireFrame, RefusesAFileThatMayNotBeReadWithTheSystemsReason)
{
    // Declared before the guard that reopens the closed folder, so it is destroyed after it and
    // finds a folder it can empty.
    const ModelFiles files;
    const std::string secret = files.Write("secret.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n");
    ASSERT_EQ(chmod(secret.c_str(), 0), 0);
    const fs::path closed = files.Folder / "closed";
    fs::create_directory(closed);
    const std::string inside = (closed / "model.obj").string();
    std::ofstream(inside) << "v 0 0 0\nv 1 0 0\nl 1 2\n";
    // Others may pass through the folder but not list it. Without this the secret file would be
    // refused because of its folder, and its own mode would not be tested.
    fs::permissions(files.Folder, fs::perms::owner_all | fs::perms::others_exec);
    // Closed to its owner too, so that an ordinary user is refused as nobody is; opened again
    // before the folder is removed, on every way out of the test.
    fs::permissions(closed, fs::perms::none);
    // An ordinary user cannot remove a folder's contents without the right to list and search it,
    // so ModelFiles could not clean up otherwise. A destructor also runs when an ASSERT returns
    // early.
    const struct Reopen {
        fs::path Folder;
        ~Reopen()
        {
            // The overload with an error code reports failure without throwing, which a destructor
            // must not do.
            std::error_code ignored;
            fs::permissions(Folder, fs::perms::owner_all, ignored);
        }
    } reopen{closed};

    // Both messages go into one text, so the two ways of running the check below give the same
    // result to compare.
    const auto faults = [&] { return ReadFault(secret) + "\n" + ReadFault(inside); };
    std::string seen;
    // An ordinary user is held by the permission bits and can do the reading directly, without a
    // child process.
    if (geteuid() != 0) {
        seen = faults();
    } else {
        int pipeEnds[2];
        // Made before the fork, so that parent and child hold the two ends of the same pipe.
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        if (child == 0) {
            constexpr uid_t nobody = 65534;
            // The group has to change first: once the user is no longer root, the process may not
            // change its group.
            if (setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(1);
            const std::string text = faults();
            // The child leaves by _exit, so it neither carries on with the remaining tests nor
            // runs destructors that belong to the parent. Status 0 means the whole text went into
            // the pipe.
            _exit(write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        // The parent must give up its own writing end, or the read loop below would never see the
        // end of the data.
        close(pipeEnds[1]);
        char buffer[4096];
        // A read may return just part of the text, so the pieces are appended until read returns 0
        // at the end, or a negative number on failure.
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            seen.append(buffer, static_cast<std::size_t>(n));
        close(pipeEnds[0]);
        int status = 0;
        // Waits after the pipe has been drained, so the child cannot be stuck writing to a full
        // pipe while the parent waits for it.
        waitpid(child, &status, 0);
        // Separates a child that could not become nobody, or could not write its text, from a
        // wrong message, which the comparison below reports.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reading as nobody";
    }
    EXPECT_EQ(seen, secret + ": cannot be read: Permission denied\n" + inside +
                        ": cannot be read: Permission denied");
}

TEST(WireFrame, RefusesAModelTooLargeToHoldBeforeBuildingIt)
{
    // One line of more segments than twice the bound: refused by the count alone.
    std::string text = "v 0 0 0\nv 1 0 0\nl";
    text.reserve(text.size() + 4 * (2 * MaxWireFrameEdges + 2));
    // With the bound at 10000000, the line has 20000003 corners and so 20000002 segments, all
    // between vertices 1 and 2. They come to a single edge, so the refusal counts segments as
    // written, before repeats are merged.
    for (std::size_t k = 0; k < MaxWireFrameEdges + 1; ++k)
        text += " 1 2";
    text += " 1\n";
    try {
        ReadWireFrame(text, "big.obj");
        ADD_FAILURE() << "no error";
    } catch (const EWireFrameError& error) {
        // The number is written out, so a change of MaxWireFrameEdges has to be made here as well.
        EXPECT_EQ(std::string(error.what()), "big.obj: too large to hold (more than 10000000 edges)");
    }
}

TEST(WireFrame, RefusesTooManyVerticesBeforeAFaultyLine)
{
    // The faulty face comes first, so the vertices after it must still be counted.
    std::string text = "f 1 2 x\n";
    text.reserve(text.size() + 3 * (MaxWireFrameVertices + 1));
    for (std::size_t k = 0; k < MaxWireFrameVertices + 1; ++k)
        text += "v \n";
    try {
        ReadWireFrame(text, "big.obj");
        ADD_FAILURE() << "no error";
    } catch (const EWireFrameError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "big.obj: too large to hold (more than 20000000 vertices)");
    }
}

} // namespace
} // namespace vexilo
