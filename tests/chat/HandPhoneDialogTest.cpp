// The hand phone dialog against the stand-in server in the same process (the dialog
// harness): the user "player" has the friend "amy" (nickname "Amy"), who is not on
// line; her side of a call is played by the server's desk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogHarness.h"
#include "ImageCompare.h"
#include "TempAppFolders.h"
#include "app/Strings.h"
#include "chat/FXFriendTreeList.h"
#include "chat/FXHandPhone.h"
#include "chat/FXMemoList.h"
#include "chat/HandPhoneServerCalls.h"
#include "chat/MemoBox.h"
#include "core/RHMClient.h"
#include "gameserver/HandPhoneDesk.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXTreeList.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

class PhoneHost : public chat::IHandPhoneHost {
public:
    std::string UiString(int number) override { return GetUiString(number); }
    void ErrorBox(const std::string& text) override { errors.push_back(text); }
    void HistoryLine(const std::string& text) override { history.push_back(text); }
    bool HasSwearWord(const std::string& text) override { return text.find("darn") != std::string::npos; }
    std::string OwnNickname() override { return "Me"; }
    void PlaySound(int id) override { sounds.push_back(id); }
    bool ShownAvatar(std::string& nickname, SSMACHINEID& owner) override
    {
        nickname = avatar;
        owner = static_cast<SSMACHINEID>(7);
        return !avatar.empty();
    }
    std::string AccountOfNickname(const std::string& nickname) override { return nickname == "Amy" ? "amy" : ""; }
    std::filesystem::path MessageFolder() override { return chat::UserHistoryFolder("player"); }

    std::vector<std::string> errors, history;
    std::vector<int> sounds;
    std::string avatar;
};

// The proxy's calls, or a transport failure for each while `fail` is set.
class TalkCalls : public chat::IHandPhoneTalkCalls {
public:
    explicit TalkCalls(CRHMClient& client) : m_proxy(client) {}
    bool MakeCall(const std::string& callee) override { return !fail && m_proxy.MakeCall(callee); }
    bool ReceiveCall(const std::string& caller, bool accept) override
    {
        return !fail && m_proxy.ReceiveCall(caller, accept);
    }
    bool HangUp(const std::string& partner) override { return !fail && m_proxy.HangUp(partner); }
    bool SendLine(const std::string& receiver, const std::string& text) override
    {
        return !fail && m_proxy.SendLine(receiver, text);
    }
    bool LeaveMessage(const std::string& receiver, const std::string& text) override
    {
        return !fail && m_proxy.LeaveMessage(receiver, text);
    }
    bool fail = false;

private:
    chat::ProxyHandPhoneTalkCalls m_proxy;
};

dialogtest::HarnessOptions WithAmy(bool renderer = false)
{
    dialogtest::HarnessOptions o;
    o.renderer = renderer;
    o.server = [](gameserver::Options& s) {
        std::string error;
        for (const char* line : {"account amy pw", "appearance amy nick=Amy", "friend player Friends amy",
                                 "friend player Family", "friend amy Friends player"})
            ASSERT_TRUE(gameserver::ReadConfigLine(line, s, error)) << error;
    };
    return o;
}

