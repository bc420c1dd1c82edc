// The location card and the jail box on the harness: the title by the server or the
// area, the clock, the server's count, the durations by rank, the confirmation, and a
// staff member jailing the second account, whose answer reaches the server.
#include <algorithm>

#include "PlayerState.h"
#include "SocialFixture.h"
#include "SocialState.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "social/LocationBoxes.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXPopup.h"

namespace socialtest {
namespace {

// Checks the location card and the jail box by setting host fields such as world, room, clock and
// staffRank, then reading the labels, the boxes and the requests the test server received. Each
// fixture builds its dialog after the base SetUp and then calls create() on the application;
// TearDown deletes the dialogs before the base tears down what they were built on. Where an answer
// comes over the connection, the test pumps until it is visible. Bytes packs a number with
// CSSPacket for a scripted answer.
std::vector<BYTE> Bytes(DWORD value)
{
    CSSPacket p(CSSPacket::modeStore);
    p << value;
    return std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize());
}

class LocationTest : public SocialTest {
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is tested here
        // too. TearDown still runs then, and deleting the null box does nothing.
        if (HasFatalFailure()) return;
        box = new FXLoginInfoBox(&h.App(), host);
        h.App().create();
    }
    void TearDown() override
    {
        delete box;
        SocialTest::TearDown();
    }
    FXLoginInfoBox* box = nullptr;
};

TEST_F(LocationTest, TitleByTheServerInARoomAndByTheAreaOutdoors)
{
    // With the harness's starting world and room the title is known locally, and no 10131 is sent.
    box->show();
    EXPECT_EQ(box->Title(), "<Town Square>");
    EXPECT_TRUE(h.Received(10131).empty());
    host.world = 10000;
    host.room = kSquare;
    // The server also tells the count here, as a rule.
    h.Server().AddFirstRule(OneRule(10131, gameserver::Answer::Normal, {}, {{20029, Bytes(7)}}));
    // The lambda is asked for the dialogs when a server call arrives. The location card is the
    // second of the three; the 7 packed in message 20029 can reach its count label only once these
    // handlers are set.
    CSocialServerCalls calls{[&] { return SocialDialogs{nullptr, box, nullptr}; }};
    h.Client().SetServerCallHandlers(&calls);
    box->show();
    EXPECT_EQ(h.Received(10131).at(0).args, (std::vector<std::string>{kSquare}));
    const auto place = gameserver::PlaceOf(h.Server().State(), kSquare);
    ASSERT_TRUE(place);
    EXPECT_EQ(box->Title(), "<" + place->title + ">");
    // The title is right as soon as show returns, but the count arrives later as a message, so it
    // has to be pumped for.
    ASSERT_TRUE(h.PumpUntil([&] { return !box->SecondCountLabel()->getText().empty(); }));
    EXPECT_EQ(box->SecondCountLabel()->getText(), FormatUiStringOrValues(207, {7}));
    // A place the server does not know keeps the old title.
    host.room = "0000000077";
    box->show();
    EXPECT_EQ(box->Title(), "<" + place->title + ">");
}

TEST_F(LocationTest, DrawsTheTitleCentredOnItsBand)
{
    box->show();
    const std::vector<std::string> drawn = h.Drawn(box);
    auto has = [&](const std::string& line) { return std::find(drawn.begin(), drawn.end(), line) != drawn.end(); };
    EXPECT_TRUE(has("fore(FF84B28C)"));
    // The two fills must meet without a gap: the first starts at 10 and is 18 high, and 10 + 18 =
    // 28 is where the second starts.
    EXPECT_TRUE(has("fill(5,10,215,18)"));
    EXPECT_TRUE(has("fill(5,28,215,93)"));
    // The first text in the drawing log is taken for the title, so other text drawn before it
    // would break this test.
    const auto title =
        std::find_if(drawn.begin(), drawn.end(), [](const std::string& l) { return l.rfind("text(", 0) == 0; });
    ASSERT_NE(title, drawn.end());
    EXPECT_NE(title->find("<Town Square>"), std::string::npos) << *title;
    // The 23 lines of the bottom band.
    EXPECT_EQ(
        std::count_if(drawn.begin(), drawn.end(), [](const std::string& l) { return l.rfind("line(5,1", 0) == 0; }),
        23);
}

TEST_F(LocationTest, TheClockByTheHour)
{
    box->show();
    host.clock[3] = 12;
    host.clock[4] = 30;
    h.Pump();
    // At hour 12 string 209 gets five values, the last two being the hour and minute set above.
    EXPECT_EQ(box->ClockLabel()->getText(), FormatUiStringOrValues(209, {26, 12, 15, 12, 30}));
    host.clock[3] = 13;
    host.clock[4] = 5;
    h.Pump();
    // At hour 13 another string, 208, gets the single value 13 - 12 = 1; the minute is not passed.
    EXPECT_EQ(box->ClockLabel()->getText(), FormatUiStringOrValues(208, {1}));
    // A hidden box does not follow the clock: the hour changes to 0, yet the label keeps the text
    // from hour 13.
    box->hide();
    host.clock[3] = 0;
    h.Pump();
    EXPECT_EQ(box->ClockLabel()->getText(), FormatUiStringOrValues(208, {1}));
}

