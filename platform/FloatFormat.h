#pragma once

#include <cstdint>
#include <string>

namespace vexilo {

// Whether a negative value that rounds to zero keeps its minus sign ("-0.00").
enum class TZeroSign : std::uint8_t { Kept, Dropped };

// A fixed number of decimals after the user's separator and at least one digit before it,
// rounded as printf rounds (a tie to the even digit), a minus sign in front of negative values.
std::string FormatFixed(double value, int decimals, TZeroSign zeroSign = TZeroSign::Dropped);

// At most that many significant digits with a point, as printf's %g writes them in the C locale
// and a C++ stream does by default: no zeros at the end, powers of ten for the very large and
// the very small ("1e-05").
std::string FormatSignificant(double value, int digits);

// The pattern "0.00": two decimals, and a minus sign for every negative value.
std::string FormatFloat00(double value);

// The separator is the user's; the window sets it from its locale.
void SetDecimalSeparator(std::string separator);
const std::string& DecimalSeparator();

} // namespace vexilo
