// Received chat and notices: what each server call does to balloons, the history
// and the boxes, with the scene and the main window recorded by a fake.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChatFakes.h"
#include "Recorder.h"
#include "TempAppFolders.h"
#include "chat/ChatCodes.h"
#include "chat/ChatServerCalls.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/MemoBox.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"

using Log = std::vector<std::string>;
using chatfake::Printable;

namespace {

// FindSpeaker below gives these ids their meaning: 21 is a speaker whose avatar is shown, 22 one
// whose avatar is hidden, and 23 is not found.
constexpr auto kAmy = static_cast<SSMACHINEID>(21);
constexpr auto kHidden = static_cast<SSMACHINEID>(22);
constexpr auto kNobody = static_cast<SSMACHINEID>(23);

// Appends a line to the shared log for each effect, in call order, and answers questions about
// state from the public fields. The tests compare the whole log, so an effect that is missing,
// extra or out of order fails the case.
class ReceiverHost : public chat::IChatReceiverHost {
public:
    explicit ReceiverHost(Log& log) : m_log(&log) {}
    LONG WorldNumber() override { return world; }
    void StopWorldMusic() override { Put("music stopped"); }
    // std::to_string writes a float with six decimals, which is why a volume of 1 appears as
    // "1.000000" in the expected lines.
    void PlaySound(LONG id, float volume) override { Put("play " + std::to_string(id) + " " + std::to_string(volume)); }
    // Leaves out untouched when it returns false. The flag beside the name says whether the avatar
    // is shown.
    bool FindSpeaker(SSMACHINEID speaker, Speaker& out) override
    {
        if (speaker == kAmy) out = {"Amy", true};
        else if (speaker == kHidden) out = {"Hid", false};
        else return false;
        return true;
    }
    void ShowBalloon(SSMACHINEID speaker, int kind, const std::string& text) override
    {
        Put("balloon " + std::to_string(static_cast<DWORD>(speaker)) + " " + std::to_string(kind) + " " +
            Printable(text));
    }
    // Object 500 is the one item in the scene. For another id the call reports failure and logs
    // nothing.
    bool ShowObjectBalloon(EOOBJECTID object, const std::string& text) override
    {
        if (static_cast<DWORD>(object) != 500) return false;
        Put("item balloon " + text);
        return true;
    }
    // Replaces the whole text and not just the word, so "oh darn" becomes "  [swear]  " with its
    // spaces, in the balloon and in the history alike.
    std::string FilterSwearWords(const std::string& text) override
    {
        return text.find("darn") == std::string::npos ? text : "  [swear]  ";
    }
    // Makes the string number readable in the log: a title of "s35" shows that string 35 was asked
    // for.
    std::string UiString(int index) override { return "s" + std::to_string(index); }
    void MessageBox(const std::string& title, const std::string& text, unsigned closeAfterMs, bool modal) override
    {
        // A text over 20 bytes is logged as its first three bytes, two dots and its last six. An
        // article cut to 1000 a's plus four dots thus reads "aaa..aa....", where the first two
        // dots come from this line.
        Put("box " + title + " " +
            Printable(text.size() > 20 ? text.substr(0, 3) + ".." + text.substr(text.size() - 6) : text) + " " +
            std::to_string(closeAfterMs) + (modal ? " modal" : ""));
    }
    void ShowNoticeBox(const std::string& title, const std::string& text, unsigned closeAfterMs) override
    {
        Put("notice box " + title + " " + Printable(text) + " " + std::to_string(closeAfterMs));
        // The box counts as open until a test clears the flag. Notices that arrive meanwhile have
        // to wait, which is what the flood test relies on.
        noticeOpen = true;
    }
    bool NoticeBoxOpen() override { return noticeOpen; }
    void ShowNotice(int kind, const std::string& text) override { Put("notice " + std::to_string(kind) + " " + text); }
    bool MainWindowExists() override { return mainWindow; }
    void SetLatestArticle(int articleId) override { Put("latest " + std::to_string(articleId)); }
    bool BoardShown() override { return boardShown; }
    void PlaySoundScaled(int id) override { Put("scaled sound " + std::to_string(id)); }
    void ShowLatestArticle() override { Put("show latest"); }
    DWORD LogonLastWord() override { return lastWord; }
    int32_t Now() override { return 1100000000; }

