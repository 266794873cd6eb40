#include "CommandLine.h"

#include "Exceptions.h"
#include "RecordingCanvas.h"
#include "SceneTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vexilo {
namespace {

using testing_support::PictureFromLines;
using testing_support::ReadSvg;
using testing_support::RecordScene;

struct RunResult {
    int ExitCode = -1;
    QString Out, Err;
};

// Runs the program with no display and no platform chosen, as on a bare server. An
// unprivileged run drops the super-user's rights, to whom every folder is writable.
RunResult RunVexilo(const QStringList& arguments, const QString& workingFolder,
                    bool unprivileged = false, const QString& display = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    if (unprivileged && geteuid() == 0)
        process.setChildProcessModifier([] {
            constexpr uid_t nobody = 65534;
            if (setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(127);
        });
    process.start(VEXILO_PROGRAM, arguments);
    RunResult result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.ExitCode = process.exitCode();
    result.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

struct BadCommandLine {
    const char* Name;
    QStringList Arguments;
    const char* Problem; // the start of the first line of the message
};

void PrintTo(const BadCommandLine& row, std::ostream* out) { *out << row.Name; }

class ExportCommandRejects : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(ExportCommandRejects, aBadCommandLineWithItsProblemAndTheUsageAndWritesNoFile)
{
    const BadCommandLine& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const RunResult result = RunVexilo(row.Arguments, folder.path());

    EXPECT_EQ(result.ExitCode, 2);
    const QStringList lines = result.Err.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8(row.Problem))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("Usage: vexilo --export FILE")) << result.Err.toStdString();
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    ExportCommand, ExportCommandRejects,
    ::testing::Values(
        BadCommandLine{"unknownOption", {"--export", "p.png", "--colour", "red"},
                       "Unknown option \"--colour\""},
        BadCommandLine{"strayArgument", {"--export", "p.png", "extra"},
                       "Unexpected argument \"extra\""},
        BadCommandLine{"valueMissingAtTheEnd", {"--export", "p.png", "--azimuth"},
                       "Missing value for --azimuth"},
        BadCommandLine{"optionInPlaceOfTheValue", {"--export", "--figure", "Cube"},
                       "Missing value for --export"},
        BadCommandLine{"emptyValue", {"--export", "p.png", "--figure", ""},
                       "Missing value for --figure"},
        BadCommandLine{"noFile", {"--figure", "Cube", "--distance", "12"},
                       "No file to write: give --export FILE"},
        BadCommandLine{"decimalValue", {"--export", "p.png", "--distance", "11.5"},
                       "The value of --distance is not an integer: \"11.5\""},
        BadCommandLine{"wordValue", {"--export", "p.png", "--screen", "ten"},
                       "The value of --screen is not an integer: \"ten\""},
        BadCommandLine{"valueBeyondTheIntegers", {"--export", "p.png", "--to-camera", "4294967296"},
                       "The value of --to-camera is not an integer: \"4294967296\""},
        BadCommandLine{"valueWithTrailingText", {"--export", "p.png", "--elevation", "30deg"},
                       "The value of --elevation is not an integer: \"30deg\""},
        BadCommandLine{"unknownFigure", {"--export", "p.png", "--figure", "Pyramid"},
                       "Unknown figure \"Pyramid\""},
        BadCommandLine{"unknownExtension", {"--export", "p.jpg"},
                       "Unknown picture type \".jpg\" of \"p.jpg\""},
        BadCommandLine{"mistypedOptionAlone", {"--expot", "p.png"}, "Unknown option \"--expot\""},
        BadCommandLine{"noExtension", {"--export", "picture"},
                       "The file name \"picture\" has no extension"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// No X server listens on this display: it stands for a DISPLAY left over from another session.
const QString UnreachableDisplay = QStringLiteral(":4093");

TEST(ExportCommand, needsNoDisplayEvenWhenDisplayNamesOneThatCannotBeReached)
{
    QTemporaryDir folder;
    const RunResult result = RunVexilo({"--export", "p.png"}, folder.path(), false, UnreachableDisplay);
    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(QImage(folder.filePath("p.png")).size(), QSize(394, 394));
}

TEST(Window, withoutADisplayToOpenOnSaysSoAndHowToExportInstead)
{
    QTemporaryDir folder;
    for (const QString& display : {QString(), UnreachableDisplay}) {
        SCOPED_TRACE(display.toStdString());
        const RunResult result = RunVexilo({}, folder.path(), false, display);
        EXPECT_EQ(result.ExitCode, 1);
        const QString last = result.Err.trimmed().split('\n').last();
        EXPECT_TRUE(last.startsWith("vexilo: cannot open the window (")) << result.Err.toStdString();
        EXPECT_TRUE(last.endsWith("instead run: vexilo --export picture.png")) << last.toStdString();
    }
}

TEST(ExportCommand, printsTheUsageForHelpAndWritesNothing)
{
    QTemporaryDir folder;
    const RunResult result = RunVexilo({"--export", "p.png", "--help"}, folder.path());
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(result.Out.startsWith("Usage: vexilo --export FILE")) << result.Out.toStdString();
    EXPECT_TRUE(result.Out.contains("--to-camera N"));
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{});
}

TEST(ExportCommand, reportsARenderingErrorByItsMessageAndLeavesAnExistingFileUntouched)
{
    for (const char* name : {"p.png", "p.svg"}) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        WriteFile(path, "the previous picture");

        const RunResult result = RunVexilo({"--export", name, "--screen", "0"}, folder.path());

        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Err.endsWith("Floating point division by zero\n"))
            << result.Err.toStdString();
        EXPECT_FALSE(result.Err.contains("Usage"));
        EXPECT_EQ(ReadFile(path), "the previous picture");
        EXPECT_EQ(FilesIn(folder.path()), QStringList{name});
    }
}

TEST(ExportCommand, reportsAMissingFolderAndCreatesNothing)
{
    QTemporaryDir folder;
    const RunResult result =
        RunVexilo({"--export", "missing/p.png", "--figure", "sphere"}, folder.path());
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.contains("Cannot write \"missing/p.png\": the folder \""));
    EXPECT_TRUE(result.Err.contains("missing\" does not exist"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{});
}

TEST(ExportCommand, reportsAFolderItMayNotWriteInAndWritesNothingThere)
{
    QTemporaryDir folder;
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), open));
    const QString locked = folder.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, readOnly));

    const RunResult result = RunVexilo({"--export", "locked/p.svg"}, folder.path(), true);

    QFile::setPermissions(locked, open);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.contains("Cannot write \"locked/p.svg\": the folder \""));
    EXPECT_TRUE(result.Err.contains("locked\" is not writable")) << result.Err.toStdString();
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

