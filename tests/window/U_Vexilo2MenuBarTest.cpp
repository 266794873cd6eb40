/*
 * Checks the main window's menu bar in two ways: its titles, entries and shortcuts against a
 * written table, and its actions against those attached to the picture. The remaining tests work
 * it as a user would, opening a menu and choosing a command with the mouse, and closing the window
 * by its shortcut. The fixture shows and activates the window first, because Qt matches a window's
 * shortcuts only while it is active.
 */
#include "ObserverWindow.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

class MenuBar : public WindowTest {
protected:
    MenuBar() { ShowActive(); }

    QMenuBar& Bar() { return *Form->findChild<QMenuBar*>(); }
    PictureWidget& Image() { return *Form->findChild<PictureWidget*>("Image"); }

    // Leaves out separators, which are actions too, so that two menus can be compared by their
    // commands however each is divided into groups.
    static std::vector<QAction*> Commands(const QList<QAction*>& actions)
    {
        std::vector<QAction*> commands;
        std::copy_if(actions.begin(), actions.end(), std::back_inserter(commands),
                     [](const QAction* action) { return !action->isSeparator(); });
        return commands;
    }
};

TEST_F(MenuBar, ItsThreeMenusListTheirCommandsInOrderWithTheirKeys)
{
    using Items = std::vector<std::pair<QString, QString>>;
    const std::pair<QString, Items> expected[] = {
        {"&File",
         {{"Open Wire Frame...", "Ctrl+O"},
          {"Figure from Formula...", ""},
          {"-", ""},
          {"Save Picture As...", "Ctrl+S"},
          {"Save Animation As...", ""},
          {"Copy Picture", "Ctrl+C"},
          {"-", ""},
          {"Quit", "Ctrl+Q"}}},
        {"&View",
         {{"Reset View", "Home"},
          {"-", ""},
          {"Viewing Pipeline", "F2"},
          {"Observer View", "F3"},
          {"After the Division", "F4"},
          {"Picture Window", "F11"},
          {"Parallel Projection", "P"}}},
        {"&Help", {{"Keys and Mouse", "F1"}, {"About Vexilo", ""}}},
    };
    const QList<QAction*> menus = Bar().actions();
    // Must stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(menus.size(), std::ssize(expected));
    for (qsizetype m = 0; m < menus.size(); ++m) {
        const auto& [title, items] = expected[m];
        EXPECT_EQ(menus[m]->text(), title);
        ASSERT_NE(menus[m]->menu(), nullptr) << title.toStdString();
        Items shown;
        // Separators become "-" so that their places are compared too; toString() gives the
        // portable form, such as "Ctrl+O", on every platform.
        for (const QAction* action : menus[m]->menu()->actions())
            shown.emplace_back(action->isSeparator() ? QStringLiteral("-") : action->text(),
                               action->shortcut().toString());
        EXPECT_EQ(shown, items) << title.toStdString();
    }
}

TEST_F(MenuBar, HoldsTheSameActionsAsThePicturesMenuAndNoOthers)
{
    std::vector<QAction*> inBar;
    for (const QAction* menu : Bar().actions())
        for (QAction* action : Commands(menu->menu()->actions()))
            inBar.push_back(action);
    std::vector<QAction*> inPictureMenu = Commands(Image().actions());
    // Sorting by address makes the order irrelevant. The pointers must match, so a separate action
    // with the same text would fail, as would one listed twice on one side only.
    std::ranges::sort(inBar);
    std::ranges::sort(inPictureMenu);
    EXPECT_EQ(inBar, inPictureMenu);
}

TEST_F(MenuBar, ClickingAMenuAndACommandInItWorksTheCommand)
{
    QAction* view = Bar().actions()[1];
    QTest::mouseClick(&Bar(), Qt::LeftButton, {}, Bar().actionGeometry(view).center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, view->menu());
    // The index counts the separator: Reset View is 0, the separator 1, Viewing Pipeline 2 and
    // Observer View 3.
    QAction* observer = menu->actions()[3];
    ASSERT_EQ(observer->text(), "Observer View");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(observer).center());
    auto* window = Form->findChild<ObserverWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(MenuBar, CtrlQClosesTheMainWindow)
{
    QTest::keyClick(Form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Form->isVisible());
}

} // namespace
} // namespace vexilo
