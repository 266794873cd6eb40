#include "PixelCanvas.h"

#include "Colors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace vexilo {
namespace {

struct PixelOrderRow {
    const char* Name;
    TColor Color;
    std::array<unsigned char, 4> Bytes; // in memory, for a browser's canvas
    TPixel ArgbWord;                    // as Qt's images read it
};

// The byte order is what a browser's ImageData holds: R, G, B, A, whatever the host's words.
TEST(PixelCanvas, packsEachColourAsTheTwoPixelOrdersKeepIt)
{
    const PixelOrderRow rows[] = {
        {"red", clRed, {255, 0, 0, 255}, 0xFFFF0000u},
        {"lime", clLime, {0, 255, 0, 255}, 0xFF00FF00u},
        {"blue", clBlue, {0, 0, 255, 255}, 0xFF0000FFu},
        {"purple", clPurple, {128, 0, 128, 255}, 0xFF800080u},
        {"someBlueishGrey", 0x604020, {0x20, 0x40, 0x60, 255}, 0xFF204060u},
    };
    for (const PixelOrderRow& row : rows) {
        const TPixel rgba = PixelOf(row.Color, pixelRgbaBytes);
        std::array<unsigned char, 4> bytes{};
        std::memcpy(bytes.data(), &rgba, sizeof rgba);
        EXPECT_EQ(bytes, row.Bytes) << row.Name;
        EXPECT_EQ(PixelOf(row.Color, pixelArgbWord), row.ArgbWord) << row.Name;
    }
}

// Rows wider than the picture (a stride beyond its width) keep their extra pixels untouched by
// lines and by the white fill, and each row starts a stride after the last.
TEST(PixelCanvas, drawsWithinTheWidthOfRowsThatAreLongerThanIt)
{
    const int width = 5, height = 4;
    const std::ptrdiff_t stride = 8;
    const TPixel untouched = 0x12345678u;
    std::vector<TPixel> pixels(static_cast<std::size_t>(stride * height), untouched);
    {
        TPixelCanvas canvas(pixels.data(), width, height, stride, pixelRgbaBytes);
        canvas.FillRect({-10, -10, 100, 100});
        canvas.SetPenColor(clRed);
        canvas.DrawLine(-3, 1, 20, 1);
        canvas.DrawLine(4, -2, 4, 9);
    }
    const TPixel white = PixelOf(clWhite, pixelRgbaBytes);
    const TPixel red = PixelOf(clRed, pixelRgbaBytes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) {
            const TPixel expected = x >= width ? untouched : (y == 1 || x == 4) ? red : white;
            EXPECT_EQ(pixels[static_cast<std::size_t>(y * stride + x)], expected)
                << "(" << x << ", " << y << ")";
        }
}

} // namespace
} // namespace vexilo
