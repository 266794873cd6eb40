/*
 * Drives the main window's spin edits and figure list as a user would, then checks the values it
 * drew from, the pixels and the reported errors. The fixture logs a record in Renders when a
 * picture begins, so tests clear that log or note its count before the action they measure.
 * Values5 holds azimuth, elevation, distance, screen width and height, then screen to camera, and
 * the window starts on the cube's presets. Tests that move the focus call ShowActive first,
 * because clamping happens when a box loses it.
 */
#include "PictureChecks.h"
#include "SceneValueRanges.h"
#include "WindowTestSupport.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

using FormVexilo = WindowTest;

TEST_F(FormVexilo, TheTimerTicksEveryFiveMillisecondsOnceASpeedIsSet)
{
    const auto* timer = Form->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    Spin("AzSpeed").SetValue(1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5);
    // Qt's default coarse type aims only for 5 percent accuracy, so the type is checked along with
    // the interval.
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
}

TEST_F(FormVexilo, AValueTypedBeyondTheRangeIsDrawnAsTypedAndClampedWhenTheFocusLeaves)
{
    ShowActive();
    SpinEdit& azimuth = Spin("SpinEditAzimuth");
    azimuth.setFocus(Qt::TabFocusReason);
    Renders.clear();
    TypeOver(azimuth, "500");
    // Three keys make three drawings: the first digit replaces the selected text, giving 5, then
    // 50, then 500. The limit of 360 is not applied while the text is still being typed.
    ASSERT_EQ(Renders.size(), 3U);
    EXPECT_EQ(Renders.back().Values, (Values5{500, 45, 11, 10, 30}));
    EXPECT_EQ(PixelsDiffering(Picture(), ExportedPicture(0, {500, 45, 11, 10, 30})), 0);

    QTest::keyClick(&azimuth, Qt::Key_Tab);
    EXPECT_EQ(azimuth.text(), "360");
    ASSERT_EQ(Renders.size(), 4U);
    EXPECT_EQ(Renders.back().Values, (Values5{360, 45, 11, 10, 30}));
}

