#pragma once

#include <string>

namespace vexilo {

// The pattern "0.00": at least one digit before the separator, two after, a minus sign for
// negative values. The separator is the user's; the window sets it from its locale.
std::string FormatFloat00(double value);

void SetDecimalSeparator(std::string separator);
const std::string& DecimalSeparator();

} // namespace vexilo
