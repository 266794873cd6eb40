#include "Sine.h"

#include "BitCast.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace vexilo {

namespace {

// A number carried as the sum Hi + Lo, with |Lo| at most half an ulp of Hi: about 106 bits, and
// Hi alone is the number rounded to a double.
struct TDoubleDouble {
    double Hi, Lo;
};

constexpr TDoubleDouble Negated(TDoubleDouble a) { return {-a.Hi, -a.Lo}; }

// Exact where |a| >= |b| or a is 0: a + b == Hi + Lo.
constexpr TDoubleDouble FastTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// Exact for any a and b.
constexpr TDoubleDouble TwoSum(double a, double b)
{
    const double s = a + b;
    const double bPart = s - a;
    return {s, (a - (s - bPart)) + (b - bPart)};
}

// Exact for any a and b whose product neither overflows nor comes near the subnormals. Without a
// fused multiply-add, which one build would have and another not: each is split into halves of
// 26 bits, whose products are exact.
constexpr TDoubleDouble TwoProduct(double a, double b)
{
    constexpr double Splitter = 134217729.0; // 2^27 + 1
    const double ta = Splitter * a, tb = Splitter * b;
    const double aHi = ta - (ta - a), aLo = a - aHi;
    const double bHi = tb - (tb - b), bLo = b - bHi;
    const double p = a * b;
    return {p, ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo};
}

// Good to about 2^-104 of the larger operand: where they cancel, the error stays that small in
// absolute terms, not beside the sum.
constexpr TDoubleDouble Add(TDoubleDouble a, TDoubleDouble b)
{
    const TDoubleDouble s = TwoSum(a.Hi, b.Hi);
    return FastTwoSum(s.Hi, s.Lo + (a.Lo + b.Lo));
}

constexpr TDoubleDouble Multiply(TDoubleDouble a, TDoubleDouble b)
{
    const TDoubleDouble p = TwoProduct(a.Hi, b.Hi);
    return FastTwoSum(p.Hi, p.Lo + (a.Hi * b.Lo + a.Lo * b.Hi));
}

constexpr TDoubleDouble Divide(TDoubleDouble a, TDoubleDouble b)
{
    const double first = a.Hi / b.Hi;
    const TDoubleDouble rest = Add(a, Negated(Multiply(b, {first, 0.0})));
    return FastTwoSum(first, rest.Hi / b.Hi);
}

// 1 / n! for n up to 22, worked out by the compiler in the same double-double arithmetic.
constexpr std::array<TDoubleDouble, 23> InverseFactorials = [] {
    std::array<TDoubleDouble, 23> inverse{};
    inverse[0] = {1.0, 0.0};
    for (std::size_t n = 1; n < inverse.size(); ++n)
        inverse[n] = Divide(inverse[n - 1], {static_cast<double>(n), 0.0});
    return inverse;
}();

// (-1)^n / (2n + offset)!: the nth term of sine's series (offset 1) or cosine's (offset 0).
constexpr TDoubleDouble SeriesCoefficient(int n, int offset)
{
    const TDoubleDouble c = InverseFactorials[static_cast<std::size_t>(2 * n + offset)];
    return n % 2 == 0 ? c : Negated(c);
}

// The sum over n from 1 to last of (-1)^n z^(n-1) / (2n + offset)!: sine's series less its first
// term, over r^3, or cosine's less its first, over r^2, where z = r^2 and |r| <= pi/4. Each is
// cut where its next term falls below 2^-82 of the sine or cosine; the terms from plain on are
// below 2^-25 of the first, so that plain doubles carry them well enough.
constexpr TDoubleDouble Series(TDoubleDouble z, int offset, int last, int plain)
{
    double tail = SeriesCoefficient(last, offset).Hi;
    for (int n = last - 1; n >= plain; --n)
        tail = SeriesCoefficient(n, offset).Hi + z.Hi * tail;
    TDoubleDouble sum{tail, 0.0};
    for (int n = plain - 1; n >= 1; --n)
        sum = Add(SeriesCoefficient(n, offset), Multiply(z, sum));
    return sum;
}

constexpr TDoubleDouble SineNearZero(TDoubleDouble r)
{
    const TDoubleDouble z = Multiply(r, r);
    return Add(r, Multiply(r, Multiply(z, Series(z, 1, 10, 5))));
}

constexpr TDoubleDouble CosineNearZero(TDoubleDouble r)
{
    const TDoubleDouble z = Multiply(r, r);
    return Add({1.0, 0.0}, Multiply(z, Series(z, 0, 11, 6)));
}

// An angle as a whole number of quarter turns, kept modulo 4, and the rest, |Rest| <= pi/4.
struct TQuarterTurns {
    unsigned Quadrant;
    TDoubleDouble Rest;
};

constexpr double QuarterPi = 0x1.921fb54442d18p-1;
constexpr TDoubleDouble HalfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// Below this, k times each piece of pi/2 below is exact, k < 2^20.
constexpr double PiecewiseLimit = 1.0e6;

// The whole number nearest to x, for |x| < 2^51: adding 1.5 2^52 leaves no bits below the point.
constexpr double Nearest(double x)
{
    constexpr double Rounder = 0x1.8p52;
    return (x + Rounder) - Rounder;
}

double QuarterTurnsIn(double angle) { return Nearest(angle * 0x1.45f306dc9c883p-1); } // 2/pi

// The angle less k pi/2, with pi/2 in pieces of 33 bits: k times a piece is exact, and so is the
// first difference. With all five pieces, which carry pi/2 to 2^-174, the rest keeps about 90
// bits even 2^-61 from a multiple of pi/2, closer than any double comes; with the first three,
// it is good to 2^-82, that is to 2^-72 of any rest of 2^-10 or more.
TDoubleDouble RestAfterQuarterTurns(double angle, double k, int pieces)
{
    constexpr double Pieces[] = {0x1.921fb544p+0, 0x1.0b4611a6p-34, 0x1.3198a2ep-69,
                                 0x1.b839a252p-104, 0x1.27044533p-142};
    TDoubleDouble rest = TwoSum(angle - k * Pieces[0], -k * Pieces[1]);
    for (int piece = 2; piece < pieces; ++piece)
        rest = Add(rest, {-k * Pieces[piece], 0.0});
    return rest;
}

// The first 1280 bits of 2/pi, 32 to a word, the most significant first.
constexpr std::uint32_t TwoOverPiBits[40] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB,
    0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E,
    0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B,
    0xBDF9283B, 0x1FF897FF, 0xDE05980F, 0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7,
    0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1,
    0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};

