#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vexilo {
namespace {

struct PathRow {
    const char* Name;
    const char* Path;
    const char* Base;
    const char* Folder;
};

void PrintTo(const PathRow& row, std::ostream* out) { *out << row.Name; }

class PathParts : public ::testing::TestWithParam<PathRow> {};

// The temporary file goes beside the target under a name made from the target's: a wrong
// folder writes it elsewhere, and rename then fails across file systems.
TEST_P(PathParts, splitAtTheLastSlash)
{
    const PathRow& row = GetParam();
    EXPECT_EQ(BaseName(row.Path), row.Base);
    EXPECT_EQ(FolderOf(row.Path), row.Folder);
}

INSTANTIATE_TEST_SUITE_P(
    TextHelpers, PathParts,
    ::testing::Values(PathRow{"bareName", "p.png", "p.png", "."},
                      PathRow{"inTheRoot", "/p.png", "p.png", "/"},
                      PathRow{"inAFolder", "pictures/p.png", "p.png", "pictures"},
                      PathRow{"absolute", "/tmp/a.b/p", "p", "/tmp/a.b"},
                      PathRow{"endingInASlash", "pictures/", "", "pictures"}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(TextHelpers, quotesATextAsItIsQuotesAndAllWithinDoubleQuotes)
{
    EXPECT_EQ(Quoted("Football Field"), "\"Football Field\"");
    EXPECT_EQ(Quoted(""), "\"\"");
    EXPECT_EQ(Quoted("a \"b\""), "\"a \"b\"\"");
}

} // namespace
} // namespace vexilo
