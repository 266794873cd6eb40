#include "DoubleFromChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace vexilo {
namespace {

struct ReadCase {
    const char* name;
    std::string_view text;
};

// The stand-in reads each text as std::from_chars does: the same end, the same error and the
// same value, to the bit, where a value is given.
class DoubleFromCharsByStrtodCase : public testing::TestWithParam<ReadCase> {};

TEST_P(DoubleFromCharsByStrtodCase, readsAsFromChars)
{
    const std::string_view text = GetParam().text;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    constexpr double untouched = 42.5;
    double expected = untouched;
    double got = untouched;
    const std::from_chars_result want = std::from_chars(first, last, expected);
    const std::from_chars_result read = DoubleFromCharsByStrtod(first, last, got);
    EXPECT_EQ(read.ptr - first, want.ptr - first);
    EXPECT_EQ(read.ec, want.ec);
    if (want.ec == std::errc{} && !std::isnan(expected)) {
        EXPECT_EQ(got, expected);
        EXPECT_EQ(std::signbit(got), std::signbit(expected));
    } else if (want.ec == std::errc{}) {
        EXPECT_TRUE(std::isnan(got));
    } else {
        EXPECT_EQ(got, untouched) << "a failed reading leaves the value alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DoubleFromCharsByStrtodCase,
    testing::Values(ReadCase{"integer", "17"},
                    ReadCase{"negativeDecimal", "-0.125"},
                    ReadCase{"exponent", "6.02e23"},
                    ReadCase{"negativeZero", "-0"},
                    ReadCase{"pointFirst", ".5"},
                    ReadCase{"pointLast", "3."},
                    // Rounded to the nearest double, between two that are one bit apart.
                    ReadCase{"nearestOfTwo", "0.1000000000000000055511151231257827"},
                    ReadCase{"stopsAtALetter", "1.5x"},
                    ReadCase{"stopsAtAComma", "1,5"},
                    ReadCase{"exponentWithoutDigits", "2e"},
                    ReadCase{"infinity", "inf"},
                    ReadCase{"infinityInFull", "-Infinity"},
                    ReadCase{"notANumber", "nan"},
                    ReadCase{"notANumberWithPayload", "nan(7)"},
                    // strtod would read these; std::from_chars does not.
                    ReadCase{"plusSign", "+1"},
                    ReadCase{"leadingBlank", " 1"},
                    ReadCase{"leadingTab", "\t1"},
                    ReadCase{"blankAfterMinus", "- 1"},
                    ReadCase{"hexadecimal", "0x1p3"},
                    ReadCase{"negativeHexadecimal", "-0X10"},
                    ReadCase{"empty", ""},
                    ReadCase{"minusAlone", "-"},
                    ReadCase{"pointAlone", "."},
                    ReadCase{"word", "one"},
                    ReadCase{"overflow", "1e400"},
                    ReadCase{"negativeOverflow", "-2e308"},
                    // Subnormal: read, not out of range, down to the least; below it, out.
                    ReadCase{"subnormal", "1.5e-311"},
                    ReadCase{"negativeSubnormal", "-2e-308"},
                    ReadCase{"leastSubnormal", "4.9e-324"},
                    ReadCase{"belowTheLeastSubnormal", "2.4e-324"},
                    // Worked out without the C library, or just beyond that.
                    ReadCase{"leadingZeros", "000123.4500"},
                    ReadCase{"negativeFraction", "-.5"},
                    ReadCase{"pointThenExponent", "3.e2"},
                    ReadCase{"exponentWithPlus", "1.5e+3"},
                    ReadCase{"exponentSignAlone", "1e+"},
                    ReadCase{"zeroWithAHugeExponent", "-0e99999999999999999999"},
                    ReadCase{"smallestExactPower", "7e-22"},
                    ReadCase{"pastTheExactPowers", "7e-23"},
                    ReadCase{"largestExactMantissa", "9007199254740992e22"},
                    ReadCase{"pastTheExactMantissas", "9007199254740993"},
                    ReadCase{"nineteenDigits", "1234567890123456789"},
                    ReadCase{"twentyDigits", "0.12345678901234567890"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

// Texts in every form a number takes, and some that stop short of one, against std::from_chars:
// few and many digits, a point anywhere, exponents near and past those that a double holds
// exactly.
TEST(DoubleFromCharsByStrtod, readsManyRandomNumbersAsFromChars)
{
    std::mt19937 random(17);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int n = 0; n < 200000; ++n) {
        std::string text = below(3) == 0 ? "-" : "";
        const int digits = 1 + below(below(2) == 0 ? 8 : 24);
        const int point = below(digits + 2) - 1; // before that digit, after the last, or none
        for (int k = 0; k <= digits; ++k) {
            if (k == point)
                text += '.';
            if (k < digits)
                text += static_cast<char>('0' + (k == 0 && below(4) == 0 ? 0 : below(10)));
        }
        if (below(2) == 0) {
            text += below(2) == 0 ? "e" : "E";
            text += below(3) == 0 ? "-" : below(2) == 0 ? "+" : "";
            text += std::to_string(below(40)) + (below(8) == 0 ? "x" : "");
        }
        const char* first = text.data();
        const char* last = text.data() + text.size();
        double expected = 0, got = 0;
        const std::from_chars_result want = std::from_chars(first, last, expected);
        const std::from_chars_result read = DoubleFromCharsByStrtod(first, last, got);
        ASSERT_EQ(read.ptr - first, want.ptr - first) << text;
        ASSERT_EQ(read.ec, want.ec) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

// The text need not end in a zero: the number ends where the range does, not where a digit
// after it would go on.
TEST(DoubleFromCharsByStrtod, readsOnlyUpToTheEndOfTheRange)
{
    constexpr std::string_view text = "12345";
    double value = 0;
    const std::from_chars_result read = DoubleFromCharsByStrtod(text.data(), text.data() + 2, value);
    EXPECT_EQ(read.ptr, text.data() + 2);
    EXPECT_EQ(value, 12.0);
}

// A number too small for a double is out of range or rounds towards zero, as in std::from_chars;
// either way it is no number that overflows.
TEST(DoubleFromCharsByStrtod, tellsAnUnderflowFromAnOverflowByItsSmallValue)
{
    constexpr std::string_view text = "1e-400";
    double value = 1;
    const std::from_chars_result read =
        DoubleFromCharsByStrtod(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(read.ptr, text.data() + text.size());
    EXPECT_TRUE(read.ec == std::errc::result_out_of_range || value == 0.0);
}

} // namespace
} // namespace vexilo
