#include "ExportCommand.h"

#include "ExportInFolder.h"
#include "FigureTable.h"
#include "DividedScene.h"
#include "ObserverScene.h"
#include "OptionTable.h"
#include "OwnSegment.h"
#include "PictureFile.h"
#include "RedrawTrace.h"
#include "SegmentMark.h"
#include "SilentCanvas.h"
#include "TextLines.h"
#include "TraceFormats.h"
#include "FileTestSupport.h"
#include "SceneTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vexilo {
namespace {

using testing_support::TextLines;

using testing_support::FilesIn;
using testing_support::PictureFromLines;
using testing_support::ReadFile;
using testing_support::ReadSvg;
using testing_support::RecordScene;
using testing_support::RecordedLine;
using testing_support::WriteFile;

// The names in a folder as the system's bytes; Qt shows only those that are UTF-8.
std::vector<std::string> NamesIn(const QString& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(QFile::encodeName(folder).constData())) {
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
    std::ifstream file(name, std::ios::binary);
    return QByteArray::fromStdString(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// ---- Which command line is the window's ----

struct WindowOrExport {
    const char* Name;
    TArguments Arguments;
    bool Export;
    std::optional<std::string> ModelFile{};
};

void PrintTo(const WindowOrExport& row, std::ostream* out) { *out << row.Name; }

class CommandLineFor : public ::testing::TestWithParam<WindowOrExport> {};

TEST_P(CommandLineFor, theWindowHoldsOnlyQtsOwnWindowOptionsAndOneModelFile)
{
    const std::optional<TWindowRequest> window = WindowRequestOf(GetParam().Arguments);
    ASSERT_EQ(!window, GetParam().Export);
    EXPECT_EQ(window ? window->ModelFile : std::nullopt, GetParam().ModelFile);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineFor,
    ::testing::Values(
        WindowOrExport{"nothing", {}, false},
        WindowOrExport{"styleWithItsValue", {"-style", "fusion"}, false},
        WindowOrExport{"styleWithAnEqualsSign", {"-style=fusion", "-reverse"}, false},
        WindowOrExport{"platformAndGeometry", {"-platform", "xcb", "-geometry", "+10+10"}, false},
        WindowOrExport{"aQtValueThatLooksLikeAnOption", {"-title", "--export"}, false},
        WindowOrExport{"aModelFile", {"model.obj"}, false, "model.obj"},
        WindowOrExport{"aModelFileAfterAWindowOption", {"-style", "fusion", "/a b/m.obj"}, false,
                       "/a b/m.obj"},
        WindowOrExport{"aQtValueIsNoModelFile", {"-title", "m.obj"}, false},
        WindowOrExport{"aModelFileThatLooksLikeAnOption", {"--", "-m.obj"}, false, "-m.obj"},
        WindowOrExport{"twoModelFiles", {"a.obj", "b.obj"}, true},
        WindowOrExport{"anEmptyModelFile", {""}, true},
        WindowOrExport{"aModelFileWithAnExportOption", {"m.obj", "-o", "p.png"}, true},
        WindowOrExport{"theEndOfTheOptionsAlone", {"--"}, true},
        WindowOrExport{"shortHelp", {"-h"}, true},
        WindowOrExport{"aMistypedWindowOption", {"-styel", "fusion"}, true},
        WindowOrExport{"anExport", {"--export", "p.png"}, true},
        WindowOrExport{"aWindowOptionWithAnExport", {"-reverse", "-o", "p.png"}, true}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// ---- Bad command lines ----

struct BadCommandLine {
    const char* Name;
    TArguments Arguments;
    const char* Problem; // the message after the program's name, before the usage
};

void PrintTo(const BadCommandLine& row, std::ostream* out) { *out << row.Name; }

class ExportCommandRejects : public ExportInFolder,
                             public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(ExportCommandRejects, aBadCommandLineWithItsProblemAndTheUsageAndWritesNoFile)
{
    const BadCommandLine& row = GetParam();

    const TCommandOutcome outcome = ExportCommand(row.Arguments);

    EXPECT_EQ(outcome.ExitStatus, 2);
    // The problem, which may take more than one line, then a blank line and the usage.
    const std::string::size_type blank = outcome.Err.find("\n\n");
    ASSERT_NE(blank, std::string::npos) << outcome.Err;
    EXPECT_EQ(outcome.Err.substr(0, blank), std::string("vexilo: ") + row.Problem);
    EXPECT_TRUE(outcome.Err.substr(blank + 2).starts_with("Usage: vexilo --export FILE"))
        << outcome.Err;
    EXPECT_TRUE(outcome.Err.ends_with("vexilo --help lists every option.\n")) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    ExportCommand, ExportCommandRejects,
    ::testing::Values(
        BadCommandLine{"unknownOption", {"--export", "p.png", "--colour", "red"},
                       "Unknown option \"--colour\""},
        BadCommandLine{"unknownShortOption", {"-x", "-o", "p.png"}, "Unknown option \"-x\""},
        BadCommandLine{"aSingleDashWordNamedWhole", {"-bogus"}, "Unknown option \"-bogus\""},
        BadCommandLine{"aShortOptionWithLettersAfterIt", {"-o", "p.png", "-hx"},
                       "Unknown option \"-hx\""},
        BadCommandLine{"aWindowOptionWithItsValue", {"-o", "p.png", "-style", "fusion"},
                       "-style is a window option; the export opens no window"},
        BadCommandLine{"aWindowOptionWithAnEqualsSign", {"-o", "p.png", "-style=fusion"},
                       "-style is a window option; the export opens no window"},
        BadCommandLine{"aWindowSwitchBeforeTheExport", {"-reverse", "-o", "p.png"},
                       "-reverse is a window option; the export opens no window"},
        BadCommandLine{"theFirstFaultIsNamed", {"-o", "p.png", "-styel", "-style", "fusion"},
                       "Unknown option \"-styel\""},
        BadCommandLine{"unknownOptionWithAValue", {"--export=p.png", "--colour=red"},
                       "Unknown option \"--colour\""},
        BadCommandLine{"strayArgument", {"--export", "p.png", "extra"},
                       "Unexpected argument \"extra\""},
        BadCommandLine{"aFileNameWithoutTheOption", {"picture.png"},
                       "Unexpected argument \"picture.png\""},
        BadCommandLine{"valueMissingAtTheEnd", {"--export", "p.png", "--azimuth"},
                       "Missing value for --azimuth"},
        BadCommandLine{"shortExportWithoutAFile", {"-o"}, "Missing value for -o"},
        BadCommandLine{"shortExportWithAnEmptyFile", {"-o", ""}, "Missing value for -o"},
        BadCommandLine{"shortExportFollowedByAnOption", {"-o", "--size", "100"},
                       "Missing value for -o"},
        BadCommandLine{"anOptionWithItsValueInPlaceOfTheValue", {"-o", "--size=100"},
                       "Missing value for -o"},
        BadCommandLine{"optionInPlaceOfTheValue", {"--export", "--figure", "Cube"},
                       "Missing value for --export"},
        BadCommandLine{"emptyValue", {"--export", "p.png", "--figure", ""},
                       "Missing value for --figure"},
        BadCommandLine{"emptyValueAfterAnEqualsSign", {"--export="}, "Missing value for --export"},
        BadCommandLine{"aValueForAnOptionWithout", {"--help=yes"},
                       "Unexpected value for --help"},
        BadCommandLine{"anArgumentAfterTheEndOfTheOptions", {"-o", "p.png", "--", "--size"},
                       "Unexpected argument \"--size\""},
        BadCommandLine{"noFile", {"--figure", "Cube", "--distance", "12"},
                       "No file to write: give --export FILE, or --trace K"},
        BadCommandLine{"everySegmentMarkedInAFile", {"--trace", "all", "-o", "p.png"},
                       "--trace all prints every segment and marks none: give one K with -o"},
        BadCommandLine{"aTraceFormatForAFile", {"--trace", "1", "-o", "p.png", "--format", "csv"},
                       "--format csv prints a trace: with -o --trace marks its segment in the "
                       "picture"},
        BadCommandLine{"traceThatIsNoNumber", {"--trace", "first"},
                       "The value of --trace is not an integer: \"first\""},
        BadCommandLine{"traceAsAPicture", {"--trace", "all", "--format", "svg"},
                       "--trace prints text, json, markdown or csv, not svg"},
        BadCommandLine{"traceOfTheObserver", {"--trace", "2", "--view", "observer"},
                       "--trace prints the trace of the eye's picture, not of --view observer; "
                       "with --export FILE it marks the segment there"},
        BadCommandLine{"traceOfASegmentNotGiven", {"--trace", "segment"},
                       "--trace segment traces the segment of --segment X0,Y0,Z0,X1,Y1,Z1: give it"},
        BadCommandLine{"segmentOfFiveNumbers", {"--trace", "segment", "--segment", "1,2,3,4,5"},
                       "The value of --segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "
                       "\"1,2,3,4,5\""},
        BadCommandLine{"segmentOfSevenNumbers", {"-o", "p.png", "--segment=1,2,3,4,5,6,7"},
                       "The value of --segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "
                       "\"1,2,3,4,5,6,7\""},
        BadCommandLine{"segmentWithAWord", {"-o", "p.png", "--segment", "1,2,three,4,5,6"},
                       "The value of --segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "
                       "\"1,2,three,4,5,6\""},
        BadCommandLine{"segmentWithAnEmptyNumber", {"-o", "p.png", "--segment", "1,,3,4,5,6"},
                       "The value of --segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "
                       "\"1,,3,4,5,6\""},
        BadCommandLine{"segmentBeyondTheDoubles", {"--trace", "1", "--segment", "1,2,1e999,4,5,6"},
                       "The value of --segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "
                       "\"1,2,1e999,4,5,6\""},
        BadCommandLine{"segmentNotFinite", {"--trace", "1", "--segment", "1,2,3,nan,5,6"},
                       "The value of --segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "
                       "\"1,2,3,nan,5,6\""},
        BadCommandLine{"segmentWithAnEndingComma", {"--trace", "1", "--segment", "1,2,3,4,5,6,"},
                       "The value of --segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "
                       "\"1,2,3,4,5,6,\""},
        BadCommandLine{"traceAfterTheDivision", {"--trace", "2", "--view", "divided"},
                       "--trace prints the trace of the eye's picture, not of --view divided; "
                       "with --export FILE it marks the segment there"},
        BadCommandLine{"divisionAWord", {"-o", "p.png", "--view", "divided", "--division", "half"},
                       "The value of --division is not a number from 0 to 1: \"half\""},
        BadCommandLine{"divisionBeyondTheBox", {"-o", "p.png", "--division", "1.5"},
                       "The value of --division is not a number from 0 to 1: \"1.5\""},
        BadCommandLine{"divisionNotANumber", {"-o", "p.png", "--division", "nan"},
                       "The value of --division is not a number from 0 to 1: \"nan\""},
        BadCommandLine{"jsonPicture", {"-o", "p.png", "--format", "json"},
                       "--format json belongs to --trace"},
        BadCommandLine{"decimalValue", {"--export", "p.png", "--distance", "11.5"},
                       "The value of --distance is not an integer: \"11.5\""},
        BadCommandLine{"wordValue", {"--export", "p.png", "--screen", "ten"},
                       "The value of --screen is not an integer: \"ten\""},
        BadCommandLine{"valueBeyondTheIntegers", {"--export", "p.png", "--to-camera", "4294967296"},
                       "The value of --to-camera is out of range (-2147483648 to 2147483647): "
                       "4294967296"},
        BadCommandLine{"valueJustBeyondTheIntegers", {"-o", "p.png", "--distance", "2147483648"},
                       "The value of --distance is out of range (-2147483648 to 2147483647): "
                       "2147483648"},
        BadCommandLine{"valueJustBelowTheIntegers", {"-o", "p.png", "--azimuth=-2147483649"},
                       "The value of --azimuth is out of range (-2147483648 to 2147483647): "
                       "-2147483649"},
        BadCommandLine{"digitsBeyondTheIntegersWithTrailingText",
                       {"-o", "p.png", "--screen", "99999999999x"},
                       "The value of --screen is not an integer: \"99999999999x\""},
        BadCommandLine{"valueWithTrailingText", {"--export", "p.png", "--elevation", "30deg"},
                       "The value of --elevation is not an integer: \"30deg\""},
        BadCommandLine{"unknownFigure", {"--export", "p.png", "--figure", "Pyramid"},
                       "Unknown figure \"Pyramid\": use \"Cube\", \"Sphere\", \"Sphere In Cube\", "
                       "\"Surface\" or \"Football Field\""},
        BadCommandLine{"unknownExtension", {"--export", "p.jpg"},
                       "Unknown picture type \".jpg\" of \"p.jpg\": use .png, .svg or .gif"},
        BadCommandLine{"mistypedOptionAlone", {"--expot", "p.png"}, "Unknown option \"--expot\""},
        BadCommandLine{"noExtension", {"--export", "picture"},
                       "The file name \"picture\" has no extension: use .png, .svg or .gif"},
        BadCommandLine{"unknownFormat", {"--export", "p.png", "--format", "jpg"},
                       "Unknown format \"jpg\": use png, svg or gif"},
        BadCommandLine{"unknownTraceFormat", {"--trace", "1", "--format", "xml"},
                       "Unknown trace format \"xml\": use text, json, markdown or csv"},
        BadCommandLine{"standardOutputWithoutAFormat", {"--export", "-"},
                       "Writing to standard output needs --format png, svg or gif"},
        BadCommandLine{"sizeZero", {"-o", "p.png", "--size", "0"},
                       "The value of --size is out of range (16 to 4096): 0"},
        BadCommandLine{"sizeTooLarge", {"-o", "p.png", "--size=5000"},
                       "The value of --size is out of range (16 to 4096): 5000"},
        BadCommandLine{"sizeBeyondTheIntegers", {"-o", "p.png", "--size", "99999999999999999999"},
                       "The value of --size is out of range (16 to 4096): 99999999999999999999"},
        BadCommandLine{"sizeAWord", {"-o", "p.png", "--size", "abc"},
                       "The value of --size is not an integer: \"abc\""},
        BadCommandLine{"theLastOfTwoSizesCounts", {"-o", "p.png", "--size", "100", "--size", "9"},
                       "The value of --size is out of range (16 to 4096): 9"},
        BadCommandLine{"formulaThatDoesNotParse", {"-o", "p.png", "--formula", "sin(x"},
                       "The formula \"sin(x\" does not parse: Missing parenthesis at column 6\n"
                       "  sin(x\n"
                       "       ^"},
        BadCommandLine{"formulaWithAnUnknownName", {"-o", "p.png", "--formula", "x + t"},
                       "The formula \"x + t\" does not parse: Unexpected token \"t\" found at "
                       "column 5\n"
                       "  x + t\n"
                       "      ^"},
        BadCommandLine{"formulaThatEndsTooSoon", {"-o", "p.png", "--formula", "x+"},
                       "The formula \"x+\" does not parse: Unexpected end of expression at column 3\n"
                       "  x+\n"
                       "    ^"},
        BadCommandLine{"rangeWithoutAFormula", {"-o", "p.png", "--range", "3"},
                       "--range belongs to --formula"},
        BadCommandLine{"gridWithAFigure", {"-o", "p.png", "--figure", "Cube", "--grid", "9"},
                       "--grid belongs to --formula"},
        BadCommandLine{"rangeNotPositive", {"-o", "p.png", "--formula", "x", "--range", "-2"},
                       "The value of --range is not a positive number: \"-2\""},
        BadCommandLine{"rangeAWord", {"-o", "p.png", "--formula", "x", "--range", "wide"},
                       "The value of --range is not a positive number: \"wide\""},
        BadCommandLine{"gridTooFine", {"-o", "p.png", "--formula", "x", "--grid", "401"},
                       "The value of --grid is out of range (2 to 400): 401"},
        BadCommandLine{"gridAWord", {"-o", "p.png", "--formula", "x", "--grid", "fine"},
                       "The value of --grid is not an integer: \"fine\""},
        BadCommandLine{"aFormulaAndAFigure", {"-o", "p.png", "--formula", "x", "--figure", "Cube"},
                       "Give one of --figure, --formula and --figure-file"},
        BadCommandLine{"aFormulaAndAModel", {"-o", "p.png", "--formula", "x", "--figure-file",
                                             "m.obj"},
                       "Give one of --figure, --formula and --figure-file"},
        BadCommandLine{"unknownProjection", {"-o", "p.png", "--projection", "fisheye"},
                       "Unknown projection \"fisheye\": use perspective or parallel"},
        BadCommandLine{"unknownView", {"-o", "p.png", "--view", "top"},
                       "Unknown view \"top\": use main, observer or divided"},
        BadCommandLine{"observerValueAWord", {"-o", "p.png", "--observer-elevation", "high"},
                       "The value of --observer-elevation is not an integer: \"high\""},
        BadCommandLine{"noFrames", {"-o", "t.gif", "--frames", "0"},
                       "The value of --frames is out of range (1 to 3600): 0"},
        BadCommandLine{"tooManyFrames", {"-o", "t.gif", "--frames=3601"},
                       "The value of --frames is out of range (1 to 3600): 3601"},
        BadCommandLine{"aSpeedAboveTheWindows", {"-o", "t.gif", "--azimuth-speed", "11"},
                       "The value of --azimuth-speed is out of range (0 to 10): 11"},
        BadCommandLine{"aNegativeSpeed", {"-o", "t.gif", "--elevation-speed", "-1"},
                       "The value of --elevation-speed is out of range (0 to 10): -1"},
        BadCommandLine{"aBadSpeedBesideAPicture", {"-o", "p.png", "--azimuth-speed", "fast"},
                       "The value of --azimuth-speed is not an integer: \"fast\""},
        BadCommandLine{"observerValueMissingAtTheEnd", {"-o", "p.png", "--observer-distance"},
                       "Missing value for --observer-distance"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// ---- Help and version ----

struct HelpRow {
    const char* Name;
    TArguments Arguments;
    const char* Start;
};

void PrintTo(const HelpRow& row, std::ostream* out) { *out << row.Name; }

class ExportCommandPrints : public ExportInFolder, public ::testing::WithParamInterface<HelpRow> {};

TEST_P(ExportCommandPrints, itsHelpOrVersionOnStandardOutputAndWritesNothing)
{
    const TCommandOutcome outcome = ExportCommand(GetParam().Arguments);
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_TRUE(outcome.Out.starts_with(GetParam().Start)) << outcome.Out;
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    ExportCommand, ExportCommandPrints,
    ::testing::Values(HelpRow{"help", {"--help"}, "Usage: vexilo --export FILE"},
                      HelpRow{"shortHelp", {"-h"}, "Usage: vexilo --export FILE"},
                      HelpRow{"helpAmongExportOptions", {"--export", "p.png", "--help"},
                              "Usage: vexilo --export FILE"},
                      HelpRow{"helpAfterAWindowOption", {"-style", "fusion", "--help"},
                              "Usage: vexilo --export FILE"},
                      HelpRow{"helpAfterAnUnknownOption", {"-bogus", "-h"},
                              "Usage: vexilo --export FILE"},
                      HelpRow{"helpBeforeAStrayArgument", {"--help", "extra"},
                              "Usage: vexilo --export FILE"},
                      HelpRow{"helpInPlaceOfAValue", {"-o", "p.png", "--size", "--help"},
                              "Usage: vexilo --export FILE"},
                      HelpRow{"versionAfterABadValue", {"-o", "p.png", "--size", "0", "-V"},
                              "vexilo " VEXILO_VERSION "\n"},
                      HelpRow{"version", {"--version"}, "vexilo " VEXILO_VERSION "\n"},
                      HelpRow{"shortVersion", {"-V"}, "vexilo " VEXILO_VERSION "\n"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(ExportCommand, helpNamesEveryOptionAndTheWindowsRanges)
{
    const std::string help = ExportCommand({"--help"}).Out;
    for (const char* text : {"-o, --export FILE", "--format png|svg", "--size N", "--figure NAME",
                             "--azimuth N", "--elevation N", "--distance N", "--screen N",
                             "--to-camera N", "-h, --help", "-V, --version", "(the window: 2 to 1000)",
                             "--projection KIND", "--view main|observer", "--observer-azimuth N",
                             "--observer-elevation N", "--observer-distance N",
                             "Exit status: 0"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    EXPECT_EQ(std::string(VEXILO_VERSION).find_first_not_of("0123456789."), std::string::npos);
}

TEST(ExportCommand, knowsEveryOptionThatItsHelpAndItsSynopsisName)
{
    const std::string help = ExportCommand({"--help"}).Out;
    const std::string synopsis = ExportCommand({"stray"}).Err;
    int named = 0;
    for (const std::string* text : {&help, &synopsis})
        for (std::size_t at = text->find("--"); at != std::string::npos;
             at = text->find("--", at + 2)) {
            const std::size_t end = text->find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
            const std::string option = text->substr(at, end - at);
            if (option.size() <= 2)
                continue;
            ++named;
            // Given alone, an option is either done (the help, the version) or lacks its value
            // or the file; never unknown.
            const std::string problem = ExportCommand({option}).Err;
            EXPECT_EQ(problem.find("Unknown option"), std::string::npos)
                << option << ": " << problem;
        }
    EXPECT_GT(named, 40);
}

// The trace's formats are offered where they are taken, in the trace's form alone.
TEST(ExportCommand, helpAndManualOfferTheTraceFormatsOnlyBesideTheTrace)
{
    const std::string help = ExportCommand({"--help"}).Out;
    EXPECT_NE(help.find("--format png|svg|gif\n"), std::string::npos) << help;
    EXPECT_NE(help.find("vexilo --trace K [--format text|json|markdown|csv]"), std::string::npos)
        << help;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.find("text|json") == std::string::npos ||
                    line.find("--trace") != std::string::npos)
            << line;

    // The manual's synopsis, form by form.
    const std::string synopsis = ManualSynopsis();
    int formsWithJson = 0;
    for (std::size_t start = 0, end; start < synopsis.size(); start = end + 4) {
        end = std::min(synopsis.find(".br\n", start), synopsis.size());
        const std::string form = synopsis.substr(start, end - start);
        if (form.find("json") == std::string::npos)
            continue;
        ++formsWithJson;
        EXPECT_NE(form.find("\\-\\-trace"), std::string::npos) << form;
    }
    EXPECT_EQ(formsWithJson, 1) << synopsis;
    EXPECT_NE(ManualOptions().find("\\fB\\-\\-format\\fP\\ \\fBpng\\fP|\\fBsvg\\fP|\\fBgif\\fP\n"),
              std::string::npos);
}

// A line of exactly the terminal's width still fits; one more character wraps.
TEST(ExportCommand, helpAndUsageFitAnEightyColumnTerminal)
{
    for (const TArguments& arguments : {TArguments{"--help"}, TArguments{"stray"}}) {
        const TCommandOutcome outcome = ExportCommand(arguments);
        std::istringstream lines(outcome.Out + outcome.Err);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
            // A name in quotes, such as "Football Field", stays on one line.
            EXPECT_EQ(std::count(line.begin(), line.end(), '"') % 2, 0) << line;
        }
    }
}

// getopt takes the argument after an option as its value whatever it looks like, unless it is
// one of our own options: "--formula ---y" is "--formula=---y".
TEST_F(ExportInFolder, aValueThatBeginsWithDashesIsTakenAsItIsAsAfterAnEqualsSign)
{
    struct {
        const char* Name;
        const char* Option;
        const char* Value;
    } const rows[] = {
        {"formulaThatDoesNotParse", "--formula", "---y"},
        {"formulaThatDraws", "--formula", "-x*y"},
        {"modelFile", "--figure-file", "--missing.obj"},
        {"negativeValue", "--azimuth", "-20"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const TCommandOutcome apart = ExportCommand({"-o", "p.svg", row.Option, row.Value});
        QFile::remove(Path("p.svg"));
        const TCommandOutcome joined =
            ExportCommand({"-o", "p.svg", std::string(row.Option) + "=" + row.Value});
        QFile::remove(Path("p.svg"));
        EXPECT_EQ(apart.ExitStatus, joined.ExitStatus);
        EXPECT_EQ(apart.Err, joined.Err);
        EXPECT_EQ(apart.Err.find("Missing value"), std::string::npos) << apart.Err;
    }

    const TCommandOutcome dashedFile = ExportCommand({"-o", "--p.svg"});
    EXPECT_EQ(dashedFile.ExitStatus, 0) << dashedFile.Err;
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{"--p.svg"});
}

// ---- Pictures written ----

struct ExportRow {
    const char* Name;
    TArguments Options;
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

class ExportCommandWrites : public ExportInFolder, public ::testing::WithParamInterface<ExportRow> {};

TEST_P(ExportCommandWrites, thePngThatTheRecordedLinesOfThoseValuesPaint)
{
    const ExportRow& row = GetParam();
    WriteFile(Path("picture.PNG"), "an older picture");

    TArguments arguments{"--export", "picture.PNG"};
    arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
    const TCommandOutcome outcome = ExportCommand(arguments);

    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    const QImage written(Path("picture.PNG"), "PNG");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(PictureSize, PictureSize));
    const auto lines = RecordScene(row.FigureIndex, row.Values);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(written.convertToFormat(QImage::Format_RGB32) == PictureFromLines(lines));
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

// The observer's view and the parallel projection, each with the lines the scene draws for it.
TEST_F(ExportInFolder, writesTheObserversViewAndTheParallelProjectionAsTheSceneDrawsThem)
{
    const TSceneValues field = *FigurePreset(4);
    const TObserverEye start = ObserverStart(4, field, viewParallel);
    struct {
        const char* Name;
        TArguments Options;
        std::function<void(TCanvas&)> Draw;
        const char* Note;
    } rows[] = {
        {"the parallel main view", {"--figure", "Football Field", "--projection", "Parallel"},
         [&](TCanvas& c) { RenderScene(c, PictureSize, PictureSize, 4, field, viewParallel); }, ""},
        {"the observer where the window's starts",
         {"--figure", "Football Field", "--projection", "parallel", "--view", "observer"},
         [&](TCanvas& c) {
             RenderObserverScene(c, PictureSize, PictureSize, 4, field, viewParallel, start);
         },
         ""},
        {"the observer placed and too far away",
         {"--view", "observer", "--observer-azimuth", "200", "--observer-elevation", "-30",
          "--observer-distance", "999999"},
         [&](TCanvas& c) {
             TObserverEye placed = ObserverStart(0, *FigurePreset(0), viewPerspective);
             placed.Azimuth = 200;
             placed.Elevation = -30;
             placed.Distance = ObserverDistanceRange.Max;
             RenderObserverScene(c, PictureSize, PictureSize, 0, *FigurePreset(0), viewPerspective,
                                 placed);
         },
         "Note: --observer-distance 999999 lies outside 2 to 4000; the observer stands at 4000\n"},
    };
    for (const auto& row : rows) {
        TArguments arguments{"--export", "picture.svg"};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
        const TCommandOutcome outcome = ExportCommand(arguments);
        ASSERT_EQ(outcome.ExitStatus, 0) << row.Name << ": " << outcome.Err;
        EXPECT_TRUE(outcome.Err.starts_with(row.Note)) << row.Name << ": " << outcome.Err;
        testing_support::RecordingCanvas expected(PictureSize, PictureSize);
        row.Draw(expected);
        EXPECT_EQ(ReadSvg(ReadFile(Path("picture.svg"))).Lines, expected.Lines) << row.Name;
    }
}

// The view after the division, as the scene draws it, words and all, at the share given and from
// the camera's start or where the command line places it.
TEST_F(ExportInFolder, writesTheViewAfterTheDivisionAsTheSceneDrawsIt)
{
    const TSceneValues cube = *FigurePreset(0);
    const TSceneValues surface = *FigurePreset(3);
    struct {
        const char* Name;
        TArguments Options;
        std::function<void(TCanvas&, int, int)> Draw;
        const char* Err;
    } rows[] = {
        {"after the division",
         {"--view", "divided"},
         [&](TCanvas& c, int w, int h) {
             RenderDividedScene(c, w, h, 0, cube, viewPerspective, DividedCameraStart());
         },
         ""},
        {"the surface, a quarter of the way, in parallel",
         {"--view", "divided", "--figure", "surface", "--division", "0.25", "--projection",
          "parallel"},
         [&](TCanvas& c, int w, int h) {
             RenderDividedScene(c, w, h, 3, surface, viewParallel, DividedCameraStart(),
                                {.Share = 0.25});
         },
         ""},
        {"its camera placed, too far away, and no words",
         {"--view", "divided", "--division", "0", "--divided-azimuth", "10", "--divided-elevation",
          "-20", "--divided-distance", "5000", "--no-labels"},
         [&](TCanvas& c, int w, int h) {
             RenderDividedScene(c, w, h, 0, cube, viewPerspective, {10, -20, 4000},
                                {.Share = 0, .Labels = false});
         },
         "Note: --divided-distance 5000 lies outside 2 to 4000; the camera stands at 4000\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        for (const char* file : {"p.svg", "p.png"}) {
            TArguments arguments{"--export", file};
            arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
            const TCommandOutcome outcome = ExportCommand(arguments);
            ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
            EXPECT_EQ(outcome.Err, row.Err);
            const TPicture expected = MakePicture(
                std::string_view(file).ends_with("svg") ? TPictureKind::Svg : TPictureKind::Png,
                PictureSize, row.Draw);
            EXPECT_EQ(ReadFile(Path(file)), expected.Data) << file;
        }
    }
}

TEST_F(ExportInFolder, theDivisionAndItsCameraBesideAnotherViewAreNotedAndChangeNothing)
{
    ASSERT_EQ(ExportCommand({"-o", "plain.png", "--view", "observer"}).ExitStatus, 0);
    const TCommandOutcome outcome = ExportCommand(
        {"-o", "p.png", "--view", "observer", "--division", "0.5", "--divided-azimuth", "3"});
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(outcome.Err, "Note: --division applies only to --view divided; it is left out\n"
                           "Note: the divided view's camera is placed only for --view divided\n");
    EXPECT_EQ(ReadFile(Path("p.png")), ReadFile(Path("plain.png")));
}

// The conventions of every command-line tool, each row with the picture it must make.
struct ConventionRow {
    const char* Name;
    TArguments Arguments;
    std::string File; // "-" for standard output
    bool Svg;
    int Size;
    TSceneValues Values; // of the cube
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
    const QByteArray data =
        row.File == "-" ? QByteArray::fromStdString(outcome.Out) : ReadBytes(row.File);
    if (row.File != "-") {
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(NamesIn(FolderPath()), std::vector<std::string>{row.File});
    }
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

constexpr TSceneValues CubePresets{30, 45, 11, 10, 30};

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

// ---- The observer's view ----

TEST_F(ExportInFolder, anObserverPictureNamesTheValueThatLeavesItWithoutTheMainViewOrEmpty)
{
    struct {
        const char* Name;
        TArguments Options;
        const char* Err;
    } const rows[] = {
        {"aScreenFarWiderThanItsDistance",
         {"--screen", "2147483647"},
         "Note: --screen 2147483647 lies outside the window's range 1 to 100; it is drawn as "
         "given\n"
         "Note: No main picture to show: The view has no inverse: the screen, 2147483647 wide, is "
         "too wide for its distance 30 from the eye. The figure is shown alone.\n"},
        {"aScreenAtTheEye",
         {"--to-camera", "0"},
         "Note: --to-camera 0 lies outside the window's range 1 to 100; it is drawn as given\n"
         "Note: No main picture to show: The view has no inverse: the screen lies at the eye, at "
         "distance 0. The figure is shown alone.\n"},
        // The start stands at its farthest, 4000, from the middle of a scene 10000 long: it
        // looks at empty space between the figure and the eye.
        {"anObserverThatSeesNothing",
         {"--distance", "10000"},
         "Note: --distance 10000 lies outside the window's range 2 to 1000; it is drawn as given\n"
         "Note: nothing lands in the observer's picture with --observer-azimuth 120 "
         "--observer-elevation 15 --observer-distance 4000\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TArguments arguments{"-o", "p.svg", "--view", "observer"};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
        const TCommandOutcome outcome = ExportCommand(arguments);
        EXPECT_EQ(outcome.ExitStatus, 0);
        EXPECT_EQ(outcome.Err, row.Err);
        EXPECT_TRUE(QFile::exists(Path("p.svg")));
        QFile::remove(Path("p.svg"));
    }
}

// The observer's words: text elements naming the screen by the values as given, and none with
// --no-labels, which leaves the very picture that the scene draws without words.
TEST_F(ExportInFolder, anObserverSvgHasItsWordsAsTextElementsAndNoLabelsLeavesThemOut)
{
    struct {
        const char* Name;
        TArguments Options;
        std::vector<std::string> Words;
    } const rows[] = {
        {"theCube", {}, {"eye", "screen 10 x 10 at 30", "line of sight", "seen", "clipped away"}},
        {"aScreenOfItsOwn",
         {"--screen", "7", "--to-camera", "20"},
         {"eye", "screen 7 x 7 at 20", "line of sight"}},
        {"theFieldInParallel",
         {"--figure", "Football Field", "--projection", "parallel"},
         {"eye", "screen 5 x 5 at 2", "seen"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TArguments arguments{"-o", "p.svg", "--view", "observer"};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
        ASSERT_EQ(ExportCommand(arguments).ExitStatus, 0);
        std::vector<std::string> words;
        for (const auto& text : ReadSvg(ReadFile(Path("p.svg"))).Texts)
            words.push_back(text.Words.toStdString());
        for (const std::string& word : row.Words)
            EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;

        arguments.push_back("--no-labels");
        const TCommandOutcome plain = ExportCommand(arguments);
        ASSERT_EQ(plain.ExitStatus, 0);
        EXPECT_EQ(plain.Err, "");
        const QByteArray written = ReadFile(Path("p.svg"));
        EXPECT_TRUE(ReadSvg(written).Texts.empty());
        const TExportRequest request = ReadExportRequest(arguments);
        TOutlineMemo outlines;
        const TFigure* figure = FigureAt(request.FigureIndex);
        const TObserverEye start =
            ObserverStart(figure, outlines, request.Values, request.Projection);
        const TPicture expected = MakePicture(
            TPictureKind::Svg, PictureSize, [&](TCanvas& canvas, int width, int height) {
                RenderObserverScene(canvas, width, height, figure, outlines, request.Values,
                                    request.Projection, start, {.Labels = false});
            });
        EXPECT_EQ(written, expected.Data);
    }
}

TEST_F(ExportInFolder, noLabelsBesideTheEyesPictureIsNotedAndChangesNothing)
{
    ASSERT_EQ(ExportCommand({"-o", "plain.png"}).ExitStatus, 0);
    const TCommandOutcome outcome = ExportCommand({"-o", "p.png", "--no-labels"});
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(outcome.Err, "Note: the labels belong to --view observer and --view divided: "
                           "--no-labels leaves nothing out of the eye's picture\n");
    EXPECT_EQ(ReadFile(Path("p.png")), ReadFile(Path("plain.png")));
}

// ---- Failures ----

TEST_F(ExportInFolder, aRenderingErrorNamesTheValuesAndLeavesAnExistingFileUntouched)
{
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
        WriteFile(Path(row.Name), "the previous picture");
        TArguments arguments{"--export", row.Name};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());

        const TCommandOutcome outcome = ExportCommand(arguments);

        EXPECT_EQ(outcome.ExitStatus, 1);
        EXPECT_TRUE(outcome.Err.ends_with(std::string("\nvexilo: ") + row.Error + "\n"))
            << outcome.Err;
        EXPECT_EQ(outcome.Err.find("Usage"), std::string::npos);
        EXPECT_EQ(ReadFile(Path(row.Name)), "the previous picture");
        EXPECT_EQ(FilesIn(FolderPath()), QStringList{row.Name});
        QFile::remove(Path(row.Name));
    }
}

TEST_F(ExportInFolder, aFormulaWithNoFiniteValueOnItsRangeFailsAndWritesNothing)
{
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
        EXPECT_EQ(outcome.Err, std::string("vexilo: ") + row.Error + "\n");
        EXPECT_TRUE(FilesIn(FolderPath()).isEmpty());
    }
}

TEST_F(ExportInFolder, aFailedWriteSaysWhyAndCreatesNothing)
{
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
        EXPECT_EQ(FilesIn(FolderPath()), QStringList{"pipe.png"});
    }
}

// ---- Figures of the user's own ----

TEST_F(ExportInFolder, aFormulaOrAModelIsDrawnAtTheCubesPresetsAndValuesGivenApply)
{
    WriteFile(Path("octahedron.obj"), "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
                                      "f 1 3 5\nf 3 2 5\nf 2 4 5\nf 4 1 5\n"
                                      "f 3 1 6\nf 2 3 6\nf 4 2 6\nf 1 4 6\n");
    // A model of a subnormal extent is the file's matter, never the view's fault.
    WriteFile(Path("tiny.obj"), "v 0 0 1\nv 0 1e-320 1\nl 1 2\n");
    WriteFile(Path("backslash.obj"),
              "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1.000000000 1.00000000 1.0000000000\\");
    struct {
        const char* Name;
        TArguments Arguments;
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
        const auto svg = ReadSvg(ReadFile(Path(QString::fromStdString(row.Arguments[1]))));
        EXPECT_EQ(svg.Lines.size(), row.Lines);
    }
    const auto straight = ReadSvg(ReadFile(Path("o.svg")));
    const auto turned = ReadSvg(ReadFile(Path("t.svg")));
    EXPECT_NE(straight.Lines, turned.Lines) << "the azimuth applies to a model too";
}

TEST_F(ExportInFolder, aModelThatCannotBeDrawnIsRefusedWithItsMessageAndNothingWritten)
{
    WriteFile(Path("bad.obj"), "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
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
        EXPECT_FALSE(QFile::exists(Path("p.png")));
    }
}

// ---- The program itself ----

struct RunResult {
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

// Runs the program with no display and no platform chosen, as on a bare server or in cron.
// inChild runs in the child before the program starts.
RunResult RunVexilo(const QStringList& arguments, const QString& workingFolder,
                    const std::function<void()>& inChild = {}, const QString& display = {},
                    const QString& standardOutputFile = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(name);
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    if (inChild)
        process.setChildProcessModifier(inChild);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    process.start(VEXILO_PROGRAM, arguments);
    RunResult result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.ExitCode = process.exitCode();
    result.Out = process.readAllStandardOutput();
    result.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Drops the super-user's rights, to whom every file and folder is writable.
void AsNobody()
{
    constexpr uid_t nobody = 65534;
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
        _exit(127);
}

// No X server listens on this display: it stands for a DISPLAY left over from another session.
const QString UnreachableDisplay = QStringLiteral(":4093");

TEST(ExportCommand, needsNoDisplayAndSaysNothingOnSuccessEvenWithAStaleDisplay)
{
    QTemporaryDir folder;
    const RunResult result = RunVexilo({"--export", "p.png"}, folder.path(), {}, UnreachableDisplay);
    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(QImage(folder.filePath("p.png")).size(), QSize(394, 394));
}

TEST(ExportCommand, writesThePictureToStandardOutputOrSaysWhyItCannot)
{
    QTemporaryDir folder;
    const RunResult piped = RunVexilo({"-o", "-", "--format", "png"}, folder.path());
    EXPECT_EQ(piped.ExitCode, 0) << piped.Err.toStdString();
    EXPECT_TRUE(QImage::fromData(piped.Out, "PNG").convertToFormat(QImage::Format_RGB32) ==
                PictureFromLines(RecordScene(0, CubePresets)));

    const RunResult full = RunVexilo({"-o", "-", "--format", "svg"}, folder.path(), {}, {},
                                     QStringLiteral("/dev/full"));
    EXPECT_EQ(full.ExitCode, 1);
    EXPECT_EQ(full.Err, "vexilo: Cannot write to standard output: No space left on device\n");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{});
}

TEST(ExportCommand, reportsTheFileSizeLimitAndKeepsThePreviousFile)
{
    QTemporaryDir folder;
    WriteFile(folder.filePath("p.png"), "the previous picture");

    const RunResult result = RunVexilo({"--export", "p.png", "--size", "1000"}, folder.path(), [] {
        const rlimit limit{2048, 2048};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
    });

    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "vexilo: Cannot write \"p.png\": File too large\n");
    EXPECT_EQ(ReadFile(folder.filePath("p.png")), "the previous picture");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"p.png"});
}

TEST(ExportCommand, reportsTheFileSizeLimitInTheMiddleOfAnAnimationAndKeepsThePreviousFile)
{
    QTemporaryDir folder;
    WriteFile(folder.filePath("t.gif"), "the previous animation");

    const RunResult result = RunVexilo({"--export", "t.gif"}, folder.path(), [] {
        const rlimit limit{65536, 65536}; // a few frames' worth
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
    });

    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "vexilo: Cannot write \"t.gif\": File too large\n");
    EXPECT_EQ(ReadFile(folder.filePath("t.gif")), "the previous animation");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"t.gif"});
}

// The window's module brings Qt Widgets; the program itself must not, or every export pays for
// loading it.
TEST(ExportCommand, startsWithoutLoadingQtWidgets)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_TRACE_LOADED_OBJECTS", "1"); // the loader lists what it loads, as ldd
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(VEXILO_PROGRAM, {"--help"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray loaded = process.readAllStandardOutput();
    EXPECT_TRUE(loaded.contains("libQt6Gui")) << loaded.toStdString();
    EXPECT_FALSE(loaded.contains("libQt6Widgets")) << loaded.toStdString();
}

TEST(Window, withoutADisplayToOpenOnSaysSoAndHowToExportInstead)
{
    QTemporaryDir folder;
    for (const QString& display : {QString(), UnreachableDisplay}) {
        SCOPED_TRACE(display.toStdString());
        const RunResult result = RunVexilo({}, folder.path(), {}, display);
        EXPECT_EQ(result.ExitCode, 1);
        const QString last = result.Err.trimmed().split('\n').last();
        EXPECT_TRUE(last.startsWith("vexilo: cannot open the window (")) << result.Err.toStdString();
        EXPECT_TRUE(last.endsWith("instead run: vexilo --export picture.png")) << last.toStdString();
    }
}

TEST(ExportCommand, reportsAFolderOrFileItMayNotWriteAndLeavesThemAsTheyWere)
{
    QTemporaryDir folder;
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), open | QFileDevice::WriteOther));
    const QString locked = folder.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, readOnly));
    WriteFile(folder.filePath("kept.svg"), "kept");
    ASSERT_TRUE(QFile::setPermissions(folder.filePath("kept.svg"),
                                      QFileDevice::ReadOwner | QFileDevice::ReadOther));

    const RunResult inFolder = RunVexilo({"--export", "locked/p.svg"}, folder.path(), AsNobody);
    const RunResult overFile = RunVexilo({"--export", "kept.svg"}, folder.path(), AsNobody);

    QFile::setPermissions(locked, open);
    EXPECT_EQ(inFolder.ExitCode, 1);
    EXPECT_EQ(inFolder.Err,
              "vexilo: Cannot write \"locked/p.svg\": the folder \"locked\" is not writable\n");
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(overFile.ExitCode, 1);
    EXPECT_EQ(overFile.Err, "vexilo: Cannot write \"kept.svg\": Permission denied\n");
    EXPECT_EQ(ReadFile(folder.filePath("kept.svg")), "kept");
    EXPECT_EQ(FilesIn(folder.path()), (QStringList{"kept.svg", "locked"}));
}

// ---- The trace of a segment ----

// The eye inside the cube: its edges cross the pyramid's sides and pass behind the eye.
const TArguments InsideTheCube{"--figure", "cube", "--distance", "1"};

TArguments With(TArguments arguments, std::initializer_list<std::string> more)
{
    arguments.insert(arguments.end(), more);
    return arguments;
}

TEST_F(ExportInFolder, traceOfOneSegmentPrintsItsStagesAsTextAndWritesNothing)
{
    const TCommandOutcome outcome = ExportCommand({"--trace", "1", "--figure", "cube"});

    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
    const std::vector<std::string> lines = TextLines(outcome.Out);
    ASSERT_GE(lines.size(), 6u) << outcome.Out;
    EXPECT_EQ(lines[0], "Segment 1 of 12: inside, drawn whole: both ends inside the view");
    EXPECT_TRUE(lines[1].starts_with("  World            (1.0000, 1.0000, 1.0000) to ")) << lines[1];
    // The eye's own frame, and the screen's point with its formula, as a learner checks them.
    const auto has = [&](std::string_view start, std::string_view part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with(start) && line.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("  Eye ", "(1.3660, 0.9659, 10.5517) to ")) << outcome.Out;
    EXPECT_TRUE(has("  Region code ", "0 (inside) to 0 (inside)")) << outcome.Out;
    EXPECT_TRUE(has("  Screen ", "(3.8838, 2.7463) to ")) << outcome.Out;
    EXPECT_TRUE(has("      where the ray from the eye meets the 10 \u00d7 10 screen at D = 30",
                    "x = D\u00b7x/z = 30 \u00d7 1.3660 / 10.5517 = 3.8838"))
        << outcome.Out;
    EXPECT_TRUE(has("  Pixels ", "")) << outcome.Out;
    EXPECT_TRUE(has("      column and row of the 394 \u00d7 394 picture", "")) << outcome.Out;
}

// The format's words name the trace's formats in order; each prints what the trace's own
// writer does for the same redraw.
TEST_F(ExportInFolder, eachTraceFormatPrintsTheSameTraceInItsOwnLayout)
{
    const struct {
        const char* Word;
        TTraceFormat Format;
    } rows[] = {{"text", TTraceFormat::Text}, {"JSON", TTraceFormat::Json},
                {"markdown", TTraceFormat::Markdown}, {"csv", TTraceFormat::Csv}};
    TSilentCanvas canvas(200, 200);
    const TRedrawTrace redraw = TraceRedraw(canvas, 200, 200, FigureAt(0), {30, 45, 1, 10, 30},
                                            viewParallel, TSegmentRecorder::EverySegment);
    std::vector<TTraceNumbers> numbers;
    for (const TSegmentTrace& trace : redraw.Segments)
        numbers.push_back(TraceNumbersOf(trace, redraw.Scene));
    for (const auto& row : rows) {
        const TCommandOutcome outcome =
            ExportCommand(With(InsideTheCube, {"--trace", "all", "--projection", "parallel",
                                               "--size", "200", "--format", row.Word}));
        ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        EXPECT_EQ(outcome.Out, TraceInFormat(row.Format, numbers, 12)) << row.Word;
    }
}

// The segment of one's own comes after the figure's twelve, which keep their numbers.
TEST_F(ExportInFolder, aSegmentOfOnesOwnIsTracedAsTheRedrawsLast)
{
    const TArguments through{"--segment", " 0, 0, 0 , 3,0,0"}; // from the middle out of the view
    const TCommandOutcome own = ExportCommand(With(through, {"--trace", "segment"}));
    ASSERT_EQ(own.ExitStatus, 0) << own.Err;
    const std::vector<std::string> lines = TextLines(own.Out);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Segment 13 of 13: clipped, drawn in part: the start (A) inside the view, "
                        "the end (B) moved onto the right side");
    EXPECT_TRUE(lines[1].ends_with("(0.0000, 0.0000, 0.0000) to (3.0000, 0.0000, 0.0000)"))
        << lines[1];
    EXPECT_EQ(ExportCommand(With(through, {"--trace", "13"})).Out, own.Out);
    EXPECT_EQ(ExportCommand(With(through, {"--trace", "1"})).Out,
              ExportCommand({"--trace", "1"}).Out.replace(13, 2, "13"));
}

// The orange of the picture's mark, and the pixels of a line as the canvas draws it.
const QRgb MarkOrange = qRgb(255, 140, 0);

int PixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

double DistanceToLine(int x, int y, const TDrawnLine& l)
{
    const double dx = l.X1 - l.X0, dy = l.Y1 - l.Y0;
    const double run = dx * dx + dy * dy;
    const double t = run == 0 ? 0 : std::clamp(((x - l.X0) * dx + (y - l.Y0) * dy) / run, 0.0, 1.0);
    return std::hypot(l.X0 + t * dx - x, l.Y0 + t * dy - y);
}

// Every orange pixel lies on the traced line's mark, as wide as the window's, with its rings,
// and the line's every pixel is orange.
void ExpectMarked(const QImage& image, const TDrawnLine& line, double scale)
{
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(PixelsOf(image, MarkOrange), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == MarkOrange) {
                ASSERT_LE(DistanceToLine(x, y, line), 4.75 * scale + 0.5) << x << ", " << y;
            }
        }
    const int steps = std::max(std::abs(line.X1 - line.X0), std::abs(line.Y1 - line.Y0));
    for (int k = 0; k <= steps; ++k) {
        const double t = steps == 0 ? 0 : double(k) / steps;
        const int x = static_cast<int>(std::lround(line.X0 + t * (line.X1 - line.X0)));
        const int y = static_cast<int>(std::lround(line.Y0 + t * (line.Y1 - line.Y0)));
        EXPECT_EQ(image.pixel(x, y), MarkOrange) << x << ", " << y;
    }
}

TDrawnLine TracedLine(const TFigure* figure, const TSceneValues& values, int segment, int size)
{
    TSilentCanvas canvas(size, size);
    const TRedrawTrace redraw =
        TraceRedraw(canvas, size, size, figure, values, viewPerspective, segment);
    EXPECT_EQ(redraw.Segments.size(), 1u);
    EXPECT_TRUE(redraw.Segments.at(0).Line.has_value());
    return redraw.Segments.at(0).Line.value_or(TDrawnLine{});
}

TEST_F(ExportInFolder, aPictureWithATraceMarksThatSegmentAsTheWindowMarksIt)
{
    const TSceneValues cube = *FigurePreset(0);
    for (const int size : {394, 788}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        ASSERT_EQ(ExportCommand({"-o", "plain.png", "--size", side}).ExitStatus, 0);
        EXPECT_EQ(PixelsOf(QImage(Path("plain.png")), MarkOrange), 0);
        const TCommandOutcome marked = ExportCommand({"-o", "marked.png", "--trace", "5", "--size", side});
        ASSERT_EQ(marked.ExitStatus, 0) << marked.Err;
        EXPECT_EQ(marked.Out, "");
        EXPECT_EQ(marked.Err, "");
        ExpectMarked(QImage(Path("marked.png")), TracedLine(FigureAt(0), cube, 5, size), size / 394.0);
    }
    // An SVG's mark is lines of the mark's colour, every one of them beside the traced line.
    ASSERT_EQ(ExportCommand({"-o", "marked.svg", "--trace", "5"}).ExitStatus, 0);
    const TDrawnLine line = TracedLine(FigureAt(0), cube, 5, PictureSize);
    int orange = 0;
    for (const RecordedLine& drawn : ReadSvg(ReadFile(Path("marked.svg"))).Lines) {
        if (drawn.Color != clSegmentMark)
            continue;
        ++orange;
        EXPECT_LE(DistanceToLine(drawn.X0, drawn.Y0, line), 5.25);
        EXPECT_LE(DistanceToLine(drawn.X1, drawn.Y1, line), 5.25);
    }
    EXPECT_GT(orange, 3);
}

TEST_F(ExportInFolder, aSegmentOfOnesOwnIsDrawnInBlackAndMarkedInThePicture)
{
    const TFigure with = WithOwnSegment(FigureAt(0), {MakeVector3D(-2, 0, 0), MakeVector3D(2, 0, 0)});
    const TCommandOutcome outcome = ExportCommand({"-o", "own.png", "--segment", "-2,0,0,2,0,0"});
    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    ExpectMarked(QImage(Path("own.png")), TracedLine(&with, *FigurePreset(0), 13, PictureSize), 1);
    // Under the mark the segment itself, black, as the redraw draws it.
    const auto lines = RecordScene(&with, *FigurePreset(0));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines.back().Color, clOwnSegment);
}

