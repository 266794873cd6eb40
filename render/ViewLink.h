#pragma once

#include "FormulaSurface.h"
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
// the division's share as a decimal number from 0 to 1, a key given twice as given last. A key
// that is missing takes what the command line takes: the figure's presets, the perspective
// projection, the eye's picture, the observer and the divided view's camera where they start,
// the division gone the whole way, no segment of one's own and none traced. As on the command
// line, the link names one view; the values of another's eye place it all the same. A surface
// from a formula is seen with the cube's presets, as every figure of the user's own.
struct TViewLink {
    int FigureIndex = 0; // outside the list's five for a formula or a figure that no link names
    // The surface z = f(x, y) drawn instead of a figure, with its range and grid.
    struct TFormula {
        std::string Expression;
        double Range = DefaultFormulaRange;
        int GridSize = DefaultFormulaGridSize;
        bool operator==(const TFormula&) const = default;
    };
    std::optional<TFormula> Formula;
    TSceneValues Values{};
    TViewProjection Projection = viewPerspective;
    bool ObserverView = false;
    std::optional<int> ObserverAzimuth, ObserverElevation, ObserverDistance;
    bool DividedView = false; // named after the observer, it is the one named
    std::optional<double> Division;
    std::optional<int> DividedAzimuth, DividedElevation, DividedDistance;
    std::optional<TOwnSegment> Segment; // drawn after the figure, and the redraw's last
    // The segment traced and marked, from 1, one that the figure draws; "trace=segment" names
    // the one of one's own, which a segment given without trace= (or with one left out) is, as
    // --segment alone marks it. 0 for none.
    int TraceSegment = 0;
    // Each pair that was not understood and left out, and why: "azimuth=abc is not an integer".
    std::vector<std::string> LeftOut;
};

TViewLink ReadViewLink(std::string_view fragment);

// The link of a view: the figure where a link can name it, else the formula (with its range and
// grid where they are not the usual ones), every value, the observer's, the division's and the
// divided view's camera's values where they are given, and the segment of one's own and the one
// traced where there are.
std::string ViewLinkText(const TViewLink& view);

} // namespace vexilo
