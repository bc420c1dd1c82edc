// Lines from another connection in the same place reach the logged-on client: the
// stand-in server relays them, the client's server-call chain hands them to the chat
// receiver, which shows plain lines and stores them, and masks the whisper and the
// party line that were not meant for this user (stored nowhere).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChatFakes.h"
#include "DialogHarness.h"
#include "NetCoreSupport.h"
#include "chat/ChatServerCalls.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/MemoBox.h"
#include "core/RHMClient.h"

namespace {

using Words = std::vector<std::string>;

// Answers the chat receiver with fixed values and records only the balloons, so the test can
// compare what was shown as a list of strings.
class Receiver : public chat::IChatReceiverHost {
public:
    LONG WorldNumber() override { return 0; }
    void StopWorldMusic() override {}
    void PlaySound(LONG, float) override {}
    // Every machine but None is a known speaker called "a", so the sender name expected in the
    // store comes from here and not from the connection's log-on.
    bool FindSpeaker(SSMACHINEID speaker, Speaker& out) override
    {
        if (speaker == SSMACHINEID::None) return false;
        out = {"a", true};
        return true;
    }
    // Keeps the kind in front of the text, as in "2 hi all", and drops the speaker's machine.
    void ShowBalloon(SSMACHINEID, int kind, const std::string& text) override
    {
        balloons.push_back(std::to_string(kind) + " " + text);
    }
    bool ShowObjectBalloon(EOOBJECTID, const std::string&) override { return false; }
    // Passes text through untouched, so any masking seen in the balloons was done by the receiver
    // and not by this filter.
    std::string FilterSwearWords(const std::string& text) override { return text; }
    std::string UiString(int index) override { return "s" + std::to_string(index); }
    void MessageBox(const std::string&, const std::string&, unsigned, bool) override {}
    void ShowNoticeBox(const std::string&, const std::string&, unsigned) override {}
    bool NoticeBoxOpen() override { return false; }
    void ShowNotice(int, const std::string&) override {}
    bool MainWindowExists() override { return true; }
    void SetLatestArticle(int) override {}
    bool BoardShown() override { return false; }
    void PlaySoundScaled(int) override {}
    void ShowLatestArticle() override {}
    DWORD LogonLastWord() override { return 0; }
    // A constant time, so nothing the receiver does with it depends on when the test runs.
    int32_t Now() override { return 1100000000; }
    Words balloons;
};

// Warps the connection into the sample's first place and starts its replication there.
void EnterPlace(nettest::RawClient& client)
{
    // Each request is sent only after the reply to the one before, so replication starts once the
    // warp has been answered. A failed ASSERT leaves this function only; the calling test carries
    // on with the failure recorded.
    CSSPacket warp(CSSPacket::modeStore);
    warp << CString("") << CString("0000000001") << 0;
    scriptserver::Request reply;
    ASSERT_TRUE(client.Send(10079, warp));
    ASSERT_TRUE(client.Receive(10080, reply));
    ASSERT_TRUE(client.Send(10059, CSSPacket(CSSPacket::modeStore)));
    ASSERT_TRUE(client.Receive(10060, reply));
}

} // namespace

TEST(ReceivedOnHarness, LinesFromAnotherConnectionAreShownStoredOrMasked)
{
    dialogtest::HarnessOptions options;
    options.server = [](gameserver::Options& o) {
        std::string error;
        // The party is set up with a and x and not with the client's own user, which is what makes
        // the party line below one to be masked.
        for (const char* line : {"account a pw", "party crew a x", "place 0000000001"})
            ASSERT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    };
    dialogtest::DialogHarness h(options);
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();

    chat::UMemoBox store;
    const auto folder = h.Installation() / "history";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(store.OpenIn(folder, chat::kChatHistoryName));
    chatfake::HistoryHost historyHost{"player"};
    auto* history =
        new FXChattingHistoryDialog(&h.App(), FXDialogSkin{}, FXChattingHistoryPictures{}, store, historyHost);
    Receiver receiver;
    chat::CChatServerCalls calls(receiver, *history);
    // The client's present handlers are stored behind the new ones before the new ones are
    // installed. In the opposite order, calls would be given itself as its next handler.
    calls.SetServerCallHandlers(h.Client().GetServerCallHandlers());
    h.Client().SetServerCallHandlers(&calls);

    // This client enters the place through its own calls.
    BYTE warped = 0xFF;
    // RPC_OK says only that the call went through; the outcome is in warped, which starts at 0xFF
    // so that a 0 must have been written by the call. The client enters before the other
    // connection speaks, so that it is there to be sent the lines.
    ASSERT_EQ(
        h.Client().WarpIntoOutside(SSMACHINEID::None, SSMACHINEID::None, CString(""), CString("0000000001"), 0, warped),
        RPC_OK);
    ASSERT_EQ(warped, 0);
    bool ok = false;
    ASSERT_EQ(h.Client().EOInitialize(SSMACHINEID::None, SSMACHINEID::None, ok), RPC_OK);
    ASSERT_TRUE(ok);

    nettest::RawClient a;
    ASSERT_TRUE(a.Connect(h.Server().Address(), h.Server().Port()));
    ASSERT_EQ(a.Logon("a", "pw"), 0);
    EnterPlace(a);
    CSSPacket line(CSSPacket::modeStore), whisper(CSSPacket::modeStore), party(CSSPacket::modeStore);
    line << CString("hi all") << DWORD{0xFFFFFFFF};
    // The whisper names machine 0x7777 as its target, which is not this client, so its text must
    // not be shown.
    whisper << CString("secret") << static_cast<SSMACHINEID>(0x7777) << DWORD{0xFF000000} << DWORD{0xFF323232};
    party << CString("crew plan") << DWORD{0xFF1E1E1E} << DWORD{0xFF464646};
    ASSERT_TRUE(a.Send(10049, line));
    ASSERT_TRUE(a.Send(10057, whisper));
    ASSERT_TRUE(a.Send(10055, party));

    // The party line is sent last, so a third balloon means all three lines have been handled and
    // the check for a missing second record is not made too early.
    ASSERT_TRUE(h.PumpUntil([&] { return receiver.balloons.size() == 3; }));
    // The mask does not follow the length of the text: "secret" with 6 characters and "crew plan"
    // with 9 give the same ten characters, the party line with its prefix in front.
    EXPECT_EQ(receiver.balloons, (Words{"2 hi all", "2 ..$#^&@...", "2 Party:..$#^&@..."}));
    const auto first = store.GetRecord(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sender, "a");
    EXPECT_EQ(first->text, "hi all");
    EXPECT_FALSE(store.GetRecord(2));
    // Puts the earlier handlers back while calls still exists. The harness outlives it, and its
    // client would otherwise keep a pointer to a destroyed object.
    h.Client().SetServerCallHandlers(calls.GetServerCallHandlers());
}
