#include "WindowTestSupport.h"

#include "FigureTable.h"
#include "FormulaDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace vexilo::window_testing {
namespace {

const char* const Octahedron = "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
                               "f 1 3 5\nf 3 2 5\nf 2 4 5\nf 4 1 5\n"
                               "f 3 1 6\nf 2 3 6\nf 4 2 6\nf 1 4 6\n";

class UserFiguresWindow : public WindowTest {
protected:
    QString WriteModel(const QString& name, const QByteArray& text)
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QAction& Action(const char* name) { return *Form->findChild<QAction*>(name); }
    QStringList Items()
    {
        QStringList items;
        for (int k = 0; k < Figures().count(); ++k)
            items << Figures().itemText(k);
        return items;
    }
    bool PictureHasColour(QRgb colour)
    {
        const QImage& picture = Picture();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    }

    QTemporaryDir Folder;
};

TEST_F(UserFiguresWindow, AFormulaAddsAnItemAtTheEndAndChoosesItWithTheCubesPresets)
{
    const QStringList before = Items();
    Spin("SpinEditDistance").SetValue(40);
    AskFormula = [] { return TFormulaChoice{QStringLiteral("x^2 - y^2"), 2, 40}; };

    Action("FigureFromFormula").trigger();

    ASSERT_EQ(Items().size(), before.size() + 1);
    EXPECT_EQ(Items().mid(0, before.size()), before) << "the items before keep their places";
    EXPECT_EQ(Items().back(), "x^2 - y^2");
    EXPECT_EQ(Figures().ItemIndex(), before.size());
    EXPECT_EQ(ShownValues(), AsArray(*FigurePreset(0)));
    EXPECT_TRUE(PictureHasColour(qRgb(0, 0, 255)));
    EXPECT_EQ(Renders.back().FigureIndex, before.size());
    ASSERT_EQ(RememberedFigures.size(), 1u);
    EXPECT_EQ(RememberedFigures[0].Text, "x^2 - y^2");

    // The same formula again chooses the item it already has.
    Figures().SetItemIndex(0);
    Action("FigureFromFormula").trigger();
    EXPECT_EQ(Items().size(), before.size() + 1);
    EXPECT_EQ(Figures().ItemIndex(), before.size());
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(UserFiguresWindow, AModelFileOpensOnCtrlOAsAnItemNamedAfterTheFile)
{
    ShowActive();
    const int count = Figures().count();
    ChooseModelFile = [this] { return WriteModel(QStringLiteral("octahedron.obj"), Octahedron); };

    QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);

    ASSERT_EQ(Figures().count(), count + 1);
    EXPECT_EQ(Figures().itemText(count), "octahedron.obj");
    EXPECT_EQ(Figures().ItemIndex(), count);
    EXPECT_TRUE(PictureHasColour(qRgb(255, 0, 0)));
    EXPECT_EQ(Renders.back().Cursor, Qt::WaitCursor);
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(UserFiguresWindow, ABadModelFileIsOneErrorBoxAndTheListUnchanged)
{
    const QStringList before = Items();
    const int chosen = Figures().ItemIndex();
    const QString path = WriteModel(QStringLiteral("bad.obj"), "v 0 0 0\nv 1 2\nl 1 2\n");
    ChooseModelFile = [path] { return path; };

    Action("OpenWireFrame").trigger();

    EXPECT_EQ(Errors.Messages,
              std::vector<std::string>{path.toStdString() + ", line 2: a vertex without its z coordinate"});
    EXPECT_EQ(Items(), before);
    EXPECT_EQ(Figures().ItemIndex(), chosen);
    EXPECT_TRUE(RememberedFigures.empty());
}

TEST_F(UserFiguresWindow, RememberedFiguresAreOfferedAgainInANewRun)
{
    const QString path = WriteModel(QStringLiteral("remembered.obj"), Octahedron);
    const std::vector<TUserFigureChoice> remembered{
        {TUserFigureChoice::kindModelFile, path, 0, 0},
        {TUserFigureChoice::kindFormula, QStringLiteral("x*y*y"), 3, 20},
        {TUserFigureChoice::kindModelFile, Folder.filePath(QStringLiteral("gone.obj")), 0, 0},
    };
    TWindowServices services = Services();
    services.RecallUserFigures = [&] { return remembered; };
    const TFormVexilo again(nullptr, services);

    auto* list = again.findChild<FigureComboBox*>("ComboBoxFigure");
    const QStringList items = [&] {
        QStringList texts;
        for (int k = 0; k < list->count(); ++k)
            texts << list->itemText(k);
        return texts;
    }();
    EXPECT_TRUE(items.contains("remembered.obj"));
    EXPECT_TRUE(items.contains("x*y*y (range 3, grid 20)"));
    EXPECT_FALSE(items.contains("gone.obj"));
    EXPECT_LT(items.indexOf("x*y*y (range 3, grid 20)"), items.indexOf("remembered.obj"))
        << "the latest comes last";
    EXPECT_EQ(items[0], "Cube");
}

TEST(FormulaDialog, ShowsTheParsersMessageAsYouTypeAndOpensOkOnlyWhenItParses)
{
    TFormulaDialog dialog(nullptr, {QStringLiteral("x"), 2, 40});
    auto* expression = dialog.findChild<QLineEdit*>("Expression");
    auto* message = dialog.findChild<QLabel*>("Message");
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isEnabled());

    expression->clear();
    QTest::keyClicks(expression, "sin(x");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(message->text(), "Missing parenthesis at position 6");

    QTest::keyClick(expression, ')');
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(message->text(), "");
    EXPECT_EQ(dialog.Choice().Expression, "sin(x)");
}

} // namespace
} // namespace vexilo::window_testing
