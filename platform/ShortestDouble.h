#pragma once

#include <string>

namespace vexilo {

// The shortest text that reads back as the same double, as std::to_chars writes it with no
// format given: the fewest digits, in fixed or scientific notation, whichever is shorter, fixed
// where the two are as long. The browser build's C++ library has no std::to_chars for floating
// point: there printf's digits stand in.
std::string ShortestDoubleText(double value);

// The same from printf's digits, the fewest that read back; built everywhere, so that the
// desktop's tests hold it to std::to_chars.
std::string ShortestDoubleTextByPrintf(double value);

} // namespace vexilo
