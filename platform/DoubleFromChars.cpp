#include "DoubleFromChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace vexilo {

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
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    // strtod would skip blanks, take a plus sign and read "0x1p3" as 8; std::from_chars reads
    // none of them, and of a hexadecimal number only the 0 before the x.
    if (digits == last || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+')
        return {first, std::errc::invalid_argument};
    if (*digits == '0' && last - digits > 1 && (digits[1] == 'x' || digits[1] == 'X')) {
        value = digits == first ? 0.0 : -0.0;
        return {digits + 1, std::errc{}};
    }
    // Read under the "C" locale whatever the program's own is, so that the point is always '.'.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(first, last); // strtod reads up to a terminating zero
    char* end = nullptr;
    errno = 0;
    const double read = strtod_l(text.c_str(), &end, cLocale);
    const auto consumed = end - text.c_str();
    if (consumed == 0)
        return {first, std::errc::invalid_argument};
    if (errno == ERANGE)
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
