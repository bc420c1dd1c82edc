// The hand phone's friend tree and friend list over recording fakes of the server
// calls and of the boxes; rows are 14 pixels high (the toolkit's 12-pixel font).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Recorder.h"
#include "chat/FXFriendTreeList.h"
#include "chat/HandPhoneFriends.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXTopWindow.h"

using namespace chat;

namespace {

CFriendGroup Group(int id, const std::string& name, std::vector<CFriendEntry> friends)
{
    CFriendGroup g;
    g.groupId = id;
    g.name = CString(name);
    g.friends = std::move(friends);
    return g;
}

// Without a state the friend counts as logged off, so a test names a state only for a friend who
// is to be on line.
CFriendEntry Friend(const std::string& id, const std::string& nick, const std::string& state = kLoggedOffState)
{
    return CFriendEntry{CString(id), CString(nick), CString(state)};
}

// Plays both the server calls and the boxes, so one log shows a call and the message that follows
// it in their real order. A test steers it with works, result and groups.
class FakeFriendCalls : public IHandPhoneFriendCalls, public IHandPhoneFriendHost {
public:
    bool MoveFriendToGroup(int groupId, const std::string& friendId, DWORD& r) override
    {
        return Put("move " + std::to_string(groupId) + " " + friendId, r);
    }
    bool GetHandPhoneData(std::vector<CFriendGroup>& g) override
    {
        log.push_back("load");
        // A failed load leaves the caller's list as it was passed in.
        if (works) g = groups;
        return works;
    }
    bool AddFriendGroup(const std::string& name, int& id, DWORD& r) override
    {
        // The id is filled in even when the call fails or is refused, so a caller has to look at
        // the outcome before using it.
        id = 77;
        return Put("add " + name, r);
    }
    bool RenameFriendGroup(int id, const std::string& name, DWORD& r) override
    {
        return Put("rename " + std::to_string(id) + " " + name, r);
    }
    bool DeleteFriendGroup(int id, DWORD& r) override { return Put("delete group " + std::to_string(id), r); }
    bool DeleteFriend(const std::string& id, DWORD& r) override { return Put("delete friend " + id, r); }
    bool RequestInsertingFriendList(SSMACHINEID t) override
    {
        // Machine ids are logged in decimal: 0x1002 appears as 4098.
        log.push_back("request " + std::to_string(static_cast<DWORD>(t)));
        return works;
    }
    bool ResponseInsertingFriendList(SSMACHINEID r, bool yes) override
    {
        log.push_back("response " + std::to_string(static_cast<DWORD>(r)) + (yes ? " yes" : " no"));
        return works;
    }
    void ErrorBox(const std::string& text) override { log.push_back("error " + text); }
    void MessageBox(const std::string& text) override { log.push_back("box " + text); }
    void HistoryLine(const std::string& text) override { log.push_back("history " + text); }
    std::string UiString(int n) override
    {
        // Entries that begin with a space follow a nickname, as in "Eve asks you."; 284 has the
        // name put in at %s. A number not listed here gives an empty string.
        static const std::map<int, std::string> kStrings = {{963, "Friends"},    {964, "Already a friend."},
                                                            {967, " asks you."}, {968, " is your friend."},
                                                            {969, " said no."},  {284, "%s is on line."}};
        const auto it = kStrings.find(n);
        return it == kStrings.end() ? std::string() : it->second;
    }
    void AskFriendship(const std::string& text, SSMACHINEID r) override
    {
        log.push_back("ask " + text + " " + std::to_string(static_cast<DWORD>(r)));
    }

