/*
 * Checks the small text functions: splitting a path into folder and name, putting a text in double
 * quotes, and reading an integer strictly. The path and integer checks are tables whose rows
 * become separately named tests; each row carries the input and everything the function must
 * return for it.
 */
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vexilo {
namespace {

// Base and Folder are the two parts expected of Path.
struct PathRow {
    const char* Name;
    const char* Path;
    const char* Base;
    const char* Folder;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const PathRow& row, std::ostream* out) { *out << row.Name; }

class PathParts : public ::testing::TestWithParam<PathRow> {};

// The temporary file goes beside the target under a name made from the target's: a wrong
// folder writes it elsewhere, and rename then fails across file systems.
TEST_P(PathParts, splitAtTheLastSlash)
{
    const PathRow& row = GetParam();
    EXPECT_EQ(BaseName(row.Path), row.Base);
    EXPECT_EQ(FolderOf(row.Path), row.Folder);
}

// Folder is a usable path even where Path names none: a bare name gives ".", and the root keeps
// its slash instead of becoming empty. A path that ends in a slash has an empty base name.
INSTANTIATE_TEST_SUITE_P(
    TextHelpers, PathParts,
    ::testing::Values(PathRow{"bareName", "p.png", "p.png", "."},
                      PathRow{"inTheRoot", "/p.png", "p.png", "/"},
                      PathRow{"inAFolder", "pictures/p.png", "p.png", "pictures"},
                      PathRow{"absolute", "/tmp/a.b/p", "p", "/tmp/a.b"},
                      PathRow{"endingInASlash", "pictures/", "", "pictures"}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(TextHelpers, quotesATextAsItIsQuotesAndAllWithinDoubleQuotes)
{
    EXPECT_EQ(Quoted("Football Field"), "\"Football Field\"");
    EXPECT_EQ(Quoted(""), "\"\"");
    // Inner quotes are not escaped: the five characters gain one quote at each end and nothing
    // else.
    EXPECT_EQ(Quoted("a \"b\""), "\"a \"b\"\"");
}

// Value is 0 wherever Reading is not Integer, so a refused text leaves no partial number behind.
struct IntegerRow {
    const char* Name;
    const char* Text;
    TIntegerReading Reading;
    int Value;
};

void PrintTo(const IntegerRow& row, std::ostream* out) { *out << row.Name; }

class IntegerText : public ::testing::TestWithParam<IntegerRow> {};

// The command line and the page's link both read their integers so.
TEST_P(IntegerText, isASignAndDigitsAlone)
{
    const IntegerRow& row = GetParam();
    // One call gives both the verdict and the number, so too large a number can be told from a
    // text that is none.
    const TReadInteger read = ReadInteger(row.Text);
    EXPECT_EQ(read.Reading, row.Reading);
    EXPECT_EQ(read.Value, row.Value);
}

constexpr auto Integer = TIntegerReading::Integer;
constexpr auto NotAnInteger = TIntegerReading::NotAnInteger;
constexpr auto OutOfRange = TIntegerReading::OutOfRange;

// The rows sit on both sides of each limit of int: 2147483647 is read, 2147483648 is out of range.
// The least int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
// Twenty digits exceed 64 bits too and must still be reported as out of range. Spaces, a second
// sign or anything after the digits make the text no integer.
INSTANTIATE_TEST_SUITE_P(
    TextHelpers, IntegerText,
    ::testing::Values(IntegerRow{"digits", "30", Integer, 30},
                      IntegerRow{"aPlus", "+5", Integer, 5},
                      IntegerRow{"aMinus", "-90", Integer, -90},
                      IntegerRow{"leadingZeros", "0012", Integer, 12},
                      IntegerRow{"theLeastInt", "-2147483648", Integer, -2147483647 - 1},
                      IntegerRow{"theLargestInt", "2147483647", Integer, 2147483647},
                      IntegerRow{"pastTheLargest", "2147483648", OutOfRange, 0},
                      IntegerRow{"pastTheLeast", "-2147483649", OutOfRange, 0},
                      IntegerRow{"manyDigits", "+99999999999999999999", OutOfRange, 0},
                      IntegerRow{"empty", "", NotAnInteger, 0},
                      IntegerRow{"aSignAlone", "+", NotAnInteger, 0},
                      IntegerRow{"twoSigns", "+-5", NotAnInteger, 0},
                      IntegerRow{"aSpaceBefore", " 5", NotAnInteger, 0},
                      IntegerRow{"aSpaceAfter", "5 ", NotAnInteger, 0},
                      IntegerRow{"hexadecimal", "0x10", NotAnInteger, 0},
                      IntegerRow{"aDecimal", "1.5", NotAnInteger, 0},
                      IntegerRow{"anotherScriptsDigit", "\xd9\xa3", NotAnInteger, 0}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vexilo
