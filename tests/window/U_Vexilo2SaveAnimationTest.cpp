/*
 * Saves the turning cube as an animated GIF through the window's own action and decodes the file
 * to check its frames. A hook set by the fixture answers in place of the file dialog with the path
 * each test chose beforehand. One test compares the frame count and the first two frames with
 * exported pictures, and the other cancels during the writing. Both check the folder's whole
 * content, so helper files must be gone by then.
 */
#include "FileTestSupport.h"
#include "GifTestSupport.h"
#include "PictureFile.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;
using testing_support::DecodeGif;
using testing_support::FilesIn;
using testing_support::ReadFile;
using testing_support::WriteFile;

class SaveAnimation : public WindowTest {
protected:
    SaveAnimation()
    {
        // Reads Answer when the dialog would open and not when the hook is set, so a test assigns
        // the path just before it saves. The suggested name is kept for checking.
        ChooseAnimationFile = [this](QWidget*, const QString& suggested) {
            Suggested.push_back(suggested);
            return Answer;
        };
    }

    void Save() { Form->findChild<QAction*>("SaveAnimationAs")->trigger(); }

    // Uses the same folder as the animation and removes its file again, since the tests compare
    // the list of all files there.
    QImage Exported(const TSceneValues& values)
    {
        const QString file = Folder.filePath("expected.png");
        WritePicture(file, 0, values);
        QImage picture(file);
        QFile::remove(file);
        return picture.convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir Folder;
    QString Answer;
    std::vector<QString> Suggested;
};

TEST_F(SaveAnimation, writesOneFullTurnAtTheWindowsSpeedsOrAtSpeed5WhenBothStandStill)
{
    // With both speeds at zero the azimuth goes one degree a frame, 360 frames to a turn. At speed
    // 10 it goes two degrees, which makes 180 frames. The elevation at speed 2 takes one step for
    // every five of the azimuth, so after two azimuth steps it still stands at 45.
    const struct {
        const char* Name;
        int AzimuthSpeed;
        int ElevationSpeed;
        std::size_t Frames;
        TSceneValues Second; // the cube's presets after the second frame's steps
    } rows[] = {
        {"both still", 0, 0, 360, {31, 45, 11, 10, 30}},
        {"every second step at speed 10, the elevation at 2", 10, 2, 180, {32, 45, 11, 10, 30}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Spin("AzSpeed").SetValue(row.AzimuthSpeed);
        Spin("Elspeed").SetValue(row.ElevationSpeed);
        Spin("SpinEditAzimuth").SetValue(30); // the animation may not move while the test runs
        // The path has no extension, and the check of the folder expects the save to add .gif.
        Answer = Folder.filePath("turn");

        Save();

        EXPECT_TRUE(Suggested.back().endsWith("/Cube.gif")) << Suggested.back().toStdString();
        EXPECT_EQ(FilesIn(Folder.path()), QStringList{"turn.gif"});
        const auto gif = DecodeGif(ReadFile(Folder.filePath("turn.gif")));
        ASSERT_EQ(gif.Frames.size(), row.Frames);
        EXPECT_TRUE(gif.Frames[0] == Exported({30, 45, 11, 10, 30}));
        EXPECT_TRUE(gif.Frames[1] == Exported(row.Second));
        EXPECT_TRUE(Errors.Messages.empty());
        // Removed so that the next row starts with an empty folder and cannot pass on this row's
        // file.
        QFile::remove(Folder.filePath("turn.gif"));
    }
}

TEST_F(SaveAnimation, aCancelLeavesTheFileAsItWasAndNothingBeside)
{
    WriteFile(Folder.filePath("turn.gif"), "the previous animation");
    Answer = Folder.filePath("turn.gif");
    // Save returns only when the writing is over, so the cancel has to be queued before the call.
    // The flag records that the dialog was found.
    bool cancelled = false;
    // The progress dialog handles events as the frames are written; the cancel comes among them.
    QTimer::singleShot(0, [&] {
        if (auto* progress = Form->findChild<QProgressDialog*>()) {
            progress->cancel();
            cancelled = true;
        }
    });

    Save();

    // Without this check, a run in which the cancel never happened could be mistaken for a fault
    // in how files are kept.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(ReadFile(Folder.filePath("turn.gif")), "the previous animation");
    EXPECT_EQ(FilesIn(Folder.path()), QStringList{"turn.gif"});
    EXPECT_TRUE(Errors.Messages.empty());
}

} // namespace
} // namespace vexilo
