#include "FloatFormat.h"

#include <cstdio>
#include <utility>

namespace vexilo {

namespace {
std::string& Separator()
{
    static std::string separator = ".";
    return separator;
}
} // namespace

void SetDecimalSeparator(std::string separator) { Separator() = std::move(separator); }

const std::string& DecimalSeparator() { return Separator(); }

std::string FormatFloat00(double value)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, Separator());
    return text;
}

} // namespace vexilo
