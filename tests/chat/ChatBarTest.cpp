// The chat bar and its line, driven by typed keys through the toolkit's input path
// and by the bar's button commands; the host and the server calls record into one
// log. Fonts use the fixed metrics: 6 pixels a byte, 12 high.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ChatFakes.h"
#include "PlayerInput.h"
#include "Recorder.h"
#include "TempAppFolders.h"
#include "chat/ChatCodes.h"
#include "chat/ChatIcons.h"
#include "chat/ChatPickers.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXChattingText.h"
#include "chat/FXChattingTextFieldDialog.h"
#include "chat/MemoBox.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXIconList.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXTabBook.h"
#include "widgets/FXTableList.h"
#include "widgets/FXYItemList.h"

using Log = std::vector<std::string>;
using chatfake::Printable;

namespace {

// Each test gets a fresh bar, line and history dialog over a fake host and fake server calls.
// Tests put the line into a state, clear the log, act once and compare the whole log, so a
// missing, extra or misplaced call shows up. Strings absent from the host's table appear as "s"
// and their number, such as s621.
class ChatBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Put in place before any widget is made. The clock is a member of the fixture, so
        // TearDown takes it out again before the member is destroyed.
        platform::SetClock(&clock);
        rec::InstallRecordingTable();
        // This is the smiley's texture. Sizes are registered before the icons that use them are
        // constructed.
        rec::SetTextureSize(900, 16, 16);
        // Slots follow the mode numbers: yell 0, chat 1, whisper 2, party 4. Number 3 is no mode
        // and its slot stays null, which the deletes in TearDown accept. The normal picture is
        // texture 910 + mode and the pressed one 920 + mode.
        for (int m = 0; m < 5; ++m) {
            rec::SetTextureSize(910 + m, 23, 18);
            pictures.modes[static_cast<size_t>(m)] = m == 3 ? nullptr : new FXIcon(&app, 910 + m);
            pictures.modesPressed[static_cast<size_t>(m)] = m == 3 ? nullptr : new FXIcon(&app, 920 + m);
        }
        // The position in the vector is the icon number, so chatIcons[53] has texture 1053. The
        // tests use this to tell which picture a tab or item shows.
        for (int i = 0; i < chat::kChatIconCount; ++i) {
            rec::SetTextureSize(1000 + i, 16, 16);
            pictures.chatIcons.push_back(new FXIcon(&app, 1000 + i));
        }
        host.strings = {{562, "/bow"}, {570, "/grin"}, {599, "/smile"}, {571, "/lol"}, {615, "/cab"}, {616, "cab!"}};
        // If this fails, gtest skips the test body but still runs TearDown, where the font and
        // smiley pointers are then null.
        ASSERT_TRUE(store.OpenIn(folders.Root(), chat::kChatHistoryName));
        font = new FXRichFont(&app, "x", 12);
        smiley = new FXIcon(&app, 900);
        font->registerIcon(smiley);
        bar = new FXChattingTextFieldDialog(&app, pictures, host, calls, font);
        history = new FXChattingHistoryDialog(&app, FXDialogSkin{}, FXChattingHistoryPictures{}, store, historyHost);
        bar->setHistoryDialog(history);
        line = bar->getLine();
        // The two numbers are the group, counted from 1, and the place in it, counted from 0. Icon
        // 0 is thus "e100" and icon 53 "e406".
        line->SetIconLabels(chat::MakeChatIconLabels("e%d%02d"));
        // The widgets are all built by now. The bar is then shown and its line focused, because
        // the typed keys go to the focused window.
        app.create();
        bar->show();
        bar->FocusLine();
        app.flush();
    }
    void TearDown() override
    {
        // The bar, the line and the history dialog are not deleted here; only the pictures and the
        // font are. The app is a member and still exists at this point.
        for (FXIcon* i : pictures.modes) delete i;
        for (FXIcon* i : pictures.modesPressed) delete i;
        for (FXIcon* i : pictures.chatIcons) delete i;
        delete smiley;
        delete font;
        platform::SetClock(nullptr);
    }
    void Type(const std::string& text) { input.Text(text); }
    void Enter() { input.Key(KEY::Return); }
    // Sets the text directly, without the limits that typed keys meet: a yell line can be filled
    // with 100 bytes this way, although typing stops at 24.
    void Prefill(const std::string& text)
    {
        line->setText(text);
        // The next typed byte or picked icon goes in at the cursor, and the tests expect it at the
        // end.
        line->setCursorPos(line->getLength());
    }
    // A click on the bar's button of that id.
    void Click(FXuint id) { EXPECT_TRUE(input.Click(bar, id)) << id; }
    // An icon picked as a player picks it: the picker opened by its button when it is
    // closed, the group's tab, then the icon.
    void PickIcon(int group, int row)
    {
        // Groups count from 0 here but from 1 in the labels, so PickIcon(3, 6) picks "e406", icon
        // 53.
        OpenGroup(group);
        ASSERT_TRUE(input.ClickRow(Picker()->getList(group), row)) << group << " " << row;
    }
    void OpenGroup(int group)
    {
        // The button toggles, so a click while the picker is open would close it.
        if (!Picker()->shown()) Click(FXChattingTextFieldDialog::ID_ICON_PICKER);
        ASSERT_TRUE(Picker()->shown());
        ASSERT_TRUE(input.ClickOn(Picker()->getTabBook()->tabAt(group))) << group;
    }
    FXChattingLanguageIconDialog* Picker() const
    {
        // The bar hands its picker out as a plain top window. The cast is unchecked and holds only
        // while the bar creates this dialog type.
        return static_cast<FXChattingLanguageIconDialog*>(bar->getIconPicker());
    }
    std::vector<std::string> History()
    {
        // Reads records from number 1 up to the first missing one and joins sender, tag and text
        // with bars. A dash means an absent field: "Me|-|hello" has no tag, while a party line
        // reads "Me|!party|go". An absent text and an empty one look alike.
        std::vector<std::string> out;
        for (int n = 1;; ++n) {
            const auto r = store.GetRecord(n);
            if (!r) break;
            out.push_back(r->sender.value_or("-") + "|" + r->tag.value_or("-") + "|" + Printable(r->text.value_or("")));
        }
        return out;
    }

    platform::FakeClock clock{0};
    // Declared before the store, so the store is destroyed first and the folders after it.
    TempAppFolders folders;
    chat::UMemoBox store;
    // Host and calls are both constructed on this log, so it must be declared before them. Sharing
    // it lets a test check the order between a balloon and the call to the server.
    Log log;
    chatfake::Host host{log};
    chatfake::Calls calls{log};
    chatfake::HistoryHost historyHost;
    FXApp app{"", "Default"};
    dialogtest::PlayerInput input{app};
    FXChatBarPictures pictures;
    FXRichFont* font = nullptr;
    FXIcon* smiley = nullptr;
    FXChattingTextFieldDialog* bar = nullptr;
    FXChattingHistoryDialog* history = nullptr;
    FXChattingText* line = nullptr;
};

} // namespace

