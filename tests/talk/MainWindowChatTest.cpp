// The chat as the main window hosts it in a logged-on client: the bar, its pickers and
// the history dialog are the main window's own, the option keys reach them, and keys
// and text typed over the game window become the server's calls and the user's history.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "HarnessSdlInput.h"
#include "RecordingChatAvatars.h"
#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "chat/ChatCalls.h"
#include "chat/ChatPickers.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXChattingText.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "chat/FXTipDialogs.h"
#include "chat/MemoBox.h"
#include "objects/Character.h"
#include "objects/ChatBalloon.h"
#include "objects/ItemObject.h"
#include "objects/OtherPlayers.h"
#include "scene/World.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/WidgetPictures.h"

namespace {

using Words = std::vector<std::string>;

// Every skin picture a 23 x 18 icon, so the bar's picture buttons can be clicked.
FXApp* g_pictureApp = nullptr;
std::vector<std::unique_ptr<FXIcon>> g_pictures;
FXIcon* Picture(const char*, bool)
{
    g_pictures.push_back(std::make_unique<FXIcon>(g_pictureApp, 900 + static_cast<int>(g_pictures.size()), 23, 18));
    return g_pictures.back().get();
}

class MainWindowChat : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        ASSERT_TRUE(input.Ok());
        g_pictureApp = &h.App();
        SetWidgetPictureLoader(Picture);
        SetChatAvatars(&avatars);
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(h);
        window = mainWindow->get();
        window->show();
        window->ShowChatBar();
        window->setFocus();
        h.Pump();
        chat = window->GetChat();
        ASSERT_NE(chat, nullptr);
        bar = chat->Bar();
    }
    void TearDown() override
    {
        SetChatAvatars(nullptr);
        mainWindow.reset();
        SetWidgetPictureLoader(nullptr);
        g_pictures.clear();
    }

    dialogtest::DialogHarness h;
    SdlInput input{h};
    RecordingChatAvatars avatars;
    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    FXTarvoMainWindow* window = nullptr;
    CMainWindowChat* chat = nullptr;
    FXChattingTextFieldDialog* bar = nullptr;
};

TEST_F(MainWindowChat, TheMainWindowOwnsTheBarItsPickersAndTheHistory)
{
    EXPECT_EQ(window->GetChatBar(), bar);
    EXPECT_EQ(window->DialogAt(kPlaceChatHistory), chat->History());
    EXPECT_EQ(window->DialogAt(kPlaceBodyLanguage), chat->BodyLanguage());
    EXPECT_EQ(window->ChatIconPicker(), bar->getIconPicker());
    EXPECT_NE(dynamic_cast<FXChattingLanguageIconDialog*>(window->ChatIconPicker()), nullptr);
    // The bar sits at the bottom left, its last line on the screen's last line.
    EXPECT_TRUE(bar->shown());
    EXPECT_EQ(bar->getX(), 1);
    EXPECT_EQ(bar->getY() + bar->getHeight(), 599);
    // The history of this run is the logged-on user's, opened empty.
    const auto folder = chat::UserHistoryFolder(g_logonRecord.userId);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(chat::TheMemoBox().DataPath(), folder / "chat.his");
    EXPECT_EQ(chat::TheMemoBox().IndexPath(), folder / "indchat.his");
    EXPECT_FALSE(chat::TheMemoBox().GetRecord(1));
}

