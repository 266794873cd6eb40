#include "ImageCanvas.h"

#include "Colors.h"
#include "PictureFont.h"
#include "FigureTable.h"
#include "ObserverScene.h"
#include "SceneRendering.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <random>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using Pixels = std::set<std::pair<int, int>>;

const QRgb White = qRgb(255, 255, 255);

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

Pixels PaintedPixels(const QImage& image)
{
    Pixels painted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != White)
                painted.insert({x, y});
    return painted;
}

Pixels Line(int width, int height, int x0, int y0, int x1, int y1)
{
    QImage image = WhiteImage(width, height);
    TImageCanvas canvas(image);
    canvas.SetPenColor(clRed);
    canvas.DrawLine(x0, y0, x1, y1);
    return PaintedPixels(image);
}

// The pixels of a line by the closed formula: one per step along the longer axis, the other
// coordinate the exact one rounded with halves away from the start.
Pixels PixelsByFormula(int x0, int y0, int x1, int y1)
{
    Pixels pixels;
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return {{x0, y0}};
    const auto rounded = [](double t) {
        return static_cast<int>(t >= 0 ? std::floor(t + 0.5) : -std::floor(-t + 0.5));
    };
    for (int i = 0; i <= steps; ++i) {
        if (std::abs(dx) >= std::abs(dy))
            pixels.insert({x0 + (dx > 0 ? i : -i), y0 + rounded(double(i) * dy / steps)});
        else
            pixels.insert({x0 + rounded(double(i) * dx / steps), y0 + (dy > 0 ? i : -i)});
    }
    return pixels;
}

struct LineRow {
    const char* Name;
    int X0, Y0, X1, Y1;
    Pixels Expected; // on a 10 x 8 image
};

void PrintTo(const LineRow& row, std::ostream* out) { *out << row.Name; }

class ImageCanvasLine : public ::testing::TestWithParam<LineRow> {};

