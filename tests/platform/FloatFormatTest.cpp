/*
 * Pins down the text that FormatFloat00, FormatFixed and FormatSignificant make of a double, by
 * tables of values and expected strings. The decimal separator is state shared by the tests:
 * SetDecimalSeparator changes it, FormatFloat00 and FormatFixed follow it, and FormatSignificant
 * keeps the point. Tests that set it therefore use a fixture that restores it, while the
 * FormatFloat00 table runs under whatever separator it finds and expects a point.
 */
#include "FloatFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

namespace vexilo {
namespace {

// Sets the separator for one test and puts the one before back.
class FloatFormat : public testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so a failure does not carry a comma into
    // later tests.
    void TearDown() override { SetDecimalSeparator(Previous); }
    // Read while the fixture is built, before the test body can install another separator.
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
    // Point and Comma are the texts expected under each separator; they agree where no decimals
    // are shown.
    struct Row {
        const char* Name;
        double Value;
        int Decimals;
        const char* Point;
        const char* Comma;
    };
    // Ties go to the even digit, so -2.5 without decimals is -2. The sign goes once the rounded
    // digits are all zero: -0.00004 at four decimals gives 0.0000.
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
    // The sign, 309 digits before the separator, the separator and six decimals: 317 characters,
    // so a small fixed buffer would not do.
    EXPECT_EQ(text.size(), 1u + 309u + 1u + 6u);
    EXPECT_EQ(text.substr(0, 8), "-1797693");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    // An infinity has neither separator nor decimals, whatever number of decimals is asked for.
    EXPECT_EQ(FormatFixed(INFINITY, 2), "inf");
    EXPECT_EQ(FormatFixed(-INFINITY, 2, TZeroSign::Kept), "-inf");
}

TEST_F(FloatFormat, significantDigitsAreThoseOfAStreamAndKeepThePoint)
{
    // With a comma installed, the points expected below show that this function ignores the
    // setting.
    SetDecimalSeparator(",");
    struct Row {
        const char* Name;
        double Value;
        const char* Expected;
    };
    // Six significant digits stay fixed for decimal exponents from -4 to 5: 123456 has exponent 5,
    // while 1234567 has 6 and turns scientific. Trailing zeros are dropped, so 60 has no point.
    const Row rows[] = {
        {"a short fraction", 3.5, "3.5"},
        {"a whole number", 60, "60"},
        {"rounded to six digits", 2.718281828, "2.71828"},
        {"six digits before the point", 123456, "123456"},
        {"seven digits before the point", 1234567, "1.23457e+06"},
        {"a ten-thousandth", 0.0001, "0.0001"},
        {"a hundred-thousandth", 0.00001, "1e-05"},
        {"negative", -0.25, "-0.25"},
        {"the largest double", DBL_MAX, "1.79769e+308"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatSignificant(row.Value, 6), row.Expected) << row.Name;

    // A stream in the C locale, at its default precision, writes the same digits.
    std::mt19937_64 random(7);
    // The generator's fixed seed makes a failing value come back on the next run.
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int k = 0; k < 2000; ++k) {
        // Scaling by powers of two from -36 to 36 reaches both fixed and scientific notation.
        const double value = std::ldexp(mantissa(random), 3 * exponent(random));
        std::ostringstream stream;
        // Without this the stream would take the global locale, which may write another separator.
        stream.imbue(std::locale::classic());
        stream << value;
        ASSERT_EQ(FormatSignificant(value, 6), stream.str()) << value;
    }
}

} // namespace
} // namespace vexilo
