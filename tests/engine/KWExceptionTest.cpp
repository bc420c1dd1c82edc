/*
 * Exercises the text an engine exception keeps, the wording of socket exceptions and socket error
 * codes, and the warning sink that writes warnings.txt. The sink opens its file by a relative
 * name, so the WarningSink fixture moves the process into a directory of its own and gives the
 * platform a fake clock that advances when a test tells it to. TearDown undoes that process-wide
 * state, because later tests run in the same process. Counted repeats and dropped lines reach the
 * file late, so the burst test closes the file before reading it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "radedoziraze/KWException.h"
#include "radedoziraze/KWSocket.h"

namespace fs = std::filesystem;

TEST(KWException, ThrowFormatsAndCutsToTheField)
{
    try {
        KWThrowException("%d", 5);
    } catch (const CKWException& e) {
        char buf[16];
        EXPECT_EQ(e.GetErrorMessage(buf, sizeof buf), 1);
        EXPECT_STREQ(buf, "5");
    }
    // 150 characters go in and 100 come back: the exception keeps the first 100 and drops the rest
    // without an error.
    std::string longText(150, 'x');
    try {
        KWThrowException("%s", longText.c_str());
    } catch (const CKWException& e) {
        EXPECT_EQ(std::string(e.what()), std::string(100, 'x'));
    }
    // A message longer than the formatting buffer is cut, not overrun.
    std::string huge(5000, 'y');
    EXPECT_THROW(KWThrowException("%s", huge.c_str()), CKWException);
    // The caller's maximum bounds the copy.
    CKWException e("abcdef");
    // Four bytes hold three characters and the terminating NUL, so "abcdef" comes out as "abc".
    char small[4];
    e.GetErrorMessage(small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

TEST(KWException, SocketExceptionTexts)
{
    struct Case {
        LONG code;
        const char* text;
    };
    // Code 7 has no name of its own, so its text is the bare class name without the bracketed
    // part.
    const Case cases[] = {
        {0, "CKWSocketException(Error Code=generic)"},
        {1, "CKWSocketException(Error Code=bufferfull)"},
        {2, "CKWSocketException(Error Code=eof)"},
        {7, "CKWSocketException"},
    };
    for (const Case& c : cases) {
        try {
            CKWSocket::ThrowException(static_cast<CKWSocketException::ERRCODE>(c.code));
        } catch (const CKWSocketException& e) {
            EXPECT_EQ(e.m_code, c.code);
            EXPECT_STREQ(e.what(), c.text);
            EXPECT_EQ(e.m_socketError, 0u);
        }
    }
    // This overload takes a socket error number instead of an ERRCODE: m_code stays generic, the
    // number goes into m_socketError and the text is chosen by the number.
    try {
        CKWSocket::ThrowException(10054, nullptr);
    } catch (const CKWSocketException& e) {
        EXPECT_EQ(e.m_code, CKWSocketException::generic);
        EXPECT_EQ(e.m_socketError, 10054u);
        EXPECT_STREQ(e.what(), "WSAECONNRESET(10054) : Connection reset by peer. ");
    }
    EXPECT_STREQ(CKWSocketException().what(), "CKWSocketException");
}

TEST(KWException, SocketErrorTexts)
{
    struct Case {
        DWORD code;
        const char* text;
    };
    const Case cases[] = {
        {0, "<ALREADY GRACEFULLY CLOSED>"},
        {997, "WSA_IO_PENDING(OS dependent) : Overlapped operations will complete later. "},
        {10013, "WSAEACCES(10013):Permission denied. "},
        {10060, "WSAETIMEDOUT(10060) : Connection timed out. "},
        {12345, "<UNKNOWN ERROR>"},
    };
    for (const Case& c : cases) EXPECT_STREQ(CKWSocket::GetErrorString(c.code), c.text) << c.code;
    // 0 counts as destroyed because it stands for a graceful close, as the first row above shows.
    // 10035 is WSAEWOULDBLOCK, after which the socket still works.
    for (DWORD gone : {0u, 10038u, 10053u, 10054u, 10058u, 10061u, 10064u})
        EXPECT_TRUE(CKWSocket::IsDestroyedError(gone));
    EXPECT_FALSE(CKWSocket::IsDestroyedError(10035));
}

class WarningSink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's directory.
        dir = fs::temp_directory_path() / ("rhm-warn-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        old = fs::current_path();
        fs::current_path(dir);
        // Drops a file that an earlier test may have left open, so that the next warning opens one
        // in the new directory.
        KWCloseWarningFile();
        platform::SetClock(&clock);
    }
    void TearDown() override
    {
        KWCloseWarningFile();
        KWSetWarningFileLimits(0, 0);
        // The clock is a member of this fixture, so the platform must stop pointing to it before
        // the fixture is destroyed.
        platform::SetClock(nullptr);
        gKWProcessWarning = &KWDefaultWarningWriter;
        // The process leaves the directory before it is deleted; otherwise later relative paths
        // would start from a directory that is gone.
        fs::current_path(old);
        fs::remove_all(dir);
    }
    static std::vector<std::string> Lines(const fs::path& p)
    {
        // Line feeds are stripped, and a file that cannot be opened gives an empty list rather
        // than an error.
        std::vector<std::string> out;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    fs::path dir, old;
    platform::FakeClock clock{1000};
    // Static because the replacement sink is a lambda without captures and has no fixture object
    // to reach.
    static inline std::vector<std::string> captured;
};

TEST_F(WarningSink, DefaultSinkAppendsOneLinePerWarning)
{
    KWWarning("first %d", 1);
    KWWarning("second");
    EXPECT_EQ(Lines(dir / "warnings.txt"), (std::vector<std::string>{"first 1", "second"}));
}

// The file may hold what a server sent: it is the user's alone whatever the umask,
// and a link planted under its name is not followed.
TEST_F(WarningSink, TheFileIsPrivateAndNoLinkIsFollowed)
{
    // With a umask of 0 nothing is masked away, so the 0600 found below must come from the mode
    // the sink itself asks for.
    const mode_t savedMask = ::umask(0);
    KWWarning("private");
    ::umask(savedMask);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "warnings.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    KWCloseWarningFile();

    fs::remove(dir / "warnings.txt");
    {
        std::ofstream(dir / "target.txt") << "kept\n";
    }
    // The file was closed and removed above, so the next warning has to open the name again and
    // meets the link.
    fs::create_symlink(dir / "target.txt", dir / "warnings.txt");
    KWWarning("through the link");
    KWCloseWarningFile();
    EXPECT_EQ(Lines(dir / "target.txt"), (std::vector<std::string>{"kept"}));
}

TEST_F(WarningSink, RepeatsAreCountedAndABurstIsCutToTheLinesASecond)
{
    // A server can cause a warning per message: the file takes a summary instead.
    for (int i = 0; i < 1000; ++i) KWWarning("bad message");
    KWWarning("another");
    for (int i = 0; i < 30; ++i) KWWarning("distinct %d", i);
    // The clock stood still until here, so everything before falls into one second. "bad message",
    // "another" and "distinct 0" to "distinct 17" make 20 warnings; the other 12 are counted and
    // reported before "later".
    clock.Advance(1000);
    KWWarning("later");
    KWCloseWarningFile(); // writes what is still only counted
    std::vector<std::string> expected = {"bad message", "(the last warning repeated 999 more times)", "another"};
    for (int i = 0; i < 18; ++i) expected.push_back("distinct " + std::to_string(i));
    expected.push_back("(12 more warnings were not written)");
    expected.push_back("later");
    EXPECT_EQ(Lines(dir / "warnings.txt"), expected);
}

TEST_F(WarningSink, TheFileIsKeptOpenAndPastItsSizeMovesToOneOlderFile)
{
    // 100 is the size limit in bytes; the 1000 lines a second keep the burst limit out of this
    // test.
    KWSetWarningFileLimits(100, 1000);
    KWWarning("%s", std::string(59, 'a').c_str()); // 60 bytes with the line feed
    // Kept open: one descriptor of the process names the file, across the moves too.
    const auto fds = [] {
        int n = 0;
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            // The error-code overload returns an empty path when a descriptor is already gone,
            // which does not match the name.
            if (fs::read_symlink(e.path(), ec).filename() == "warnings.txt") ++n;
        }
        return n;
    };
    EXPECT_EQ(fds(), 1);
    KWWarning("%s", std::string(39, 'b').c_str()); // 100 bytes: still fits
    KWWarning("%s", std::string(9, 'c').c_str());  // moves the file
    KWWarning("%s", std::string(99, 'd').c_str()); // fills the new one
    KWWarning("e");                                // moves it again: one older file only
    EXPECT_EQ(Lines(dir / "warnings.txt"), (std::vector<std::string>{"e"}));
    // The c line takes 10 bytes, so the 100 bytes of the d line do not fit behind it and move the
    // file too. The move for "e" then replaces the older file, which is left with the d line
    // alone.
    EXPECT_EQ(Lines(dir / "warnings.txt.1"), (std::vector<std::string>{std::string(99, 'd')}));
    EXPECT_FALSE(fs::exists(dir / "warnings.txt.2"));
    EXPECT_EQ(fds(), 1);
}

TEST_F(WarningSink, AReplacedSinkWritesNothingToTheFile)
{
    captured.clear();
    // The sink receives the finished text, with the arguments already formatted in.
    gKWProcessWarning = [](const char* text) { captured.emplace_back(text); };
    KWWarning("to the sink %s", "only");
    EXPECT_EQ(captured, (std::vector<std::string>{"to the sink only"}));
    EXPECT_FALSE(fs::exists(dir / "warnings.txt"));
}

TEST_F(WarningSink, FileTraceAppendsAndIgnoresUnopenablePaths)
{
    KWFileTrace((dir / "trace.log").c_str(), "a=%d", 1);
    KWFileTrace((dir / "trace.log").c_str(), "b");
    EXPECT_EQ(Lines(dir / "trace.log"), (std::vector<std::string>{"a=1", "b"}));
    // A path that cannot be opened drops the line without an exception, and the missing directory
    // is not created.
    KWFileTrace((dir / "no-such-dir" / "x.log").c_str(), "dropped");
    EXPECT_FALSE(fs::exists(dir / "no-such-dir"));
}
