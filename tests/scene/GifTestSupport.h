/*
 * Decodes a GIF held in memory into full pictures, so that tests can compare what a viewer would
 * show. DecodeGif feeds giflib through a small read cursor, paints the frames in order on one
 * running picture and keeps a copy after each. On bytes that giflib rejects, Read stays false and
 * Frames stays empty.
 */
#pragma once

#include <QByteArray>
#include <QImage>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vexilo::testing_support {

// An animated GIF read back with giflib's decoder, each frame laid over the one before as a
// viewer shows it.
struct DecodedGif {
    bool Read = false;
    std::vector<QImage> Frames;
    // Same length and order as Frames.
    std::vector<int> DelaysCentiseconds;
    bool LoopsForEver = false;
    bool OneGlobalPalette = true; // no frame brings a palette of its own
};

inline DecodedGif DecodeGif(const QByteArray& data)
{
    struct Source {
        const QByteArray* Data;
        qsizetype At = 0;
    } source{&data};
    // giflib takes a plain function pointer, so the lambda captures nothing and finds its cursor
    // through UserData. At the end of the data it hands over fewer bytes than asked, which giflib
    // takes as a read error.
    const InputFunc read = [](GifFileType* gif, GifByteType* out, int length) {
        auto* from = static_cast<Source*>(gif->UserData);
        const auto taken = std::min<qsizetype>(length, from->Data->size() - from->At);
        std::memcpy(out, from->Data->constData() + from->At, static_cast<std::size_t>(taken));
        from->At += taken;
        return static_cast<int>(taken);
    };
    DecodedGif decoded;
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read, &error);
    if (gif == nullptr)
        return decoded;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        decoded.Read = true;
        QImage shown(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
        shown.fill(Qt::black);
        for (int k = 0; k < gif->ImageCount; ++k) {
            const SavedImage& image = gif->SavedImages[k];
            // The looping mark spans two blocks, the application's name and then its data, so
            // neighbours are read in pairs. Data bytes 1, 0, 0 mean a repeat count of 0, which is
            // for ever; 1, 5, 0 would be a count of five.
            for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
                const ExtensionBlock& block = image.ExtensionBlocks[e];
                const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                    std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
                    next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
                    decoded.LoopsForEver = true;
            }
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(gif, k, &control);
            decoded.DelaysCentiseconds.push_back(control.DelayTime);
            const GifImageDesc& desc = image.ImageDesc;
            decoded.OneGlobalPalette = decoded.OneGlobalPalette && desc.ColorMap == nullptr;
            const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
            for (int y = 0; y < desc.Height; ++y)
                for (int x = 0; x < desc.Width; ++x) {
                    const int index = image.RasterBits[y * desc.Width + x];
                    // Transparent pixels keep what the earlier frames left there. Where a frame
                    // names no transparent index giflib gives -1, which no pixel's index equals.
                    if (index == control.TransparentColor)
                        continue;
                    const GifColorType colour = map->Colors[index];
                    shown.setPixel(desc.Left + x, desc.Top + y,
                                   qRgb(colour.Red, colour.Green, colour.Blue));
                }
            decoded.Frames.push_back(shown.copy());
        }
    }
    // Frees the saved images too, so their pixels must be copied out before this.
    DGifCloseFile(gif, &error);
    return decoded;
}

} // namespace vexilo::testing_support