    bool Put(const std::string& call, DWORD& r)
    {
        log.push_back(call);
        // A call can go wrong in two ways: works set to false means it did not get through, and a
        // result other than zero means the server refused. The result is written in both cases.
        r = result;
        return works;
    }
    std::vector<CFriendGroup> groups;
    bool works = true;
    DWORD result = 0;
    std::vector<std::string> log;
};

class FriendListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec::InstallRecordingTable();
        // The first group bears the text of string 963, and the tests expect it to be the default
        // group. Bobby's state is not the logged-off one, so his row starts in the on-line colour.
        calls.groups = {Group(1, "Friends", {Friend("bob", "Bobby", "1010100001"), Friend("cy", "Cy")}),
                        Group(2, "Work", {Friend("dee", "Dee")}), Group(3, "Empty", {})};
        window = new FXDialogBox(&app, "phone", 0, 0, 0, 200, 200);
        tree = new FXFriendTreeList(window, nullptr, 60, FXFriendTreeList::kOptions | LAYOUT_EXPLICIT, 0, 0,
                                    FXFriendTreeList::kWidth, FXFriendTreeList::kHeight);
        app.create();
        // Building the friend list also gives the tree the calls it needs to move a dropped
        // friend; one test takes them away again.
        friends = std::make_unique<HandPhoneFriends>(*tree, calls, calls);
        friends->Load();
        // Rows get their positions here, which the tests that read coordinates or drop at a point
        // depend on.
        tree->layout();
        // Forgets the "load" entry, so each test's log starts with its own first action.
        calls.log.clear();
    }
    // Group name: friend texts, in tree order.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (FXTreeItem* g = tree->getFirstItem(); g; g = g->getNext()) {
            // A group without friends gives just its name and a colon, such as "Empty:".
            std::string row = g->getText() + ":";
            for (FXTreeItem* f = g->getFirst(); f; f = f->getNext()) row += " " + f->getText();
            rows.push_back(row);
        }
        return rows;
    }
    FXTreeItem* Row(const std::string& text) const
    {
        // getBelow goes down the tree row by row, through friends as well as groups. The match is
        // on the shown text, so a renamed row is found only under its new name, and a text that is
        // not there gives null.
        for (FXTreeItem* it = tree->getFirstItem(); it; it = it->getBelow())
            if (it->getText() == text) return it;
        return nullptr;
    }

    FXApp app{"", "Default"};
    FXDialogBox* window = nullptr;
    FXFriendTreeList* tree = nullptr;
    FakeFriendCalls calls;
    // Declared last and so destroyed first, while the calls and the tree it was built on still
    // exist.
    std::unique_ptr<HandPhoneFriends> friends;
};

} // namespace

TEST(FriendNicknames, LongOnesAreCutToSixteenBytesOnACharacter)
{
    // Fifteen letters and one two-byte character make 17 bytes. A cut at 16 would split the
    // character, so 15 bytes are kept and ".." follows.
    std::string dbcs(15, 'a');
    dbcs.append("\xB0\xA1");
    const struct {
        std::string nick, shown;
    } cases[] = {
        {std::string(16, 'n'), std::string(16, 'n')},
        {std::string(17, 'n'), std::string(16, 'n').append("..")},
        {dbcs, std::string(15, 'a').append("..")},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortNickname(c.nick), c.shown) << c.nick;
}

TEST_F(FriendListTest, ALoadReplacesEveryRowWithColoursAndTheDefaultGroup)
{
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Friends: Bobby Cy", "Work: Dee", "Empty:"}));
    EXPECT_EQ(friends->DefaultGroup(), Row("Friends"));
    EXPECT_EQ(FXFriendTreeList::GroupIdOf(Row("Work")), 2);
    // AccountOf returns a pointer and gives null for a group row, so it also tells the two kinds
    // of row apart.
    EXPECT_EQ(*FXFriendTreeList::AccountOf(Row("Bobby")), "bob");
    EXPECT_EQ(FXFriendTreeList::AccountOf(Row("Work")), nullptr);
    EXPECT_EQ(Row("Bobby")->getTextColor(), kOnLineColour);
    // A friend loaded as logged off gets no colour of its own and is drawn in the tree's.
    EXPECT_FALSE(Row("Cy")->hasTextColor());
    EXPECT_EQ(Row("Work")->getTextColor(), kGroupColour);
    EXPECT_TRUE(Row("Work")->isDropAllowed());
    EXPECT_TRUE(Row("Dee")->isDraggable());

    // A log-on report's colour goes with the next load.
    friends->OnFriendOnline("cy", false, true);
    calls.groups = {Group(4, "Other", {Friend("cy", "Cy")})};
    friends->Load();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Other: Cy"}));
    EXPECT_FALSE(Row("Cy")->hasTextColor());
    // No group is called "Friends" after this load, so there is no default group, and the pointer
    // to the old row must not linger.
    EXPECT_EQ(friends->DefaultGroup(), nullptr);
    // A failed load leaves the tree and says so.
    calls.works = false;
    friends->Load();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Other: Cy"}));
    EXPECT_EQ(calls.log.back(), "error Error: HP_GetHandPhoneData");
}