class HandPhoneDialog : public ::testing::Test {
protected:
    explicit HandPhoneDialog(bool renderer = false) : h(WithAmy(renderer)) {}

    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        messages = std::make_unique<chat::ProxyHandPhoneCalls>(h.Client());
        friends = std::make_unique<chat::ProxyHandPhoneFriendCalls>(h.Client());
        talk = std::make_unique<TalkCalls>(h.Client());
        phone = new FXHandPhone(&h.App(), {messages.get(), friends.get(), talk.get(), &host});
        h.App().create();
        h.Client().SetServerCallHandlers(&events);
    }
    void TearDown() override
    {
        h.Client().SetServerCallHandlers(nullptr);
        DeleteAllMessageBoxes();
        ResetMessageBoxPictures(); // they were this harness's application's
        delete phone;
    }

    // The newest message box still shown.
    static FXTarvoMessageBox* Box()
    {
        for (FXTarvoMessageBox* b : OpenMessageBoxes())
            if (b->shown()) return b;
        return nullptr;
    }
    void Answer(FXTarvoMessageBox* box, int answer)
    {
        EXPECT_TRUE(h.Input().ClickOn(box->GetButtonOf(answer))) << answer;
    }
    // The arguments of every call of an id the server received.
    std::vector<std::vector<std::string>> Args(DWORD id) const
    {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : h.Received(id)) out.push_back(c.args);
        return out;
    }
    FXTreeItem* AmyRow() const
    {
        for (FXTreeItem* g = phone->GetFriendTree()->getFirstItem(); g; g = g->getNext())
            for (FXTreeItem* f = g->getFirst(); f; f = f->getNext())
                if (f->getText() == "Amy") return f;
        return nullptr;
    }
    // A double click on a row of the friend tree (the friends page opened by its
    // button first when it is not on the screen).
    void DoubleClickRow(FXTreeItem* row)
    {
        if (!dialogtest::PlayerInput::Visible(phone->GetFriendTree())) {
            EXPECT_TRUE(h.Click(phone, FXHandPhone::ID_FRIENDS));
            h.Pump();
        }
        EXPECT_TRUE(h.Input().DoubleClickRow(phone->GetFriendTree(), row)) << (row ? row->getText() : "none");
    }
    // A click on the phone's widget of that id.
    void Click(FXuint id) { EXPECT_TRUE(h.Click(phone, id)) << id; }
    // A click on the row of that id in the popup a right click opened.
    void Choose(FXuint id) { EXPECT_TRUE(h.Click(h.App().getRootWindow(), id)) << "popup row " << id; }
    // The name field's text typed anew (the old one taken back key by key), then Enter.
    void Rename(const std::string& name)
    {
        FXTextField* field = phone->GetNameField();
        field->setFocus();
        field->setCursorPos(static_cast<FXint>(field->getText().size()));
        for (size_t i = field->getText().size(); i > 0; --i) h.Input().Key(KEY::BackSpace);
        EXPECT_TRUE(h.Type(phone, FXHandPhone::ID_NAME_FIELD, name, true));
    }
    std::vector<std::string> Conversation() const
    {
        std::vector<std::string> rows;
        FXMemoList* list = phone->GetConversation();
        for (FXint i = 0; i < list->getNumItems(); ++i) rows.push_back(list->getItemText(i));
        return rows;
    }
    // Pumps until the server has received n calls of the id.
    bool Sent(DWORD id, size_t n)
    {
        return h.PumpUntil([&] { return h.Received(id).size() >= n; }) && h.Received(id).size() == n;
    }

    TempAppFolders folders;
    PhoneHost host;
    dialogtest::DialogHarness h;
    std::unique_ptr<chat::ProxyHandPhoneCalls> messages;
    std::unique_ptr<chat::ProxyHandPhoneFriendCalls> friends;
    std::unique_ptr<TalkCalls> talk;
    FXHandPhone* phone = nullptr;
    chat::CHandPhoneServerCalls events{[this] { return phone; }};
};

TEST_F(HandPhoneDialog, ModesShowTheirPageAndTitle)
{
    EXPECT_FALSE(phone->shown());
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kIdle);
    phone->show();
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kOpening);
    EXPECT_TRUE(phone->GetOpeningAnimation()->isAnimating());
    // The opening picture runs its nine frames of 200 ms once, then the idle picture
    // takes over.
    h.Pump(17, 100);
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kOpening);
    h.Pump(2, 100);
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kIdle);
    EXPECT_TRUE(phone->GetIdleAnimation()->isAnimating());
    EXPECT_FALSE(phone->GetOpeningAnimation()->isAnimating());

    const struct {
        FXuint button;
        int mode;
        std::string title;
    } kPages[] = {{FXHandPhone::ID_FRIENDS, FXHandPhone::kFriends, GetUiString(966)},
                  {FXHandPhone::ID_MESSAGES, FXHandPhone::kMessages, GetUiString(966)},
                  {FXHandPhone::ID_OPTIONS, FXHandPhone::kOptions, "Option"}};
    for (const auto& p : kPages) {
        ASSERT_TRUE(h.Click(phone, p.button)) << p.mode;
        h.Pump();
        EXPECT_EQ(phone->GetMode(), p.mode);
        EXPECT_EQ(phone->GetTitleText(), p.title);
        for (int page = 0; page < FXHandPhone::kPageCount; ++page)
            EXPECT_EQ(phone->GetPage(page)->shown(), page == p.mode) << p.mode << " " << page;
    }
    // Showing a shown phone keeps its page; a hidden one opens again.
    phone->show();
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kOptions);
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_CLOSE));
    h.Pump();
    EXPECT_FALSE(phone->shown());
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kIdle);
    phone->show();
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kOpening);
    // A click on the hang-up button hangs up; the second click of a double click closes
    // the phone then idle.
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_HANG_UP));
    h.Pump();
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kIdle);
    EXPECT_TRUE(phone->shown());
    ASSERT_TRUE(h.DoubleClick(phone, FXHandPhone::ID_HANG_UP));
    h.Pump();
    EXPECT_FALSE(phone->shown());
}

