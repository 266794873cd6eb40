/*
 * Table-driven tests of how the program reads its command line, run in process on argument lists
 * without the program's name. WindowRequestOf decides whether a line opens the window or belongs
 * to the export; ExportCommand then carries out export lines and hands back an exit status with
 * the texts for standard output and standard error. The parameterized tests pair rows of arguments
 * with the expected outcome, while the tests after them read the help, the usage and the manual as
 * text and compare them with what the parser accepts. Tests that could leave files behind run in
 * the folder of ExportInFolder, so that its listing shows what was written.
 */
#include "ExportCommand.h"

#include "ExportInFolder.h"
#include "FileTestSupport.h"
#include "OptionTable.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace testing_support;

// ---- Which command line is the window's ----

struct WindowOrExport {
    // Becomes the end of the test's name through the lambda at the end of the suite, so it must be
    // unique among the rows and made of letters, digits and underscores, as GoogleTest demands.
    const char* Name;
    TArguments Arguments;
    // True where the line is not the window's and WindowRequestOf must give nothing; this includes
    // faulty lines such as "-styel fusion", whose problem the export side then reports.
    bool Export;
    // The initializer lets a row leave this out, which means that no model file is expected.
    // Export rows must leave it out, because the test compares it with nullopt when there is no
    // window request.
    std::optional<std::string> ModelFile{};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Without it a failure would print the row as raw bytes.
void PrintTo(const WindowOrExport& row, std::ostream* out) { *out << row.Name; }

// Needs no folder, unlike the fixtures further down, since the test calls WindowRequestOf alone
// and exports nothing.
class CommandLineFor : public ::testing::TestWithParam<WindowOrExport> {};

// The answer is an optional: a value means that the window opens, with or without a model file,
// and an empty one means that the line goes to the export.
TEST_P(CommandLineFor, theWindowHoldsOnlyQtsOwnWindowOptionsAndOneModelFile)
{
    const std::optional<TWindowRequest> window = WindowRequestOf(GetParam().Arguments);
    // Both sides are true for an export line. A wrong choice ends the test here, as comparing the
    // model file would add nothing to it.
    ASSERT_EQ(!window, GetParam().Export);
    // The conditional keeps an empty request from being dereferenced on export rows; there nullopt
    // is compared with the row's unset ModelFile.
    EXPECT_EQ(window ? window->ModelFile : std::nullopt, GetParam().ModelFile);
}

// Several rows turn on a Qt option taking the next argument as its value: in "-title --export" the
// second word is a title, so the window still opens, and in "-title m.obj" there is no model file.
// After "--" a word with a dash is a file name, so "-- -m.obj" gives "-m.obj". Two model files, an
// empty one, or "--" with nothing after it go to the export side.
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
    // Used as the test's name too, so the same limits hold: unique in this table, and only
    // letters, digits and underscores.
    const char* Name;
    TArguments Arguments;
    // May hold single newlines but no blank line, since the test cuts the error text at the first
    // one. Formula problems take three lines with the formula indented by two, so the caret
    // follows column + 1 spaces: column 6 of "sin(x" gives 7.
    const char* Problem; // the message after the program's name, before the usage
};

// Shows the row's name in failure messages in place of the bytes of its pointers and vector.
void PrintTo(const BadCommandLine& row, std::ostream* out) { *out << row.Name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one that ExportInFolder already has, and the fixture would be
// ambiguous.
class ExportCommandRejects : public ExportInFolder,
                             public ::testing::WithParamInterface<BadCommandLine> {};

// The error text is taken apart at its first blank line: the part before it is compared whole with
// the row's problem, the usage after it just by its beginning and its last line, so that rewording
// the usage in between does not touch these rows.
TEST_P(ExportCommandRejects, aBadCommandLineWithItsProblemAndTheUsageAndWritesNoFile)
{
    const BadCommandLine& row = GetParam();

    const TCommandOutcome outcome = ExportCommand(row.Arguments);

    // The same status holds for the whole table, whether the fault lies in an option's name, its
    // value or a combination of options.
    EXPECT_EQ(outcome.ExitStatus, 2);
    // The problem, which may take more than one line, then a blank line and the usage.
    const std::string::size_type blank = outcome.Err.find("\n\n");
    // Has to stop the test: with npos, blank + 2 would wrap round to 1 and the checks below would
    // compare the wrong text.
    ASSERT_NE(blank, std::string::npos) << outcome.Err;
    // The prefix is added here once, so rows hold the problem without it. The comparison is exact,
    // down to quotes and line breaks.
    EXPECT_EQ(outcome.Err.substr(0, blank), std::string("vexilo: ") + row.Problem);
    EXPECT_TRUE(outcome.Err.substr(blank + 2).starts_with("Usage: vexilo --export FILE"))
        << outcome.Err;
    EXPECT_TRUE(outcome.Err.ends_with("vexilo --help lists every option.\n")) << outcome.Err;
    // Standard output can carry a picture or a trace to another program, so a rejected line must
    // put nothing there.
    EXPECT_EQ(outcome.Out, "");
    // Many rows name p.png as a relative path, which lands in this folder; an empty listing shows
    // that the fault was found before a file was created.
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
}

// Many rows pin which fault wins when a line has more than one or could be read in two ways.
// "-styel -style" reports the first; of two --size values the last counts, so 100 then 9 reports
// 9. Text after digits outranks range: 99999999999x is "not an integer", not out of range. Numbers
// sit just past their limits: 2147483648 is one above the largest 32-bit integer, 4294967296 would
// become 0 if cut to 32 bits, and 401 and 3601 are one above the grid and frame limits.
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
    // Ends up in the test's name, as in the tables above, so it must be unique here and free of
    // spaces and punctuation.
    const char* Name;
    TArguments Arguments;
    // Just the beginning of the output. For help that is enough to tell it from the version; the
    // version rows end in a newline and so cover the whole first line.
    const char* Start;
};

