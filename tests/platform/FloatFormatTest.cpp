#include "FloatFormat.h"

#include <gtest/gtest.h>

namespace vexilo {
namespace {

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
                    FormatCase{"negativeLarge", -250.0, "-250.00"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FloatFormat00Separator, usesTheInstalledSeparator)
{
    SetDecimalSeparator(",");
    EXPECT_EQ(FormatFloat00(-1.5), "-1,50");
    SetDecimalSeparator(".");
    EXPECT_EQ(FormatFloat00(-1.5), "-1.50");
}

} // namespace
} // namespace vexilo