TEST_F(HandPhoneDialog, ACallToAFriendAwayEndsInALeftMessage)
{
    phone->LoadHandPhoneData();
    phone->show();
    FXTreeItem* amy = AmyRow();
    ASSERT_NE(amy, nullptr);
    // A group row places no call.
    DoubleClickRow(amy->getParent());
    DoubleClickRow(amy);
    ASSERT_TRUE(Sent(10265, 1));
    EXPECT_EQ(Args(10265), (std::vector<std::vector<std::string>>{{"amy"}}));
    EXPECT_EQ(host.sounds, (std::vector<int>{96}));

    // Amy is not on line: status 2 asks whether to leave a message.
    ASSERT_TRUE(h.PumpUntil([] { return Box() != nullptr; }));
    EXPECT_EQ(Box()->GetText(), GetUiString(954));
    Answer(Box(), FXTarvoMessageBox::ANSWER_FIRST);
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kTalk);
    EXPECT_TRUE(phone->IsLeavingMessage());
    EXPECT_EQ(phone->GetTitleText(), GetUiString(966));
    EXPECT_TRUE(phone->GetTalkInput()->shown());
    EXPECT_FALSE(phone->GetButton(FXHandPhone::ID_FRIENDS)->isEnabled());

    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "call me back", true));
    ASSERT_TRUE(Sent(10273, 1));
    EXPECT_EQ(Args(10273), (std::vector<std::vector<std::string>>{{"amy", "call me back"}}));
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kFriends);
    EXPECT_FALSE(phone->IsLeavingMessage());
    EXPECT_FALSE(phone->GetTalkInput()->shown());
    EXPECT_TRUE(phone->CallPartners().empty());
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->GetText(), GetUiString(258));
    // Leaving a message is no live talk: nothing was hung up.
    EXPECT_TRUE(h.Received(10269).empty());
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(HandPhoneDialog, AnIncomingCallIsTalkedAndHungUp)
{
    phone->LoadHandPhoneData();
    h.Server().Phone().MakeCall("amy", "player");
    ASSERT_TRUE(h.PumpUntil([] { return Box() != nullptr; }));
    EXPECT_EQ(Box()->GetText(), std::string("Amy") + GetUiString(970));
    EXPECT_EQ(Box()->getTitle(), "");
    Answer(Box(), FXTarvoMessageBox::ANSWER_FIRST);
    ASSERT_TRUE(Sent(10267, 1));
    EXPECT_EQ(Args(10267), (std::vector<std::vector<std::string>>{{"amy", "true"}}));
    // The hidden phone comes up on the talk page, not on its opening picture.
    EXPECT_TRUE(phone->shown());
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kTalk);
    EXPECT_EQ(phone->GetTitleText(), "Talking with Amy");
    EXPECT_EQ(phone->CallPartners(), (std::set<std::string>{"amy"}));
    EXPECT_EQ(host.sounds, (std::vector<int>{95}));

    h.Server().Phone().Say("amy", "player", "hi there");
    ASSERT_TRUE(h.PumpUntil([&] { return Conversation().size() == 2; }));
    // Only partners speak on the line.
    phone->OnPhoneMessage("bob", "Bob", "intruder");
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "hello", true));
    ASSERT_TRUE(Sent(10271, 1));
    EXPECT_EQ(Conversation(), (std::vector<std::string>{"Amy", "hi there", "Me", "hello"}));
    EXPECT_EQ(static_cast<SorvikListMemoItem*>(phone->GetConversation()->getItem(0))->getRowColor(),
              FXHandPhone::kSpeakerColour);
    EXPECT_EQ(static_cast<SorvikListMemoItem*>(phone->GetConversation()->getItem(1))->getRowColor(),
              FXHandPhone::kTalkColour);

    // A listed word drops the line; a long one goes as its first 210 bytes; the
    // keypad's Enter sends as Return does; other keys stay with the input.
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "darn it", true));
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, std::string(300, 'x'), true));
    ASSERT_TRUE(Sent(10271, 2));
    EXPECT_EQ(Args(10271), (std::vector<std::vector<std::string>>{{"amy", "hello"}, {"amy", std::string(210, 'x')}}));
    EXPECT_EQ(phone->GetTalkInput()->getText(), "");
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "pad"));
    h.Input().Key(KEY::KP_Enter);
    EXPECT_EQ(phone->GetTalkInput()->getText(), "");
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "a"));
    EXPECT_EQ(phone->GetTalkInput()->getText(), "a");
    ASSERT_TRUE(Sent(10271, 3));
    EXPECT_EQ(Args(10271).back(), (std::vector<std::string>{"amy", "pad"}));
    phone->GetTalkInput()->setText("");

    // A second call during this one is refused at once, without a box.
    FXTarvoMessageBox* before = Box();
    phone->OnIncomingCall("bob", "Bob");
    ASSERT_TRUE(Sent(10267, 2));
    EXPECT_EQ(Args(10267).back(), (std::vector<std::string>{"bob", "false"}));
    EXPECT_EQ(Box(), before);

    // Hiding the phone in live talk hangs up.
    phone->hide();
    ASSERT_TRUE(Sent(10269, 1));
    EXPECT_EQ(Args(10269), (std::vector<std::vector<std::string>>{{"amy"}}));
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kIdle);
    EXPECT_TRUE(phone->CallPartners().empty());
    EXPECT_EQ(h.Server().Phone().PartnerOf("amy"), "");
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(HandPhoneDialog, CallStatusesAnswersAndOptions)
{
    phone->show();
    // Each status: the box it shows (title, text), or none.
    const struct {
        DWORD status;
        std::string title, text;
    } kStatuses[] = {{6, GetUiString(35), GetUiString(957)},
                     {33, GetUiString(35), GetUiString(955)},
                     {31, GetUiString(1004), GetUiString(1004)},
                     {32, GetUiString(1003), GetUiString(1003)},
                     {2, GetUiString(35), GetUiString(954)}};
    for (const auto& s : kStatuses) {
        DeleteAllMessageBoxes();
        phone->OnCallStatus("amy", s.status);
        ASSERT_NE(Box(), nullptr) << s.status;
        EXPECT_EQ(Box()->getTitle(), s.title) << s.status;
        EXPECT_EQ(Box()->GetText(), s.text) << s.status;
        EXPECT_EQ(Box()->GetLayout(), 1);
    }
    // No to status 2 leaves the phone as it was.
    Answer(Box(), FXTarvoMessageBox::ANSWER_SECOND);
    EXPECT_NE(phone->GetMode(), FXHandPhone::kTalk);

    // Status 4 with a partner: the input shows, but the mode is not talk, so Enter
    // only empties it.
    DeleteAllMessageBoxes();
    phone->LoadHandPhoneData();
    DoubleClickRow(AmyRow());
    ASSERT_TRUE(h.PumpUntil([] { return Box() != nullptr; })); // amy is away: status 2
    DeleteAllMessageBoxes();
    phone->OnCallStatus("amy", 4);
    EXPECT_EQ(Box()->GetText(), GetUiString(956));
    EXPECT_TRUE(phone->GetTalkInput()->shown());
    EXPECT_FALSE(phone->IsLeavingMessage());
    EXPECT_NE(phone->GetMode(), FXHandPhone::kTalk);
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "lost", true));
    h.Pump(2);
    EXPECT_EQ(phone->GetTalkInput()->getText(), "");
    EXPECT_TRUE(h.Received(10271).empty());
    EXPECT_TRUE(h.Received(10273).empty());
    // An unlisted status ends the call quietly.
    FXTarvoMessageBox* before = Box();
    phone->OnCallStatus("amy", 99);
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kIdle);
    EXPECT_TRUE(phone->CallPartners().empty());
    EXPECT_EQ(Box(), before);

    // Our call refused: the partner goes, the box says so. (The server's own answer,
    // status 2 for amy away, comes first.)
    DoubleClickRow(AmyRow());
    ASSERT_TRUE(h.PumpUntil([] { return Box() && Box()->GetText() == GetUiString(954); }));
    DeleteAllMessageBoxes();
    phone->OnCallAnswered("amy", "Amy", false);
    EXPECT_TRUE(phone->CallPartners().empty());
    EXPECT_EQ(Box()->GetText(), GetUiString(956));
    // Accepted: live talk with the callee's nickname in the title.
    phone->OnCallAnswered("amy", "Amy", true);
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kTalk);
    EXPECT_EQ(phone->GetTitleText(), "Talking with Amy");
    EXPECT_EQ(phone->CallPartners(), (std::set<std::string>{"amy"}));
    // The other side hangs up.
    phone->OnHangUp("amy");
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kIdle);
    EXPECT_EQ(Box()->GetText(), GetUiString(971));

    // The options flip and name their state; refusing calls answers No at once.
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_OPTIONS));
    h.Pump();
    FXButtonEx* refuse = phone->GetButton(FXHandPhone::ID_REFUSE_CALLS);
    FXButtonEx* notify = phone->GetButton(FXHandPhone::ID_NOTIFY_FRIENDS);
    EXPECT_EQ(refuse->getText(), GetUiString(1063));
    EXPECT_EQ(notify->getText(), GetUiString(1061));
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_REFUSE_CALLS));
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_NOTIFY_FRIENDS));
    h.Pump();
    EXPECT_TRUE(phone->RefusesCalls());
    EXPECT_TRUE(phone->AnnouncesFriends());
    EXPECT_EQ(refuse->getText(), GetUiString(965));
    EXPECT_EQ(notify->getText(), GetUiString(1062));
    DeleteAllMessageBoxes();
    phone->OnIncomingCall("amy", "Amy");
    ASSERT_TRUE(Sent(10267, 1));
    EXPECT_EQ(Args(10267), (std::vector<std::vector<std::string>>{{"amy", "false"}}));
    EXPECT_EQ(Box(), nullptr);
    // With the notice option a friend's log-on is a history line.
    phone->OnFriendOnline("amy", true);
    EXPECT_EQ(host.history, (std::vector<std::string>{"Amy has logged on."}));
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(HandPhoneDialog, TransportFailuresShowTheCallsErrorBox)
{
    phone->LoadHandPhoneData();
    phone->show();
    talk->fail = true;
    DoubleClickRow(AmyRow());
    // The callee stays the partner of the failed call until a hang-up.
    EXPECT_EQ(phone->CallPartners(), (std::set<std::string>{"amy"}));
    Click(FXHandPhone::ID_HANG_UP);
    phone->OnIncomingCall("amy", "Amy");
    ASSERT_NE(Box(), nullptr);
    Answer(Box(), FXTarvoMessageBox::ANSWER_FIRST);
    // A failed answer leaves the phone as it was.
    EXPECT_NE(phone->GetMode(), FXHandPhone::kTalk);
    talk->fail = false;
    phone->OnCallAnswered("amy", "Amy", true);
    talk->fail = true;
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "lost line", true));
    // A failed hang-up still ends the call.
    Click(FXHandPhone::ID_HANG_UP);
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kIdle);
    EXPECT_TRUE(phone->CallPartners().empty());
    phone->OnCallStatus("amy", 2);
    ASSERT_NE(Box(), nullptr);
    Answer(Box(), FXTarvoMessageBox::ANSWER_FIRST);
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "lost message", true));
    // A failed left message keeps the leaving page.
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kTalk);
    EXPECT_TRUE(phone->IsLeavingMessage());
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Error: HP_MakeHandPhoneCall", "Error: HP_ReceiveHandPhoneCall",
                                                     "Error: HP_SendMessageOnPhone", "Error: HP_HangUpHandPhone",
                                                     "Error: HP_LeaveMessage"}));
}

