// The main window: construction, swear words, hiding dialogs, the top bar, keys,
// notices, knocks and the way out.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFakes.h"
#include "RecordingMainWindowGame.h"
#include "WidgetTestSupport.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "chat/FXOfficialBBDialog.h"
#include "chat/FXTipDialogs.h"
#include "estate/FXEnterBox.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "estate/FXInteriorDialogBox.h"
#include "estate/FXMapDialog.h"
#include "estate/FXWorldMoveBox.h"
#include "objects/FurnitureObject.h"
#include "objects/GameObjects.h"
#include "platform/ShellOpen.h"
#include "scene/World.h"
#include "social/FXAvatarInfoBox.h"
#include "social/FXSkillBox.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXCameraDialogBox.h"
#include "ui/FXOptionBox.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowPicking.h"
#include "ui/MainWindowServerCalls.h"
#include "ui/MainWindowWorld.h"
#include "ui/SwearWords.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

namespace {

using Log = std::vector<std::string>;

// Something that records the keys it is given, in the chat bar's place.
class FakeChatBar : public FXDialogBox {
public:
    explicit FakeChatBar(FXApp* a) : FXDialogBox(a, "chat") {}
    long handle(FXObject* s, FXSelector sel, void* p) override
    {
        if (FXSELTYPE(sel) == SEL_KEYPRESS && p) keys.push_back(static_cast<const FXEvent*>(p)->code);
        return FXDialogBox::handle(s, sel, p);
    }
    std::vector<FXuint> keys;
};

class MainWindow : public ::testing::Test {
protected:
    ~MainWindow() override
    {
        delete window;
        for (FXDialogBox* d : stand) delete d;
        delete chat;
        g_logonRecord.accountMode = 0;
    }
    void Build(bool withStandIns = false, std::vector<int> places = {1, 6, 7, 8, 13, 18, 20, 21, 22, 26, 28, 45})
    {
        MainWindowDialogs outside;
        if (withStandIns)
            for (int place : places) {
                stand.push_back(new FXDialogBox(&fx.app, "stand-in " + std::to_string(place)));
                outside.places[static_cast<std::size_t>(place)] = stand.back();
            }
        chat = new FakeChatBar(&fx.app);
        outside.chatBar = chat;
        window = new FXTarvoMainWindow(&fx.app, outside);
        fx.app.create();
        window->show();
        fx.Frame();
        game.log.clear();
    }
    void MovePointer(FXint x, FXint y) { fx.input.Move(x, y); }

