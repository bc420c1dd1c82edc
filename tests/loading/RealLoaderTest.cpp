// The real loader and pictures on the sample installation, with the renderer drawing
// into a headless frame: the front window's passes beside the loader, the end of the
// loading, a move with its picture and the game's shut-down. Run under the thread
// checker as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "RecordingNotices.h"
#include "SampleInstall.h"
#include "ShellScene.h"
#include "TempAppFolders.h"
#include "app/BridgeCommands.h"
#include "app/LoadingScene.h"
#include "estate/FrontTravelBox.h"
#include "platform/Clock.h"
#include "platform/PathResolver.h"
#include "platform/video/Display.h"
#include "tarvofl/tarvofl.h"

namespace {

std::uint16_t Pixel(const platform::video::HeadlessPresenter& p, int x, int y)
{
    int w = 0, h = 0;
    const auto frame = p.LastFrame(&w, &h);
    return frame.at(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x));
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
