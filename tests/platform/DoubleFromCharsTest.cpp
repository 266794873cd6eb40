#include "DoubleFromChars.h"

#include <gtest/gtest.h>

#include <cmath>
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
                    ReadCase{"negativeOverflow", "-2e308"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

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
