#pragma once

#include "PixelCanvas.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vexilo {

// A picture's pixels as an animation's frame is made of them: opaque words 0xAARRGGBB, as Qt's
// images hold them (pixelArgbWord), row by row.
struct TFramePixels {
    const TPixel* Pixels = nullptr;
    int Width = 0, Height = 0;
    std::ptrdiff_t Stride = 0; // pixels from one row to the next

    const TPixel* Row(int y) const { return Pixels + y * Stride; }
};

// The colours of an animation's pictures, in the order they first appear in its first frame.
// Line drawings have a few: the white of the picture and the pens' colours.
class TGifPalette {
public:
    // Raises Exception for a picture of more colours than a GIF palette holds.
    explicit TGifPalette(const TFramePixels& firstFrame);
    const std::vector<TPixel>& Colours() const { return Known; }

private:
    std::vector<TPixel> Known;
};

// A rectangle of a picture's pixels.
struct TPixelRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const TPixelRect&) const = default;
};
// The rectangle of the picture that differs from the one before; empty where none does.
TPixelRect ChangedRect(const TFramePixels& now, const TFramePixels& before);

// The parts of an animated GIF of width x height pixels, each as its bytes: the start, with the
// palette and the note that the animation loops for ever; one frame, with its delay and only
// what changed from the frame before (nullptr for the first), in the palette or, for a frame
// that brings new colours, a palette of its own; and the end. The frames of one animation may
// be encoded at once on several threads. Raises Exception where giflib fails.
std::string GifStart(int width, int height, const TGifPalette& palette);
std::string GifFrame(const TFramePixels& frame, const TFramePixels* before,
                     const TGifPalette& palette, int delayCentiseconds);
std::string GifEnd();

} // namespace vexilo
