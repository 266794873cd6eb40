/*
 * Drives a spin edit with keys, button clicks, inserted text and focus changes, and checks its
 * text, its value and the change calls that follow. The first fixture logs the sender and the
 * value at each change, so a test compares a whole sequence and empties the log after its own
 * set-up. Tests that need other limits or modes build a spin edit of their own. The last fixture
 * puts two in one window; its tests that move the focus first wait until that window is active,
 * since focus does not move in an inactive one.
 */
#include "SpinEdit.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vexilo {
namespace {

using window_testing::ClickDown;
using window_testing::ClickUp;
using window_testing::TypeOver;

// A spin edit like the azimuth's: 0 to 360 in steps of 5, recording the value at each change.
class SpinEditTest : public ::testing::Test {
protected:
    SpinEditTest()
    {
        Spin.SetMinValue(0);
        Spin.SetMaxValue(360);
        Spin.SetIncrement(5);
        Spin.SetValue(30);
        // Connected after the set-up calls, so the 30 is not logged and each test starts with
        // empty lists.
        QObject::connect(&Spin, &SpinEdit::Change, [this](QObject* sender) {
            Senders.push_back(sender);
            Seen.push_back(Spin.Value());
        });
    }

    SpinEdit Spin;
    std::vector<QObject*> Senders;
    std::vector<int> Seen;
};

TEST_F(SpinEditTest, ReadingParsesTheTextWithoutClampingAndAnythingElseReadsAsTheMinimumOrALimit)
{
    struct Row {
        const char* Name;
        const char* Text;
        int Expected;
    };
    // INT_MAX is 2147483647, so the row with the plus sign lies one above it and -2147483649 lies
    // one below INT_MIN. Size decides only for whole numbers: 99999999999 reads as the limit, but
    // the same digits with .5 read as the minimum, 0.
    const Row rows[] = {
        {"within the range", "45", 45},
        {"above the maximum", "500", 500},
        {"below the minimum", "-7", -7},
        {"with a plus sign", "+12", 12},
        {"empty", "", 0},
        {"a lone minus sign", "-", 0},
        {"a decimal fraction", "1.5", 0},
        {"beyond the int range", "99999999999", INT_MAX},
        {"beyond it with a plus sign", "+2147483648", INT_MAX},
        {"below the int range", "-2147483649", INT_MIN},
        {"beyond even 64 bits", "123456789012345678901234567890", INT_MAX},
        {"beyond the int range but no integer", "99999999999.5", 0},
    };
    for (const Row& row : rows) {
        TypeOver(Spin, QString::fromLatin1(row.Text));
        EXPECT_EQ(Spin.text(), QString::fromLatin1(row.Text)) << row.Name;
        EXPECT_EQ(Spin.Value(), row.Expected) << row.Name;
    }
}

TEST_F(SpinEditTest, SettingClampsAndRunsTheChangeHandlerBeforeItReturnsOnlyWhenTheTextChanges)
{
    // The text goes from 30 straight to 360, which is one change and not two: the handler sees the
    // clamped value and never 400.
    Spin.SetValue(400);
    ASSERT_EQ(Seen, (std::vector<int>{360}));
    EXPECT_EQ(Senders, (std::vector<QObject*>{&Spin}));
    EXPECT_EQ(Spin.text(), "360");

    Spin.SetValue(360);
    Spin.SetValue(1000); // clamps to the text already shown
    EXPECT_EQ(Seen.size(), 1U);

    // Clamped to 0, which differs from the 360 shown, so this call does add an entry.
    Spin.SetValue(-20);
    EXPECT_EQ(Seen, (std::vector<int>{360, 0}));
}

TEST_F(SpinEditTest, ButtonsAndArrowKeysStepByTheIncrementAndStopAtTheLimits)
{
    Spin.SetValue(350);
    Seen.clear();
    // The button and the arrow key must step alike: 350 to 355 by the one, then 355 to 360 by the
    // other.
    ClickUp(Spin);
    QTest::keyClick(&Spin, Qt::Key_Up);
    EXPECT_EQ(Seen, (std::vector<int>{355, 360}));

    ClickUp(Spin); // at the limit the text stays, so no handler runs
    QTest::keyClick(&Spin, Qt::Key_Up);
    EXPECT_EQ(Seen.size(), 2U);
    EXPECT_EQ(Spin.Value(), 360);

    Spin.SetValue(358);
    ClickUp(Spin);
    EXPECT_EQ(Spin.Value(), 360); // 358 + 5, clamped, never wrapped to 0

    Spin.SetValue(3);
    Seen.clear();
    // 3 - 5 is -2, clamped to 0. The key press after it finds 0 already shown, so the log holds
    // one entry for two steps.
    ClickDown(Spin);
    QTest::keyClick(&Spin, Qt::Key_Down);
    EXPECT_EQ(Seen, (std::vector<int>{0}));
}

TEST_F(SpinEditTest, StepsStartFromTheTypedValueAndClampTheSum)
{
    struct Row {
        const char* Name;
        const char* Typed;
        Qt::Key Key;
        int Expected;
    };
    // Each sum is taken from the typed value and clamped afterwards: 500 - 5 is 495 and gives 360,
    // -40 + 5 is -35 and gives 0. A lone minus reads as 0 and steps to 5. In the last row the sum
    // exceeds INT_MAX, so an int addition would overflow before the clamp.
    const Row rows[] = {
        {"above the range, down", "500", Qt::Key_Down, 360},
        {"below the range, up", "-40", Qt::Key_Up, 0},
        {"no integer, up from the minimum", "-", Qt::Key_Up, 5},
        {"at the int limit, up", "2147483647", Qt::Key_Up, 360},
    };
    for (const Row& row : rows) {
        TypeOver(Spin, QString::fromLatin1(row.Typed));
        QTest::keyClick(&Spin, row.Key);
        EXPECT_EQ(Spin.text(), QString::number(row.Expected)) << row.Name;
    }
}

TEST_F(SpinEditTest, TypingTakesDigitsSignsAndTheDecimalSeparatorOfTheLocaleOnly)
{
    // The separator depends on the locale, so it is set here rather than taken from the machine.
    // Of the keys below, the letters, the space and the comma are dropped.
    Spin.setLocale(QLocale::c());
    TypeOver(Spin, "");
    QTest::keyClicks(&Spin, "1a2 b+-x.3,");
    EXPECT_EQ(Spin.text(), "12+-.3");
    QTest::keyClick(&Spin, Qt::Key_Return); // Enter is no character of a number either
    EXPECT_EQ(Spin.text(), "12+-.3");

    // In German the comma separates decimals, so now the point is dropped and the comma stays.
    Spin.setLocale(QLocale(QLocale::German, QLocale::Germany));
    TypeOver(Spin, "");
    QTest::keyClicks(&Spin, "4.5,6");
    EXPECT_EQ(Spin.text(), "45,6");
}

TEST_F(SpinEditTest, EveryTypedCharacterRunsTheChangeHandlerWithTheValueAsTyped)
{
    // The last entry is 500 although the maximum is 360: typing is not clamped, because a handler
    // has to see the value as it stands in the text.
    TypeOver(Spin, "500");
    EXPECT_EQ(Seen, (std::vector<int>{5, 50, 500}));
}

TEST_F(SpinEditTest, PageKeysAndTheWheelLeaveTheValueAlone)
{
    QTest::keyClick(&Spin, Qt::Key_PageUp);
    QTest::keyClick(&Spin, Qt::Key_PageDown);
    // An angle delta of 120 is one notch of an ordinary wheel. The event is sent straight to the
    // spin edit, so the result does not depend on where the pointer is.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(0, 120), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Spin, &wheel);
    EXPECT_EQ(Spin.Value(), 30);
    EXPECT_TRUE(Seen.empty());
}

// A field held within its range, as the speeds' 0 to 10, or the elevation's -90 to 90.
TEST(SpinEditTypingWithinRange, TakesOnlyKeysThatLeaveAValueOfTheRangeOrNothing)
{
    struct Row {
        const char* Name;
        int Min, Max;
        const char* Typed;
        const char* Shown;
    };
    // Every key is judged by the text it would leave. For "11" the first 1 is taken and the second
    // refused, as 11 is above 10, so "1" stays. A lone minus is taken where the minimum is
    // negative, since -9 can follow it, and refused where the minimum is 0.
    const Row rows[] = {
        {"a digit", 0, 10, "7", "7"},
        {"the maximum", 0, 10, "10", "10"},
        {"a digit past the maximum", 0, 10, "11", "1"},
        {"a sign where no value is negative", 0, 10, "-3", "3"},
        {"a decimal separator", 0, 10, "5.5", "5"},
        {"letters", 0, 10, "ab", "0"}, // the selected text stays
        {"a minus on its way to a negative value", -90, 90, "-9", "-9"},
        {"the negative limit", -90, 90, "-90", "-90"},
        {"past the negative limit", -90, 90, "-91", "-9"},
    };
    for (const Row& row : rows) {
        SpinEdit spin;
        spin.SetMinValue(row.Min);
        spin.SetMaxValue(row.Max);
        spin.SetTypingWithinRange(true);
        // The starting text "0" is what the row with letters still shows.
        spin.SetValue(0);
        TypeOver(spin, QString::fromLatin1(row.Typed));
        EXPECT_EQ(spin.text(), QString::fromLatin1(row.Shown)) << row.Name;
    }
}

TEST(SpinEditTypingWithinRange, DeletesToAnEmptyTextThatReadsAsTheMinimumAndRefusesAPastedValueBeyond)
{
    SpinEdit speed;
    speed.SetMinValue(0);
    speed.SetMaxValue(10);
    speed.SetTypingWithinRange(true);
    speed.SetValue(10);
    auto* field = speed.findChild<QLineEdit*>();
    // Puts the cursor behind the 10 with nothing selected, so that each Backspace takes one digit:
    // "10", "1", then an empty text.
    field->end(false);
    QTest::keyClick(&speed, Qt::Key_Backspace);
    EXPECT_EQ(speed.text(), "1");
    QTest::keyClick(&speed, Qt::Key_Backspace);
    EXPECT_EQ(speed.text(), "");
    EXPECT_EQ(speed.Value(), 0);
    // Inserts both digits at once, as a paste does. 25 is above 10, so the whole insertion is
    // refused and not even the 2 stays.
    field->insert(QStringLiteral("25"));
    EXPECT_EQ(speed.text(), "");
}

TEST(SpinEditWithoutTyping, TakesNoKeysButStepsWithButtonsAndArrowKeys)
{
    SpinEdit speed;
    speed.SetMinValue(0);
    speed.SetMaxValue(10);
    speed.SetIncrement(1);
    // Closes the field to typing and deleting, while the steps below must still work.
    speed.SetEditorEnabled(false);
    speed.SetValue(0);

    QTest::keyClicks(&speed, "7");
    QTest::keyClick(&speed, Qt::Key_Backspace);
    QTest::keyClick(&speed, Qt::Key_Delete);
    EXPECT_EQ(speed.text(), "0");

    QTest::keyClick(&speed, Qt::Key_Up);
    ClickUp(speed);
    EXPECT_EQ(speed.Value(), 2);
    ClickDown(speed);
    QTest::keyClick(&speed, Qt::Key_Down);
    // One press more than the value allows: 2, 1, 0, and then it stays at the minimum.
    QTest::keyClick(&speed, Qt::Key_Down);
    EXPECT_EQ(speed.Value(), 0);
}

// Two spin edits in a shown, active window, so that the focus can really move.
class SpinEditFocusTest : public ::testing::Test {
protected:
    SpinEditFocusTest()
    {
        auto* layout = new QVBoxLayout(&Window);
        for (SpinEdit* spin : {&First, &Second}) {
            spin->SetMinValue(0);
            spin->SetMaxValue(360);
            spin->SetIncrement(5);
            spin->SetValue(30);
            layout->addWidget(spin);
        }
        // Only the first spin edit is logged, and only from here on, so the 30 written above is
        // not in the list.
        QObject::connect(&First, &SpinEdit::Change, [this] { Seen.push_back(First.Value()); });
        Window.show();
        QApplication::setActiveWindow(&Window);
    }

