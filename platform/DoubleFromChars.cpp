#include "DoubleFromChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <locale.h>

namespace vexilo {

namespace {

// The powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as std::from_chars reads it, worked out here where one operation gives the
// nearest double, as for most numbers in a model file: a mantissa up to 2^53 and a power of ten
// up to 10^22 are both exact doubles, so their product or quotient is rounded once. None for
// every other text, which the C library reads: the C library of the browser build works every
// number out in long doubles, which WebAssembly has only in software, many times slower.
std::optional<std::from_chars_result> ExactDecimal(const char* first, const char* last,
                                                   double& value)
{
    const char* p = first != last && *first == '-' ? first + 1 : first;
    std::uint64_t mantissa = 0;
    int significant = 0, scale = 0;
    bool anyDigit = false;
    const auto take = [&](char digit) {
        anyDigit = true;
        if (mantissa == 0 && digit == '0')
            return true;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit - '0');
        return ++significant <= 19; // beyond, the mantissa would leave 64 bits
    };
    for (; p != last && IsDigit(*p); ++p)
        if (!take(*p))
            return std::nullopt;
    if (p != last && *p == '.')
        for (++p; p != last && IsDigit(*p); ++p, --scale)
            if (!take(*p))
                return std::nullopt;
    if (!anyDigit)
        return std::nullopt;
    // An exponent without digits is no part of the number.
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool below = q != last && *q == '-';
        q += q != last && (*q == '-' || *q == '+') ? 1 : 0;
        if (q != last && IsDigit(*q)) {
            int exponent = 0;
            for (; q != last && IsDigit(*q); ++q)
                exponent = exponent < 10000 ? exponent * 10 + (*q - '0') : exponent;
            scale += below ? -exponent : exponent;
            p = q;
        }
    }
    constexpr int LastExactPower = 22;
    double magnitude = 0; // a zero is one whatever its exponent
    if (mantissa != 0) {
        if (mantissa > (std::uint64_t{1} << 53) || std::abs(scale) > LastExactPower)
            return std::nullopt;
        magnitude = scale < 0 ? double(mantissa) / ExactPowersOfTen[-scale]
                              : double(mantissa) * ExactPowersOfTen[scale];
    }
    value = *first == '-' ? -magnitude : magnitude;
    return std::from_chars_result{p, std::errc{}};
}

} // namespace

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return DoubleFromCharsByStrtod(first, last, value);
#endif
}

std::from_chars_result DoubleFromCharsByStrtod(const char* first, const char* last,
                                               double& value)
{
    if (const auto exact = ExactDecimal(first, last, value))
        return *exact;
    // strtod would skip blanks and take a plus sign, which std::from_chars does not; nor would
    // it read "0x1p3" as 8, but that text never comes here, for of a hexadecimal number the
    // exact reading takes only the 0 before the x, as std::from_chars does.
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+')
        return {first, std::errc::invalid_argument};
    // Read under the "C" locale whatever the program's own is, so that the point is always '.'.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(first, last); // strtod reads up to a terminating zero
    char* end = nullptr;
    errno = 0;
    const double read = strtod_l(text.c_str(), &end, cLocale);
    const auto consumed = end - text.c_str();
    if (consumed == 0)
        return {first, std::errc::invalid_argument};
    // strtod says ERANGE for a subnormal result too; std::from_chars takes it, and is out of
    // range only where the number rounds to zero or past the largest double.
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return {first + consumed, std::errc::result_out_of_range};
    value = read;
    return {first + consumed, std::errc{}};
}

bool ReadFiniteNumbers(std::string_view text, std::span<double> numbers)
{
    std::string_view rest = text;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const bool last = k + 1 == numbers.size();
        const std::size_t comma = rest.find(',');
        std::string_view number = rest.substr(0, comma);
        while (!number.empty() && (number.front() == ' ' || number.front() == '\t'))
            number.remove_prefix(1);
        while (!number.empty() && (number.back() == ' ' || number.back() == '\t'))
            number.remove_suffix(1);
        const auto [end, error] =
            DoubleFromChars(number.data(), number.data() + number.size(), numbers[k]);
        if ((comma == std::string_view::npos) != last || number.empty() || error != std::errc() ||
            end != number.data() + number.size() || !std::isfinite(numbers[k]))
            return false;
        rest.remove_prefix(last ? rest.size() : comma + 1);
    }
    return true;
}

} // namespace vexilo
