/*
 * Checks the figures a user adds to the list, from a formula or from a wire-frame model file. A
 * test sets AskFormula or ChooseModelFile to answer in place of a dialog and triggers the action;
 * the window then adds or finds the item, chooses it and draws it. The outcome is read from the
 * list, the picture, RememberedFigures and Errors. Expected pictures are drawn apart from the
 * window, straight from the file, so a stale model in the window shows up. The last tests try the
 * naming of items, the recall of remembered figures and the formula dialog.
 */
#include "WindowTestSupport.h"

#include "FigureTable.h"
#include "FormulaDialog.h"
#include "ImageCanvas.h"
#include "ObserverWindow.h"
#include "PictureFile.h"
#include "UserFigures.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace vexilo::window_testing {
namespace {

// Six corners, one on each half axis, and eight triangles. Faces count vertices from 1, so "f 1 3
// 5" joins the corners at +x, +y and +z.
const char* const Octahedron = "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
                               "f 1 3 5\nf 3 2 5\nf 2 4 5\nf 4 1 5\n"
                               "f 3 1 6\nf 2 3 6\nf 4 2 6\nf 1 4 6\n";
// One flat face with four corners, whose picture cannot be taken for the octahedron's when one
// file replaces the other.
const char* const Square = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n";

// Adds a folder for model files and short ways to open them and to compare pictures.
class UserFiguresWindow : public WindowTest {
protected:
    // Writes the text under the test's folder and returns the full path. An existing file is
    // replaced, which the tests on reading again rely on.
    QString WriteModel(const QString& name, const QByteArray& text)
    {
        const QString path = Folder.filePath(name);
        // The name may hold a folder, as in "a/model.obj", which has to exist before the file can
        // be opened for writing.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The file closes as the function returns, so its text is on disk before a caller opens
        // it.
        return path;
    }
    QAction& Action(const char* name) { return *Form->findChild<QAction*>(name); }
    void Open(const QString& path)
    {
        // The path is captured by value, because the chooser stays set after this call has
        // returned.
        ChooseModelFile = [path] { return path; };
        Action("OpenWireFrame").trigger();
    }
    // The model as the file holds it now, drawn alone at its presets.
    static QImage PictureOfModel(const QString& path)
    {
        // Reads the file at the time of the call. A test that needs the picture of an earlier
        // content must take it before writing the file again.
        const TFigure model = UserFigure("model", LoadWireFrame(path.toStdString()));
        const TPicture picture = MakePicture(TPictureKind::Png, PictureSize, &model, model.Preset);
        return QImage::fromData(picture.Data).convertToFormat(QImage::Format_RGB32);
    }
    bool Shows(const QImage& expected)
    {
        // Images of different formats do not compare as equal, so both sides are brought to RGB32.
        return Picture().convertToFormat(QImage::Format_RGB32) == expected;
    }
    QStringList Items()
    {
        QStringList items;
        for (int k = 0; k < Figures().count(); ++k)
            items << Figures().itemText(k);
        return items;
    }
    bool PictureHasColour(QRgb colour)
    {
        // The mask drops the alpha byte, so just red, green and blue are compared.
        const QImage& picture = Picture();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    }

    // A fixture is made anew for each test and the folder goes with it, so no test sees another's
    // files.
    QTemporaryDir Folder;
};

TEST_F(UserFiguresWindow, AFormulaAddsAnItemAtTheEndAndChoosesItWithTheCubesPresets)
{
    const QStringList before = Items();
    // Moves the distance off the preset of 11, so that finding the cube's presets afterwards shows
    // they were really set.
    Spin("SpinEditDistance").SetValue(40);
    AskFormula = [] { return TFormulaChoice{QStringLiteral("x^2 - y^2"), 2, 40}; };

    Action("FigureFromFormula").trigger();

    ASSERT_EQ(Items().size(), before.size() + 1);
    EXPECT_EQ(Items().mid(0, before.size()), before) << "the items before keep their places";
    EXPECT_EQ(Items().back(), "x^2 - y^2");
    // Places count from 0, so the new last item has the old count as its index.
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
    // A shortcut needs the active window, so the window is shown first here, unlike in the tests
    // that trigger the action directly.
    ShowActive();
    const int count = Figures().count();
    ChooseModelFile = [this] { return WriteModel(QStringLiteral("octahedron.obj"), Octahedron); };

    QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);

    ASSERT_EQ(Figures().count(), count + 1);
    EXPECT_EQ(Figures().itemText(count), "octahedron.obj");
    EXPECT_EQ(Figures().ItemIndex(), count);
    EXPECT_TRUE(PictureHasColour(qRgb(255, 0, 0)));
    // The record keeps the cursor in force during the draw, which shows that the wait cursor was
    // still on while the model was drawn.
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