    // Declared before the spin edits, so it is destroyed after them. In the other order the window
    // would delete its children, which are members and not heap objects.
    QWidget Window;
    SpinEdit First{&Window};
    SpinEdit Second{&Window};
    std::vector<int> Seen;
};

TEST_F(SpinEditFocusTest, AValueTypedBeyondTheRangeIsClampedWhenTheFocusMovesOn)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    First.setFocus(Qt::TabFocusReason);
    TypeOver(First, "500");
    // Tab takes the focus away, and the clamp that follows is a change of its own: the fourth
    // entry, 360, after the three typed characters.
    QTest::keyClick(&First, Qt::Key_Tab);
    EXPECT_TRUE(Second.hasFocus());
    EXPECT_EQ(First.text(), "360");
    EXPECT_EQ(Seen, (std::vector<int>{5, 50, 500, 360}));
}

TEST_F(SpinEditFocusTest, EnterClampsAsLeavingDoesAndEndsTheEditWithoutMovingTheFocus)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    First.setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(First.IsBeingEdited());
    // Reads as INT_MAX, so Enter clamps it to 360 as it would any other value above the range.
    TypeOver(First, "99999999999");
    EXPECT_TRUE(First.IsBeingEdited());
    QTest::keyClick(&First, Qt::Key_Return);
    EXPECT_TRUE(First.hasFocus());
    EXPECT_FALSE(First.IsBeingEdited());
    EXPECT_EQ(First.text(), "360");

    TypeOver(First, "12");
    QTest::keyClick(&First, Qt::Key_Down); // a step of its own ends the edit too
    EXPECT_FALSE(First.IsBeingEdited());
    EXPECT_EQ(First.text(), "7");
    TypeOver(First, "3");
    // 3 lies within the range, so leaving ends the edit without rewriting the text.
    Second.setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(First.IsBeingEdited());
    EXPECT_EQ(First.text(), "3");
}

TEST_F(SpinEditFocusTest, AnEmptyTextStaysWhenTheFocusMovesOn)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    First.setFocus(Qt::TabFocusReason);
    TypeOver(First, "");
    // The empty text already reads as 0, yet leaving does not write that 0 into the field.
    Second.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(First.text(), "");
    EXPECT_EQ(First.Value(), 0);
}

TEST_F(SpinEditFocusTest, TheWindowLosingTheFocusLeavesTheTypedValue)
{
    TypeOver(First, "500");
    // What the spin edit gets when a message box or another program takes the keyboard.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Sent directly, so neither an active window nor a second program is needed. The reason given
    // in the event is what sets it apart from a Tab, after which 500 would become 360.
    QApplication::sendEvent(&First, &deactivated);
    EXPECT_EQ(First.text(), "500");
}

} // namespace
} // namespace vexilo
