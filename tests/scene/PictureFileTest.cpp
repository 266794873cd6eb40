#include "PictureFile.h"

#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace vexilo {
namespace {

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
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
    EXPECT_THROW(WritePicture(path, 3, {30, 45, 17, 0, 30}), EZeroDivide);
    EXPECT_EQ(ReadFile(path), "kept");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"p.svg"});
}

TEST(WritePicture, drawsNothingButTheWhiteBackgroundForNoFigure)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("blank.png");
    WritePicture(path, -1, *FigurePreset(0));
    QImage white(PictureSize, PictureSize, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_TRUE(QImage(path).convertToFormat(QImage::Format_RGB32) == white);
}

} // namespace
} // namespace vexilo
