/*
 * Turns a drawn scene and one world point into numbers, and those numbers into words. ReadPipeline
 * does the computing: it finds the eye's place and the view's angle from the scene, then takes the
 * point through transform, region code and pixel, each step feeding the next. The formatting
 * functions compute no geometry; they read a finished readout and choose their words by its flags,
 * so the flags have to be set together with the numbers they stand for.
 */
#include "PipelineReadout.h"

#include "AffineInverse.h"
#include "Canvas.h"
#include "FloatFormat.h"
#include "GraphicsPrimitivesLibrary.h"
#include "SilentCanvas.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vexilo {

namespace {

// The eye is the point that the frame carries to the eye's origin; none where the frame has no
// inverse or the eye lies beyond double's range.
std::optional<THVector> EyeOf(const THMatrix& M)
{
    const std::optional<TInverseFrame> frame = InverseOf(M);
    if (!frame)
        return std::nullopt;
    // An inverse may exist and still carry the origin out of range. Only that arithmetic error
    // becomes "no eye"; other exceptions pass on to the caller.
    try {
        return WorldOf(*frame, 0, 0, 0);
    } catch (const EMathError&) {
        return std::nullopt;
    }
}

// Twice the angle whose tangent is half the screen over its distance: W = 2 and D = 3 give 2
// atan(1/3), about 36.87 degrees.
double FieldOfViewDegrees(double W, double D)
{
    // Dividing by D here would give NaN for W = 0, and for D = -0.0 an angle of the wrong sign.
    // The limit of 180 degrees is therefore returned directly, with W's sign.
    if (D == 0.0) // the screen at the eye: the view opens to a half-space
        return std::copysign(180.0, W);
    return 2.0 * std::atan(W / (2.0 * D)) * (180.0 / std::numbers::pi);
}

} // namespace

TPipelineReadout ReadPipeline(const TPipelineScene& scene, const THVector& worldPoint)
{
    // The empty braces zero the fields, so a point without a pixel leaves below with column 0, row
    // 0 and OnPicture false, not with stray values.
    TPipelineReadout readout{};
    readout.Matrix = scene.View.Transform;
    readout.EyePosition = EyeOf(scene.View.EyeFrame); // the parallel transform has no inverse
    // Filled in for either projection; DescribeFieldOfView is what leaves it out for a parallel
    // view.
    readout.FieldOfView =
        FieldOfViewDegrees(scene.Values.ScreenWidthHeight, scene.Values.ScreenToCamera);

    // The pantograph only reads the clip rectangle of its canvas when it is created; nothing is
    // drawn here, the readout only asks the engine for its mapping.
    TSilentCanvas canvas(scene.PictureWidth, scene.PictureHeight);
    TPantoGraph pantograph(canvas);
    SetUpPantograph(pantograph, scene.View);

    TPointReadout& point = readout.Point;
    pantograph.TransformPoint(worldPoint, point.EyeCoordinates);
    point.RegionCode = pantograph.RegionCode(point.EyeCoordinates);
    point.InFront = point.EyeCoordinates.Elements[2] > 0.0;
    // The depth has to be asked as well: at the eye itself, (0, 0, 0), |x| <= z and |y| <= z both
    // hold as 0 <= 0.
    point.Inside = point.InFront && point.RegionCode == 0;
    point.PictureWidth = scene.PictureWidth;
    point.PictureHeight = scene.PictureHeight;
    // The parallel frame sets every depth to 1: there every point has its pixel.
    point.HasPixel = point.InFront;
    if (!point.HasPixel)
        return readout;
    std::int32_t X = 0, Y = 0;
    pantograph.WorldToPixel(point.EyeCoordinates, X, Y);
    point.Column = X;
    // Widened before subtracting, because a saturated Y of -2147483648 would push the row past 32
    // bits. With a bottom limit of 599, Y = 0 is row 599 and Y = 599 is row 0.
    point.Row = static_cast<std::int64_t>(pantograph.BottomLimit) - Y; // the engine counts rows upward
    // Tested on the pixel itself, apart from Inside, which is tested on eye coordinates before
    // rounding.
    point.OnPicture = point.Column >= 0 && point.Column < scene.PictureWidth && point.Row >= 0 &&
                      point.Row < scene.PictureHeight;
    return readout;
}

