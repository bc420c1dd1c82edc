// What the user sees before the world, on the sample installation with the real
// renderer: the front window with its travel map, the intro with its bar, and a
// room's loading picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ImageCompare.h"
#include "RecordingNotices.h"
#include "SampleInstall.h"
#include "ShellScene.h"
#include "TempAppFolders.h"
#include "app/BridgeCommands.h"
#include "app/FXTarvoFrontWindow.h"
#include "app/LoadingScene.h"
#include "app/Strings.h"
#include "estate/FrontTravelBox.h"
#include "platform/Clock.h"
#include "platform/PathResolver.h"
#include "platform/video/Display.h"
#include "tarvofl/tarvofl.h"
#include "world/InterfaceIcons.h"

namespace {

const std::filesystem::path kGolden = std::filesystem::path(RHM_LOADING_GOLDEN_DIR);

rhmtest::RgbImage Frame(const platform::video::HeadlessPresenter& p)
{
    int w = 0, h = 0;
    const auto pixels = p.LastFrame(&w, &h);
    return rhmtest::FromRgb565(pixels.data(), w, 0, 0, w, h);
}

// The bar's two progress sources held at known values: the icons half made, a
// quarter of the move done.
class KnownProgressRenderer : public CRendererLoading {
public:
    using CRendererLoading::CRendererLoading;
    float IconLoadProgress() override { return 0.5f; }
    float WarpProgress() override { return 0.25f; }
};

class FrontFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        std::string error;
        ASSERT_TRUE(sampledata::WriteInstallation(root, {}, &error)) << error;
        platform::SetInstallationRoot(root);
        flSetInstallRoot(root.c_str());
        LoadLanguageStrings();
        ResetLoadingFlags();
        SetLoadingRenderer(&renderer);
        SetSceneSteps(&steps);
        InitRenderer();
        ResetInterfaceIcons();
        y_create_scene();
    }
    void TearDown() override
    {
        y_shutdown_game();
        SetSceneSteps(nullptr);
        SetLoadingRenderer(nullptr);
        ResetLoadingFlags();
        platform::SetInstallationRoot({});
        flSetInstallRoot(nullptr);
    }
    // Shows a picture until the renderer has copied `frames` of it, then stops it.
    void ShowPicture(const std::vector<std::string>& files, int mode, int frames)
    {
        LoadingAnimationParams params;
        params.pictureCount = static_cast<int>(files.size());
        params.delayMs = 10;
        params.animMode = static_cast<uint8_t>(mode);
        const std::uint32_t before = presenter.PresentCount();
        StartLoadingAnimation(files, params, true);
        while (presenter.PresentCount() < before + static_cast<std::uint32_t>(frames)) Sleep(1);
        StopLoadingAnimation();
        JoinLoadingAnimation();
    }

    TempAppFolders folders;
    std::filesystem::path root = folders.Root() / "install";
    RecordingNotices notices;
    platform::video::HeadlessPresenter presenter;
    HFONT font = platform::font::FontService::Instance().CreateFont({});
    KnownProgressRenderer renderer{&presenter, font};
    CProgramSceneSteps steps;
};

} // namespace

// The front window's travel map at its start page, drawn by the toolkit into the
// game window's frame.
TEST_F(FrontFrames, TravelMapOnTheFrontWindow)
{
    SetFrontTravelBoxMaker(&MakeFrontTravelBox);
    CShellFront front(
        &presenter, font, [](WindowMessage&) { return false; }, [](const WindowMessage&) {}, nullptr);
    front.InstallToolkitTables();
    front.CreateFrontWindow();
    front.ShowTravelPage("w0");
    front.Present();
    front.Present();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(presenter), kGolden / "front_window.png"));
    front.DeleteToolkitApp();
    SetFrontTravelBoxMaker(nullptr);
}

// The intro after the front window: the picture centred on the near-black fill, the
// bar after the stop 227 x 0.5 = 113 pixels wide at (260, 417).
TEST_F(FrontFrames, IntroAndARoomPicture)
{
    GetLoadingFlags().frontPhase = false;
    ShowPicture({"Interface\\intro.gif", "Interface\\intro_ba.gif"}, 0, 2);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(presenter), kGolden / "intro.png"));

    // A room's picture: the building with its bar at (258, 455), again 113 pixels after
    // the stop.
    const BridgePicture* room = BridgeCommandPicture(kBridgeWarpIntoPrivRoom);
    ShowPicture(room->files, room->animMode, 2);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(presenter), kGolden / "room_picture.png"));
}
