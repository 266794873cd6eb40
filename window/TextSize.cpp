/*
 * Moves a percentage along a fixed ladder of sizes and keeps one in the program's settings, put on
 * the nearest step when read back.
 */
#include "TextSize.h"

#include "ProgramSettings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

namespace vexilo {

namespace {

// Must stay ascending, for the binary searches below.
constexpr std::array<int, 10> Steps{80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

const QString PipelineKey = QStringLiteral("ViewingPipeline/TextSize");

} // namespace

int LargerTextSize(int percent)
{
    const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent);
    return next == Steps.end() ? Steps.back() : *next;
}

int SmallerTextSize(int percent)
{
    // The step before the first one not below percent: 105 gives 100, and 100 gives 90.
    const auto next = std::lower_bound(Steps.begin(), Steps.end(), percent);
    return next == Steps.begin() ? Steps.front() : *std::prev(next);
}

int TextSizeStep(int percent)
{
    // On a tie the earlier, smaller step wins: 95 gives 90.
    return *std::min_element(Steps.begin(), Steps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
}

int RecallPipelineTextSize()
{
    return TextSizeStep(ProgramSettings().value(PipelineKey, NormalTextSize).toInt());
}

void RememberPipelineTextSize(int percent)
{
    ProgramSettings().setValue(PipelineKey, percent);
}

} // namespace vexilo