struct ExportRow {
    const char* Name;
    QStringList Options;
    int FigureIndex;
    TSceneValues Values;
};

void PrintTo(const ExportRow& row, std::ostream* out) { *out << row.Name; }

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

class ExportCommandWrites : public ::testing::TestWithParam<ExportRow> {};

TEST_P(ExportCommandWrites, thePngThatTheRecordedLinesOfThoseValuesPaint)
{
    const ExportRow& row = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath("picture.PNG");
    WriteFile(path, "an older picture");

    const RunResult result = RunVexilo(QStringList{"--export", "picture.PNG"} + row.Options,
                                       folder.path());

    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    const QImage written(path, "PNG");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(PictureSize, PictureSize));
    const auto lines = RecordScene(row.FigureIndex, row.Values);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(written.convertToFormat(QImage::Format_RGB32) == PictureFromLines(lines));
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"picture.PNG"});
}

TEST_P(ExportCommandWrites, anSvgWithOneLineElementPerRecordedLine)
{
    const ExportRow& row = GetParam();
    QTemporaryDir folder;

    const RunResult result =
        RunVexilo(QStringList{"--export", "picture.Svg"} + row.Options, folder.path());

    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    const auto picture = ReadSvg(ReadFile(folder.filePath("picture.Svg")));
    ASSERT_TRUE(picture.WellFormed);
    EXPECT_EQ(picture.ViewBox, "0 0 394 394");
    ASSERT_EQ(picture.WhiteRects.size(), 1u);
    EXPECT_EQ(picture.WhiteRects[0].Left, 0);
    EXPECT_EQ(picture.WhiteRects[0].Top, 0);
    EXPECT_EQ(picture.WhiteRects[0].Right, PictureSize);
    EXPECT_EQ(picture.WhiteRects[0].Bottom, PictureSize);
    const auto lines = RecordScene(row.FigureIndex, row.Values);
    EXPECT_EQ(picture.Lines.size(), lines.size());
    EXPECT_EQ(picture.Lines, lines);
    EXPECT_EQ(picture.OtherElements, 0);
}

INSTANTIATE_TEST_SUITE_P(ExportCommand, ExportCommandWrites, ::testing::ValuesIn(ExportRows),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

} // namespace
} // namespace vexilo