    WidgetFixture fx;
    RecordingGameServices services;
    RecordingMainWindowGame game;
    FXTarvoMainWindow* window = nullptr;
    std::vector<FXDialogBox*> stand;
    FakeChatBar* chat = nullptr;
};

TEST_F(MainWindow, ConstructionFillsItsPlaces)
{
    Build(true);
    for (int place = 0; place < kPlaceCount; ++place) {
        FXWindow* d = window->DialogAt(place);
        if (place == kPlaceCamera) {
            EXPECT_EQ(d, window->GetCameraBox());
        } else if (place == kPlaceOptions) {
            EXPECT_EQ(d, window->GetOptionBox());
        } else if (place == 33) {
            ASSERT_NE(window->GetEnvironmentBox(), nullptr);
            EXPECT_EQ(d, static_cast<FXWindow*>(window->GetEnvironmentBox())) << "the room-light button's box";
        } else if (place == kPlaceOfficialBoard) {
            ASSERT_NE(window->GetBoard(), nullptr);
            EXPECT_EQ(d, window->GetBoard());
        } else if (place == 13 || place == 26 || place == 37 || place == 38) {
            // The jukebox's panel, the flower box, the piano and the organ: the window's own.
            EXPECT_NE(d, nullptr) << place;
        } else if (place == 43 || place == 44) {
            // The beginner tip and the level-up tip.
            ASSERT_NE(d, nullptr) << place;
            EXPECT_EQ(d, place == 43 ? static_cast<FXWindow*>(window->GetBeginnerTip()) : window->GetLevelUpTip());
        } else if (place == 24) { // the interior box, where a double click on furniture finds it
            ASSERT_NE(window->GetInteriorBox(), nullptr);
            EXPECT_EQ(d, static_cast<FXWindow*>(window->GetInteriorBox()));
        } else if (place == 29 || place == 30) { // the entrance box and the travel box the portals and the taxi open
            ASSERT_NE(d, nullptr) << place;
            EXPECT_EQ(d, place == 29 ? static_cast<FXWindow*>(window->GetEnterBox()) : window->GetTravelBox());
        } else if (place == 31) { // the avatar profile, where a double click on an avatar finds it
            ASSERT_NE(window->GetProfileBox(), nullptr);
            EXPECT_EQ(d, static_cast<FXWindow*>(window->GetProfileBox()));
        } else if (std::find(stand.begin(), stand.end(), d) == stand.end()) {
            EXPECT_EQ(d, nullptr) << place;
        }
    }
    EXPECT_EQ(window->DialogAt(-1), nullptr);
    EXPECT_EQ(window->DialogAt(kPlaceCount), nullptr);
    // The bar buttons toggle the dialogs of their places; an empty place does nothing.
    EXPECT_EQ(window->GetCameraButton()->getTarget(), window->GetCameraBox());
    EXPECT_EQ(window->GetOptionsButton()->getTarget(), window->GetOptionBox());
    EXPECT_EQ(window->GetMapButton()->getTarget(), window->DialogAt(kPlaceMap));
    // Cursors: the numbered ones are the client's own pictures; a missing animated
    // file gives the arrow picture.
    for (int i = 0; i < FXTarvoMainWindow::kCursorCount; ++i) {
        ASSERT_NE(window->GetCursor(i), nullptr) << i;
        ASSERT_EQ(window->GetCursor(i)->frames().size(), 1u) << i;
        EXPECT_EQ(window->GetCursor(i)->frames()[0].width, 16) << i;
    }
    EXPECT_NE(window->GetCursor(0)->frames()[0].pixels, window->GetCursor(1)->frames()[0].pixels);
    EXPECT_EQ(fx.app.getDefaultCursor(DEF_ARROW_CURSOR), window->getDefaultCursor());
    FXDialogBox link(&fx.app, "link");
    SetLinkCursor(&link);
    EXPECT_EQ(link.getDefaultCursor(), window->GetCursor(21));
    // Chat icon i is icon number i of the rich font; the swear icon comes after them.
    auto* rich = dynamic_cast<FXRichFont*>(fx.app.getNormalFont());
    ASSERT_NE(rich, nullptr);
    for (int i = 0; i < FXTarvoMainWindow::kChatIconCount; ++i) EXPECT_EQ(rich->FindIcon(window->GetChatIcon(i)), i);
    EXPECT_EQ(window->GetChatIcon(0)->getName(), "chat_a_tag0");
    EXPECT_EQ(window->GetChatIcon(18)->getName(), "chat_b_tag0");
    EXPECT_EQ(window->GetChatIcon(125)->getName(), "chat_g_tag11");
    EXPECT_EQ(window->GetChatIconLabels().size(), 126u);
    EXPECT_EQ(window->GetStatusIcon(14)->getName(), "as_tag14");
    EXPECT_EQ(window->GetSwearText(), std::string("  \x01\x7F\x01\x02  ", 8)); // icon 126
    // The three boxes.
    struct Box {
        FXTarvoMessageBox* box;
        FXuint style;
        FXObject* target;
    };
    for (const Box& b : {Box{window->GetExitBox(), 0, window}, Box{window->GetFatalNoticeBox(), MBOX_OK, window},
                         Box{window->GetInfoNoticeBox(), MBOX_OK, nullptr}}) {
        EXPECT_EQ(b.box->GetStyle(), b.style);
        EXPECT_EQ(b.box->GetLayout(), 0);
        EXPECT_EQ(b.box->getTarget(), b.target);
        EXPECT_FALSE(b.box->shown());
    }
    EXPECT_TRUE(window->GetTopBar()->shown());
    EXPECT_TRUE(window->IsBarFixed());
}

// Without dialogs from outside, the window's own world map stands in place 20 and its
// skill box in place 45: the bar's buttons show and hide them by a click, and Ctrl+4
// (the options box's hot key 90) toggles the map.
TEST_F(MainWindow, TheBarOpensTheWindowsOwnMapAndSkillBox)
{
    Build();
    auto* map = dynamic_cast<FXMapDialog*>(window->DialogAt(kPlaceMap));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(window->GetSkillBox(), nullptr);
    EXPECT_EQ(window->DialogAt(kPlaceSkills), static_cast<FXWindow*>(window->GetSkillBox()));
    EXPECT_EQ(window->GetMapButton()->getTarget(), map);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool mapShown, skillsShown;
    };
    // The menu panel starts at x 255; its buttons are 31 x 30 at y 5.
    const Step steps[] = {
        {"the map button", [&] { fx.input.ClickAt(255 + 186 + 15, 20); }, true, false},
        {"the skills button", [&] { fx.input.ClickAt(255 + 248 + 15, 20); }, true, true},
        {"Ctrl+4", [&] { window->GetOptionBox()->handle(window, FXSEL(SEL_KEYPRESS, 90), nullptr); }, false, true},
        {"the skills button again", [&] { fx.input.ClickAt(255 + 248 + 15, 20); }, false, false},
        {"Ctrl+4 again", [&] { window->GetOptionBox()->handle(window, FXSEL(SEL_KEYPRESS, 90), nullptr); }, true,
         false},
    };
    for (const Step& step : steps) {
        step.act();
        fx.Frame();
        EXPECT_EQ(map->shown(), step.mapShown) << step.what;
        EXPECT_EQ(window->GetSkillBox()->shown(), step.skillsShown) << step.what;
    }
}

