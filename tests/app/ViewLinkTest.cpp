// The page's link read against the command line: each key is an option of the command line,
// and each value reads to the same view, or to nothing in both.

#include "CommandLine.h"
#include "OptionTable.h"
#include "UserFigures.h"
#include "ViewLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {
namespace {

// The link's pairs of a view that carries every key.
std::vector<std::pair<std::string, std::string>> PairsOf(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::string_view rest = text; !rest.empty();) {
        // When no '&' is left, find gives npos and substr takes the whole rest, which is how the
        // last pair is read.
        const std::string_view pair = rest.substr(0, rest.find('&'));
        // The extra 1 drops the '&' along with the pair. The last pair has none after it, so min
        // holds the step to what is left: "a=1&b=2" sheds 4 characters, then 3 and not 4, as
        // removing more than the view holds is undefined.
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        const auto equals = pair.find('=');
        // Key and value are kept as written, with no percent-decoding. A pair without '=' would
        // come out with its whole text as both, because npos + 1 wraps to 0.
        pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }
    return pairs;
}

// Ties the link's writer to the option table: a key renamed in one and not the other, or a word
// that the table does not list, fails here.
TEST(ViewLink, writesOnlyTheCommandLinesOptionsAndTheirWords)
{
    TViewLink view;
    view.FigureIndex = 2;
    view.Values = {1, 2, 3, 4, 5};
    view.Projection = viewParallel;
    view.ObserverView = true;
    view.ObserverAzimuth = view.ObserverElevation = view.ObserverDistance = 9;
    view.DividedView = true;
    view.Division = 0.25;
    view.DividedAzimuth = view.DividedElevation = view.DividedDistance = 8;
    const auto pairs = PairsOf(ViewLinkText(view));
    // The figure, five values, the projection, the view, three observer values, the division and
    // three divided values make 15. The two view flags share the one key "view".
    EXPECT_EQ(pairs.size(), 15U);
    for (const auto& [key, value] : pairs) {
        const TOption* option = OptionNamed(key);
        // This has to be an ASSERT, since the lines below read through the pointer.
        ASSERT_NE(option, nullptr) << key;
        EXPECT_TRUE(option->TakesValue()) << key;
        if (!option->Choices.empty()) {
            // Choices holds its words with '|' between them. Bars put round both the list and the
            // value make the search match whole words only, so a mere part of a listed word is not
            // found.
            std::string words = "|", word = "|";
            words.append(option->Choices).append("|");
            word.append(value).append("|");
            EXPECT_NE(words.find(word), std::string::npos) << key << "=" << value;
        }
    }
}

// Key is the option's name without its dashes, and Value is the plain text before any encoding.
// Name ends up in the test's name, so it must be unique and made of letters, digits or
// underscores.
struct SameReadingRow {
    const char* Name;
    const char* Key;
    const char* Value;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const SameReadingRow& row, std::ostream* out) { *out << row.Name; }

class LinkAndCommandLine : public ::testing::TestWithParam<SameReadingRow> {};

// The azimuth, elevation and distance of an eye from outside that the link gives, against those
// that the command line gives, in the same order.
void ExpectSameEye(const std::array<std::optional<int>, 3>& link,
                   const std::vector<TObserverValue>& commandLine)
{
    // The order here must match the order in which callers fill the link array, as the same k
    // indexes both.
    const std::array fields = {&TObserverEye::Azimuth, &TObserverEye::Elevation,
                               &TObserverEye::Distance};
    // Values that the link lacks are skipped, so what remains can be compared one to one with the
    // command line's list, which holds just the values given.
    std::vector<TObserverValue> given;
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (link[k])
            given.push_back({fields[k], *link[k]});
    // The loop below indexes both lists, so unequal sizes must stop here. The ASSERT leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(given.size(), commandLine.size());
    for (std::size_t k = 0; k < given.size(); ++k) {
        EXPECT_EQ(given[k].Field, commandLine[k].Field);
        EXPECT_EQ(given[k].Value, commandLine[k].Value);
    }
}

