#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/PrivateFiles.h"

namespace {

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("rhm-private-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static unsigned Mode(const std::filesystem::path& path)
    {
        struct stat st{};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    std::filesystem::path root;
};

TEST_F(PrivateFilesTest, FoldersAreMadePrivateAndLinksRefused)
{
    EXPECT_TRUE(platform::EnsurePrivateFolder(root / "new"));
    EXPECT_EQ(Mode(root / "new"), 0700u);
    std::filesystem::create_directory(root / "open");
    ::chmod((root / "open").c_str(), 0755);
    EXPECT_TRUE(platform::EnsurePrivateFolder(root / "open"));
    EXPECT_EQ(Mode(root / "open"), 0700u);

    std::filesystem::create_directory_symlink(root / "open", root / "link");
    std::ofstream(root / "file") << "x";
    for (const char* name : {"link", "file", "missing/deeper"})
        EXPECT_FALSE(platform::EnsurePrivateFolder(root / name)) << name;
    EXPECT_FALSE(platform::EnsurePrivateFolder({}));
}

TEST_F(PrivateFilesTest, FilesAreMadePrivateAndLinksRefused)
{
    std::FILE* created = platform::OpenPrivateFile(root / "new", false);
    ASSERT_TRUE(created);
    std::fputs("kept", created);
    std::fclose(created);
    EXPECT_EQ(Mode(root / "new"), 0600u);

    ::chmod((root / "new").c_str(), 0644);
    std::FILE* kept = platform::OpenPrivateFile(root / "new", false);
    ASSERT_TRUE(kept);
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, kept), 4u);
    std::fclose(kept);
    EXPECT_EQ(Mode(root / "new"), 0600u);

    std::FILE* emptied = platform::OpenPrivateFile(root / "new", true);
    ASSERT_TRUE(emptied);
    std::fclose(emptied);
    EXPECT_EQ(std::filesystem::file_size(root / "new"), 0u);

    std::filesystem::create_symlink(root / "target", root / "link");
    std::filesystem::create_directory(root / "folder");
    for (const char* name : {"link", "folder"}) {
        std::FILE* file = platform::OpenPrivateFile(root / name, false);
        EXPECT_FALSE(file) << name;
        if (file) std::fclose(file);
    }
    EXPECT_FALSE(std::filesystem::exists(root / "target"));
}

} // namespace
