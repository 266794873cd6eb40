/*
 * Checks a picture on its way from a figure's index and values to bytes on disk. WritePicture is
 * tried with refused names and a failing rendering, MakePicture for its scale and for whether the
 * figure shows, EncodePng for pixels, colour type and size, and WriteFileWhole for what it
 * replaces, refuses and leaves alone. Recorded lines are the common yardstick: the PNG must equal
 * an image redrawn from them and the SVG must list them. The file tests work in temporary folders,
 * where NodesIn gives the names and kinds of nodes present.
 */
#include "PictureFile.h"

#include "Exceptions.h"
#include "FigureTable.h"
#include "FileTestSupport.h"
#include "ImageCanvas.h"
#include "SceneRendering.h"
#include "SceneTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexilo {
namespace {

using testing_support::FilesIn;
using testing_support::PictureFromLines;
using testing_support::ReadFile;
using testing_support::ReadSvg;
using testing_support::RecordScene;
using testing_support::WriteFile;

// Every name in a folder, as the system's bytes, with the kind of node it is.
std::map<std::string, mode_t> NodesIn(const std::string& folder)
{
    std::map<std::string, mode_t> nodes;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty map as an empty one.
    if (dir == nullptr)
        return nodes;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat status {};
        // lstat describes a link itself and not what it leads to, so a link replaced by a regular
        // file shows up as a changed kind. Contents are not compared.
        if (name != "." && name != ".." && lstat((folder + "/" + name).c_str(), &status) == 0)
            nodes[name] = status.st_mode & S_IFMT;
    }
    closedir(dir);
    return nodes;
}

// Catches Exception and what derives from it; an error of another type passes through and fails
// the calling test. An action that succeeds gives "no error", which then shows in the failed
// comparison.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(WritePicture, raisesForAnUnknownExtensionOrAMissingFolderAndWritesNothing)
{
    QTemporaryDir folder;
    const TSceneValues values = *FigurePreset(0);
    try {
        WritePicture(folder.filePath("p.bmp"), 0, values);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Unknown picture type \".bmp\""))
            << error.what();
    }
    try {
        WritePicture(folder.filePath("none/p.png"), 0, values);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        // The temporary folder's path differs from run to run, so just the end of the message is
        // compared.
        EXPECT_TRUE(std::string(error.what()).ends_with("none\" does not exist")) << error.what();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{});
}

TEST(WritePicture, passesARenderingErrorOnUnchangedAndKeepsTheFileAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("p.svg");
    WriteFile(path, "kept");
    // The fourth value, 0, makes the rendering divide by zero. The error must arrive with its own
    // type, and the file that was there before must keep its text.
    EXPECT_THROW(WritePicture(path, 3, {30, 45, 17, 0, 30}), EZeroDivide);
    EXPECT_EQ(ReadFile(path), "kept");
    // A single name in the folder means that the failed write left no partial file beside the old
    // one.
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"p.svg"});
}

TEST(WritePicture, drawsNothingButTheWhiteBackgroundForNoFigure)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("blank.png");
    WritePicture(path, -1, *FigurePreset(0));
    QImage white(PictureSize, PictureSize, QImage::Format_RGB32);
    white.fill(Qt::white);
    // QImage's comparison also takes in the format, so the decoded file is first brought to the
    // format of the white image. A file that failed to load would be a null image and unequal.
    EXPECT_TRUE(QImage(path).convertToFormat(QImage::Format_RGB32) == white);
}