TEST_F(HandPhoneDialog, MessagesAndFriendEditsOnTheirPages)
{
    h.Server().Phone().LeaveMessage("amy", "player", "first note");
    // A fresh phone fetches the messages.
    DeleteAllMessageBoxes();
    delete phone;
    phone = new FXHandPhone(&h.App(), {messages.get(), friends.get(), talk.get(), &host});
    h.App().create();
    phone->show();
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_MESSAGES));
    h.Pump();
    FXList* list = phone->GetMessageList();
    ASSERT_EQ(list->getNumItems(), 1);
    EXPECT_EQ(list->getItemText(0), "first note");
    EXPECT_NE(list->getItem(0)->getIcon(), nullptr);
    // A message left now waits for the next rebuild.
    h.Server().Phone().LeaveMessage("amy", "player", "second note");
    ASSERT_TRUE(h.PumpUntil([&] { return phone->Messages().Box().Count() == 2; }));
    EXPECT_EQ(list->getNumItems(), 1);
    ASSERT_TRUE(h.Input().DoubleClickRow(list, 0));
    EXPECT_EQ(phone->GetMode(), FXHandPhone::kReading);
    EXPECT_EQ(phone->GetMessageView()->getText().substr(0, 4), "amy\n");
    ASSERT_TRUE(Sent(10249, 1));
    ASSERT_EQ(list->getNumItems(), 2);
    EXPECT_EQ(list->getItem(0)->getIcon(), nullptr);
    EXPECT_NE(list->getItem(1)->getIcon(), nullptr);
    // Delete one, then all.
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_MESSAGES)); // back to the list
    ASSERT_TRUE(h.Input().ClickRow(list, 0));
    ASSERT_TRUE(h.Input().ClickRow(list, 0, 1, RIGHTBUTTON));
    Choose(FXHandPhone::ID_DELETE_MESSAGE);
    EXPECT_EQ(list->getNumItems(), 1);
    ASSERT_TRUE(h.Input().ClickRow(list, 0));
    ASSERT_TRUE(h.Input().ClickRow(list, 0, 1, RIGHTBUTTON));
    Choose(FXHandPhone::ID_DELETE_ALL);
    EXPECT_EQ(list->getNumItems(), 0);
    ASSERT_TRUE(Sent(10247, 2));
    EXPECT_EQ(Args(10247).back(), (std::vector<std::string>{"0"}));

    // A new group through the name field, then renamed; the default group keeps its name.
    phone->LoadHandPhoneData();
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_FRIENDS));
    h.Pump();
    FXTreeList* tree = phone->GetFriendTree();
    ASSERT_EQ(tree->getCurrentItem(), nullptr);
    h.Input().ClickAt(tree->getRootX() + tree->getWidth() / 2, tree->getRootY() + tree->getHeight() - 3, 1,
                      RIGHTBUTTON); // below the rows
    Choose(FXHandPhone::ID_ADD_GROUP);
    ASSERT_TRUE(phone->GetNameField()->shown());
    Rename("Work");
    EXPECT_FALSE(phone->GetNameField()->shown());
    FXTreeItem* work = phone->GetFriendTree()->getFirstItem();
    while (work && work->getNext()) work = work->getNext();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->getText(), "Work");
    for (FXTreeItem* group : {phone->Friends().DefaultGroup(), work}) {
        ASSERT_TRUE(h.Input().ClickRow(tree, group));
        ASSERT_TRUE(h.Input().ClickRow(tree, group, 1, RIGHTBUTTON));
        Choose(FXHandPhone::ID_RENAME_GROUP);
        EXPECT_EQ(phone->GetNameField()->shown(), group == work) << group->getText();
    }
    ASSERT_TRUE(phone->GetNameField()->shown());
    EXPECT_EQ(phone->GetNameField()->getText(), "Work");
    Rename("Job");
    EXPECT_EQ(work->getText(), "Job");
    ASSERT_TRUE(Sent(10251, 1));
    ASSERT_TRUE(Sent(10253, 1));

    // The avatar info box's questions.
    host.avatar = "Amy";
    EXPECT_FALSE(phone->IsNotFriend());
    host.avatar = "Zed";
    EXPECT_TRUE(phone->IsNotFriend());
    phone->RequestFriend();
    EXPECT_TRUE(Sent(10257, 1));
    EXPECT_TRUE(host.errors.empty());
}

} // namespace