// The length before the key decides: yell refuses once 24 bytes are there, the other modes shown
// once there are more than 200. A refused key leaves the length alone and plays sound 40.
TEST_F(ChatBarTest, TypingLimitsRefuseWithASound)
{
    struct Case {
        int mode;
        size_t before;
        size_t after;
        Log sounds;
    };
    const Case cases[] = {
        {chat::kModeYell, 23, 24, {}},
        {chat::kModeYell, 24, 24, {"sound 40"}},
        {chat::kModeChat, 200, 201, {}}, // a 201st byte still goes in
        {chat::kModeChat, 201, 201, {"sound 40"}},
        {chat::kModeParty, 201, 201, {"sound 40"}},
    };
    for (const Case& c : cases) {
        bar->SetChatMode(c.mode);
        Prefill(std::string(c.before, 'x'));
        // Cleared after the mode change and the prefill, so that only the typed byte can add
        // entries.
        log.clear();
        Type("y");
        EXPECT_EQ(static_cast<size_t>(line->getLength()), c.after) << c.mode << " " << c.before;
        EXPECT_EQ(log, c.sounds);
    }
}

// A label is replaced only when the byte after it arrives, and that byte may be the slash of the
// next label. In "a/e101/e102 " the second slash turns the first label into its icon and the space
// turns the second.
TEST_F(ChatBarTest, SlashAndLabelBecomeAnIconAfterOneMoreByte)
{
    struct Case {
        std::string typed;
        std::string line;
    };
    // Groups 1 to 3 hold 18 + 18 + 11 = 47 icons, so place 6 in group 4 is icon 53.
    const std::string icon0 = chat::IconCode(0), icon53 = chat::IconCode(53);
    const Case cases[] = {
        {"hi /e100", "hi /e100"}, // the label alone does not change the line
        {"hi /e100!", "hi " + icon0 + "!"},
        {"/E406?", icon53 + "?"}, // the seventh icon of group 4, any case
        {"/e712x", "/e712x"},     // group 7 has no icon 12
        {"a/e101/e102 ", "a" + chat::IconCode(1) + chat::IconCode(2) + " "},
        {"/e100\xB0\xA1", icon0 + "\xB0\xA1"}, // a double-byte character follows
    };
    for (const Case& c : cases) {
        Prefill("");
        for (size_t i = 0; i < c.typed.size();) {
            // A byte from 0x80 up starts a two-byte character, which is typed as one piece, as a
            // single key would deliver it.
            const size_t n = static_cast<unsigned char>(c.typed[i]) >= 0x80 ? 2 : 1;
            Type(c.typed.substr(i, n));
            i += n;
        }
        EXPECT_EQ(Printable(line->getText()), Printable(c.line)) << c.typed;
        // Five bytes of slash and label give way to a four-byte code, so "hi /e100!" shrinks from
        // 9 bytes to 8. The cursor has to move with the text.
        EXPECT_EQ(line->getCursorPos(), line->getLength());
    }
    EXPECT_EQ(chat::MakeChatIconLabels("e%d%02d")[53], "e406");
}