    // The whole list is compared, so a second message would fail here too.
    EXPECT_EQ(Errors.Messages,
              std::vector<std::string>{path.toStdString() + ", line 2: a vertex without its z coordinate"});
    EXPECT_EQ(Items(), before);
    EXPECT_EQ(Figures().ItemIndex(), chosen);
    EXPECT_TRUE(RememberedFigures.empty());
}

// Files that once corrupted the reader's memory, or were drawn as a view's fault: the window
// says what the command line says, and remembers only what it could draw.
TEST_F(UserFiguresWindow, HostileModelFilesAreRefusedWithTheCommandLinesWordsOrDrawn)
{
    // A negative index counts back from the latest vertex, so with three vertices -3 is the
    // furthest allowed. This one is the least 64-bit number, whose positive counterpart does not
    // fit in 64 bits, so it cannot simply be negated.
    const QString least = WriteModel(QStringLiteral("least.obj"),
                                     "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nf 1 2 -9223372036854775808\n");
    Open(least);
    EXPECT_EQ(Errors.Messages, std::vector<std::string>{least.toStdString() +
                                                        ", line 4: vertex index -9223372036854775808 "
                                                        "reaches back past the 3 vertices before it"});
    EXPECT_TRUE(RememberedFigures.empty());

    // One file ends in a backslash with no line after it to continue on. The other has an edge of
    // length 1e-320, so small that a double holds it with reduced precision.
    for (const char* name : {"backslash.obj", "tiny.obj"}) {
        const QString path = WriteModel(
            QString::fromLatin1(name),
            name == std::string_view("tiny.obj")
                ? "v 0 0 1\nv 0 1e-320 1\nl 1 2\n"
                : "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1.000000000 1.00000000 1.0000000000\\");
        Open(path);
        EXPECT_EQ(Figures().currentText(), name);
        EXPECT_TRUE(Shows(PictureOfModel(path))) << name;
        ASSERT_FALSE(RememberedFigures.empty());
        // The front entry is the file just opened, so the remembered list runs from the newest to
        // the oldest.
        EXPECT_EQ(RememberedFigures.front().Text, path);
    }
    EXPECT_EQ(Errors.Messages.size(), 1u) << "no error but the first";
}

// As "vexilo model.obj" opens it, from the folder the program started in.
TEST_F(UserFiguresWindow, AModelNamedOnTheCommandLineOpensAsAnItemOrIsOneErrorIfUnreadable)
{
    const QStringList before = Items();
    WriteModel(QStringLiteral("octahedron.obj"), Octahedron);
    // The current folder belongs to the whole process. It is put back right after the call, before
    // the checks that could end the test early and leave later tests in the wrong folder.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    Form->OpenModelFile(QStringLiteral("octahedron.obj"));
    ASSERT_TRUE(QDir::setCurrent(started));

    ASSERT_EQ(Items().size(), before.size() + 1);
    EXPECT_EQ(Items().back(), "octahedron.obj");
    EXPECT_EQ(Figures().ItemIndex(), before.size());
    EXPECT_TRUE(Shows(PictureOfModel(Folder.filePath(QStringLiteral("octahedron.obj")))));
    ASSERT_EQ(RememberedFigures.size(), 1u);
    // Opened by a bare name but remembered by its full path, so a later run started in another
    // folder still finds it.
    EXPECT_EQ(RememberedFigures[0].Text, Folder.filePath(QStringLiteral("octahedron.obj")));
    EXPECT_TRUE(Errors.Messages.empty());

    const QString missing = Folder.filePath(QStringLiteral("missing.obj"));
    Form->OpenModelFile(missing);
    ASSERT_EQ(Errors.Messages.size(), 1u);
    // Just the start of the message, the path, is compared here, not the reason that follows.
    EXPECT_TRUE(Errors.Messages[0].starts_with(missing.toStdString())) << Errors.Messages[0];
    EXPECT_EQ(Items().size(), before.size() + 1);
    EXPECT_EQ(Figures().ItemIndex(), before.size());
}