// 2^e for e within the normal doubles.
constexpr double PowerOfTwo(int e)
{
    return BitCast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

// For large angles: the angle is m 2^e with m a whole number of 53 bits, and m 2^e 2/pi is
// worked out in whole numbers from the 256 bits of 2/pi that matter. Those before them only add
// multiples of 4 quarter turns; those after change the product by less than 2^-169.
TQuarterTurns ReducedByBits(double angle)
{
    const std::uint64_t bits = BitCast<std::uint64_t>(angle);
    const int e = static_cast<int>(bits >> 52) - 1075;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);

    // Bit i of 2/pi (i from 1) weighs m 2^(e - i): from i <= e - 2 on, a multiple of 4.
    const int firstWord = e >= 2 ? (e - 2) / 32 : 0;
    std::uint32_t product[10] = {};
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t digit = half == 0 ? m & 0xFFFFFFFFu : m >> 32;
        std::uint64_t carry = 0;
        for (int k = 0; k < 8; ++k) {
            const std::uint64_t word = TwoOverPiBits[firstWord + 7 - k];
            const std::uint64_t t = digit * word + product[k + half] + carry;
            product[k + half] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[8 + half] = static_cast<std::uint32_t>(carry);
    }

    // The product is the angle in quarter turns times 2^fractionBits (fractionBits from 223 to 289).
    const int fractionBits = 32 * firstWord + 256 - e;
    const auto bit = [&product](int i) { return (product[i / 32] >> (i % 32)) & 1u; };
    unsigned quadrant = bit(fractionBits) + 2 * bit(fractionBits + 1);
    const bool overHalf = bit(fractionBits - 1) != 0;
    if (overHalf) {
        // The nearer whole number is above: the rest is negative, its magnitude 1 less the fraction,
        // which is the lowest fractionBits bits of the product negated.
        ++quadrant;
        std::uint64_t borrow = 1;
        for (std::uint32_t& word : product) {
            const std::uint64_t t = std::uint64_t{static_cast<std::uint32_t>(~word)} + borrow;
            word = static_cast<std::uint32_t>(t);
            borrow = t >> 32;
        }
    }
    TDoubleDouble fraction{0.0, 0.0};
    const int topWord = (fractionBits - 1) / 32;
    for (int word = topWord; word >= 0; --word) {
        std::uint32_t value = product[word];
        if (word == topWord && fractionBits % 32 != 0)
            value &= (std::uint32_t{1} << (fractionBits % 32)) - 1;
        fraction = Add(fraction, {static_cast<double>(value) * PowerOfTwo(32 * word - fractionBits),
                                  0.0});
    }
    const TDoubleDouble rest = Multiply(fraction, HalfPi);
    return {quadrant & 3u, overHalf ? Negated(rest) : rest};
}