    LONG world = 1;
    bool mainWindow = true;
    bool noticeOpen = false;
    bool boardShown = false;
    // With 2 the article box may open; the article test sets 1 to keep it closed.
    DWORD lastWord = 2;

private:
    void Put(const std::string& s) { m_log->push_back(s); }
    // A pointer and not a reference, because a reference member would remove the assignment
    // operator that the tests use to reset the host between cases.
    Log* m_log;
};

// The next handler in the chain: records the calls that are not about chat.
class NextHandlers : public CRHMRpcServerToClient_Stub {
public:
    RPCRESULT OKSignalReceived(SSMACHINEID, SSMACHINEID, const CString& name) override
    {
        got.push_back(name.str());
        return rhmrpc::RPC_OK;
    }
    std::vector<std::string> got;
};

// Builds the receiver on a real history dialog and store, with a fake host and clock around them.
// The store starts closed, and a test that looks at the history has to open it in a temporary
// folder first.
class Received : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the dialog and the receiver are made, so that time in the test moves
        // only when the test advances it.
        platform::SetClock(&clock);
        rec::InstallRecordingTable();
        history = new FXChattingHistoryDialog(&app, FXDialogSkin{}, FXChattingHistoryPictures{}, store, historyHost);
        app.create();
        receiver = std::make_unique<chat::CChatServerCalls>(host, *history);
    }
    // The clock is a member of the fixture and dies with it, so the global pointer has to be
    // cleared first.
    void TearDown() override { platform::SetClock(nullptr); }
    // Reads the records from number 1 up to the first that does not exist, each as
    // sender|tag|text. A missing sender or tag becomes "-", so a plain line from Amy reads
    // "Amy|-|hi" and a party line "Amy|!party|go".
    std::vector<std::string> History()
    {
        std::vector<std::string> out;
        for (int n = 1;; ++n) {
            const auto r = store.GetRecord(n);
            if (!r) break;
            out.push_back(r->sender.value_or("-") + "|" + r->tag.value_or("-") + "|" + Printable(r->text.value_or("")));
        }
        return out;
    }
    platform::FakeClock clock{0};
    FXApp app{"", "Default"};
    chat::UMemoBox store;
    chatfake::HistoryHost historyHost;
    FXChattingHistoryDialog* history = nullptr;
    // Must stay above host, whose initializer takes the address of this log; members are built in
    // the order of their declaration. For the same reason the receiver comes last and is destroyed
    // before the host it uses.
    Log log;
    ReceiverHost host{log};
    std::unique_ptr<chat::CChatServerCalls> receiver;
};

} // namespace