TEST(MakePicture, atTwiceTheSizeDrawsTheSameLinesAtTwiceTheScaleWithinAPixel)
{
    for (int index = 0; index < FigureCount; ++index) {
        SCOPED_TRACE(FigureAt(index)->Name);
        const TSceneValues values = *FigurePreset(index);
        const auto small = RecordScene(index, values);
        const auto large = RecordScene(index, values, 2 * PictureSize);
        // The loop below indexes both lists by the same k, so a difference in length has to stop
        // the test here.
        ASSERT_EQ(large.size(), small.size());
        for (std::size_t k = 0; k < small.size(); ++k) {
            const int ends[4][2] = {{small[k].X0, large[k].X0}, {small[k].Y0, large[k].Y0},
                                    {small[k].X1, large[k].X1}, {small[k].Y1, large[k].Y1}};
            // Each size rounds to whole pixels on its own, so doubling a small coordinate doubles
            // its rounding too. The allowance of 2 large pixels is one small pixel: an end at 100
            // accepts 198 to 202.
            for (const auto& end : ends)
                EXPECT_LE(std::abs(2 * end[0] - end[1]), 2) << "line " << k;
            EXPECT_EQ(large[k].Color, small[k].Color);
        }

        const TPicture png = MakePicture(TPictureKind::Png, 2 * PictureSize, index, values);
        EXPECT_TRUE(png.ShowsFigure);
        EXPECT_TRUE(QImage::fromData(png.Data, "PNG").convertToFormat(QImage::Format_RGB32) ==
                    PictureFromLines(large, 2 * PictureSize));
        const auto svg = ReadSvg(MakePicture(TPictureKind::Svg, 2 * PictureSize, index, values).Data);
        // 788 is twice the PictureSize of 394; the view box has to grow with the size asked for,
        // as the line coordinates do.
        EXPECT_EQ(svg.ViewBox, "0 0 788 788");
        EXPECT_EQ(svg.Lines, large);
    }
}

TEST(MakePicture, saysWhenNothingOfTheFigureLandsInThePicture)
{
    // A screen so small and so far from the eye that the cube's edges all lie beyond its own.
    const TSceneValues enlarged{30, 45, 11, 1, 100};
    for (const TPictureKind kind : {TPictureKind::Png, TPictureKind::Svg}) {
        EXPECT_FALSE(MakePicture(kind, PictureSize, 0, enlarged).ShowsFigure);
        // The preset is the counterpart: without it, a ShowsFigure that stayed false would pass.
        EXPECT_TRUE(MakePicture(kind, PictureSize, 0, *FigurePreset(0)).ShowsFigure);
    }
}

// ---- The PNG file ----

QImage Rendered(int figureIndex)
{
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    TImageCanvas canvas(image);
    // No figure has no presets: it is drawn, as nothing, with the cube's.
    const TSceneValues values = FigurePreset(figureIndex).value_or(*FigurePreset(0));
    RenderScene(canvas, PictureSize, PictureSize, figureIndex, values);
    return image;
}

// Every pixel a colour of its own up to the given count, then the count's colours over again.
QImage WithColours(int count)
{
    QImage image(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Pixels are numbered row by row, 800 in all, and wrapped at count, which must be at
            // least 1. The three channels are the base 7 digits of k, so different k give
            // different colours: k = 256 has digits 4, 1 and 5 and becomes (120, 40, 250).
            const int k = (y * image.width() + x) % count;
            image.setPixel(x, y, qRgb(k % 7 * 30, k / 7 % 7 * 40, k / 49 * 50));
        }
    return image;
}

// The header's bit depth and colour type: 8 and 3 for a byte a pixel on a palette, 8 and 2 for
// three bytes a pixel.
std::pair<int, int> DepthAndColourType(const QByteArray& png)
{
    // A PNG starts with an 8-byte signature, then the header chunk's length and type, width and
    // height, 4 bytes each: 8 + 16 = 24 is the bit depth's offset and 25 the colour type's.
    // Shorter data gives 0 and 0, which matches no row.
    return png.size() > 25 ? std::pair<int, int>{png[24], png[25]} : std::pair<int, int>{0, 0};
}

struct PngRow {
    const char* Name;
    // Called inside the test, so that images are rendered when a row runs and not while the rows
    // are being registered.
    std::function<QImage()> Image;
    int ColourType;
};

// googletest finds this by the argument's type and prints the row's name in place of the raw bytes
// of the struct.
void PrintTo(const PngRow& row, std::ostream* out) { *out << row.Name; }

class EncodePngRow : public ::testing::TestWithParam<PngRow> {};

TEST_P(EncodePngRow, decodesToExactlyThePixelsItWasWrittenFrom)
{
    const QImage image = GetParam().Image();
    const QByteArray png = EncodePng(image);
    EXPECT_EQ(DepthAndColourType(png), std::make_pair(8, GetParam().ColourType));
    const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    // The loops read both images at the same positions, so unequal sizes must end the test first.
    ASSERT_EQ(decoded.size(), image.size());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), image.pixel(x, y)) << x << ", " << y;
}