// The limit looks at the length before the pick, not after it. In yell 21 bytes still take the
// four-byte code and end at 25, while 22 are refused; in chat 200 are accepted and 201 refused.
// The refusal sound differs as well: 40 in yell, 39 in chat.
TEST_F(ChatBarTest, PickedIconsRespectTheLimitsAndWidenTheBar)
{
    struct Case {
        int mode;
        std::string before;
        Log log;
        bool inserted;
    };
    const Case cases[] = {
        // The picker's own sound comes first.
        {chat::kModeYell, std::string(21, 'x'), {"sound 39"}, true},
        {chat::kModeYell, std::string(22, 'x'), {"sound 39", "sound 40"}, false},
        {chat::kModeChat, std::string(200, 'x'), {"sound 39"}, true},
        {chat::kModeChat, std::string(201, 'x'), {"sound 39", "sound 39"}, false},
        {chat::kModeChat, "1\n2\n3\n4", {"sound 39"}, true},
        {chat::kModeChat, "1\n2\n3\n4\n5", {"sound 39", "sound 39"}, false}, // five rows shown
    };
    for (const Case& c : cases) {
        bar->SetChatMode(c.mode);
        Prefill(c.before);
        log.clear();
        // The first round opens the picker and later rounds find it still open. The width is
        // measured only after this, so that the pick alone can change it.
        OpenGroup(0);
        app.flush(); // the bar's width follows its text first
        const FXint width = bar->getWidth();
        ASSERT_TRUE(input.ClickRow(Picker()->getList(0), 0));
        EXPECT_EQ(log, c.log) << c.before.size();
        EXPECT_EQ(line->getText(), c.inserted ? c.before + chat::IconCode(0) : c.before);
        // An accepted icon adds its 16 pixels but does not push the bar past 300, and a bar that
        // is already wider keeps its width. From 295 this gives min(311, 300) = 300; from 350 it
        // gives min(366, 350) = 350.
        EXPECT_EQ(bar->getWidth(), c.inserted ? std::min(width + 16, std::max(width, 300)) : width);
        // The click landed in the picker, yet the player must be able to go on typing.
        EXPECT_TRUE(line->hasFocus());
    }
    // Widening stops at 300 pixels: a text that leaves the bar a little narrower.
    bar->SetChatMode(chat::kModeChat);
    // Grows the text a byte, or 6 pixels, at a time until 16 more pixels would pass 300. The first
    // width over 284 should be at most 290, and the assert after the loop checks that there is
    // still room to widen.
    std::string text;
    for (;;) {
        text += 'x';
        Prefill(text);
        app.flush();
        if (bar->getWidth() > 300 - 16) break;
    }
    ASSERT_LT(bar->getWidth(), 300);
    // The picker is still open on this group from the last case, so the list is clicked directly.
    ASSERT_TRUE(input.ClickRow(Picker()->getList(0), 0));
    EXPECT_EQ(bar->getWidth(), 300);
}

// The width is worked out when the app is flushed, not at the moment the text changes, so each
// measurement comes after a flush.
TEST_F(ChatBarTest, BarWidthFollowsTheText)
{
    app.flush();
    EXPECT_EQ(bar->getWidth(), FXChattingTextFieldDialog::kEmptyWidth);
    Type("h");
    Type("e");
    Type("y");
    app.flush();
    app.flush();
    // The frame is 15 pixels wider than the text it holds.
    EXPECT_EQ(bar->getInnerFrame()->getWidth(), line->getContentWidth() + 15);
    const FXint typed = bar->getWidth();
    Type("!");
    app.flush();
    app.flush();
    // One more byte adds exactly one character width of the fixed font, 6 pixels.
    EXPECT_EQ(bar->getWidth(), typed + 6);
    Prefill("");
    app.flush();
    EXPECT_EQ(bar->getWidth(), FXChattingTextFieldDialog::kEmptyWidth);
}

