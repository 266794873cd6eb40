/*
 * Holds ShortestDoubleTextByPrintf to the output of std::to_chars, which serves as the reference.
 * A table covers the values where notation or length changes, and a loop compares random bit
 * patterns, random everyday numbers and hundredths. Both sides are compared as whole strings, so a
 * different notation fails even if the number is the same.
 */
#include "ShortestDouble.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace vexilo {
namespace {

std::string ToChars(double value)
{
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // That takes at most 24 characters, so 32 suffice. It writes no terminating null, hence the
    // string is cut at ptr.
    char text[32];
    return std::string(text, std::to_chars(std::begin(text), std::end(text), value).ptr);
}

struct WriteCase {
    const char* name;
    double value;
};

// The stand-in writes each value as std::to_chars does, character for character.
class ShortestDoubleTextByPrintfCase : public testing::TestWithParam<WriteCase> {};

TEST_P(ShortestDoubleTextByPrintfCase, writesAsToChars)
{
    EXPECT_EQ(ShortestDoubleTextByPrintf(GetParam().value), ToChars(GetParam().value));
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

// For 1e4, "10000" and "1e+04" are both five characters, so fixed wins; for 1e5, "100000" is
// longer than "1e+05", so scientific does. Likewise 0.001 stays fixed and 1e-4 becomes 1e-04.
INSTANTIATE_TEST_SUITE_P(Values, ShortestDoubleTextByPrintfCase,
    testing::Values(WriteCase{"whole", 2}, WriteCase{"half", 0.5}, WriteCase{"tenth", 0.1},
                    WriteCase{"negative", -2.5}, WriteCase{"zero", 0.0},
                    WriteCase{"negativeZero", -0.0}, WriteCase{"hundred", 100},
                    // Fixed and scientific as long: fixed; scientific once shorter.
                    WriteCase{"tenThousand", 1e4}, WriteCase{"hundredThousand", 1e5},
                    WriteCase{"thousandth", 0.001}, WriteCase{"tenThousandth", 1e-4},
                    WriteCase{"hundredThousandth", 1e-5}, WriteCase{"manyDigits", 123456.789},
                    WriteCase{"seventeenDigits", 0.30000000000000004},
                    WriteCase{"pi", 3.141592653589793}, WriteCase{"large", 6.02e23},
                    WriteCase{"largest", std::numeric_limits<double>::max()},
                    WriteCase{"smallestNormal", std::numeric_limits<double>::min()},
                    WriteCase{"smallestSubnormal", std::numeric_limits<double>::denorm_min()},
                    WriteCase{"threeDigitExponent", 1.5e-300}, WriteCase{"infinity", Infinity},
                    WriteCase{"negativeInfinity", -Infinity}),
    [](const testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

TEST(ShortestDoubleTextByPrintf, writesRandomDoublesAsToChars)
{
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> ranges(0.001, 1000);
    for (int k = 0; k < 20000; ++k) {
        // Random bits reach every magnitude, subnormals and both signs, which a uniform
        // distribution would hardly do.
        std::uint64_t bits = random();
        double any = 0;
        // Copying the bytes is the defined way to view an integer's bits as a double.
        std::memcpy(&any, &bits, sizeof any);
        // About one pattern in 2048 is a NaN, some ten in this loop; they are left out of the
        // comparison.
        if (std::isnan(any))
            continue;
        ASSERT_EQ(ShortestDoubleTextByPrintf(any), ToChars(any)) << "the bits " << bits;
        // Numbers of ordinary size, which random bits seldom give.
        const double range = ranges(random);
        ASSERT_EQ(ShortestDoubleTextByPrintf(range), ToChars(range));
    }
    for (int hundredths = 0; hundredths <= 100; ++hundredths) { // the shares a slider gives
        // The division rounds to the double nearest the two-decimal number, so 7 must come out as
        // 0.07 and not as a long tail of digits.
        const double share = hundredths / 100.0;
        ASSERT_EQ(ShortestDoubleTextByPrintf(share), ToChars(share));
    }
}

} // namespace
} // namespace vexilo