// A dialog opened by its bar button or its hot key takes the keyboard: Escape then
// closes it and does not ask whether to leave, and the next Escape asks.
TEST_F(MainWindow, EscapeClosesTheDialogItsButtonOrKeyOpened)
{
    Build();
    FXWindow* map = window->DialogAt(kPlaceMap);
    FXWindow* skills = window->DialogAt(kPlaceSkills);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(skills, nullptr);
    struct Case {
        const char* how;
        std::function<void()> open;
        FXWindow* dialog;
    };
    // The menu panel starts at x 255; its buttons are 31 x 30 at y 5.
    const Case cases[] = {
        {"the map button", [&] { fx.input.ClickAt(255 + 186 + 15, 20); }, map},
        {"Ctrl+4", [&] { fx.input.Key('4', CONTROLMASK); }, map},
        {"the skills button", [&] { fx.input.ClickAt(255 + 248 + 15, 20); }, skills},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        window->setFocus();
        c.open();
        fx.Frame();
        ASSERT_TRUE(c.dialog->shown());
        fx.input.Key(KEY::Escape);
        fx.Frame();
        EXPECT_FALSE(c.dialog->shown());
        EXPECT_FALSE(window->GetExitBox()->shown());
    }
    fx.input.Key(KEY::Escape);
    EXPECT_TRUE(window->GetExitBox()->shown());
    fx.input.Key(KEY::Escape);
}

// Escape on the chat line hides the bar as it hides any focused dialog; the next key
// typed over the view shows it again and goes into the line.
TEST_F(MainWindow, EscapeHidesTheChatBarAndTypingBringsItBack)
{
    Build();
    chat->show();
    window->setFocus();
    EXPECT_EQ(window->GetOptionBox()->handle(chat, FXSEL(SEL_KEYPRESS, 116), nullptr), 1);
    EXPECT_FALSE(chat->shown());
    FXEvent ev;
    ev.code = 'a';
    window->handle(&fx.app, FXSEL(SEL_KEYPRESS, 0), &ev);
    EXPECT_TRUE(chat->shown());
    EXPECT_EQ(chat->keys, std::vector<FXuint>{'a'});
}

TEST_F(MainWindow, TheInteriorBoxTakesThePickedFurniture)
{
    // What a double click on the owner's furniture gives the box: the picked object.
    Build();
    auto* box = dynamic_cast<IInteriorBox*>(window->DialogAt(24));
    ASSERT_NE(box, nullptr);
    CYFurnitureItemObject sofa("sofa", -1, 1);
    sofa.SetElement(0, "seat", 3, 1);
    CYBaseObject notFurniture;
    box->SetRoom(static_cast<CYBaseObject*>(&notFurniture));
    EXPECT_TRUE(box->ListsEmpty()) << "nothing to re-dress";
    box->SetRoom(static_cast<CYBaseObject*>(&sofa));
    EXPECT_FALSE(box->ListsEmpty());
    EXPECT_EQ(window->GetInteriorBox()->textureList()->getNumItems(), 3);
    EXPECT_TRUE(box->Shows(static_cast<CYBaseObject*>(&sofa)));
    EXPECT_FALSE(box->Shows(static_cast<CYBaseObject*>(&notFurniture)));

    // A world change deletes the furniture: the box lets go of it first.
    window->GetInteriorBox()->show();
    CMainWindowWorldSteps().CloseInteriorDialogs();
    EXPECT_FALSE(window->GetInteriorBox()->shown());
    EXPECT_EQ(window->GetInteriorBox()->object(), nullptr);
    EXPECT_FALSE(box->Shows(static_cast<CYBaseObject*>(&sofa)));
}

TEST_F(MainWindow, GuestAccountHidesTheBar)
{
    g_logonRecord.accountMode = 1;
    Build();
    EXPECT_FALSE(window->GetTopBar()->shown());
}

TEST(SwearList, ReadsCountedWords)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::vector<std::string> words;
    };
    const std::vector<unsigned char> cp949 = {0x02, 0x00, 'd', 'a', 'm', 'n', 0x00, 0xB9, 0xD9, 0xBA, 0xB8, 0x00};
    const Case cases[] = {
        {"two words", cp949, {"damn", "\xB9\xD9\xBA\xB8"}},
        {"count 0", {0x00, 0x00, 'a', 0x00}, {}},
        {"negative count", {0xFF, 0xFF, 'a', 0x00}, {}},
        {"count past the words", {0x03, 0x00, 'a', 0x00, 'b', 0x00}, {"a", "b"}},
        {"last word cut short", {0x02, 0x00, 'a', 0x00, 'b', 'c'}, {"a"}},
        {"empty word", {0x01, 0x00, 0x00}, {""}},
        {"half a count", {0x01}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadSwearList(c.bytes.data(), c.bytes.size()), c.words) << c.what;
    // A word of 999 bytes is read; one of 1000 ends the list.
    for (const auto& [length, count] : {std::pair{999u, 3u}, {1000u, 1u}}) {
        std::vector<unsigned char> bytes = {0x03, 0x00, 'x', 0x00};
        bytes.insert(bytes.end(), length, 'w');
        bytes.push_back(0x00);
        bytes.insert(bytes.end(), {'y', 0x00});
        EXPECT_EQ(ReadSwearList(bytes.data(), bytes.size()).size(), count) << length;
    }
}

