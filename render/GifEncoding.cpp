#include "GifEncoding.h"

#include "Exceptions.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace vexilo {

namespace {

constexpr std::size_t GifPaletteSize = 256;

[[noreturn]] void CannotEncode(int error)
{
    throw Exception(std::string("Cannot encode the animation as GIF: ") + GifErrorString(error));
}

// The colours a frame's pixels are written in, and each pixel's place among them. A colour met
// is most often the one met just before, along a line or across white.
class TColourIndex {
public:
    explicit TColourIndex(const std::vector<TPixel>& colours) : Colours(colours) {}

    // The colour's place, added at the end if it is new; false once the palette is full.
    bool Find(TPixel colour, GifByteType& index)
    {
        if (!Colours.empty() && Colours[Last] == colour) {
            index = static_cast<GifByteType>(Last);
            return true;
        }
        auto found = std::find(Colours.begin(), Colours.end(), colour);
        if (found == Colours.end()) {
            if (Colours.size() == GifPaletteSize)
                return false;
            found = Colours.insert(Colours.end(), colour);
        }
        Last = static_cast<std::size_t>(found - Colours.begin());
        index = static_cast<GifByteType>(Last);
        return true;
    }
    const std::vector<TPixel>& All() const { return Colours; }

private:
    std::vector<TPixel> Colours;
    std::size_t Last = 0;
};

using TColourMap = std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)>;

// A GIF palette has a power of two of colours, at least two.
TColourMap ColourMapOf(const std::vector<TPixel>& colours)
{
    const int size = 1 << GifBitSize(static_cast<int>(std::max<std::size_t>(colours.size(), 2)));
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t k = 0; k < colours.size(); ++k)
        entries[k] = {static_cast<GifByteType>(colours[k] >> 16 & 0xFF),
                      static_cast<GifByteType>(colours[k] >> 8 & 0xFF),
                      static_cast<GifByteType>(colours[k] & 0xFF)};
    TColourMap map(GifMakeMapObject(size, entries.data()), &GifFreeMapObject);
    if (!map)
        CannotEncode(E_GIF_ERR_NOT_ENOUGH_MEM);
    return map;
}

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes),
                                                     static_cast<std::size_t>(length));
    return length;
}

// giflib writes a file from its start: the screen and its palette come first. The parts of the
// file are what it writes after that, taken as they come.
class TGifStream {
public:
    TGifStream(int width, int height, const TGifPalette& palette)
    {
        int error = 0;
        File = EGifOpen(&Bytes, AppendBytes, &error);
        if (File == nullptr)
            CannotEncode(error);
        EGifSetGifVersion(File, true);
        const TColourMap map = ColourMapOf(palette.Colours());
        Check(EGifPutScreenDesc(File, width, height, map->BitsPerPixel, 0, map.get()));
    }
    ~TGifStream()
    {
        int ignored = 0;
        EGifCloseFile(File, &ignored);
    }
    TGifStream(const TGifStream&) = delete;
    TGifStream& operator=(const TGifStream&) = delete;

    void Check(int result) const
    {
        if (result == GIF_ERROR)
            CannotEncode(File->Error);
    }
    std::string Take() { return std::exchange(Bytes, {}); }

    GifFileType* File = nullptr;

private:
    std::string Bytes;
};

void PutDelay(TGifStream& gif, int delayCentiseconds)
{
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT; // the next frame draws over this one
    control.DelayTime = delayCentiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    gif.Check(EGifPutExtension(gif.File, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                               extension));
}

// The rectangle's pixels as places among the colours; false when they do not fit a palette.
// Every pixel is written, also one that is as before: for lines that move, leaving such pixels
// to show through makes a larger file, since the lines the frame before had must then be
// written out as white.
bool IndexPixels(const TFramePixels& frame, const TPixelRect& rect, TColourIndex& colours,
                 std::vector<GifByteType>& pixels)
{
    pixels.resize(static_cast<std::size_t>(rect.Width) * static_cast<std::size_t>(rect.Height));
    GifByteType* out = pixels.data();
    for (int y = rect.Y; y < rect.Y + rect.Height; ++y) {
        const TPixel* row = frame.Row(y) + rect.X;
        for (int x = 0; x < rect.Width; ++x)
            if (!colours.Find(row[x], *out++))
                return false;
    }
    return true;
}

} // namespace

TGifPalette::TGifPalette(const TFramePixels& firstFrame)
{
    TColourIndex colours({});
    std::vector<GifByteType> pixels;
    if (!IndexPixels(firstFrame, {0, 0, firstFrame.Width, firstFrame.Height}, colours, pixels))
        throw Exception("Cannot encode the animation as GIF: its picture has more than 256 colours");
    Known = colours.All();
}

TPixelRect ChangedRect(const TFramePixels& now, const TFramePixels& before)
{
    const int width = now.Width;
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(TPixel);
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < now.Height; ++y) {
        const TPixel* a = now.Row(y);
        const TPixel* b = before.Row(y);
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x = 0;
        while (x < left && a[x] == b[x])
            ++x;
        left = x;
        x = width - 1;
        while (x > right && a[x] == b[x])
            --x;
        right = x;
    }
    if (top < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::string GifStart(int width, int height, const TGifPalette& palette)
{
    TGifStream gif(width, height, palette);
    // The application extension that viewers read as the number of loops: 0, for ever.
    static const char Netscape[] = "NETSCAPE2.0";
    const GifByteType loops[] = {1, 0, 0};
    gif.Check(EGifPutExtensionLeader(gif.File, APPLICATION_EXT_FUNC_CODE));
    gif.Check(EGifPutExtensionBlock(gif.File, 11, Netscape));
    gif.Check(EGifPutExtensionBlock(gif.File, 3, loops));
    gif.Check(EGifPutExtensionTrailer(gif.File));
    return gif.Take();
}

std::string GifFrame(const TFramePixels& frame, const TFramePixels* before,
                     const TGifPalette& palette, int delayCentiseconds)
{
    TPixelRect rect = before != nullptr ? ChangedRect(frame, *before)
                                        : TPixelRect{0, 0, frame.Width, frame.Height};
    if (rect.Width == 0)
        rect = {0, 0, 1, 1}; // a frame has a pixel at least, and it shows for its delay
    TColourIndex colours(palette.Colours());
    std::vector<GifByteType> pixels;
    if (!IndexPixels(frame, rect, colours, pixels)) {
        colours = TColourIndex({}); // a palette of the frame's own colours
        if (!IndexPixels(frame, rect, colours, pixels))
            throw Exception(
                "Cannot encode the animation as GIF: a frame has more than 256 colours");
    }
    const bool ownColours = colours.All() != palette.Colours();

    TGifStream gif(frame.Width, frame.Height, palette);
    gif.Take(); // the start, written once for the whole file
    PutDelay(gif, delayCentiseconds);
    const TColourMap own = ColourMapOf(colours.All());
    gif.Check(EGifPutImageDesc(gif.File, rect.X, rect.Y, rect.Width, rect.Height, false,
                               ownColours ? own.get() : nullptr));
    for (int y = 0; y < rect.Height; ++y)
        gif.Check(EGifPutLine(gif.File,
                              pixels.data() + static_cast<std::size_t>(y) *
                                                  static_cast<std::size_t>(rect.Width),
                              rect.Width));
    return gif.Take();
}

std::string GifEnd() { return ";"; }

} // namespace vexilo
