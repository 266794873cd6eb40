#include "SegmentMark.h"

#include "PixelCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vexilo {
namespace {

constexpr int Size = 60;
constexpr TPixel White = PixelOf(clWhite, pixelArgbWord);
constexpr TPixel Orange = PixelOf(clSegmentMark, pixelArgbWord);

struct TMarked {
    std::vector<TPixel> Pixels = std::vector<TPixel>(Size * Size, White);
    TColor PenAfter = 0;

    bool At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Size + x)] == Orange; }
};

TMarked Marked(const TDrawnLine& line, double scale)
{
    TMarked marked;
    TPixelCanvas canvas(marked.Pixels.data(), Size, Size, Size, pixelArgbWord);
    canvas.SetPenColor(clRed);
    DrawSegmentMark(canvas, line, scale);
    marked.PenAfter = canvas.PenColor();
    return marked;
}

// Whether every pixel whose centre lies from a point within a range of distances is orange.
bool AllOrangeWithin(const TMarked& m, int x, int y, double from, double to)
{
    for (int row = 0; row < Size; ++row)
        for (int column = 0; column < Size; ++column) {
            const double d = std::hypot(column - x, row - y);
            if (d >= from && d <= to && !m.At(column, row))
                return false;
        }
    return true;
}

TEST(SegmentMark, coversTheLineWithABandAsWideAsTheWindowsMarkAndRingsItsEnds)
{
    struct Row {
        const char* Name;
        double Scale;
        int HalfBand;    // rows either side of a level line that the band covers
        double Ring;     // the rings' radius
    };
    const Row rows[] = {{"on the window's pixels", 1, 1, 4}, {"on twice as many", 2, 3, 8}};
    for (const Row& row : rows) {
        // A level line from (15, 30) to (45, 30).
        const TMarked m = Marked({0, 0, 0, 0, 15, 30, 45, 30}, row.Scale);
        EXPECT_EQ(m.PenAfter, clRed) << row.Name;
        for (int x = 15; x <= 45; ++x) {
            EXPECT_TRUE(m.At(x, 30)) << row.Name << " on the line at " << x;
            // The band, a row more below where it is even: 6 rows run from 28 to 33.
            EXPECT_TRUE(m.At(x, 30 - row.HalfBand + (row.Scale == 2 ? 1 : 0))) << row.Name << x;
            EXPECT_TRUE(m.At(x, 30 + row.HalfBand - (row.Scale == 2 ? 1 : 0))) << row.Name << x;
        }
        // Away from the ends only the band: the middle of the line has nothing above the band.
        EXPECT_FALSE(m.At(30, 30 - row.HalfBand - 1)) << row.Name;
        EXPECT_FALSE(m.At(30, 30 + row.HalfBand + 1)) << row.Name;
        // A ring round each end: orange all round at its radius, none in the gap inside it
        // beyond the band's round end.
        for (const int x : {15, 45}) {
            EXPECT_TRUE(AllOrangeWithin(m, x, 30, row.Ring - 0.5, row.Ring + 0.5))
                << row.Name << " ring at " << x;
            EXPECT_FALSE(m.At(x, 30 + static_cast<int>(row.Ring) - 2)) << row.Name << " gap";
        }
    }
}

TEST(SegmentMark, aSteepLineIsWidenedAcrossItAndAPointIsAMarkToo)
{
    const TMarked steep = Marked({0, 0, 0, 0, 30, 10, 32, 50}, 1);
    EXPECT_TRUE(steep.At(30, 30) || steep.At(31, 30));
    // Across a steep line the band is three columns wide, wherever the line stands.
    int across = 0;
    for (int x = 20; x < 40; ++x)
        across += steep.At(x, 30) ? 1 : 0;
    EXPECT_EQ(across, 3);

    const TMarked point = Marked({0, 0, 0, 0, 30, 30, 30, 30}, 1);
    EXPECT_TRUE(point.At(30, 30));
    EXPECT_TRUE(AllOrangeWithin(point, 30, 30, 3.5, 4.5));
}

TEST(SegmentMark, growsWithAnExportLargerThanTheWindowsPicture)
{
    EXPECT_EQ(MarkScaleOf(394), 1.0);
    EXPECT_EQ(MarkScaleOf(100), 1.0); // never thinner than the window's
    EXPECT_EQ(MarkScaleOf(788), 2.0);
}

} // namespace
} // namespace vexilo
