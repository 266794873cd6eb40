/*
 * Starts the built program as a separate process, to check what a call inside the test process
 * cannot show: exit codes, real streams, the environment, resource limits, file permissions and
 * loaded libraries. Most tests go through RunVexilo, which strips the display settings from the
 * environment, runs the program in a temporary folder and returns its exit code and both streams.
 * Conditions that would disturb the test process itself, such as a file size limit or dropped
 * rights, are applied in the child just before the program starts.
 */
#include "ExportCommand.h"

#include "FigureTable.h"
#include "FileTestSupport.h"
#include "SceneTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/resource.h>
#include <unistd.h>

namespace vexilo {
namespace {

using namespace testing_support;

struct RunResult {
    // Stays -1 when the program did not start, crashed or ran out of time. An exit code cannot be
    // negative here, so such a run fails any comparison with an expected code.
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

// Runs the program with no display and no platform chosen, as on a bare server or in cron.
// inChild runs in the child before the program starts.
RunResult RunVexilo(const QStringList& arguments, const QString& workingFolder,
                    const std::function<void()>& inChild = {}, const QString& display = {},
                    const QString& standardOutputFile = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(name);
    // Set only after the inherited one was removed, so an empty argument means no DISPLAY at all
    // and not an empty one.
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    // The modifier runs between fork and exec, where only simple system calls may be relied on.
    // That is why the ones in this file leave with _exit, which skips the exit handlers copied
    // from the parent.
    if (inChild)
        process.setChildProcessModifier(inChild);
    // Output sent to a file no longer passes through the pipe, so Out is empty for such a run.
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    process.start(VEXILO_PROGRAM, arguments);
    RunResult result;
    // Waits for up to a minute. A run ended by a signal is not a normal exit and also returns the
    // untouched result.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.ExitCode = process.exitCode();
    result.Out = process.readAllStandardOutput();
    result.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Drops the super-user's rights, to whom every file and folder is writable.
void AsNobody()
{
    constexpr uid_t nobody = 65534;
    // The group has to change first: once the user is no longer root, the right to change the
    // group is gone. An ordinary user passes straight through, as the permissions already bind
    // them.
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
        _exit(127);
}

// No X server listens on this display: it stands for a DISPLAY left over from another session.
const QString UnreachableDisplay = QStringLiteral(":4093");

TEST(ExportCommand, needsNoDisplayAndSaysNothingOnSuccessEvenWithAStaleDisplay)
{
    QTemporaryDir folder;
    const RunResult result = RunVexilo({"--export", "p.png"}, folder.path(), {}, UnreachableDisplay);
    EXPECT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(QImage(folder.filePath("p.png")).size(), QSize(394, 394));
}

TEST(ExportCommand, writesThePictureToStandardOutputOrSaysWhyItCannot)
{
    QTemporaryDir folder;
    const RunResult piped = RunVexilo({"-o", "-", "--format", "png"}, folder.path());
    EXPECT_EQ(piped.ExitCode, 0) << piped.Err.toStdString();
    EXPECT_TRUE(QImage::fromData(piped.Out, "PNG").convertToFormat(QImage::Format_RGB32) ==
                PictureFromLines(RecordScene(0, *FigurePreset(0))));

    // On Linux every write to /dev/full fails as if the disk were full, which gives the error text
    // below without filling anything.
    const RunResult full = RunVexilo({"-o", "-", "--format", "svg"}, folder.path(), {}, {},
                                     QStringLiteral("/dev/full"));
    EXPECT_EQ(full.ExitCode, 1);
    EXPECT_EQ(full.Err, "vexilo: Cannot write to standard output: No space left on device\n");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{});
}

// A limit that a picture passes at once, and one that an animation passes a few frames in.
TEST(ExportCommand, reportsTheFileSizeLimitAndKeepsThePreviousFile)
{
    struct {
        const char* File;
        QStringList Arguments;
        rlim_t Limit;
    } const rows[] = {
        {"p.png", {"--export", "p.png", "--size", "1000"}, 2048},
        {"t.gif", {"--export", "t.gif"}, 65536},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.File);
        QTemporaryDir folder;
        WriteFile(folder.filePath(row.File), "the previous file");

        const rlim_t bytes = row.Limit;
        // The system answers a write past this limit with SIGXFSZ, which by default kills the
        // process. Exit code 1 and a message can therefore only come about if the program does not
        // die of that signal. The limit is set in the child, so the test process can still write
        // its own files.
        const RunResult result = RunVexilo(row.Arguments, folder.path(), [bytes] {
            const rlimit limit{bytes, bytes};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(127);
        });

        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err,
                  QString("vexilo: Cannot write \"%1\": File too large\n").arg(row.File));
        EXPECT_EQ(ReadFile(folder.filePath(row.File)), "the previous file");
        // The older file must be the only one left, so what was written before the limit was
        // reached may not remain beside it.
        EXPECT_EQ(FilesIn(folder.path()), QStringList{row.File});
    }
}

// The window's module brings Qt Widgets; the program itself must not, or every export pays for
// loading it.
TEST(ExportCommand, startsWithoutLoadingQtWidgets)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With this variable set the loader prints the libraries and ends without running the program,
    // so the --help argument has no effect of its own.
    environment.insert("LD_TRACE_LOADED_OBJECTS", "1"); // the loader lists what it loads, as ldd
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(VEXILO_PROGRAM, {"--help"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray loaded = process.readAllStandardOutput();
    // Proves that the listing worked; with empty output the check for Widgets below would pass
    // without meaning anything.
    EXPECT_TRUE(loaded.contains("libQt6Gui")) << loaded.toStdString();
    EXPECT_FALSE(loaded.contains("libQt6Widgets")) << loaded.toStdString();
}

TEST(Window, withoutADisplayToOpenOnSaysSoAndHowToExportInstead)
{
    QTemporaryDir folder;
    for (const QString& display : {QString(), UnreachableDisplay}) {
        SCOPED_TRACE(display.toStdString());
        const RunResult result = RunVexilo({}, folder.path(), {}, display);
        EXPECT_EQ(result.ExitCode, 1);
        // Qt may print messages of its own before giving up, so only the last line is held to the
        // program's wording.
        const QString last = result.Err.trimmed().split('\n').last();
        EXPECT_TRUE(last.startsWith("vexilo: cannot open the window (")) << result.Err.toStdString();
        EXPECT_TRUE(last.endsWith("instead run: vexilo --export picture.png")) << last.toStdString();
    }
}

TEST(ExportCommand, reportsAFolderOrFileItMayNotWriteAndLeavesThemAsTheyWere)
{
    QTemporaryDir folder;
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    // A temporary folder is open to its owner alone. Others must be able to enter and write here,
    // so that the two refusals below come from the locked folder and the read-only file and not
    // from this one.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), open | QFileDevice::WriteOther));
    const QString locked = folder.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, readOnly));
    WriteFile(folder.filePath("kept.svg"), "kept");
    ASSERT_TRUE(QFile::setPermissions(folder.filePath("kept.svg"),
                                      QFileDevice::ReadOwner | QFileDevice::ReadOther));

    const RunResult inFolder = RunVexilo({"--export", "locked/p.svg"}, folder.path(), AsNobody);
    // Whoever may write to a folder may also rename a new file over a read-only one in it, so this
    // refusal has to come from the old file's own permissions.
    const RunResult overFile = RunVexilo({"--export", "kept.svg"}, folder.path(), AsNobody);

    // Makes the folder writable again, because the temporary folder's cleanup could not delete a
    // file from it otherwise.
    QFile::setPermissions(locked, open);
    EXPECT_EQ(inFolder.ExitCode, 1);
    EXPECT_EQ(inFolder.Err,
              "vexilo: Cannot write \"locked/p.svg\": the folder \"locked\" is not writable\n");
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(overFile.ExitCode, 1);
    EXPECT_EQ(overFile.Err, "vexilo: Cannot write \"kept.svg\": Permission denied\n");
    EXPECT_EQ(ReadFile(folder.filePath("kept.svg")), "kept");
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(FilesIn(folder.path()), (QStringList{"kept.svg", "locked"}));
}

} // namespace
} // namespace vexilo