TEST(SwearList, FiltersOnlyAtCharacterBoundaries)
{
    const std::vector<std::string> words = {"bad", "\xB0\xA1", "\xA1\xB0"};
    struct Case {
        const char* text;
        bool filtered;
    };
    const Case cases[] = {
        {"bad day", true},
        {"a bad day", true},
        {"good", false},
        {"\xC7\xD1 \xB0\xA1", true}, // a two-byte word after a two-byte character
        {"\xB0\xA1\xB0 x", true},
        {"\xB0\xA1\xB0\xA1", true}, // "\xA1\xB0" first occurs inside; "\xB0\xA1" at 0 filters
        {"x\xB0\xA1\xB0\xA1", true},
        {"\xC1\xA1\xB0\xC2", false},          // "\xA1\xB0" only occurs across two characters
        {"\xC1\xA1\xB0\xC2 \xA1\xB0", false}, // later occurrences do not count
    };
    for (const Case& c : cases) EXPECT_EQ(ContainsSwearWord(c.text, words), c.filtered) << c.text;
    EXPECT_TRUE(ContainsSwearWord("anything", {""})); // an empty word occurs at 0
}

TEST_F(MainWindow, FilterReplacesTheWholeText)
{
    Build();
    std::string text = "hello";
    EXPECT_FALSE(window->FilterSwearWords(text));
    EXPECT_EQ(text, "hello");
}

// A message box left open through a journey answers Return in the new place, whether
// the chat line (a taxi called by its command) or the view (a bus stop clicked) had
// the keyboard when the world changed.
TEST_F(MainWindow, AMessageBoxKeptThroughAJourneyAnswersReturn)
{
    Build();
    static std::vector<int> answers;
    answers.clear();
    auto record = [](FXObject*, int answer, FXTarvoMessageBox*) {
        answers.push_back(answer);
        return 1;
    };
    chat->show();
    const struct {
        const char* keyboard;
        FXWindow* holder;
    } cases[] = {{"the chat line", chat}, {"the view", window}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyboard);
        FXTarvoMessageBox* box = ShowMessageBox(nullptr, "t", "x", record, MBOX_OK, 0, 0, 1, 0, 0, nullptr, 0);
        c.holder->setFocus();
        CMainWindowWorldSteps().HideDialogs();
        fx.input.Key(KEY::Return);
        EXPECT_FALSE(box->shown());
        EXPECT_EQ(answers, std::vector<int>{1});
        answers.clear();
    }
}

TEST_F(MainWindow, HideDialogsKeepsSomeOpen)
{
    Build(true);
    struct Case {
        bool all;
        bool outdoor;
        std::vector<int> stillShown;
    };
    const Case cases[] = {
        {false, true, {1, 7, 19, 20, 21, 22, 23, 26, 28}},
        {true, true, {1, 20}},
        {true, false, {1}},
    };
    for (const Case& c : cases) {
        game.outdoor = c.outdoor;
        for (int place = 0; place < kPlaceCount; ++place)
            if (FXWindow* d = window->DialogAt(place)) d->show();
        window->HideDialogs(c.all);
        std::vector<int> shown;
        for (int place = 0; place < kPlaceCount; ++place)
            if (FXWindow* d = window->DialogAt(place); d && d->shown()) shown.push_back(place);
        EXPECT_EQ(shown, c.stillShown) << c.all << c.outdoor;
    }
}

TEST_F(MainWindow, TopBarSlidesTenPixelsATickUnlessFixed)
{
    Build();
    MovePointer(400, 300);
    for (int i = 0; i < 10; ++i) fx.Frame(15);
    EXPECT_EQ(window->GetTopBarOffset(), 0); // fixed at start
    window->FlipBarFix();
    EXPECT_FALSE(window->IsBarFixed());
    fx.Frame(0); // the pass starts the hide timer
    std::vector<FXint> offsets;
    for (int i = 0; i < 6; ++i) {
        fx.Frame(15);
        offsets.push_back(window->GetTopBarOffset());
    }
    EXPECT_EQ(offsets, (std::vector<FXint>{-10, -20, -30, -40, -43, -43}));
    EXPECT_EQ(window->GetTopBar()->getY(), -43);
    EXPECT_EQ(window->GetTopBarBottom(), 86);
    MovePointer(400, 10);
    fx.Frame(0);
    offsets.clear();
    for (int i = 0; i < 6; ++i) {
        fx.Frame(15);
        offsets.push_back(window->GetTopBarOffset());
    }
    EXPECT_EQ(offsets, (std::vector<FXint>{-33, -23, -13, -3, 0, 0}));
    // F4's flip brings a hidden bar back at once and fixes it.
    MovePointer(400, 300);
    for (int i = 0; i < 3; ++i) fx.Frame(15);
    EXPECT_LT(window->GetTopBarOffset(), 0);
    window->FlipBarFix();
    EXPECT_EQ(window->GetTopBarOffset(), 0);
    EXPECT_TRUE(window->IsBarFixed());
}

TEST_F(MainWindow, DayClockFollowsTheGameClock)
{
    struct Case {
        int hour, minute;
        FXint x;
    };
    const Case cases[] = {{0, 0, -317},
                          {12, 0, -317},
                          {3, 0, -(102 + 317 - 408)},
                          {6, 0, -((204 + 317) % 408)},
                          {11, 59, -((719 * 408 / 720 + 317) % 408)},
                          {23, 30, -((690 * 408 / 720 + 317) % 408)}};
    for (const Case& c : cases)
        EXPECT_EQ(FXTarvoMainWindow::DayClockX(c.hour, c.minute), c.x) << c.hour << ":" << c.minute;
    Build();
    game.hour = 6;
    fx.Frame();
    EXPECT_EQ(window->GetDayClock()->getX(), FXTarvoMainWindow::DayClockX(6, 0));
}

