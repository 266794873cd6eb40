#include "ShortestDouble.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vexilo {

std::string ShortestDoubleText(double value)
{
#if defined(__cpp_lib_to_chars)
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, written.ptr);
#else
    return ShortestDoubleTextByPrintf(value);
#endif
}

std::string ShortestDoubleTextByPrintf(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return sign + "0";

    // The fewest significant digits that read back, as d.ddde[+-]x: printf rounds the exact
    // value, and the first precision whose digits read back as the value is the shortest.
    char scientific[32];
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, std::fabs(value));
        if (std::strtod(scientific, nullptr) == std::fabs(value))
            break;
    }
    const std::string written = scientific;
    const std::size_t e = written.find('e');
    std::string digits = written.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1); // the point
    const int exponent = std::atoi(written.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());

    // The same digits in fixed notation, the point after the exponent-th digit. A whole number
    // is written exactly: as many characters as its digits with zeros after them, and nearer.
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    }

    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    const std::string shortScientific =
        (count > 1 ? digits.substr(0, 1) + "." + digits.substr(1) : digits) + exponentText;
    return sign + (fixed.size() <= shortScientific.size() ? fixed : shortScientific);
}

} // namespace vexilo
