#include "ErrorDialog.h"
#include "LayoutFonts.h"
#include "RuntimeFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const vexilo::testing_support::RuntimeFolder runtime;
    QApplication application(argc, argv);
    vexilo::SubstituteLayoutFonts();
    ::testing::InitGoogleTest(&argc, argv);
    // A modal box would wait for a click forever: a test that does not expect an error fails.
    vexilo::SetErrorDialogHook([](const std::string& message) {
        ADD_FAILURE() << "unexpected error report: " << message;
    });
    return RUN_ALL_TESTS();
}