TEST_F(ExportInFolder, theObserversViewMarksTheTracedSegmentAtItsLastStage)
{
    const QRgb magenta = qRgb(255, 0, 255);
    const QRgb teal = qRgb(0, 160, 160);
    ASSERT_EQ(ExportCommand({"-o", "plain.png", "--view", "observer"}).ExitStatus, 0);
    const QImage plain(Path("plain.png"));
    EXPECT_EQ(PixelsOf(plain, magenta), 0);
    for (const TArguments& marked :
         {TArguments{"--trace", "1"}, TArguments{"--segment", "-1,-1,-1,1,1,1"}}) {
        const TCommandOutcome outcome =
            ExportCommand(With(marked, {"-o", "marked.png", "--view", "observer"}));
        ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        const QImage image(Path("marked.png"));
        EXPECT_GT(PixelsOf(image, magenta), 20) << marked[0];
        EXPECT_GT(PixelsOf(image, teal), 4) << marked[0]; // its pixel ends, on the screen
    }
}

TEST_F(ExportInFolder, aMarkedSegmentBeyondTheRedrawOrDroppedIsToldAndAPictureOfNoneIsNotWritten)
{
    const TCommandOutcome beyond = ExportCommand({"-o", "p.png", "--trace", "13"});
    EXPECT_EQ(beyond.ExitStatus, 2);
    EXPECT_EQ(beyond.Err, "vexilo: --trace 13: the Cube has 12 segments with these values, 1 to 12\n");
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});

    // Segment 2 of the eye inside the cube lies beyond the view's left and upper sides.
    const TCommandOutcome dropped = ExportCommand(With(InsideTheCube, {"-o", "p.png", "--trace", "2"}));
    EXPECT_EQ(dropped.ExitStatus, 0);
    EXPECT_TRUE(dropped.Err.ends_with(
        "Note: clipping drops segment 2: the picture has no line of it to mark\n"))
        << dropped.Err;
    EXPECT_EQ(PixelsOf(QImage(Path("p.png")), MarkOrange), 0);
}

