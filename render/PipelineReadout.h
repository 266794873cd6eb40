#pragma once

#include "GraphicsMathLibrary.h"
#include "SceneRendering.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vexilo {

// What one redraw computed and drew with, as the viewing-pipeline window follows it. Failure
// holds the message of a redraw that raised; the view then is that of an older picture.
struct TPipelineScene {
    const TFigure* Figure; // nullptr for none; whoever hands the scene on keeps the figure
    TSceneValues Values;
    TSceneView View;
    int PictureWidth;
    int PictureHeight;
    std::string Failure;
};

// One world point carried through the pipeline exactly as the pantograph carries a figure's.
struct TPointReadout {
    THVector EyeCoordinates;
    std::uint8_t RegionCode; // 8 left, 4 right, 2 below, 1 above the view pyramid
    bool InFront;            // z > 0
    bool Inside;             // in front and within the pyramid |x| <= z, |y| <= z
    // The picture's pixel, rows counted downward from the top as on the screen; a point behind
    // or level with the eye has none, for no ray from the eye through the screen reaches it.
    // Wide, because a point far outside the view saturates the engine's 32-bit pixel space.
    bool HasPixel;
    std::int64_t Column;
    std::int64_t Row;
    bool OnPicture;
    int PictureWidth; // the picture the pixel is counted on
    int PictureHeight;
};

struct TPipelineReadout {
    // Where the eye stands in world coordinates: the point that the loaded matrix carries to the
    // eye's origin. None when the matrix cannot be inverted (a screen at the eye, D = 0).
    std::optional<THVector> EyePosition;
    double FieldOfView; // degrees, 2 atan(W / 2D) of the square screen, in perspective
    THMatrix Matrix;    // the transform loaded into the pantograph
    TPointReadout Point;
};

// Reads the numbers of a scene that was drawn. The point's pixel comes from a pantograph set up
// by the rendering's own SetUpPantograph, on a canvas of the picture's size that draws nothing,
// so the readout and the picture share one mapping. Errors of the arithmetic pass on.
TPipelineReadout ReadPipeline(const TPipelineScene& scene, const THVector& worldPoint);

// The figure and the five values of the redraw, in words.
std::string DescribeScene(const TPipelineScene& scene);
// "(x, y, z)" of a 3D vector.
std::string FormatTriple(const THVector& v, int decimals);
// "yes", or "no" with the reason: behind the eye, or the sides of the pyramid it lies beyond.
std::string DescribeInside(const TPointReadout& point);
// "column C, row R of the W × H picture", with a remark for a pixel that is off the picture;
// for a point without one, why it has none.
std::string DescribePixel(const TPointReadout& point);
// "perspective, through the eye" or "parallel, along the line of sight".
std::string DescribeProjection(TViewProjection projection);
// "(x, y, z)" of the eye, or why it has no place.
std::string DescribeEyePosition(const TPipelineReadout& readout, int decimals);
// "36.8699°", or "none (parallel)": a parallel view has no angle.
std::string DescribeFieldOfView(const TPipelineReadout& readout, TViewProjection projection,
                                int decimals);
// What the inside test asks: the parallel view's depth is 1 throughout, so that its pyramid is
// the box |x|, |y| <= 1.
std::string InsideQuestion(TViewProjection projection);

} // namespace vexilo
