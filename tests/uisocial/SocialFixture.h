// The social dialogs on the dialog harness: its client logged on as "player" and
// standing in Town Square, a recording host that hands the dialogs that client, and
// on demand a second account ("friend") logged on through its own client core on the
// same stand-in server, with its own host and its own server-call handlers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "NetCoreSupport.h"
#include "app/LogonProcedure.h"
#include "app/Startup.h"
#include "core/LogonLink.h"
#include "core/RHMClient.h"
#include "social/SocialHost.h"
#include "social/SocialServerCalls.h"
#include "widgets/FXTarvoMessageBox.h"

namespace socialtest {

// Both clients warp here. The staff and environment lines in SocialServerLines write the same
// digits out by hand, so a change to one must be made to the others.
inline constexpr const char* kSquare = "1010100001";

// Answers the dialogs from public fields that a test sets beforehand, and records what they do as
// text. Sounds, web panels, addresses and the like share one log in call order, so a test can
// compare the whole vector; chat lines go to history instead.
class FakeSocialHost : public ISocialHost {
public:
    CRHMClient& Client() override
    {
        // The method returns a reference and so cannot hand back null; a test that forgot to set
        // client gets an exception with a message.
        if (!client) throw std::logic_error("the social host was given no client");
        return *client;
    }
    std::string UserName() override { return me ? me->name : std::string(); }
    bool LocalAvatar(SocialAvatar& avatar) override
    {
        if (!me) return false;
        avatar = *me;
        return true;
    }
    bool FindAvatar(SSMACHINEID machine, SocialAvatar& avatar) override
    {
        // Looks up with find because operator[] would add an empty avatar for an unknown machine.
        // On a miss the caller's avatar stays as it was.
        const auto it = others.find(machine);
        if (it == others.end()) return false;
        avatar = it->second;
        return true;
    }
    bool OwnProfile(ProfileValues& values) override
    {
        if (!profile) return false;
        values = *profile;
        return true;
    }
    int StaffRank() override { return staffRank; }
    int SpecialDressCount() override { return specialDress; }
    std::string FlowerName(int row) override { return "Flower" + std::to_string(row); }
    bool IsNotFriend() override { return notFriend; }
    long RequestFriend() override
    {
        log.push_back("friend request");
        return 1;
    }
    void HistoryLine(const std::string& text) override { history.push_back(text); }
    void LaunchWebPanel(int page, const std::vector<std::string>& texts) override
    {
        // Each text follows a space, so page 3 with "a" and "b" is logged as "web 3 a b".
        std::string line = "web " + std::to_string(page);
        for (const std::string& t : texts) line += " " + t;
        log.push_back(line);
    }
    void OpenUrl(const std::string& address) override { log.push_back("url " + address); }
    // Nothing in this class advances now: cool-downs run by the values a test assigns, as
    // SkillBoxTest's Give does.
    float TickSeconds() override { return now; }
    void PlaySound(int id) override { log.push_back("sound " + std::to_string(id)); }
    bool SelectedTarget(SocialAvatar& target, bool& avatar) override
    {
        // With nothing selected neither output is written. A selection that is no avatar still
        // returns true and is told apart by the flag.
        if (!selected) return false;
        target = *selected;
        avatar = selectedIsAvatar;
        return true;
    }
    void GameClock(int& y, int& mo, int& d, int& h, int& mi) override
    {
        y = clock[0];
        mo = clock[1];
        d = clock[2];
        h = clock[3];
        mi = clock[4];
    }
    int WorldNumber() override { return world; }
    std::string AreaName() override { return area; }
    std::string RoomCode() override { return room; }
    std::string ReportPage() override { return reportPage; }
    // The argument is ignored, so a test must choose a pick that lies in the range its caller
    // expects.
    int Random(int) override { return pick; }
    void ShowQuitDialog() override { log.push_back("quit dialog"); }
    void ShowTravelPage(const std::string& page) override { log.push_back("travel " + page); }