TEST_F(FormVexilo, ANumberBeyondTheIntRangeIsDrawnAsTheLimitAndClampedWhenTheFocusLeaves)
{
    ShowActive();
    SpinEdit& azimuth = Spin("SpinEditAzimuth");
    azimuth.setFocus(Qt::TabFocusReason);
    TypeOver(azimuth, "99999999999");
    // Eleven digits overflow an int, so the drawing gets INT_MAX, neither a wrapped number nor the
    // box's own limit of 360.
    EXPECT_EQ(Renders.back().Values, (Values5{INT_MAX, 45, 11, 10, 30}));

    QTest::keyClick(&azimuth, Qt::Key_Tab);
    EXPECT_EQ(azimuth.text(), "360");
    EXPECT_EQ(Renders.back().Values, (Values5{360, 45, 11, 10, 30}));
    EXPECT_EQ(Picture(), ExportedPicture(0, {360, 45, 11, 10, 30}));
    // The fixture's recorder holds the error hook during a test, so a report lands in this list
    // and does not fail the test by itself.
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(FormVexilo, TextsThatAreNoIntegerDrawAtTheMinimum)
{
    struct Row {
        const char* Name;
        const char* Spin;
        const char* Text;
        Values5 Drawn;
    };
    // The minimum stands in for the whole text, not for its unreadable part: 7.5 draws at distance
    // 2, not at 7.
    const Row rows[] = {
        {"an empty azimuth", "SpinEditAzimuth", "", {0, 45, 11, 10, 30}},
        {"a lone minus sign for the elevation", "SpinEditElevation", "-", {30, -90, 11, 10, 30}},
        {"a fraction for the distance", "SpinEditDistance", "7.5", {30, 45, 2, 10, 30}},
    };
    for (const Row& row : rows) {
        Spin("SpinEditAzimuth").SetValue(30);
        Spin("SpinEditElevation").SetValue(45);
        Spin("SpinEditDistance").SetValue(11);
        TypeOver(Spin(row.Spin), QString::fromLatin1(row.Text));
        ASSERT_FALSE(Renders.empty());
        // Typing 7.5 passes through 7, a valid distance, so the last record is the one that
        // belongs to the finished text.
        EXPECT_EQ(Renders.back().Values, row.Drawn) << row.Name;
        EXPECT_EQ(PixelsDiffering(Picture(), ExportedPicture(0, row.Drawn)), 0) << row.Name;
    }
}

TEST_F(FormVexilo, TheButtonsStopAtTheLimitsWithoutARedraw)
{
    SpinEdit& azimuth = Spin("SpinEditAzimuth");
    // The azimuth steps by 5, so 358 would go to 363 and is held at 360. That is still a change
    // and draws once.
    azimuth.SetValue(358);
    const int before = RenderCount();
    ClickUp(azimuth);
    EXPECT_EQ(azimuth.Value(), 360);
    EXPECT_EQ(RenderCount(), before + 1);
    ClickUp(azimuth);
    QTest::keyClick(&azimuth, Qt::Key_Up);
    EXPECT_EQ(azimuth.Value(), 360);
    EXPECT_EQ(RenderCount(), before + 1);

    SpinEdit& elevation = Spin("SpinEditElevation");
    // The elevation steps by 2: -89 would become -91 and is held at -90. The first click draws;
    // the click and the key after it change nothing and do not.
    elevation.SetValue(-89);
    const int atMinimum = RenderCount();
    ClickDown(elevation);
    EXPECT_EQ(elevation.Value(), -90);
    ClickDown(elevation);
    QTest::keyClick(&elevation, Qt::Key_Down);
    EXPECT_EQ(elevation.Value(), -90);
    EXPECT_EQ(RenderCount(), atMinimum + 1);
}

TEST_F(FormVexilo, EveryEyeAndScreenControlRedrawsWithItsNewValue)
{
    struct Row {
        const char* Name;
        Qt::Key Key;
        Values5 Drawn;
    };
    // The rows build on each other: a key changes one value and the others carry over, so
    // reordering them needs new expected values. From 30, 45, 11, 10, 30 the steps are 5 up, 2
    // down, 1 up, 1 down and 2 up.
    const Row rows[] = {
        {"SpinEditAzimuth", Qt::Key_Up, {35, 45, 11, 10, 30}},
        {"SpinEditElevation", Qt::Key_Down, {35, 43, 11, 10, 30}},
        {"SpinEditDistance", Qt::Key_Up, {35, 43, 12, 10, 30}},
        {"SpinEditScreenWidthHeight", Qt::Key_Down, {35, 43, 12, 9, 30}},
        {"SpinEditScreenToCamera", Qt::Key_Up, {35, 43, 12, 9, 32}},
    };
    for (const Row& row : rows) {
        Renders.clear();
        QTest::keyClick(&Spin(row.Name), row.Key);
        ASSERT_EQ(Renders.size(), 1U) << row.Name;
        EXPECT_EQ(Renders[0].FigureIndex, 0) << row.Name;
        EXPECT_EQ(Renders[0].Values, row.Drawn) << row.Name;
    }
    EXPECT_EQ(PixelsDiffering(Picture(), ExportedPicture(0, rows[4].Drawn)), 0);
}

// Chooses an item as a user does: opens the list and clicks the item.
void ChooseFromList(FigureComboBox& figures, int index)
{
    figures.showPopup();
    QAbstractItemView* list = figures.view();
    // The click needs the list's real geometry, so it has to be on screen first. A failed ASSERT
    // returns from this helper alone, and the calling test goes on to its own checks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QRect item = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
}

TEST_F(FormVexilo, AChosenFigureWritesItsPresetsAndIsDrawnOnce)
{
    ShowActive();
    struct Row {
        const char* Name;
        int Index;
        Values5 Presets;
    };
    const Row rows[] = {
        {"Football Field", 4, {90, 30, 225, 5, 2}},
        {"Sphere", 1, {30, 45, 11, 10, 30}},
        {"Surface", 3, {30, 45, 17, 10, 30}},
        {"Sphere In Cube", 2, {30, 45, 11, 10, 30}},
        {"Cube", 0, {30, 45, 11, 10, 30}},
        {"Cube again, after the user moved the eye", 0, {30, 45, 11, 10, 30}},
    };
    for (const Row& row : rows) {
        // Neither 200 nor 50 is a preset in the table, so presets that were not written would
        // show. The last row depends on this: the cube is already chosen, and choosing it again
        // must still bring back 30 and 11.
        Spin("SpinEditAzimuth").SetValue(200);
        Spin("SpinEditDistance").SetValue(50);
        Renders.clear();
        ChooseFromList(Figures(), row.Index);
        EXPECT_EQ(Figures().ItemIndex(), row.Index) << row.Name;
        EXPECT_EQ(ShownValues(), row.Presets) << row.Name;
        // One choice can change all five boxes, yet a single picture may begin, and it must
        // already see the complete set.
        ASSERT_EQ(Renders.size(), 1U) << row.Name;
        EXPECT_EQ(Renders[0].FigureIndex, row.Index) << row.Name;
        EXPECT_EQ(Renders[0].Values, row.Presets) << row.Name;
        EXPECT_EQ(Renders[0].Cursor, Qt::WaitCursor) << row.Name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << row.Name;
        EXPECT_EQ(PixelsDiffering(Picture(), ExportedPicture(row.Index, row.Presets)), 0) << row.Name;
    }
    EXPECT_EQ(Spin("AzSpeed").Value(), 0);
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(FormVexilo, EditingTheListToMatchNoItemWritesNoPresetsAndClearsThePicture)
{
    Spin("SpinEditAzimuth").SetValue(200);
    Renders.clear();
    QLineEdit* text = Figures().lineEdit();
    QTest::keyClick(text, Qt::Key_End);
    // Cube becomes Cubes, which matches no item: the index drops to -1, and the azimuth stays at
    // 200 because there are no presets to write.
    QTest::keyClicks(text, "s");
    EXPECT_EQ(Figures().ItemIndex(), -1);
    ASSERT_EQ(Renders.size(), 1U);
    EXPECT_EQ(Renders[0].FigureIndex, -1);
    EXPECT_EQ(Renders[0].Values, (Values5{200, 45, 11, 10, 30}));
    EXPECT_TRUE(AllWhite(Picture()));

    QTest::keyClick(text, Qt::Key_Backspace); // "Cube" again: the cube's presets
    EXPECT_EQ(ShownValues(), CubePresets);
    ASSERT_EQ(Renders.size(), 2U);
    EXPECT_EQ(Renders[1].FigureIndex, 0);
    EXPECT_FALSE(AllWhite(Picture()));
}

// A name is taken in any case, as the command line takes it, and the box then shows the item's
// own; a text that names no figure leaves the picture white but says so over it.
TEST_F(FormVexilo, ATypedNameChoosesItsFigureInAnyCaseAndOneOfNoFigureSaysSo)
{
    struct Row {
        const char* Typed;
        int Figure;
        const char* Shown;
        const char* Note;
    };
    const Row rows[] = {
        {"sphere", 1, "Sphere", ""},
        {"SPHERE IN CUBE", 2, "Sphere In Cube", ""},
        {"fOOTBALL fIELD", 4, "Football Field", ""},
        {"p", -1, "p", "No figure of that name"}, // a stray key meant for the picture
        {"Cubes", -1, "Cubes", "No figure of that name"},
        {"", -1, "", "No figure chosen"},
    };
    auto* image = Form->findChild<PictureWidget*>("Image");
    QLineEdit* text = Figures().lineEdit();
    for (const Row& row : rows) {
        Figures().SetItemIndex(0);
        Renders.clear();
        text->selectAll();
        // Typing an empty text would send no key, so the selected name is deleted with Backspace
        // instead.
        if (*row.Typed == 0)
            QTest::keyClick(text, Qt::Key_Backspace);
        else
            QTest::keyClicks(text, row.Typed);
        ASSERT_FALSE(Renders.empty()) << row.Typed;
        // Names arrive letter by letter, and SPHERE IN CUBE passes through SPHERE, itself a
        // figure's name. The last record is therefore the one compared.
        EXPECT_EQ(Renders.back().FigureIndex, row.Figure) << row.Typed;
        EXPECT_EQ(Figures().ItemIndex(), row.Figure) << row.Typed;
        EXPECT_EQ(text->text(), QString::fromLatin1(row.Shown)) << row.Typed;
        EXPECT_EQ(image->ShownNote(), QString::fromLatin1(row.Note)) << row.Typed;
        EXPECT_EQ(AllWhite(Picture()), row.Figure < 0) << row.Typed;
        // What the screen shows: the picture, or the white picture with the note over it.
        EXPECT_FALSE(AllWhite(image->grab().toImage())) << row.Typed;
    }
}

// A name typed in another case is chosen once: leaving the box does not choose it again.
TEST_F(FormVexilo, ANameTypedInAnotherCaseIsChosenOnceWhenTheFocusLeaves)
{
    ShowActive();
    QLineEdit* text = Figures().lineEdit();
    Figures().setFocus(Qt::TabFocusReason);
    text->selectAll();
    Renders.clear();
    QTest::keyClicks(text, "surface");
    // 40 is a marker: the surface's preset distance is 17, so a second choice on leaving the box
    // would overwrite it.
    Spin("SpinEditDistance").SetValue(40);
    Renders.clear();
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(RenderCount(), 0);
    EXPECT_EQ(Spin("SpinEditDistance").Value(), 40); // the surface's presets are not written again
}

TEST_F(FormVexilo, TheCursorIsBackAfterAFigureChangeWhoseDrawingRaised)
{
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0"); // the screen has no width: nothing can be drawn
    ASSERT_EQ(Errors.Messages, (std::vector<std::string>{"Floating point division by zero"}));

    Renders.clear();
    QTest::keyClick(Figures().lineEdit(), Qt::Key_End);
    // The x makes a name of no figure, which writes no presets. A real figure's presets would
    // replace the width of 0, and the drawing would no longer fail.
    QTest::keyClicks(Figures().lineEdit(), "x");
    ASSERT_EQ(Renders.size(), 1U);
    EXPECT_EQ(Renders[0].Cursor, Qt::WaitCursor);
    // An override cursor applies to the whole application, so one left behind by the failed
    // drawing would stay over every window.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Errors.Messages.size(), 2U);
    EXPECT_TRUE(AllWhite(Picture()));
}

TEST_F(FormVexilo, AFigureSelectedByTheProgramIsNotAChange)
{
    // Selecting from code moves the index alone: the football field's presets 90, 30, 225, 5, 2
    // are not written and no picture begins.
    Figures().SetItemIndex(4);
    EXPECT_EQ(RenderCount(), 0);
    EXPECT_EQ(ShownValues(), CubePresets);
}

} // namespace
} // namespace vexilo