// An 8-bit palette holds at most 256 colours, hence the pair of rows at 256 and 257. The dark
// pixel is taken from (5, 5), where k is (5 * 40 + 5) % 2 = 1 and the colour (30, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    EncodePng, EncodePngRow,
    ::testing::Values(PngRow{"surface", [] { return Rendered(3); }, 3},
                      PngRow{"footballFieldInFourColours", [] { return Rendered(4); }, 3},
                      PngRow{"allWhite", [] { return Rendered(-1); }, 3},
                      PngRow{"oneDarkPixel", [] { return WithColours(2).copy(5, 5, 1, 1); }, 3},
                      PngRow{"aFullPalette", [] { return WithColours(256); }, 3},
                      // Put on a palette by quantising, it would change colours.
                      PngRow{"oneColourTooMany", [] { return WithColours(257); }, 2}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// The limit is worked out in whole numbers: 394 * 394 / 7 gives 22176 bytes for a file.
TEST(EncodePng, keepsEachFiguresPictureUnderASeventhOfAByteAPixel)
{
    // About a tenth of a byte a pixel today; three bytes a pixel would be over 50 times this.
    for (int index = 0; index < FigureCount; ++index)
        EXPECT_LT(EncodePng(Rendered(index)).size(), PictureSize * PictureSize / 7)
            << FigureAt(index)->Name;
}

struct NodeInTheWay {
    const char* Name;
    std::function<std::string(const std::string& folder)> Make; // returns the name to write
    // The end of the expected message, after the quoted name and a colon; it must match to the
    // letter.
    const char* Reason;
};

void PrintTo(const NodeInTheWay& row, std::ostream* out) { *out << row.Name; }

class WriteFileWholeRefuses : public ::testing::TestWithParam<NodeInTheWay> {};

TEST_P(WriteFileWholeRefuses, whatIsNotARegularFileAndTouchesNothing)
{
    const NodeInTheWay& row = GetParam();
    QTemporaryDir temporary;
    const std::string folder = QFile::encodeName(temporary.path()).toStdString();
    const std::string name = row.Make(folder);
    // Taken after Make has put its node in place, so that the comparison below sees just what the
    // write itself changed.
    const auto before = NodesIn(folder);

    EXPECT_EQ(MessageOf([&] { WriteFileWhole(name, "picture"); }),
              "Cannot write \"" + name + "\": " + row.Reason);

    EXPECT_EQ(NodesIn(folder), before);
    // The folder's listing cannot show harm done through a link to a device outside it, so
    // /dev/null is looked at separately: it must still be a character device.
    struct stat device {};
    ASSERT_EQ(stat("/dev/null", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
}

// The target is stored as given and need not exist yet. A relative one is resolved from the link's
// own folder, so "pipe" means the pipe beside the link. EXPECT is used because ASSERT cannot
// return from a function with a result.
std::string Linked(const std::string& folder, const std::string& name, const std::string& to)
{
    const std::string path = folder + "/" + name;
    EXPECT_EQ(symlink(to.c_str(), path.c_str()), 0);
    return path;
}

const NodeInTheWay NodesInTheWay[] = {
    {"fifo",
     [](const std::string& folder) {
         EXPECT_EQ(mkfifo((folder + "/p.png").c_str(), 0644), 0);
         return folder + "/p.png";
     },
     "it is not a regular file"},
    {"linkToADevice",
     [](const std::string& folder) { return Linked(folder, "p.png", "/dev/null"); },
     "it is not a regular file"},
    {"linkToAFifo",
     [](const std::string& folder) {
         EXPECT_EQ(mkfifo((folder + "/pipe").c_str(), 0644), 0);
         return Linked(folder, "p.png", "pipe");
     },
     "it is not a regular file"},
    {"folder",
     [](const std::string& folder) {
         EXPECT_EQ(mkdir((folder + "/p.png").c_str(), 0755), 0);
         return folder + "/p.png";
     },
     "it is not a regular file"},
    {"linkLoop",
     [](const std::string& folder) {
         // The two links name each other, so following either one never reaches a file and the
         // system gives up with its loop error.
         Linked(folder, "b.png", "p.png");
         return Linked(folder, "p.png", "b.png");
     },
     "Too many levels of symbolic links"},
    {"linkToNothing",
     [](const std::string& folder) { return Linked(folder, "p.png", "missing.png"); },
     "it is a symbolic link to nothing"},
    {"nameLongerThanTheSystemAllows",
     [](const std::string& folder) { return folder + "/" + std::string(300, 'n') + ".png"; },
     "File name too long"},
    {"pathLongerThanTheSystemAllows",
     [](const std::string& folder) {
         // Each added part is a short name, so it is the whole path that exceeds the system's
         // limit, not one name in it. None of these folders is created.
         std::string path = folder;
         while (path.size() < 5000)
             path += "/folder";
         return path + "/p.png";
     },
     "File name too long"},
    {"fileInPlaceOfAFolder",
     [](const std::string& folder) {
         WriteFile(QFile::decodeName((folder + "/plain").c_str()), "text");
         return folder + "/plain/p.png";
     },
     "Not a directory"},
};

INSTANTIATE_TEST_SUITE_P(WriteFileWhole, WriteFileWholeRefuses, ::testing::ValuesIn(NodesInTheWay),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(WriteFileWhole, replacesTheFileALinkLeadsToAndKeepsTheLink)
{
    QTemporaryDir temporary;
    const std::string folder = QFile::encodeName(temporary.path()).toStdString();
    WriteFile(temporary.filePath("real.png"), "old");
    const std::string link = Linked(folder, "p.png", "real.png");

    WriteFileWhole(link, "new");

    EXPECT_EQ(ReadFile(temporary.filePath("real.png")), "new");
    // symLinkTarget gives an absolute path even for a relative link, so it is compared with the
    // full name of the real file.
    EXPECT_EQ(QFile::symLinkTarget(temporary.filePath("p.png")), temporary.filePath("real.png"));
    // Two nodes, the link and its file: nothing temporary is left over.
    EXPECT_EQ(NodesIn(folder).size(), 2u);
}

TEST(WriteFileWhole, keepsTheReplacedFilesPermissionsAndGivesANewOneTheUsualOnes)
{
    QTemporaryDir temporary;
    const std::string kept = QFile::encodeName(temporary.filePath("kept.svg")).toStdString();
    const std::string created = QFile::encodeName(temporary.filePath("new.svg")).toStdString();
    WriteFile(temporary.filePath("kept.svg"), "old");
    // 0604 is a mode that a newly created file would not get under the mask set below, so finding
    // it afterwards shows that it was carried over.
    ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
    // The mask is fixed so that the new file's mode does not depend on who runs the test: 0666
    // without 022 is 0644.
    const mode_t mask = umask(022);

    WriteFileWhole(kept, "new");
    WriteFileWhole(created, "new");

    // Restored before the assertions, since one that fails returns at once and would leave the
    // whole process with the changed mask.
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    // 07777 drops the file type from st_mode and keeps the permission bits with the set-id and
    // sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    ASSERT_EQ(stat(created.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(ReadFile(temporary.filePath("kept.svg")), "new");
}

TEST(WriteFileWhole, keepsTheReplacedFilesOwnerAndGroupWhereTheProcessMayGiveThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner; an ordinary user keeps the "
                        "mode alone, which the test above checks";
    QTemporaryDir temporary;
    const std::string name = QFile::encodeName(temporary.filePath("p.png")).toStdString();
    WriteFile(temporary.filePath("p.png"), "old");
    constexpr uid_t nobody = 65534;
    constexpr gid_t nogroup = 65534;
    // The process is root here, so a replacement that was not given back to the old owner would
    // belong to user 0 and fail the checks below.
    ASSERT_EQ(chown(name.c_str(), nobody, nogroup), 0);
    ASSERT_EQ(chmod(name.c_str(), 0640), 0);

    WriteFileWhole(name, "new");

    struct stat status {};
    ASSERT_EQ(stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, nogroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(temporary.filePath("p.png")), "new");
}

TEST(WriteFileWhole, writesANameThatIsNotUtf8ByteForByte)
{
    // Declared outside the inner block so that the path is still known once the temporary folder
    // has been destroyed.
    std::string folder;
    {
        const testing_support::TemporaryFolder temporary;
        folder = QFile::encodeName(temporary.path()).toStdString();
        // These bytes do not form valid UTF-8, so decoding the name as UTF-8 and encoding it again
        // would not return the same bytes.
        const std::string name = "Bild-\xe4\xf6\xfc.png"; // Latin-1, not UTF-8

        WriteFileWhole(folder + "/" + name, "picture");

        const auto nodes = NodesIn(folder);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes.begin()->first, name);
    }
    struct stat status {};
    // The stat has to fail: the folder must have been removed along with the oddly named file in
    // it.
    EXPECT_NE(stat(folder.c_str(), &status), 0) << "the folder stays behind: " << folder;
}

} // namespace
} // namespace vexilo
