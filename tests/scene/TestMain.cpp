#include "RuntimeFolder.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const vexilo::testing_support::RuntimeFolder runtime;
    QGuiApplication app(argc, argv); // QProcess and the image codecs want an application
    return RUN_ALL_TESTS();
}