TEST_F(FriendListTest, EditsChangeTheTreeOnlyOnResultZeroAndNeverTheDefaultGroup)
{
    // The default group: nothing is asked.
    EXPECT_FALSE(friends->RenameGroup(Row("Friends"), "Pals"));
    EXPECT_FALSE(friends->DeleteGroup(Row("Friends")));
    EXPECT_FALSE(friends->RenameGroup(Row("Dee"), "x")); // not a group row
    EXPECT_FALSE(friends->DeleteFriend(Row("Work")));    // not a friend row
    // An empty log shows that the four edits were turned down before the server was asked.
    EXPECT_TRUE(calls.log.empty());

    // First a call that does not get through, with result 0, then one that does but is refused
    // with 3. Neither may change the tree, so the same rows are expected after both rounds.
    for (const auto& [works, result] : {std::pair{false, DWORD{0}}, std::pair{true, DWORD{3}}}) {
        calls.works = works;
        calls.result = result;
        EXPECT_FALSE(friends->AddGroup("New"));
        EXPECT_FALSE(friends->RenameGroup(Row("Work"), "Job"));
        EXPECT_FALSE(friends->DeleteGroup(Row("Empty")));
        EXPECT_FALSE(friends->DeleteFriend(Row("Dee")));
        EXPECT_EQ(Rows(), (std::vector<std::string>{"Friends: Bobby Cy", "Work: Dee", "Empty:"}));
    }
    calls.works = true;
    calls.result = 0;
    // Drops what the failing rounds logged, so the list below holds the accepted edits alone.
    calls.log.clear();
    EXPECT_TRUE(friends->AddGroup("New"));
    EXPECT_TRUE(friends->RenameGroup(Row("Work"), "Job"));
    EXPECT_TRUE(friends->DeleteGroup(Row("Empty")));
    EXPECT_TRUE(friends->DeleteFriend(Row("Cy")));
    EXPECT_FALSE(friends->AddGroup(""));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Friends: Bobby", "Job: Dee", "New:"}));
    // The new row carries the id that the server call handed back, so later edits can name the
    // group.
    EXPECT_EQ(FXFriendTreeList::GroupIdOf(Row("New")), 77);
    // Groups go to the server by id and friends by account, not by the text of the row. There is
    // no fifth entry: an empty group name is refused without a call.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"add New", "rename 2 Job", "delete group 3", "delete friend cy"}));
}

TEST_F(FriendListTest, FriendshipIsAskedAndAnsweredBothWays)
{
    const SSMACHINEID kOther = static_cast<SSMACHINEID>(0x1002);
    // With no nickname to ask about the answer is false, the same as for someone already in the
    // list.
    EXPECT_FALSE(friends->IsNotFriend(std::nullopt));
    EXPECT_FALSE(friends->IsNotFriend("Dee"));
    EXPECT_TRUE(friends->IsNotFriend("Eve"));
    friends->RequestFriend("Dee", kOther);
    friends->RequestFriend("Eve", SSMACHINEID::None);
    // A nickname longer than a row holds is never found among the rows: the request goes.
    friends->RequestFriend(std::string(20, 'L'), kOther);
    calls.works = false;
    // The request is logged although it fails, and the error box comes after it. That is why
    // "request 4098" stands twice in the expected list.
    friends->RequestFriend("Eve", kOther);
    friends->AnswerFriendRequest(kOther, true);
    calls.works = true;
    friends->OnFriendRequest(kOther, "Eve");
    friends->AnswerFriendRequest(kOther, false);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"box Already a friend.", "error ssmTarget == NULL", "request 4098",
                                                   "request 4098", "error Error: HP_RequestInsertingFriendList",
                                                   "response 4098 yes", "error Error: HP_ResponseInsertingFriendList",
                                                   "ask Eve asks you. 4098", "response 4098 no"}));
    calls.log.clear();

    // An accepted friend is added at the end of the default group with no further call to the
    // server.
    friends->OnFriendResponse("eve", "Eve", true);
    // A refusal adds no row. The box shows all 18 letters, although a row would cut the name to 16
    // and "..".
    friends->OnFriendResponse("", std::string(18, 'Z'), false);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Friends: Bobby Cy Eve", "Work: Dee", "Empty:"}));
    EXPECT_EQ(*FXFriendTreeList::AccountOf(Row("Eve")), "eve");
    EXPECT_EQ(calls.log,
              (std::vector<std::string>{"box Eve is your friend.", "box " + std::string(18, 'Z') + " said no."}));
}

