#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "radedoziraze/ConsoleInput.h"

namespace {

// An input method with a scripted composition and conversion status.
class FakeInputMethod : public IConsoleInputMethod {
public:
    bool CreateContext(void* window) override
    {
        ++creates;
        lastWindow = window;
        return canCreate;
    }
    void DestroyContext() override { ++destroys; }
    bool GetConversionStatus(DWORD& status) override
    {
        status = conversion;
        return canReadStatus;
    }
    int GetCompositionString(char* out, int max) override
    {
        if (!hasContext) return -1;
        int n = static_cast<int>(std::min<size_t>(composition.size(), static_cast<size_t>(max)));
        std::memcpy(out, composition.data(), static_cast<size_t>(n));
        return n;
    }

    bool canCreate = true;
    bool canReadStatus = true;
    bool hasContext = true;
    DWORD conversion = 0;
    std::string composition;
    int creates = 0;
    int destroys = 0;
    void* lastWindow = nullptr;
};

// Records what the handler sees when a line is entered.
class RecordingConsole : public CConsoleInput {
public:
    std::vector<std::string> entered;
    std::vector<std::string> lastEnteredSeen;
    int draws = 0;

protected:
    void OnEnter() override
    {
        entered.emplace_back(GetResultString());
        lastEnteredSeen.emplace_back(GetLastEnteredString());
    }
    void OnDraw() override { ++draws; }
};

void Type(CConsoleInput& c, const std::string& bytes)
{
    for (unsigned char b : bytes) c.WindowProc(CConsoleInput::WM_CHAR, b, 0);
}

constexpr char kHan[] = "\xC7\xD1"; // one two-byte character
int kWindow = 0;

} // namespace

TEST(ConsoleInput, LimitRefusesALeadByteWithoutRoomForItsTrailByte)
{
    RecordingConsole c;
    c.Init(&kWindow, 10);
    Type(c, "123456789");
    Type(c, "\xC7"); // would leave no room for the second byte
    EXPECT_EQ(c.GetLength(), 9);
    Type(c, "x"); // a one-byte character still fits
    EXPECT_STREQ(c.GetResultString(), "123456789x");
    Type(c, "y");
    EXPECT_EQ(c.GetLength(), 10);

    // Eight bytes: the lead byte fits, and the trail byte that completes it is
    // always kept, so the line never ends in half a character.
    RecordingConsole d;
    d.Init(&kWindow, 10);
    Type(d, std::string("12345678") + kHan);
    EXPECT_EQ(d.GetLength(), 10);
    EXPECT_STREQ(d.GetResultString(), (std::string("12345678") + kHan).c_str());
}

TEST(ConsoleInput, LimitIsClampedToTheBuffer)
{
    RecordingConsole c;
    c.Init(&kWindow, 5000);
    EXPECT_EQ(c.GetLimit(), CConsoleInput::kMaxLimit);
    Type(c, std::string(1200, 'a'));
    EXPECT_EQ(c.GetLength(), 999);
    EXPECT_EQ(std::strlen(c.GetResultString()), 999u);
    c.SetInputLength(-3);
    EXPECT_EQ(c.GetLimit(), 0);
    EXPECT_EQ(c.GetLength(), 0);
    Type(c, "a");
    EXPECT_EQ(c.GetLength(), 0);
}

TEST(ConsoleInput, BackspaceRemovesWholeCharacters)
{
    struct {
        std::string typed;
        std::string left;
    } cases[] = {
        {"ab", "a"},
        {std::string("a") + kHan, "a"},
        {std::string(kHan) + "b", kHan},
        {std::string(kHan) + kHan, kHan},
        {"", ""},
        {"a", ""},
    };
    for (const auto& tc : cases) {
        RecordingConsole c;
        c.Init(&kWindow, 100);
        Type(c, tc.typed);
        c.WindowProc(CConsoleInput::WM_CHAR, 8, 0);
        EXPECT_EQ(std::string(c.GetResultString()), tc.left);
        EXPECT_EQ(c.GetLength(), static_cast<int>(tc.left.size()));
    }
}

