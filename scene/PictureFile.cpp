#include "PictureFile.h"

#include "CoverageCanvas.h"
#include "Exceptions.h"
#include "ImageCanvas.h"
#include "RemovedOnSignal.h"
#include "SceneRendering.h"
#include "SvgCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexilo {

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

namespace {

std::string_view BaseName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}

std::string Lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view Suffix(std::string_view fileName)
{
    const std::string_view base = BaseName(fileName);
    const auto dot = base.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : base.substr(dot + 1);
}

[[noreturn]] void CannotWrite(std::string_view fileName, std::string_view why)
{
    throw EFileNotWritten("Cannot write " + Quoted(fileName) + ": " + std::string(why));
}

[[noreturn]] void CannotWriteForSystemError(std::string_view fileName, int error)
{
    CannotWrite(fileName, std::strerror(error));
}

// The file that the name leads to after its symbolic links, which must be a regular file or
// nothing yet. Follows what the system follows, so a loop or a name too long is refused as the
// system refuses it.
struct TTarget {
    std::string Path;
    std::optional<struct stat> Existing; // the file it replaces
};

TTarget ResolveTarget(const std::string& fileName)
{
    struct stat status {};
    if (stat(fileName.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            CannotWrite(fileName, "it is not a regular file");
        if (faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0)
            CannotWriteForSystemError(fileName, errno);
        struct stat link {};
        if (lstat(fileName.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return {fileName, status};
        // Replace the file the link leads to, beside it, and keep the link.
        const std::unique_ptr<char, decltype(&std::free)> real(realpath(fileName.c_str(), nullptr),
                                                               &std::free);
        if (!real)
            CannotWriteForSystemError(fileName, errno);
        return {real.get(), status};
    }
    const int error = errno;
    if (error != ENOENT)
        CannotWriteForSystemError(fileName, error);
    struct stat link {};
    if (lstat(fileName.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        CannotWrite(fileName, "it is a symbolic link to nothing");
    return {fileName, std::nullopt};
}

// A name beside the target that no file is likely to have. Short enough for the system's limit
// on one name, whatever the target's length.
std::string TemporaryNameBeside(const std::string& target)
{
    const std::string stem(BaseName(target).substr(0, NAME_MAX - 16));
    return FolderOf(target) + "/." + stem + "." +
           QByteArray::number(QRandomGenerator::global()->generate(), 36).toStdString();
}

[[noreturn]] void CannotCreateIn(const std::string& fileName, const std::string& folder, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        CannotWrite(fileName, "the folder " + Quoted(folder) + " does not exist");
    if (error == EACCES)
        CannotWrite(fileName, "the folder " + Quoted(folder) + " is not writable");
    CannotWriteForSystemError(fileName, error);
}

// The file being written, and the name it has so far: none while it is a file without a name,
// which nothing can leave behind.
struct TTemporaryFile {
    int Fd = -1;
    std::string Name;
};

enum TTemporaryKind : std::uint8_t { temporaryUnnamedWherePossible, temporaryNamed };

// A new file in the target's folder, without a name where the file system allows, else under a
// name no other file has, which a signal then removes.
TTemporaryFile CreateTemporaryBeside(const std::string& fileName, const std::string& target,
                                     TTemporaryKind kind, TRemovedOnSignal& cleanup)
{
    const std::string folder = FolderOf(target);
    // Readable, so that where it cannot be named its content is copied into a named one.
    if (kind == temporaryUnnamedWherePossible)
        if (const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666); fd >= 0)
            return {fd, {}};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = TemporaryNameBeside(target);
        cleanup.Name(temporary);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {fd, temporary};
        const int error = errno;
        cleanup.Name({});
        if (error != EEXIST)
            CannotCreateIn(fileName, folder, error);
    }
    CannotWriteForSystemError(fileName, EEXIST);
}

// Gives a complete file without a name a name beside the target, just before it replaces the
// target, so that only a kill in that moment can leave it behind; returns the system's error.
int NameTemporary(TTemporaryFile& file, const std::string& target, TRemovedOnSignal& cleanup)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file.Fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = TemporaryNameBeside(target);
        cleanup.Name(temporary);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            file.Name = std::move(temporary);
            return 0;
        }
        const int error = errno;
        cleanup.Name({});
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// A replaced file keeps its owner, its group and who may read and write it, as far as the
// process may give them: an ordinary user who replaces another's file owns the new one, with the
// usual permissions. The owner goes first, since changing it clears the set-id bits.
int KeepOwnerAndMode(int fd, const struct stat& existing)
{
    if (fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
        (errno != EPERM || (fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0 && errno != EPERM)))
        return errno;
    if (fchmod(fd, existing.st_mode & 07777) != 0 && errno != EPERM)
        return errno;
    return 0;
}

// The temporary file with all of its content, on the disk; returns the system's error. Other
// errors of the content pass on.
int FillTemporary(const TTemporaryFile& file, const TTarget& target, const TFileContent& content)
{
    int error = target.Existing ? KeepOwnerAndMode(file.Fd, *target.Existing) : 0;
    if (error == 0) {
        try {
            content([fd = file.Fd](std::string_view bytes) {
                if (const int failed = WriteAll(fd, bytes); failed != 0)
                    throw EWriteFailed(failed);
            });
        } catch (const EWriteFailed& failed) {
            error = failed.Error;
        }
    }
    if (error == 0 && fsync(file.Fd) != 0)
        error = errno;
    return error;
}

// The whole content of a file written already, read back from its start.
TFileContent ContentOf(int fd)
{
    return [fd](const TFileWrite& write) {
        char buffer[65536];
        for (off_t at = 0;;) {
            const ssize_t got = pread(fd, buffer, sizeof buffer, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw EWriteFailed(errno);
            if (got == 0)
                return;
            write({buffer, static_cast<std::size_t>(got)});
            at += got;
        }
    };
}

// Whether the image has no more colours than a palette holds. Qt would put an image of more
// colours on a palette too, by quantising it, which changes pixels.
bool FitsOnPalette(const QImage& image)
{
    constexpr std::size_t PaletteSize = 256;
    std::vector<QRgb> colours;
    QRgb last = 0;
    bool any = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (any && row[x] == last)
                continue; // lines cross long runs of white
            any = true;
            last = row[x];
            if (std::find(colours.cbegin(), colours.cend(), last) != colours.cend())
                continue;
            if (colours.size() == PaletteSize)
                return false;
            colours.push_back(last);
        }
    }
    return true;
}

} // namespace

int WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

QByteArray EncodePng(const QImage& image)
{
    // Qt's PNG writer turns a quality into zlib's level (100 - quality) * 9 / 91: here level 1,
    // whose plain run matching suits long runs of white.
    constexpr int PngQuality = 85;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(PngQuality);
    // On a palette, a byte a pixel instead of three: a smaller file at zlib's fastest level
    // than three bytes a pixel at its default. The palette is the colours in the order they
    // first appear.
    const bool written = FitsOnPalette(image)
                             ? writer.write(image.convertToFormat(QImage::Format_Indexed8))
                             : writer.write(image);
    if (!written)
        throw Exception("Cannot encode the picture as PNG: " + writer.errorString().toStdString());
    return data;
}

std::optional<TPictureKind> PictureKindOf(std::string_view fileName)
{
    const std::string suffix = Lowered(Suffix(fileName));
    if (suffix == "png")
        return TPictureKind::Png;
    if (suffix == "svg")
        return TPictureKind::Svg;
    return std::nullopt;
}

bool NamesGif(std::string_view fileName) { return Lowered(Suffix(fileName)) == "gif"; }

std::string UnknownKindMessage(std::string_view fileName, std::string_view kinds)
{
    const std::string_view suffix = Suffix(fileName);
    if (suffix.empty())
        return "The file name " + Quoted(fileName) + " has no extension: use " +
               std::string(kinds);
    const std::string extension = std::string(".").append(suffix);
    return "Unknown picture type " + Quoted(extension) + " of " + Quoted(fileName) + ": use " +
           std::string(kinds);
}

