/*
 * Presses keys on the main window's picture and checks the draws that follow and the values left
 * in the spin edits. The fixture activates the window and clicks the picture, so a test begins
 * with the keyboard there. Press then sends its keys to whichever widget has the focus, so it
 * serves for a typing field too. Renders gathers draws as a test runs, so it is cleared between
 * the setup and the keys whose draws are counted.
 */
#include "WindowTestSupport.h"

#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

// The keys on the picture, in the shown window, after a click has given it the keyboard.
class EyeByKeys : public WindowTest {
protected:
    EyeByKeys()
    {
        ShowActive();
        QTest::mouseClick(&Image(), Qt::LeftButton, {}, QPoint(197, 197));
    }

    PictureWidget& Image() { return *Form->findChild<PictureWidget*>("Image"); }
    void Press(Qt::Key key, int times = 1)
    {
        // The focus widget is looked up for each press, so a key that moves the focus sends the
        // next press to the new widget.
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key);
    }
};

TEST_F(EyeByKeys, AClickGivesThePictureTheKeyboardAndTabMovesOnToTheTextBelowIt)
{
    EXPECT_TRUE(Image().hasFocus());
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form->findChild<QWidget*>("Memo1"));
}

TEST_F(EyeByKeys, ArrowsTurnTheEyeByTheSpinEditsIncrementsAndStopAtTheLimitsWithoutARedraw)
{
    struct Row {
        const char* Name;
        Values5 Start;
        Qt::Key Key;
        int Presses;
        // One entry for each expected draw, in order, and none for a press that changes nothing:
        // of three presses right from 358, the first stops at 360 and the others draw nothing.
        std::vector<Values5> Drawn;
    };
    const Row rows[] = {
        {"right turns the azimuth up by 5", {30, 45, 11, 10, 30}, Qt::Key_Right, 2,
         {{35, 45, 11, 10, 30}, {40, 45, 11, 10, 30}}},
        {"left turns it down", {30, 45, 11, 10, 30}, Qt::Key_Left, 1, {{25, 45, 11, 10, 30}}},
        {"up raises the elevation by 2", {30, 45, 11, 10, 30}, Qt::Key_Up, 1, {{30, 47, 11, 10, 30}}},
        {"down lowers it", {30, 45, 11, 10, 30}, Qt::Key_Down, 1, {{30, 43, 11, 10, 30}}},
        {"the azimuth stops at 360, as its buttons do", {358, 45, 11, 10, 30}, Qt::Key_Right, 3,
         {{360, 45, 11, 10, 30}}},
        {"and at 0", {3, 45, 11, 10, 30}, Qt::Key_Left, 2, {{0, 45, 11, 10, 30}}},
        {"the elevation stops at 90", {30, 89, 11, 10, 30}, Qt::Key_Up, 2, {{30, 90, 11, 10, 30}}},
        {"and at -90", {30, -89, 11, 10, 30}, Qt::Key_Down, 2, {{30, -90, 11, 10, 30}}},
    };
    const char* names[] = {"SpinEditAzimuth", "SpinEditElevation", "SpinEditDistance",
                           "SpinEditScreenWidthHeight", "SpinEditScreenToCamera"};
    for (const Row& row : rows) {
        for (int i = 0; i < 5; ++i)
            Spin(names[i]).SetValue(row.Start[static_cast<std::size_t>(i)]);
        // Every row sets all five values, so none depends on the row before; whatever setting them
        // drew is dropped here.
        Renders.clear();
        Press(row.Key, row.Presses);
        std::vector<Values5> drawn;
        for (const RenderRecord& render : Renders)
            drawn.push_back(render.Values);
        EXPECT_EQ(drawn, row.Drawn) << row.Name;
        EXPECT_TRUE(Image().hasFocus()) << row.Name;
    }
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(EyeByKeys, PlusMinusAndThePageKeysMoveTheEyeAsTheWheelDoes)
{
    Figures().setEditText("Football Field");
    Form->ComboBoxFigureChange(&Figures());
    const SpinEdit& distance = Spin("SpinEditDistance");
    struct Row {
        Qt::Key Key;
        int Distance;
    };
    // Each a tenth of the distance from which it starts, rounded.
    const Row rows[] = {{Qt::Key_Plus, 202}, {Qt::Key_PageUp, 182}, {Qt::Key_Minus, 200},
                        {Qt::Key_PageDown, 220}, {Qt::Key_Equal, 198}};
    // The order of the rows matters, as each starts where the last ended: from the Football
    // Field's 225, a tenth is 22.5, rounded to 23, which leaves 202; then 202 - 20 = 182, 182 + 18
    // = 200, 200 + 20 = 220 and 220 - 22 = 198.
    for (const Row& row : rows) {
        Press(row.Key);
        EXPECT_EQ(distance.Value(), row.Distance) << QTest::toString(row.Key);
    }
}

TEST_F(EyeByKeys, HomeWritesTheFiguresPresetsAndDrawsOnceLeavingTheSpeeds)
{
    Figures().setEditText("Surface");
    Form->ComboBoxFigureChange(&Figures());
    Spin("AzSpeed").SetValue(3);
    Press(Qt::Key_Right, 2);
    Press(Qt::Key_PageDown);
    Spin("SpinEditScreenToCamera").SetValue(7);
    Renders.clear();

    // The click comes after the clear, so the single draw asserted below also shows that clicking
    // drew nothing.
    QTest::mouseClick(&Image(), Qt::LeftButton, {}, QPoint(50, 50));
    Press(Qt::Key_Home);
    EXPECT_EQ(ShownValues(), (Values5{30, 45, 17, 10, 30}));
    ASSERT_EQ(Renders.size(), 1U);
    EXPECT_EQ(Renders[0].FigureIndex, 3);
    EXPECT_EQ(Renders[0].Values, (Values5{30, 45, 17, 10, 30}));
    EXPECT_EQ(Spin("AzSpeed").Value(), 3);

    Figures().setEditText("no such figure"); // nothing chosen: nothing to go back to
    Form->ComboBoxFigureChange(&Figures());
    Spin("SpinEditDistance").SetValue(40);
    Renders.clear();
    Press(Qt::Key_Home);
    EXPECT_TRUE(Renders.empty());
    EXPECT_EQ(ShownValues(), (Values5{30, 45, 40, 10, 30}));
}

TEST_F(EyeByKeys, HomeInATypingFieldStaysWithTheField)
{
    SpinEdit& distance = Spin("SpinEditDistance");
    distance.setFocus(Qt::TabFocusReason);
    TypeOver(distance, "250");
    Renders.clear();
    Press(Qt::Key_Home);
    EXPECT_TRUE(Renders.empty());
    // Position 0 shows that the field used the key itself, to go to the start of its text.
    EXPECT_EQ(distance.findChild<QLineEdit*>()->cursorPosition(), 0);
    EXPECT_EQ(distance.text(), "250");
}

// What the window system delivers, which a modal box holds back from the windows behind it.
TEST_F(EyeByKeys, WhileAModalBoxIsOpenNoKeyReachesThePicture)
{
    QDialog box(Form.get());
    box.setWindowModality(Qt::ApplicationModal);
    // Shown with show(), not exec(), which would block here until the box closed.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    Renders.clear();
    // Press hands its keys straight to a widget; these go to the window's handle, where Qt applies
    // the modal block before any widget is reached.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home})
        QTest::keyClick(Form->windowHandle(), key);
    EXPECT_TRUE(Renders.empty());
    EXPECT_EQ(ShownValues(), (Values5{30, 45, 11, 10, 30}));

    box.close();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Image().setFocus(Qt::MouseFocusReason);
    // Without this the empty Renders above could mean only that keys sent this way never arrive;
    // here one turns the azimuth from 30 to 35.
    QTest::keyClick(Form->windowHandle(), Qt::Key_Right); // the same road, once the box is gone
    EXPECT_EQ(ShownValues(), (Values5{35, 45, 11, 10, 30}));
}

} // namespace
} // namespace vexilo
