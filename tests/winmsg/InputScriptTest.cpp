// An input script's lines, taken one a poll as the file grows, come out of the
// game window's message pump as the input events a user's keys and clicks make.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/winmsg/MessagePump.h"

using platform::input::EventType;
using platform::input::InputScript;

namespace {

class Script : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    void SetUp() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::string name = (std::filesystem::temp_directory_path() / "rhm-script-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        ASSERT_GE(fd, 0);
        ::close(fd);
        file = name;
    }
    void TearDown() override { std::filesystem::remove(file); }
    void Append(const std::string& text)
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << text;
    }
    // What the pump gives, one word per input event.
    std::vector<std::string> Inputs()
    {
        std::vector<std::string> got;
        platform::winmsg::Message m;
        while (pump.Peek(m)) {
            if (!m.hasInput) continue;
            const auto& e = m.input;
            switch (e.type) {
            case EventType::Text: got.push_back("text " + e.text); break;
            case EventType::KeyPress:
                got.push_back("press " + std::to_string(e.keysym) + " " + std::to_string(e.state));
                break;
            case EventType::KeyRelease: got.push_back("release " + std::to_string(e.keysym)); break;
            case EventType::Motion: got.push_back("move " + std::to_string(e.x) + "," + std::to_string(e.y)); break;
            case EventType::ButtonPress: got.push_back("down " + std::to_string(e.button)); break;
            case EventType::ButtonRelease: got.push_back("up " + std::to_string(e.button)); break;
            default: got.push_back("other"); break;
            }
        }
        return got;
    }

    std::filesystem::path file;
    platform::winmsg::MessagePump pump;
};

using Words = std::vector<std::string>;

TEST_F(Script, EachLineBecomesItsInputsInOrder)
{
    InputScript script(file);
    EXPECT_FALSE(script.Poll()); // nothing yet
    Append("text hi\nkey Return ctrl\nclick 10 20\nrclick 30 40\n");
    struct Step {
        Words inputs;
    };
    const Step steps[] = {
        {{"text h", "text i"}},
        {{"press 65507 4", "press 65293 4", "release 65293", "release 65507"}}, // Ctrl around Return
        {{"move 10,20", "down 1", "up 1"}},
        {{"move 30,40", "down 3", "up 3"}},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(script.Poll());
        EXPECT_EQ(Inputs(), s.inputs);
    }
    EXPECT_FALSE(script.Poll());
}

TEST_F(Script, LinesAreTakenWhenWholeAndBadOnesAreSkipped)
{
    InputScript script(file);
    // A line still being written waits for its end.
    Append("key Ta");
    EXPECT_FALSE(script.Poll());
    Append("b\r\n");
    EXPECT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), (Words{"press 65289 0", "release 65289"}));
    // Lines not understood give nothing, and the next line still comes.
    for (const char* bad :
         {"shout hello", "key NoSuchKey", "key Return hyper", "click -1 5", "click 5", "rclick 5", "text"}) {
        Append(std::string(bad) + "\n");
        EXPECT_TRUE(script.Poll()) << bad;
        EXPECT_EQ(Inputs(), Words{}) << bad;
    }
    // An endless line is dropped as it comes, not kept growing; what follows still comes.
    Append(std::string(20000, 'x'));
    EXPECT_FALSE(script.Poll());
    Append("\ntext ok\n");
    Words after;
    while (script.Poll())
        for (const std::string& w : Inputs()) after.push_back(w);
    EXPECT_EQ(after, (Words{"text o", "text k"}));
}

} // namespace

