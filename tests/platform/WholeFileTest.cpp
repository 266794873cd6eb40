/*
 * Checks that WriteFileWhole puts the data in place of the target, or refuses with a message and
 * leaves the folder as it was. Each test works in a temporary folder of its own, builds the files,
 * links or other nodes it needs there, calls WriteFileWhole, and then inspects the result through
 * plain system calls. Listing the folder afterwards also reveals a temporary file left behind. The
 * refusals are a table; the successes check links, permissions, ownership and the bytes of the
 * name.
 */
#include "WholeFile.h"

#include "Exceptions.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexilo {
namespace {

using testing_support::TemporaryFolder;

// Every name in a folder, as the system's bytes, with the kind of node it is.
std::map<std::string, mode_t> NodesIn(const std::string& folder)
{
    std::map<std::string, mode_t> nodes;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened looks the same as an empty one.
    if (dir == nullptr)
        return nodes;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat status {};
        // lstat records a link as a link, so a link replaced by a regular file shows up as a
        // change. The mask keeps the kind of node and drops the permissions.
        if (name != "." && name != ".." && lstat((folder + "/" + name).c_str(), &status) == 0)
            nodes[name] = status.st_mode & S_IFMT;
    }
    closedir(dir);
    return nodes;
}

// Turns the error into text that can be compared. An exception of another type passes through and
// fails the test.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    // Reached when nothing was thrown, so a missing refusal shows up as a wrong message.
    return "no error";
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, std::string_view data)
{
    std::ofstream file(path, std::ios::binary);
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(file) << path;
    file << data;
}

