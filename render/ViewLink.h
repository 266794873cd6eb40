#pragma once

#include "ObserverGeometry.h"
#include "OwnSegment.h"
#include "SceneRendering.h"
#include "SceneValues.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// A view as a link carries it after its '#': key=value pairs joined by '&', percent-encoded.
// The keys are the command line's option names, and each value is read as the command line
// reads it: a figure's name or a choice in any case, an integer as an optional sign and digits,
// a key given twice as given last. A key that is missing takes what the command line takes: the
// figure's presets, the perspective projection, the eye's picture, the observer where it starts,
// no segment of one's own and none traced.
struct TViewLink {
    int FigureIndex = 0; // outside the list's five for a figure that no link names
    TSceneValues Values{};
    TViewProjection Projection = viewPerspective;
    bool ObserverView = false;
    std::optional<int> ObserverAzimuth, ObserverElevation, ObserverDistance;
    std::optional<TOwnSegment> Segment; // drawn after the figure, and the redraw's last
    // The segment traced and marked, from 1, one that the figure draws; "trace=segment" names
    // the one of one's own, which a segment given without trace= (or with one left out) is, as
    // --segment alone marks it. 0 for none.
    int TraceSegment = 0;
    // Each pair that was not understood and left out, and why: "azimuth=abc is not an integer".
    std::vector<std::string> LeftOut;
};

TViewLink ReadViewLink(std::string_view fragment);

// The link of a view: the figure where a link can name it, every value, the observer's values
// where they are given, and the segment of one's own and the one traced where there are. A
// segment traced of a figure that the link cannot name is left out, for it would be another's.
std::string ViewLinkText(const TViewLink& view);

} // namespace vexilo
