#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace vexilo::testing_support {

// For a user with no runtime folder (XDG_RUNTIME_DIR unset, as under su or in a container) Qt
// makes one in /tmp and leaves it there: a test program gets one of its own that goes with it.
// Made before the application, which reads it.
class RuntimeFolder {
public:
    RuntimeFolder()
    {
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return;
        Folder.emplace(QDir::tempPath() + "/vexilo-runtime-XXXXXX");
        if (Folder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Folder->path()));
    }

private:
    std::optional<QTemporaryDir> Folder;
};

} // namespace vexilo::testing_support
