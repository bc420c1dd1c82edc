// The wait for the server as the user meets it: nothing for a short wait, then a
// status window saying what is waited for; Escape or a close ends the wait and asks
// the program to quit, Enter does not; the window goes with the wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "dialogs/ServerWait.h"
#include "platform/QuitSignals.h"

namespace key = platform::input::key;
using platform::input::EventType;
using platform::input::InputEvent;

namespace {

class ServerWaits : public DialogFixture {
protected:
    CServerWait wait{true, [this](bool whole) { (whole ? wholeRefreshes : refreshes)++; }, [this] { ++quits; }};
    int refreshes = 0;
    int wholeRefreshes = 0;
    int quits = 0;
};

int WaitInk(const CDialogCanvas& c)
{
    int n = 0;
    for (int y = 1; y < c.Height() - 1; ++y)
        for (int x = 1; x < c.Width() - 1; ++x) n += c.At(x, y) == 0;
    return n;
}

bool g_quitDuringWait = false;

} // namespace

TEST_F(ServerWaits, TheWindowSaysWhatIsWaitedForOnceTheWaitIsNotShort)
{
    windows.scripts[""] = [](Surface& s) { s.closeWhenDrained = false; }; // the user does nothing
    wait.SetText("Connecting..");
    EXPECT_TRUE(wait.KeepWaiting(0));
    EXPECT_TRUE(wait.KeepWaiting(CServerWait::kShowAfterMs - 1));
    EXPECT_EQ(wait.Window(), nullptr);
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_EQ(refreshes, 0);

    EXPECT_TRUE(wait.KeepWaiting(CServerWait::kShowAfterMs));
    ASSERT_NE(wait.Window(), nullptr);
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_STREQ(wait.Window()->GetText(), "Connecting..");
    EXPECT_GT(WaitInk(wait.Window()->Canvas()), 50);
    // A later step of the same wait says so in the open window.
    wait.SetText("Trying logon..");
    EXPECT_STREQ(wait.Window()->GetText(), "Trying logon..");
    EXPECT_TRUE(wait.KeepWaiting(30000));
    EXPECT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(refreshes, 2); // the window behind is shown again on each turn

    EXPECT_EQ(wholeRefreshes, 0);
    wait.WaitOver(RPC_OK);
    EXPECT_EQ(wait.Window(), nullptr);
    EXPECT_EQ(wholeRefreshes, 1); // what stood under the status window is shown again
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(wait.UserEnded());
}

TEST_F(ServerWaits, EscapeOrACloseEndsTheWaitAndTheProgramEnterDoesNot)
{
    struct Case {
        const char* name;
        EventType type;
        std::uint32_t keysym;
        bool ends;
    };
    const Case cases[] = {
        {"Escape", EventType::KeyPress, key::Escape, true},
        {"close", EventType::Quit, 0, true},
        {"Enter", EventType::KeyPress, key::Return, false},
        {"a click", EventType::ButtonPress, 0, false},
    };
    for (const Case& c : cases) {
        CServerWait one(
            true, [](bool) {}, [this] { ++quits; });
        quits = 0;
        windows.scripts[""] = [&](Surface& s) {
            s.closeWhenDrained = false;
            InputEvent ev;
            ev.type = c.type;
            ev.keysym = c.keysym;
            ev.button = platform::input::LEFTBUTTON;
            s.Inject(ev);
        };
        EXPECT_EQ(one.KeepWaiting(CServerWait::kShowAfterMs), !c.ends) << c.name;
        EXPECT_EQ(one.UserEnded(), c.ends) << c.name;
        EXPECT_EQ(quits, c.ends ? 1 : 0) << c.name;
        EXPECT_EQ(one.Window() != nullptr, !c.ends) << c.name;
        // Once ended it stays ended, whatever the engine asks.
        if (c.ends) {
            EXPECT_FALSE(one.KeepWaiting(CServerWait::kShowAfterMs + 50)) << c.name;
        }
    }
}

// A quit asked for elsewhere (a signal) ends the wait too; without a display the wait
// shows nothing and goes on.
TEST_F(ServerWaits, AQuitRequestEndsItAndWithoutAWindowItWaitsOn)
{
    CServerWait windowless(
        false, [this](bool) { ++refreshes; }, [this] { ++quits; });
    EXPECT_TRUE(windowless.KeepWaiting(5000));
    EXPECT_TRUE(windows.opened.empty());
    platform::SetQuitCheck([] { return g_quitDuringWait; });
    g_quitDuringWait = true;
    EXPECT_FALSE(windowless.KeepWaiting(5050));
    EXPECT_FALSE(wait.KeepWaiting(5050));
    g_quitDuringWait = false;
    platform::SetQuitCheck(nullptr);
    EXPECT_EQ(quits, 0); // the quit was not the user's end of a wait
    EXPECT_FALSE(windowless.UserEnded());
}
