#pragma once

#include "Exceptions.h"
#include "PictureFile.h"

#include <cstdint>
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

// How an animation's frames are shared out: the threads that draw and encode them, and how many
// frames past those written they may have begun. Each frame in hand holds its picture, 4 bytes a
// pixel, and so does the last one written, which the next is compared against; each worker holds
// the palette indices of the frame it encodes, 1 byte a pixel.
struct TFrameWorkers {
    int Workers = 1;
    int FramesAhead = 1;
};
// A worker for each CPU and frame while the budget holds a frame in hand for each; frames in
// hand two a worker (enough to keep each busy), fewer where the budget ends, and one at least
// however large the picture.
TFrameWorkers FrameWorkers(int cpus, int frameCount, int width, int height,
                           std::int64_t budgetBytes);

// The memory that an export's pictures may take: at 2000 pixels ten workers and eleven frames in
// hand, at 4096 two and two; with the program's own, an export stays within 300 MB.
inline constexpr std::int64_t PicturesBudget = std::int64_t{224} << 20;

// Writes the animation as a GIF that loops for ever, each frame drawn as DrawImage draws a
// picture. The frames are drawn and encoded on the CPUs that the calling thread may run on,
// within PicturesBudget, and written in their order, each once the frames before it are. An
// error of a frame's drawing passes on unchanged, the first frame's first; a cancel raises
// EWriteCancelled. Returns whether the figure lands in any frame.
bool WriteGifAnimation(const TAnimation& animation, const TFileWrite& write,
                       const TAnimationProgress& progress = {});

} // namespace vexilo