namespace {

class HandPhoneFrames : public HandPhoneDialog {
protected:
    HandPhoneFrames() : HandPhoneDialog(true) {}
    rhmtest::RgbImage PhoneFrame()
    {
        h.Pump(1, 0);
        return h.Frame(phone->getX(), phone->getY(), FXHandPhone::kWidth, FXHandPhone::kHeight);
    }
};

// The friends page with both groups, amy on line (the logged-on colour), and the talk
// page with a line each way and the input open.
TEST_F(HandPhoneFrames, FriendsAndTalkPagesLookAsReviewed)
{
    phone->LoadHandPhoneData();
    phone->OnFriendOnline("amy", false);
    phone->show();
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_FRIENDS));
    h.Pump();
    const std::filesystem::path golden = CHAT_GOLDEN_DIR;
    EXPECT_TRUE(rhmtest::MatchesReference(PhoneFrame(), golden / "hand_phone_friends.png"));

    phone->OnCallAnswered("amy", "Amy", true);
    phone->OnPhoneMessage("amy", "Amy", "Are you at the plaza?");
    ASSERT_TRUE(h.Type(phone, FXHandPhone::ID_TALK, "On my way", true));
    h.Type(phone, FXHandPhone::ID_TALK, "see you");
    EXPECT_TRUE(rhmtest::MatchesReference(PhoneFrame(), golden / "hand_phone_talk.png"));
}

