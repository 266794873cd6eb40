// The program itself, stopped by a signal in the middle of an export.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vexilo {
namespace {

// A model of many small triangles in a strip, so that the export takes a while to draw and to
// write: long enough for a signal to land in the middle of either.
void WriteStripModel(const std::string& path, int triangles)
{
    std::ofstream out(path);
    for (int k = 0; k < triangles + 2; ++k)
        out << "v " << k % 1000 << ' ' << (k / 1000) << ' ' << (k % 2) << '\n';
    for (int k = 1; k <= triangles; ++k)
        out << "f " << k << ' ' << k + 1 << ' ' << k + 2 << '\n';
}

pid_t StartExport(const std::string& target, const std::string& model)
{
    const std::string program = VEXILO_PROGRAM;
    std::string arguments[] = {program, "-o", target, "--figure-file", model};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                    arguments[3].data(), arguments[4].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

std::string Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
}

// Waits until a file whose name starts with prefix appears in the folder that inotify watches,
// or the time runs out; says whether one did.
bool WaitForFileStartingWith(int inotify, const std::string& prefix)
{
    alignas(inotify_event) char buffer[4096];
    pollfd watched{inotify, POLLIN, 0};
    while (poll(&watched, 1, 10000) > 0) {
        const ssize_t length = read(inotify, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::string(event->name).starts_with(prefix))
                return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

TEST(ExportInterrupted, leavesNoTemporaryFileAndTheTargetWholeAndEndsAsTheSignalSays)
{
    QTemporaryDir folder;
    const std::string model = QFile::encodeName(folder.filePath("strip.obj")).toStdString();
    WriteStripModel(model, 150000);
    const QString target = folder.filePath("k.svg");
    const std::string targetName = QFile::encodeName(target).toStdString();

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        QFile::remove(target);
        ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly)) << "the old target, empty";
        const int inotify = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(inotify, 0);
        inotify_add_watch(inotify, QFile::encodeName(folder.path()).constData(), IN_CREATE);
        const pid_t child = StartExport(targetName, model);

        // The signal comes the moment a temporary file has a name, if it ever has one.
        const bool named = WaitForFileStartingWith(inotify, ".k.svg.");
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        close(inotify);

        // The signal may land after the target was replaced, as the program ends.
        const std::string now = Contents(target);
        const bool whole = now.starts_with("<?xml") && now.ends_with("</svg>\n");
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_TRUE(now.empty() || whole) << "the target is as it was, or whole";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_TRUE(whole) << "finished before the signal";
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                QDir::NoDotAndDotDot),
                  (QStringList{"k.svg", "strip.obj"}))
            << "signal " << signal << (named ? " once the file had a name" : " at the end");
    }
}

} // namespace
} // namespace vexilo