TEST(ConsoleInput, EnterHandsTheLineToTheHandlerBeforeClearingIt)
{
    FakeInputMethod ime;
    RecordingConsole c;
    c.Init(&kWindow, 100, &ime);
    Type(c, "hello");
    Type(c, "\r");
    ASSERT_EQ(c.entered.size(), 1u);
    EXPECT_EQ(c.entered[0], "hello");
    EXPECT_EQ(c.lastEnteredSeen[0], "hello");
    EXPECT_STREQ(c.GetLastEnteredString(), "hello");
    EXPECT_STREQ(c.GetResultString(), "");
    EXPECT_EQ(c.GetLength(), 0);
    EXPECT_STREQ(c.GetTotalString(), "");

    // A syllable still being composed belongs to the entered text.
    Type(c, "a");
    ime.composition = kHan;
    c.WindowProc(CConsoleInput::WM_IME_COMPOSITION, 0, 0);
    c.Enter();
    EXPECT_EQ(std::string(c.GetLastEnteredString()), std::string("a") + kHan);
    EXPECT_STREQ(c.GetCompositeString(), "");
}

TEST(ConsoleInput, CompositionTotalAndChangedFlag)
{
    FakeInputMethod ime;
    RecordingConsole c;
    c.Init(&kWindow, 100, &ime);
    EXPECT_FALSE(c.IsStringChanged());
    Type(c, "ab");
    EXPECT_TRUE(c.IsStringChanged());
    EXPECT_FALSE(c.IsStringChanged());

    ime.composition = kHan;
    c.WindowProc(CConsoleInput::WM_IME_COMPOSITION, 0, 0);
    EXPECT_TRUE(c.IsStringChanged());
    EXPECT_EQ(std::string(c.GetTotalString()), std::string("ab") + kHan);
    Type(c, "c"); // invalidates the total, which is rebuilt on the next call
    EXPECT_EQ(std::string(c.GetTotalString()), std::string("abc") + kHan);

    // A composition longer than its buffer is cut at 9 bytes.
    ime.composition = "0123456789ABC";
    c.WindowProc(CConsoleInput::WM_IME_COMPOSITION, 0, 0);
    EXPECT_STREQ(c.GetCompositeString(), "012345678");
    // Without a context the composition stays as it was, but the owner redraws.
    ime.hasContext = false;
    const int draws = c.draws;
    c.WindowProc(CConsoleInput::WM_IME_COMPOSITION, 0, 0);
    EXPECT_STREQ(c.GetCompositeString(), "012345678");
    EXPECT_EQ(c.draws, draws + 1);
    // Other messages are ignored.
    c.WindowProc(0x0100, 'z', 0);
    EXPECT_EQ(c.draws, draws + 1);
}

TEST(ConsoleInput, InputMethodModeAndLifetime)
{
    FakeInputMethod ime;
    ime.conversion = CConsoleInput::IME_CMODE_NATIVE;
    int otherWindow = 0;
    {
        RecordingConsole c;
        EXPECT_FALSE(c.IsActive());
        c.Init(&kWindow, 50, &ime);
        EXPECT_TRUE(c.IsActive());
        EXPECT_TRUE(c.IsHangul());
        c.Init(&otherWindow, 10, &ime); // a second Init changes nothing
        EXPECT_EQ(ime.creates, 1);
        EXPECT_EQ(c.GetWindow(), &kWindow);
        EXPECT_EQ(c.GetLimit(), 50);

        ime.conversion = 0;
        c.WindowProc(CConsoleInput::WM_IME_NOTIFY, 5, 0); // not a mode change
        EXPECT_TRUE(c.IsHangul());
        c.WindowProc(CConsoleInput::WM_IME_NOTIFY, CConsoleInput::IMN_SETCONVERSIONMODE, 0);
        EXPECT_FALSE(c.IsHangul());
        ime.canReadStatus = false;
        ime.conversion = CConsoleInput::IME_CMODE_NATIVE;
        c.WindowProc(CConsoleInput::WM_IME_NOTIFY, CConsoleInput::IMN_SETCONVERSIONMODE, 0);
        EXPECT_FALSE(c.IsHangul());

        // A copy shares the text but never the context.
        Type(c, "q");
        CConsoleInput copy(c);
        EXPECT_STREQ(copy.GetResultString(), "q");
    }
    EXPECT_EQ(ime.destroys, 1);

    FakeInputMethod broken;
    broken.canCreate = false;
    {
        RecordingConsole c;
        c.Init(&kWindow, 20, &broken);
        EXPECT_TRUE(c.IsActive());
        EXPECT_EQ(c.GetLimit(), 20);
        Type(c, "ok");
        EXPECT_STREQ(c.GetResultString(), "ok");
    }
    EXPECT_EQ(broken.destroys, 0);
}
