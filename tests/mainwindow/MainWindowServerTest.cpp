// The main window and its options against the stand-in server, in one process: the
// sound settings stored per account for the next log-on, and a knock at the door.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DialogHarness.h"
#include "HarnessSdlInput.h"
#include "MainWindowFakes.h"
#include "core/RHMClient.h"
#include "platform/winmsg/MessagePump.h"
#include "rpc/ServerMirror.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSlider.h"
#include "ui/FXCameraDialogBox.h"
#include "ui/FXOptionBox.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

struct StateFolder {
    StateFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "rhm-options-XXXXXX").string();
        if (::mkdtemp(name.data())) path = name;
    }
    ~StateFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

dialogtest::HarnessOptions SharedState(const std::filesystem::path& file)
{
    dialogtest::HarnessOptions o;
    o.server = [file](gameserver::Options& s) { s.state = file; };
    return o;
}

// The message boxes' shared pictures belong to the application that loaded them: a
// test whose harness (and application) goes forgets them.
struct BoxPicturesOfThisTest {
    ~BoxPicturesOfThisTest() { ResetMessageBoxPictures(); }
};

TEST(OptionsOnTheServer, TheLevelSetIsThereAtTheNextLogOn)
{
    StateFolder folder;
    const auto state = folder.path / "state.db";
    {
        dialogtest::DialogHarness h(SharedState(state));
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        RecordingGameServices services;
        auto* box = new FXOptionBox(&h.App(), "", FXDialogSkin{}, &ClientOptionCalls(), nullptr);
        h.App().create();
        EXPECT_EQ(box->GetSlider(1)->getValue(), 7); // nothing stored yet: the client's own start
        box->hide();                                 // never shown: nothing is sent
        box->show();
        box->GetSlider(1)->setValue(3, true);
        box->hide();
        const auto sent = h.Received(10011);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(h.Received(10009).size(), 1u);
        delete box;
    }
    dialogtest::DialogHarness h(SharedState(state));
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    RecordingGameServices services;
    auto* box = new FXOptionBox(&h.App(), "", FXDialogSkin{}, &ClientOptionCalls(), nullptr);
    EXPECT_EQ(box->GetSlider(1)->getValue(), 3);
    EXPECT_EQ(box->GetSoundValue(1), 0.5f);
    EXPECT_EQ(box->GetSlider(0)->getValue(), 7);
    delete box;
}

TEST(KnocksOnTheServer, TheOwnersAnswerReachesTheServer)
{
    BoxPicturesOfThisTest pictures;
    dialogtest::DialogHarness h;
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    RecordingGameServices services;
    ClientMainWindowGame game(nullptr);
    SetMainWindowGame(&game);
    auto* window = new FXTarvoMainWindow(&h.App());
    h.App().create();
    CMainWindowServerCalls calls;
    h.Client().SetServerCallHandlers(&calls);
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::KnockStarted(args, CFLString<300>(CString("visitor")));
    h.Server().Broadcast(
        gameserver::ServerCall{20055, std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())});
    ASSERT_TRUE(h.PumpUntil([&] { return window->GetKnockBox() != nullptr; }));
    ASSERT_TRUE(h.Click(window->GetKnockBox(), FXTarvoMessageBox::ID_FIRST_BUTTON));
    ASSERT_TRUE(h.PumpUntil([&] { return !h.Received(10153).empty(); }));
    EXPECT_EQ(h.Received(10153).at(0).args, (std::vector<std::string>{"visitor", "true"}));
    h.Client().SetServerCallHandlers(nullptr);
    DeleteAllMessageBoxes();
    delete window;
    SetMainWindowGame(nullptr);
}

// A knock the stand-in server's configuration plays: it arrives once the main window
// asked for its sound settings, and a visitor's name that does not fit the call is
// refused with the line.
TEST(KnocksOnTheServer, AConfiguredKnockFollowsTheWindowsFirstQuestion)
{
    BoxPicturesOfThisTest pictures;
    gameserver::Options bad;
    std::string error;
    EXPECT_FALSE(gameserver::ReadConfigLine("knock player " + std::string(300, 'v'), bad, error));
    EXPECT_FALSE(gameserver::ReadConfigLine("knock player visitor after=x", bad, error));
    EXPECT_FALSE(gameserver::ReadConfigLine("knock player", bad, error));
    dialogtest::HarnessOptions o;
    o.server = [](gameserver::Options& s) {
        std::string why;
        EXPECT_TRUE(gameserver::ReadConfigLine("knock player Visitor", s, why)) << why;
        EXPECT_TRUE(gameserver::ReadConfigLine("knock someone Other", s, why)) << why;
    };
    dialogtest::DialogHarness h(o);
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    RecordingGameServices services;
    ClientMainWindowGame game(nullptr);
    SetMainWindowGame(&game);
    CMainWindowServerCalls calls;
    h.Client().SetServerCallHandlers(&calls);
    h.Pump();
    EXPECT_TRUE(h.Received(10009).empty());
    auto* window = new FXTarvoMainWindow(&h.App());
    h.App().create();
    ASSERT_TRUE(h.PumpUntil([&] { return window->GetKnockBox() != nullptr; }));
    EXPECT_EQ(window->GetKnockBox()->userText, "Visitor");
    EXPECT_EQ(window->GetKnockQueue().size(), 1u); // the other account's knock went elsewhere
    ASSERT_TRUE(h.Click(window->GetKnockBox(), FXTarvoMessageBox::ID_SECOND_BUTTON));
    ASSERT_TRUE(h.PumpUntil([&] { return !h.Received(10153).empty(); }));
    EXPECT_EQ(h.Received(10153).at(0).args, (std::vector<std::string>{"Visitor", "false"}));
    h.Client().SetServerCallHandlers(nullptr);
    DeleteAllMessageBoxes();
    delete window;
    SetMainWindowGame(nullptr);
}