// Where a symbolic link leads, from the folder it lies in.
std::string LinkTarget(const std::string& link)
{
    char target[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    if (length < 0)
        return {};
    // readlink writes no terminating null, so the length it returns sets the end.
    const std::string to(target, static_cast<std::size_t>(length));
    // A relative target is resolved against the link's folder: /t/p.png leading to real.png gives
    // /t/real.png. An absolute one stays as it is.
    return to.starts_with('/') ? to : link.substr(0, link.rfind('/') + 1) + to;
}

// Make builds the obstacle inside the given folder; Reason is the end of the message expected for
// it.
struct NodeInTheWay {
    const char* Name;
    std::function<std::string(const std::string& folder)> Make; // returns the name to write
    const char* Reason;
};

void PrintTo(const NodeInTheWay& row, std::ostream* out) { *out << row.Name; }

class WriteFileWholeRefuses : public ::testing::TestWithParam<NodeInTheWay> {};

TEST_P(WriteFileWholeRefuses, whatIsNotARegularFileAndTouchesNothing)
{
    const NodeInTheWay& row = GetParam();
    TemporaryFolder temporary;
    const std::string folder = temporary.Path();
    const std::string name = row.Make(folder);
    // Taken after Make, so the obstacle itself is part of what must stay unchanged.
    const auto before = NodesIn(folder);

    EXPECT_EQ(MessageOf([&] { WriteFileWhole(name, "picture"); }),
              "Cannot write \"" + name + "\": " + row.Reason);

    // The same names and kinds as before: the obstacle is still there and no temporary file was
    // left.
    EXPECT_EQ(NodesIn(folder), before);
    struct stat device {};
    ASSERT_EQ(stat("/dev/null", &device), 0);
    // A row links to /dev/null. With enough rights, renaming a file over the link's target would
    // have turned the device into a regular file for the whole system.
    EXPECT_TRUE(S_ISCHR(device.st_mode));
}

// symlink does not look at the target, so it may be relative, missing or made later.
std::string Linked(const std::string& folder, const std::string& name, const std::string& to)
{
    const std::string path = folder + "/" + name;
    EXPECT_EQ(symlink(to.c_str(), path.c_str()), 0);
    return path;
}

const NodeInTheWay NodesInTheWay[] = {
    {"fifo",
     [](const std::string& folder) {
         // Opening a fifo for writing normally waits for a reader, so a write that did so would
         // hang here instead of failing.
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
         // b.png leads to p.png and p.png back to b.png. The first link leads nowhere until the
         // second is made.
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
         std::string path = folder;
         // Each part is short and the whole is too long, unlike the row above, where a single name
         // of 304 characters is. The folders need not exist, as the length alone is refused.
         while (path.size() < 5000)
             path += "/folder";
         return path + "/p.png";
     },
     "File name too long"},
    {"fileInPlaceOfAFolder",
     [](const std::string& folder) {
         // A regular file stands where the path needs a folder.
         WriteFile(folder + "/plain", "text");
         return folder + "/plain/p.png";
     },
     "Not a directory"},
};

INSTANTIATE_TEST_SUITE_P(WriteFileWhole, WriteFileWholeRefuses, ::testing::ValuesIn(NodesInTheWay),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(WriteFileWhole, replacesTheFileALinkLeadsToAndKeepsTheLink)
{
    TemporaryFolder temporary;
    const std::string folder = temporary.Path();
    WriteFile(temporary.FilePath("real.png"), "old");
    // The link's target is relative, so it has to be resolved from the link's folder, not from the
    // working directory.
    const std::string link = Linked(folder, "p.png", "real.png");

    WriteFileWhole(link, "new");

    EXPECT_EQ(ReadFile(temporary.FilePath("real.png")), "new");
    EXPECT_EQ(LinkTarget(temporary.FilePath("p.png")), temporary.FilePath("real.png"));
    // The link and its target, with no temporary file beside them.
    EXPECT_EQ(NodesIn(folder).size(), 2u);
}

TEST(WriteFileWhole, keepsTheReplacedFilesPermissionsAndGivesANewOneTheUsualOnes)
{
    TemporaryFolder temporary;
    const std::string kept = temporary.FilePath("kept.svg");
    const std::string created = temporary.FilePath("new.svg");
    WriteFile(temporary.FilePath("kept.svg"), "old");
    // An unusual mode that a newly created file would not get by default, so finding it later
    // shows it was carried over.
    ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
    // Fixes what a new file gets: 0666 without the bits 022 is 0644. Otherwise the result would
    // depend on the user's settings.
    const mode_t mask = umask(022);

    WriteFileWhole(kept, "new");
    WriteFileWhole(created, "new");

    // Put back before the ASSERTs, which may leave the test early, because the mask belongs to the
    // whole process.
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    // The mask also covers the set-user-ID, set-group-ID and sticky bits, so none may appear.
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    ASSERT_EQ(stat(created.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(ReadFile(temporary.FilePath("kept.svg")), "new");
}

TEST(WriteFileWhole, keepsTheReplacedFilesOwnerAndGroupWhereTheProcessMayGiveThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner; an ordinary user keeps the "
                        "mode alone, which the test above checks";
    TemporaryFolder temporary;
    const std::string name = temporary.FilePath("p.png");
    WriteFile(temporary.FilePath("p.png"), "old");
    // Any owner but root would do: a replacement left with its creator's ownership would then
    // differ.
    constexpr uid_t nobody = 65534;
    constexpr gid_t nogroup = 65534;
    ASSERT_EQ(chown(name.c_str(), nobody, nogroup), 0);
    ASSERT_EQ(chmod(name.c_str(), 0640), 0);

    WriteFileWhole(name, "new");

    struct stat status {};
    ASSERT_EQ(stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, nogroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(temporary.FilePath("p.png")), "new");
}

TEST(WriteFileWhole, writesANameThatIsNotUtf8ByteForByte)
{
    // Declared outside the block so that the path can still be checked once the folder object is
    // gone.
    std::string folder;
    {
        const TemporaryFolder temporary;
        folder = temporary.Path();
        const std::string name = "Bild-\xe4\xf6\xfc.png"; // Latin-1, not UTF-8

        WriteFileWhole(folder + "/" + name, "picture");

        const auto nodes = NodesIn(folder);
        // Must hold before begin() is read, and also rules out a second file under a converted
        // name.
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes.begin()->first, name);
    }
    struct stat status {};
    // The block's end has destroyed the folder object, which must have removed the folder even
    // with such a name in it.
    EXPECT_NE(stat(folder.c_str(), &status), 0) << "the folder stays behind: " << folder;
}

} // namespace
} // namespace vexilo
