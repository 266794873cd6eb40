#include "WholeFile.h"

#include "RemovedOnSignal.h"
#include "TextHelpers.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexilo {

namespace {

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
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, std::random_device()(), 36).ptr;
    return FolderOf(target) + "/." + stem + "." + std::string(digits, end);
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
// which nothing can leave behind. It is closed when it goes, and its name removed, unless it has
// become the target.
class TTemporaryFile {
public:
    TTemporaryFile(int fd, std::string name) : Fd(fd), Name(std::move(name)) {}
    TTemporaryFile(TTemporaryFile&& other) noexcept
        : Fd(std::exchange(other.Fd, -1)), Name(std::exchange(other.Name, {}))
    {
    }
    TTemporaryFile& operator=(TTemporaryFile&& other) noexcept
    {
        if (this != &other) {
            Discard();
            Fd = std::exchange(other.Fd, -1);
            Name = std::exchange(other.Name, {});
        }
        return *this;
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile() { Discard(); }

    // Returns the system's error.
    int Close()
    {
        return close(std::exchange(Fd, -1)) == 0 ? 0 : errno;
    }
    void BecameTarget() { Name.clear(); }

    int Fd = -1;
    std::string Name;

private:
    void Discard()
    {
        if (Fd >= 0)
            close(Fd);
        if (!Name.empty())
            unlink(Name.c_str());
    }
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

void WriteFileWhole(const std::string& fileName, const TFileContent& content)
{
    if (fileName.empty())
        CannotWriteForSystemError(fileName, ENOENT);
    const TTarget target = ResolveTarget(fileName);
    TRemovedOnSignal cleanup;
    // A content that raises leaves nothing behind either: the temporary file goes with it.
    TTemporaryFile file =
        CreateTemporaryBeside(fileName, target.Path, temporaryUnnamedWherePossible, cleanup);
    int error = FillTemporary(file, target, content);
    if (error == 0 && file.Name.empty() && NameTemporary(file, target.Path, cleanup) != 0) {
        // A system without /proc cannot name the file: copy it into a named one instead.
        TTemporaryFile named = CreateTemporaryBeside(fileName, target.Path, temporaryNamed, cleanup);
        error = FillTemporary(named, target, ContentOf(file.Fd));
        file = std::move(named);
    }
    if (const int closed = file.Close(); error == 0)
        error = closed;
    if (error == 0 && rename(file.Name.c_str(), target.Path.c_str()) != 0)
        error = errno;
    if (error != 0)
        CannotWriteForSystemError(fileName, error);
    file.BecameTarget();
    cleanup.Name({}); // the name is the target's now
}

void WriteFileWhole(const std::string& fileName, std::string_view data)
{
    WriteFileWhole(fileName, [data](const TFileWrite& write) { write(data); });
}

} // namespace vexilo
