#pragma once

#include "FileTestSupport.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace vexilo {

// The export command run in this process, in a fresh folder of its own.
class ExportInFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    }
    void TearDown() override { QDir::setCurrent(Previous); }

    QString Path(const QString& name) const { return Folder.filePath(name); }

    testing_support::TemporaryFolder Folder;
    QString Previous;
};

} // namespace vexilo
