// The real loader and pictures on the sample installation, with the renderer drawing
// into a headless frame: the front window's passes beside the loader, the end of the
// loading, a move with its picture and the game's shut-down. Run under the thread
// checker as well.
#include <gtest/gtest.h>

#include <tarvofox/FXIcon.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "RecordingNotices.h"
#include "SampleIconTable.h"
#include "SampleInstall.h"
#include "ShellScene.h"
#include "TempAppFolders.h"
#include "app/BridgeCommands.h"
#include "app/GameContext.h"
#include "app/LoadingScene.h"
#include "estate/FrontTravelBox.h"
#include "platform/ByteText.h"
#include "platform/Clock.h"
#include "platform/PathResolver.h"
#include "platform/video/Display.h"
#include "tarvofl/tarvofl.h"
#include "world/InterfaceIcons.h"
#include "world/RenderView.h"

namespace {

std::uint16_t Pixel(const platform::video::HeadlessPresenter& p, int x, int y)
{
    int w = 0, h = 0;
    const auto frame = p.LastFrame(&w, &h);
    return frame.at(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x));
}

// The sample's size table against the icons the client made up to the end of the
// loading: one entry each, in order, with its picture's size. On a difference the
// client's own order is printed, in the form of the sample's list.
void ExpectTheIconTableListsTheStartUp()
{
    const std::vector<std::string> files = sampledata::StartupIconFiles();
    const CRenderView* rv = g_renderView;
    ASSERT_NE(rv, nullptr);
    std::ostringstream made;
    int runTimes = 0;
    std::string runFile;
    auto endRun = [&] {
        if (runTimes > 0) made << "    {\"" << runFile << "\", " << runTimes << "},\n";
    };
    bool same = static_cast<size_t>(InterfaceIconCount()) == files.size();
    int wrongSizes = 0;
    std::string firstWrong;
    for (int i = 0; i < InterfaceIconCount() && i < kIconCapacity; ++i) {
        const FXIcon* icon = InterfaceIconAt(i);
        ASSERT_NE(icon, nullptr) << i;
        char path[kTextureNameBytes] = {};
        rv->GetTexturePath(icon->getTexture(), path);
        std::string file = path;
        if (file.rfind("Interface\\", 0) == 0) file.erase(0, 10);
        const int slot = icon->getTexture();
        if ((icon->getWidth() != rv->TexWidth(slot) || icon->getHeight() != rv->TexHeight(slot)) && wrongSizes++ == 0) {
            firstWrong = std::to_string(i) + " " + file;
        }
        if (static_cast<size_t>(i) < files.size() && !platform::EqualsNoCase(files[static_cast<size_t>(i)], file))
            same = false;
        if (file != runFile) endRun(), runFile = file, runTimes = 0;
        ++runTimes;
    }
    endRun();
    EXPECT_EQ(wrongSizes, 0) << "icons not the size of their pictures, the first: " << firstWrong;
    EXPECT_TRUE(same) << "the client made these icons while it started:\n" << made.str();
}

} // namespace

TEST(RealLoader, FrontPassesBesideTheLoaderThenAMoveWithItsPicture)
{
    // No sound card: the sound library's null output.
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    TempAppFolders folders;
    const std::filesystem::path root = folders.Root() / "install";
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(root, {}, &error)) << error;
    platform::SetInstallationRoot(root);
    flSetInstallRoot(root.c_str());
    RecordingNotices notices;
    ResetLoadingFlags();

    platform::video::HeadlessPresenter presenter;
    HFONT font = platform::font::FontService::Instance().CreateFont({});
    CRendererLoading renderer(&presenter, font);
    CProgramSceneSteps steps;
    SetLoadingRenderer(&renderer);
    SetSceneSteps(&steps);
    InitRenderer();

    // The front phase: the toolkit draws the front window while the loader works.
    int passes = 0;
    CShellFront front(
        &presenter, font, [](WindowMessage&) { return false; }, [](const WindowMessage&) {}, [&] { ++passes; });
    front.InstallToolkitTables();
    SetFrontTravelBoxMaker(&MakeFrontTravelBox); // as the program installs it
    y_create_scene();
    front.CreateFrontWindow();
    y_start_thread();
    for (int i = 0; i < 20 || !GetLoadingFlags().loaderDone; ++i) {
        front.Present();
        Sleep(1);
    }
    // The intro bar ends full: the sample's table lists every icon of the start-up.
    EXPECT_FLOAT_EQ(GetIconLoadProgress(), 1.0f);
    ExpectTheIconTableListsTheStartUp();
    front.DeleteToolkitApp();
    GetLoadingFlags().frontPhase = false;
    ASSERT_TRUE(y_finish_loading()) << LoaderFailureText();
    EXPECT_FALSE(GetLoadingFlags().introPhase);

    // A move: its picture draws from its own thread until the move is done.
    const BridgePicture* out = BridgeCommandPicture(kBridgeWarpIntoBuildingFront);
    LoadingAnimationParams params;
    params.pictureCount = static_cast<int>(out->files.size());
    params.delayMs = 20;
    params.animMode = static_cast<uint8_t>(out->animMode);
    const std::uint32_t before = presenter.PresentCount();
    StartLoadingAnimation(out->files, params, true);
    while (presenter.PresentCount() < before + 3) Sleep(1);
    StopLoadingAnimation();
    // The outside picture (320 x 240, white frame) sits in the middle of the black fill.
    EXPECT_EQ(Pixel(presenter, 240, 180), flTrueColor2SixteenColor(255, 255, 255));
    EXPECT_EQ(Pixel(presenter, 10, 10), flTrueColor2SixteenColor(1, 1, 1));

    y_shutdown_game();
    SetFrontTravelBoxMaker(nullptr);
    SetSceneSteps(nullptr);
    SetLoadingRenderer(nullptr);
    ResetLoadingFlags();
    platform::SetInstallationRoot({});
    flSetInstallRoot(nullptr);
    EXPECT_GE(passes, 20);
    // Every picture of the sample was found (the in-game interface may report its own
    // calls, which have no server here).
    for (const auto& n : notices.notices) EXPECT_EQ(n.text.find(".gif"), std::string::npos) << n.text;
}
