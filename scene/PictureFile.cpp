#include "PictureFile.h"

#include "Exceptions.h"
#include "ImageCanvas.h"
#include "PngEncoding.h"
#include "SvgCanvas.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <string_view>

namespace vexilo {

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

std::string Quoted(const QString& text) { return Quoted(QDir::toNativeSeparators(text).toStdString()); }

std::optional<TPictureKind> PictureKindOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return TPictureKind::Png;
    if (suffix == QLatin1String("svg"))
        return TPictureKind::Svg;
    return std::nullopt;
}

std::string UnknownKindMessage(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return "The file name " + Quoted(fileName) + " has no extension: use .png or .svg";
    return "Unknown picture type " + Quoted(QStringLiteral(".") + suffix) + " of " +
           Quoted(fileName) + ": use .png or .svg";
}

void WritePicture(const QString& fileName, int figureIndex, const TSceneValues& values)
{
    const auto kind = PictureKindOf(fileName);
    if (!kind)
        throw Exception(UnknownKindMessage(fileName));
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    if (!folder.isDir())
        throw Exception("Cannot write " + Quoted(fileName) + ": the folder " +
                        Quoted(folder.filePath()) + " does not exist");
    if (!folder.isWritable())
        throw Exception("Cannot write " + Quoted(fileName) + ": the folder " +
                        Quoted(folder.filePath()) + " is not writable");

    // The whole picture is made before the file is opened, so a drawing error touches no file.
    QByteArray data;
    if (*kind == TPictureKind::Png) {
        QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
        ImageCanvas canvas(image);
        RenderScene(canvas, PictureSize, PictureSize, figureIndex, values);
        data = EncodePng(image);
    } else {
        SvgCanvas canvas(PictureSize, PictureSize);
        RenderScene(canvas, PictureSize, PictureSize, figureIndex, values);
        data = QByteArray::fromStdString(canvas.ToSvg());
    }

    // A temporary file in the same folder, renamed over fileName only once it is complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception("Cannot write " + Quoted(fileName) + ": " +
                        file.errorString().toStdString());
    if (file.write(data) != data.size() || !file.commit())
        throw Exception("Cannot write " + Quoted(fileName) + ": " +
                        file.errorString().toStdString());
}

} // namespace vexilo
