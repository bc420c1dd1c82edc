// The main window's bar and boxes drawn by the real software renderer, compared with
// reviewed reference images (exact: the same renderer and fonts draw them).
#include <gtest/gtest.h>

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ImageCompare.h"
#include "MainWindowFakes.h"
#include "NeutralItemBoxGame.h"
#include "PlayerInput.h"
#include "RecordingMainWindowGame.h"
#include "RendererPictures.h"
#include "SampleMainWindow.h"
#include "SampleStrings.h"
#include "ToolkitOnRenderer.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "platform/Clock.h"
#include "platform/PathResolver.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "ui/FXCameraDialogBox.h"
#include "ui/FXOptionBox.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"

namespace {

class MainWindowFrames : public ::testing::Test {
protected:
    MainWindowFrames()
    {
        platform::SetClock(&clock);
        SetUiFormatTraceSink([](const char*) {}); // no language table here
        rhmtest::StartToolkitOnRenderer();
        ResetMessageBoxPictures();
        app = new FXApp("", "Default");
        app->setScreenSize(800, 600);
        // A user past the beginner's tips: the tips have frames of their own.
        g_logonRecord.userLevel = 2;
        // The day clock shows 9:30; no character is in the world yet.
        game.hour = 9;
        game.minute = 30;
        game.hasLocalCharacter = false;
    }
    // The pictures as textures made in the test, or read by the renderer from a sample
    // installation as the program reads them.
    void Build(bool fromInstallation = false)
    {
        if (fromInstallation) {
            std::string error;
            ASSERT_TRUE(sampledata::WriteMainWindowSample(install.path, &error)) << error;
            flSetInstallRoot(install.path.c_str());
            UseRendererInterfacePictures();
        } else {
            UseRendererPictures(app);
        }
        SetItemBoxGame(&itemGame);
        window = new FXTarvoMainWindow(app);
        app->create();
        window->show();
    }
    ~MainWindowFrames() override
    {
        DeleteAllMessageBoxes();
        delete window;
        delete app;
        SetItemBoxGame(nullptr);
        ResetMessageBoxPictures();
        UseRendererPictures(nullptr);
        ReleaseRendererInterfacePictures();
        flSetInstallRoot(nullptr);
        fxSetFontService(nullptr);
        platform::SetClock(nullptr);
        g_logonRecord = LOGONRECORD{};
    }
    rhmtest::RgbImage Frame(FXint x, FXint y, FXint w, FXint h)
    {
        std::fill_n(reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer()), 800 * 600, std::uint16_t{0});
        app->flush();
        return rhmtest::FromRgb565(reinterpret_cast<const std::uint16_t*>(flGetPrimaryBuffer()), 800, x, y, w, h);
    }
    rhmtest::RgbImage FrameOf(FXWindow* w) { return Frame(w->getX(), w->getY(), w->getWidth(), w->getHeight()); }
    static bool WriteFile(const std::filesystem::path& file, const std::string& bytes)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        return static_cast<bool>(out.flush());
    }
    static std::string Golden(const char* name)
    {
        return (std::filesystem::path(RHM_MAINWINDOW_GOLDEN_DIR) / name).string();
    }

    struct Folder {
        Folder()
        {
            std::string name = (std::filesystem::temp_directory_path() / "rhm-frames-XXXXXX").string();
            if (::mkdtemp(name.data())) path = name;
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    } install;
    platform::FakeClock clock{1000};
    RecordingGameServices services;
    RecordingOptionCalls calls;
    RecordingMainWindowGame game;
    FXApp* app = nullptr;
    NeutralItemBoxGame itemGame;
    FXTarvoMainWindow* window = nullptr;
};

TEST_F(MainWindowFrames, TopBar)
{
    Build();
    window->ShowNotice(2, "A green notice");
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(0, 0, 800, FXTarvoMainWindow::kBarHeight), Golden("top_bar.png")));
}

// The program's way: the sample installation's picture files read by the renderer give
// the same bar.
TEST_F(MainWindowFrames, TopBarFromTheSampleInstallation)
{
    Build(true);
    window->ShowNotice(2, "A green notice");
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(0, 0, 800, FXTarvoMainWindow::kBarHeight), Golden("top_bar.png")));
}

TEST_F(MainWindowFrames, MessageBoxLayouts)
{
    Build();
    struct Case {
        int layout;
        FXuint style;
        const char* golden;
    };
    const Case cases[] = {
        {0, MBOX_YES_NO, "message_box_0.png"},
        {1, MBOX_NEW_YES_NO, "message_box_1.png"},
        {3, MBOX_NONE, "message_box_3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        FXTarvoMessageBox* box = ShowMessageBox(nullptr, "Question", "Leave the room now?\nYour friends stay.", nullptr,
                                                c.style, 200, 150, 1, 0, static_cast<FXuint>(c.layout), nullptr, 0);
        if (c.layout == 3) box->SetInputText("12");
        EXPECT_TRUE(rhmtest::MatchesReference(FrameOf(box), Golden(c.golden)));
        box->hide();
    }
}

// The sample's tab pictures name their pages; each page is reached by a click on its
// tab and shows its captions in the sample's language.
TEST_F(MainWindowFrames, OptionsBoxPages)
{
    ASSERT_TRUE(WriteFile(install.path / "Interface" / "strings.lst", sampledata::SampleStringsFile()));
    Build(true);
    platform::SetInstallationRoot(install.path);
    LoadLanguageStrings();
    FXOptionBox* box = window->GetOptionBox();
    box->show();
    box->GetSlider(1)->setValue(3, true);
    dialogtest::PlayerInput input{*app};
    const struct {
        int page;
        const char* golden;
    } pages[] = {{1, "options_box_macro.png"}, {2, "options_box_keys.png"}, {0, "options_box.png"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.golden);
        ASSERT_TRUE(input.ClickOn(box->GetTabButton(p.page)));
        ASSERT_EQ(box->GetPage(), p.page);
        EXPECT_TRUE(rhmtest::MatchesReference(FrameOf(box), Golden(p.golden)));
    }
    // The table is emptied again for the boxes after this one.
    ASSERT_TRUE(WriteFile(install.path / "Interface" / "strings.lst", std::string(2, '\0')));
    LoadLanguageStrings();
    platform::SetInstallationRoot({});
}

TEST_F(MainWindowFrames, CameraBox)
{
    Build();
    window->GetCameraBox()->show();
    EXPECT_TRUE(rhmtest::MatchesReference(FrameOf(window->GetCameraBox()), Golden("camera_box.png")));
}

} // namespace