TEST_F(FriendListTest, LogOnsColourTheRowAndAnnounceOnlyWhenAskedAndAllowed)
{
    // The colour changes even when nothing is announced. A history line needs both flags true, so
    // of the four reports here only the third writes one; the fourth has them too but names an
    // unknown account.
    friends->OnFriendOnline("dee", true, false);
    EXPECT_EQ(Row("Dee")->getTextColor(), kOnLineColour);
    friends->OnFriendOnline("dee", false, true);
    friends->OnFriendOnline("dee", true, true);
    friends->OnFriendOnline("nobody", true, true);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"history Dee is on line."}));
    friends->OnFriendOffline("bob");
    // A friend reported gone gets the logged-off colour explicitly, unlike one loaded as logged
    // off, who has no colour of its own.
    EXPECT_EQ(Row("Bobby")->getTextColor(), kLoggedOffColour);
}

TEST_F(FriendListTest, RowsLieOneEvenHeightApartAndAreHitWithinTheirIndent)
{
    EXPECT_EQ(tree->friendRowHeight(), 14);
    tree->setMinRowHeight(17);
    // Row heights are rounded up to an even number, so a minimum of 17 gives 18.
    EXPECT_EQ(tree->friendRowHeight(), 18);
    tree->setMinRowHeight(0);
    tree->layout();
    // Root boxes: groups one indent (12) in, friends two.
    EXPECT_EQ(Row("Friends")->getX(), 12);
    EXPECT_EQ(Row("Bobby")->getX(), 24);
    // Friends, Bobby and Cy lie above Work, at 0, 14 and 28, so Work starts at 42.
    EXPECT_EQ(Row("Work")->getY(), 3 * 14);
    // A row covers 14 pixels: Bobby's runs from y = 14 to 27, and 28 already belongs to Cy. A
    // friend's row is hit from x = 12, one indent before its box at 24, and misses at 11. Empty is
    // the sixth row, from 70 to 83, so 84 lies below the last one.
    const struct {
        FXint x, y;
        const char* row;
    } hits[] = {{0, 0, "Friends"}, {12, 14, "Bobby"},     {11, 14, nullptr},    {100, 27, "Bobby"},
                {100, 28, "Cy"},   {50, 5 * 14, "Empty"}, {50, 6 * 14, nullptr}};
    for (const auto& h : hits) {
        FXTreeItem* got = tree->getItemAt(h.x, h.y);
        EXPECT_EQ(got ? got->getText() : std::string("none"), h.row ? h.row : "none") << h.x << "," << h.y;
    }
}

// A tree no friend list has handed its calls stops at the drop, naming them, instead of
// leaving the friend where it was without a word.
TEST_F(FriendListTest, ADropOnATreeWithoutItsCallsStopsTheProgram)
{
    tree->setMoveCalls(nullptr);
    // The drop runs in a child process, so the stop does not end the test run. The expected
    // message is a regular expression, which is why its brackets are escaped.
    EXPECT_DEATH(tree->DropFriend(Row("Cy"), 50, 3 * 14), "the friend tree's move calls \\(setMoveCalls\\)");
}

TEST_F(FriendListTest, ADroppedFriendMovesOnlyWhenTheServerAgrees)
{
    // On a group row; on a friend's row (that friend's group); on empty space.
    ASSERT_TRUE(tree->DropFriend(Row("Cy"), 50, 3 * 14));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Friends: Bobby", "Work: Dee Cy", "Empty:"}));
    // The moved row must still be draggable and keep its account, or the friend could not be moved
    // a second time.
    EXPECT_TRUE(tree->GetMovedRow()->isDraggable());
    EXPECT_EQ(*FXFriendTreeList::AccountOf(tree->GetMovedRow()), "cy");
    // At y = 14 lies Bobby, so Dee goes to Bobby's group, which is group 1.
    ASSERT_TRUE(tree->DropFriend(Row("Dee"), 50, 14));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Friends: Bobby Dee", "Work: Cy", "Empty:"}));
    // Six rows end at y = 84, so 280 is empty space: the drop returns false and no call is made.
    EXPECT_FALSE(tree->DropFriend(Row("Cy"), 50, 20 * 14));
    calls.result = 1;
    // The last pixel of the Empty row, at 6 * 14 - 1 = 83. The drop returns true because it landed
    // on a group, yet result 1 keeps Cy where it was: true does not mean moved.
    ASSERT_TRUE(tree->DropFriend(Row("Cy"), 50, 6 * 14 - 1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Friends: Bobby Dee", "Work: Cy", "Empty:"}));
    // The group that is the current row: a warning, nothing asked.
    tree->setCurrentItem(Row("Empty"));
    ASSERT_TRUE(tree->DropFriend(Row("Cy"), 50, 5 * 14));
    // Three entries for five drops: the one on empty space and the one on the current row never
    // reached the server, while the refused one did.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"move 2 cy", "move 1 dee", "move 3 cy"}));
}
