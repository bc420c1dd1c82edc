// The board and the hand phone's messages against the stand-in server, in one process
// (the dialog harness): the calls go over the client's real connection.
#include <gtest/gtest.h>

#include "DialogHarness.h"
#include "TempAppFolders.h"
#include "chat/FXOfficialBBDialog.h"
#include "chat/HandPhoneCalls.h"
#include "chat/HandPhoneMessages.h"
#include "chat/MemoBox.h"
#include "core/RHMClient.h"
#include "gameserver/HandPhoneDesk.h"

namespace {

// Passes the board's article requests on to the proxy with the harness's client, so each page turn
// in the test is a call the server receives and records. The client is borrowed and must outlive
// this object.
class ServerBoard : public chat::IOfficialBBCalls {
public:
    explicit ServerBoard(CRHMClient& client) : m_client(&client) {}
    bool GetArticle(int number, chat::OfficialArticle& out) override
    {
        return chat::ProxyGetOfficialArticle(*m_client, number, out);
    }

private:
    CRHMClient* m_client;
};

// Keeps the text of each error box; an empty list at the end of a test means that no failure was
// reported.
class Boxes : public chat::IHandPhoneNotices {
public:
    void ErrorBox(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

dialogtest::HarnessOptions Board()
{
    dialogtest::HarnessOptions o;
    // The lambda returns nothing because ASSERT_TRUE leaves the function with a plain return,
    // which would not compile in one that returns a value.
    o.server = [](gameserver::Options& s) {
        std::string error;
        // The underscore in a body word comes out as a space: Body_twelve is shown as "Body
        // twelve".
        for (const char* line : {"account amy pw", "article 11 2026-01-02 Eleventh Body_eleven",
                                 "article 12 2026-05-06 Twelfth Body_twelve"})
            ASSERT_TRUE(gameserver::ReadConfigLine(line, s, error)) << error;
    };
    return o;
}

TEST(PhoneOnTheServer, TheBoardStepsThroughTheServersArticles)
{
    dialogtest::DialogHarness h(Board());
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    // The board starts from this number, which is shared beyond the dialog. The test therefore
    // sets it back to -1 at its end.
    chat::SetLatestOfficialArticle(12);
    ServerBoard calls(h.Client());
    auto* board = new FXOfficialBBDialog(&h.App(), calls);
    h.App().create();
    board->show();
    board->ShowArticle();
    EXPECT_EQ(board->GetDateText(), "[2026-05-06]");
    EXPECT_EQ(board->GetTitleText(), "Twelfth");
    EXPECT_EQ(board->GetBodyText(), "Body twelve");
    EXPECT_TRUE(h.Click(board, FXOfficialBBDialog::ID_PREV));
    EXPECT_EQ(board->GetShownArticle(), 11);
    // There is no article 10: 11 stays.
    EXPECT_TRUE(h.Click(board, FXOfficialBBDialog::ID_PREV));
    EXPECT_EQ(board->GetShownArticle(), 11);
    EXPECT_EQ(board->GetTitleText(), "Eleventh");
    std::vector<std::string> asked;
    // The first argument of call 10123 is the article number. The request for 10 is recorded
    // although it finds nothing, which proves that the second click did ask the server.
    for (const auto& call : h.Received(10123)) asked.push_back(call.args.at(0));
    EXPECT_EQ(asked, (std::vector<std::string>{"12", "11", "10"}));
    chat::SetLatestOfficialArticle(-1);
}

TEST(PhoneOnTheServer, ALeftMessageIsListedOpenedOnceAndKeptInTheUsersFile)
{
    TempAppFolders folders;
    dialogtest::DialogHarness h(Board());
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    // Left directly at the server's desk before the list loads, so Load has to fetch it over the
    // connection.
    h.Server().Phone().LeaveMessage("amy", "player", "call me back");

    chat::ProxyHandPhoneCalls calls(h.Client());
    Boxes boxes;
    chat::HandPhoneMessageList list(calls, boxes);
    const auto folder = chat::UserHistoryFolder("player");
    list.Load(folder);
    ASSERT_EQ(list.ShownRows().size(), 1u);
    EXPECT_TRUE(list.ShownRows()[0].unread);
    EXPECT_EQ(list.ShownRows()[0].text, "call me back");
    std::string text;
    ASSERT_TRUE(list.Open(0, text));
    // The second opening must succeed as well, yet the server is expected to hear of the message
    // in a single 10249 call.
    ASSERT_TRUE(list.Open(0, text));
    EXPECT_EQ(text.substr(0, 4), "amy\n");
    ASSERT_TRUE(h.PumpUntil([&] { return h.Received(10249).size() == 1; }));
    const int id = list.ShownRows()[0].id;
    EXPECT_EQ(h.Received(10249).at(0).args, (std::vector<std::string>{std::to_string(id)}));
    EXPECT_TRUE(boxes.shown.empty());

    ASSERT_TRUE(list.Save(folder));
    // Read back from the folder by a separate function, so the check covers what Save wrote and
    // not what the list still holds in memory.
    const auto stored = chat::LoadPhoneMessageFile(folder);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, id);
    EXPECT_EQ(stored[0].sender, "amy");
    EXPECT_EQ(stored[0].text, "call me back");
    EXPECT_FALSE(std::filesystem::exists(h.Installation() / "handphonemsg"));
}

} // namespace