// For a finite magnitude.
TQuarterTurns Reduced(double magnitude)
{
    if (magnitude <= QuarterPi)
        return {0, {magnitude, 0.0}};
    if (magnitude < PiecewiseLimit) {
        const double k = QuarterTurnsIn(magnitude);
        return {static_cast<unsigned>(k) & 3u, RestAfterQuarterTurns(magnitude, k, 5)};
    }
    return ReducedByBits(magnitude);
}

// Below this, sine and tangent round to the angle and cosine to 1: their next terms are below
// half an ulp.
constexpr double TinyAngle = 0x1p-27;

constexpr double Infinity = std::numeric_limits<double>::infinity();

constexpr double Magnitude(double x) { return x < 0 ? -x : x; }

// Sine and cosine of j/64 for j from 0 to 51, which covers 0 .. pi/4 and a little more: worked
// out by the compiler, from the series.
struct TTableRow {
    TDoubleDouble Sine, Cosine;
};
constexpr int TableSteps = 64;
constexpr std::array<TTableRow, 52> Table = [] {
    std::array<TTableRow, 52> table{};
    for (std::size_t j = 0; j < table.size(); ++j) {
        const TDoubleDouble a{static_cast<double>(j) / TableSteps, 0.0};
        table[j] = {SineNearZero(a), CosineNearZero(a)};
    }
    return table;
}();

struct TSineAndCosine {
    double Sine, Cosine;
};

// The sine and cosine of a rest, not yet rounded.
struct TNearZero {
    TDoubleDouble Sine, Cosine;
};

// The double nearest to v, whose error is below relativeError of it; none where that leaves the
// nearest double in doubt.
std::optional<double> Rounded(TDoubleDouble v, double relativeError)
{
    const double margin = relativeError * Magnitude(v.Hi);
    const double low = v.Hi + (v.Lo - margin), high = v.Hi + (v.Lo + margin);
    if (low != high)
        return std::nullopt;
    return low;
}

// For a rest r up to pi/4, good to 2^-72 of it: r = a + b + c with a = j/64 in the table,
// |b| <= 1/128 a double and c below an ulp of r: sin(a + b) = sin a + cos a (b + (sin b - b)) +
// sin a (cos b - 1), and cos(a + b) = cos a - sin a (b + (sin b - b)) + cos a (cos b - 1), where
// the small series of sin b - b and cos b - 1 need only plain doubles; c adds c cos(a + b) to the
// sine and takes c sin(a + b) from the cosine. Only the product cos a b, or sin a b, is carried
// exactly. Good to about 2^-66 of each.
TNearZero QuickNearZero(TDoubleDouble r)
{
    const bool negative = r.Hi < 0;
    if (negative)
        r = Negated(r);
    const double j = Nearest(r.Hi * TableSteps);
    const TTableRow& row = Table[static_cast<std::size_t>(j)];
    const double b = r.Hi - j / TableSteps, c = r.Lo;
    const double bb = b * b;
    const double sinLess = b * bb * (-1.0 / 6 + bb * (1.0 / 120 + bb * (-1.0 / 5040)));
    const double cosLess = bb * (-0.5 + bb * (1.0 / 24 + bb * (-1.0 / 720)));
    const TDoubleDouble sa = row.Sine, ca = row.Cosine;

    const TDoubleDouble caB = TwoProduct(ca.Hi, b), saB = TwoProduct(sa.Hi, b);
    const TDoubleDouble sineSum = TwoSum(sa.Hi, caB.Hi), cosineSum = TwoSum(ca.Hi, -saB.Hi);
    const double sineTail = sa.Lo + caB.Lo + ca.Lo * b + ca.Hi * sinLess + sa.Hi * cosLess +
                            c * (ca.Hi + ca.Hi * cosLess - sa.Hi * b);
    const double cosineTail = ca.Lo - saB.Lo - sa.Lo * b - sa.Hi * sinLess + ca.Hi * cosLess -
                              c * (sa.Hi + ca.Hi * b);
    const TDoubleDouble sine = FastTwoSum(sineSum.Hi, sineSum.Lo + sineTail);
    return {negative ? Negated(sine) : sine, FastTwoSum(cosineSum.Hi, cosineSum.Lo + cosineTail)};
}

