/*
 * Runs the picture's commands through their keys and its context menu in a shown window: saving,
 * copying, resetting the view and opening the further windows. A recorder stands in for the save
 * dialog, so a test prepares the answer, starts the command and then looks at the written file.
 * That file is compared with one exported directly for the same values, kept in a second folder so
 * that the first holds just what the command wrote. The context menu runs its own event loop, so
 * tests act on it from a timer that fires while it is open.
 */
#include "AboutBox.h"
#include "HelpWindow.h"
#include "PictureFile.h"
#include "PictureFileDialog.h"
#include "PipelineWindow.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

// A file that cannot be opened reads as empty, just as an empty file does.
QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the file dialog at once with a prepared choice, and keeps what it was offered.
struct ChooserRecorder {
    // Left as constructed, it stands for a cancelled dialog.
    TSaveChoice Answer;
    // Both lists grow by one entry at each call, so equal indexes belong to the same call.
    std::vector<QWidget*> Parents;
    std::vector<QString> Suggested;
};

class PictureCommands : public WindowTest {
protected:
    PictureCommands()
    {
        // The answer is read when the dialog would open, so a test can set it at any time before
        // it starts the command.
        ChooseSaveFile = [this](QWidget* parent, const QString& suggested) {
            Chooser.Parents.push_back(parent);
            Chooser.Suggested.push_back(suggested);
            return Chooser.Answer;
        };
        // The commands' keys need an active window with a focused widget.
        ShowActive();
    }

    PictureWidget& Image() { return *Form->findChild<PictureWidget*>("Image"); }

    void PressInWindow(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to whichever widget has the focus, as from a real keyboard, so the
        // command's shortcut has to work from there.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    QString Exported(const QString& name, int figureIndex, const Values5& values)
    {
        // No kind is passed on, so the extension in the name decides between PNG and SVG.
        const QString file = Reference.filePath(name);
        WritePicture(file, figureIndex, FromArray(values));
        return file;
    }

    // Opens the picture's menu as a right click does and hands the open menu to the visitor.
    void WithContextMenu(const std::function<void(QMenu&)>& visit)
    {
        bool visited = false;
        // Queued before the event is sent, because sending it does not return until the menu is
        // closed. The timer fires in the menu's own loop, while the captured locals are still
        // alive.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Leaves only this lambda when it fails. The flag then stays false, and the check at
            // the end fails as well.
            ASSERT_NE(menu, nullptr);
            visited = true;
            visit(*menu);
            // Choosing an entry closes the menu by itself. A visitor that merely looks leaves it
            // open, and without this the test would hang in the menu's loop.
            if (menu->isVisible())
                menu->close();
        });
        const QPoint at(100, 120);
        // Needs the place twice: within the picture, and on the screen, where the menu opens.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Image().mapToGlobal(at));
        QApplication::sendEvent(&Image(), &event);
        EXPECT_TRUE(visited);
    }

    ChooserRecorder Chooser;
    // Receives what the commands write, apart from the reference exports, so a test can check that
    // it stayed empty.
    QTemporaryDir Folder;
    QTemporaryDir Reference;
};