// The value as the command line takes it after --key and as the link takes it after key=,
// percent-encoded as a browser would; a value that the command line refuses the link leaves out,
// and the view is then as if it were not given.
TEST_P(LinkAndCommandLine, readTheValueAlike)
{
    const SameReadingRow& row = GetParam();
    // Each byte is encoded, even letters and digits, so "+12" becomes "%2B%31%32" and its plus
    // cannot be taken for an encoded space.
    std::string encoded;
    for (const char c : std::string_view(row.Value)) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        // Plain char may be signed, and a negative one shifted right would give a negative index
        // into Hex.
        const auto byte = static_cast<unsigned char>(c);
        encoded.append(1, '%').append(1, Hex[byte >> 4]).append(1, Hex[byte & 15]);
    }
    const TViewLink link = ReadViewLink(std::string(row.Key) + "=" + encoded);
    // Stays empty when the command line refuses the value, which is what the test branches on.
    std::optional<TExportRequest> request;
    try {
        request = ReadExportRequest({"-o", "x.png", std::string("--") + row.Key + "=" + row.Value});
    } catch (const EBadCommandLine&) {
    }
    if (!request) {
        EXPECT_EQ(link.LeftOut.size(), 1U);
        // The link's other fields must then equal those of a command line without the option, so
        // the request is read again without it.
        request = ReadExportRequest({"-o", "x.png"});
    } else {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(link.LeftOut.empty()) << link.LeftOut.front();
    }
    EXPECT_EQ(link.FigureIndex, request->FigureIndex);
    EXPECT_EQ(link.Values.Azimuth, request->Values.Azimuth);
    EXPECT_EQ(link.Values.Elevation, request->Values.Elevation);
    EXPECT_EQ(link.Values.Distance, request->Values.Distance);
    EXPECT_EQ(link.Values.ScreenWidthHeight, request->Values.ScreenWidthHeight);
    EXPECT_EQ(link.Values.ScreenToCamera, request->Values.ScreenToCamera);
    EXPECT_EQ(link.Projection, request->Projection);
    EXPECT_EQ(link.ObserverView, request->ObserverView);
    EXPECT_EQ(link.DividedView, request->DividedView);
    // The link keeps "not given" apart from a value, while the request holds a plain number. A
    // link without a division therefore has to match a request that holds 1.
    EXPECT_EQ(link.Division.value_or(1), request->Division);
    ExpectSameEye({link.ObserverAzimuth, link.ObserverElevation, link.ObserverDistance},
                  request->ObserverGiven);
    ExpectSameEye({link.DividedAzimuth, link.DividedElevation, link.DividedDistance},
                  request->DividedGiven);
}

// The rows carry no expected result: the command line's reading is the expectation, so a change
// made alike to both readers passes unseen. 2147483647 and -2147483648 are the ends of a 32-bit
// int, and 2147483648 is one past.
INSTANTIATE_TEST_SUITE_P(
    ViewLink, LinkAndCommandLine,
    ::testing::Values(
        SameReadingRow{"aFigure", "figure", "Sphere In Cube"},
        SameReadingRow{"aFigureInAnyCase", "figure", "fOOTBALL fIELD"},
        SameReadingRow{"noSuchFigure", "figure", "Nonesuch"},
        SameReadingRow{"aFigureWithTwoSpaces", "figure", "Sphere  In Cube"},
        SameReadingRow{"digits", "azimuth", "60"},
        SameReadingRow{"aPlus", "elevation", "+12"},
        SameReadingRow{"theLeastInt", "distance", "-2147483648"},
        SameReadingRow{"theLargestInt", "screen", "2147483647"},
        SameReadingRow{"pastTheLargest", "to-camera", "2147483648"},
        SameReadingRow{"twoSigns", "azimuth", "+-5"},
        SameReadingRow{"aSpace", "azimuth", " 5"},
        SameReadingRow{"aWord", "distance", "far"},
        SameReadingRow{"empty", "azimuth", ""},
        SameReadingRow{"parallelInCapitals", "projection", "PARALLEL"},
        SameReadingRow{"perspective", "projection", "perspective"},
        SameReadingRow{"anUnknownProjection", "projection", "oblique"},
        SameReadingRow{"theObserver", "view", "Observer"},
        SameReadingRow{"theMainView", "view", "main"},
        SameReadingRow{"anUnknownView", "view", "side"},
        SameReadingRow{"theObserversAzimuth", "observer-azimuth", "-400"},
        SameReadingRow{"theObserversLeastElevation", "observer-elevation", "-2147483648"},
        SameReadingRow{"theObserversDistanceAWord", "observer-distance", "near"},
        SameReadingRow{"theDividedView", "view", "Divided"},
        SameReadingRow{"aShare", "division", "0.35"},
        SameReadingRow{"aShareWithAnExponent", "division", "25e-2"},
        SameReadingRow{"noShare", "division", "0"},
        SameReadingRow{"aShareBeyondTheBox", "division", "1.5"},
        SameReadingRow{"aShareWithAPlus", "division", "+0.5"},
        SameReadingRow{"aShareAsAWord", "division", "half"},
        SameReadingRow{"aShareNotANumber", "division", "nan"},
        SameReadingRow{"theDividedCamerasAzimuth", "divided-azimuth", "-400"},
        SameReadingRow{"theDividedCamerasElevation", "divided-elevation", "+90"},
        SameReadingRow{"theDividedCamerasDistanceAWord", "divided-distance", "far"}),
    [](const auto& row) { return std::string(row.param.Name); });

