#include "GifAnimation.h"

#include "GifEncoding.h"

#include <QScopeGuard>

#include <sched.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace vexilo {

namespace {

// The image's pixels as a frame: the frames' images are 32 bits a pixel, as their canvas draws.
TFramePixels FramePixelsOf(const QImage& image)
{
    return {reinterpret_cast<const TPixel*>(image.constBits()), image.width(), image.height(),
            image.bytesPerLine() / qsizetype{sizeof(TPixel)}};
}

// What becomes of one frame: its picture, kept until the next frame is encoded against it,
// then its bytes, kept until they are written.
struct TFrameSlot {
    std::optional<QImage> Image;
    bool Drawn = false;
    bool Done = false; // encoded, or failed
    std::string Bytes;
    std::exception_ptr Error;
};

// The frames shared out among workers that draw and encode them, while the caller writes
// them in order. Each worker takes the next frame; a frame is encoded against the one before
// it, once that one is drawn. The palette is the first frame's.
class TFramePipeline {
public:
    TFramePipeline(const TAnimation& animation, int framesAhead)
        : Animation(animation), Slots(animation.DelaysCentiseconds.size()), Ahead(framesAhead)
    {
    }

    // Draws and encodes frames until none is left, with a drawing of its own.
    void Work();
    // The bytes of frame k once it is done; raises its drawing's error.
    std::string Wait(int k);
    // Frame k is written: what was kept for it and for the frame before goes.
    void Written(int k);
    void Stop();
    bool AnyShowsFigure() const { return ShowsFigure; }

    std::optional<TGifPalette> Palette;

private:
    int Count() const { return static_cast<int>(Slots.size()); }
    TFrameSlot& Slot(int k) { return Slots[static_cast<std::size_t>(k)]; }
    void Encode(int k, const TFrameDrawing& draw, std::unique_lock<std::mutex>& lock);

    const TAnimation& Animation;
    std::vector<TFrameSlot> Slots;
    // The pictures of frames written and compared against, drawn over by later frames: the
    // frames in hand, with the last one written, are all the pictures an export ever has.
    std::vector<QImage> Spare;
    const int Ahead;
    std::mutex Mutex;
    std::condition_variable Changed;
    int Next = 0;
    int WrittenCount = 0;
    int FirstFailed = INT_MAX;
    bool Stopped = false;
    bool ShowsFigure = false;
};

void TFramePipeline::Work()
{
    std::unique_lock lock(Mutex);
    const TFrameDrawing draw = Animation.MakeDrawing();
    for (;;) {
        Changed.wait(lock, [this] {
            return Stopped || Next >= std::min(Count(), FirstFailed) || Next < WrittenCount + Ahead;
        });
        if (Stopped || Next >= std::min(Count(), FirstFailed))
            return;
        const int k = Next++;
        try {
            Encode(k, draw, lock);
        } catch (...) {
            if (!lock.owns_lock())
                lock.lock();
            Slot(k).Error = std::current_exception();
            Slot(k).Done = true;
            Slot(k).Drawn = true;
            FirstFailed = std::min(FirstFailed, k);
            Changed.notify_all();
        }
    }
}

void TFramePipeline::Encode(int k, const TFrameDrawing& draw, std::unique_lock<std::mutex>& lock)
{
    QImage spare;
    if (!Spare.empty()) {
        spare = std::move(Spare.back());
        Spare.pop_back();
    }
    lock.unlock();
    TDrawnImage drawn = DrawImage(
        Animation.Width, Animation.Height,
        [&draw, k](TCanvas& canvas, int width, int height) { draw(k, canvas, width, height); },
        std::move(spare));
    lock.lock();
    ShowsFigure = ShowsFigure || drawn.ShowsFigure;
    Slot(k).Image = drawn.Image;
    Slot(k).Drawn = true;
    if (k == 0)
        Palette.emplace(FramePixelsOf(drawn.Image));
    Changed.notify_all();
    Changed.wait(lock, [this, k] {
        return Stopped || FirstFailed < k || (Palette && (k == 0 || Slot(k - 1).Drawn));
    });
    if (Stopped || FirstFailed < k)
        return;
    const std::optional<QImage> before = k > 0 ? Slot(k - 1).Image : std::nullopt;
    lock.unlock();
    const TFramePixels beforePixels = before ? FramePixelsOf(*before) : TFramePixels{};
    std::string bytes = GifFrame(FramePixelsOf(drawn.Image), before ? &beforePixels : nullptr,
                                 *Palette, Animation.DelaysCentiseconds[static_cast<std::size_t>(k)]);
    lock.lock();
    Slot(k).Bytes = std::move(bytes);
    Slot(k).Done = true;
    Changed.notify_all();
}

std::string TFramePipeline::Wait(int k)
{
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [this, k] { return Slot(k).Done; });
    if (Slot(k).Error)
        std::rethrow_exception(Slot(k).Error);
    return std::exchange(Slot(k).Bytes, {});
}

void TFramePipeline::Written(int k)
{
    const std::lock_guard lock(Mutex);
    if (k > 0 && Slot(k - 1).Image) {
        Spare.push_back(std::move(*Slot(k - 1).Image));
        Slot(k - 1).Image.reset();
    }
    WrittenCount = k + 1;
    Changed.notify_all();
}

void TFramePipeline::Stop()
{
    const std::lock_guard lock(Mutex);
    Stopped = true;
    Changed.notify_all();
}

// The CPUs that the calling thread, and so each thread it starts, may run on.
int AllowedCpus()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return CPU_COUNT(&allowed);
    return static_cast<int>(std::thread::hardware_concurrency()); // more CPUs than the set holds
}

} // namespace

TFrameWorkers FrameWorkers(int cpus, int frameCount, int width, int height,
                           std::int64_t budgetBytes)
{
    const std::int64_t pixels = std::max(std::int64_t{width} * height, std::int64_t{1});
    const std::int64_t picture = 4 * pixels, indices = pixels;
    // w workers with a frame in hand each, and the last one written: w + 1 pictures, w indices.
    const std::int64_t workers =
        std::clamp<std::int64_t>((budgetBytes - picture) / (picture + indices), 1,
                                 std::max(std::min(cpus, frameCount), 1));
    const std::int64_t ahead = (budgetBytes - workers * indices) / picture - 1;
    return {static_cast<int>(workers),
            static_cast<int>(std::clamp<std::int64_t>(ahead, 1, 2 * workers))};
}

bool WriteGifAnimation(const TAnimation& animation, const TFileWrite& write,
                       const TAnimationProgress& progress)
{
    const int count = static_cast<int>(animation.DelaysCentiseconds.size());
    const TFrameWorkers share =
        FrameWorkers(AllowedCpus(), count, animation.Width, animation.Height, PicturesBudget);
    TFramePipeline pipeline(animation, share.FramesAhead);
    std::vector<std::thread> threads;
    const auto joined = qScopeGuard([&] {
        pipeline.Stop();
        for (std::thread& thread : threads)
            thread.join();
    });
    for (int k = 0; k < share.Workers; ++k)
        threads.emplace_back([&pipeline] { pipeline.Work(); });

    for (int k = 0; k < count; ++k) {
        const std::string frame = pipeline.Wait(k);
        if (k == 0)
            write(GifStart(animation.Width, animation.Height, *pipeline.Palette));
        write(frame);
        pipeline.Written(k);
        if (progress && !progress(k + 1))
            throw EWriteCancelled();
    }
    write(GifEnd());
    return pipeline.AnyShowsFigure();
}

} // namespace vexilo
