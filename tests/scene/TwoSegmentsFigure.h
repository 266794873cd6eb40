#pragma once

#include "Colors.h"
#include "FigureTable.h"
#include "GraphicsPrimitivesLibrary.h"

namespace vexilo::testing_support {

// The eye at (0, -10, 0) looks along +y at the origin, right along x and up along z; the screen
// is 5 wide at distance 5. Segment 1, lime, crosses the view from (-10, 0, 0) beyond its left
// side to (10, 0, 0) beyond its right, so that clipping cuts it in two rounds; segment 2,
// purple, from (8, 0, 0) to (12, 0, 2), lies wholly beyond the right side. The window's units
// are the figure's own: the view fills the window, whatever its numbers.
inline constexpr TSceneValues TwoSegmentValues{0, 0, 10, 5, 5};

inline const TFigure& TwoSegments()
{
    static const TFigure figure{"two segments", TwoSegmentValues, {-3, 5, 10, 12}, std::nullopt,
                                [](TPantoGraph& p) {
                                    p.SetPenColor(clLime);
                                    p.JumpTo(MakeVector3D(-10, 0, 0));
                                    p.DrawTo(MakeVector3D(10, 0, 0));
                                    p.SetPenColor(clPurple);
                                    p.JumpTo(MakeVector3D(8, 0, 0));
                                    p.DrawTo(MakeVector3D(12, 0, 2));
                                }};
    return figure;
}

} // namespace vexilo::testing_support
