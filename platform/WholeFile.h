#pragma once

#include "Exceptions.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace vexilo {

// File names here are the system's bytes, which need not be UTF-8.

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
void WriteFileWhole(const std::string& fileName, std::string_view data);
// The same for a content made while it is written. An error that the content raises, other
// than a refused write, passes on unchanged, and the file stays as it was.
void WriteFileWhole(const std::string& fileName, const TFileContent& content);

} // namespace vexilo
