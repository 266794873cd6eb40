/*
 * Checks the index that the editable combo box derives from its edit text, and when it raises
 * Change. The fixture fills the box from the figure table and records the index at each Change in
 * Seen, so a test compares the whole sequence of changes. Selections by SetItemIndex must leave
 * Seen empty; typing and the arrow keys must add to it.
 */
#include "FigureComboBox.h"
#include "FigureTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vexilo {
namespace {

class FigureComboBoxTest : public ::testing::Test {
protected:
    FigureComboBoxTest()
    {
        // The member Figures hides the function of that name, hence the qualified call. Items go
        // in table order, so an item's index is its figure's index.
        for (const TFigure& figure : vexilo::Figures())
            Figures.addItem(QString::fromStdString(figure.Name));
        QObject::connect(&Figures, &FigureComboBox::Change,
                         [this](QObject* sender) {
                             EXPECT_EQ(sender, &Figures);
                             Seen.push_back(Figures.ItemIndex());
                         });
    }

    FigureComboBox Figures;
    std::vector<int> Seen;
};

TEST_F(FigureComboBoxTest, TheItemIndexIsThatOfTheItemWhoseTextIsTheEditTextInAnyCase)
{
    struct Row {
        const char* Name;
        const char* Text;
        int Expected;
    };
    const Row rows[] = {
        {"an item", "Sphere In Cube", 2},
        {"the last item", "Football Field", 4},
        {"the start of an item", "Sphere In", -1},
        {"an item in another case", "cUBE", 0},
        {"an item in capitals", "SPHERE IN CUBE", 2},
        {"an item with a blank after it", "Cube ", -1},
        {"nothing", "", -1},
    };
    for (const Row& row : rows) {
        Figures.setEditText(QString::fromLatin1(row.Text));
        EXPECT_EQ(Figures.ItemIndex(), row.Expected) << row.Name;
    }
}

TEST_F(FigureComboBoxTest, ASelectionByTheProgramRaisesNoChange)
{
    Figures.SetItemIndex(3);
    EXPECT_EQ(Figures.ItemIndex(), 3);
    EXPECT_EQ(Figures.currentText(), "Surface");
    Figures.SetItemIndex(-1);
    EXPECT_EQ(Figures.ItemIndex(), -1);
    EXPECT_TRUE(Seen.empty());
}

TEST_F(FigureComboBoxTest, EveryEditOfTheUserRaisesAChange)
{
    Figures.SetItemIndex(0);
    QTest::keyClick(Figures.lineEdit(), Qt::Key_End);
    QTest::keyClicks(Figures.lineEdit(), "s");
    QTest::keyClick(Figures.lineEdit(), Qt::Key_Backspace);
    // The End key only moves the cursor. The "s" makes "Cubes", which is no item (-1), and
    // Backspace restores "Cube" (0).
    EXPECT_EQ(Seen, (std::vector<int>{-1, 0}));
}

TEST_F(FigureComboBoxTest, TheArrowKeysChooseTheNextItemAndRaiseOneChangeEach)
{
    Figures.SetItemIndex(0);
    QTest::keyClick(&Figures, Qt::Key_Down);
    QTest::keyClick(&Figures, Qt::Key_Down);
    QTest::keyClick(&Figures, Qt::Key_Up);
    EXPECT_EQ(Seen, (std::vector<int>{1, 2, 1}));
}

TEST_F(FigureComboBoxTest, ATypedItemNameRaisesOneChangeAlsoWhenTheEditingFinishes)
{
    Figures.show();
    QApplication::setActiveWindow(&Figures);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Figures));
    for (const char* typed : {"Surface", "surface"}) {
        Figures.SetItemIndex(0);
        // Drops what the round before recorded; SetItemIndex itself adds nothing.
        Seen.clear();
        Figures.lineEdit()->selectAll();
        QTest::keyClicks(Figures.lineEdit(), typed);
        QTest::keyClick(Figures.lineEdit(), Qt::Key_Return);
        ASSERT_FALSE(Seen.empty()) << typed;
        EXPECT_EQ(Seen.back(), 3) << typed;
        // Unfinished text such as "Surf" may add other entries, but index 3 must come once: Return
        // must not raise it again, even where it changes "surface" to the item's own spelling.
        EXPECT_EQ(std::count(Seen.begin(), Seen.end(), 3), 1) << typed;
        EXPECT_EQ(Figures.currentText(), "Surface") << typed;
        EXPECT_EQ(Figures.count(), 5) << typed; // nothing typed is added to the list
    }
}

} // namespace
} // namespace vexilo
