/*
 * Draws the same random lines and white fills through a canvas that counts line pixels and through
 * a real pixel canvas, then compares the two counts over many rectangles. The pixel buffer,
 * scanned by brute force, is the reference for the counts.
 */
#include "LinePixels.h"

#include "PixelCanvas.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vexilo {
namespace {

constexpr int Width = 90, Height = 70;

// The same lines drawn on a picture by the picture's own canvas; a rectangle's painted pixels
// counted one by one.
struct TPicture {
    std::vector<TPixel> Pixels = std::vector<TPixel>(Width * Height, 0);
    // Holds a pointer into Pixels, so Pixels must be declared, and thus initialised, first.
    TPixelCanvas Canvas{Pixels.data(), Width, Height, Width, pixelArgbWord};

    std::int64_t PaintedIn(const TRect& r)
    {
        const TPixel white = PixelOf(clWhite, pixelArgbWord);
        std::int64_t painted = 0;
        // Right and Bottom are exclusive and the rectangle is clipped to the picture: Left -10 and
        // Right 5 count columns 0 to 4, and one wholly outside counts 0.
        for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, Height); ++y)
            for (int x = std::max(r.Left, 0); x < std::min(r.Right, Width); ++x)
                painted += Pixels[std::size_t(y * Width + x)] != white ? 1 : 0;
        return painted;
    }
};

TEST(LinePixels, countInEveryRectangleThePixelsThatThePicturesCanvasPaints)
{
    std::mt19937 random(29);
    // Reaches 40 past each side, so that lines and rectangles also cross the edges or miss the
    // picture.
    std::uniform_int_distribution<int> across(-40, Width + 40), down(-40, Height + 40);
    testing_support::RecordingCanvas inner(Width, Height);
    TLinePixelsCanvas noting(inner, Width, Height);
    TPicture picture;
    noting.FillRect({0, 0, Width, Height});
    picture.Canvas.FillRect({0, 0, Width, Height});
    picture.Canvas.SetPenColor(clBlue);
    for (int k = 0; k < 40; ++k) {
        const int x0 = across(random), y0 = down(random), x1 = across(random), y1 = down(random);
        noting.DrawLine(x0, y0, x1, y1);
        picture.Canvas.DrawLine(x0, y0, x1, y1);
    }
    // A fill clears what it covers, on the picture as in the count.
    noting.FillRect({10, 5, 40, 30});
    picture.Canvas.FillRect({10, 5, 40, 30});
    EXPECT_EQ(inner.Lines.size(), 40u); // every line passed on
    ASSERT_EQ(inner.Fills.size(), 2u);

    const TLinePixels pixels = noting.TakePixels();
    EXPECT_EQ(pixels.In({0, 0, Width, Height}), picture.PaintedIn({0, 0, Width, Height}));
    EXPECT_EQ(pixels.In({10, 5, 40, 30}), 0);
    for (int k = 0; k < 500; ++k) {
        TRect r{across(random), down(random), across(random), down(random)};
        // The corners come in random order; equal sides stay and make an empty rectangle, which
        // must count 0.
        if (r.Left > r.Right)
            std::swap(r.Left, r.Right);
        if (r.Top > r.Bottom)
            std::swap(r.Top, r.Bottom);
        EXPECT_EQ(pixels.In(r), picture.PaintedIn(r))
            << r.Left << ", " << r.Top << " to " << r.Right << ", " << r.Bottom;
    }
}

} // namespace
} // namespace vexilo
