#include "FloatFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace vexilo {

namespace {
std::string& Separator()
{
    static std::string separator = ".";
    return separator;
}

// The digits of the largest double before the point, its sign and the point itself.
constexpr int WidestWhole = 312;
} // namespace

void SetDecimalSeparator(std::string separator) { Separator() = std::move(separator); }

const std::string& DecimalSeparator() { return Separator(); }

std::string FormatFixed(double value, int decimals, TZeroSign zeroSign)
{
    decimals = std::max(decimals, 0);
    std::string text(static_cast<std::size_t>(WidestWhole + decimals), '\0');
#if defined(__cpp_lib_to_chars)
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(written.ptr - text.data()));
#else
    // The browser build's C++ library has no fixed digits in to_chars; its printf, which knows
    // no locale, rounds the exact value as well.
    const int written = std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.resize(static_cast<std::size_t>(std::max(written, 0)));
#endif
    if (zeroSign == TZeroSign::Dropped && text.front() == '-' &&
        text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, Separator());
    return text;
}

std::string FormatFloat00(double value) { return FormatFixed(value, 2, TZeroSign::Kept); }

std::string ShortestText(double value)
{
#if defined(__cpp_lib_to_chars)
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
#else
    return ShortestTextByPrintf(value);
#endif
}

std::string ShortestTextByPrintf(double value)
{
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return sign + "nan";
    if (std::isinf(value))
        return sign + "inf";
    if (value == 0)
        return sign + "0";
    // "d.ddde-XX" with the fewest digits that read back; the point is whatever the C library's
    // locale makes it, and is skipped.
    std::array<char, 40> printed{};
    std::string digits;
    int exponent = 0;
    for (int precision = 0; precision < 17; ++precision) {
        const int length = std::snprintf(printed.data(), printed.size(), "%.*e", precision,
                                         std::abs(value));
        const std::string_view text(printed.data(), static_cast<std::size_t>(length));
        const std::size_t e = text.find('e');
        digits.assign(1, text[0]);
        if (precision > 0)
            digits.append(text.substr(2, e - 2));
        exponent = std::atoi(printed.data() + e + 1);
        // Read under the locale it was written in; a subnormal reads back too.
        if (std::strtod(printed.data(), nullptr) == std::abs(value))
            break;
    }
    const auto count = static_cast<int>(digits.size());
    std::string scientific = digits.substr(0, 1);
    if (count > 1)
        scientific.append(".").append(digits.substr(1));
    const std::string power = std::to_string(std::abs(exponent));
    scientific.append(exponent < 0 ? "e-" : "e+").append(power.size() < 2 ? "0" : "").append(power);
    // Fixed notation is chosen by the length of the digits followed by zeros, but a whole
    // number longer than its digits is written as it is exactly, as printf writes it.
    std::string fixed;
    if (exponent < 0)
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    else if (exponent + 1 >= count)
        fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    else
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    if (fixed.size() > scientific.size())
        return sign + scientific;
    if (exponent + 1 > count) {
        const int length = std::snprintf(printed.data(), printed.size(), "%.0f", std::abs(value));
        fixed.assign(printed.data(), static_cast<std::size_t>(length));
    }
    return sign + fixed;
}

} // namespace vexilo
