#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace vexilo::testing_support {

// Everything in a folder, hidden and special nodes too: a temporary file left behind shows here.
inline QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                  QDir::NoDotAndDotDot);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A temporary folder that goes whole, names that are not UTF-8 too: QTemporaryDir reads such a
// name back as text and cannot find it again to remove it, nor the folder around it.
class TemporaryFolder : public QTemporaryDir {
public:
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (isValid())
            std::filesystem::remove_all(QFile::encodeName(path()).toStdString(), ignored);
    }
};

} // namespace vexilo::testing_support
