// The page's link, whatever a user or a page of links puts after the '#': it must be read, and
// the link written for the view read must read back to the same view with nothing left out.

#include "FuzzChecks.h"
#include "ViewLink.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace vexilo;
using fuzzing::Fault;

// To the bit: the link writes a segment's numbers with digits that read back as the same.
bool SamePoints(const TOwnSegment& a, const TOwnSegment& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a.From.Elements[axis] != b.From.Elements[axis] || a.To.Elements[axis] != b.To.Elements[axis])
            return false;
    return true;
}

bool SameView(const TViewLink& a, const TViewLink& b)
{
    return a.FigureIndex == b.FigureIndex && a.Values.Azimuth == b.Values.Azimuth &&
           a.Values.Elevation == b.Values.Elevation && a.Values.Distance == b.Values.Distance &&
           a.Values.ScreenWidthHeight == b.Values.ScreenWidthHeight &&
           a.Values.ScreenToCamera == b.Values.ScreenToCamera && a.Projection == b.Projection &&
           a.ObserverView == b.ObserverView && a.ObserverAzimuth == b.ObserverAzimuth &&
           a.ObserverElevation == b.ObserverElevation && a.ObserverDistance == b.ObserverDistance &&
           a.DividedView == b.DividedView && a.Division == b.Division &&
           a.DividedAzimuth == b.DividedAzimuth && a.DividedElevation == b.DividedElevation &&
           a.DividedDistance == b.DividedDistance && a.Formula == b.Formula &&
           a.Segment.has_value() == b.Segment.has_value() &&
           (!a.Segment || SamePoints(*a.Segment, *b.Segment)) && a.TraceSegment == b.TraceSegment;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view fragment(reinterpret_cast<const char*>(data), size);
    const TViewLink read = ReadViewLink(fragment);
    if (read.Formula ? read.FigureIndex != FigureCount
                     : read.FigureIndex < 0 || read.FigureIndex >= FigureCount)
        Fault("a link names no figure of the list: " + std::to_string(read.FigureIndex));
    if (read.Formula && !(read.Formula->Range > 0 && std::isfinite(read.Formula->Range) &&
                          read.Formula->GridSize >= MinFormulaGridSize &&
                          read.Formula->GridSize <= MaxFormulaGridSize))
        Fault("a link's formula has a range or a grid that the command line refuses");
    const std::string written = ViewLinkText(read);
    const TViewLink again = ReadViewLink(written);
    if (!again.LeftOut.empty())
        Fault("the link written leaves out " + again.LeftOut.front() + ": " + written);
    if (!SameView(read, again) || ViewLinkText(again) != written)
        Fault("the link written reads as another view: " + written);
    return 0;
}
