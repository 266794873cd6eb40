#pragma once

#include "FileTestSupport.h"
#include "TemporaryFolder.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace vexilo {

// The export command run in this process, in a fresh folder of its own.
class ExportInFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Folder.Path().empty());
        Previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FolderPath()));
    }
    void TearDown() override { QDir::setCurrent(Previous); }

    QString FolderPath() const { return QFile::decodeName(Folder.Path().c_str()); }
    QString Path(const QString& name) const { return QDir(FolderPath()).filePath(name); }

    testing_support::TemporaryFolder Folder;
    QString Previous;
};

} // namespace vexilo