TEST_F(ChatBarTest, ModeButtonCyclesModesWithTheirTipsAndPictures)
{
    struct Step {
        int mode;
        const char* tip;
        FXint texture;
    };
    // The cycle starts from chat and is not in numeric order: 1, 2, 0, 4, then 1 again. The
    // textures follow the mode number, so yell, the second step, shows 910.
    const Step steps[] = {
        {chat::kModeWhisper, "s624", 912},
        {chat::kModeYell, "s626", 910},
        {chat::kModeParty, "s625", 914},
        {chat::kModeChat, "s621", 911},
    };
    EXPECT_EQ(bar->getModeButton()->getTipText(), "s621");
    for (const Step& s : steps) {
        EXPECT_TRUE(input.ClickOn(bar->getModeButton()));
        EXPECT_EQ(bar->GetChatMode(), s.mode);
        // The line keeps its own copy of the mode, which has to change together with the bar's.
        EXPECT_EQ(line->mode, s.mode);
        EXPECT_EQ(bar->getModeButton()->getTipText(), s.tip);
        EXPECT_EQ(bar->getModeButton()->getIcon()->getTexture(), s.texture);
        EXPECT_EQ(bar->getModeButton()->getPressedIcon()->getTexture(), s.texture + 10);
        EXPECT_TRUE(line->hasFocus());
    }
    // The main window's command always returns to chat.
    FXObject mainWindow;
    bar->setMainWindow(&mainWindow);
    // From whisper the button would go on to yell. Getting chat instead shows that the sender
    // decides what the command does.
    bar->SetChatMode(chat::kModeWhisper);
    bar->handle(&mainWindow, FXSEL(SEL_COMMAND, FXChattingTextFieldDialog::ID_CYCLE_MODE), nullptr);
    EXPECT_EQ(bar->GetChatMode(), chat::kModeChat);
}

// SetChatMode takes the sign down whenever the host shows one, without comparing the old and new
// mode. The server is told first, then the sign is removed locally.
TEST_F(ChatBarTest, ChangingModeTakesDownTheYellSign)
{
    bar->SetChatMode(chat::kModeYell);
    Prefill("sale");
    Enter();
    ASSERT_TRUE(host.yellSign);
    log.clear();
    bar->SetChatMode(chat::kModeYell); // any change, even to the same mode
    EXPECT_EQ(log, (Log{"ShutdownPublicInformation", "sign removed"}));

    // A failed call is reported; the sign goes all the same.
    host.yellSign = true;
    calls.transportWorks = false;
    log.clear();
    bar->SetChatMode(chat::kModeChat);
    EXPECT_EQ(log, (Log{"ShutdownPublicInformation", "error ShutdownPublicInformation rpc error", "sign removed"}));

    // An ordinary balloon stays and nothing is sent.
    calls.transportWorks = true;
    // Sent in chat mode, this puts up a balloon but no yell sign, so the mode change that follows
    // has nothing to take down.
    Prefill("hi");
    Enter();
    log.clear();
    bar->SetChatMode(chat::kModeWhisper);
    EXPECT_EQ(log, Log{});
}

