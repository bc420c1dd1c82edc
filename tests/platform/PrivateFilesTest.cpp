/*
 * Checks on real files that folders and files come out open to their owner alone, and that
 * anything of the wrong kind, such as a symbolic link, is refused. The tests work in a folder
 * named after the process and set starting modes with chmod where they matter, because the umask
 * trims what a newly created file gets. Mode then reads the permission bits back after the call
 * under test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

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
        // With an error code, remove_all reports a failed clean-up here instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static unsigned Mode(const std::filesystem::path& path)
    {
        // lstat looks at a link itself, not at its target; a missing path gives 0, and the mask
        // drops the file type bits.
        struct stat st {};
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
    // The last name fails because its parent is missing: only the final folder is made.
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
    // The four bytes of "kept" are still there: opening with false tightens the mode without
    // emptying the file.
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, kept), 4u);
    std::fclose(kept);
    EXPECT_EQ(Mode(root / "new"), 0600u);

    std::FILE* emptied = platform::OpenPrivateFile(root / "new", true);
    ASSERT_TRUE(emptied);
    std::fclose(emptied);
    EXPECT_EQ(std::filesystem::file_size(root / "new"), 0u);

    // The link dangles on purpose: following it would create the target, which the last check
    // would find.
    std::filesystem::create_symlink(root / "target", root / "link");
    std::filesystem::create_directory(root / "folder");
    for (const char* name : {"link", "folder"}) {
        std::FILE* file = platform::OpenPrivateFile(root / name, false);
        EXPECT_FALSE(file) << name;
        if (file) std::fclose(file);
    }
    EXPECT_FALSE(std::filesystem::exists(root / "target"));
}

// Making a file private: created 0600 when asked, made 0600 when open, left missing
// when not asked to create; links, folders and what cannot be made refused.
TEST_F(PrivateFilesTest, MakingAFilePrivate)
{
    std::ofstream(root / "open") << "x";
    ::chmod((root / "open").c_str(), 0666);
    std::filesystem::create_symlink(root / "open", root / "link");
    std::filesystem::create_directory(root / "folder");
    struct Case {
        const char* name;
        bool create;
        bool ok;
        unsigned mode; // afterwards; 0: missing
    };
    // A file that is absent and not asked for counts as success; the refused link shows 0777, its
    // own mode as Linux reports it.
    const Case cases[] = {
        {"new", true, true, 0600},   {"open", false, true, 0600},   {"absent", false, true, 0},
        {"link", true, false, 0777}, {"folder", true, false, 0755}, {"missing/deeper", true, false, 0},
    };
    ::chmod((root / "folder").c_str(), 0755);
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MakeFilePrivate(root / c.name, c.create), c.ok) << c.name;
        EXPECT_EQ(Mode(root / c.name), c.mode) << c.name;
    }
    EXPECT_EQ(Mode(root / "open"), 0600u); // the link did not touch its target either way
}

// Reading a file as the user's own: only a plain file that no one else may write.
TEST_F(PrivateFilesTest, ReadingOnlyOwnFiles)
{
    struct Case {
        const char* name;
        unsigned mode;
        bool read;
    };
    // Only write permission for others matters: 0644 passes, while 0620 lets the group write and
    // 0602 everyone else.
    const Case cases[] = {
        {"private", 0600, true}, {"readable", 0644, true}, {"group", 0620, false}, {"world", 0602, false}};
    for (const Case& c : cases) {
        std::ofstream(root / c.name) << "line";
        ::chmod((root / c.name).c_str(), c.mode);
        // The old text shows that a refused read clears the caller's string rather than leaving
        // it.
        std::string text = "stale";
        EXPECT_EQ(platform::ReadOwnFile(root / c.name, text), c.read) << c.name;
        EXPECT_EQ(text, c.read ? "line" : "") << c.name;
    }
    std::filesystem::create_symlink(root / "private", root / "link");
    std::filesystem::create_directory(root / "folder");
    std::string text;
    for (const char* name : {"link", "folder", "missing"})
        EXPECT_FALSE(platform::ReadOwnFile(root / name, text)) << name;
    // The file holds the 4 bytes of "line", one more than the limit of 3.
    EXPECT_FALSE(platform::ReadOwnFile(root / "private", text, 3)) << "larger than allowed";
    EXPECT_TRUE(text.empty());
}

} // namespace