TEST_F(MainWindowChat, OptionKeysReachTheChatDialogs)
{
    // F2 cycles the mode the way the option key does: chat, yell, chat.
    int mode = -1;
    ASSERT_TRUE(window->GetChatMode(mode));
    EXPECT_EQ(mode, 1);
    for (int wanted : {0, 1}) {
        window->setFocus();
        input.Key(SDLK_F2);
        EXPECT_EQ(bar->GetChatMode(), wanted);
        EXPECT_EQ(bar->getLine()->mode, wanted);
    }
    // Ctrl+s, Ctrl+a and Ctrl+c toggle the icon picker, the body-language box and the
    // history dialog, from over the game window and from the chat line alike.
    struct Case {
        SDL_Keycode key;
        FXWindow* dialog;
    };
    const Case cases[] = {{SDLK_s, bar->getIconPicker()}, {SDLK_a, chat->BodyLanguage()}, {SDLK_c, chat->History()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        window->setFocus();
        input.Key(c.key, KMOD_LCTRL);
        EXPECT_TRUE(c.dialog->shown());
        bar->FocusLine();
        input.Key(c.key, KMOD_LCTRL);
        EXPECT_FALSE(c.dialog->shown());
    }
    EXPECT_EQ(bar->getLine()->getText(), "");
}

TEST_F(MainWindowChat, TypingOverTheGameWindowTalks)
{
    // The first key over the game window moves into the chat line.
    window->setFocus();
    input.Text("hello");
    EXPECT_EQ(bar->getLine()->getText(), "hello");
    input.Key(SDLK_RETURN);
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10049).size() == 1; }));
    EXPECT_EQ(h.Received(10049)[0].args, (Words{"hello", "4294967295"}));
    EXPECT_EQ(bar->getLine()->getText(), "");
    // The mode button to yell, a line, Enter: the yell and its sign go out.
    input.Click(bar->getModeButton());
    input.Click(bar->getModeButton());
    ASSERT_EQ(bar->GetChatMode(), 0);
    input.Text("sale");
    input.Key(SDLK_RETURN);
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10233).size() == 1; }));
    EXPECT_EQ(h.Received(10053)[0].args, (Words{"sale", "4294967295"}));
    // Both lines are in the user's history under the log-on name.
    chat::UMemoBox& store = chat::TheMemoBox();
    const auto first = store.GetRecord(1), second = store.GetRecord(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->sender, std::string(g_logonRecord.userId));
    EXPECT_EQ(first->text, "hello");
    EXPECT_EQ(second->text, "sale");
    EXPECT_FALSE(store.GetRecord(3));
}

// A key struck with Ctrl or Alt held over the game window is a hot key, even one that
// opens nothing: the keyboard stays with the game window, so that a box the key opens
// gives it back there; a plain key still moves into the chat line.
TEST_F(MainWindowChat, HotKeysOverTheGameWindowLeaveTheKeyboardThere)
{
    const std::pair<SDL_Keycode, Uint16> keys[] = {{SDLK_q, KMOD_LCTRL}, {SDLK_6, KMOD_LCTRL}, {SDLK_x, KMOD_LALT}};
    for (const auto& [key, mods] : keys) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        window->setFocus();
        input.Key(key, mods);
        EXPECT_EQ(h.App().getFocusWindow(), window);
    }
    EXPECT_EQ(bar->getLine()->getText(), "");
    input.Key(SDLK_x);
    EXPECT_EQ(h.App().getFocusWindow(), bar);
}

// A new user's window opens with the tips over it; once the user has clicked them
// away, typing talks again, whatever dialog is on top.
TEST_F(MainWindowChat, TypingTalksAgainOnceTheTipsAreClosed)
{
    FXBeginerTipDialog* tip = window->GetBeginnerTip();
    ASSERT_TRUE(tip && tip->shown());
    input.Click(tip->GetButton(FXDialogBox::ID_CANCEL));
    h.Pump();
    if (FXLevelUpTipDialog* up = window->GetLevelUpTip(); up && up->shown()) {
        input.Click(up->GetButton(FXLevelUpTipDialog::ID_CLOSE));
        h.Pump();
    }
    ASSERT_FALSE(tip->shown());
    input.Text("hi");
    EXPECT_EQ(bar->getLine()->getText(), "hi");
}

TEST_F(MainWindowChat, ALineOfManyBreaksKeepsToTheBalloonsTable)
{
    // Another player's avatar in the scene, as the avatar part reports it.
    CYCharacter avatar(0, "someone");
    avatar.SetLabelName("a");
    const auto speaker = static_cast<SSMACHINEID>(0x4242);
    avatars.byMachine[speaker] = &avatar;
    std::string text;
    for (int i = 0; i < 40; ++i) text += std::to_string(i) + "\n";
    chat->ServerCalls().RecvColoredChatLine(SSMACHINEID::None, SSMACHINEID::None, speaker, text.c_str(),
                                            chat::kChatColour);
    const CYChatBalloonItemObject* balloon = ChatBalloonOf(&avatar);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->lineCount, CYChatBalloonItemObject::kMaxLines);
    EXPECT_EQ(balloon->lines[24], "24");
    // The history keeps the whole line, under the avatar's name.
    const auto record = chat::TheMemoBox().GetRecord(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->sender, "a");
    EXPECT_EQ(record->text, text);
    // A machine without an avatar or a player record says nothing.
    chat->ServerCalls().RecvColoredChatLine(SSMACHINEID::None, SSMACHINEID::None, static_cast<SSMACHINEID>(0x4343),
                                            "hi", chat::kChatColour);
    EXPECT_FALSE(chat::TheMemoBox().GetRecord(2));
}