TEST_F(ExportInFolder, traceOfEverySegmentAsJsonIsOneObjectPerLineThatAgreesWithThePicture)
{
    const TCommandOutcome outcome =
        ExportCommand(With(InsideTheCube, {"--trace", "all", "--format", "json"}));

    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    const std::vector<std::string> lines = TextLines(outcome.Out);
    ASSERT_EQ(lines.size(), 12u);
    const TSceneValues values{30, 45, 1, 10, 30};
    const std::vector<RecordedLine> picture = RecordScene(0, values);
    std::size_t drawn = 0;
    std::set<QString> results;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        QJsonParseError error;
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(lines[k]), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_EQ(object["segment"].toInt(), static_cast<int>(k) + 1);
        EXPECT_EQ(object["of"].toInt(), 12);
        EXPECT_EQ(object["world"].toArray().size(), 2);
        EXPECT_EQ(object["eye"].toArray()[0].toArray().size(), 3);
        EXPECT_TRUE(object["rounds"].isArray());
        results.insert(object["result"].toString());
        if (object["pixels"].isNull())
            continue;
        ASSERT_LT(drawn, picture.size());
        const QJsonArray pixels = object["pixels"].toArray();
        const RecordedLine& line = picture[drawn++];
        EXPECT_EQ((std::array{pixels[0].toArray()[0].toInt(), pixels[0].toArray()[1].toInt(),
                              pixels[1].toArray()[0].toInt(), pixels[1].toArray()[1].toInt()}),
                  (std::array{line.X0, line.Y0, line.X1, line.Y1}));
    }
    EXPECT_EQ(drawn, picture.size());
    EXPECT_TRUE(results.contains("clipped"));
    EXPECT_TRUE(results.contains("outside"));
}