// "frame" asks the program to keep a frame: no input, only when the program listens
// for it, and the lines after it wait until the program has kept it.
TEST_F(Script, AFrameLineAsksTheProgramAndTheRestWaits)
{
    InputScript script(file);
    Append("frame\n");
    EXPECT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), Words{}); // not understood: nothing asked, nothing pushed
    int asked = 0;
    script.SetFrameRequest([&] { ++asked; });
    Append("frame\ntext a\nframe now\n");
    EXPECT_TRUE(script.Poll());
    EXPECT_EQ(asked, 1);
    // A line read and waiting asks the program to look again at once; one held behind a
    // frame waits for the program, which is busy with that frame anyway.
    EXPECT_FALSE(script.HasLineWaiting());
    EXPECT_FALSE(script.Poll()); // held
    EXPECT_EQ(Inputs(), Words{});
    script.FrameKept();
    EXPECT_TRUE(script.HasLineWaiting());
    EXPECT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), Words{"text a"});
    EXPECT_TRUE(script.HasLineWaiting());
    EXPECT_TRUE(script.Poll()); // "frame now" is no frame line
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Inputs(), Words{});
    EXPECT_FALSE(script.HasLineWaiting());
    Append("text b"); // not whole yet
    script.Poll();
    EXPECT_FALSE(script.HasLineWaiting());
}

// Held keys and buttons: "keydown" and "mousedown" give only the press, "keyup" and
// "mouseup" the release; a key held this way reads as held in the keyboard state the
// game asks (SDL's own follows only the devices).
TEST_F(Script, KeysAndTheLeftButtonAreHeldUntilReleased)
{
    InputScript script(file);
    constexpr int kAlt = 0x12, kLeft = 0x25;
    Append("keydown Left Alt\nkeydown Left\nmousedown 5 6\nkeyup Left\nmouseup 7 8\nkeydown Nothing\n");
    ASSERT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), Words{"press 65361 0"}); // the word after the name is not read
    ASSERT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), Words{"press 65361 0"});
    EXPECT_EQ(platform::winmsg::MessagePump::AsyncKeyState(kLeft), static_cast<SHORT>(0x8000));
    EXPECT_EQ(platform::winmsg::MessagePump::AsyncKeyState(kAlt), 0);
    ASSERT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), (Words{"move 5,6", "down 1"}));
    ASSERT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), Words{"release 65361"});
    EXPECT_EQ(platform::winmsg::MessagePump::AsyncKeyState(kLeft), 0);
    ASSERT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), (Words{"move 7,8", "up 1"}));
    ASSERT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), Words{});
    // Either Alt counts as the Alt key.
    Append("keydown Right_Alt\n");
    ASSERT_TRUE(script.Poll());
    Inputs();
    EXPECT_EQ(platform::winmsg::MessagePump::AsyncKeyState(kAlt), static_cast<SHORT>(0x8000));
    Append("keyup Right_Alt\n");
    ASSERT_TRUE(script.Poll());
    Inputs();
    EXPECT_EQ(platform::winmsg::MessagePump::AsyncKeyState(kAlt), 0);
    // A drag: the button held while the pointer moves on its own.
    Append("mousedown 1 2\nmove 3 4\nmove 9 9\nmouseup 9 9\n");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), (Words{"move 1,2", "down 1", "move 3,4", "move 9,9", "move 9,9", "up 1"}));
}

// "wait N" asks the program to let N frames pass; the lines after it wait for Resume.
// A count outside 1..100000, or a program that does not listen, makes it a bad line.
TEST_F(Script, AWaitLineHoldsTheRestForItsFrames)
{
    InputScript script(file);
    std::vector<int> asked;
    Append("wait 3\n");
    EXPECT_TRUE(script.Poll());
    EXPECT_TRUE(asked.empty());
    script.SetWaitRequest([&](int frames) { asked.push_back(frames); });
    Append("wait 0\nwait 100001\nwait 2x\nwait 40\ntext a\n");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(script.Poll());
    EXPECT_EQ(asked, std::vector<int>{40});
    EXPECT_FALSE(script.Poll()); // held
    script.Resume();
    EXPECT_TRUE(script.Poll());
    EXPECT_EQ(Inputs(), Words{"text a"});
}
