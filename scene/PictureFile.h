#pragma once

#include "Canvas.h"
#include "Exceptions.h"
#include "SceneRendering.h"
#include "SceneValues.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vexilo {

enum class TPictureKind { Png, Svg };

// File names here are the system's bytes, which need not be UTF-8.

// The kind that a file name's extension names, without regard to case.
std::optional<TPictureKind> PictureKindOf(std::string_view fileName);
// Whether a file name's extension names a GIF, without regard to case.
bool NamesGif(std::string_view fileName);
// Why a file name names no kind of picture, in words for the user: the kinds, as ".png or .svg".
std::string UnknownKindMessage(std::string_view fileName,
                               std::string_view kinds = ".png or .svg");
// A text in double quotes.
std::string Quoted(std::string_view text);

// A picture made in memory: the bytes of its file, and whether any line of the figure lands in
// it (a figure seen from inside, or from behind the eye, may leave the picture blank).
struct TPicture {
    QByteArray Data;
    bool ShowsFigure = false;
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

// The picture itself that MakePicture encodes as PNG, and whether the figure lands in it. A
// spare picture no longer wanted, of the same size, is drawn over instead of a new one, so that
// a run of frames takes no new memory for each.
struct TDrawnImage {
    QImage Image; // Format_RGB32
    bool ShowsFigure = false;
};
TDrawnImage DrawImage(int size, const TPictureDrawing& draw, QImage spare = {});

// The bytes of a PNG file of the image, on a palette where its colours fit one. Raises
// Exception when Qt cannot encode it.
QByteArray EncodePng(const QImage& image);

// Writes everything to the open file, or returns the system's error number.
int WriteAll(int fd, std::string_view data);

// Why a file could not be written, naming the file.
class EFileNotWritten : public Exception {
    using Exception::Exception;
};

// A write of a file's content that the system refused, with its error number.
class EWriteFailed : public Exception {
public:
    explicit EWriteFailed(int error) : Exception(std::strerror(error)), Error(error) {}
    int Error;
};

// A file's content, handed to the file as it is made: each call of write appends bytes, and
// raises EWriteFailed where the system refuses them.
using TFileWrite = std::function<void(std::string_view bytes)>;
using TFileContent = std::function<void(const TFileWrite& write)>;

// Writes data to fileName whole or not at all. The name, after its symbolic links, must be a
// regular file or nothing yet; a file is replaced only by a complete one that keeps its
// permissions, and no temporary file stays behind. Raises EFileNotWritten with the reason, the
// system's own where it gives one.
void WriteFileWhole(const std::string& fileName, const QByteArray& data);
// The same for a content made while it is written. An error that the content raises, other
// than a refused write, passes on unchanged, and the file stays as it was.
void WriteFileWhole(const std::string& fileName, const TFileContent& content);

// The window's Save Picture As: the picture at the window's size, PNG or SVG by the extension,
// written as WriteFileWhole writes. Raises Exception for an unknown extension or a failed write
// and passes a rendering error on unchanged, leaving the file untouched.
void WritePicture(const QString& fileName, const TFigure* figure, const TSceneValues& values,
                  TViewProjection projection = viewPerspective);
void WritePicture(const QString& fileName, int figureIndex, const TSceneValues& values,
                  TViewProjection projection = viewPerspective);

} // namespace vexilo