TDrawnImage DrawImage(int size, const TPictureDrawing& draw)
{
    TDrawnImage drawn{QImage(size, size, QImage::Format_RGB32), false};
    TImageCanvas canvas(drawn.Image);
    TCoverageCanvas coverage(canvas);
    draw(coverage, size, size);
    drawn.ShowsFigure = coverage.AnyLineInPicture();
    return drawn;
}

TPicture MakePicture(TPictureKind kind, int size, const TPictureDrawing& draw)
{
    TPicture picture;
    if (kind == TPictureKind::Png) {
        const TDrawnImage drawn = DrawImage(size, draw);
        picture.ShowsFigure = drawn.ShowsFigure;
        picture.Data = EncodePng(drawn.Image);
    } else {
        TSvgCanvas canvas(size, size);
        TCoverageCanvas coverage(canvas);
        draw(coverage, size, size);
        picture.ShowsFigure = coverage.AnyLineInPicture();
        picture.Data = QByteArray::fromStdString(canvas.ToSvg());
    }
    return picture;
}

TPicture MakePicture(TPictureKind kind, int size, const TFigure* figure, const TSceneValues& values,
                     TViewProjection projection)
{
    return MakePicture(kind, size, [&](TCanvas& canvas, int width, int height) {
        RenderScene(canvas, width, height, figure, values, projection);
    });
}

TPicture MakePicture(TPictureKind kind, int size, int figureIndex, const TSceneValues& values,
                     TViewProjection projection)
{
    return MakePicture(kind, size, FigureAt(figureIndex), values, projection);
}

void WriteFileWhole(const std::string& fileName, const TFileContent& content)
{
    if (fileName.empty())
        CannotWriteForSystemError(fileName, ENOENT);
    const TTarget target = ResolveTarget(fileName);
    TRemovedOnSignal cleanup;
    TTemporaryFile file =
        CreateTemporaryBeside(fileName, target.Path, temporaryUnnamedWherePossible, cleanup);
    // A content that raises leaves nothing behind either.
    auto discard = qScopeGuard([&file] {
        if (file.Fd >= 0)
            close(file.Fd);
        if (!file.Name.empty())
            unlink(file.Name.c_str());
    });
    int error = FillTemporary(file, target, content);
    if (error == 0 && file.Name.empty() && NameTemporary(file, target.Path, cleanup) != 0) {
        // A system without /proc cannot name the file: copy it into a named one instead.
        TTemporaryFile named = CreateTemporaryBeside(fileName, target.Path, temporaryNamed, cleanup);
        error = FillTemporary(named, target, ContentOf(file.Fd));
        close(file.Fd);
        file = std::move(named);
    }
    const int fd = std::exchange(file.Fd, -1);
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(file.Name.c_str(), target.Path.c_str()) != 0)
        error = errno;
    if (error == 0) {
        discard.dismiss();
        cleanup.Name({}); // the name is the target's now
        return;
    }
    CannotWriteForSystemError(fileName, error);
}

void WriteFileWhole(const std::string& fileName, const QByteArray& data)
{
    WriteFileWhole(fileName, [&data](const TFileWrite& write) {
        write({data.constData(), static_cast<std::size_t>(data.size())});
    });
}

void WritePicture(const QString& fileName, const TFigure* figure, const TSceneValues& values,
                  TViewProjection projection)
{
    const std::string name = QFile::encodeName(fileName).toStdString();
    const auto kind = PictureKindOf(name);
    if (!kind)
        throw Exception(UnknownKindMessage(name));
    // The whole picture is made before any file is opened, so a drawing error touches no file.
    WriteFileWhole(name, MakePicture(*kind, PictureSize, figure, values, projection).Data);
}

void WritePicture(const QString& fileName, int figureIndex, const TSceneValues& values,
                  TViewProjection projection)
{
    WritePicture(fileName, FigureAt(figureIndex), values, projection);
}

} // namespace vexilo
