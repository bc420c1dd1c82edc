// End to end under Xvfb: the stand-in server, a headless client, a board server and
// the panel started by the client's own LaunchWebPanel. The panel shows the
// sample board page in its skin, obeys a later start and closes when the client ends.
//
// Every wait draws on one budget, half of CTest's limit for the test: a step that does
// not come fails with what it waited for and the logs that say why, and every program
// the test started ends with it (ChildProcess.h), also when CTest has to kill it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GameServerProcess.h"
#include "ImageCompare.h"
#include "PanelSkin.h"
#include "PanelTestSupport.h"
#include "app/WebPages.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramStart.h"
#include "sorvikweb/PageLink.h"

namespace fs = std::filesystem;
using paneltest::Has;

namespace {

const char* g_qvld = nullptr;
const char* g_server = nullptr;
const char* g_sampledata = nullptr;
const char* g_panel = nullptr;

// The budget of all the test's waits; CTest's limit is twice this
// (tests/sorvikweb/CMakeLists.txt). A run takes 3 to 4 s on an idle machine; on two
// cores shared with two busy loops the panel alone took 68 s to more than two minutes
// to ask for its page, starved while its browser's libraries were paged in.
constexpr int kBudgetMs = 300000;
// How many times the client is started when its log-on fails to connect, and the
// panel when it closes before it asks for its page.
constexpr int kClientStarts = 3;
constexpr int kPanelStarts = 3;

class Budget {
public:
    // Pumps the main loop until done() holds, for at most stepMs of what is left. When
    // the time runs out first, the failure names what did not come and adds what more()
    // tells (the logs). done() reads files and the process list, so it is asked only
    // every 50 ms: the programs under test share the machine with the test.
    testing::AssertionResult Until(const std::string& what, const std::function<bool()>& done,
                                   const std::function<std::string()>& more = {}, int stepMs = kBudgetMs) const
    {
        const int bound = std::min(stepMs, LeftMs());
        auto next = std::chrono::steady_clock::now();
        const auto seldom = [&] {
            const auto now = std::chrono::steady_clock::now();
            if (now < next) return false;
            next = now + std::chrono::milliseconds(50);
            return done();
        };
        if (paneltest::PumpUntil(seldom, bound) || done()) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "no " << what << " within " << bound / 1000 << " s" << (more ? "\n" + more() : std::string());
    }
    int LeftMs() const
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }

private:
    std::chrono::steady_clock::time_point m_end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBudgetMs);
};

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This process's children named comm: each one's /proc folder and state letter.
std::vector<std::pair<fs::path, std::string>> Children(const std::string& comm)
{
    std::vector<std::pair<fs::path, std::string>> children;
    const std::string parent = std::to_string(::getpid());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string stat = ReadText(entry.path() / "stat");
        // "pid (comm) state ppid ...": the name may hold spaces and parentheses.
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (stat.substr(open + 1, close - open - 1) == comm && ppid == parent)
            children.emplace_back(entry.path(), state);
    }
    return children;
}

// This process's children named comm that have not ended: the panels the client's
// start of a page runs (the program starting them reaps them itself).
int ChildrenNamed(const std::string& comm)
{
    int count = 0;
    for (const auto& [folder, state] : Children(comm))
        if (state != "Z") ++count;
    return count;
}

// Each of this process's children named comm, with its state and command line.
std::string PanelsNamed(const std::string& comm)
{
    std::string list;
    for (const auto& [folder, state] : Children(comm)) {
        std::string line = ReadText(folder / "cmdline");
        for (char& c : line)
            if (c == '\0') c = ' ';
        list += "\n  " + folder.filename().string() + " " + state + ": " + line;
    }
    return list.empty() ? "none" : list;
}

// The test's work folder, removed once everything the test started has ended (the
// last thing the test does) when the test passed; kept for a look when it failed.
struct WorkFolder {
    fs::path path;
    ~WorkFolder()
    {
        if (testing::Test::HasFailure()) {
            std::fprintf(stderr, "the test's files are kept in %s\n", path.c_str());
            return;
        }
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A program's log for a failure message: its name and its last lines.
std::string LogOf(const std::string& name, const fs::path& file)
{
    const std::string text = ReadText(file);
    return name + "'s output:\n" + (text.size() > 3000 ? "..." + text.substr(text.size() - 3000) : text);
}

// The panel as the sample skin draws it: images at their places, buttons in the
// strip, the key colour cut out (the black root shows there) and the browser's area
// left out (black in both pictures).
rhmtest::RgbImage ComposedSkin()
{
    rhmtest::RgbImage image;
    image.width = 320;
    image.height = 272;
    image.rgb.assign(320 * 272 * 3, 0);
    auto paste = [&](int slot, int x0, int y0) {
        const sampledata::SkinPicture p = sampledata::SamplePanelPicture(slot, sampledata::kBoardFrame);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint8_t* c = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
                const bool key = c[0] == 255 && c[1] == 0 && c[2] == 255;
                std::uint8_t* d = image.At(x0 + x, y0 + y);
                d[0] = key ? 0 : c[0], d[1] = key ? 0 : c[1], d[2] = key ? 0 : c[2];
            }
    };
    paste(0, 0, 0);
    paste(2, 0, 24);
    paste(3, 314, 24);
    paste(4, 0, 264);
    for (int b = 0; b < 3; ++b)
        paste(5 + b, sampledata::SampleButtonX(b, sampledata::kBoardFrame), sampledata::kSampleButtonY);
    return image;
}

void LeaveOutBrowser(rhmtest::RgbImage& image)
{
    for (int y = 24; y < 264; ++y)
        for (int x = 6; x < 314; ++x) image.At(x, y)[0] = image.At(x, y)[1] = image.At(x, y)[2] = 0;
}

rhmtest::RgbImage Screen(int x, int y, int width, int height)
{
    rhmtest::RgbImage image;
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
    if (!shot) return image;
    image.width = width;
    image.height = height;
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const guchar* p = pixels + row * stride + col * channels;
            image.rgb.insert(image.rgb.end(), {p[0], p[1], p[2]});
        }
    g_object_unref(shot);
    return image;
}

} // namespace

