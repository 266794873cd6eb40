#pragma once

#include <charconv>

namespace vexilo {

// A double from the decimal text first..last, as std::from_chars reads it in its general format:
// no blanks or plus sign in front, "inf" and "nan" as words, no hexadecimal; the value is left
// alone where the text is no number or the number is out of a double's range. The browser
// build's C++ library has no std::from_chars for floating point: there the C library reads it.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

// The C library's reading of the same text under the "C" locale, with std::from_chars's rules
// and results; the stand-in where std::from_chars for double is missing, built everywhere so
// that the desktop's tests hold it to std::from_chars.
std::from_chars_result DoubleFromCharsByStrtod(const char* first, const char* last,
                                               double& value);

} // namespace vexilo