class JailTest : public SocialTest {
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        if (HasFatalFailure()) return;
        // Rank 3 gives the day list four items, enough for the test below that picks index 2.
        host.staffRank = 3;
        jail = new FXGoToJailBox(&h.App(), host, FXDialogSkin{});
        h.App().create();
    }
    void TearDown() override
    {
        delete jail;
        delete friendJail;
        SocialTest::TearDown();
    }
    FXGoToJailBox* jail = nullptr;
    FXGoToJailBox* friendJail = nullptr;
};

TEST_F(JailTest, DurationsByStaffRank)
{
    for (auto [rank, days] : {std::pair{0, 1}, {1, 2}, {3, 4}, {5, 6}}) {
        host.staffRank = rank;
        // The same box is refilled for each rank. The exact counts hold only if the old items are
        // removed first, and the selection must return to the first item.
        jail->FillDurations();
        EXPECT_EQ(jail->DaysCombo()->getNumItems(), days) << rank;
        EXPECT_EQ(jail->DaysCombo()->getCurrentItem(), 0);
    }
    // This reads the list left by the last pass, rank 5, whose sixth item is 10 days.
    EXPECT_EQ(jail->DaysCombo()->getList()->getItemText(5), FormatUiStringOrValues(250, {"10"}));
    EXPECT_EQ(jail->HoursCombo()->getNumItems(), 6);
    // The hours list starts on index 1, not on the zero-hours item at index 0, so confirming
    // without a choice asks for a real sentence.
    EXPECT_EQ(jail->HoursCombo()->getCurrentItem(), 1);
    EXPECT_EQ(jail->HoursCombo()->getList()->getItemText(5), FormatUiStringOrValues(249, {"16"}));
}

TEST_F(JailTest, TheZeroHoursItemOnlyHidesTheBox)
{
    jail->SetTarget("friend", "Friendly");
    jail->show();
    std::string drawn;
    for (const std::string& l : h.DrawnTree(jail)) drawn += l + "\n";
    EXPECT_EQ(jail->Heading()->getText(), FormatUiStringOrValues(113, {"Friendly"}));
    EXPECT_NE(drawn.find(FormatUiStringOrValues(113, {"Friendly"})), std::string::npos) << drawn;
    ASSERT_TRUE(h.Choose(jail->HoursCombo(), 0));
    ASSERT_TRUE(h.Click(jail, FXGoToJailBox::ID_CONFIRM));
    h.Pump();
    EXPECT_FALSE(jail->shown());
    EXPECT_TRUE(OpenMessageBoxes().empty());
}

TEST_F(JailTest, AStaffMemberJailsTheFriendAndTheAnswerReachesTheServer)
{
    StartFriend();
    if (HasFatalFailure()) return;
    friendJail = new FXGoToJailBox(&h.App(), friendHost, FXDialogSkin{});
    // The friend's box was made after the fixture's create(), so create() is called again for it.
    h.App().create();
    // The second client hands its server calls to the friend's own jail box, the third of the
    // three dialogs.
    CSocialServerCalls theirs{[&] { return SocialDialogs{nullptr, nullptr, friendJail}; }};
    second->SetServerCallHandlers(&theirs);

    jail->SetTarget("friend", "Friendly");
    jail->show();
    ASSERT_TRUE(h.Choose(jail->DaysCombo(), 2));  // "3" days
    ASSERT_TRUE(h.Choose(jail->HoursCombo(), 3)); // "4" hours
    ASSERT_TRUE(h.Click(jail, FXGoToJailBox::ID_CONFIRM));
    h.Pump();
    EXPECT_FALSE(jail->shown());
    EXPECT_EQ(NewestBoxText(), FormatUiStringOrValues(114, {"Friendly", 3, 4}));
    Answer(1);
    // The report page first, then the request.
    ASSERT_TRUE(Until([&] { return !h.Received(10275).empty(); }));
    EXPECT_EQ(host.log, (std::vector<std::string>{"url http://127.0.0.1/report"}));
    // The server gets one total in hours: 3 days and 4 hours make 3 * 24 + 4 = 76.
    EXPECT_EQ(h.Received(10275)[0].args, (std::vector<std::string>{"friend", "0010117001", "{}", "1", "76"}));
    // The friend is asked, says yes, and the server keeps the answer.
    ASSERT_TRUE(Until([&] { return NewestBoxText() == FormatUiStringOrValues(44, {"Player"}); }));
    Answer(1);
    // The wait is for the answer, not just for the request, which the server can hold before the
    // friend has replied.
    ASSERT_TRUE(Until([&] {
        const auto r = gameserver::JailRequestsOf(h.Server().State(), "friend");
        return r.size() == 1 && r[0].answer == 1;
    }));
    const auto r = gameserver::JailRequestsOf(h.Server().State(), "friend");
    EXPECT_EQ(r[0].staff, "player");
    EXPECT_EQ(r[0].hours, 76);
    EXPECT_EQ(r[0].room, "0010117001");
}

TEST_F(JailTest, NoOnTheConfirmationSendsNothing)
{
    jail->SetTarget("friend", "Friendly");
    jail->show();
    ASSERT_TRUE(h.Click(jail, FXGoToJailBox::ID_CONFIRM));
    h.Pump();
    Answer(2);
    // Several passes give a wrongly sent request time to arrive before its absence is checked.
    h.Pump(3);
    EXPECT_TRUE(h.Received(10275).empty());
    EXPECT_TRUE(host.log.empty());
}

} // namespace
} // namespace socialtest