// Runs one server call per case and compares the full log and the full history, so a case with two
// empty lists states that the call has no visible effect. A plain line needs a speaker whose
// avatar is shown, while positioned and coloured lines also pass for a hidden one. A speaker who
// is not found gets neither balloon nor record.
TEST_F(Received, EachCallShowsAndStoresByItsRules)
{
    const SSMACHINEID none = SSMACHINEID::None;
    // A chat text that stands for sound 61. The receiver has to recognise it and play the sound
    // instead of showing or storing the text, and in world 9999 it stops the music first.
    const std::string note = chat::NoteCode(61);
    struct Case {
        const char* name;
        std::function<void(chat::CChatServerCalls&)> call;
        // Changes the host's state before the call; null leaves the defaults.
        std::function<void(ReceiverHost&)> setup;
        Log log;
        std::vector<std::string> history;
    };
    const C3DVector at{};
    // The colour decides how a coloured line is treated. 0xFFFFFFFF and 0xFF000000 show and store
    // the text, and 0xFF1E1E1E also tags the record !party. 0xFF323232 and 0xFF464646 show a
    // placeholder and store nothing, so the words stay hidden from the user. 0xFF808080 shows
    // balloon kind 3 without a record, and 0xFF123456 is dropped. For InformNotice the number
    // picks the place: 0, 2 and 3 open a box, 1 and 4 go to the history, and 5 does nothing.
    const Case cases[] = {
        {"line",
         [&](auto& c) { c.RecvChatLine(none, none, kAmy, "hi", 0); },
         nullptr,
         {"balloon 21 1 hi"},
         {"Amy|-|hi"}},
        {"line from a hidden avatar", [&](auto& c) { c.RecvChatLine(none, none, kHidden, "hi", 0); }, nullptr, {}, {}},
        {"line from nobody", [&](auto& c) { c.RecvChatLine(none, none, kNobody, "hi", 0); }, nullptr, {}, {}},
        {"positioned line from a hidden avatar",
         [&](auto& c) { c.RecvChatLineAt(none, none, kHidden, at, "yo", 0); },
         nullptr,
         {"balloon 22 0 yo"},
         {"Hid|-|yo"}},
        {"coloured line from a hidden avatar",
         [&](auto& c) { c.RecvColoredChatLine(none, none, kHidden, "hey", 0xFFFFFFFF); },
         nullptr,
         {"balloon 22 2 hey"},
         {"Hid|-|hey"}},
        {"whisper to the user",
         [&](auto& c) { c.RecvColoredChatLine(none, none, kAmy, "psst", 0xFF000000); },
         nullptr,
         {"balloon 21 2 psst"},
         {"Amy|-|psst"}},
        {"own party",
         [&](auto& c) { c.RecvColoredChatLine(none, none, kAmy, "go", 0xFF1E1E1E); },
         nullptr,
         {"balloon 21 2 go"},
         {"Amy|!party|go"}},
        {"whisper between others",
         [&](auto& c) { c.RecvColoredChatLine(none, none, kAmy, "secret", 0xFF323232); },
         nullptr,
         {"balloon 21 2 ..$#^&@..."},
         {}},
        {"another party",
         [&](auto& c) { c.RecvColoredChatLine(none, none, kAmy, "plan", 0xFF464646); },
         nullptr,
         {"balloon 21 2 Party:..$#^&@..."},
         {}},
        {"grey line",
         [&](auto& c) { c.RecvColoredChatLine(none, none, kAmy, "dim", 0xFF808080); },
         nullptr,
         {"balloon 21 3 dim"},
         {}},
        {"unknown colour", [&](auto& c) { c.RecvColoredChatLine(none, none, kAmy, "x", 0xFF123456); }, nullptr, {}, {}},
        {"coloured line from nobody",
         [&](auto& c) { c.RecvColoredChatLine(none, none, kNobody, "x", 0xFFFFFFFF); },
         nullptr,
         {},
         {}},
        {"swear filter",
         [&](auto& c) { c.RecvChatLine(none, none, kAmy, "oh darn", 0); },
         nullptr,
         {"balloon 21 1   [swear]  "},
         {"Amy|-|  [swear]  "}},
        {"a note only sounds",
         [&](auto& c) { c.RecvColoredChatLine(none, none, kAmy, note.c_str(), 0xFFFFFFFF); },
         nullptr,
         {"play 61 1.000000"},
         {}},
        {"a note in a private room",
         [&](auto& c) { c.RecvChatLineAt(none, none, kAmy, at, note.c_str(), 0); },
         [](ReceiverHost& h) { h.world = 9999; },
         {"music stopped", "play 61 1.000000"},
         {}},
        {"a note from a hidden avatar's plain line",
         [&](auto& c) { c.RecvChatLine(none, none, kHidden, note.c_str(), 0); },
         nullptr,
         {},
         {}},
        {"item line",
         [&](auto& c) { c.RecvObjectChatLine(none, none, static_cast<EOOBJECTID>(500), "ding", 0); },
         nullptr,
         {"item balloon ding"},
         {}},
        {"line for no item",
         [&](auto& c) { c.RecvObjectChatLine(none, none, static_cast<EOOBJECTID>(501), "ding", 0); },
         nullptr,
         {},
         {}},
        {"notice to the history",
         [&](auto& c) { c.InformNotice(none, none, "srv", 1, "Welcome"); },
         nullptr,
         {},
         {"!system|-|Welcome"}},
        {"party notice",
         [&](auto& c) { c.InformNotice(none, none, "Bob", 4, "joined"); },
         nullptr,
         {},
         {"Bob|!party|joined"}},
        {"notice box 0",
         [&](auto& c) { c.InformNotice(none, none, "srv", 0, "Hello"); },
         nullptr,
         {"notice box s35 Hello 5000"},
         {}},
        {"notice box 2",
         [&](auto& c) { c.InformNotice(none, none, "srv", 2, "Hello"); },
         nullptr,
         {"notice box s35 Hello 5000"},
         {}},
        {"notice box 3",
         [&](auto& c) { c.InformNotice(none, none, "srv", 3, "Hello"); },
         nullptr,
         {"notice box s35 Hello 5000"},
         {}},
        {"notice kind 5", [&](auto& c) { c.InformNotice(none, none, "srv", 5, "Hello"); }, nullptr, {}, {}},
        {"board updated", [&](auto& c) { c.BoardUpdated(none, none); }, nullptr, {"notice 3 s240"}, {}},
        {"board updated while shown",
         [&](auto& c) { c.BoardUpdated(none, none); },
         [](ReceiverHost& h) { h.boardShown = true; },
         {"notice 3 s240", "scaled sound 19", "show latest"},
         {}},
        {"calls that do nothing",
         [&](auto& c) {
             // Four calls in one case: a log line or record from any of them would fail it.
             c.Rpc20017(none, none, 1, "x");
             c.Rpc20019(none, none, 1, "x");
             c.Rpc20021(none, none, 1);
             c.Rpc20023(none, none, 1);
         },
         nullptr,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case makes the history start empty. The store is closed at the end
        // of the pass, before this object goes out of scope.
        TempAppFolders folders;
        ASSERT_TRUE(store.OpenIn(folders.Root(), chat::kChatHistoryName));
        // Assigns into the object the receiver was built on, so the reset reaches the receiver
        // without making a new one. It also marks the notice box closed; otherwise the box of one
        // case would make the next case's notice wait.
        host = ReceiverHost(log);
        if (c.setup) c.setup(host);
        // Cleared after the setup, so that what follows comes from the call alone.
        log.clear();
        c.call(*receiver);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(History(), c.history);
        store.Close();
    }
}

// A server sending notice after notice: one box at a time, the waiting ones bounded
// (the newest kept), the ones left out counted in the next box shown.
TEST_F(Received, NoticeFloodShowsOneBoxAtATime)
{
    const SSMACHINEID none = SSMACHINEID::None;
    struct Case {
        const char* name;
        int sent;  // notices of kind 0, sent while the first box stays up
        Log shown; // the boxes, each closed as soon as it is up, until none waits
    };
    // Four notices can wait behind the open box. With 10000 sent, n0 is shown and n9996 to n9999
    // are kept, which leaves out n1 to n9995, that is 9995 notices. With 6 sent, n1 alone is left
    // out and the text changes to the singular "1 notice". The count goes into the first waiting
    // box and not into the later ones. The \x0A is the printable form of the line break before it.
    const Case cases[] = {
        {"one notice", 1, {"notice box s35 n0 5000"}},
        {"fewer than the bound wait whole",
         3,
         {"notice box s35 n0 5000", "notice box s35 n1 5000", "notice box s35 n2 5000"}},
        {"a flood keeps the newest",
         10000,
         {"notice box s35 n0 5000", "notice box s35 n9996\\x0A(9995 notices not shown) 5000",
          "notice box s35 n9997 5000", "notice box s35 n9998 5000", "notice box s35 n9999 5000"}},
        {"one left out",
         6,
         {"notice box s35 n0 5000", "notice box s35 n2\\x0A(1 notice not shown) 5000", "notice box s35 n3 5000",
          "notice box s35 n4 5000", "notice box s35 n5 5000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = ReceiverHost(log);
        // A new receiver for each case, so that neither waiting notices nor a count of dropped
        // ones carries over.
        receiver = std::make_unique<chat::CChatServerCalls>(host, *history);
        log.clear();
        for (int i = 0; i < c.sent; ++i) {
            // Kinds 0 and 2 alternate, which shows that both wait in one queue, keep their order
            // and share one count.
            receiver->InformNotice(none, none, "srv", i % 2 ? 2 : 0, ("n" + std::to_string(i)).c_str());
            // Checked after each notice and not just at the end, so a limit that is passed for a
            // moment also fails.
            ASSERT_LE(log.size(), 1u) << "a second box while the first is up";
            ASSERT_LE(receiver->QueuedNotices(), chat::kMaxQueuedNotices);
        }
        receiver->ShowQueuedNotice(); // a frame while the box is still up shows nothing more
        ASSERT_EQ(log.size(), 1u);
        // Twice the bound is more passes than a full queue needs. The limit ends the loop even if
        // the queue never empties, and the check after it then reports the failure.
        for (size_t frames = 0; frames < 2 * chat::kMaxQueuedNotices && receiver->QueuedNotices(); ++frames) {
            // Stands for the user closing the box. The next call may then show one waiting notice,
            // and the fake host sets the flag again.
            host.noticeOpen = false;
            receiver->ShowQueuedNotice();
        }
        EXPECT_EQ(log, c.shown);
        EXPECT_EQ(receiver->QueuedNotices(), 0u);
    }
}

// History notices (kinds 1 and 4) from a server that sends them without a pause are
// kept at a bounded rate; the ones left out are counted in a record of their own.
TEST_F(Received, HistoryNoticesAreKeptAtABoundedRate)
{
    const SSMACHINEID none = SSMACHINEID::None;
    TempAppFolders folders;
    ASSERT_TRUE(store.OpenIn(folders.Root(), chat::kChatHistoryName));
    // Starts with a full allowance, whatever the fixture's own receiver has already counted.
    receiver = std::make_unique<chat::CChatServerCalls>(host, *history);
    int sent = 0;
    // The counter runs on over several calls, so the number in a text is the notice's place in the
    // whole test. Even numbers go out as kind 1 and are stored under !system; odd ones go out as
    // kind 4 and are stored under Bob with the !party tag.
    auto send = [&](int n) {
        for (int i = 0; i < n; ++i, ++sent)
            receiver->InformNotice(none, none, "Bob", sent % 2 ? 4 : 1, ("n" + std::to_string(sent)).c_str());
    };
    send(200); // the burst is kept, the rest counted
    std::vector<std::string> h = History();
    // The burst is 50 notices, n0 to n49. The 150 left out have no record yet: the count is
    // written when a later notice is kept.
    ASSERT_EQ(h.size(), chat::kHistoryNoticeBurst);
    EXPECT_EQ(h.front(), "!system|-|n0");
    EXPECT_EQ(h.back(), "Bob|!party|n49");
    clock.Advance(500); // half a second: ten more
    send(100);
    h = History();
    // Eleven more records: the count of the 150, then the ten notices n200 to n209 that half a
    // second allows, which is a rate of 20 a second. The other 90 of this batch are left out again
    // and not yet reported.
    ASSERT_EQ(h.size(), chat::kHistoryNoticeBurst + 11);
    EXPECT_EQ(h[chat::kHistoryNoticeBurst], "!system|-|(150 notices not kept)");
    EXPECT_EQ(h.back(), "Bob|!party|n209");
    store.Close();
}

// GCC 12 reports the standard library's own copy into these long strings as out of
// bounds once it is inlined here (false -Warray-bounds and -Wstringop-overflow);
// nothing reads or writes past an end.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// The article number is passed to the host in each case, but the box opens only with the flag set,
// a main window present and a log-on word other than 1. Each of the last three cases breaks one of
// these conditions.
TEST_F(Received, ArticleBoxOnlyWhenItsConditionsHold)
{
    const SSMACHINEID none = SSMACHINEID::None;
    const COleDateTime date;
    struct Case {
        const char* name;
        std::function<void(ReceiverHost&)> setup;
        bool flag;
        std::string body;
        Log log;
    };
    // 999 single bytes, then a two-byte character at bytes 1000 and 1001, then two more: 1003
    // bytes in all. A cut at exactly 1000 would keep half of the character.
    std::string dbcs = std::string(999, 'b') + "\xB0\xA1" + "zz"; // a character across the 1000th byte
    // The limit is 1000 bytes. A body of that length stays whole and ends in "aaaaaa", while one
    // byte more is cut and ends in two a's and four dots.
    const Case cases[] = {
        {"short body", nullptr, true, "news", {"latest 9", "box s35 news 0 modal"}},
        {"1001 bytes", nullptr, true, std::string(1001, 'a'), {"latest 9", "box s35 aaa..aa.... 0 modal"}},
        {"1000 bytes", nullptr, true, std::string(1000, 'a'), {"latest 9", "box s35 aaa..aaaaaa 0 modal"}},
        {"cut on a whole character", nullptr, true, dbcs, {"latest 9", "box s35 bbb..bb.... 0 modal"}},
        {"flag off", nullptr, false, "news", {"latest 9"}},
        {"no main window", [](ReceiverHost& h) { h.mainWindow = false; }, true, "news", {"latest 9"}},
        {"log-on word 1", [](ReceiverHost& h) { h.lastWord = 1; }, true, "news", {"latest 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the main window and the log-on word that an earlier case may have changed.
        host = ReceiverHost(log);
        if (c.setup) c.setup(host);
        log.clear();
        receiver->OfficialBBArticleArrived(none, none, 9, date, "title", c.body, 'a', 'b', c.flag);
        EXPECT_EQ(log, c.log);
    }
    // The split character is dropped entirely, leaving 999 bytes, and four dots are added. The
    // result is as long as the input here, so the length alone does not show that a text was cut.
    EXPECT_EQ(chat::ArticleBoxText(dbcs).size(), 999u + 4u);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The receiver stands in a chain of handlers. A call that is not about chat has to reach the next
// one with its arguments intact, or other parts of the client would never hear of it.
TEST_F(Received, OtherCallsGoOnToTheNextHandler)
{
    NextHandlers next;
    receiver->SetServerCallHandlers(&next);
    receiver->OKSignalReceived(SSMACHINEID::None, SSMACHINEID::None, "ok");
    EXPECT_EQ(next.got, std::vector<std::string>{"ok"});
}