TEST_F(MainWindow, KeysOverTheViewGoToTheChatLine)
{
    Build();
    window->setFocus();
    struct Case {
        FXuint key;
        long answer;
        bool toChat;
    };
    const Case cases[] = {
        {KEY::Left, 0, false},
        {KEY::Up, 0, false},
        {KEY::Home, 0, false},
        {KEY::space, 0, false},
        {KEY::Scroll_Lock, 1, false},
        {KEY::Shift_L, 1, false},
        {'a', 0, true},
        {KEY::F1 + 7, 0, true},
        // The camera and photo keys go on to their hot keys and leave the keyboard with
        // the view: in the chat line End and Delete would edit the line instead.
        {KEY::End, 0, false},
        {KEY::Delete, 0, false},
        {KEY::Page_Up, 0, false},
        {KEY::Page_Down, 0, false},
        {KEY::Insert, 0, false},
    };
    for (const Case& c : cases) {
        chat->keys.clear();
        FXEvent ev;
        ev.code = c.key;
        EXPECT_EQ(window->handle(&fx.app, FXSEL(SEL_KEYPRESS, 0), &ev), c.answer) << c.key;
        EXPECT_EQ(chat->keys, c.toChat ? std::vector<FXuint>{c.key} : std::vector<FXuint>{}) << c.key;
    }
    for (const auto& [key, answer] : {std::pair{KEY::F1 + 4, 1L}, {KEY::Alt_L, 1L}, {FXuint{'a'}, 0L}}) {
        FXEvent ev;
        ev.code = key;
        EXPECT_EQ(window->handle(&fx.app, FXSEL(SEL_KEYRELEASE, 0), &ev), answer) << key;
    }
}

TEST_F(MainWindow, NoticesTakeTheirKindsColourAndRevert)
{
    Build();
    const FXColor colours[4] = {0xFF010101, 0xFF0000A1, 0xFF084510, 0xFF700000};
    for (int kind = 0; kind < 4; ++kind) {
        window->ShowNotice(kind, "notice " + std::to_string(kind));
        EXPECT_EQ(window->GetNoticeText()->getText(), "notice " + std::to_string(kind));
        EXPECT_EQ(window->GetNoticeText()->getTextColor(), colours[kind]);
        EXPECT_EQ(window->GetNoticeButton()->getIcon(), window->GetNoticeIcon(kind));
    }
    fx.Frame(29999);
    EXPECT_EQ(window->GetNoticeText()->getText(), "notice 3");
    fx.Frame(1);
    EXPECT_EQ(window->GetNoticeText()->getText(), ""); // the board's line (text 663)
    EXPECT_EQ(window->GetNoticeButton()->getIcon(), window->GetNoticeIcon(0));
    // Kind 4 only while the bar is fixed.
    window->ShowNotice(2, "green");
    window->FlipBarFix();
    window->ShowNotice(4, "");
    EXPECT_EQ(window->GetNoticeText()->getText(), "green");
    window->FlipBarFix();
    window->ShowNotice(4, "");
    EXPECT_EQ(window->GetNoticeText()->getText(), "");
    fx.Frame(30000);
    EXPECT_EQ(window->GetNoticeButton()->getIcon(), window->GetNoticeIcon(0));
}

TEST_F(MainWindow, KnocksQueueAndAnswer)
{
    Build();
    const std::string longName = "AVisitorWithAVeryLongName";
    window->KnockStarted(longName);
    window->KnockStarted("bob");
    window->KnockStarted("BOB"); // the same visitor in other letters
    window->KnockStarted("carol");
    window->KnockStarted("dave");
    EXPECT_TRUE(window->IsWaiting());
    EXPECT_EQ(window->GetKnockQueue(), (std::deque<std::string>{longName, "bob", "carol", "dave"}));
    window->KnockStopped("CAROL"); // a middle name goes; the shown box stays
    EXPECT_EQ(window->GetKnockQueue(), (std::deque<std::string>{longName, "bob", "dave"}));
    FXTarvoMessageBox* first = window->GetKnockBox();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->shown());
    EXPECT_EQ(first->userText, longName); // kept whole
    // The third button keeps the box; the time-out refuses.
    EXPECT_TRUE(fx.input.Click(first, FXTarvoMessageBox::ID_THIRD_BUTTON));
    EXPECT_TRUE(first->shown());
    fx.Frame(60000);
    EXPECT_EQ(game.log, Log{"AcceptKnock " + longName + " no"});
    EXPECT_FALSE(first->shown());
    FXTarvoMessageBox* second = window->GetKnockBox();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->userText, "bob");
    EXPECT_TRUE(fx.input.Click(second, FXTarvoMessageBox::ID_FIRST_BUTTON));
    EXPECT_EQ(game.log.back(), "AcceptKnock bob yes");
    // The visitor who is shown stops knocking: the next one comes up.
    window->KnockStopped("dave");
    EXPECT_TRUE(window->GetKnockQueue().empty());
    EXPECT_FALSE(window->IsWaiting());
    // Whoever still waits when the window goes is refused.
    window->KnockStarted("erin");
    window->KnockStarted("fay");
    game.log.clear();
    delete window;
    window = nullptr;
    EXPECT_EQ(game.log, (Log{"AcceptKnock erin no", "AcceptKnock fay no"}));
}

