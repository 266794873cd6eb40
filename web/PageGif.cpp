// Save Animation in the page: the rotation's frames drawn one at a time and encoded as the
// export encodes them, each against the one before, in the first frame's palette.

#include "ErrorDialog.h"
#include "GifEncoding.h"
#include "PageState.h"
#include "TurntableFrames.h"
#include "TurntableSteps.h"

#include <emscripten/emscripten.h>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace vexilo;
using namespace vexilo::page;

namespace {

struct TGifWriting {
    const TFigure* Figure = nullptr;
    TViewProjection Projection = viewPerspective;
    int Size = 0;
    std::vector<TTurntableFrame> Frames;
    std::size_t Next = 0;
    std::vector<TPixel> Now, Before;
    std::optional<TGifPalette> Palette;
    std::string Bytes, Failure;
};
TGifWriting Gif;

TFramePixels FrameOf(const std::vector<TPixel>& pixels)
{
    return {pixels.data(), Gif.Size, Gif.Size, Gif.Size};
}

} // namespace

extern "C" {

// Starts the GIF of the rotation from these values at the speeds of the window's fields, for
// as many frames as the export makes when --frames is not given (one full turn), at size x size
// pixels. Returns the number of frames.
EMSCRIPTEN_KEEPALIVE int vexilo_gif_begin(int figure, int azimuth, int elevation, int distance,
                                          int screen, int toCamera, int parallel,
                                          int azimuthSpeed, int elevationSpeed, int size)
{
    const TRotationSpeeds speeds{azimuthSpeed, elevationSpeed};
    Gif = TGifWriting{};
    Gif.Figure = FigureOf(figure);
    Gif.Projection = ProjectionOf(parallel);
    Gif.Size = size;
    Gif.Frames = TurntableFrames({ValuesOf(azimuth, elevation, distance, screen, toCamera), true},
                                 speeds, FullTurnFrameCount(speeds));
    return static_cast<int>(Gif.Frames.size());
}

// Draws and encodes the next frame and returns its bytes, vexilo_gif_length() of them: the
// file's start before the first frame, its end after the last. Null where the drawing or the
// encoding fails, and vexilo_gif_failure() says why, as the export does.
EMSCRIPTEN_KEEPALIVE const char* vexilo_gif_next()
{
    Gif.Bytes.clear();
    if (Gif.Next >= Gif.Frames.size())
        return nullptr;
    std::swap(Gif.Now, Gif.Before);
    Gif.Now.resize(std::size_t(Gif.Size) * std::size_t(Gif.Size));
    std::string told;
    const TErrorDialogHook previous =
        SetErrorDialogHook([&told](const std::string& message) { told = message; });
    try {
        TPixelCanvas canvas(Gif.Now.data(), Gif.Size, Gif.Size, Gif.Size, pixelArgbWord);
        const TTurntableFrame& frame = Gif.Frames[Gif.Next];
        RenderScene(canvas, Gif.Size, Gif.Size, Gif.Figure, frame.Values, Gif.Projection);
        const TFramePixels before = FrameOf(Gif.Before);
        if (!Gif.Palette) {
            Gif.Palette.emplace(FrameOf(Gif.Now));
            Gif.Bytes = GifStart(Gif.Size, Gif.Size, *Gif.Palette);
        }
        Gif.Bytes += GifFrame(FrameOf(Gif.Now), Gif.Next > 0 ? &before : nullptr, *Gif.Palette,
                              frame.DelayCentiseconds);
        if (++Gif.Next == Gif.Frames.size())
            Gif.Bytes += GifEnd();
    } catch (const std::exception& error) {
        Gif.Failure = Failure(told, error);
        Gif.Frames.clear();
    }
    SetErrorDialogHook(previous);
    return Gif.Failure.empty() ? Gif.Bytes.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int vexilo_gif_length() { return static_cast<int>(Gif.Bytes.size()); }
EMSCRIPTEN_KEEPALIVE const char* vexilo_gif_failure() { return Gif.Failure.c_str(); }

} // extern "C"