// A friend picked by a click is marked by a frame around its row, its name drawn on the
// tree's back in the selection's text colour: the row reads as well as any other.
TEST_F(HandPhoneFrames, APickedFriendReadsOnTheTree)
{
    phone->LoadHandPhoneData();
    phone->show();
    ASSERT_TRUE(h.Click(phone, FXHandPhone::ID_FRIENDS));
    h.Pump();
    FXFriendTreeList* tree = phone->GetFriendTree();
    FXTreeItem* amy = AmyRow();
    ASSERT_NE(amy, nullptr);
    ASSERT_FALSE(amy->hasTextColor()); // neither on line nor reported gone: the tree's own colours
    ASSERT_TRUE(h.Input().ClickRow(tree, amy));
    ASSERT_TRUE(amy->isSelected());
    h.Pump(1, 0);
    // The band the name takes in the row, from its indent to the name's end.
    const FXint textW = tree->getFont()->getTextWidth(amy->getText());
    const rhmtest::RgbImage band =
        h.Frame(tree->getRootX() + amy->getX() + 2, tree->getRootY() + amy->getY(), textW + 4, tree->friendRowHeight());
    const FXColor ink = tree->getSelTextColor();
    const double contrast = rhmtest::TextContrast(band, ((ink & 0xFF) << 16) | (ink & 0xFF00) | ((ink >> 16) & 0xFF));
    RecordProperty("contrast", std::to_string(contrast));
    EXPECT_GE(contrast, 4.5) << "the picked friend's name reads at " << contrast << ":1";
}

} // namespace

namespace {

// A talk line keeps its first 210 bytes and never half of a two-byte character.
TEST(HandPhoneTalkLine, IsCutOnACharacter)
{
    const std::string kana = "\x82\xA0"; // one two-byte character
    const struct {
        std::string text;
        size_t kept;
    } kCases[] = {
        {"", 0},
        {std::string(210, 'a'), 210},
        {std::string(211, 'a'), 210},
        {std::string(208, 'a') + kana + "b", 210},
        {std::string(209, 'a') + kana, 209},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(chat::CutOnCharacter(c.text, chat::kTalkLineBytes), c.text.substr(0, c.kept)) << c.text.size();
}

} // namespace
