/*
 * Checks the four-byte codes that carry icons and notes inside chat text, from building to
 * receiving. A number is split into two bytes, low one first, each raised by one, and the two
 * marker bytes around them tell an icon from a note. The later tests use these codes to plan what
 * a note sends in each mode and to check that a received note becomes sound calls, while other
 * text is left alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/ChatCodes.h"

using namespace chat;

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

TEST(ChatCodes, CodeBytes)
{
    struct Case {
        int number;
        std::string icon;
        std::string note;
    };
    // 256 has low byte 0 and high byte 1, so it is carried as 01 02. 254 becomes FF, the highest
    // value a byte can take.
    const Case cases[] = {
        {0, Bytes({0x01, 0x01, 0x01, 0x02}), Bytes({0x02, 0x01, 0x01, 0x01})},
        {kNoteIcon, Bytes({0x01, 0x79, 0x01, 0x02}), Bytes({0x02, 0x79, 0x01, 0x01})},
        {254, Bytes({0x01, 0xFF, 0x01, 0x02}), Bytes({0x02, 0xFF, 0x01, 0x01})},
        {256, Bytes({0x01, 0x01, 0x02, 0x02}), Bytes({0x02, 0x01, 0x02, 0x01})},
        {0xFEFE, Bytes({0x01, 0xFF, 0xFF, 0x02}), Bytes({0x02, 0xFF, 0xFF, 0x01})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(IconCode(c.number), c.icon);
        EXPECT_EQ(NoteCode(c.number), c.note);
        int decoded = -1;
        ASSERT_TRUE(DecodeNoteCode(c.note, decoded));
        EXPECT_EQ(decoded, c.number);
    }
}

TEST(ChatCodes, NumbersWithAByteOf0xFFAreNotCarried)
{
    // A byte of 0xFF has no room to be raised by one: 511 is 0x1FF and fails on its low byte,
    // 0xFF00 on its high one. 0x10000 needs a third byte.
    for (const int n : {-1, 255, 511, 0xFEFF, 0xFF00, 0x10000}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(CanCarry(n));
        EXPECT_EQ(IconCode(n), "");
        EXPECT_EQ(NoteCode(n), "");
    }
}

TEST(ChatCodes, OnlyAWholeNoteCodeDecodes)
{
    const std::string note0 = NoteCode(0);
    const std::string notNotes[] = {
        "",          note0.substr(0, 3),
        note0 + "x", // five bytes starting with a note code are text
        IconCode(7), Bytes({0x02, 0x05, 0x05, 0x02}),
        "abcd",
    };
    for (const auto& text : notNotes) {
        // An odd starting value shows that a failed decode does not write to its output.
        int n = 12345;
        EXPECT_FALSE(DecodeNoteCode(text, n));
        EXPECT_EQ(n, 12345) << "left untouched";
    }
    // Any four bytes framed as a note decode, even ones no sender makes.
    int n = 0;
    ASSERT_TRUE(DecodeNoteCode(Bytes({0x02, 0x00, 0x00, 0x01}), n));
    // Each zero byte decodes to -1: -256 for the high part, 0xFF for the low, together -1, a
    // number CanCarry refuses.
    EXPECT_EQ(n, -256 | 0xFF);
}

TEST(ChatCodes, SendingANotePerMode)
{
    const std::string note = NoteCode(33);
    const std::string icon = IconCode(kNoteIcon);
    using Call = NoteSend::Call;
    struct Case {
        int mode;
        Call call;
        std::string sent;
        bool sign;
    };
    // Mode 3 selects no call and sends nothing, though the pending code and visible icon are still
    // filled in.
    const Case cases[] = {
        {kModeYell, Call::yell, icon, true},
        {kModeChat, Call::chat, note, false},
        {kModeWhisper, Call::whisper, note, false},
        {kModeParty, Call::party, note, false},
        {3, Call::none, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const NoteSend send = PlanNoteSend(c.mode, 33);
        EXPECT_EQ(send.pendingCode, note);
        EXPECT_EQ(send.visibleText, icon);
        EXPECT_EQ(send.call, c.call);
        EXPECT_EQ(send.sentText, c.sent);
        EXPECT_EQ(send.setsPublicSign, c.sign);
    }
    // Chat is a valid mode, but 255 cannot be carried, so the whole plan stays empty.
    const NoteSend refused = PlanNoteSend(kModeChat, 255);
    EXPECT_EQ(refused.call, Call::none);
    EXPECT_EQ(refused.visibleText, "");
}

// Keeps music stops and sounds in one list, so their order can be compared.
class RecordingNoteSound : public INoteSound {
public:
    LONG world = 0;
    std::vector<std::string> calls;
    LONG WorldNumber() override { return world; }
    void StopWorldMusic() override { calls.push_back("stop music"); }
    void PlaySound(LONG id, float volume) override
    {
        calls.push_back("play " + std::to_string(id) + " at " + std::to_string(volume));
    }
};

TEST(ChatCodes, AReceivedNoteOnlySounds)
{
    struct Case {
        LONG world;
        std::string text;
        bool note;
        std::vector<std::string> calls;
    };
    // From world 9999 up the music is stopped before the note plays; 9998 is the last value tested
    // without that. One byte after the code makes it ordinary text.
    const Case cases[] = {
        {12, NoteCode(40), true, {"play 40 at 1.000000"}},
        {9998, NoteCode(0), true, {"play 0 at 1.000000"}},
        {9999, NoteCode(41), true, {"stop music", "play 41 at 1.000000"}},
        {20000, NoteCode(42), true, {"stop music", "play 42 at 1.000000"}},
        {20000, NoteCode(42) + "!", false, {}},
        {20000, IconCode(kNoteIcon), false, {}}, // a yelled note arrives as its icon
        {20000, "hello", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        RecordingNoteSound sound;
        sound.world = c.world;
        EXPECT_EQ(PlayReceivedNote(c.text, sound), c.note);
        EXPECT_EQ(sound.calls, c.calls);
    }
}

} // namespace