// Names the row in failure messages, as for the other tables.
void PrintTo(const HelpRow& row, std::ostream* out) { *out << row.Name; }

// Takes its parameter through WithParamInterface for the same reason as ExportCommandRejects: the
// folder fixture is already a test class.
class ExportCommandPrints : public ExportInFolder, public ::testing::WithParamInterface<HelpRow> {};

// Help and version count as success, so their text goes to standard output and the status is 0,
// the reverse of a rejected line.
TEST_P(ExportCommandPrints, itsHelpOrVersionOnStandardOutputAndWritesNothing)
{
    const TCommandOutcome outcome = ExportCommand(GetParam().Arguments);
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_TRUE(outcome.Out.starts_with(GetParam().Start)) << outcome.Out;
    // Holds also for rows with a fault beside the help, such as "-bogus -h": the fault is dropped,
    // not reported along with it.
    EXPECT_EQ(outcome.Err, "");
    // Rows such as "--export p.png --help" name a file as well, so this shows that asking for help
    // cancels the export.
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
}

// Help and version win over faults before or after them. "--size 0" alone is out of range and ends
// with status 2, yet with -V after it the version is printed. In "--size --help" the second word
// is not taken as the size, since it is one of the program's own options. The expected version is
// joined from string literals, so VEXILO_VERSION must be a literal too.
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