struct TraceRangeRow {
    const char* Name;
    const char* Segment;
};

void PrintTo(const TraceRangeRow& row, std::ostream* out) { *out << row.Name; }

class TraceOutOfRange : public ExportInFolder,
                        public ::testing::WithParamInterface<TraceRangeRow> {};

TEST_P(TraceOutOfRange, exitsTwoNamingTheCountOfSegments)
{
    const TCommandOutcome outcome = ExportCommand({"--trace", GetParam().Segment});

    EXPECT_EQ(outcome.ExitStatus, 2);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "vexilo: --trace " + std::string(GetParam().Segment) +
                               ": the Cube has 12 segments with these values, 1 to 12\n");
}

INSTANTIATE_TEST_SUITE_P(ExportCommand, TraceOutOfRange,
                         ::testing::Values(TraceRangeRow{"beyondTheLast", "13"},
                                           TraceRangeRow{"zero", "0"},
                                           TraceRangeRow{"negative", "-1"}),
                         [](const auto& row) { return std::string(row.param.Name); });

// The cube's redraw gets as far as its first segment before the arithmetic fails.
TEST_F(ExportInFolder, aTraceWhoseRedrawFailsPrintsWhatWasTracedThenTheErrorAsTheExportDoes)
{
    const TArguments failing{"--trace", "all", "--screen", "0"};
    const TCommandOutcome outcome = ExportCommand(failing);
    const TCommandOutcome picture = ExportCommand({"-o", "p.png", "--screen", "0"});

    EXPECT_EQ(outcome.ExitStatus, 1);
    EXPECT_EQ(picture.ExitStatus, 1);
    EXPECT_EQ(outcome.Err, picture.Err);
    EXPECT_TRUE(outcome.Err.ends_with("vexilo: Cannot draw with --screen 0: "
                                      "Floating point division by zero\n"))
        << outcome.Err;
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
}

} // namespace
} // namespace vexilo
