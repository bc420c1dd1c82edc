/*
 * Checks the texts the client shows: the string table read from the installation, the built-in
 * resource strings per language, and the error box and exception messages, with the cursor's
 * visibility at the end. RecordingNotices collects the boxes that would appear, so a test can
 * compare their text or show that none came up. The string table, the resource language and the
 * last RPC result outlive a single call, so the tests that change the latter two put them back
 * when they finish.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RecordingNotices.h"
#include "TempInstall.h"
#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "radedoziraze/RPCThread.h"

using namespace std::string_literals;

TEST(LanguageStrings, LoadsTheTableInFileOrder)
{
    TempInstall install;
    RecordingNotices notices;
    // The file starts with a two-byte count, low byte first, then holds strings that each end in a
    // zero byte. The literal is split after \x00 because the f of "first" is a hex digit and would
    // be read as part of the escape.
    install.Write("Interface/strings.lst", "\x03\x00"
                                           "first\0\0third \xB0\xA1\0"s);
    LoadLanguageStrings();
    ASSERT_EQ(GetUiStringCount(), 3);
    EXPECT_STREQ(GetUiString(0), "first");
    EXPECT_STREQ(GetUiString(1), "");
    EXPECT_STREQ(GetUiString(2), "third \xB0\xA1");
    // An index past the end or below zero gives an empty string, so callers need no range check of
    // their own.
    EXPECT_STREQ(GetUiString(3), "");
    EXPECT_STREQ(GetUiString(-1), "");

    // Loading again keeps only the second file's strings.
    install.Write("Interface/strings.lst", "\x01\x00"
                                           "only\0"s);
    LoadLanguageStrings();
    EXPECT_EQ(GetUiStringCount(), 1);
    EXPECT_TRUE(notices.notices.empty());
}

TEST(LanguageStrings, EmptyNegativeShortAndMissingFiles)
{
    TempInstall install;
    RecordingNotices notices;
    struct Case {
        std::string bytes;
        int count;
    };
    // The count is an upper limit, and only strings with their ending zero are kept. A count of 5
    // before "a" and "b" gives 2, and "bc" without its zero is dropped, leaving 1. The bytes FF FF
    // read as a signed 16-bit number are -1, which loads nothing.
    const Case cases[] = {
        {"\x00\x00"s, 0},
        {"\xFF\xFF"
         "a\0"s,
         0}, // a negative count
        {"\x05\x00"
         "a\0b\0"s,
         2}, // shorter than its count
        {"\x02\x00"
         "a\0bc"s,
         1}, // the last string never ends
    };
    for (const Case& c : cases) {
        install.Write("Interface/strings.lst", c.bytes);
        LoadLanguageStrings();
        EXPECT_EQ(GetUiStringCount(), c.count);
    }
    // Damaged files pass without a box; only the missing file below raises one.
    EXPECT_TRUE(notices.notices.empty());

    // The last case left one string loaded, so a count of 0 shows that a failed load empties the
    // table too.
    std::filesystem::remove(install.Root() / "Interface" / "strings.lst");
    LoadLanguageStrings();
    EXPECT_EQ(GetUiStringCount(), 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "There is no language-dependent file !!");
    EXPECT_EQ(notices.notices[0].style, MB_OK);
}

TEST(ResourceStrings, TablesByLanguage)
{
    SetResourceLanguage(kLangEnglish);
    EXPECT_STREQ(LoadResString(IDS_LANGUAGE_NAME), "English");
    EXPECT_STREQ(LoadResString(IDS_NOT_DIRECTLY), "You can't launch qvld.exe directly.");
    EXPECT_STREQ(LoadResString(IDS_REGISTRY_KEY), "SOFTWARE\\Brimvale\\VIDaziv_A");
    EXPECT_STREQ(LoadResString(IDS_NOT_AUTHENTICATED), ""); // not in the English table
    SetResourceLanguage(kLangKorean);
    EXPECT_STREQ(LoadResString(IDS_LANGUAGE_NAME), "Korean");
    EXPECT_STREQ(LoadResString(IDS_REGISTRY_KEY), "SOFTWARE\\Brimvale\\VEDirud_E");
    EXPECT_STRNE(LoadResString(IDS_NAME_NOT_CONFIRMED), "");
    SetResourceLanguage(kLangJapanese);
    EXPECT_STREQ(LoadResString(IDS_REGISTRY_KEY), "SOFTWARE\\Brimvale\\ZI Didir");
    // Korean has this text and was selected just before, so the empty result shows that a missing
    // entry is not taken from the table used earlier.
    EXPECT_STREQ(LoadResString(IDS_NAME_NOT_CONFIRMED), "");
    EXPECT_STREQ(LoadResString(9999), "");
    SetResourceLanguage(kLangEnglish);
}

TEST(ErrorBox, ShowsFormattedTextWithALineBreak)
{
    RecordingNotices notices;
    ShowErrorBox(" CastFishingRod rpc error ");
    ShowErrorBox("%s error =%d", "BuyItem", 3);
    ShowErrorBox("%s", std::string(400, 'x').c_str());
    ASSERT_EQ(notices.notices.size(), 3u);
    EXPECT_EQ(notices.notices[0].text, " CastFishingRod rpc error \r\n");
    EXPECT_EQ(notices.notices[0].caption, "Message...");
    EXPECT_EQ(notices.notices[0].style, MB_OK);
    EXPECT_EQ(notices.notices[1].text, "BuyItem error =3\r\n");
    // Of the 400 characters 253 remain, and the two bytes of the line break make 255.
    EXPECT_EQ(notices.notices[2].text.size(), 255u); // cut so that the line break fits
    EXPECT_EQ(notices.notices[2].text.substr(253), "\r\n");
}

// After a call the server left unanswered the box says so in words, once; after a
// call ended by a cancel (the user leaving, the connection gone) it says nothing.
TEST(ErrorBox, AFailedCallsTransportDecidesTheWords)
{
    // Each case calls the box twice, because the first call uses up the recorded RPC result. After
    // RPC_TIMEOUT the first box has the fixed sentence and the second the caller's text; after
    // RPC_CANCEL only the second call shows anything.
    struct Case {
        RPCRESULT lastCall;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {RPC_OK, {"GetPrivRoomCodeOfPlayer error =7\r\n", "GetPrivRoomCodeOfPlayer error =7\r\n"}},
        {RPC_TIMEOUT, {"The server does not answer.\r\n", "GetPrivRoomCodeOfPlayer error =7\r\n"}},
        {RPC_CANCEL, {"GetPrivRoomCodeOfPlayer error =7\r\n"}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case keeps the boxes of the previous one out of the comparison.
        RecordingNotices notices;
        RpcSetLastError(c.lastCall);
        ShowErrorBox("GetPrivRoomCodeOfPlayer error =%d", 7);
        ShowErrorBox("GetPrivRoomCodeOfPlayer error =%d", 7);
        std::vector<std::string> shown;
        for (const auto& n : notices.notices) shown.push_back(n.text);
        EXPECT_EQ(shown, c.shown) << c.lastCall;
    }
    RpcSetLastError(RPC_OK);
}

TEST(ErrorBox, GameException)
{
    // The exception keeps at most 99 characters of its text, so 150 are cut.
    CYException e(std::string(150, 'm').c_str());
    EXPECT_EQ(std::string(e.what()), std::string(99, 'm'));
    char buffer[16];
    // The filler makes a write past the tenth character visible. Callers must add the terminator
    // themselves.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(e.GetErrorMessage(buffer, 10), 1);
    EXPECT_EQ(buffer[9], 'm');
    EXPECT_EQ(buffer[10], '#'); // exactly 10 characters, no terminator
    EXPECT_STREQ(CYException().what(), "<<UNDEFINED>>");
    try {
        ThrowYException("Item File Error!! %d", 7);
        // Reached only if ThrowYException returns, which it must not do.
        FAIL();
    } catch (const CYException& thrown) {
        EXPECT_STREQ(thrown.what(), "Item File Error!! 7");
    }
}

TEST(ErrorBox, CursorVisibility)
{
    // ShowCursor moves a counter by one per call. Counting from 0, three hides give -3, and a
    // single show would only reach -2, so SetCursorVisible has to repeat the call until the
    // counter reaches 0, or -1 for hiding.
    for (int i = 0; i < 3; ++i) platform::ShowCursor(FALSE);
    EXPECT_EQ(SetCursorVisible(true), 0);
    EXPECT_EQ(SetCursorVisible(false), -1);
    EXPECT_EQ(SetCursorVisible(true), 0);
}