// Looks for fragments and not the whole text, so the layout of the help may change as long as the
// names and the distance range stay.
TEST(ExportCommand, helpNamesEveryOptionAndTheWindowsRanges)
{
    const std::string help = ExportCommand({"--help"}).Out;
    // A fragment may be the start of a longer one: "--format png|svg" also matches a line that
    // goes on with "|gif".
    for (const char* text : {"-o, --export FILE", "--format png|svg", "--size N", "--figure NAME",
                             "--azimuth N", "--elevation N", "--distance N", "--screen N",
                             "--to-camera N", "-h, --help", "-V, --version", "(the window: 2 to 1000)",
                             "--projection KIND", "--view main|observer", "--observer-azimuth N",
                             "--observer-elevation N", "--observer-distance N",
                             "Exit status: 0"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    // find_first_not_of gives npos when there is no character other than digits and dots, so a
    // suffix such as "-beta" would fail here.
    EXPECT_EQ(std::string(VEXILO_VERSION).find_first_not_of("0123456789."), std::string::npos);
}

// Guards against help and parser drifting apart: option names are gathered from the printed texts
// themselves, so an option added to the help but not to the parser fails without a list to keep up
// here.
TEST(ExportCommand, knowsEveryOptionThatItsHelpAndItsSynopsisName)
{
    const std::string help = ExportCommand({"--help"}).Out;
    // A stray argument is rejected, and the usage that follows the problem on standard error is
    // the synopsis wanted here.
    const std::string synopsis = ExportCommand({"stray"}).Err;
    int named = 0;
    // The search goes on two characters after each find. Single hyphens inside a name do not match
    // "--", so "--figure-file" is found once and not again at "-file".
    for (const std::string* text : {&help, &synopsis})
        for (std::size_t at = text->find("--"); at != std::string::npos;
             at = text->find("--", at + 2)) {
            // The name runs as far as lower-case letters and hyphens go, so "--size N" gives
            // "--size" and "--export=p" would give "--export". At the end of the text this is
            // npos, and substr then takes the rest.
            const std::size_t end = text->find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
            const std::string option = text->substr(at, end - at);
            // A bare "--", with no letters after it, names no option.
            if (option.size() <= 2)
                continue;
            ++named;
            // Given alone, an option is either done (the help, the version) or lacks its value
            // or the file; never unknown.
            const std::string problem = ExportCommand({option}).Err;
            // Checks for one message alone, as the outcome differs: "--export" by itself answers
            // "Missing value for --export", while "--help" leaves this text empty.
            EXPECT_EQ(problem.find("Unknown option"), std::string::npos)
                << option << ": " << problem;
        }
    // Keeps the test from passing on an empty or badly scanned text. The count is of mentions, so
    // an option named in both texts counts twice.
    EXPECT_GT(named, 40);
}

// The trace's formats are offered where they are taken, in the trace's form alone.
TEST(ExportCommand, helpAndManualOfferTheTraceFormatsOnlyBesideTheTrace)
{
    const std::string help = ExportCommand({"--help"}).Out;
    // The newline right after "gif" is part of the check: it shows that no trace format follows
    // the picture formats on that line.
    EXPECT_NE(help.find("--format png|svg|gif\n"), std::string::npos) << help;
    EXPECT_NE(help.find("vexilo --trace K [--format text|json|markdown|csv]"), std::string::npos)
        << help;
    std::istringstream lines(help);
    // Works line by line, so the trace form must keep "--trace" and its formats on one line;
    // wrapping between them would fail here.
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.find("text|json") == std::string::npos ||
                    line.find("--trace") != std::string::npos)
            << line;

    // The manual's synopsis, form by form.
    const std::string synopsis = ManualSynopsis();
    int formsWithJson = 0;
    // Forms are separated by the roff line break ".br" and a newline, four characters that the
    // step skips. After the last form end is the text's size, so start passes it and the loop
    // ends.
    for (std::size_t start = 0, end; start < synopsis.size(); start = end + 4) {
        // find gives npos where no break is left; the minimum turns that into the end of the text,
        // so that the last form is looked at too.
        end = std::min(synopsis.find(".br\n", start), synopsis.size());
        const std::string form = synopsis.substr(start, end - start);
        if (form.find("json") == std::string::npos)
            continue;
        ++formsWithJson;
        // The manual writes hyphens as "\-", so the option is searched for in its escaped form.
        EXPECT_NE(form.find("\\-\\-trace"), std::string::npos) << form;
    }
    // Also catches a synopsis without any json form, for which the check in the loop would never
    // run.
    EXPECT_EQ(formsWithJson, 1) << synopsis;
    // The same picture formats as in the help, with the manual's font and hyphen escapes; again
    // the newline shows that the list ends at gif.
    EXPECT_NE(ManualOptions().find("\\fB\\-\\-format\\fP\\ \\fBpng\\fP|\\fBsvg\\fP|\\fBgif\\fP\n"),
              std::string::npos);
}

// A line of exactly the terminal's width still fits; one more character wraps.
TEST(ExportCommand, helpAndUsageFitAnEightyColumnTerminal)
{
    // The two lines reach the two texts: "--help" prints the full help on standard output, "stray"
    // its problem and the usage on standard error.
    for (const TArguments& arguments : {TArguments{"--help"}, TArguments{"stray"}}) {
        const TCommandOutcome outcome = ExportCommand(arguments);
        // One of the two is empty for each of these lines, so joining them gives the text printed,
        // wherever it went.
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
    // Each value begins with a dash but is none of the program's own options. The rows mix lines
    // that succeed with lines that fail, so they hold no expected status; the two spellings are
    // compared with each other.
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
        // Both spellings must start from the same folder, without the picture of the first run.
        // Where the export failed there is nothing to remove, and the result is ignored.
        QFile::remove(Path("p.svg"));
        const TCommandOutcome joined =
            ExportCommand({"-o", "p.svg", std::string(row.Option) + "=" + row.Value});
        QFile::remove(Path("p.svg"));
        // With the error text below, this shows that both spellings were read alike, whether the
        // value was then accepted or not.
        EXPECT_EQ(apart.ExitStatus, joined.ExitStatus);
        EXPECT_EQ(apart.Err, joined.Err);
        // Equal texts are not enough: both spellings could be refused for a missing value and
        // still agree.
        EXPECT_EQ(apart.Err.find("Missing value"), std::string::npos) << apart.Err;
    }

    // The dashed name is taken as the file because it is no known option; "-o --size=100" in the
    // table above is refused, as --size is one.
    const TCommandOutcome dashedFile = ExportCommand({"-o", "--p.svg"});
    EXPECT_EQ(dashedFile.ExitStatus, 0) << dashedFile.Err;
    // The listing must hold this one file, under its name with the dashes kept, which also shows
    // that the loop's pictures were removed.
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{"--p.svg"});
}

} // namespace
} // namespace vexilo