TEST_F(PictureCommands, CtrlSSavesThePngThatTheExportWritesForTheSameValues)
{
    // Differs from the presets, so a file made from the presets would not match.
    Spin("SpinEditAzimuth").SetValue(65);
    Spin("SpinEditElevation").SetValue(-20);
    Chooser.Answer = {Folder.filePath("turned.png"), PngPictureFilter};
    const int before = RenderCount();
    PressInWindow(Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(Chooser.Suggested.size(), 1U);
    EXPECT_TRUE(Chooser.Suggested[0].endsWith("/Cube.png")) << Chooser.Suggested[0].toStdString();
    EXPECT_EQ(Chooser.Parents[0], Form.get());
    const QByteArray saved = Contents(Folder.filePath("turned.png"));
    // Two unreadable files would compare equal, so the saved one must hold something first.
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved, Contents(Exported("expected.png", 0, {65, -20, 11, 10, 30})));
    // The file matches the export byte for byte, and its decoded pixels match what the window
    // shows.
    EXPECT_EQ(QImage::fromData(saved).convertToFormat(QImage::Format_RGB32), Picture());
    EXPECT_EQ(RenderCount(), before); // saving draws nothing in the window
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(PictureCommands, TheChosenFilterDecidesTheKindOfANameWithoutAPictureExtension)
{
    Figures().setEditText("Football Field");
    // Called directly, as setting the text by code is not the user's edit. It selects the figure
    // with index 4 and writes its presets, which the expected export below uses.
    Form->ComboBoxFigureChange(&Figures());
    Chooser.Answer = {Folder.filePath("field"), SvgPictureFilter};
    Form->findChild<QAction*>("SavePictureAs")->trigger();

    EXPECT_TRUE(Chooser.Suggested.back().endsWith("/Football Field.png"));
    // The extension is added before the file is written, so nothing is left under the bare name.
    EXPECT_FALSE(QFile::exists(Folder.filePath("field")));
    const QByteArray saved = Contents(Folder.filePath("field.svg"));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved, Contents(Exported("expected.svg", 4, {90, 30, 225, 5, 2})));
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST(PictureFileName, EndsInTheExtensionOfItsKind)
{
    struct Row {
        const char* Name;
        const char* Typed;
        // Refers to one of the filter constants, which outlive the table.
        const QString& Filter;
        const char* Written;
    };
    // A typed picture extension wins over the chosen filter, whatever its case: "cube.PNG" stays
    // although SVG is chosen. Anything else after a dot belongs to the name, so "cube.v2" gets
    // ".png" behind it.
    const Row rows[] = {
        {"a plain name, PNG chosen", "/p/cube", PngPictureFilter, "/p/cube.png"},
        {"a plain name, SVG chosen", "/p/cube", SvgPictureFilter, "/p/cube.svg"},
        {"a name with its kind's extension", "/p/cube.svg", SvgPictureFilter, "/p/cube.svg"},
        {"a typed picture extension is kept", "/p/cube.PNG", SvgPictureFilter, "/p/cube.PNG"},
        {"another extension is part of the name", "/p/cube.v2", PngPictureFilter, "/p/cube.v2.png"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PictureFileName({QString::fromLatin1(row.Typed), row.Filter}),
                  QString::fromLatin1(row.Written))
            << row.Name;
}

TEST(SuggestedPictureName, IsTheFiguresNameWithoutWhatAFileNameCannotHold)
{
    EXPECT_EQ(SuggestedPictureName(QStringLiteral("Football Field")), "Football Field.png");
    // The slash would start a folder and becomes an underscore, while the brackets may stay.
    EXPECT_EQ(SuggestedPictureName(QStringLiteral("sin(x)/x")), "sin(x)_x.png");
    EXPECT_EQ(SuggestedPictureName(QStringLiteral("a\\b")), "a_b.png");
}

TEST_F(PictureCommands, SavingIntoAMissingFolderSaysWhyAndChangesNothing)
{
    // Moves the view off its presets, so that a reset to them would show up in the values below.
    Spin("SpinEditDistance").SetValue(20);
    const QString target = Folder.filePath("no such folder/picture.png");
    Chooser.Answer = {target, PngPictureFilter};
    const QImage pictureBefore = Picture();
    const int before = RenderCount();
    PressInWindow(Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(Errors.Messages.size(), 1U);
    // Looks for two fragments, because the text between them may name the file or folder.
    EXPECT_NE(Errors.Messages[0].find("Cannot write"), std::string::npos) << Errors.Messages[0];
    EXPECT_NE(Errors.Messages[0].find("does not exist"), std::string::npos) << Errors.Messages[0];
    EXPECT_FALSE(QFile::exists(target));
    // An empty folder shows that neither the missing folder nor a partial file was created.
    EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(ShownValues(), (Values5{30, 45, 20, 10, 30}));
    EXPECT_EQ(RenderCount(), before);
    EXPECT_EQ(Picture(), pictureBefore);
}

TEST_F(PictureCommands, CancellingTheDialogWritesNothingAndReportsNothing)
{
    Chooser.Answer = {};
    PressInWindow(Qt::Key_S, Qt::ControlModifier);
    // Shows that the dialog was really asked, so the empty folder below is due to the cancelling
    // and not to an unheard key.
    EXPECT_EQ(Chooser.Suggested.size(), 1U);
    EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(Errors.Messages.empty());
}

// Ctrl+C as the X server sends it, with the control character as its text.
void PressCtrlC(QWidget* widget)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);
}

TEST_F(PictureCommands, CtrlCCopiesThePictureUnlessTheFieldHasTextSelected)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    SpinEdit& azimuth = Spin("SpinEditAzimuth");
    azimuth.setFocus(Qt::TabFocusReason);
    // A line edit selects all its text when the focus comes by Tab, and with a selection Ctrl+C
    // would copy the digits.
    azimuth.findChild<QLineEdit*>()->deselect();
    // Replaces what an earlier test may have left, so the image read below must come from this key
    // press.
    clipboard->setText("nothing yet");
    PressCtrlC(QApplication::focusWidget());
    const QImage copied = clipboard->image();
    EXPECT_EQ(copied.size(), QSize(394, 394));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), Picture());

    azimuth.selectAll(); // the field's own copy then
    PressCtrlC(QApplication::focusWidget());
    EXPECT_EQ(clipboard->text(), "30");
    // The field's copy replaces the whole clipboard content, so the picture copied before is gone.
    EXPECT_TRUE(clipboard->image().isNull());

    auto* memo = Form->findChild<QPlainTextEdit*>("Memo1");
    memo->setFocus(Qt::TabFocusReason);
    memo->moveCursor(QTextCursor::Start);
    // Keeping the anchor at the start turns the move into a selection.
    memo->moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    PressCtrlC(QApplication::focusWidget());
    EXPECT_EQ(clipboard->text(), "Here");

    // Moving without an anchor drops the selection, so the key means the picture again although
    // the memo still has the focus.
    memo->moveCursor(QTextCursor::End);
    PressCtrlC(QApplication::focusWidget());
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), Picture());
}

