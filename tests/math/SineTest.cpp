#include "Sine.h"

#include "BitCast.h"
#include "GraphicsMathLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace vexilo {
namespace {

// How many doubles lie from a to b, across zero too: 0 when they are the same.
std::uint64_t UlpsApart(double a, double b)
{
    const auto ordered = [](double x) {
        const auto bits = BitCast<std::int64_t>(x);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t x = ordered(a), y = ordered(b);
    return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
                 : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

// The angles the program meets, and then some: whole and tenth degrees as the fields, the
// turntable and the link give them, with and without the viewing matrix's quarter turn; angles
// from the smallest subnormal to the largest double, a few in each binade; and a run of random
// ones around the two ways of reducing an angle, below and above a million.
std::vector<double> Angles()
{
    std::vector<double> angles;
    for (int degrees = -1080; degrees <= 1080; ++degrees) {
        angles.push_back(DegToRad(degrees));
        angles.push_back(DegToRad(degrees) - std::numbers::pi / 2);
    }
    for (int tenths = -3600; tenths <= 3600; ++tenths)
        angles.push_back(DegToRad(tenths / 10.0));
    for (const int degrees : {-2147483647 - 1, 2147483647, 1000000, -99999})
        angles.push_back(DegToRad(degrees));
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    for (int exponent = -1074; exponent <= 1023; ++exponent)
        for (int k = 0; k < 8; ++k) {
            const double angle = std::ldexp(k == 0 ? 1.0 : mantissa(random), exponent);
            angles.push_back(angle);
            angles.push_back(-angle);
        }
    std::uniform_real_distribution<double> near(-8.0, 8.0), far(-2e6, 2e6);
    for (int k = 0; k < 20000; ++k) {
        angles.push_back(near(random));
        angles.push_back(far(random));
    }
    for (const double edge : {std::numbers::pi / 4, 1e6})
        for (double angle = edge; angle > edge * (1 - 0x1p-47); angle = std::nextafter(angle, 0.0)) {
            angles.push_back(angle);
            angles.push_back(-angle);
        }
    return angles;
}

// glibc's sine and cosine are within an ulp of the truth; ours are correctly rounded, so that
// they may differ from its by that ulp but by no more.
TEST(Sine, staysWithinAnUlpOfTheCLibraryOverTheProgramsAngles)
{
    const char* const Names[] = {"sine", "cosine", "tangent"};
    int differing = 0, checked = 0;
    for (const double angle : Angles()) {
        double sine, cosine;
        SineAndCosine(angle, sine, cosine);
        const double want[] = {std::sin(angle), std::cos(angle), std::tan(angle)};
        const double got[] = {Sine(angle), Cosine(angle), Tangent(angle)};
        for (int f = 0; f < 3; ++f) {
            ASSERT_LE(UlpsApart(got[f], want[f]), 1u)
                << Names[f] << " of " << std::hexfloat << angle << ": " << got[f]
                << " where the C library gives " << want[f];
            differing += got[f] != want[f];
            ++checked;
        }
        ASSERT_EQ(BitCast<std::uint64_t>(sine), BitCast<std::uint64_t>(got[0])) << angle;
        ASSERT_EQ(BitCast<std::uint64_t>(cosine), BitCast<std::uint64_t>(got[1])) << angle;
    }
    // Correctly rounded, ours differ from glibc's only where it is off, a few in a thousand.
    EXPECT_LT(differing * 200, checked) << differing << " of " << checked << " differ";
}

struct TRoundedCase {
    const char* Name;
    double Angle, Sine, Cosine, Tangent;
};

// The nearest doubles to the true values, worked out with 1500 bits by a multiple-precision
// library, at angles where the C library's last bit is off, or worse: some of them where the
// true value lies so near the midpoint of two doubles that only the exact way can tell which.
const TRoundedCase RoundedCases[] = {
    {"aSineNearAMidpoint", 0x1.8ce6063832302p-3, 0x1.8a6b33e39704dp-3, 0x1.f66a4fe36cf12p-1,
     0x1.91f1757a5ccb7p-3},
    {"aCosineNearAMidpoint", 0x1.6c91487bbca1cp-1, 0x1.4e88577f11030p-1, 0x1.8399008a28345p-1,
     0x1.b9e73e163018cp-1},
    {"aCosineNearAMidpointAQuarterTurnOn", 0x1.684d0acf3a7f3p+0, 0x1.f92ebb19f14efp-1,
     0x1.4d18d200bf621p-3, 0x1.844169af77169p+2},
    {"aTangentNearAMidpoint", 0x1.43e997792c6d7p+2, -0x1.e12dd7e651132p-1, 0x1.5deb131809625p-2,
     -0x1.6007c43a5b2f2p+1},
    {"297Degrees", 0x1.4bc08f251d867p+2, -0x1.c83201d3d2c6dp-1, 0x1.d0e2e2b44ddfep-2,
     -0x1.f66da45fee3f5p+0},
    {"351Degrees", 0x1.88121d88f4591p+2, -0x1.4060b67a8537dp-3, 0x1.f9b24942fe45bp-1,
     -0x1.445f0fbb1cf9bp-3},
    {"681Degrees", 0x1.7c57972e6e21ep+3, -0x1.4236484487ac3p-1, 0x1.8de613515a323p-1,
     -0x1.9e9c0346ca842p-1},
    // Of all doubles the closest to a multiple of pi/2: 2^-61 from it, where the C library's
    // cosine is 8 ulps off and its tangent 14.
    {"theDoubleClosestToAQuarterTurn", 0x1.6ac5b262ca1ffp+849, 1.0, -0x1.14ae72e6ba22fp-61,
     -0x1.d9ba9a7975636p+60},
    {"tenToThe22", 1e22, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, -0x1.a0f79c1b6b257p+0},
    {"theLargestDouble", 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1,
     -0x1.4530cfe729484p-8},
    {"aMillion", 1e6, -0x1.6664b2568d867p-2, 0x1.df9df9906d32cp-1, -0x1.7e9768ab734c0p-2},
    {"justBelowAMillion", 0x1.e847fffffffffp+19, -0x1.6664b2586d247p-2, 0x1.df9df9901399ap-1,
     -0x1.7e9768adbac50p-2},
    {"theDoubleBelowAQuarterOfPi", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1,
     0x1.6a09e667f3bcdp-1, 0x1.fffffffffffffp-1},
    {"aQuarterTurnInDegrees", DegToRad(90), 1.0, 0x1.1a62633145c07p-54, 0x1.d02967c31cdb5p+53},
};

class SineRounding : public testing::TestWithParam<TRoundedCase> {};

TEST_P(SineRounding, givesTheNearestDouble)
{
    const TRoundedCase& c = GetParam();
    for (const double sign : {1.0, -1.0}) {
        EXPECT_EQ(Sine(sign * c.Angle), sign * c.Sine) << std::hexfloat << Sine(sign * c.Angle);
        EXPECT_EQ(Cosine(sign * c.Angle), c.Cosine) << std::hexfloat << Cosine(sign * c.Angle);
        EXPECT_EQ(Tangent(sign * c.Angle), sign * c.Tangent)
            << std::hexfloat << Tangent(sign * c.Angle);
    }
}

INSTANTIATE_TEST_SUITE_P(Sine, SineRounding, testing::ValuesIn(RoundedCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(Sine, keepsTheSignOfZeroAndTheSmallestAnglesAsTheyAre)
{
    for (const double tiny : {0.0, 0x1p-1074, 0x1p-1022, 1e-300, 0x1.fffffffffffffp-28}) {
        for (const double angle : {tiny, -tiny}) {
            EXPECT_EQ(BitCast<std::uint64_t>(Sine(angle)), BitCast<std::uint64_t>(angle)) << angle;
            EXPECT_EQ(BitCast<std::uint64_t>(Tangent(angle)), BitCast<std::uint64_t>(angle));
            EXPECT_EQ(Cosine(angle), 1.0);
        }
    }
}

TEST(Sine, givesNaNForAnInfinityOrANaN)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    for (const double angle : {Infinity, -Infinity, std::numeric_limits<double>::quiet_NaN()}) {
        double sine = 0, cosine = 0;
        SineAndCosine(angle, sine, cosine);
        EXPECT_TRUE(std::isnan(Sine(angle)) && std::isnan(Cosine(angle)) &&
                    std::isnan(Tangent(angle)) && std::isnan(sine) && std::isnan(cosine))
            << angle;
    }
}

} // namespace
} // namespace vexilo
