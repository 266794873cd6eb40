#pragma once

#include "Exceptions.h"
#include "PictureFile.h"

#include <functional>
#include <vector>

namespace vexilo {

// Draws one frame of an animation onto a canvas of width x height pixels.
using TFrameDrawing = std::function<void(int frame, TCanvas& canvas, int width, int height)>;

// An animation of width x height pixels, frame k showing for DelaysCentiseconds[k]. Each thread
// that draws frames makes a drawing of its own, so that what a drawing keeps between frames
// is never shared; MakeDrawing is called from several threads at once.
struct TAnimation {
    int Width = PictureSize;
    int Height = PictureSize;
    std::vector<int> DelaysCentiseconds;
    std::function<TFrameDrawing()> MakeDrawing;
};

// Told how many frames are written so far; returning false stops the writing.
using TAnimationProgress = std::function<bool(int framesWritten)>;

// The writing was stopped by its progress.
class EWriteCancelled : public Exception {
public:
    EWriteCancelled() : Exception("The writing was cancelled") {}
};

// Writes the animation as a GIF that loops for ever, each frame drawn as DrawImage draws a
// picture. The frames are drawn and encoded on every core and written in their order, each once
// the frames before it are. An error of a frame's drawing passes on unchanged, the first frame's
// first; a cancel raises EWriteCancelled. Returns whether the figure lands in any frame.
bool WriteGifAnimation(const TAnimation& animation, const TFileWrite& write,
                       const TAnimationProgress& progress = {});

} // namespace vexilo
