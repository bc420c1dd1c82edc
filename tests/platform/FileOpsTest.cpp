/*
 * Runs the file and process helpers against the real file system and kernel, often reading back
 * through one helper what another has done. The fixture makes a folder before each of its tests
 * and removes it afterwards, and Write puts small files there. The file operations answer 0 or an
 * errno value, while the lock calls answer a bool or a state. The working folder and TMPDIR belong
 * to the whole process, so the tests that change them put them back. The process tests need no
 * fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "platform/FileOps.h"
#include "platform/Spawn.h"

namespace {

namespace fs = std::filesystem;

class FileOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps runs going on at the same time apart. Tests within one process
        // reuse the same path, so each relies on the TearDown before it.
        root = fs::temp_directory_path() / ("rhm-fileops-" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
    void TearDown() override
    {
        // With an error code, remove_all reports a failed clean-up there instead of throwing a
        // filesystem error out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path Write(const char* name, const std::string& text)
    {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before its path is returned.
        std::ofstream(root / name, std::ios::binary) << text;
        return root / name;
    }
    fs::path root;
};

TEST_F(FileOpsTest, FactsTellFilesFoldersAndLinksApart)
{
    const auto file = Write("file", "x");
    ::chmod(file.c_str(), 0640);
    fs::create_directory(root / "folder");
    fs::create_symlink(root / "folder", root / "link");

    platform::FileFacts facts;
    ASSERT_EQ(platform::ReadFileFacts(file, false, facts), 0);
    EXPECT_FALSE(facts.folder);
    EXPECT_FALSE(facts.link);
    // chmod is not subject to the umask, so the mode is exactly 0640 wherever the test runs.
    EXPECT_EQ(facts.mode, 0640u);
    EXPECT_TRUE(facts.ownedByUser);

    // The second argument chooses whether a link is followed: false describes the link itself,
    // true the folder it names.
    ASSERT_EQ(platform::ReadFileFacts(root / "link", false, facts), 0);
    EXPECT_TRUE(facts.link);
    EXPECT_FALSE(facts.folder);
    ASSERT_EQ(platform::ReadFileFacts(root / "link", true, facts), 0);
    EXPECT_FALSE(facts.link);
    EXPECT_TRUE(facts.folder);
}

TEST_F(FileOpsTest, ModifiedTimeIsSetToTheNanosecondAndReadBack)
{
    const auto file = Write("file", "x");
    // The nanosecond part is a quarter of a second; a time kept in whole seconds would read back
    // as 0 there.
    ASSERT_EQ(platform::SetModifiedTime(file, 1234567890, 250000000), 0);
    platform::FileFacts facts;
    ASSERT_EQ(platform::ReadFileFacts(file, true, facts), 0);
    EXPECT_EQ(facts.modified, 1234567890);
    EXPECT_EQ(facts.modifiedNanoseconds, 250000000);
}

TEST_F(FileOpsTest, EachOperationAnswersTheSystemsErrorNumber)
{
    Write("file", "x");
    fs::create_directory(root / "folder");
    const fs::path missing = root / "missing";
    platform::FileFacts facts;
    std::size_t got = 0;
    char head[4];
    // The calls wait in lambdas until the loop runs them, and the text names the row that fails.
    // Each row expects an error, so none prepares anything for a later one.
    const struct {
        const char* what;
        std::function<int()> call;
        int error;
    } cases[] = {
        {"facts of a missing file", [&] { return platform::ReadFileFacts(missing, true, facts); }, ENOENT},
        {"remove a missing file", [&] { return platform::RemoveFile(missing); }, ENOENT},
        {"remove a folder", [&] { return platform::RemoveFile(root / "folder"); }, EISDIR},
        {"mode of a missing file", [&] { return platform::SetFileMode(missing, 0600); }, ENOENT},
        {"folder where one is", [&] { return platform::MakeFolder(root / "folder", 0755); }, EEXIST},
        {"folder in a missing folder", [&] { return platform::MakeFolder(missing / "deeper", 0755); }, ENOENT},
        {"rename a missing file", [&] { return platform::RenameFile(missing, root / "to"); }, ENOENT},
        {"time of a missing file", [&] { return platform::SetModifiedTime(missing, 0, 0); }, ENOENT},
        {"head of a missing file", [&] { return platform::ReadFileHead(missing, head, sizeof head, got); }, ENOENT},
        {"work in a missing folder", [&] { return platform::ChangeWorkingFolder(missing); }, ENOENT},
        {"work in a file", [&] { return platform::ChangeWorkingFolder(root / "file"); }, ENOTDIR},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.error) << c.what;
}

TEST_F(FileOpsTest, FilesAreMadeRemovedAndRenamedInPlace)
{
    ASSERT_EQ(platform::MakeFolder(root / "made", 0750), 0);
    platform::FileFacts facts;
    ASSERT_EQ(platform::ReadFileFacts(root / "made", false, facts), 0);
    EXPECT_TRUE(facts.folder);

    const auto target = Write("target", "old");
    const auto staged = Write("staged", "new");
    // Renaming onto an existing file replaces it: target held "old" and now holds "new", and the
    // staged name is gone.
    ASSERT_EQ(platform::RenameFile(staged, target), 0);
    EXPECT_FALSE(fs::exists(staged));
    std::string text;
    std::ifstream(target) >> text;
    EXPECT_EQ(text, "new");

    ASSERT_EQ(platform::SetFileMode(target, 0400), 0);
    ASSERT_EQ(platform::ReadFileFacts(target, false, facts), 0);
    EXPECT_EQ(facts.mode, 0400u);

    // A link goes, what it names stays.
    fs::create_symlink(target, root / "link");
    ASSERT_EQ(platform::RemoveFile(root / "link"), 0);
    // symlink_status looks at the link itself, so a link left behind would be noticed even if its
    // target had been removed.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(root / "link")));
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(FileOpsTest, TheHeadOfAFileIsReadButNeverThroughALink)
{
    const auto file = Write("page", "<html>not found</html>");
    char head[6];
    // Starts at a value no six-byte read can give, so the 6 used below must come from the call.
    // The head gets no closing NUL; the count marks its end.
    std::size_t got = 99;
    ASSERT_EQ(platform::ReadFileHead(file, head, sizeof head, got), 0);
    EXPECT_EQ(std::string(head, got), "<html>");

    // An empty file is a success with a count of 0, not an error.
    ASSERT_EQ(platform::ReadFileHead(Write("empty", ""), head, sizeof head, got), 0);
    EXPECT_EQ(got, 0u);

    fs::create_symlink(file, root / "link");
    EXPECT_EQ(platform::ReadFileHead(root / "link", head, sizeof head, got), ELOOP);
    EXPECT_EQ(got, 0u);
}

TEST_F(FileOpsTest, FlushingWritesThroughAnOpenFile)
{
    std::FILE* file = std::fopen((root / "list").c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs("line\r\n", file);
    EXPECT_EQ(platform::FlushToDisk(file), 0);
    // The stream is still open, so the six bytes (four letters, CR and LF) can only be counted
    // here if the flush also emptied the stdio buffer.
    EXPECT_EQ(fs::file_size(root / "list"), 6u);
    std::fclose(file);
    EXPECT_EQ(platform::FlushToDisk(nullptr), EINVAL);
}

TEST_F(FileOpsTest, TheWorkingFolderChanges)
{
    const auto before = fs::current_path();
    ASSERT_EQ(platform::ChangeWorkingFolder(root), 0);
    // Compares the folders themselves, not their spelling, because the temporary path may itself
    // lead through a link.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root));
    // Must come before TearDown, which would otherwise remove the folder the process is working
    // in.
    fs::current_path(before);
}

TEST_F(FileOpsTest, TemporaryFoldersAreMadeUnderTmpdirForThisUserOnly)
{
    const char* old = std::getenv("TMPDIR");
    // The text is copied because setenv may invalidate the pointer getenv returned; afterwards old
    // only tells whether the variable was set.
    const std::string kept = old ? old : "";
    ::setenv("TMPDIR", root.c_str(), 1);
    EXPECT_EQ(platform::TempFolder(), root);
    const auto first = platform::MakeTempFolder("rhm-update-");
    const auto second = platform::MakeTempFolder("rhm-update-");
    ::setenv("TMPDIR", "", 1);
    // An empty TMPDIR leads to /tmp, not to an empty path.
    EXPECT_EQ(platform::TempFolder(), fs::path("/tmp"));
    // Restored before the assertions below, since a failing ASSERT returns at once and would leave
    // TMPDIR changed for later tests.
    if (old) ::setenv("TMPDIR", kept.c_str(), 1);
    else ::unsetenv("TMPDIR");

    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), root);
    // The prefix has 11 characters and six more are added to tell the folders apart: 11 + 6 = 17.
    EXPECT_EQ(first.filename().string().size(), 17u);
    EXPECT_EQ(first.filename().string().rfind("rhm-update-", 0), 0u);
    platform::FileFacts facts;
    ASSERT_EQ(platform::ReadFileFacts(first, false, facts), 0);
    EXPECT_TRUE(facts.folder);
    EXPECT_EQ(facts.mode, 0700u);

    ::setenv("TMPDIR", (root / "missing").c_str(), 1);
    // A missing parent folder is not made on the way; the answer is an empty path.
    EXPECT_TRUE(platform::MakeTempFolder("rhm-update-").empty());
    if (old) ::setenv("TMPDIR", kept.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

TEST_F(FileOpsTest, AHeldLockFileIsSeenHeldUntilReleased)
{
    const auto path = root / "lock";
    EXPECT_EQ(platform::ProbeFileLock(path), platform::FileLockState::Missing);
    {
        platform::HeldFileLock lock;
        ASSERT_TRUE(lock.Create(path));
        EXPECT_TRUE(lock.IsHeld());
        platform::FileFacts facts;
        ASSERT_EQ(platform::ReadFileFacts(path, false, facts), 0);
        EXPECT_EQ(facts.mode, 0600u);
        // The probe has to report a lock even when the process asking is the one holding it.
        EXPECT_EQ(platform::ProbeFileLock(path), platform::FileLockState::Held);
        // The file is made anew: one that is there already is not taken over.
        platform::HeldFileLock again;
        EXPECT_FALSE(again.Create(path));
        EXPECT_FALSE(again.IsHeld());
    }
    // Leaving the block destroys the holder and releases the lock. The answer is Free, not
    // Missing, so the file outlasts its lock.
    EXPECT_EQ(platform::ProbeFileLock(path), platform::FileLockState::Free);

    fs::create_symlink(path, root / "link");
    // The file behind the link is free, yet the probe does not look through the link.
    EXPECT_EQ(platform::ProbeFileLock(root / "link"), platform::FileLockState::Unreadable);
    platform::HeldFileLock throughLink;
    EXPECT_FALSE(throughLink.Create(root / "link"));
}

TEST(ProcessesTest, ThisProcessAndEndedOnesAreKnown)
{
    EXPECT_EQ(platform::CurrentProcessId(), static_cast<long>(::getpid()));
    EXPECT_FALSE(platform::ProcessHasEnded(platform::CurrentProcessId()));
    // Zero and negative numbers name no single process, and are answered as not ended.
    EXPECT_FALSE(platform::ProcessHasEnded(0));
    EXPECT_FALSE(platform::ProcessHasEnded(-1));
    // The first process runs, whoever owns it.
    EXPECT_FALSE(platform::ProcessHasEnded(1));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers and stdio buffers the child inherited, so no test output is
    // written twice.
    if (child == 0) ::_exit(0);
    int status = 0;
    // The child must be reaped first: until then it stays a zombie and its id still exists.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(platform::ProcessHasEnded(child));
}

TEST(ProcessesTest, TheRunningProgramIsKnownUnderAnyName)
{
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec);
    EXPECT_TRUE(platform::IsThisProgram(self));
    const auto link = fs::temp_directory_path() / ("rhm-self-" + std::to_string(::getpid()));
    fs::create_symlink(self, link);
    // The link has another path and name, so comparing path texts would not be enough.
    EXPECT_TRUE(platform::IsThisProgram(link));
    fs::remove(link);
    EXPECT_FALSE(platform::IsThisProgram("/bin/sh"));
    // The link is gone by now; a path that names nothing is answered with false.
    EXPECT_FALSE(platform::IsThisProgram(link));
}

} // namespace