// The visitor's side: withdrawing a knock is a blocking call the server answers; the
// game window shows on the shell's word.
TEST(KnocksOnTheServer, TheVisitorsStopReachesTheServerAndTheWindowShows)
{
    dialogtest::DialogHarness h;
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    int shown = 0;
    ClientMainWindowGame game(nullptr, {[&] { return shown > 0; }, [&] { ++shown; }});
    EXPECT_TRUE(game.StopKnock("0000000007"));
    ASSERT_EQ(h.Received(10151).size(), 1u);
    EXPECT_EQ(h.Received(10151).at(0).args, (std::vector<std::string>{"0000000007"}));
    EXPECT_FALSE(game.GameWindowVisible());
    game.ShowGameWindow();
    EXPECT_TRUE(game.GameWindowVisible());
}

TEST(MainWindowEndToEnd, RealInputEventsDriveTheWindow)
{
    StateFolder folder;
    const auto state = folder.path / "state.db";
    int movedTo = -1;
    {
        dialogtest::DialogHarness h(SharedState(state));
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        SdlInput input(h);
        ASSERT_TRUE(input.Ok());
        bool ended = false;
        ClientMainWindowGame game([&] { ended = true; });
        SetMainWindowGame(&game);
        auto* window = new FXTarvoMainWindow(&h.App());
        h.App().create();
        window->show();
        window->setFocus();
        h.Pump();
        FXOptionBox* options = window->GetOptionBox();
        // Options through the bar's button; drag a slider; close it with the button.
        input.Click(window->GetOptionsButton());
        ASSERT_TRUE(options->shown());
        FXSlider* slider = options->GetSlider(1);
        const int y = slider->getRootY() + slider->getHeight() / 2;
        const int head = slider->getRootX() + slider->headPosition() + 5;
        input.Move(head, y);
        input.Button(head, y, true);
        input.Move(slider->getRootX() + 20, y);
        input.Button(slider->getRootX() + 20, y, false);
        movedTo = slider->getValue();
        EXPECT_LT(movedTo, 7);
        input.Click(window->GetOptionsButton());
        EXPECT_FALSE(options->shown());
        ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10011).size() == 1; }));
        // Ctrl+3 and Ctrl+5 toggle the camera and options boxes; F4 flips the bar's fix.
        window->setFocus();
        for (int i = 0; i < 2; ++i) {
            input.Key(SDLK_3, KMOD_LCTRL);
            EXPECT_EQ(window->GetCameraBox()->shown(), i == 0);
            window->setFocus();
            input.Key(SDLK_5, KMOD_LCTRL);
            EXPECT_EQ(options->shown(), i == 0);
            window->setFocus();
            input.Key(SDLK_F4);
            EXPECT_EQ(window->IsBarFixed(), i == 1);
        }
        // Escape with the chat line focused hides the chat bar, as in any focused
        // dialog; over the window it asks, and Enter answers Yes and the game ends.
        window->setFocus();
        input.Key(SDLK_ESCAPE);
        ASSERT_TRUE(window->GetExitBox()->shown());
        input.Key(SDLK_RETURN);
        EXPECT_FALSE(window->GetExitBox()->shown());
        EXPECT_TRUE(ended);
        DeleteAllMessageBoxes();
        delete window;
        SetMainWindowGame(nullptr);
    }
    // The next log-on shows the level the slider was moved to.
    dialogtest::DialogHarness h(SharedState(state));
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    RecordingGameServices services;
    auto* box = new FXOptionBox(&h.App(), "", FXDialogSkin{}, &ClientOptionCalls(), nullptr);
    EXPECT_EQ(box->GetSlider(1)->getValue(), movedTo);
    delete box;
}

} // namespace