// Runs one Enter per case and checks everything that follows from it: the log in order, what stays
// in the line and what the history stores. Lines that are sent show their balloon before the
// server call and leave the line empty. Refused ones, with no target, no party or too many line
// breaks, stay in the line and leave no record.
TEST_F(ChatBarTest, EnterDecidesWhatTheLineIs)
{
    struct Case {
        const char* name;
        int mode;
        std::string text;
        // Changes the fresh host before the line is filled; null keeps the defaults.
        std::function<void(chatfake::Host&)> setup;
        Log log;
        std::string lineAfter;
        std::vector<std::string> history;
    };
    // 199 letters, a two-byte character and "tail" make 205 bytes. A cut at 200 would split the
    // character, so only the 199 letters go out.
    const std::string s200 = std::string(199, 'a') + "\xB0\xA1" + "tail";
    // Debug words come before the party check: "!kowazupemos" works in party mode without a party.
    // A recognised emote performs its action and goes out without its slash, "/^^" as "^^"; with a
    // rod, without an avatar or with a word for the other sex it is sent unchanged. Taxi words are
    // accepted in all small or all capital letters, not mixed.
    const Case cases[] = {
        {"chat", 1, "hello", nullptr, {"balloon 1 hello", "SendChatMessage hello FFFFFFFF"}, "", {"Me|-|hello"}},
        {"yell",
         0,
         "hey",
         nullptr,
         {"balloon 0 hey", "SendYellMessage hey FFFFFFFF", "SetupPublicInformation hey"},
         "",
         {"Me|-|hey"}},
        {"whisper",
         2,
         "psst",
         nullptr,
         {"balloon 2 psst", "SendWhisperMessage psst 77 FF000000 FF323232"},
         "",
         {"Me|-|psst"}},
        {"party", 4, "go", nullptr, {"balloon 4 go", "SendPartyMessage go FF1E1E1E FF464646"}, "", {"Me|!party|go"}},
        {"whisper without a selected avatar",
         2,
         "psst",
         [](chatfake::Host& h) { h.hasTarget = false; },
         {"box s35 s751"},
         "psst",
         {}},
        {"party without a party", 4, "go", [](chatfake::Host& h) { h.party.clear(); }, {"box s35 s1046"}, "go", {}},
        {"eleven line breaks",
         1,
         "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl",
         nullptr,
         {},
         "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl",
         {}},
        {"ten line breaks",
         1,
         "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk",
         nullptr,
         {"balloon 1 a\\x0Ab\\x0Ac\\x0Ad\\x0Ae\\x0Af\\x0Ag\\x0Ah\\x0Ai\\x0Aj\\x0Ak",
          "SendChatMessage a\\x0Ab\\x0Ac\\x0Ad\\x0Ae\\x0Af\\x0Ag\\x0Ah\\x0Ai\\x0Aj\\x0Ak FFFFFFFF"},
         "",
         {"Me|-|a\\x0Ab\\x0Ac\\x0Ad\\x0Ae\\x0Af\\x0Ag\\x0Ah\\x0Ai\\x0Aj\\x0Ak"}},
        {"debug word", 1, "!kowatenribu100", nullptr, {"debug 100"}, "", {}},
        {"debug word off", 4, "!kowazupemos", [](chatfake::Host& h) { h.party.clear(); }, {"debug 0"}, "", {}},
        {"debug words are exact",
         1,
         "!Kowatenribu",
         nullptr,
         {"balloon 1 !Kowatenribu", "SendChatMessage !Kowatenribu FFFFFFFF"},
         "",
         {"Me|-|!Kowatenribu"}},
        {"cut to 200 on a character boundary",
         1,
         s200,
         nullptr,
         {"balloon 1 " + std::string(199, 'a'), "SendChatMessage " + std::string(199, 'a') + " FFFFFFFF"},
         "",
         {"Me|-|" + std::string(199, 'a')}},
        {"yell cut to 24",
         0,
         std::string(100, 'y'),
         nullptr,
         {"balloon 0 " + std::string(24, 'y'), "SendYellMessage " + std::string(24, 'y') + " FFFFFFFF",
          "SetupPublicInformation " + std::string(24, 'y')},
         "",
         {"Me|-|" + std::string(24, 'y')}},
        {"emote without a rod",
         1,
         "/^^",
         nullptr,
         {"action 31", "balloon 1 ^^", "SendChatMessage ^^ FFFFFFFF"},
         "",
         {"Me|-|^^"}},
        {"emote with a rod",
         1,
         "/^^",
         [](chatfake::Host& h) { h.rod = true; },
         {"balloon 1 /^^", "SendChatMessage /^^ FFFFFFFF"},
         "",
         {"Me|-|/^^"}},
        {"male-only word for a female avatar",
         1,
         "/grin",
         [](chatfake::Host& h) { h.body = 1; },
         {"balloon 1 /grin", "SendChatMessage /grin FFFFFFFF"},
         "",
         {"Me|-|/grin"}},
        {"female word",
         1,
         "/smile",
         [](chatfake::Host& h) { h.body = 1; },
         {"action 31", "balloon 1 smile", "SendChatMessage smile FFFFFFFF"},
         "",
         {"Me|-|smile"}},
        {"emote word from the strings",
         4,
         "/bow",
         nullptr,
         {"action 18", "balloon 4 bow", "SendPartyMessage bow FF1E1E1E FF464646"},
         "",
         {"Me|!party|bow"}},
        {"no avatar: the log-on id, no emote",
         1,
         "/^^",
         [](chatfake::Host& h) { h.hasAvatar = false; },
         {"balloon 1 /^^", "SendChatMessage /^^ FFFFFFFF"},
         "",
         {"me-id|-|/^^"}},
        {"taxi in a town",
         1,
         "/TAXI",
         [](chatfake::Host& h) {
             // World 3 gives the map t3, and this area gives the number 1 beside it. The typed
             // "/TAXI" goes out as "taxi".
             h.world = 3;
             h.area = 1020300001;
         },
         {"taxi map t3 1", "balloon 1 taxi", "SendChatMessage taxi FFFFFFFF"},
         "",
         {"Me|-|taxi"}},
        {"taxi word from the strings",
         1,
         "/cab",
         [](chatfake::Host& h) {
             // The area here yields -1, yet the map still opens, for t0. The word is string 615,
             // and string 616 is what gets sent in its place.
             h.world = 0;
             h.area = 100001;
         },
         {"taxi map t0 -1", "balloon 1 cab!", "SendChatMessage cab! FFFFFFFF"},
         "",
         {"Me|-|cab!"}},
        {"taxi in mixed case is a line",
         1,
         "/Taxi",
         [](chatfake::Host& h) { h.world = 3; },
         {"balloon 1 /Taxi", "SendChatMessage /Taxi FFFFFFFF"},
         "",
         {"Me|-|/Taxi"}},
        {"taxi with a rod",
         1,
         "/taxi",
         [](chatfake::Host& h) {
             // In a town the rod brings up a message box instead of the map, and the line still
             // goes out as ordinary text, slash included.
             h.world = 3;
             h.rod = true;
         },
         {"box s35 s618", "balloon 1 /taxi", "SendChatMessage /taxi FFFFFFFF"},
         "",
         {"Me|-|/taxi"}},
        {"taxi outside the towns",
         1,
         "/taxi",
         [](chatfake::Host& h) { h.world = 7; },
         {"balloon 1 /taxi", "SendChatMessage /taxi FFFFFFFF"},
         "",
         {"Me|-|/taxi"}},
        {"taxi in a private room",
         1,
         "/taxi",
         [](chatfake::Host& h) { h.world = 10000; },
         {"box s35 s617", "balloon 1 /taxi", "SendChatMessage /taxi FFFFFFFF"},
         "",
         {"Me|-|/taxi"}},
        {"taxi in a private room with a rod",
         1,
         "/taxi",
         [](chatfake::Host& h) {
             // With a rod the private room's own message is not shown either; compare the case
             // before, where the same world without a rod gives box s617.
             h.world = 10000;
             h.rod = true;
         },
         {"balloon 1 /taxi", "SendChatMessage /taxi FFFFFFFF"},
         "",
         {"Me|-|/taxi"}},
        {"empty line", 1, "", nullptr, {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the history read back holds only what this Enter stored.
        TempAppFolders caseFolders;
        ASSERT_TRUE(store.OpenIn(caseFolders.Root(), chat::kChatHistoryName));
        // Assigned in place, because the bar was built with this very object. It clears what
        // earlier cases changed, such as the rod or the party, and the strings too, so those are
        // filled in again.
        host = chatfake::Host(log);
        host.strings = {{562, "/bow"}, {570, "/grin"}, {599, "/smile"}, {571, "/lol"}, {615, "/cab"}, {616, "cab!"}};
        // Calling an empty std::function would throw.
        if (c.setup) c.setup(host);
        bar->SetChatMode(c.mode);
        Prefill(c.text);
        log.clear();
        Enter();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(Printable(line->getText()), Printable(c.lineAfter));
        EXPECT_EQ(History(), c.history);
        // Closed before caseFolders is destroyed at the end of the round.
        store.Close();
    }
}

// In chat, whisper and party the note code itself is sent. Yell sends the note icon instead and
// also sets it as the public sign. The logs hold no balloon in any of the four modes.
TEST_F(ChatBarTest, NotesGoOutWithoutBalloonOrHistory)
{
    const std::string note = Printable(chat::NoteCode(5));
    const std::string icon = Printable(chat::IconCode(chat::kNoteIcon));
    struct Case {
        int mode;
        Log log;
    };
    const Case cases[] = {
        {chat::kModeChat, {"SendChatMessage " + note + " FFFFFFFF"}},
        {chat::kModeWhisper, {"SendWhisperMessage " + note + " 77 FF000000 FF323232"}},
        {chat::kModeParty, {"SendPartyMessage " + note + " FF1E1E1E FF464646"}},
        {chat::kModeYell, {"SendYellMessage " + icon + " FFFFFFFF", "SetupPublicInformation " + icon}},
    };
    for (const Case& c : cases) {
        bar->SetChatMode(c.mode);
        log.clear();
        line->SendCode(5);
        EXPECT_EQ(log, c.log) << c.mode;
        EXPECT_EQ(line->getText(), "");
        // Neither the line nor the waiting code may keep anything, or the next Enter could start
        // from leftovers.
        EXPECT_TRUE(line->pendingCode.empty());
    }
    EXPECT_EQ(History(), std::vector<std::string>{});
}

TEST_F(ChatBarTest, ButtonsToggleTheirDialogs)
{
    FXTopWindow& picker = *bar->getIconPicker();
    // A plain dialog is enough here, since the bar only shows and hides whatever box it is given.
    FXDialogBox body(&app, "body", DECOR_NONE, 400, 200, 89, 115);
    bar->move(100, 560); // at the foot of the screen, clear of the dialogs it opens
    bar->setBodyLanguageBox(&body);
    Click(FXChattingTextFieldDialog::ID_ICON_PICKER);
    EXPECT_TRUE(picker.shown());
    // That is 592, 521, counted from an 800 by 600 screen; the body language box further down is
    // placed from 1024 by 768.
    EXPECT_EQ((std::vector<FXint>{picker.getX(), picker.getY()}), (std::vector<FXint>{800 - 208, 600 - 79}));
    // Opening a dialog must not take the keyboard from the line.
    EXPECT_TRUE(line->hasFocus());
    Click(FXChattingTextFieldDialog::ID_ICON_PICKER);
    EXPECT_FALSE(picker.shown());
    Click(FXChattingTextFieldDialog::ID_BODY_LANGUAGE);
    EXPECT_TRUE(body.shown());
    EXPECT_TRUE(line->hasFocus());
    Click(FXChattingTextFieldDialog::ID_BODY_LANGUAGE);
    EXPECT_FALSE(body.shown());
    Click(FXChattingTextFieldDialog::ID_HISTORY);
    EXPECT_TRUE(history->shown());
    Click(FXChattingTextFieldDialog::ID_HISTORY);
    EXPECT_FALSE(history->shown());
    // Right-button presses on the line belong to the main window.
    log.clear();
    Prefill("hi"); // an empty bar shows only its buttons
    app.flush();
    // Near its top left: the line's scroll bar lies along its foot.
    EXPECT_EQ(input.ClickAt(line->getRootX() + 4, line->getRootY() + 4, 1, RIGHTBUTTON), line);
    // Both halves of the click are passed on, the press and the release.
    EXPECT_EQ(log, (Log{"right press", "right release"}));
}

// Keys handed over with TakeKey act as if typed into the line, even when it has no focus.
TEST_F(ChatBarTest, KeysTheMainWindowPassesOnGoIntoTheLine)
{
    FXObject mainWindow;
    // Focus is dropped first, so that finding it on the line afterwards is the work of TakeKey.
    line->killFocus();
    FXEvent letter;
    letter.text = "h";
    letter.textLength = 1;
    EXPECT_EQ(bar->TakeKey(&mainWindow, &letter), 1);
    // The event is used again; its length of 1 still fits.
    letter.text = "i";
    bar->TakeKey(&mainWindow, &letter);
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(line->getText(), "hi");
    log.clear();
    FXEvent enter;
    // Return is recognised by its code alone, as this event carries no text. It sends the two
    // letters that came in before it.
    enter.code = KEY::Return;
    bar->TakeKey(&mainWindow, &enter);
    EXPECT_EQ(log, (Log{"balloon 1 hi", "SendChatMessage hi FFFFFFFF"}));
}

// Picture names use a letter for the group, a to g, and the place within it: icon 53 is group 4,
// place 6, so "chat_d_tag6".
TEST(ChatIcons, TableNamesAndBoundedLabels)
{
    struct Case {
        int icon;
        const char* picture;
        int group;
        int index;
    };
    // Covers the edges: 17 and 18 lie on either side of the first group border, and 125 is the
    // last icon, 114 + 11. For 126 and -1 the call returns false, the name is empty and both
    // numbers are still 0.
    const Case cases[] = {
        {0, "chat_a_tag0", 1, 0},   {17, "chat_a_tag17", 1, 17},  {18, "chat_b_tag0", 2, 0}, {53, "chat_d_tag6", 4, 6},
        {120, "chat_g_tag6", 7, 6}, {125, "chat_g_tag11", 7, 11}, {126, "", 0, 0},           {-1, "", 0, 0},
    };
    for (const Case& c : cases) {
        int group = 0, index = 0;
        EXPECT_EQ(chat::ChatIconPlace(c.icon, group, index), c.group != 0) << c.icon;
        EXPECT_EQ(chat::ChatIconPictureName(c.icon), c.picture);
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(index, c.index);
    }
    // The label format is a language string: filled by the checked formatter, at most
    // 19 bytes, never half a character, and never a directive taken as a pointer.
    const std::vector<std::string> labels = chat::MakeChatIconLabels("%s%n\xB0\xA1\xB0\xA1%d-%02d....................");
    // 18 + 18 + 11 + 21 + 15 + 31 + 12 icons. An assert, because labels[53] is read next.
    ASSERT_EQ(labels.size(), 126u);
    // "%s" meets a number: the number in its plain form; "%n" is no directive of ours
    // and stays text; "%02d" finds no value and stands for nothing.
    EXPECT_EQ(labels[53], "4%n\xB0\xA1\xB0\xA1"
                          "6-..........");
    for (const std::string& l : labels) EXPECT_LE(l.size(), 19u);
    std::string pairs;
    // Nine characters make 18 bytes. After "100" eight of them fit, 3 + 16 = 19.
    for (int i = 0; i < 9; ++i) pairs += "\xB0\xA1";
    const std::vector<std::string> cut = chat::MakeChatIconLabels("%d%02d" + pairs);
    EXPECT_EQ(cut[0], "100" + pairs.substr(0, 16)); // 21 bytes cut to 19 end on a whole character
}

TEST_F(ChatBarTest, IconPickerHoldsTheTableAndAPickInsertsAndStaysOpen)
{
    auto* picker = static_cast<FXChattingLanguageIconDialog*>(bar->getIconPicker());
    ASSERT_EQ(picker->getTabBook()->numTabs(), 7);
    const int counts[7] = {18, 18, 11, 21, 15, 31, 12};
    // Each entry is the sum of the counts before it, for example 18 + 18 + 11 = 47 for group 4. A
    // tab shows the first icon of its group.
    const int firsts[7] = {0, 18, 36, 47, 68, 83, 114};
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(picker->getList(g)->getNumItems(), counts[g]) << g;
        EXPECT_EQ(picker->getTabBook()->tabAt(g)->getIcon(), pictures.chatIcons[static_cast<size_t>(firsts[g])]);
    }
    // The seventh icon of group 4: its text is string 619 and "406", its data icon 53.
    const FXIconItem* item = picker->getList(3)->getItem(6);
    EXPECT_EQ(item->getText(), "s619406");
    // The number itself is stored in the data pointer, so it must not be followed as an address.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(item->getData()), 53);
    EXPECT_EQ(item->getBigIcon(), pictures.chatIcons[53]);
    // The program's item list, holding icon numbers that are no game items.
    EXPECT_EQ(picker->getList(3)->getListStyle() & (YLIST_BIG_ICONS | YLIST_COLUMNS), YLIST_BIG_ICONS | YLIST_COLUMNS);
    EXPECT_EQ(FXYItem::ItemOf(item), nullptr);

    struct Case {
        int mode;
        std::string before;
        Log log;
        bool inserted;
    };
    const Case cases[] = {
        {chat::kModeChat, "hi", {"sound 39"}, true},
        {chat::kModeYell, std::string(22, 'x'), {"sound 39", "sound 40"}, false},
    };
    Click(FXChattingTextFieldDialog::ID_ICON_PICKER);
    for (const Case& c : cases) {
        bar->SetChatMode(c.mode);
        Prefill(c.before);
        log.clear();
        PickIcon(3, 6);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(line->getText(), c.inserted ? c.before + chat::IconCode(53) : c.before);
        // The picker stays open after a refused pick as well as an accepted one.
        EXPECT_TRUE(picker->shown());
    }
}

namespace {
// Global, because the trace sink is a plain function pointer and cannot carry a test's own vector.
std::vector<std::string> g_trace;
void Trace(const char* line) { g_trace.emplace_back(line); }
} // namespace

TEST_F(ChatBarTest, BodyLanguageBoxGesturesPlacementAndPaint)
{
    FXBodyLanguageBox box(&app, FXBodyLanguageBox::Pictures{}, host);
    // The app was created in SetUp, before this box existed, so the box is created separately.
    box.create();
    FXTableList* list = box.getList();
    ASSERT_EQ(list->rowCount(), 5);
    EXPECT_EQ(list->getColumnWidths(), std::vector<FXint>{60});
    EXPECT_EQ(list->getRowHeight(), 16);
    // Five rows of 16 pixels and one closing line make the height of 81.
    EXPECT_EQ((std::vector<FXint>{list->getX(), list->getY(), list->getWidth(), list->getHeight()}),
              (std::vector<FXint>{11, 0, 69, 81}));
    struct Row {
        const char* label;
        int action;
    };
    const Row rows[] = {{"s393", 33}, {"s394", 31}, {"s395", 16}, {"s396", 39}, {"s397", 18}};
    // First above the bottom 79 pixels in the lower right corner; once moved, centred.
    box.show();
    // That is 935, 574. The second showing is centred at 467, 326, both halves rounded down.
    EXPECT_EQ((std::vector<FXint>{box.getX(), box.getY()}), (std::vector<FXint>{1024 - 89, 768 - 115 - 79}));
    box.hide();
    box.show();
    EXPECT_EQ((std::vector<FXint>{box.getX(), box.getY()}), (std::vector<FXint>{(1024 - 89) / 2, (768 - 115) / 2}));

    g_trace.clear();
    platform::SetTraceSink(&Trace);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(list->retrieveItem(r)->getText(0), rows[r].label);
        log.clear();
        EXPECT_TRUE(input.ClickTableRow(list, r)) << r;
        EXPECT_EQ(log, Log{"action " + std::to_string(rows[r].action)});
    }
    // front() on an empty vector is undefined, so the test stops here if nothing was traced. Only
    // the first entry, from row 0, is compared.
    ASSERT_FALSE(g_trace.empty());
    EXPECT_EQ(g_trace.front(), "actionindex = 33\n");
    // While the avatar fishes nothing is performed.
    box.setEmoteSwitch(0);
    log.clear();
    EXPECT_TRUE(input.ClickTableRow(list, 0));
    EXPECT_EQ(log, Log{});
    // Taken out before the test ends, so that later tests do not write into g_trace.
    platform::SetTraceSink(nullptr);

    app.flush();
    // Drops what the flush painted; the record then holds only the paint call that follows.
    rec::Clear();
    box.handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    // After the dialog's own frame: the list's ground and its ruled lines.
    const Log all = rec::Only({"fore(", "fill(", "line("});
    // The ground colour marks where the list's drawing begins. Everything before it belongs to the
    // frame and is skipped.
    const auto from = std::find(all.begin(), all.end(), "fore(FFBAEAC0)");
    ASSERT_NE(from, all.end());
    const Log drawn(from, all.end());
    const Log want = {"fore(FFBAEAC0)",     "fill(11,25,69,81)",  "fore(FF76947B)",    "line(11,25,70,25)",
                      "line(11,25,11,105)", "line(11,41,70,41)",  "line(11,57,70,57)", "line(11,73,70,73)",
                      "line(11,89,70,89)",  "line(11,105,70,105)"};
    EXPECT_EQ(drawn, want);
}
