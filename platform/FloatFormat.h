#pragma once

#include <cstdint>
#include <string>

namespace vexilo {

// Whether a negative value that rounds to zero keeps its minus sign ("-0.00").
enum class TZeroSign : std::uint8_t { Kept, Dropped };

// A fixed number of decimals after the user's separator and at least one digit before it,
// rounded as printf rounds (a tie to the even digit), a minus sign in front of negative values.
std::string FormatFixed(double value, int decimals, TZeroSign zeroSign = TZeroSign::Dropped);

// The pattern "0.00": two decimals, and a minus sign for every negative value.
std::string FormatFloat00(double value);

// The fewest digits that read back as the same double, with a point whatever the user's
// separator, fixed or with an exponent, whichever is shorter: as std::to_chars writes a double.
// The browser build's C++ library has no std::to_chars for floating point: there the C library
// writes it (ShortestTextByPrintf).
std::string ShortestText(double value);

// The same from printf's correctly rounded digits, tried from one digit up until they read back
// as the value; built everywhere, so that the desktop's tests hold it to std::to_chars. Where a
// double lies at a power of two, its interval of readings is narrower below it than above, and
// the one digit fewer that std::to_chars may find there is not tried: the text is one digit
// longer and still reads back.
std::string ShortestTextByPrintf(double value);

// The separator is the user's; the window sets it from its locale.
void SetDecimalSeparator(std::string separator);
const std::string& DecimalSeparator();

} // namespace vexilo