TEST_F(UserFiguresWindow, ModelsOfOneFileNameInTwoFoldersAreTwoItemsEachDrawingItsOwn)
{
    const QString first = WriteModel(QStringLiteral("a/model.obj"), Octahedron);
    const QString second = WriteModel(QStringLiteral("b/model.obj"), Square);
    const int count = Figures().count();

    Open(first);
    Open(second);
    EXPECT_EQ(Items().mid(count), (QStringList{"model.obj", "model.obj (b)"}));
    EXPECT_EQ(Figures().ItemIndex(), count + 1);
    EXPECT_TRUE(Shows(PictureOfModel(second)));

    // The item is found by its file and not by its name, so the first model comes back although
    // both files are called model.obj.
    Open(first);
    EXPECT_EQ(Figures().ItemIndex(), count);
    EXPECT_TRUE(Shows(PictureOfModel(first)));

    // Chosen in the list, the second item is the second model too.
    Figures().SetItemIndex(count + 1);
    // The test runs the change handler itself after setting the index.
    Form->ComboBoxFigureChange(&Figures());
    EXPECT_EQ(Renders.back().FigureIndex, count + 1);
    EXPECT_TRUE(Shows(PictureOfModel(second)));
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(UserFiguresWindow, AModelOpenedAgainIsReadAgainFromItsFile)
{
    const QString path = WriteModel(QStringLiteral("changing.obj"), Octahedron);
    Open(path);
    // Counted after the first opening, so the model's item is at count - 1 and the count must stay
    // the same from here on.
    const int count = Figures().count();
    const QImage octahedron = PictureOfModel(path);
    EXPECT_TRUE(Shows(octahedron));

    WriteModel(QStringLiteral("changing.obj"), Square);
    Open(path);
    EXPECT_EQ(Figures().count(), count);
    EXPECT_EQ(Figures().ItemIndex(), count - 1);
    // Guards against the window keeping the earlier model while the list looks right.
    EXPECT_FALSE(Shows(octahedron));
    EXPECT_TRUE(Shows(PictureOfModel(path)));

    // A file that no longer reads is one error box; the item keeps the model it had.
    const QImage square = PictureOfModel(path);
    // The square's picture is taken before this, since PictureOfModel would now fail on the file
    // as well.
    WriteModel(QStringLiteral("changing.obj"), "v 0 0 0\nv 1 2\nl 1 2\n");
    Open(path);
    EXPECT_EQ(Errors.Messages.size(), 1u);
    EXPECT_EQ(Figures().count(), count);
    // Going to the cube and back makes the window draw the item afresh, so the check covers the
    // kept model and not just a picture left standing.
    Figures().SetItemIndex(0);
    Form->ComboBoxFigureChange(&Figures());
    Figures().SetItemIndex(count - 1);
    Form->ComboBoxFigureChange(&Figures());
    EXPECT_TRUE(Shows(square));
}

// The observer keeps the outline of the figure it follows; a model read again into its place is
// traced again.
TEST_F(UserFiguresWindow, TheObserverShowsAModelReadAgainFromItsFile)
{
    const QString path = WriteModel(QStringLiteral("changing.obj"), Octahedron);
    Open(path);
    Action("ObserverView").trigger();
    auto* observer = Form->findChild<ObserverWindow*>();
    ASSERT_NE(observer, nullptr);
    auto* picture = observer->findChild<PictureWidget*>("ObserverPicture");
    // Draws what the observer should show, using the file as it is now and a new TOutlineMemo, so
    // no outline kept from an earlier model can slip in. The copy gives the right size and format
    // and leaves the widget's own picture untouched.
    const auto seen = [&] {
        const TFigure model = UserFigure("model", LoadWireFrame(path.toStdString()));
        QImage image = picture->Picture().copy();
        TImageCanvas canvas(image);
        TOutlineMemo outlines;
        RenderObserverScene(canvas, image.width(), image.height(), &model, outlines, model.Preset,
                            viewPerspective, observer->Eye());
        return image;
    };
    EXPECT_EQ(picture->Picture(), seen());

    WriteModel(QStringLiteral("changing.obj"), Square);
    Open(path);
    EXPECT_EQ(picture->Picture(), seen());
}

TEST_F(UserFiguresWindow, EachWindowKeepsItsOwnFigures)
{
    AskFormula = [] { return TFormulaChoice{QStringLiteral("x*x"), 2, 40}; };
    Action("FigureFromFormula").trigger();
    ASSERT_EQ(Figures().count(), FigureCount + 1);

    // The second window is made while the first holds a formula, and still has just the built-in
    // figures.
    const TFormVexilo other(nullptr, Services());
    EXPECT_EQ(other.findChild<FigureComboBox*>("ComboBoxFigure")->count(), FigureCount);
}

TEST(UserFigureChoice, AnItemsTextIsMadeDistinctFromTheOthers)
{
    const TUserFigureChoice model{TUserFigureChoice::kindModelFile, "/m/b/model.obj", 0, 0};
    const TUserFigureChoice formula{TUserFigureChoice::kindFormula, "x*y", 2, 40};
    // Taken holds the texts already in the list. A model tries its file name, then adds its
    // folder, then a number from 2 up; a formula has no folder and goes straight to the number.
    const struct {
        const char* Name;
        TUserFigureChoice Choice;
        QStringList Taken;
        const char* Expected;
    } rows[] = {
        {"a free name is kept", model, {"Cube", "other.obj"}, "model.obj"},
        {"a taken file name gets its folder", model, {"model.obj"}, "model.obj (b)"},
        {"then a number", model, {"model.obj", "model.obj (b)"}, "model.obj (b) (2)"},
        {"a model named as one of the five", {TUserFigureChoice::kindModelFile, "/m/c/Cube", 0, 0},
         {"Cube"}, "Cube (c)"},
        {"a taken formula gets a number", formula, {"x*y", "x*y (2)"}, "x*y (3)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DistinctListNameOf(row.Choice, row.Taken), row.Expected) << row.Name;
}

TEST_F(UserFiguresWindow, RememberedFiguresAreOfferedAgainInANewRun)
{
    const QString path = WriteModel(QStringLiteral("remembered.obj"), Octahedron);
    // A file that fails is forgotten quietly, so that no start of the window fails for it.
    const QString least = WriteModel(QStringLiteral("least.obj"),
                                     "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nf 1 2 -9223372036854775808\n");
    // Newest first, as RememberedFigures is kept. The two files that cannot be opened stand at
    // both ends, so a failure must not stop the entries after it.
    const std::vector<TUserFigureChoice> remembered{
        {TUserFigureChoice::kindModelFile, least, 0, 0},
        {TUserFigureChoice::kindModelFile, path, 0, 0},
        {TUserFigureChoice::kindFormula, QStringLiteral("x*y*y"), 3, 20},
        {TUserFigureChoice::kindModelFile, Folder.filePath(QStringLiteral("gone.obj")), 0, 0},
    };
    TWindowServices services = Services();
    // The lambda refers to the list above, which is declared before the window and therefore
    // outlives it.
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
    // Range and grid size are part of the text here, while x^2 - y^2 with range 2 and grid 40 was
    // listed above by its expression alone.
    EXPECT_TRUE(items.contains("x*y*y (range 3, grid 20)"));
    EXPECT_FALSE(items.contains("gone.obj"));
    EXPECT_FALSE(items.contains("least.obj"));
    EXPECT_TRUE(Errors.Messages.empty());
    // The formula is older than remembered.obj in the list handed over, so it is added first and
    // the newest figure ends up last.
    EXPECT_LT(items.indexOf("x*y*y (range 3, grid 20)"), items.indexOf("remembered.obj"))
        << "the latest comes last";
    EXPECT_EQ(items[0], "Cube");
}

TEST(FormulaDialog, ShowsTheParsersMessageAsYouTypeAndOpensOkOnlyWhenItParses)
{
    FormulaDialog dialog(nullptr, {QStringLiteral("x"), 2, 40});
    auto* expression = dialog.findChild<QLineEdit*>("Expression");
    auto* message = dialog.findChild<QLabel*>("Message");
    auto* caret = dialog.findChild<QLabel*>("Caret");
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isEnabled());

    expression->clear();
    // The text has five characters, so the missing parenthesis belongs at column 6, and the caret
    // line has five spaces before its mark.
    QTest::keyClicks(expression, "sin(x");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(message->text(), "Missing parenthesis at column 6");
    EXPECT_EQ(caret->text(), "sin(x\n     ^");

    QTest::keyClick(expression, ')');
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(message->text(), "");
    EXPECT_EQ(caret->text(), "");
    EXPECT_EQ(dialog.Choice().Expression, "sin(x)");
}

TEST(FormulaDialog, KeepsOkClosedForAFormulaWithNoFiniteValueOnTheRange)
{
    // The dialog opens with this formula, so it has to be checked on construction and not just on
    // typing. The logarithm of 0 is minus infinity at every point of the grid.
    FormulaDialog dialog(nullptr, {QStringLiteral("log(0)"), 2, 40});
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog.findChild<QLabel*>("Message")->text(),
              "the formula has no finite value on -2..2");

    // Whether a formula has a value depends on the range too.
    auto* expression = dialog.findChild<QLineEdit*>("Expression");
    // The root has a value inside the circle of radius 1, which the grid of 40 still reaches.
    expression->setText(QStringLiteral("sqrt(1 - x*x - y*y)"));
    EXPECT_TRUE(ok->isEnabled());
    dialog.findChild<QDoubleSpinBox*>("Range")->setValue(2);
    // With a grid of 2 the points are the corners, where x and y are 2 or -2, and 1 - 4 - 4 = -7
    // has no real root.
    dialog.findChild<QSpinBox*>("GridSize")->setValue(2);
    EXPECT_FALSE(ok->isEnabled()) << "a grid of the range's four corners has no value";
}

} // namespace
} // namespace vexilo::window_testing
