#pragma once

#include <charconv>
#include <span>
#include <string_view>

namespace vexilo {

// A double from the decimal text first..last, as std::from_chars reads it in its general format:
// no blanks or plus sign in front, "inf" and "nan" as words, no hexadecimal; the value is left
// alone where the text is no number or the number is out of a double's range. The browser
// build's C++ library has no std::from_chars for floating point: there the C library reads it.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

// The same reading without std::from_chars, with its rules and results: a number that one
// rounding gives is worked out directly, any other by the C library under the "C" locale. The
// stand-in where std::from_chars for double is missing, built everywhere so that the desktop's
// tests hold it to std::from_chars.
std::from_chars_result DoubleFromCharsByStrtod(const char* first, const char* last,
                                               double& value);

// Exactly numbers.size() finite numbers between commas, each read as DoubleFromChars reads it,
// blanks and tabs around it allowed: true and the numbers written, or false for any other text.
bool ReadFiniteNumbers(std::string_view text, std::span<double> numbers);

} // namespace vexilo
