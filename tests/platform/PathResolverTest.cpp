/*
 * Maps names written with either kind of slash and in any case onto a real folder tree made for
 * each test, and checks that names leading out of it give no path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PathResolver.h"

namespace fs = std::filesystem;

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at once out of each other's folders.
        root = fs::temp_directory_path() / ("rhm-paths-" + std::to_string(::getpid()));
        fs::create_directories(root / "Data" / "Sub");
        std::ofstream(root / "Data" / "Wall.jpg") << "x";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(PathResolverTest, MatchesComponentsWithoutRegardToCase)
{
    struct Case {
        const char* name;
        fs::path expected;
    };
    const Case cases[] = {
        {"Data\\Wall.JPG", fs::path("Data") / "Wall.jpg"},
        {"data/wall.jpg", fs::path("Data") / "Wall.jpg"},
        {"DATA\\\\sub\\.\\New.txt", fs::path("Data") / "Sub" / "New.txt"}, // a new file keeps its given name
        {"Missing\\File.bin", fs::path("Missing") / "File.bin"},
    };
    for (const Case& c : cases) {
        auto p = platform::ResolveInstallPath(root, c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(*p, root / c.expected) << c.name;
    }
}

TEST_F(PathResolverTest, RefusesNamesThatLeaveTheRoot)
{
    // Data\..\..\x goes down one level and up two, so it ends above the root; the absolute and
    // drive names never start from it.
    for (const char* name : {"..\\secret", "Data\\..\\..\\x", "\\etc\\passwd", "/etc/passwd", "C:\\Windows"})
        EXPECT_FALSE(platform::ResolveInstallPath(root, name)) << name;
}
