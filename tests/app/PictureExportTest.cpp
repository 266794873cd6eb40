/*
 * Calls ExportCommand as a plain function and compares its exit status, its two output texts and
 * the files it leaves with what the scene code gives for the same values. RecordScene supplies the
 * expected lines; PictureFromLines turns them into the pixels a PNG must show, while an SVG is
 * parsed back with ReadSvg and its lines are compared directly. The tests run in the fixture's
 * folder and pass relative file names, so a listing of that folder also shows whether a run left
 * anything extra. Successful exports come first, then failures that must leave existing files
 * alone, then formulas and model files supplied by the user.
 */
#include "ExportCommand.h"

#include "ExportInFolder.h"
#include "FigureTable.h"
#include "FileTestSupport.h"
#include "SceneTestSupport.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>

namespace vexilo {
namespace {

using namespace testing_support;

// The names in a folder as the system's bytes; Qt shows only those that are UTF-8.
std::vector<std::string> NamesIn(const QString& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, so a caller that expects a name fails on
    // the comparison rather than here.
    if (DIR* dir = opendir(QFile::encodeName(folder).constData())) {
        // The names come in the order the system returns them, unsorted. That is enough for a
        // caller that expects a single file; a longer expected list would need sorting first.
        while (const dirent* entry = readdir(dir))
            if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// A file named by the system's bytes, which need not be UTF-8.
QByteArray ReadBytes(const std::string& name)
{
    // The name is taken relative to the current folder, and binary mode keeps the picture's bytes
    // as they are. Going through std::string keeps zero bytes too, which a PNG contains. A file
    // that cannot be opened reads as empty.
    std::ifstream file(name, std::ios::binary);
    return QByteArray::fromStdString(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// ---- Pictures written ----

struct ExportRow {
    const char* Name;
    // Only what follows the export option; each test puts its own file name in front.
    TArguments Options;
    // The figure that RecordScene draws for comparison. Nothing derives it from Options, so the
    // two must be kept in step by hand; a row that names no figure expects index 0, the cube.
    int FigureIndex;
    // In the order azimuth, elevation, distance, screen, to-camera, as the second row shows by
    // giving all five. Options left out appear here with the figure's own presets.
    TSceneValues Values;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside the struct. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const ExportRow& row, std::ostream* out) { *out << row.Name; }

// The rows also cover how values are read: figure names match in any case, "+9" counts as 9, and
// 400 or -20 reaches the scene unchanged instead of being wrapped or clamped. In the surface row
// only the elevation is given, so 30, 17, 10 and 30 must come from that figure's presets.
const ExportRow ExportRows[] = {
    {"cubeWhenNoFigureIsNamed", {"--azimuth", "75"}, 0, {75, 45, 11, 10, 30}},
    {"sphereInCubeWithValuesBeyondTheSpinRanges",
     {"--figure", "sphere in CUBE", "--azimuth", "400", "--elevation", "-20", "--distance", "+9",
      "--screen", "12", "--to-camera", "33"},
     2,
     {400, -20, 9, 12, 33}},
    {"surfaceWithOneValueChanged", {"--figure", "Surface", "--elevation", "60"}, 3,
     {30, 60, 17, 10, 30}},
    {"footballFieldAtItsPresets", {"--figure", "FOOTBALL field"}, 4, {90, 30, 225, 5, 2}},
};

// The folder comes from one base and GetParam from the other. Both tests below run once for each
// row, so a new row is checked as PNG and as SVG.
class ExportCommandWrites : public ExportInFolder, public ::testing::WithParamInterface<ExportRow> {};

TEST_P(ExportCommandWrites, thePngThatTheRecordedLinesOfThoseValuesPaint)
{
    const ExportRow& row = GetParam();
    // An older file under the same name shows that a successful export replaces it; the capitals
    // in the extension show that the format is recognised in any case.
    WriteFile(Path("picture.PNG"), "an older picture");

    TArguments arguments{"--export", "picture.PNG"};
    arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
    const TCommandOutcome outcome = ExportCommand(arguments);

    // The checks below read the file, so a failed run stops here and shows the command's own
    // message.
    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    const QImage written(Path("picture.PNG"), "PNG");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(PictureSize, PictureSize));
    const auto lines = RecordScene(row.FigureIndex, row.Values);
    // Without this, a scene that recorded nothing would match an empty picture and the comparison
    // below would prove nothing.
    ASSERT_FALSE(lines.empty());
    // QImage's equality also requires the same pixel format, and a loaded PNG may come in another
    // one than the painted picture, hence the conversion first.
    EXPECT_TRUE(written.convertToFormat(QImage::Format_RGB32) == PictureFromLines(lines));
    // The listing must hold just the picture, so a temporary file left beside it would fail the
    // test too.
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{"picture.PNG"});
}

TEST_P(ExportCommandWrites, anSvgWithOneLineElementPerRecordedLine)
{
    const ExportRow& row = GetParam();

    TArguments arguments{"--export", "picture.Svg"};
    arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
    const TCommandOutcome outcome = ExportCommand(arguments);

    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    const auto picture = ReadSvg(ReadFile(Path("picture.Svg")));
    ASSERT_TRUE(picture.WellFormed);
    EXPECT_EQ(picture.ViewBox, "0 0 394 394");
    // One white rectangle over the whole view box is the background. The count is asserted first
    // because the next lines index into the list.
    ASSERT_EQ(picture.WhiteRects.size(), 1u);
    EXPECT_EQ(picture.WhiteRects[0].Left, 0);
    EXPECT_EQ(picture.WhiteRects[0].Top, 0);
    EXPECT_EQ(picture.WhiteRects[0].Right, PictureSize);
    EXPECT_EQ(picture.WhiteRects[0].Bottom, PictureSize);
    const auto lines = RecordScene(row.FigureIndex, row.Values);
    // Comparing the counts separately gives a short message when a line is missing; the comparison
    // after it also requires the same order, ends and colours.
    EXPECT_EQ(picture.Lines.size(), lines.size());
    EXPECT_EQ(picture.Lines, lines);
    // Together with the checks above this accounts for every element the reader counts: the
    // background, the scene's lines and nothing more.
    EXPECT_EQ(picture.OtherElements, 0);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which is why the rows are named in one run of words.
INSTANTIATE_TEST_SUITE_P(ExportCommand, ExportCommandWrites, ::testing::ValuesIn(ExportRows),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

// The observer's view and the parallel projection, each with the lines the scene draws for it.

// The conventions of every command-line tool, each row with the picture it must make.
struct ConventionRow {
    const char* Name;
    // The whole command line, export option included, because the way that option is written is
    // itself under test here.
    TArguments Arguments;
    std::string File; // "-" for standard output
    // How the bytes are to be read, kept apart from File because the extension need not tell: one
    // row asks for SVG in a file called p.png.
    bool Svg;
    // The picture's side. The expected scene is recorded at this size as well, since its line ends
    // are in pixels of that size.
    int Size;
    TSceneValues Values; // of the cube
    // Everything expected on standard error, compared in full; an empty text means the run must be
    // silent.
    std::string Err;
};

void PrintTo(const ConventionRow& row, std::ostream* out) { *out << row.Name; }

class ExportCommandFollows : public ExportInFolder,
                             public ::testing::WithParamInterface<ConventionRow> {};

TEST_P(ExportCommandFollows, theConventionsOfCommandLineTools)
{
    const ConventionRow& row = GetParam();

    const TCommandOutcome outcome = ExportCommand(row.Arguments);

    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    EXPECT_EQ(outcome.Err, row.Err);
    // With "-" the picture is the text of standard output itself; otherwise it is read back by its
    // raw name.
    const QByteArray data =
        row.File == "-" ? QByteArray::fromStdString(outcome.Out) : ReadBytes(row.File);
    // A run that writes a file must leave standard output empty. NamesIn is used instead of
    // FilesIn because one row's name, "\xe4\xf6.png", is not UTF-8 and Qt's listing would not show
    // it.
    if (row.File != "-") {
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(NamesIn(FolderPath()), std::vector<std::string>{row.File});
    }
    // Each row draws the cube, so the index is fixed and only the values and the size vary.
    const auto lines = RecordScene(0, row.Values, row.Size);
    if (row.Svg) {
        const auto svg = ReadSvg(data);
        EXPECT_EQ(svg.ViewBox, QString("0 0 %1 %1").arg(row.Size));
        EXPECT_EQ(svg.Lines, lines);
    } else {
        EXPECT_TRUE(QImage::fromData(data, "PNG").convertToFormat(QImage::Format_RGB32) ==
                    PictureFromLines(lines, row.Size));
    }
}

// What the cube is drawn with when no option changes it; rows that change a value spell out all
// five numbers.
constexpr TSceneValues CubePresets{30, 45, 11, 10, 30};

// In the repeated-option row first.png must not appear at all, which the folder listing checks.
// The rows with notes still expect exit status 0: a value outside the window's range is drawn as
// given, and an option that does not apply is left out without failing the export. Range limits
// themselves count as inside, since azimuth 10 and screen 1 bring no range note.
INSTANTIATE_TEST_SUITE_P(
    ExportCommand, ExportCommandFollows,
    ::testing::Values(
        ConventionRow{"shortExport", {"-o", "p.png"}, "p.png", false, 394, CubePresets, ""},
        ConventionRow{"valuesAfterEqualsSigns", {"--export=p.svg", "--azimuth=-20"}, "p.svg",
                      true, 394, {-20, 45, 11, 10, 30},
                      "Note: --azimuth -20 lies outside the window's range 0 to 360; it is drawn "
                      "as given\n"},
        ConventionRow{"shortExportJoinedToItsValue", {"-op.png"}, "p.png", false, 394,
                      CubePresets, ""},
        ConventionRow{"theLastOfARepeatedOptionCounts",
                      {"-o", "first.png", "--azimuth", "10", "--export", "p.png", "--azimuth", "75"},
                      "p.png", false, 394, {75, 45, 11, 10, 30}, ""},
        ConventionRow{"theFormatWinsOverTheExtension", {"-o", "p.png", "--format", "SVG"}, "p.png",
                      true, 394, CubePresets, ""},
        ConventionRow{"twiceTheSize", {"-o", "p.png", "--size", "788"}, "p.png", false, 788,
                      CubePresets, ""},
        ConventionRow{"theSmallestSvg", {"-o", "p.svg", "--size", "16"}, "p.svg", true, 16,
                      CubePresets, ""},
        ConventionRow{"pngOnStandardOutput", {"--export", "-", "--format", "png"}, "-", false, 394,
                      CubePresets, ""},
        ConventionRow{"svgOnStandardOutput", {"-o", "-", "--format=svg", "--size=100"}, "-", true,
                      100, CubePresets, ""},
        ConventionRow{"aNameThatIsNotUtf8", {"-o", "\xe4\xf6.png"}, "\xe4\xf6.png", false, 394,
                      CubePresets, ""},
        ConventionRow{"aNoteThatThePictureLeavesTheRotationOut",
                      {"-o", "p.svg", "--elevation-speed", "2", "--frames", "10"}, "p.svg", true,
                      394, CubePresets,
                      "Note: --elevation-speed applies only to an animation (--format gif); it is "
                      "left out\n"
                      "Note: --frames applies only to an animation (--format gif); it is left "
                      "out\n"},
        ConventionRow{"aNoteForEveryValueOutsideTheWindowsRanges",
                      {"-o", "p.png", "--distance", "1", "--screen", "101"}, "p.png", false, 394,
                      {30, 45, 1, 101, 30},
                      "Note: --distance 1 lies outside the window's range 2 to 1000; it is drawn "
                      "as given\n"
                      "Note: --screen 101 lies outside the window's range 1 to 100; it is drawn "
                      "as given\n"},
        ConventionRow{"aNoteWhenNothingOfTheFigureLandsInThePicture",
                      {"-o", "p.png", "--screen", "1", "--to-camera", "100"}, "p.png", false, 394,
                      {30, 45, 11, 1, 100},
                      "Note: nothing of the Cube lands in the picture with --azimuth 30 "
                      "--elevation 45 --distance 11 --screen 1 --to-camera 100\n"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// An option that only another view takes is noted, and the picture is the one drawn without it.
TEST_F(ExportInFolder, anOptionThatOnlyAnotherViewTakesIsNotedAndChangesNothing)
{
    // View goes to both runs and Options only to the second, so any difference between the two
    // pictures comes from the options that should have no effect.
    struct {
        const char* Name;
        TArguments View, Options;
        const char* Err;
    } const rows[] = {
        {"the division beside the observer's view",
         {"--view", "observer"},
         {"--division", "0.5", "--divided-azimuth", "3"},
         "Note: --division applies only to --view divided; it is left out\n"
         "Note: the divided view's camera is placed only for --view divided\n"},
        {"the observer's values beside the eye's picture",
         {},
         {"--observer-azimuth", "10", "--observer-target", "1,2,3"},
         "Note: the observer's eye is placed only for --view observer\n"},
        {"no labels beside the eye's picture",
         {},
         {"--no-labels"},
         "Note: the labels belong to --view observer and --view divided: --no-labels leaves "
         "nothing out of the eye's picture\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TArguments plain{"-o", "plain.png"};
        plain.insert(plain.end(), row.View.begin(), row.View.end());
        // The reference picture is drawn anew for each row, as the view may differ; without it the
        // comparison below would read an old file or none.
        ASSERT_EQ(ExportCommand(plain).ExitStatus, 0);
        TArguments given{"-o", "p.png"};
        given.insert(given.end(), row.View.begin(), row.View.end());
        given.insert(given.end(), row.Options.begin(), row.Options.end());
        const TCommandOutcome outcome = ExportCommand(given);
        EXPECT_EQ(outcome.ExitStatus, 0);
        EXPECT_EQ(outcome.Err, row.Err);
        // The files are compared byte for byte, which is stricter than comparing pixels and relies
        // on equal pictures being encoded equally.
        EXPECT_EQ(ReadFile(Path("p.png")), ReadFile(Path("plain.png")));
    }
}

// ---- Failures ----

TEST_F(ExportInFolder, aRenderingErrorNamesTheValuesAndLeavesAnExistingFileUntouched)
{
    // The error names the values that were given, in a fixed order and not the command line's: the
    // second row passes the screen first, yet its message has the azimuth first.
    struct {
        const char* Name;
        TArguments Options;
        const char* Error;
    } const rows[] = {
        {"p.png", {"--screen", "0"}, "Cannot draw with --screen 0: Floating point division by zero"},
        {"p.svg", {"--screen", "0", "--azimuth", "720"},
         "Cannot draw with --azimuth 720 --screen 0: Floating point division by zero"},
        {"p.gif", {"--screen", "0"}, "Cannot draw with --screen 0: Floating point division by zero"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Known text stands in for an earlier picture, so even an emptied or partly written file
        // would show.
        WriteFile(Path(row.Name), "the previous picture");
        TArguments arguments{"--export", row.Name};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());

        const TCommandOutcome outcome = ExportCommand(arguments);

        EXPECT_EQ(outcome.ExitStatus, 1);
        // Only the end is compared because notes about values outside the window's ranges come
        // first: 0 lies below the screen's range of 1 to 100. The leading newline makes sure the
        // error stands on a line of its own.
        EXPECT_TRUE(outcome.Err.ends_with(std::string("\nvexilo: ") + row.Error + "\n"))
            << outcome.Err;
        // The command line was well formed and only the drawing failed, so the usage text would be
        // out of place.
        EXPECT_EQ(outcome.Err.find("Usage"), std::string::npos);
        EXPECT_EQ(ReadFile(Path(row.Name)), "the previous picture");
        EXPECT_EQ(FilesIn(FolderPath()), QStringList{row.Name});
        // Clears the folder, since the next row's listing must show its own file alone.
        QFile::remove(Path(row.Name));
    }
}

TEST_F(ExportInFolder, aFormulaWithNoFiniteValueOnItsRangeFailsAndWritesNothing)
{
    // Without --range the formula covers -2 to 2. In the last row x*x + y*y is at most 25 + 25 =
    // 50, so the logarithm's argument stays at -50 or below and has no real value anywhere on the
    // grid.
    struct {
        TArguments Options;
        const char* Error;
    } const rows[] = {
        {{"--formula", "1/0"}, "the formula has no finite value on -2..2"},
        {{"--formula", "sqrt(-1)"}, "the formula has no finite value on -2..2"},
        {{"--formula", "log(x*x + y*y - 100)", "--range", "5"},
         "the formula has no finite value on -5..5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Error);
        TArguments arguments{"--export", "p.png"};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
        const TCommandOutcome outcome = ExportCommand(arguments);
        EXPECT_EQ(outcome.ExitStatus, 1);
        // Compared in full: a formula that fails brings no notes and no usage text.
        EXPECT_EQ(outcome.Err, std::string("vexilo: ") + row.Error + "\n");
        EXPECT_TRUE(FilesIn(FolderPath()).isEmpty());
    }
}

TEST_F(ExportInFolder, aFailedWriteSaysWhyAndCreatesNothing)
{
    // A plain open of a pipe for writing waits until someone reads from it, and nobody does here.
    // The command therefore has to look at the kind of file before opening it, or this test would
    // hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.png")).constData(), 0644), 0);
    struct {
        const char* File;
        const char* Error;
    } const rows[] = {
        {"missing/p.png", "Cannot write \"missing/p.png\": the folder \"missing\" does not exist"},
        {"pipe.png", "Cannot write \"pipe.png\": it is not a regular file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.File);
        const TCommandOutcome outcome = ExportCommand({"--export", row.File, "--figure", "sphere"});
        EXPECT_EQ(outcome.ExitStatus, 1);
        EXPECT_EQ(outcome.Err, std::string("vexilo: ") + row.Error + "\n");
        // The pipe made above is still there and is the only entry, so neither a picture nor the
        // folder "missing" was created.
        EXPECT_EQ(FilesIn(FolderPath()), QStringList{"pipe.png"});
    }
}

// ---- Figures of the user's own ----

TEST_F(ExportInFolder, aFormulaOrAModelIsDrawnAtTheCubesPresetsAndValuesGivenApply)
{
    // Eight triangles have 24 sides, and each edge belongs to two of them, so 12 lines are
    // expected: shared edges must be drawn once.
    WriteFile(Path("octahedron.obj"), "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
                                      "f 1 3 5\nf 3 2 5\nf 2 4 5\nf 4 1 5\n"
                                      "f 3 1 6\nf 2 3 6\nf 4 2 6\nf 1 4 6\n");
    // A model of a subnormal extent is the file's matter, never the view's fault.
    WriteFile(Path("tiny.obj"), "v 0 0 1\nv 0 1e-320 1\nl 1 2\n");
    // The text ends right after a backslash, with no newline behind it. In this format a backslash
    // joins a line to the next, and here there is no next. The fourth vertex belongs to no face,
    // so only the triangle's three sides are drawn.
    WriteFile(Path("backslash.obj"),
              "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1.000000000 1.00000000 1.0000000000\\");
    struct {
        const char* Name;
        TArguments Arguments;
        // A grid of 5 has 5 lines in each of two directions with 4 pieces each, so 2 * 5 * 4 = 40.
        // For 1/x on a grid of 3, x takes -1, 0 and 1, and the middle column has no finite value.
        // The lines along x all lose both their pieces there, which leaves two columns of 2
        // pieces, 4 in all.
        std::size_t Lines;
    } const rows[] = {
        {"octahedron", {"-o", "o.svg", "--figure-file", "octahedron.obj"}, 12},
        {"tiny", {"-o", "tiny.svg", "--figure-file", "tiny.obj"}, 1},
        {"lastLineEndingInABackslash", {"-o", "b.svg", "--figure-file", "backslash.obj"}, 3},
        {"formula", {"-o", "f.svg", "--formula", "x*y", "--grid", "5"}, 2 * 5 * 4},
        {"formulaWithAGap", {"-o", "g.svg", "--formula", "1/x", "--range", "1", "--grid", "3"}, 4},
        {"turned", {"-o", "t.svg", "--figure-file", "octahedron.obj", "--azimuth", "75"}, 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const TCommandOutcome outcome = ExportCommand(row.Arguments);
        EXPECT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        EXPECT_EQ(outcome.Err, "");
        // The second argument is taken as the file name, so each row has to start with "-o" and
        // its file.
        const auto svg = ReadSvg(ReadFile(Path(QString::fromStdString(row.Arguments[1]))));
        EXPECT_EQ(svg.Lines.size(), row.Lines);
    }
    // Both files are left from the loop above, which gives each row its own name and removes
    // nothing.
    const auto straight = ReadSvg(ReadFile(Path("o.svg")));
    const auto turned = ReadSvg(ReadFile(Path("t.svg")));
    EXPECT_NE(straight.Lines, turned.Lines) << "the azimuth applies to a model too";
}

TEST_F(ExportInFolder, aModelThatCannotBeDrawnIsRefusedWithItsMessageAndNothingWritten)
{
    // The face asks for a third vertex where only two exist.
    WriteFile(Path("bad.obj"), "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
    // A negative index counts back from the newest vertex, so -1 would be the third here. This one
    // is the smallest 64-bit integer, whose positive counterpart does not fit in 64 bits; a check
    // that simply negated it would overflow.
    WriteFile(Path("least.obj"), "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nf 1 2 -9223372036854775808\n");
    struct {
        const char* Model;
        const char* Error;
    } const rows[] = {
        {"missing.obj", "missing.obj: no such file"},
        {"bad.obj", "bad.obj, line 3: vertex index 3 is beyond the 2 vertices"},
        {"least.obj",
         "least.obj, line 4: vertex index -9223372036854775808 reaches back past the 3 vertices before it"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Model);
        const TCommandOutcome outcome = ExportCommand({"-o", "p.png", "--figure-file", row.Model});
        EXPECT_EQ(outcome.ExitStatus, 1);
        EXPECT_EQ(outcome.Err, std::string("vexilo: ") + row.Error + "\n");
        // No row may create the picture, so nothing has to be cleared between them.
        EXPECT_FALSE(QFile::exists(Path("p.png")));
    }
}

} // namespace
} // namespace vexilo