TEST_F(MainWindow, VisitorHearsTheAnswer)
{
    Build();
    // Let in: the warp, then the room entered, drawn whole, its window shown when it
    // was hidden; a failed warp goes no further.
    struct Case {
        bool warps, visible;
        Log log;
    };
    const Case cases[] = {
        {true, true, {"Enter R100000001", "Room 100 0", "WholeFrame"}},
        {true, false, {"Enter R100000001", "Room 100 0", "WholeFrame", "ShowWindow"}},
        {false, false, {"Enter R100000001"}},
    };
    for (const Case& c : cases) {
        game.log.clear();
        game.warps = c.warps;
        game.visible = c.visible;
        window->SetWaiting(true);
        window->KnockAnswered("R100000001", true);
        EXPECT_EQ(game.log, c.log);
        EXPECT_FALSE(window->IsWaiting());
        EXPECT_TRUE(OpenMessageBoxes().empty() || !OpenMessageBoxes().front()->shown());
    }
    game.log.clear();
    game.visible = false;
    window->KnockAnswered("R100000001", false);
    ASSERT_FALSE(OpenMessageBoxes().empty());
    FXTarvoMessageBox* refused = OpenMessageBoxes().front();
    EXPECT_TRUE(fx.app.isModal(refused));
    fx.Frame(2000);
    EXPECT_FALSE(refused->shown());
    // A visitor whose game window never showed leaves the game with the refusal.
    EXPECT_EQ(game.log, (Log{"EndFishing", "CancelTrade", "EndGame"}));
}

