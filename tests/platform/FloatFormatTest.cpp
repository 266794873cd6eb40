#include "FloatFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace vexilo {
namespace {

// Sets the separator for one test and puts the one before back.
class FloatFormat : public testing::Test {
protected:
    void TearDown() override { SetDecimalSeparator(Previous); }
    const std::string Previous = DecimalSeparator();
};

struct FormatCase {
    const char* name;
    double value;
    const char* expected;
};

class FloatFormat00 : public testing::TestWithParam<FormatCase> {};

TEST_P(FloatFormat00, keepsOneLeadingDigitAndTwoDecimals)
{
    EXPECT_EQ(FormatFloat00(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, FloatFormat00,
    testing::Values(FormatCase{"zero", 0.0, "0.00"},
                    FormatCase{"one", 1.0, "1.00"},
                    FormatCase{"fraction", 0.5, "0.50"},
                    FormatCase{"negativeFraction", -0.01, "-0.01"},
                    FormatCase{"large", 1234.567, "1234.57"},
                    FormatCase{"negativeLarge", -250.0, "-250.00"},
                    // Negative, so signed, even where no digit says so.
                    FormatCase{"tinyNegative", -0.001, "-0.00"},
                    // 0.125 and 0.375 are exact: a tie goes to the even digit.
                    FormatCase{"tieDown", 0.125, "0.12"},
                    FormatCase{"tieUp", 0.375, "0.38"},
                    // 1.005 lies just below its decimal spelling.
                    FormatCase{"justBelowHalf", 1.005, "1.00"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FloatFormat, float00UsesTheInstalledSeparator)
{
    SetDecimalSeparator(",");
    EXPECT_EQ(FormatFloat00(-1.5), "-1,50");
    SetDecimalSeparator(".");
    EXPECT_EQ(FormatFloat00(-1.5), "-1.50");
}

TEST_F(FloatFormat, fixedShowsItsDecimalsWithTheUsersSeparatorAndNoNegativeZero)
{
    struct Row {
        const char* Name;
        double Value;
        int Decimals;
        const char* Point;
        const char* Comma;
    };
    const Row rows[] = {
        {"rounded up", 5.196152422706632, 4, "5.1962", "5,1962"},
        {"negative", -2.121320343559642, 4, "-2.1213", "-2,1213"},
        {"a whole number", 11, 4, "11.0000", "11,0000"},
        {"a tiny negative", -0.00004, 4, "0.0000", "0,0000"},
        {"negative zero", -0.0, 4, "0.0000", "0,0000"},
        {"large", 1234567.891, 2, "1234567.89", "1234567,89"},
        {"no decimals", -2.5, 0, "-2", "-2"},
        {"a negative that rounds to zero without decimals", -0.4, 0, "0", "0"},
    };
    for (const Row& row : rows) {
        SetDecimalSeparator(".");
        EXPECT_EQ(FormatFixed(row.Value, row.Decimals), row.Point) << row.Name;
        SetDecimalSeparator(",");
        EXPECT_EQ(FormatFixed(row.Value, row.Decimals), row.Comma) << row.Name;
    }
}

TEST_F(FloatFormat, fixedWritesEveryDigitOfTheLargestDouble)
{
    SetDecimalSeparator(".");
    const std::string text = FormatFixed(-DBL_MAX, 6);
    EXPECT_EQ(text.size(), 1u + 309u + 1u + 6u);
    EXPECT_EQ(text.substr(0, 8), "-1797693");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    EXPECT_EQ(FormatFixed(INFINITY, 2), "inf");
    EXPECT_EQ(FormatFixed(-INFINITY, 2, TZeroSign::Kept), "-inf");
}

std::string ToChars(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST_F(FloatFormat, shortestTextIsToCharsWithAPointWhateverTheSeparator)
{
    SetDecimalSeparator(",");
    for (const double value : {0.1, -2.1961524227066325, 1e21, 123456789012345680000.0, 5e-324})
        EXPECT_EQ(ShortestText(value), ToChars(value));
}

// The stand-in against std::to_chars: the named cases where fixed and exponent notation meet,
// then doubles of every exponent from their bits, and the numbers a trace is made of.
TEST(ShortestTextByPrintf, writesWhatToCharsWrites)
{
    const double named[] = {0.0, -0.0, 1.0, -1.5, 0.1, 1.0 / 3, 100.0, 1e15, 1e16, 1e17, 1e21,
                            1e22, 1e23, 123456789012345680000.0, 0.001, 0.0001, 1e-5, 1.5e-7,
                            5e-324, DBL_MIN, DBL_MAX, -DBL_MAX, 9007199254740993.0, 8.196152422706632,
                            -0.19506063770177903, INFINITY, -INFINITY};
    for (const double value : named)
        EXPECT_EQ(ShortestTextByPrintf(value), ToChars(value)) << ToChars(value);
    std::mt19937_64 random(20240105);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    int differing = 0;
    for (int k = 0; k < 200000; ++k) {
        const double value = k % 2 == 0 ? std::bit_cast<double>(random()) : coordinate(random);
        if (!std::isfinite(value))
            continue;
        const std::string text = ShortestTextByPrintf(value);
        if (text != ToChars(value)) {
            ++differing;
            ADD_FAILURE() << text << " is not " << ToChars(value);
            if (differing > 10)
                break;
        }
    }
}

// At a power of two a double's readings reach farther above it than below: the stand-in may
// take one digit more than std::to_chars there, and its text still reads back.
TEST(ShortestTextByPrintf, readsBackAtPowersOfTwoWithAtMostOneDigitMore)
{
    for (int power = -1074; power <= 1023; ++power) {
        const double value = std::ldexp(1.0, power);
        const std::string text = ShortestTextByPrintf(value);
        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        EXPECT_EQ(read, value) << text;
        EXPECT_LE(text.size(), ToChars(value).size() + 1) << text;
    }
}

} // namespace
} // namespace vexilo
