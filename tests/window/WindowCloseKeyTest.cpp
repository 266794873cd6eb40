/*
 * Checks that Escape closes each of four secondary windows and leaves the main one open. For every
 * table row the form's own handler opens the window, then the test activates it, sends the key and
 * compares visibility.
 */
#include "AboutBox.h"
#include "HelpWindow.h"
#include "ObserverWindow.h"
#include "PipelineWindow.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace vexilo {
namespace {

using namespace window_testing;

class CloseKey : public WindowTest {};

TEST_F(CloseKey, EscapeClosesEachWindowBesideTheMainOneWhileItHasTheKeyboard)
{
    struct Row {
        const char* Name;
        void (TFormVexilo::*Open)(QObject*);
        // Must equal the opened window's objectName, such as the one AboutBox sets, or findChild
        // returns null.
        const char* Window;
    };
    const Row rows[] = {
        {"the viewing pipeline", &TFormVexilo::ViewingPipelineExecute, "PipelineWindow"},
        {"the observer view", &TFormVexilo::ObserverViewExecute, "ObserverWindow"},
        {"keys and mouse", &TFormVexilo::KeysAndMouseExecute, "HelpWindow"},
        {"about", &TFormVexilo::AboutVexiloExecute, "AboutBox"},
    };
    ShowActive();
    for (const Row& row : rows) {
        (Form.get()->*row.Open)(nullptr);
        auto* window = Form->findChild<QWidget*>(QString::fromLatin1(row.Window));
        ASSERT_NE(window, nullptr) << row.Name;
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << row.Name;
        // The key goes where real typing would; with no focus widget the window itself gets it.
        QWidget* keyboard = QApplication::focusWidget();
        QTest::keyClick(keyboard != nullptr ? keyboard : window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << row.Name;
        EXPECT_TRUE(Form->isVisible()) << row.Name;
    }
}

} // namespace
} // namespace vexilo
