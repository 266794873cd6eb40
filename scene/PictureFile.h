#pragma once

#include "Canvas.h"
#include "PictureKind.h"
#include "SceneRendering.h"
#include "SceneValues.h"
#include "WholeFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <string_view>

namespace vexilo {

// A picture made in memory: the bytes of its file, and whether any line of the figure lands in
// it (a figure seen from inside, or from behind the eye, may leave the picture blank).
struct TPicture {
    QByteArray Data;
    bool ShowsFigure = false;

    std::string_view Bytes() const
    {
        return {Data.constData(), static_cast<std::size_t>(Data.size())};
    }
};

// Renders the figure onto a picture of size x size pixels: a PNG of the picture itself, or an
// SVG of its lines in the same pixel coordinates; no figure (nullptr) leaves it white. The view
// is the same at every size. Errors of the drawing pass on unchanged.
TPicture MakePicture(TPictureKind kind, int size, const TFigure* figure, const TSceneValues& values,
                     TViewProjection projection = viewPerspective);
// One of the five by its index, -1 for none.
TPicture MakePicture(TPictureKind kind, int size, int figureIndex, const TSceneValues& values,
                     TViewProjection projection = viewPerspective);
// The same for any drawing: it is handed the canvas and its width and height.
using TPictureDrawing = std::function<void(TCanvas& canvas, int width, int height)>;
TPicture MakePicture(TPictureKind kind, int size, const TPictureDrawing& draw);
TPicture MakePicture(TPictureKind kind, int width, int height, const TPictureDrawing& draw);

// The picture itself that MakePicture encodes as PNG, and whether the figure lands in it. A
// spare picture no longer wanted, of the same size, is drawn over instead of a new one, so that
// a run of frames takes no new memory for each.
struct TDrawnImage {
    QImage Image; // Format_RGB32
    bool ShowsFigure = false;
};
TDrawnImage DrawImage(int width, int height, const TPictureDrawing& draw, QImage spare = {});

// The bytes of a PNG file of the image, on a palette where its colours fit one. Raises
// Exception when Qt cannot encode it.
QByteArray EncodePng(const QImage& image);

// The window's Save Picture As: the picture at the window's size, PNG or SVG by the extension,
// written as WriteFileWhole writes. Raises Exception for an unknown extension or a failed write
// and passes a rendering error on unchanged, leaving the file untouched.
void WritePicture(const QString& fileName, const TFigure* figure, const TSceneValues& values,
                  TViewProjection projection = viewPerspective);
void WritePicture(const QString& fileName, int figureIndex, const TSceneValues& values,
                  TViewProjection projection = viewPerspective);

} // namespace vexilo
