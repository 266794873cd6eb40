/*
 * Draws on a TSvgCanvas, turns the result into text with ToSvg and reads that back with ReadSvg,
 * so the checks look at a parsed picture and not at the exact wording of the markup. Lines and
 * texts take the pen colour set last before them, while fills come back as white rectangles. Most
 * expectations are exact strings or pixel numbers, which ties the tests to how the canvas writes
 * its attributes as well as to what it draws.
 */
#include "SvgCanvas.h"

#include "Colors.h"
#include "PictureFont.h"
#include "RecordingCanvas.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexilo {
namespace {

using testing_support::ReadSvg;
using testing_support::RecordedLine;

TEST(SvgCanvas, writesEachLineWithItsPenColourAndEachFillAsAWhiteRectangleInTheirOrder)
{
    TSvgCanvas canvas(394, 394, PictureSvgFont);
    canvas.FillRect({0, 0, 394, 394});
    canvas.SetPenColor(clRed);
    canvas.DrawLine(10, 20, 30, 40);
    // Both ends are the same pixel. Such a line must still be written, as the expected list holds
    // it as an entry of its own.
    canvas.DrawLine(30, 40, 30, 40);
    canvas.SetPenColor(clPurple);
    // Ends beyond the canvas are kept as given: -5 and 400 are read back unchanged, unlike the
    // fill below, which is cut.
    canvas.DrawLine(-5, 400, 7, 8);
    canvas.FillRect({390, -10, 500, 4}); // cut to the canvas: columns 390 to 393, rows 0 to 3
    canvas.SetPenColor(0x123456);
    canvas.DrawLine(7, 8, 1, 2);

    const auto picture = ReadSvg(QByteArray::fromStdString(canvas.ToSvg()));

    ASSERT_TRUE(picture.WellFormed);
    EXPECT_EQ(picture.ViewBox, "0 0 394 394");
    EXPECT_EQ(picture.Width, "394");
    EXPECT_EQ(picture.Height, "394");
    const std::vector<RecordedLine> expected = {
        {clRed, 10, 20, 30, 40},
        {clRed, 30, 40, 30, 40},
        {clPurple, -5, 400, 7, 8},
        {0x123456, 7, 8, 1, 2},
    };
    EXPECT_EQ(picture.Lines, expected);
    // Stops the test here on a wrong count, since the checks below index both rectangles.
    ASSERT_EQ(picture.WhiteRects.size(), 2u);
    EXPECT_EQ(picture.WhiteRects[0].Right, 394);
    EXPECT_EQ(picture.WhiteRects[0].Bottom, 394);
    EXPECT_EQ(picture.WhiteRects[1].Left, 390);
    EXPECT_EQ(picture.WhiteRects[1].Top, 0);
    // Right and Bottom lie one past the last pixel, so a fill that ends at column 393 and row 3
    // reads back as 394 and 4.
    EXPECT_EQ(picture.WhiteRects[1].Right, 394);
    EXPECT_EQ(picture.WhiteRects[1].Bottom, 4);
    EXPECT_EQ(picture.OtherElements, 0);
    // Pixel coordinates name pixels, so the lines are drawn through the pixel centres.
    for (const QString& transform : picture.LineGroupTransforms)
        EXPECT_EQ(transform, "translate(0.5 0.5)");
}

// A text stands where the picture paints it, on pixel edges rather than pixel centres, so it
// stays out of the lines' shifted group; markup in its words reads back as the words.
TEST(SvgCanvas, writesEachTextAsATextElementInThePicturesFontBetweenTheLinesAroundIt)
{
    TSvgCanvas canvas(394, 394, PictureSvgFont);
    canvas.SetPenColor(clRed);
    canvas.DrawLine(10, 20, 30, 40);
    canvas.SetPenColor(clBlue);
    // These words hold the five characters that XML has entities for: <, &, both quotes and >.
    const std::string words = "a < b & \"c\" 'd' > e";
    canvas.DrawText(5, 20, words, anchorEnd, 13);
    canvas.DrawText(6, 40, "eye", anchorMiddle, 40);
    canvas.SetPenColor(clPurple);
    canvas.DrawLine(1, 2, 3, 4);

    const auto picture = ReadSvg(QByteArray::fromStdString(canvas.ToSvg()));
    ASSERT_TRUE(picture.WellFormed);
    ASSERT_EQ(picture.Texts.size(), 2u);
    const auto& first = picture.Texts[0];
    EXPECT_EQ(first.Words.toStdString(), words);
    EXPECT_EQ(first.X, "5");
    EXPECT_EQ(first.Y, "20");
    EXPECT_EQ(first.Anchor, "end");
    EXPECT_EQ(first.Fill, "#0000ff");
    EXPECT_EQ(first.Family, "DejaVu Sans");
    EXPECT_EQ(first.Size, "13");
    // An empty transform shows that the text is outside the group shifted by half a pixel.
    EXPECT_EQ(first.GroupTransform, "");
    EXPECT_EQ(picture.Texts[1].Anchor, "middle");
    EXPECT_EQ(picture.Texts[1].Size, "40");
    const std::vector<RecordedLine> lines = {{clRed, 10, 20, 30, 40}, {clPurple, 1, 2, 3, 4}};
    EXPECT_EQ(picture.Lines, lines);
    for (const QString& transform : picture.LineGroupTransforms)
        EXPECT_EQ(transform, "translate(0.5 0.5)");
    EXPECT_EQ(picture.OtherElements, 0);
}

TEST(SvgCanvas, writesAnEmptyPictureForACanvasNeverDrawnOn)
{
    TSvgCanvas canvas(394, 394, PictureSvgFont);
    const auto picture = ReadSvg(QByteArray::fromStdString(canvas.ToSvg()));
    EXPECT_TRUE(picture.WellFormed);
    EXPECT_EQ(picture.ViewBox, "0 0 394 394");
    EXPECT_TRUE(picture.Lines.empty());
    EXPECT_TRUE(picture.WhiteRects.empty());
    // The clip rectangle spans the whole canvas before anything is drawn.
    EXPECT_EQ(canvas.ClipRect().Right, 394);
    EXPECT_EQ(canvas.ClipRect().Bottom, 394);
}

// The page has no font: its observer then lays out no words, as on a canvas that has none.
TEST(SvgCanvas, withoutAFontMeasuresEveryTextAsEmptyAndWritesNoText)
{
    TSvgCanvas canvas(394, 394, {});
    canvas.SetPenColor(clRed);
    canvas.DrawText(5, 20, "eye", anchorStart, 13);
    canvas.DrawLine(1, 2, 3, 4);

    EXPECT_EQ(canvas.TextExtent("eye", 13).Advance, 0);
    EXPECT_TRUE(canvas.TextExtent("eye", 13).Box.IsEmpty());
    const auto picture = ReadSvg(QByteArray::fromStdString(canvas.ToSvg()));
    EXPECT_TRUE(picture.Texts.empty());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(picture.Lines, (std::vector<RecordedLine>{{clRed, 1, 2, 3, 4}}));
}

} // namespace
} // namespace vexilo
