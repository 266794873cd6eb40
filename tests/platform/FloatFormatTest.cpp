#include "FloatFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

// The significant digits of a number's text, without its sign, point, exponent and the zeros
// that only place the others: "-0.0350e2" has "35".
std::string SignificantDigits(const std::string& text)
{
    std::string digits;
    for (const char c : text.substr(0, text.find_first_of("eE")))
        if (c >= '0' && c <= '9')
            digits += c;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    return digits.substr(first, digits.find_last_not_of('0') - first + 1);
}

// printf's digits, tried one more at a time, are std::to_chars's shortest: the same digits,
// and the same double when read back, for doubles of every size and sign.
TEST(ShortestDecimal, byPrintfHasToCharsDigitsAndReadsBackTheSameDouble)
{
    std::vector<double> values = {0.0, -0.0, 1.0, 0.35, 0.01, 0.1 + 0.2, 1.0 / 3, 1e-7, 1e21,
                                  5e-324, DBL_MIN, DBL_MAX, 1 - DBL_EPSILON / 2, -2.5};
    std::mt19937_64 random(7);
    while (values.size() < 20000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
    }
    std::uniform_int_distribution<int> hundredths(0, 100);
    for (int k = 0; k < 1000; ++k)
        values.push_back(hundredths(random) / 100.0); // the shares a slider gives
    for (const double value : values) {
        const std::string text = ShortestDecimalByPrintf(value);
        char shortest[32];
        // Written in full, a large whole number shows more digits than it needs.
        const auto written = std::to_chars(std::begin(shortest), std::end(shortest), value,
                                           std::chars_format::scientific);
        const std::string want(shortest, written.ptr);
        ASSERT_EQ(SignificantDigits(text), SignificantDigits(want)) << text << " for " << want;
        double read = 1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
        ASSERT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value)) << text;
    }
    EXPECT_EQ(ShortestDecimalByPrintf(0.35), "0.35");
    EXPECT_EQ(ShortestDecimal(0.35), "0.35");
}

} // namespace
} // namespace vexilo
