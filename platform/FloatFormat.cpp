#include "FloatFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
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

namespace {
// printf's digits in the C locale, as %.*f (fixed) or %.*g (general) writes them.
std::string CLocaleDigits(double value, std::chars_format format, int precision)
{
    std::string text(static_cast<std::size_t>(WidestWhole + precision), '\0');
#if defined(__cpp_lib_to_chars)
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    text.resize(static_cast<std::size_t>(written.ptr - text.data()));
#else
    // The browser build's C++ library has no digits for a precision in to_chars; its printf,
    // which knows no locale, rounds the exact value as well.
    const int written = std::snprintf(text.data(), text.size(),
                                      format == std::chars_format::fixed ? "%.*f" : "%.*g",
                                      precision, value);
    text.resize(static_cast<std::size_t>(std::max(written, 0)));
#endif
    return text;
}
} // namespace

std::string FormatFixed(double value, int decimals, TZeroSign zeroSign)
{
    std::string text = CLocaleDigits(value, std::chars_format::fixed, std::max(decimals, 0));
    if (zeroSign == TZeroSign::Dropped && text.front() == '-' &&
        text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, Separator());
    return text;
}

std::string FormatSignificant(double value, int digits)
{
    return CLocaleDigits(value, std::chars_format::general, std::max(digits, 1));
}

std::string FormatFloat00(double value) { return FormatFixed(value, 2, TZeroSign::Kept); }

} // namespace vexilo