TEST_F(PictureCommands, ThePicturesMenuOffersTheCommandsWithTheirKeys)
{
    std::vector<std::pair<QString, QString>> items;
    WithContextMenu([&](QMenu& menu) {
        // Separators have no text of their own and are left out.
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                items.emplace_back(action->text(), action->shortcut().toString());
    });
    // Compares the order as well as the texts, so a command added to the menu needs an entry at
    // its place here. An empty string marks a command without a key.
    EXPECT_EQ(items, (std::vector<std::pair<QString, QString>>{{"Reset View", "Home"},
                                                               {"Open Wire Frame...", "Ctrl+O"},
                                                               {"Figure from Formula...", ""},
                                                               {"Save Picture As...", "Ctrl+S"},
                                                               {"Save Animation As...", ""},
                                                               {"Copy Picture", "Ctrl+C"},
                                                               {"Viewing Pipeline", "F2"},
                                                               {"Observer View", "F3"},
                                                               {"After the Division", "F4"},
                                                               {"Picture Window", "F11"},
                                                               {"Parallel Projection", "P"},
                                                               {"Keys and Mouse", "F1"},
                                                               {"About Vexilo", ""},
                                                               {"Quit", "Ctrl+Q"}}));
}

TEST_F(PictureCommands, ChoosingSaveFromThePicturesMenuSavesThePicture)
{
    Chooser.Answer = {Folder.filePath("from the menu.png"), PngPictureFilter};
    WithContextMenu([](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->text() == "Save Picture As...")
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    });
    // Lets what the click left in the event queue run before the file is read.
    QTest::qWait(0);
    EXPECT_EQ(Contents(Folder.filePath("from the menu.png")),
              Contents(Exported("expected.png", 0, {30, 45, 11, 10, 30})));
}

TEST_F(PictureCommands, ResetViewFromThePicturesMenuWritesThePresetsWithOneRedraw)
{
    Spin("SpinEditAzimuth").SetValue(200);
    Spin("SpinEditScreenWidthHeight").SetValue(3);
    // A speed is not one of the five values that the reset writes, so it must still be 4
    // afterwards. The counter stands still, so the elevation does not step and add a drawing.
    Spin("Elspeed").SetValue(4);
    Renders.clear();
    WithContextMenu([](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->text() == "Reset View")
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    });
    QTest::qWait(0);
    EXPECT_EQ(ShownValues(), (Values5{30, 45, 11, 10, 30}));
    // Writing the three changed values one after the other with a drawing each would give three
    // entries here.
    ASSERT_EQ(Renders.size(), 1U);
    EXPECT_EQ(Renders[0].Values, (Values5{30, 45, 11, 10, 30}));
    EXPECT_EQ(Spin("Elspeed").Value(), 4);
}

