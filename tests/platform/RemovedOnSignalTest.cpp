/*
 * Checks that TRemovedOnSignal deletes the file it was given when a signal ends the process, and
 * leaves files alone otherwise. The signal is meant to kill, so each test raises it in a forked
 * child; the parent then reads the wait status and looks at the files the fixture made. Each test
 * runs once for each of three signals.
 */
#include "RemovedOnSignal.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexilo {
namespace {

using testing_support::TemporaryFolder;

// lstat does not follow a link, so a link to nothing still exists here. Any failure counts as
// absence.
bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// Runs body in a child process, and returns how the child ended, as waitpid tells it.
template <class Body>
int StatusOfChild(Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        body();
        // A body that returns ends the child here with code 0, so the child does not go on into
        // the test runner, and the parent alone checks and cleans up.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

class RemovedOnSignalTest : public ::testing::TestWithParam<int> {
protected:
    TemporaryFolder Folder;
    // Folder must be declared first, since both paths are made from it during construction.
    std::string Name = Folder.FilePath(".p.png.x1");
    std::string Other = Folder.FilePath("p.png");

    void SetUp() override
    {
        for (const std::string& file : {Name, Other}) {
            // O_EXCL makes the open fail if the file is already there, so each test starts with
            // files of its own.
            const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0) << file;
            close(fd);
        }
    }
};

TEST_P(RemovedOnSignalTest, removesTheNamedFileAndEndsTheProcessAsTheSignalWould)
{
    const int signal = GetParam();
    const int status = StatusOfChild([&] {
        TRemovedOnSignal cleanup;
        cleanup.Name(Name);
        raise(signal);
    });
    // Had the signal been swallowed, the child would have exited with 0 and this would fail.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(Exists(Name));
    EXPECT_TRUE(Exists(Other)) << "only the named file goes";
}

TEST_P(RemovedOnSignalTest, removesNothingOnceItNamesNothingOrIsGone)
{
    const int signal = GetParam();
    // The first pass raises while the object lives but names nothing, the second after its
    // destructor has run.
    for (const bool gone : {false, true}) {
        const int status = StatusOfChild([&] {
            {
                TRemovedOnSignal cleanup;
                cleanup.Name(Name);
                // An empty name withdraws the one given before.
                cleanup.Name({});
                if (!gone)
                    raise(signal);
            }
            // Reached when gone is true, as the earlier raise has otherwise ended the child.
            raise(signal);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(Exists(Name)) << (gone ? "after it is gone" : "named nothing");
    }
}

TEST_P(RemovedOnSignalTest, leavesASignalThatTheProcessIgnoresIgnored)
{
    const int signal = GetParam();
    const int status = StatusOfChild([&] {
        // Must come before cleanup is made, which is to find the signal already ignored.
        std::signal(signal, SIG_IGN);
        TRemovedOnSignal cleanup;
        cleanup.Name(Name);
        raise(signal);
    });
    ASSERT_TRUE(WIFEXITED(status));
    // The raise came back without effect and the body ran to its end.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Exists(Name));
}

INSTANTIATE_TEST_SUITE_P(Signals, RemovedOnSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& row) {
                             return std::string(row.param == SIGINT    ? "interrupt"
                                                : row.param == SIGTERM ? "termination"
                                                                       : "hangUp");
                         });

} // namespace
} // namespace vexilo
