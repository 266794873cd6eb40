// Any text as a number of a model file or a link, read as the page reads it (its own exact
// reading where one rounding gives the nearest double, else its C library's) and as the desktop
// reads it (std::from_chars): the two must agree on where the number ends, on the error, and on
// the value to the bit.

#include "BitCast.h"
#include "DoubleFromChars.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fault(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* const first = text.data();
    const char* const last = first + text.size();
    double page = 0.25, desktop = 0.25; // left alone where the text is no number
    const auto read = vexilo::DoubleFromCharsByStrtod(first, last, page);
    const auto wanted = std::from_chars(first, last, desktop);
    if (read.ptr != wanted.ptr || read.ec != wanted.ec)
        Fault("\"" + text + "\" ends or fails otherwise than std::from_chars reads it");
    if (vexilo::BitCast<std::uint64_t>(page) != vexilo::BitCast<std::uint64_t>(desktop))
        Fault("\"" + text + "\" reads as another double than std::from_chars gives");
    return 0;
}