TEST_F(PictureCommands, ChoosingTheViewingPipelineFromThePicturesMenuOpensIt)
{
    // The window does not exist until the command first asks for it.
    EXPECT_EQ(Form->findChild<PipelineWindow*>(), nullptr);
    WithContextMenu([](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->text() == "Viewing Pipeline")
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    });
    QTest::qWait(0);
    ASSERT_NE(Form->findChild<PipelineWindow*>(), nullptr);
    EXPECT_TRUE(Form->findChild<PipelineWindow*>()->isVisible());
    EXPECT_EQ(Form->findChild<PipelineWindow*>()->windowTitle(), "Viewing Pipeline");
}

// The texts that a window shows, one line each.
QStringList LabelTexts(const QWidget& window)
{
    QStringList texts;
    // Finds labels at any depth, so the texts do not depend on how the window nests its layouts.
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST_F(PictureCommands, F1ListsTheMouseAndEveryCommandKeyOfThePicturesMenuInOneWindow)
{
    PressInWindow(Qt::Key_F1);
    auto* help = Form->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Keys and Mouse");
    const QStringList shown = LabelTexts(*help);
    // Goes through the picture's own actions, so a command that gets a key later fails here until
    // the window lists it.
    for (const QAction* action : Image().actions()) {
        if (action->shortcut().isEmpty())
            continue;
        // The window shows keys in the platform's notation, hence the native text and not the
        // portable one used for the menu.
        EXPECT_TRUE(shown.contains(action->shortcut().toString(QKeySequence::NativeText)))
            << action->text().toStdString();
    }
    // These ways belong to no action, so the loop above cannot find them and they are listed by
    // hand.
    for (const char* way : {"Drag on the picture", "Wheel on the picture",
                            "Double-click on the picture", "Left, Right", "Up, Down",
                            "+ or Page Up, - or Page Down", "Click near a line on the picture",
                            "] and [", "Esc", "Right-click on the picture",
                            "Click near a line, ], [ or Esc in the Picture Window",
                            "Ctrl++, Ctrl+- in the Viewing Pipeline"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(way))) << way;

    // Closing hides the window without deleting it, so the pointer stays valid for the checks
    // below.
    help->close();
    PressInWindow(Qt::Key_F1); // the same window again, not a second one
    EXPECT_EQ(Form->findChildren<HelpWindow*>().size(), 1);
    EXPECT_TRUE(help->isVisible());
    QApplication::setActiveWindow(help);
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

TEST_F(PictureCommands, AboutVexiloShowsTheProgramsVersionTheVersionOfQtAndTheLicence)
{
    // Opens the box through the menu, and is called twice to see that the second call finds the
    // same box.
    const auto about = [this] {
        WithContextMenu([](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (action->text() == "About Vexilo")
                    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        });
        QTest::qWait(0);
    };
    about();
    auto* box = Form->findChild<AboutBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "About Vexilo");
    const QStringList shown = LabelTexts(*box);
    // The macro is a string literal that the compiler joins to the text before it, so the whole
    // label has to match.
    EXPECT_TRUE(shown.contains("Vexilo " VEXILO_VERSION)) << shown.join('|').toStdString();
    // Asks for the version of the Qt library that is running, which can differ from the one
    // compiled against.
    EXPECT_TRUE(shown.join('|').contains(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(shown.contains("Vexilo is free software under the MIT licence:"))
        << shown.join('|').toStdString();
    auto* licence = box->findChild<QPlainTextEdit*>("AboutLicence");
    ASSERT_NE(licence, nullptr);
    QFile licenceFile(QStringLiteral(VEXILO_LICENSE_FILE));
    ASSERT_TRUE(licenceFile.open(QIODevice::ReadOnly | QIODevice::Text));
    // Its words, wrapped where the box is wide rather than where the file breaks its lines.
    EXPECT_EQ(licence->toPlainText().simplified(), QString::fromUtf8(licenceFile.readAll()).simplified());
    // Collapsing the white space above also hides the paragraphs, so they are checked here: four
    // blank lines keep five of them apart.
    EXPECT_EQ(licence->toPlainText().count(QStringLiteral("\n\n")), 4);

    box->close();
    about();
    // A box made anew at each call would leave two children here, as the first is merely hidden
    // when closed.
    EXPECT_EQ(Form->findChildren<AboutBox*>().size(), 1);
    EXPECT_TRUE(box->isVisible());
}

} // namespace
} // namespace vexilo
