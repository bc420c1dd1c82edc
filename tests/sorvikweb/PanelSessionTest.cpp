// End to end under Xvfb: the stand-in server, a headless client, a board server and
// the panel started by the client's own LaunchWebPanel. The panel shows the
// sample board page in its skin, obeys a later start and closes when the client ends.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

GPid Spawn(const std::vector<std::string>& args, const std::string& program, const fs::path& cwd, gint* out = nullptr)
{
    std::vector<std::string> copy = args;
    std::vector<gchar*> argv;
    argv.push_back(const_cast<gchar*>(program.c_str()));
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    GPid pid = 0;
    // The program's path, then the argument list as given (its first word is argv[0]).
    const GSpawnFlags flags = GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_FILE_AND_ARGV_ZERO);
    if (!g_spawn_async_with_pipes(cwd.c_str(), argv.data(), nullptr, flags, nullptr, nullptr, &pid, nullptr, out, nullptr,
                                  nullptr))
        return 0;
    return pid;
}

bool Exited(GPid pid, int* status = nullptr)
{
    int s = 0;
    if (waitpid(pid, &s, WNOHANG) != pid) return false;
    if (status) *status = s;
    return true;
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
        const sampledata::SkinPicture p = sampledata::SamplePanelPicture(slot);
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
    for (int b = 0; b < 3; ++b) paste(5 + b, sampledata::kSampleButtonX[b], sampledata::kSampleButtonY);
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
    const fs::path work = fs::temp_directory_path() / ("rhm-panel-session-" + std::to_string(::getpid()));
    fs::create_directories(work / "run");
    ::chmod((work / "run").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("RHM_HEADLESS", "1", 1);
    setenv("RHM_QUIT_AFTER_MS", "60000", 1);
    unsetenv("RHM_INSTALL_DIR");

    // The stand-in game server and the board server.
    std::ofstream(work / "server.conf") << "listen 127.0.0.1\nport 0\naccount player secret\n";
    gint serverOut = -1;
    const GPid server = Spawn({"rhm-gameserver", "--config", (work / "server.conf").string()}, g_server, work, &serverOut);
    ASSERT_GT(server, 0);
    std::string line;
    int port = 0;
    for (char c = 0; port == 0 && read(serverOut, &c, 1) == 1;) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind("listening on 127.0.0.1:", 0) == 0) port = std::atoi(line.c_str() + 23);
        line.clear();
    }
    ASSERT_GT(port, 0);
    paneltest::BoardServer board(std::string(SORVIKWEB_TEST_DIR) + "/board_server.py", "board", (work / "board.log").string(),
                                 (work / "inst" / "board").string());
    ASSERT_GT(board.Port(), 0);

    // The sample installation, then the client, logged on and holding its lock.
    const GPid writer = Spawn({"rhm-sampledata", (work / "inst").string(), "--port", std::to_string(port), "--board",
                               board.Address()},
                              g_sampledata, work);
    ASSERT_TRUE(paneltest::PumpUntil([&] { return Exited(writer); }));
    const fs::path inst = work / "inst";
    const GPid client = Spawn({"qvld", "-nu", "-i", "player", "-psw", "secret"}, g_qvld, inst);
    ASSERT_GT(client, 0);
    ASSERT_TRUE(paneltest::PumpUntil([] { return platform::InstanceLock::IsHeldWithoutTaking("QV.dat"); }));

    // The client's own start of page 1 (a close of any panel showing it, then the page
    // with the code and the user id), from the client's folder where the panel lives.
    const auto panelRunning = [] { return platform::InstanceLock::IsHeldWithoutTaking(sorvikweb::PageLockName(1)); };
    EXPECT_FALSE(panelRunning());
    setenv("RHM_INSTALL_DIR", inst.c_str(), 1);
    platform::SetOwnProgramFolder(fs::path(g_panel).parent_path().string());
    CStringList texts;
    texts.AddTail(CString("301"));
    texts.AddTail(CString("player"));
    LaunchWebPanel(nullptr, 1, texts, 0);
    platform::SetOwnProgramFolder("");
    ASSERT_TRUE(paneltest::PumpUntil(panelRunning));
    ASSERT_TRUE(board.WaitForRequests(1));
    const std::string first = board.Requests()[0];
    EXPECT_TRUE(Has(first, "path", "/ambrel")) << first;
    EXPECT_TRUE(Has(first, "menuindex", "301")) << first;
    EXPECT_TRUE(Has(first, "userid", "player")) << first;

    // The panel in its skin, centred on the 1024 x 768 screen.
    const rhmtest::RgbImage expected = ComposedSkin();
    const fs::path reference = fs::path(SORVIKWEB_TEST_DIR) / "panel_skin.png";
    EXPECT_TRUE(rhmtest::MatchesReference(expected, reference));
    rhmtest::RgbImage shot;
    bool pageShown = false;
    paneltest::PumpUntil([&] {
        shot = Screen(352, 248, 320, 272);
        // The sample board page's background inside the browser's area.
        const std::uint8_t* inside = shot.rgb.empty() ? nullptr : shot.At(160, 200);
        pageShown = inside && inside[0] == 0xF4 && inside[1] == 0xF0 && inside[2] == 0xE0;
        LeaveOutBrowser(shot);
        return pageShown && shot.rgb == expected.rgb;
    }, 10000);
    EXPECT_TRUE(pageShown);
    EXPECT_TRUE(rhmtest::MatchesReference(shot, reference));

    // A later start steers it: "+same" reloads the page.
    const GPid same = Spawn({"sorvikweb", "+w", "1", "+same"}, g_panel, inst);
    ASSERT_TRUE(paneltest::PumpUntil([&] { return Exited(same); }));
    ASSERT_TRUE(board.WaitForRequests(2));
    EXPECT_TRUE(Has(board.Requests()[1], "userid", "player"));
    EXPECT_TRUE(panelRunning());

    // The client ends; the panel follows.
    kill(client, SIGTERM);
    EXPECT_TRUE(paneltest::PumpUntil([&] { return Exited(client); }));
    EXPECT_TRUE(paneltest::PumpUntil([&] { return !panelRunning(); }));

    kill(server, SIGTERM);
    paneltest::PumpUntil([&] { return Exited(server); });
    std::error_code ec;
    fs::remove_all(work, ec);
}

int main(int argc, char** argv)
{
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
