// Diagnostics: the debug monitor message, the profiler's log line, error texts.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "DebugMonitorListener.h"
#include "platform/Clock.h"
#include "radedoziraze/KWDebug.h"

namespace {

// A private runtime folder with an optional monitor listening in it.
struct MonitorFixture : ::testing::Test {
    rhmtest::DebugMonitorListener listener;
    // Bound to the listener's folder while the fixture is constructed, so listener has to stay
    // declared above it.
    const std::string& dir = listener.Folder();
    void Listen() { ASSERT_TRUE(listener.Listen()); }
    std::string Received() { return listener.Received(); }
    void TearDown() override { ::unlink((dir + "/profiler.log").c_str()); }
};

TEST_F(MonitorFixture, NothingIsSentWithoutAMonitor)
{
    CDebug d;
    EXPECT_EQ(d.Printf("Client Logon", "%d", 1), 0);
}

TEST_F(MonitorFixture, MessageIsSourceNulTextNul)
{
    Listen();
    CDebug d;
    EXPECT_EQ(d.Printf("abc", "%s", "xyz"), 1);
    // Source and text each take three letters and a NUL: 4 + 4 = 8.
    EXPECT_EQ(d.GetLastLength(), 8);
    EXPECT_EQ(Received(), std::string("abc\0xyz\0", 8));
}

TEST_F(MonitorFixture, LongTextAndLongSourceAreCutAndNeverOverrun)
{
    Listen();
    CDebug d;
    const std::string longText(5000, 't');
    EXPECT_EQ(d.Printf("src", "%s", longText.c_str()), 1);
    std::string got = Received();
    // The source and its NUL take 4 bytes, 1023 of the 5000 text characters survive, and a closing
    // NUL follows: 1028 in all.
    ASSERT_EQ(got.size(), 4u + 1023u + 1u);
    EXPECT_EQ(got.substr(0, 4), std::string("src\0", 4));
    EXPECT_EQ(got.back(), '\0');
    const std::string longSource(6000, 's');
    EXPECT_EQ(d.Printf(longSource.c_str(), "%s", longText.c_str()), 1);
    got = Received();
    // With both parts too long, the test fixes only the upper bound and the closing NUL, not how
    // the two share the space.
    EXPECT_LE(got.size(), static_cast<size_t>(CDebug::kBufferBytes));
    EXPECT_EQ(got.back(), '\0');
}

TEST_F(MonitorFixture, ProfilerLogLineAndDefaultName)
{
    platform::FakeClock clock(1000);
    platform::SetClock(&clock);
    // The name is static and so shared by all profilers, which is why the test sets it again
    // before it ends.
    CProfiler::LogFileName = (dir + "/profiler.log").c_str();
    CProfiler quiet;
    quiet.Start("x");
    clock.Advance(10);
    EXPECT_EQ(quiet.Stop(), 10u);
    EXPECT_NE(::access(CProfiler::LogFileName.c_str(), F_OK), 0); // never touched

    CProfiler p(CProfiler::LogFile);
    p.Start(nullptr);
    clock.Advance(1500);
    EXPECT_EQ(p.Stop(), 1500u);
    std::ifstream in(CProfiler::LogFileName.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A null name gives "The operation", and 1500 ms is printed as seconds with two decimals.
    EXPECT_EQ(text.str(), "The operation took 1.50 seconds.\r\n");

    CProfiler::LogFileName = (dir + "/no/such/dir/profiler.log").c_str();
    p.Start("y");
    // The fake clock has not moved since Start, so 0 is the elapsed time, although the log's
    // folder does not exist.
    EXPECT_EQ(p.Stop(), 0u);
    CProfiler::LogFileName = "profiler.log";
    // The fake clock is a local of this test, so the global pointer to it must be dropped before
    // it is destroyed.
    platform::SetClock(nullptr);
}

TEST(KWDebugTexts, SystemErrorStartsWithTheCode)
{
    errno = 2;
    const CString text = GetSystemErrorMessage();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::string(text.c_str()).rfind("(2):", 0), 0u);
    EXPECT_GE(GetNoofProcessors(), 1u);
    EXPECT_STREQ(GetInputFromDialog("a", "b").c_str(), "");
}

} // namespace