TEST(PanelSession, BesideARunningClient)
{
    const Budget budget;
    const WorkFolder folder{fs::temp_directory_path() / ("rhm-panel-session-" + std::to_string(::getpid()))};
    const fs::path& work = folder.path;
    fs::create_directories(work / "run");
    ::chmod((work / "run").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    // The browser's caches too: the user's own are shared with every other panel the
    // user runs, and a browser that waits on another's cache never asks for the page.
    setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
    setenv("RHM_HEADLESS", "1", 1);
    // Only a backstop: the test ends the client itself.
    setenv("RHM_QUIT_AFTER_MS", std::to_string(2 * kBudgetMs).c_str(), 1);
    unsetenv("RHM_INSTALL_DIR");

    // The stand-in game server and the board server.
    std::ofstream(work / "server.conf") << "listen 127.0.0.1\nport 0\naccount player secret\n";
    nettest::GameServerProcess server;
    ASSERT_TRUE(server.Start(g_server, {"--config", (work / "server.conf").string()}, budget.LeftMs()))
        << server.Failure();
    const int port = static_cast<int>(server.Port());
    paneltest::BoardServer board(std::string(SORVIKWEB_TEST_DIR) + "/board_server.py", "board",
                                 (work / "board.log").string(), (work / "inst" / "board").string());
    ASSERT_GT(board.Port(), 0) << "the board server printed no PORT line within "
                               << paneltest::BoardServer::kStartMs / 1000 << " s";

    // The sample installation.
    const fs::path inst = work / "inst";
    rhmtest::ChildProcess writer;
    ASSERT_TRUE(writer.Start({g_sampledata, inst.string(), "--port", std::to_string(port), "--board", board.Address()},
                             work, (work / "sampledata.log").string()));
    int written = -1;
    ASSERT_TRUE(budget.Until(
        "end of the sample writer", [&] { return writer.Exited(&written); },
        [&] { return LogOf("rhm-sampledata", work / "sampledata.log"); }));
    ASSERT_TRUE(WIFEXITED(written) && WEXITSTATUS(written) == 0) << LogOf("rhm-sampledata", work / "sampledata.log");

    // The client, logged on and holding its lock. A log-on that cannot connect is tried
    // again as its user would try again: the connect handshake must be answered within
    // 500 ms, which the stand-in server's threads may not get on a machine busy with
    // other work. Anything else that ends the client fails the test.
    rhmtest::ChildProcess client;
    const fs::path clientLog = work / "client.log";
    const auto clientOutput = [&] { return LogOf("qvld", clientLog); };
    const auto loggedOn = [&] { return ReadText(clientLog).find("qvld: logged on as player") != std::string::npos; };
    for (int start = 1; !loggedOn(); ++start) {
        ASSERT_LE(start, kClientStarts) << "the client's log-on failed to connect " << kClientStarts << " times\n"
                                        << clientOutput();
        std::ofstream(clientLog, std::ios::app) << "-- start " << start << " of the client\n";
        setenv("RHM_TRACE", "1", 1);
        ASSERT_TRUE(client.Start({g_qvld, "-nu", "-i", "player", "-psw", "secret"}, inst.string(), clientLog.string()));
        unsetenv("RHM_TRACE");
        ASSERT_TRUE(budget.Until(
            "log-on of the client", [&] { return loggedOn() || client.Exited(); }, clientOutput));
        if (!loggedOn()) {
            ASSERT_NE(ReadText(clientLog).find("Connection failed."), std::string::npos)
                << "the client ended before it logged on\n"
                << clientOutput();
            std::fprintf(stderr, "start %d of the client could not connect: starting it again\n", start);
        }
    }
    ASSERT_TRUE(budget.Until(
        "lock of the running client", [] { return platform::InstanceLock::IsHeldWithoutTaking("QV.dat"); },
        clientOutput));

    // However the test ends from here, the client ends first and the panel, which
    // watches the client's lock, follows it before the test's process ends.
    const auto panelRunning = [] { return platform::InstanceLock::IsHeldWithoutTaking(sorvikweb::PageLockName(1)); };
    struct PanelFollowsClient {
        rhmtest::ChildProcess& client;
        std::function<bool()> running;
        ~PanelFollowsClient()
        {
            client.Stop();
            paneltest::PumpUntil([&] { return !running(); }, 10000);
        }
    } panelFollows{client, panelRunning};

    // The client's own start of page 1: a close of any panel showing it, then half a
    // second later the page with the code and the user id, from the client's folder
    // where the panel lives. On a busy machine the close may still be starting after
    // that half second and close the new panel instead; its user, seeing no panel,
    // starts it again, and so does the test. A start is over when the panel runs
    // alone (the close has ended) and asked for its page, or when no panel is left.
    EXPECT_FALSE(panelRunning());
    setenv("RHM_INSTALL_DIR", inst.c_str(), 1);
    CStringList texts;
    texts.AddTail(CString("301"));
    texts.AddTail(CString("player"));
    size_t base = 0; // the first request of the start that stood
    for (int start = 1;; ++start) {
        ASSERT_LE(start, kPanelStarts) << "the panel closed before it was shown " << kPanelStarts << " times";
        base = board.Requests().size();
        platform::SetOwnProgramFolder(fs::path(g_panel).parent_path().string());
        LaunchWebPanel(nullptr, 1, texts, 0);
        platform::SetOwnProgramFolder("");
        const auto shown = [&] {
            return board.Requests().size() > base && ChildrenNamed("sorvikweb") == 1 && panelRunning();
        };
        // What a wait that runs out shows besides the client's output: each panel still
        // running, the page's lock and what the board server was asked.
        const auto panelsNow = [&] {
            return clientOutput() + "\npanels running: " + PanelsNamed("sorvikweb") +
                   "\npage lock held: " + (panelRunning() ? "yes" : "no") +
                   "\nboard requests: " + std::to_string(board.Requests().size()) + " (" + std::to_string(base) +
                   " before this start)";
        };
        ASSERT_TRUE(budget.Until(
            "board page asked for by the panel",
            [&] { return shown() || (ChildrenNamed("sorvikweb") == 0 && !panelRunning()); }, panelsNow));
        if (shown()) break;
        std::fprintf(stderr, "start %d of the panel closed before it was shown: starting it again\n", start);
    }
    const std::string first = board.Requests()[base];
    EXPECT_TRUE(Has(first, "path", "/ambrel")) << first;
    EXPECT_TRUE(Has(first, "menuindex", "301")) << first;
    EXPECT_TRUE(Has(first, "userid", "player")) << first;

    // The panel in its skin, centred on the 1024 x 768 screen.
    const rhmtest::RgbImage expected = ComposedSkin();
    const fs::path reference = fs::path(SORVIKWEB_TEST_DIR) / "panel_skin.png";
    EXPECT_TRUE(rhmtest::MatchesReference(expected, reference));
    rhmtest::RgbImage shot;
    bool pageShown = false;
    EXPECT_TRUE(budget.Until(
        "board page in the panel's skin on the screen",
        [&] {
            shot = Screen(352, 248, 320, 272);
            // The sample board page's background inside the browser's area.
            const std::uint8_t* inside = shot.rgb.empty() ? nullptr : shot.At(160, 200);
            pageShown = inside && inside[0] == 0xF4 && inside[1] == 0xF0 && inside[2] == 0xE0;
            LeaveOutBrowser(shot);
            return pageShown && shot.rgb == expected.rgb;
        },
        {}, 30000));
    EXPECT_TRUE(pageShown);
    EXPECT_TRUE(rhmtest::MatchesReference(shot, reference));

    // A later start steers it: "+same" reloads the page.
    rhmtest::ChildProcess same;
    ASSERT_TRUE(same.Start({g_panel, "+w", "1", "+same"}, inst.string()));
    ASSERT_TRUE(budget.Until("end of the second panel start", [&] { return same.Exited(); }));
    ASSERT_TRUE(budget.Until("second request of the board page", [&] { return board.Requests().size() >= base + 2; }));
    EXPECT_TRUE(Has(board.Requests()[base + 1], "userid", "player"));
    EXPECT_TRUE(panelRunning());

    // The client ends; the panel follows.
    client.Signal(SIGTERM);
    EXPECT_TRUE(budget.Until(
        "end of the client after SIGTERM", [&] { return client.Exited(); }, clientOutput));
    EXPECT_TRUE(budget.Until("end of the panel after the client's", [&] { return !panelRunning(); }));

    EXPECT_EQ(server.Stop(), 0);
}

int main(int argc, char** argv)
{
    // Should CTest end the display's script that started this, this goes too, and with
    // it every program it started.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    testing::InitGoogleTest(&argc, argv);
    if (argc != 5 || !gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "usage (under scripts/with-xvfb): %s QVLD GAMESERVER SAMPLEDATA SORVIKWEB\n", argv[0]);
        return 1;
    }
    g_qvld = argv[1];
    g_server = argv[2];
    g_sampledata = argv[3];
    g_panel = argv[4];
    return RUN_ALL_TESTS();
}