// The quick way's error, with a margin of ten.
constexpr double QuickError = 0x1p-62;

// The reduction for the quick way, below the piecewise limit.
TQuarterTurns QuickReduced(double magnitude)
{
    const double k = magnitude <= QuarterPi ? 0.0 : QuarterTurnsIn(magnitude);
    TDoubleDouble rest = RestAfterQuarterTurns(magnitude, k, 3);
    if (Magnitude(rest.Hi) < 0x1p-10) // near a multiple of pi/2, as quarter turns in degrees are
        rest = RestAfterQuarterTurns(magnitude, k, 5);
    return {static_cast<unsigned>(k) & 3u, rest};
}

// What finish makes of a finite magnitude's rest (its sine, its cosine, its quadrant, and their
// error, by which finish rounds): by the quick way where that error lets it round, else by the
// exact reduction and the whole series, whose error is taken as none.
template <typename Finish>
auto QuickOrExact(double magnitude, Finish finish)
{
    if (magnitude < PiecewiseLimit) {
        const TQuarterTurns turns = QuickReduced(magnitude);
        const TNearZero quick = QuickNearZero(turns.Rest);
        if (const auto result = finish(quick.Sine, quick.Cosine, turns.Quadrant, QuickError))
            return *result;
    }
    const TQuarterTurns turns = Reduced(magnitude);
    return *finish(SineNearZero(turns.Rest), CosineNearZero(turns.Rest), turns.Quadrant, 0.0);
}

// NaN for an infinity or a NaN; below TinyAngle the angle itself for the sine and 1 for the
// cosine.
TSineAndCosine OfAngle(double angle)
{
    const double magnitude = Magnitude(angle);
    if (!(magnitude < Infinity))
        return {angle - angle, angle - angle};
    if (magnitude < TinyAngle)
        return {angle, 1.0};
    const TSineAndCosine both = QuickOrExact(
        magnitude,
        [](TDoubleDouble s, TDoubleDouble c, unsigned quadrant,
           double error) -> std::optional<TSineAndCosine> {
            const std::optional<double> sine = Rounded(s, error), cosine = Rounded(c, error);
            if (!sine || !cosine)
                return std::nullopt;
            // A quarter turn carries (cos, sin) to (-sin, cos).
            switch (quadrant) {
            case 1:
                return TSineAndCosine{*cosine, -*sine};
            case 2:
                return TSineAndCosine{-*sine, -*cosine};
            case 3:
                return TSineAndCosine{-*cosine, *sine};
            default:
                return TSineAndCosine{*sine, *cosine};
            }
        });
    return {angle < 0 ? -both.Sine : both.Sine, both.Cosine};
}

} // namespace

double Sine(double angle) { return OfAngle(angle).Sine; }

double Cosine(double angle) { return OfAngle(angle).Cosine; }

void SineAndCosine(double angle, double& sine, double& cosine)
{
    const TSineAndCosine both = OfAngle(angle);
    sine = both.Sine;
    cosine = both.Cosine;
}

double Tangent(double angle)
{
    const double magnitude = Magnitude(angle);
    if (!(magnitude < Infinity) || magnitude < TinyAngle)
        return OfAngle(angle).Sine; // NaN, or the angle as the sine is
    // tan(r + pi/2) = -cos r / sin r, and tangent repeats every half turn. The quotient's error
    // is at most the sum of its terms'.
    const double t = QuickOrExact(
        magnitude, [](TDoubleDouble s, TDoubleDouble c, unsigned quadrant, double error) {
            return Rounded(quadrant & 1u ? Divide(Negated(c), s) : Divide(s, c), 2 * error);
        });
    return angle < 0 ? -t : t;
}

} // namespace vexilo