TEST_P(ImageCanvasLine, paintsExactlyTheLinesPixelsThatLieOnTheImageWithBothEnds)
{
    const LineRow& row = GetParam();
    EXPECT_EQ(Line(10, 8, row.X0, row.Y0, row.X1, row.Y1), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    TImageCanvas, ImageCanvasLine,
    ::testing::Values(
        LineRow{"horizontal", 1, 2, 6, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
        LineRow{"horizontalLeftward", 6, 2, 1, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
        LineRow{"vertical", 3, 1, 3, 5, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        LineRow{"verticalUpward", 3, 5, 3, 1, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        LineRow{"diagonal", 0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        LineRow{"antiDiagonal", 4, 0, 0, 4, {{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}},
        LineRow{"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        LineRow{"steep", 1, 0, 3, 5, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}, {3, 5}}},
        LineRow{"steepLeftAndUp", 3, 5, 1, 0, {{3, 5}, {3, 4}, {2, 3}, {2, 2}, {1, 1}, {1, 0}}},
        LineRow{"zeroLength", 2, 3, 2, 3, {{2, 3}}},
        LineRow{"toTheLastPixel", 7, 5, 9, 7, {{7, 5}, {8, 6}, {9, 7}}},
        LineRow{"partlyLeftOfTheImage", -3, 2, 3, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        LineRow{"partlyBelowTheImage", 8, 4, 8, 12, {{8, 4}, {8, 5}, {8, 6}, {8, 7}}},
        LineRow{"throughTwoCorners", -2, -2, 12, 12,
                {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}},
        LineRow{"steepEnteringFromAbove", 2, -4, 6, 4, {{4, 0}, {5, 1}, {5, 2}, {6, 3}, {6, 4}}},
        LineRow{"fullyLeftAndAbove", -5, -5, -1, -1, {}},
        LineRow{"fullyRight", 10, 0, 30, 5, {}},
        LineRow{"passingOutsideACorner", 7, -3, 12, 2, {}},
        LineRow{"zeroLengthJustOutside", 10, 3, 10, 3, {}},
        LineRow{"rowFromTheFarEnds", INT_MIN, 3, INT_MAX, 3,
                {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}},
        LineRow{"diagonalFromFarOff", -1000000000, -1000000000, 1000000000, 1000000000,
                {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}},
        LineRow{"cornerToCornerOfTheIntRange", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
                {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(ImageCanvas, paintsEveryLineAsTheClosedFormulaGivesIt)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 59);
    for (int n = 0; n < 2000; ++n) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        ASSERT_EQ(Line(60, 60, x0, y0, x1, y1), PixelsByFormula(x0, y0, x1, y1))
            << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
}

TEST(ImageCanvas, clipsALineToThePixelsItHasOnALargerImage)
{
    // The same line on an image that holds it whole, seen through a 10 x 8 window at (50, 50).
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-40, 50);
    for (int n = 0; n < 4000; ++n) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        Pixels expected;
        for (const auto& [x, y] : Line(150, 150, x0 + 50, y0 + 50, x1 + 50, y1 + 50))
            if (x >= 50 && x < 60 && y >= 50 && y < 58)
                expected.insert({x - 50, y - 50});
        ASSERT_EQ(Line(10, 8, x0, y0, x1, y1), expected)
            << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
}

// Lines whose ends lie near the limits of the integer range and whose slope is p/q exactly: the
// pixel in a column (a row for a steep line) is then worked out with small numbers alone, while
// the line's own step counts, near 2^32, make products near 2^65.
struct FarLineRow {
    const char* Name;
    bool Steep;
    int Sa, Sb;         // directions along the longer and the shorter axis
    std::int64_t P, Q;  // the slope p/q, p <= q
    std::int64_t Start; // the start's offset along the shorter axis from the image's row (or column) 3
};

void PrintTo(const FarLineRow& row, std::ostream* out) { *out << row.Name; }

class ImageCanvasFarLine : public ::testing::TestWithParam<FarLineRow> {};

TEST_P(ImageCanvasFarLine, paintsThePixelsThatItsExactSlopeGivesOnTheImage)
{
    const FarLineRow& row = GetParam();
    // Along a: from the far end of the range across the image to the other far end; the step
    // count is a multiple of q, so that the ends are whole pixels on the exact line.
    const std::int64_t aStart = row.Sa > 0 ? INT_MIN : INT_MAX;
    const std::int64_t steps = (std::int64_t{UINT_MAX} - 1) / row.Q * row.Q;
    const std::int64_t aEnd = aStart + row.Sa * steps;
    // Along b: the line passes the row (or column) 3 + Start where a = 0, so that it crosses the
    // image; the offset to there from the start is exact as both are multiples of q.
    const std::int64_t toZero = row.Sa > 0 ? -aStart : aStart; // steps from the start to a = 0
    const auto offset = [&](std::int64_t i) { return (2 * i * row.P + row.Q) / (2 * row.Q); };
    const std::int64_t bStart = 3 + row.Start - row.Sb * offset(toZero);
    const std::int64_t bEnd = bStart + row.Sb * offset(steps);
    ASSERT_TRUE(bStart >= INT_MIN && bStart <= INT_MAX && bEnd >= INT_MIN && bEnd <= INT_MAX);

    const int aSize = row.Steep ? 8 : 10, bSize = row.Steep ? 10 : 8;
    Pixels expected;
    for (int a = 0; a < aSize; ++a) {
        const std::int64_t i = row.Sa > 0 ? a - aStart : aStart - a;
        const std::int64_t b = bStart + row.Sb * offset(i);
        if (b >= 0 && b < bSize)
            expected.insert(row.Steep ? std::pair{int(b), a} : std::pair{a, int(b)});
    }
    const auto narrow = [](std::int64_t v) { return static_cast<int>(v); };
    const Pixels painted =
        row.Steep ? Line(10, 8, narrow(bStart), narrow(aStart), narrow(bEnd), narrow(aEnd))
                  : Line(10, 8, narrow(aStart), narrow(bStart), narrow(aEnd), narrow(bEnd));
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(painted, expected);
}

INSTANTIATE_TEST_SUITE_P(
    TImageCanvas, ImageCanvasFarLine,
    ::testing::Values(FarLineRow{"halfSlopeRightAndDown", false, 1, 1, 1, 2, 0},
                      FarLineRow{"halfSlopeLeftAndUp", false, -1, -1, 1, 2, 0},
                      FarLineRow{"threeSeventhsRightAndUp", false, 1, -1, 3, 7, 2},
                      FarLineRow{"nearlyDiagonalSteep", true, 1, 1, 999, 1000, -1},
                      FarLineRow{"tinySlopeSteepUpward", true, -1, 1, 1, 1000003, 1},
                      FarLineRow{"twoThirdsSteepLeftward", true, 1, -1, 2, 3, 4}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(ImageCanvas, paintsInThePenColourWithRedInTheColoursLowByte)
{
    const std::pair<TColor, QRgb> rows[] = {
        {clRed, qRgb(255, 0, 0)},       {clBlue, qRgb(0, 0, 255)},
        {clLime, qRgb(0, 255, 0)},      {clPurple, qRgb(128, 0, 128)},
        {clGray, qRgb(128, 128, 128)},  {0x123456, qRgb(0x56, 0x34, 0x12)},
    };
    for (const auto& [color, pixel] : rows) {
        QImage image = WhiteImage(4, 4);
        TImageCanvas canvas(image);
        canvas.SetPenColor(color);
        EXPECT_EQ(canvas.PenColor(), color);
        canvas.DrawLine(2, 2, 2, 2);
        EXPECT_EQ(image.pixel(2, 2), pixel) << std::hex << color;
    }
}

TEST(ImageCanvas, fillsTheImagesPartOfARectangleWithWhiteAndReportsTheImageAsItsClipRectangle)
{
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    TImageCanvas canvas(image);
    const TRect clip = canvas.ClipRect();
    EXPECT_EQ(clip.Left, 0);
    EXPECT_EQ(clip.Top, 0);
    EXPECT_EQ(clip.Right, 10);
    EXPECT_EQ(clip.Bottom, 8);

    canvas.FillRect({7, -3, 20, 2}); // columns 7 to 9, rows 0 and 1
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(image.pixel(x, y) == White, x >= 7 && y < 2) << x << ", " << y;

    canvas.FillRect(clip);
    EXPECT_EQ(PaintedPixels(image), Pixels{});
}

// One canvas a redraw, as the windows make them: a copy taken between two redraws keeps the first.
TEST(ImageCanvas, leavesACopyOfTheImageTakenBetweenTwoRedrawsAsItWas)
{
    QImage image = WhiteImage(10, 8);
    {
        TImageCanvas canvas(image);
        canvas.SetPenColor(clRed);
        canvas.DrawLine(0, 0, 3, 0);
    }
    const QImage shown = image; // shares the pixels, as a picture widget's copy does
    TImageCanvas canvas(image);
    canvas.SetPenColor(clRed);
    canvas.DrawLine(3, 0, 3, 3);
    canvas.FillRect({0, 0, 2, 2});
    EXPECT_EQ(PaintedPixels(shown), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(PaintedPixels(image), (Pixels{{2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}));
}

// Lines that cross, in turns of two colours: each pixel must show the colour of the last line
// over it, and a fill or the canvas's end changes nothing of what was drawn before.
TEST(ImageCanvas, drawsEachLineWhenGivenInTheOrderGivenBeforeAFillAndAtItsEnd)
{
    const int size = 40;
    QImage expected = WhiteImage(size, size);
    QRgb* const pixels = reinterpret_cast<QRgb*>(expected.bits());
    const qsizetype stride = expected.bytesPerLine() / qsizetype{sizeof(QRgb)};
    QImage image = WhiteImage(size, size);
    {
        TImageCanvas canvas(image);
        for (int i = 0; i < 1000; ++i) {
            const bool red = i % 2 == 0;
            const int x0 = (i * 7) % size, y0 = (i * 13) % size;
            const int x1 = (i * 29 + 3) % size, y1 = (i * 31 + 5) % size;
            canvas.SetPenColor(red ? clRed : clBlue);
            canvas.DrawLine(x0, y0, x1, y1);
            DrawPixelLine(pixels, stride, size, size, red ? qRgb(255, 0, 0) : qRgb(0, 0, 255), x0,
                          y0, x1, y1);
        }
        EXPECT_EQ(image, expected) << "as given";

        canvas.SetPenColor(clRed);
        canvas.DrawLine(0, 0, size - 1, 0);
        canvas.FillRect({0, 1, size, size});
        expected.fill(White);
        for (int x = 0; x < size; ++x)
            expected.setPixel(x, 0, qRgb(255, 0, 0));
        EXPECT_EQ(image, expected) << "on FillRect, which comes after the line";

        canvas.DrawLine(0, 5, 0, 9);
    }
    for (int y = 5; y <= 9; ++y)
        expected.setPixel(0, y, qRgb(255, 0, 0));
    EXPECT_EQ(image, expected) << "at the canvas's end";
}

// The three anchors at the start, the middle and the end of one text paint the same pixels,
// all inside the box the font measures, each a blend from white to the pen's colour, the
// strokes' cores the colour itself.
TEST(ImageCanvas, paintsTextInsideItsMeasuredBoxInThePensColourFromEachAnchor)
{
    const std::string words = "line of sight";
    const int size = 13, x = 20, baseline = 30;
    const TTextExtent extent = PictureTextExtent(words, size);
    std::vector<QImage> pictures;
    for (const auto& [anchor, at] : {std::pair{anchorStart, x},
                                    std::pair{anchorMiddle, x + extent.Advance / 2},
                                    std::pair{anchorEnd, x + extent.Advance}}) {
        QImage image = WhiteImage(160, 50);
        TImageCanvas canvas(image);
        canvas.SetPenColor(clBlue);
        canvas.DrawText(at, baseline, words, anchor, size);
        pictures.push_back(image);
    }
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_EQ(pictures[2], pictures[0]);

    const QImage& image = pictures[0];
    int painted = 0, full = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column) {
            const QRgb p = image.pixel(column, row);
            if (p == White)
                continue;
            ++painted;
            full += p == qRgb(0, 0, 255) ? 1 : 0;
            EXPECT_TRUE(column >= x + extent.Box.Left && column < x + extent.Box.Right &&
                        row >= baseline + extent.Box.Top && row < baseline + extent.Box.Bottom)
                << column << ", " << row;
            EXPECT_TRUE(qBlue(p) == 255 && qRed(p) == qGreen(p)) << column << ", " << row;
        }
    EXPECT_GT(painted, 30);
    EXPECT_GT(full, 10);
    EXPECT_GT(extent.Advance, 5 * size / 2) << "thirteen letters and spaces";
    EXPECT_LT(extent.Advance, 13 * size);
}

// A text goes over the lines given before it.
TEST(ImageCanvas, paintsTextOverTheLinesGivenBeforeIt)
{
    QImage alone = WhiteImage(60, 30);
    {
        TImageCanvas canvas(alone);
        canvas.SetPenColor(clRed);
        canvas.DrawText(5, 20, "H", anchorStart, 20);
    }
    QImage image = WhiteImage(60, 30);
    {
        TImageCanvas canvas(image);
        canvas.SetPenColor(clBlue);
        for (int row = 0; row < 30; ++row)
            canvas.DrawLine(0, row, 59, row);
        canvas.SetPenColor(clRed);
        canvas.DrawText(5, 20, "H", anchorStart, 20);
    }
    int covered = 0;
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 60; ++column)
            if (alone.pixel(column, row) == qRgb(255, 0, 0)) {
                ++covered;
                EXPECT_EQ(image.pixel(column, row), qRgb(255, 0, 0)) << column << ", " << row;
            }
    EXPECT_GT(covered, 20);
}

TEST(ImageCanvas, leavesACopyOfTheImageTakenBeforeTheCanvasWasMadeAsItWas)
{
    QImage image = WhiteImage(10, 8);
    const QImage earlier = image;
    TImageCanvas canvas(image);
    canvas.SetPenColor(clRed);
    canvas.DrawLine(0, 0, 3, 0);
    EXPECT_EQ(PaintedPixels(earlier), Pixels{});
    EXPECT_EQ(PaintedPixels(image), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST(ImageCanvas, takesAnImageOfAnotherFormatAsThirtyTwoBitPixels)
{
    QImage image(5, 5, QImage::Format_RGB888);
    image.fill(White);
    TImageCanvas canvas(image);
    canvas.SetPenColor(clBlue);
    canvas.DrawLine(0, 0, 4, 0);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(PaintedPixels(image), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 255));
}

// The page draws with the pixel canvas on bytes R, G, B, A; the desktop through the image canvas.
// Every figure, seen from within and from outside, must give the two the same picture.
TEST(ImageCanvas, paintsEveryScenePixelForPixelAsThePixelCanvasInTheBrowsersByteOrder)
{
    for (int index = 0; index < FigureCount; ++index)
        for (const bool observer : {false, true}) {
            const TSceneValues values = *FigurePreset(index);
            QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
            std::vector<TPixel> rgba(std::size_t{PictureSize} * PictureSize);
            TImageCanvas desktop(image);
            TPixelCanvas page(rgba.data(), PictureSize, PictureSize, PictureSize, pixelRgbaBytes);
            for (TCanvas* canvas : {static_cast<TCanvas*>(&desktop), static_cast<TCanvas*>(&page)}) {
                if (observer) // without words, which the page's canvas has not
                    RenderObserverScene(*canvas, PictureSize, PictureSize, index, values,
                                        viewPerspective,
                                        ObserverStart(index, values, viewPerspective),
                                        {.Labels = false});
                else
                    RenderScene(*canvas, PictureSize, PictureSize, index, values);
            }
            int differing = 0, coloured = 0;
            for (int y = 0; y < PictureSize; ++y)
                for (int x = 0; x < PictureSize; ++x) {
                    const QRgb shown = image.pixel(x, y);
                    const TPixel byBytes = rgba[std::size_t(y) * PictureSize + std::size_t(x)];
                    const TColor colour = TColor(qRed(shown)) | TColor(qGreen(shown)) << 8 |
                                          TColor(qBlue(shown)) << 16;
                    differing += PixelOf(colour, pixelRgbaBytes) != byBytes ? 1 : 0;
                    coloured += shown != White ? 1 : 0;
                }
            EXPECT_EQ(differing, 0) << FigureAt(index)->Name << (observer ? ", observer" : "");
            EXPECT_GT(coloured, 500) << FigureAt(index)->Name << (observer ? ", observer" : "");
        }
}

} // namespace
} // namespace vexilo