TEST_F(MainWindowChat, TheUsersOwnBalloonAndYellSign)
{
    CYCharacter me(0, "me");
    me.SetLabelName("Me");
    avatars.local = &me;
    // A line: a speech balloon over the user's avatar, stored under the avatar's name.
    bar->FocusLine();
    input.Text("hello");
    input.Key(SDLK_RETURN);
    const CYChatBalloonItemObject* balloon = ChatBalloonOf(&me);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->kind, 1);
    EXPECT_EQ(balloon->lines[0], "hello");
    const auto record = chat::TheMemoBox().GetRecord(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->sender, "Me");
    // A mode change with a speech balloon up takes nothing down.
    window->setFocus();
    input.Key(SDLK_F2);
    ASSERT_EQ(bar->GetChatMode(), 0);
    EXPECT_EQ(ChatBalloonOf(&me), balloon);
    // A yell puts the sign up; the next mode change takes it down and tells the server.
    bar->FocusLine();
    input.Text("sale");
    input.Key(SDLK_RETURN);
    ASSERT_NE(ChatBalloonOf(&me), nullptr);
    EXPECT_EQ(ChatBalloonOf(&me)->kind, 0);
    window->setFocus();
    input.Key(SDLK_F2);
    EXPECT_EQ(ChatBalloonOf(&me), nullptr);
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10235).size() == 1; }));
}

// A whisper goes to the avatar selected in the main window, by the machine of its
// cast; nothing else selected is a target.
TEST_F(MainWindowChat, AWhisperGoesToTheSelectedAvatar)
{
    CYCharacter base(0, "base");
    CYRemoteCharacter other(base, false);
    other.ownerMachine = 0x4242;
    CYRemoteCharacter unowned(base, false);
    CYCharacter me(0, "me");
    CYItemObject item("item");
    struct Case {
        const char* what;
        void* selected;
        bool target;
    };
    const Case cases[] = {
        {"another user's avatar", &other, true},
        {"nothing", nullptr, false},
        {"the user's own avatar", &me, false},
        {"an avatar without a machine", &unowned, false},
        {"an item", &item, false},
    };
    for (const Case& c : cases) {
        window->SelectObject(c.selected);
        SSMACHINEID target = SSMACHINEID::None;
        EXPECT_EQ(chat->WhisperTarget(target), c.target) << c.what;
        EXPECT_EQ(target, c.target ? static_cast<SSMACHINEID>(0x4242) : SSMACHINEID::None) << c.what;
    }
    window->SelectObject(nullptr);
}

// An item of the world speaks by its replicated object: a speech balloon over it,
// nothing stored; an object the world does not hold, or none, says nothing.
TEST_F(MainWindowChat, AnItemSpeaksByItsReplicatedObject)
{
    RecordingWorldHost host;
    CYWorld world(host);
    auto* vase = new CYItemObject("vase");
    vase->eoInstanceId = 77;
    world.AttachChild(vase);
    CYWorld* before = g_loadedWorld;
    g_loadedWorld = &world;
    for (DWORD id : {0u, 78u})
        chat->ServerCalls().RecvObjectChatLine(SSMACHINEID::None, SSMACHINEID::None, static_cast<EOOBJECTID>(id),
                                               CString("no"), 0);
    EXPECT_EQ(vase->firstChild, nullptr);
    chat->ServerCalls().RecvObjectChatLine(SSMACHINEID::None, SSMACHINEID::None, static_cast<EOOBJECTID>(77),
                                           CString("hi there"), 0);
    const auto* balloon = dynamic_cast<const CYChatBalloonItemObject*>(vase->firstChild);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->kind, 1);
    EXPECT_EQ(balloon->lines[0], "hi there");
    EXPECT_FALSE(chat::TheMemoBox().GetRecord(1));
    g_loadedWorld = before;
}

} // namespace
