#include "SteadyLabel.h"
#include "WindowTestSupport.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vexilo {
namespace {

using window_testing::WindowEvents;

// The room that a plain label of the same font takes for the text: all that a steady label must
// give it.
QSize PlainRoom(const QLabel& like, const QString& text)
{
    QLabel plain(text);
    plain.setFont(like.font());
    return plain.sizeHint();
}

// A steady label for numbers in a box in a window, shown and laid out.
class SteadyLabelInABox : public ::testing::Test {
protected:
    SteadyLabelInABox()
    {
        Label->setObjectName(QStringLiteral("Label"));
        auto* layout = new QVBoxLayout(Box);
        layout->addWidget(Label);
        ShadeLikeItsInside(*Box);
        (new QVBoxLayout(&Window))->addWidget(Box);
        Window.resize(400, 200); // room in the box beside the label
        Window.show();
        QApplication::processEvents();
    }

    const QString Usual = QStringLiteral("-0000.0000");
    QWidget Window;
    QGroupBox* Box = new QGroupBox(QStringLiteral("Numbers"), &Window);
    SteadyLabel* Label = new SteadyLabel(Usual, Box);
};

TEST_F(SteadyLabelInABox, KeepsItsRoomForTextsThatFitAndGrowsForOneThatDoesNot)
{
    EXPECT_EQ(Label->size(), PlainRoom(*Label, Usual));
    struct Row {
        const char* Name;
        const char* Text;
        bool Grows;
    };
    const Row rows[] = {
        {"a shorter number", "1.5000", false},
        {"the usual text's digits, other ones", "-1234.5678", false},
        {"a longer number", "-123456.7890", true},
        {"as many letters, each wider than a digit", "WWWWWWWWWWWW", true},
        {"three lines", "1\n2\n3", true},
        {"a short number again, in the room grown meanwhile", "1", false},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromLatin1(row.Text);
        const QSize before = Label->size();
        QApplication::processEvents(); // what the row before asked for
        WindowEvents events(Window);
        Label->ShowText(text);
        QApplication::processEvents();
        EXPECT_EQ(Label->text(), text) << row.Name;
        const QSize needed = PlainRoom(*Label, text);
        EXPECT_GE(Label->width(), needed.width()) << row.Name;
        EXPECT_GE(Label->height(), needed.height()) << row.Name;
        EXPECT_TRUE(Label->width() >= before.width() && Label->height() >= before.height())
            << row.Name << ": it never shrinks";
        EXPECT_EQ(Label->size() != before, row.Grows) << row.Name;
        // Only a label that grows asks its window for a new layout.
        EXPECT_EQ(events.LayoutRequests > 0, row.Grows) << row.Name;
    }
}

// A window's text made larger and then smaller again gives its labels their first room back.
TEST_F(SteadyLabelInABox, TakesTheRoomOfItsUsualTextInEachNewFontLargerOrSmaller)
{
    const QSize first = Label->size();
    const QFont normal = Label->font();
    QFont bold = normal;
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    Label->setFont(bold);
    Label->ShowText(QStringLiteral("1"));
    EXPECT_EQ(Label->size(), PlainRoom(*Label, Usual));
    EXPECT_GT(Label->width(), first.width());

    Label->setFont(normal);
    EXPECT_EQ(Label->size(), first);
}

TEST_F(SteadyLabelInABox, ANewTextRepaintsTheLabelAloneAndItsBackgroundIsTheBoxsOwnShade)
{
    Label->ShowText(QStringLiteral("1"));
    QApplication::processEvents();
    WindowEvents events(Window);
    Label->ShowText(QStringLiteral("2"));
    QApplication::processEvents();
    EXPECT_EQ(events.Paints, (std::map<QString, int>{{QStringLiteral("Label"), 1}}));

    // Beside its short text the label shows its own background, the box's inside beside it.
    const QImage shown = Window.grab().toImage();
    const QRect label(Label->mapTo(&Window, QPoint(0, 0)), Label->size());
    const QPoint inLabel = label.bottomRight() - QPoint(1, 1);
    const QPoint besideIt(label.right() + 2, label.center().y());
    ASSERT_TRUE(Box->geometry().contains(besideIt + QPoint(10, 0)));
    EXPECT_EQ(shown.pixelColor(inLabel), shown.pixelColor(besideIt));
}

} // namespace
} // namespace vexilo