    // Not owned. SetUp points it at the harness's client and StartFriend points friendHost's at
    // second, so it must not be used once that client is destroyed.
    CRHMClient* client = nullptr;
    // While empty, UserName gives "" and LocalAvatar returns false.
    std::optional<SocialAvatar> me;
    std::map<SSMACHINEID, SocialAvatar> others;
    std::optional<ProfileValues> profile;
    int staffRank = 0;
    int specialDress = 0;
    bool notFriend = true;
    float now = 100;
    std::optional<SocialAvatar> selected;
    bool selectedIsAvatar = true;
    // Year, month, day, hour and minute, in the order GameClock hands them out: 15 December 2026,
    // 9:05.
    int clock[5] = {2026, 12, 15, 9, 5};
    int world = 0;
    std::string area = "Town Square";
    std::string room = "0000000000";
    std::string reportPage = "http://127.0.0.1/report";
    int pick = 0;
    std::vector<std::string> log, history;
};

// A rule of the stand-in server for the next call of an id.
inline gameserver::Rule OneRule(DWORD id, gameserver::Answer answer, std::vector<BYTE> results = {},
                                std::vector<gameserver::ServerCall> after = {})
{
    gameserver::Rule r;
    r.id = id;
    // The rule serves one call, so a test that loops over several results adds a new one on each
    // pass.
    r.times = 1;
    r.answer = answer;
    r.results = std::move(results);
    r.after = std::move(after);
    return r;
}

// The server lines every social test starts from.
inline void SocialServerLines(gameserver::Options& o)
{
    std::string error;
    // The skills list is read by index: skill 1 has 3 uses, skill 2 has 2 and skill 9 has 1, the
    // counts SkillBoxTest also gives its box. The jail test relies on grade=3 for the player and
    // on the friend having no staff line. A line that fails to parse is reported and the rest are
    // still read.
    for (const char* line :
         {"account friend pw level=25", "appearance player nick=Player skills=0,3,2,0,0,0,0,0,0,1,0,0",
          "appearance friend nick=Friendly",
          "profile friend role=Gardener points=300,150,0,100000 lover=77 friend=1234 ratio=42.5 mate=Anna "
          "houses=Sea_view/Hill_top/",
          "staff 1010100001 player grade=3", "environment 1010100001 world=0 title=Town_Square"})
        EXPECT_TRUE(gameserver::ReadConfigLine(line, o, error)) << line << ": " << error;
}

// The harness is built and logged on in the constructor; SetUp then warps its client and fills
// host. The second account costs a logon of its own, so tests that need it call StartFriend. A
// failed ASSERT leaves just the function it stands in, so callers check HasFatalFailure after
// SetUp and StartFriend before going on.
class SocialTest : public ::testing::Test {
protected:
    // Options has to be static because it runs while h is still being constructed.
    explicit SocialTest(bool renderer = false) : h(Options(renderer)) {}
    static dialogtest::HarnessOptions Options(bool renderer)
    {
        dialogtest::HarnessOptions o;
        o.renderer = renderer;
        o.server = [](gameserver::Options& options) { SocialServerLines(options); };
        return o;
    }
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        ASSERT_EQ(h.Client().WarpIntoAnotherPortal(0, kSquare, CString("")), 0);
        host.client = &h.Client();
        host.me = SocialAvatar{Me(), true, "player", "Player", 0, 0};
    }
    void TearDown() override
    {
        // Handlers are removed from both clients before boxes and the second client go, so no
        // server call reaches a handler during the teardown.
        h.Client().SetServerCallHandlers(nullptr);
        if (second) second->SetServerCallHandlers(nullptr);
        DeleteAllMessageBoxes();
        ResetMessageBoxPictures();
        second.reset();
    }

    SSMACHINEID Me() { return h.Server().MachineOf("player"); }
    SSMACHINEID Friend() { return h.Server().MachineOf("friend"); }

    // The second account through its own client core, standing in Town Square too.
    void StartFriend()
    {
        second = std::make_unique<CRHMClient>();
        // Both clients run on the harness's clock, so time passes equally for them.
        second->SetClock(&h.Clock());
        second->SetNeighbours(&neighbours);
        second->Stage().SetNotices(&stageNotices);
        const StartupSettingsRecord saved = StartupSettings;
        StartupSettings.serverAddress = h.Server().Address().c_str();
        StartupSettings.serverPort = static_cast<LONG>(h.Server().Port());
        CClientLogonLink link(*second);
        CLogonProcedure logon(link);
        LOGONRECORD record;
        ASSERT_EQ(logon.DoLogon("friend", "pw", record), LogonOutcome::loggedOn);
        StartupSettings = saved;
        second->m_userName = record.userId;
        ASSERT_EQ(second->WarpIntoAnotherPortal(0, kSquare, CString("")), 0);
        friendHost.client = second.get();
        friendHost.me = SocialAvatar{Friend(), true, "friend", "Friendly", 0, 0};
        // Each host holds its own avatar in me, with the flag true, and the other player in
        // others, with the flag false. The key is the friend's machine, so this entry is made
        // after the logon.
        host.others[Friend()] = SocialAvatar{Friend(), false, "friend", "Friendly", 0, 0};
        friendHost.others[Me()] = SocialAvatar{Me(), false, "player", "Player", 0, 0};
    }
    // Both clients' passes until done holds.
    bool Until(const std::function<bool()>& done)
    {
        // PumpUntil does not know the second client, so its queued messages are processed here,
        // before done is asked. Without StartFriend this is a plain PumpUntil.
        return h.PumpUntil([&] {
            if (second) second->ProcessQueuedMessages();
            return done();
        });
    }
    // Answers the newest message box with its first (1) or second (2) button.
    void Answer(int answer)
    {
        ASSERT_FALSE(OpenMessageBoxes().empty());
        FXTarvoMessageBox* b = OpenMessageBoxes().front();
        // Any answer other than 1 clicks the second button.
        ASSERT_TRUE(h.Click(b, answer == 1 ? FXTarvoMessageBox::ID_FIRST_BUTTON : FXTarvoMessageBox::ID_SECOND_BUTTON))
            << "no button " << answer << " to click on \"" << b->GetText() << "\"";
    }
    std::string NewestBoxText() const
    {
        // The newest box stands at the front. No open box gives "", which tests compare against to
        // show that nothing was refused.
        const auto boxes = OpenMessageBoxes();
        return boxes.empty() ? std::string() : boxes.front()->GetText();
    }

    // Members are destroyed in reverse order, so h goes last and second first. The second client
    // holds pointers to the harness's clock, neighbours and stageNotices; keep it declared after
    // them.
    dialogtest::DialogHarness h;
    FakeSocialHost host, friendHost;
    nettest::RecordingNeighbours neighbours;
    RecordingStageNotices stageNotices;
    std::unique_ptr<CRHMClient> second;
};

} // namespace socialtest