// Range and Grid are text, so that forms such as "+3", "1e1" and "4.5" reach both readers
// unparsed.
struct FormulaRow {
    const char* Name;
    const char* Range;
    const char* Grid;
};

void PrintTo(const FormulaRow& row, std::ostream* out) { *out << row.Name; }

class LinkAndCommandLineFormula : public ::testing::TestWithParam<FormulaRow> {};

// The formula's range and grid as --range and --grid take them: the same surface, named alike,
// or refused by both.
TEST_P(LinkAndCommandLineFormula, readTheRangeAndTheGridAlike)
{
    const FormulaRow& row = GetParam();
    const std::string formula = "sin(x) * y";
    // Only the formula's spaces are encoded. Range and grid go in as they stand, so the row with
    // "+3" puts a bare plus in the link, unlike the test above.
    const TViewLink link = ReadViewLink("formula=sin(x)%20*%20y&range=" + std::string(row.Range) +
                                        "&grid=" + row.Grid);
    std::optional<TExportRequest> request;
    try {
        request = ReadExportRequest({"-o", "x.png", "--formula", formula,
                                     std::string("--range=") + row.Range,
                                     std::string("--grid=") + row.Grid});
    } catch (const EBadCommandLine&) {
    }
    // Checked before the refusal is looked at: a refused range or grid must still leave the
    // formula in the link.
    ASSERT_TRUE(link.Formula);
    EXPECT_EQ(link.Formula->Expression, formula);
    if (!request) {
        // Each row strays from ordinary values in at most one of range and grid when it is
        // refused, so one entry is expected and not two.
        EXPECT_EQ(link.LeftOut.size(), 1U);
        return;
    }
    EXPECT_TRUE(link.LeftOut.empty()) << link.LeftOut.front();
    // The name is built from the expression, the range and the grid size, so equal names show that
    // both readers parsed the same numbers.
    EXPECT_EQ(FormulaFigureName(formula, link.Formula->Range, link.Formula->GridSize),
              request->SurfaceName);
    EXPECT_EQ(link.Values.Distance, request->Values.Distance);
}

INSTANTIATE_TEST_SUITE_P(
    ViewLink, LinkAndCommandLineFormula,
    ::testing::Values(FormulaRow{"theUsual", "2", "40"},
                      FormulaRow{"aFraction", "0.25", "+3"},
                      FormulaRow{"anExponent", "1e1", "400"},
                      FormulaRow{"aNegativeRange", "-1", "40"},
                      FormulaRow{"aZeroRange", "0", "40"},
                      FormulaRow{"anEndlessRange", "inf", "40"},
                      FormulaRow{"aRangePastTheDoubles", "1e400", "40"},
                      FormulaRow{"aGridTooCoarse", "2", "1"},
                      FormulaRow{"aGridTooFine", "2", "401"},
                      FormulaRow{"aGridThatIsAFraction", "2", "4.5"}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vexilo