// The visitor's own wait: the owner's answer closes it; giving up or three minutes
// without an answer stop the knock, and so does the window going while it waits.
TEST_F(MainWindow, VisitorWaitsForTheOwner)
{
    Build();
    struct Case {
        const char* what;
        int answer; // -1: the owner answers, -2: the window goes
        Log log;
    };
    const Case cases[] = {
        {"the owner answers", -1, {"Enter R1", "Room 100 0", "WholeFrame"}},
        {"the visitor gives up", FXTarvoMessageBox::ANSWER_SECOND, {"StopKnock R1"}},
        {"three minutes pass", FXTarvoMessageBox::ANSWER_TIMEOUT, {"StopKnock R1"}},
        {"the window goes", -2, {"StopKnock R1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.log.clear();
        window->WaitForKnockAnswer("R1");
        FXTarvoMessageBox* box = window->GetKnockWaitBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->shown());
        EXPECT_TRUE(window->IsWaiting());
        EXPECT_EQ(box->GetStyle(), MBOX_NO);
        if (c.answer == -1) {
            window->KnockAnswered("R1", true);
        } else if (c.answer == -2) {
            delete window;
            window = nullptr;
        } else if (c.answer == FXTarvoMessageBox::ANSWER_TIMEOUT) {
            fx.Frame(179999);
            EXPECT_TRUE(box->shown());
            fx.Frame(1);
        } else {
            EXPECT_TRUE(fx.input.Click(box, FXTarvoMessageBox::ID_SECOND_BUTTON));
        }
        EXPECT_EQ(game.log, c.log);
        EXPECT_FALSE(box->shown());
        if (!window) break;
        EXPECT_EQ(window->GetKnockWaitBox(), nullptr);
        EXPECT_FALSE(window->IsWaiting());
    }
}

TEST_F(MainWindow, ExitAsksFirst)
{
    Build();
    window->setFocus();
    struct Case {
        const char* how;
        int answerKey; // Return answers Yes, Escape No
        Log ends;
    };
    const Case cases[] = {
        {"Escape, then No", KEY::Escape, {}},
        {"Escape, then Yes", KEY::Return, {"EndFishing", "CancelTrade", "EndGame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        game.log.clear();
        fx.input.Key(KEY::Escape);
        FXTarvoMessageBox* box = window->GetExitBox();
        ASSERT_TRUE(box->shown());
        EXPECT_TRUE(fx.app.isModal(box));
        fx.input.Key(c.answerKey);
        EXPECT_FALSE(box->shown());
        EXPECT_FALSE(fx.app.isModal(box));
        EXPECT_EQ(game.log, c.ends);
        window->setFocus();
    }
    // The close button asks too.
    FXButtonEx* close = window->GetCloseButton();
    fx.input.ClickAt(close->getRootX() + 4, close->getRootY() + 4);
    EXPECT_TRUE(window->GetExitBox()->shown());
}

TEST_F(MainWindow, ConnectionAndInfoBoxesShowOnce)
{
    Build();
    window->ShowConnectionErrorBox("lost");
    window->ShowConnectionErrorBox("again");
    EXPECT_EQ(window->GetFatalNoticeBox()->GetText(), "lost");
    EXPECT_TRUE(fx.input.Click(window->GetFatalNoticeBox(), FXTarvoMessageBox::ID_FIRST_BUTTON));
    EXPECT_EQ(game.log, (Log{"EndFishing", "CancelTrade", "EndGame"}));
    window->ShowInfoNotice("info");
    EXPECT_TRUE(window->GetInfoNoticeBox()->shown());
}

} // namespace

namespace {

TEST_F(MainWindow, CommandsOfTheBar)
{
    Build(true);
    FXWindow* map = window->DialogAt(kPlaceMap);
    struct Case {
        FXuint id;
        Log game;
        bool mapShown, cameraShown;
    };
    const Case cases[] = {
        {FXTarvoMainWindow::ID_TOGGLE_MAP, {}, true, false},
        {FXTarvoMainWindow::ID_TOGGLE_MAP2, {}, false, false},
        {FXTarvoMainWindow::ID_SHOW_CAMERA, {}, false, true},
        {FXTarvoMainWindow::ID_SHOW_CAMERA, {}, false, true}, // shows, never hides
        {FXTarvoMainWindow::ID_DAY_CLOCK, {}, false, true},
        {FXTarvoMainWindow::ID_WEB_201, {"Web 2 201"}, false, true},
        {FXTarvoMainWindow::ID_WEB_BOARD, {"Web 1 102"}, false, true},
        {FXTarvoMainWindow::ID_WEB_HELP, {"Web 2 10101"}, false, true},
    };
    for (const Case& c : cases) {
        game.log.clear();
        // The bar's buttons are clicked; the other commands come from no widget.
        if (FXWindow* button = dialogtest::PlayerInput::Find(window, c.id))
            EXPECT_TRUE(fx.input.ClickOn(button)) << c.id;
        else EXPECT_EQ(window->handle(nullptr, FXSEL(SEL_COMMAND, c.id), nullptr), 1) << c.id;
        EXPECT_EQ(game.log, c.game) << c.id;
        EXPECT_EQ(map->shown(), c.mapShown) << c.id;
        EXPECT_EQ(window->GetCameraBox()->shown(), c.cameraShown) << c.id;
    }
    // The notice line's button clears the line.
    window->ShowNotice(1, "blue");
    EXPECT_TRUE(fx.input.Click(window, FXTarvoMainWindow::ID_NOTICE_LINE));
    EXPECT_EQ(window->GetNoticeText()->getText(), "");
    EXPECT_EQ(window->GetNoticeButton()->getIcon(), nullptr);
    fx.Frame(30000); // its time-out was cancelled with it
    EXPECT_EQ(window->GetNoticeButton()->getIcon(), nullptr);
}

// The sound front-end asks the main window for its options dialog's sound switch and
// volumes, and whether its application can make a sound yet.
TEST_F(MainWindow, AnswersTheSoundFrontEndFromItsOptionsDialog)
{
    Build();
    FXOptionBox* box = window->GetOptionBox();
    ISoundOptions& sound = *window;
    EXPECT_TRUE(sound.HasMainWindow());
    EXPECT_FALSE(sound.ToolkitReadyForSound()); // created, but not yet initialised
    fx.app.init(0);
    EXPECT_TRUE(sound.ToolkitReadyForSound());

    EXPECT_TRUE(sound.SoundSwitchOn());
    box->show();
    EXPECT_TRUE(fx.input.ClickOn(box->GetSoundToggle()));
    EXPECT_FALSE(sound.SoundSwitchOn());
    EXPECT_TRUE(fx.input.ClickOn(box->GetSoundToggle()));
    EXPECT_TRUE(sound.SoundSwitchOn());

    const int levels[4] = {0, 3, 10, 5};
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_TRUE(fx.input.DragSlider(box->GetSlider(channel), levels[channel])) << channel;
    const float volumes[4] = {0.0f, 0.5f, 1.0f, 0.7f};
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_FLOAT_EQ(sound.GetSoundValue(channel), volumes[channel]) << channel;
    EXPECT_FLOAT_EQ(sound.GetSoundValue(-1), 0.0f);
}

// The notice line opens the board under the bar and closes it again; while the board
// or the room's environment box hangs below the bar, the bar stays.
TEST_F(MainWindow, TheBoardHoldsTheBar)
{
    Build(true, {25, 33});
    FXWindow* board = window->DialogAt(25);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(fx.input.Click(window, FXTarvoMainWindow::ID_NOTICE_LINE));
    EXPECT_TRUE(board->shown());
    EXPECT_EQ(board->getX(), 15);
    EXPECT_EQ(board->getY(), FXTarvoMainWindow::kBarHeight);
    window->FlipBarFix();
    ASSERT_FALSE(window->IsBarFixed());
    MovePointer(400, 300);
    for (int place : {25, 33}) {
        for (int p : {25, 33}) window->DialogAt(p)->hide();
        window->DialogAt(place)->show();
        for (int i = 0; i < 6; ++i) fx.Frame(15);
        EXPECT_EQ(window->GetTopBarOffset(), 0) << place;
    }
    window->DialogAt(33)->hide();
    window->DialogAt(25)->show();
    EXPECT_TRUE(fx.input.Click(window, FXTarvoMainWindow::ID_NOTICE_LINE));
    EXPECT_FALSE(board->shown());
    MovePointer(400, 300); // away from the bar
    for (int i = 0; i < 6; ++i) fx.Frame(15);
    EXPECT_EQ(window->GetTopBarOffset(), -43);
}

// Without a board from outside the main window builds its own; the board notice points
// at the board's first unread article, and closing the board refreshes it.
TEST_F(MainWindow, TheBoardNoticeFollowsTheBoardsUnreadArticle)
{
    Build();
    FXOfficialBBDialog* board = window->GetBoard();
    ASSERT_NE(board, nullptr);
    window->UpdateBoardNotice();
    EXPECT_EQ(window->GetNoticeText()->getText(), GetUiString(663));
    EXPECT_EQ(window->GetNoticeButton()->getIcon(), window->GetNoticeIcon(0));

    const std::uint32_t unread[] = {0, 3, 4, 0};
    board->GetList()->appendItem(new FXTableItem(std::vector<std::string>{"New prices", ""}, 4, unread));
    EXPECT_TRUE(fx.input.Click(window, FXTarvoMainWindow::ID_NOTICE_LINE));
    EXPECT_TRUE(board->shown());
    board->hide();
    EXPECT_EQ(window->GetNoticeText()->getText(), "New prices");
    EXPECT_EQ(window->GetNoticeButton()->getIcon(), window->GetNoticeIcon(3));
}

} // namespace

// The toolkit's own drag notifications get fixed answers, so only the program's drag
// and drop acts on the window.
TEST_F(MainWindow, TheToolkitsOwnDragAndDropGetsFixedAnswers)
{
    Build();
    const struct {
        FXuint type;
        long answer;
    } cases[] = {{SEL_BEGINDRAG, 0}, {SEL_ENDDRAG, 1},  {SEL_DRAGGED, 1},    {SEL_DND_ENTER, 1},
                 {SEL_DND_LEAVE, 1}, {SEL_DND_DROP, 0}, {SEL_DND_MOTION, 1}, {SEL_DND_REQUEST, 0}};
    for (const auto& c : cases) EXPECT_EQ(window->handle(window, FXSEL(c.type, 0), nullptr), c.answer) << c.type;
}

// The program's game services answer from the game context and the game window.
TEST(ClientGameServices, AnswerFromTheContextAndTheGameWindow)
{
    bool shown = false;
    int shows = 0;
    ClientMainWindowGame game([] {}, {[&] { return shown; }, [&] { ++shows; }});
    ASSERT_EQ(g_localCharacter, nullptr);
    ASSERT_EQ(g_loadedWorld, nullptr);
    EXPECT_FALSE(game.HasLocalCharacter());
    EXPECT_TRUE(game.OutdoorWorld()); // no world yet: outdoors
    game.EndFishing();                // nobody fishing: nothing happens
    EXPECT_FALSE(game.GameWindowVisible());
    game.ShowGameWindow();
    EXPECT_EQ(shows, 1);
    shown = true;
    EXPECT_TRUE(game.GameWindowVisible());
    // Without a game window it always shows.
    ClientMainWindowGame windowless([] {});
    EXPECT_TRUE(windowless.GameWindowVisible());
    windowless.ShowGameWindow();
}

// A banner opens the first address while it shows the picture at the index, else the
// second, and only in the edition with language index 2; the browser opener gets the
// address as one argument, and an address that is not http or https opens nothing.
TEST_F(MainWindow, AdvertBannersOpenTheirLinkInOneEdition)
{
    Build();
    std::vector<std::vector<std::string>> opened;
    platform::SetSpawnHook([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    SetAdvertLinks(AdvertLinks{"https://example.org/first", "https://example.org/second"});
    FXIcon a(&fx.app, 901), b(&fx.app, 902);
    auto* banner = new FXLabel(window, "", &a);
    const std::vector<FXIcon*> pictures{&a, &b};
    struct Case {
        LONG edition;
        FXIcon* shown;
        int count, index;
        std::string link; // "" nothing opened
    };
    const Case cases[] = {
        {2, &a, 2, 0, "https://example.org/first"},
        {2, &b, 2, 0, "https://example.org/second"},
        {2, &a, 1, -1, "https://example.org/second"},
        {2, &b, 1, 0, "https://example.org/second"},
        {0, &a, 2, 0, ""},
        {1, &a, 2, 0, ""},
    };
    for (const Case& c : cases) {
        opened.clear();
        GetGameContext()->languageIndex = c.edition;
        banner->setIcon(c.shown);
        OpenAdvertBanner(banner, pictures, c.count, c.index);
        if (c.link.empty()) {
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].back(), c.link);
        }
    }
    opened.clear();
    SetAdvertLinks(AdvertLinks{"file:///etc/passwd", "https://x.org/a;rm -rf ~"});
    GetGameContext()->languageIndex = 2;
    OpenAdvertBanner(banner, pictures, 2, 0);
    OpenAdvertBanner(banner, pictures, 2, -1);
    EXPECT_TRUE(opened.empty());
    GetGameContext()->languageIndex = 0;
    SetAdvertLinks(std::nullopt);
    platform::SetSpawnHook(nullptr);
}