std::string DescribeScene(const TPipelineScene& scene)
{
    const TSceneValues& v = scene.Values;
    const std::string figure = scene.Figure != nullptr ? scene.Figure->Name : "No figure";
    const std::string screen = std::to_string(v.ScreenWidthHeight);
    std::string text = figure;
    text.append(": azimuth ").append(std::to_string(v.Azimuth));
    text.append("\u00b0, elevation ").append(std::to_string(v.Elevation));
    text.append("\u00b0, distance ").append(std::to_string(v.Distance));
    text.append("; screen ").append(screen).append(" \u00d7 ").append(screen);
    return text.append(" at ").append(std::to_string(v.ScreenToCamera));
}

std::string FormatTriple(const THVector& v, int decimals)
{
    std::string text = "(";
    // Reads three elements whatever the vector's Size, so it is meant for 3D vectors; the
    // homogeneous element is not shown.
    for (int i = 0; i < 3; ++i)
        text.append(i == 0 ? "" : ", ").append(FormatFixed(v.Elements[i], decimals));
    return text.append(")");
}

std::string DescribeInside(const TPointReadout& point)
{
    if (point.Inside)
        return "yes";
    // Depth is settled before the sides, since the side bits describe a direction only for a point
    // in front of the eye.
    if (!point.InFront)
        return point.EyeCoordinates.Elements[2] == 0.0 ? "no: level with the eye"
                                                       : "no: behind the eye";
    // In front of the eye left excludes right and below excludes above, so at most two sides meet:
    // code 9 becomes "no: outside to the left and above".
    std::vector<const char*> sides;
    if (point.RegionCode & 8)
        sides.push_back("to the left");
    if (point.RegionCode & 4)
        sides.push_back("to the right");
    if (point.RegionCode & 2)
        sides.push_back("below");
    if (point.RegionCode & 1)
        sides.push_back("above");
    std::string text = "no: outside";
    for (std::size_t i = 0; i < sides.size(); ++i)
        text.append(i == 0 ? " " : " and ").append(sides[i]);
    return text;
}

std::string DescribePixel(const TPointReadout& point)
{
    if (!point.HasPixel)
        return point.EyeCoordinates.Elements[2] == 0.0 ? "none: level with the eye"
                                                       : "none: behind the eye";
    std::string text = "column ";
    text.append(std::to_string(point.Column)).append(", row ").append(std::to_string(point.Row));
    text.append(" of the ")
        .append(std::to_string(point.PictureWidth))
        .append(" \u00d7 ")
        .append(std::to_string(point.PictureHeight))
        .append(" picture");
    // The column and row are still given for such a pixel, and may be negative or beyond the size.
    if (!point.OnPicture)
        text += " (off the picture)";
    return text;
}

std::string DescribeProjection(TViewProjection projection)
{
    return projection == viewParallel ? "parallel, along the line of sight"
                                      : "perspective, through the eye";
}

std::string DescribeEyePosition(const TPipelineReadout& readout, int decimals)
{
    return readout.EyePosition ? FormatTriple(*readout.EyePosition, decimals)
                               : "undefined: the matrix has no inverse";
}

std::string DescribeFieldOfView(const TPipelineReadout& readout, TViewProjection projection,
                                int decimals)
{
    // The projection must be the one the scene was drawn with, as the readout does not hold it.
    return projection == viewParallel ? "none (parallel)"
                                      : FormatFixed(readout.FieldOfView, decimals) + "\u00b0";
}

std::string InsideQuestion(TViewProjection projection)
{
    return projection == viewParallel ? "In the box |x|, |y| \u2264 1"
                                      : "In the pyramid |x|, |y| \u2264 z";
}

} // namespace vexilo
