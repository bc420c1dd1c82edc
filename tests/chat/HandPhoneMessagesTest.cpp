/*
 * Checks the phone message box from its bytes on disk up to the rows a user sees. The file tests
 * hold the encoder and decoder against records spelled out byte by byte, so an error made the same
 * way in both still shows. The list tests drive a HandPhoneMessageList through load, open, delete
 * and save, with one fake standing in for both the server calls and the error boxes. That fake
 * writes each call to a single log, which lets a test compare the exact order of requests and
 * errors as well as the rows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempAppFolders.h"
#include "chat/HandPhoneMessages.h"
#include "chat/MemoBox.h"

using namespace chat;

namespace {

// Binary mode keeps "\r\n" and zero bytes as they are on disk. A file that cannot be opened reads
// as an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mask drops the file type bits, leaving the permissions. A failed stat gives 0, which matches
// none of the modes expected here.
unsigned Mode(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Takes ints so that values above 0x7F and character literals can share one list without a
// narrowing error. Appending byte by byte keeps the zeros, where a C string would end at the first
// one.
std::string Hex(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Two records written out by hand: id 1, time 2.0 (0x4000000000000000), "amy",
// "hi\r\n"; id 2, time 1.5 (0x3FF8000000000000), no sender, "x".
const std::string kFirstRecord = Hex({0x01, 0x00, 0x00, 0x00,                         //
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, //
                                      0x03, 0x00, 0x00, 0x00, 'a',  'm',  'y',        //
                                      0x04, 0x00, 0x00, 0x00, 'h',  'i',  '\r', '\n'});
// Both records have the same layout, low byte first: 4 bytes of id, 8 of time, then sender and
// text, each behind a 4-byte length. The first takes 27 bytes and this one 21.
const std::string kSecondRecord = Hex({0x02, 0x00, 0x00, 0x00,                         //
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, //
                                       0x00, 0x00, 0x00, 0x00,                         //
                                       0x01, 0x00, 0x00, 0x00, 'x'});

const std::vector<StoredPhoneMessage> kTwo = {{1, 2.0, "amy", "hi\r\n"}, {2, 1.5, "", "x"}};

// The time is an OLE date, a count of days, so 40000.25 and 40000.5 lie six hours apart.
CPhoneMessage Message(int id, double time, const std::string& sender, const std::string& text)
{
    CPhoneMessage m;
    m.messageId = id;
    m.sentAt = COleDateTime(time);
    m.sender = CString(sender);
    m.text = CString(text);
    return m;
}

class FakePhone : public IHandPhoneCalls, public IHandPhoneNotices {
public:
    bool GetMessages(std::vector<CPhoneMessage>& f, std::vector<CPhoneMessage>& o) override
    {
        log.push_back("get");
        // The lists are filled even when the call is about to fail, so a failed load has messages
        // at hand that it must not show.
        f = fresh;
        o = old;
        return works;
    }
    bool UpdateMessage(int id) override
    {
        log.push_back("update " + std::to_string(id));
        return works;
    }
    bool DeleteMessage(int id) override
    {
        log.push_back("delete " + std::to_string(id));
        return works;
    }
    void ErrorBox(const std::string& text) override { log.push_back("box " + text); }

    std::vector<CPhoneMessage> fresh, old;
    bool works = true;
    std::vector<std::string> log;
};

std::vector<int> Ids(const std::vector<MessageRow>& rows)
{
    std::vector<int> ids;
    for (const MessageRow& r : rows) ids.push_back(r.id);
    return ids;
}

} // namespace

TEST(PhoneMessageFile, TwoRecordsMatchTheBytesWrittenByHand)
{
    EXPECT_EQ(EncodePhoneMessageFile(kTwo), kFirstRecord + kSecondRecord);
    EXPECT_EQ(DecodePhoneMessageFile(kFirstRecord + kSecondRecord), kTwo);
    // The file has no header or count, so an empty box is zero bytes.
    EXPECT_EQ(EncodePhoneMessageFile({}), "");
    EXPECT_TRUE(DecodePhoneMessageFile("").empty());
}

TEST(PhoneMessageFile, CutOrLyingFilesKeepOnlyTheWholeRecordsBefore)
{
    const std::string both = kFirstRecord + kSecondRecord;
    // Every cut inside the second record keeps the first one only; inside the first, none.
    for (size_t n = 0; n < both.size(); ++n) {
        const auto records = DecodePhoneMessageFile(std::string_view(both).substr(0, n));
        // A cut at 26 leaves no whole record; cuts from 27 to 47 leave the first.
        EXPECT_EQ(records.size(), n >= kFirstRecord.size() ? 1u : 0u) << "cut at " << n;
    }
    struct Case {
        const char* what;
        size_t at; // the byte of the length word to change
        std::string length;
    };
    // Offsets count from the start of the first record: the sender length sits at 12, after id and
    // time, and the text length at 19, after 4 more bytes of length and the 3 of "amy".
    const Case cases[] = {
        {"sender longer than the file", 12, Hex({0xFF, 0xFF, 0xFF, 0x7F})},
        {"negative sender", 12, Hex({0xFF, 0xFF, 0xFF, 0xFF})},
        {"text one byte too long", 19, Hex({0x05, 0x00, 0x00, 0x00})},
        {"negative text", 19, Hex({0x00, 0x00, 0x00, 0x80})},
    };
    for (const Case& c : cases) {
        // The damaged record goes last, so a text length of 5 with 4 bytes left runs past the end
        // of the file. With another record behind it, the extra byte would simply be taken from
        // there.
        std::string lying = kSecondRecord + kFirstRecord;
        lying.replace(kSecondRecord.size() + c.at, 4, c.length);
        const auto records = DecodePhoneMessageFile(lying);
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(records[0], kTwo[1]) << c.what;
    }
}

TEST(PhoneMessageFile, LivesPrivatelyInTheUsersOwnFolder)
{
    TempAppFolders folders;
    const auto folder = UserHistoryFolder("amy");
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(SavePhoneMessageFile(folder, kTwo));
    EXPECT_EQ(ReadFile(folder / "handphonemsg"), kFirstRecord + kSecondRecord);
    EXPECT_EQ(Mode(folder / "handphonemsg"), 0600u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(LoadPhoneMessageFile(folder), kTwo);
    // Another user's folder has none; nothing is written into the working folder.
    EXPECT_TRUE(LoadPhoneMessageFile(UserHistoryFolder("bob")).empty());
    EXPECT_FALSE(std::filesystem::exists("handphonemsg"));
    // An empty box leaves an empty file.
    ASSERT_TRUE(SavePhoneMessageFile(folder, {}));
    // The file held 48 bytes before this, so saving must replace the old content, not add to it.
    EXPECT_EQ(std::filesystem::file_size(folder / "handphonemsg"), 0u);
}

TEST(PhoneMessageRows, TextsAreCutToTwentyTwoBytesOnACharacter)
{
    const struct {
        std::string text, row;
    } cases[] = {
        {"", ""},
        {std::string(22, 'a'), std::string(22, 'a')},
        {std::string(23, 'a'), std::string(22, 'a')},
        // A two-byte character at bytes 22 and 23 does not fit: 21 bytes stay.
        {std::string(21, 'a').append("\xB0\xA1").append("b"), std::string(21, 'a')},
        {std::string(20, 'a').append("\xB0\xA1").append("b"), std::string(20, 'a').append("\xB0\xA1")},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageRowText(c.text), c.row) << c.text;
    EXPECT_EQ(MessageTimeText(COleDateTime(2026, 3, 4, 5, 6, 7)), "2026-03-04 05:06:07");
    EXPECT_EQ(MessageTimeText(COleDateTime(1999, 12, 31, 23, 59, 58)), "1999-12-31 23:59:58");
}

TEST(PhoneMessageList, LoadsNewThenOldListedByTimeThenId)
{
    TempAppFolders folders;
    FakePhone phone;
    phone.fresh = {Message(5, 40000.5, "amy", "late"), Message(9, 40000.25, "bob", "same time, higher id")};
    // Id 5 is on both lists: it stays once, unread.
    phone.old = {Message(5, 1.0, "amy", "old copy"), Message(3, 40000.25, "cy", "same time, lower id")};
    HandPhoneMessageList list(phone, phone);
    list.Load(UserHistoryFolder("me"));
    // Ids 3 and 9 share a time, so the lower id comes first. Had the old copy of 5 won, its time
    // of 1.0 would put it at the top.
    EXPECT_EQ(Ids(list.ShownRows()), (std::vector<int>{3, 9, 5}));
    EXPECT_EQ(list.ShownRows()[2].text, "late");
    EXPECT_FALSE(list.ShownRows()[0].unread);
    EXPECT_TRUE(list.ShownRows()[1].unread);
    EXPECT_TRUE(list.ShownRows()[2].unread);
    EXPECT_EQ(phone.log, (std::vector<std::string>{"get"}));
}

TEST(PhoneMessageList, AFailedLoadLeavesAnEmptyBoxWithItsErrorBox)
{
    TempAppFolders folders;
    FakePhone phone;
    phone.fresh = {Message(5, 1.0, "amy", "x")};
    phone.works = false;
    HandPhoneMessageList list(phone, phone);
    list.Load(UserHistoryFolder("me"));
    EXPECT_TRUE(list.ShownRows().empty());
    EXPECT_EQ(phone.log, (std::vector<std::string>{"get", "box Error: HP_GetNewMessageAndOldMessageList"}));
}

TEST(PhoneMessageList, OpeningMarksReadOnceAndShowsALeftMessageAtTheRebuild)
{
    TempAppFolders folders;
    FakePhone phone;
    phone.fresh = {Message(4, COleDateTime(2026, 1, 2, 3, 4, 5), "amy", "hello there")};
    HandPhoneMessageList list(phone, phone);
    list.Load(UserHistoryFolder("me"));
    // The message enters the box without touching the rows; it appears once opening message 4
    // rebuilds them.
    list.OnLeftMessage(Message(8, COleDateTime(2026, 1, 3, 0, 0, 0), "bob", "left"));
    EXPECT_EQ(Ids(list.ShownRows()), (std::vector<int>{4}));

    std::string text;
    ASSERT_TRUE(list.Open(0, text));
    EXPECT_EQ(text, "amy\n2026-01-02 03:04:05\n\nhello there");
    EXPECT_EQ(Ids(list.ShownRows()), (std::vector<int>{4, 8}));
    EXPECT_FALSE(list.ShownRows()[0].unread);
    EXPECT_TRUE(list.ShownRows()[1].unread);
    ASSERT_TRUE(list.Open(0, text));
    // With two rows, 2 is one past the end. The log below shows that neither bad index, nor
    // opening a read message again, reaches the server.
    EXPECT_FALSE(list.Open(2, text));
    EXPECT_FALSE(list.Open(-1, text));
    EXPECT_EQ(phone.log, (std::vector<std::string>{"get", "update 4"}));

    // A failed read mark keeps the message unread; the next opening tries again.
    phone.works = false;
    // Opening succeeds even though the read mark fails: the text is still handed over, and the
    // failure shows in an error box.
    ASSERT_TRUE(list.Open(1, text));
    EXPECT_TRUE(list.ShownRows()[1].unread);
    phone.works = true;
    ASSERT_TRUE(list.Open(1, text));
    EXPECT_FALSE(list.ShownRows()[1].unread);
    EXPECT_EQ(phone.log,
              (std::vector<std::string>{"get", "update 4", "update 8", "box Error: HP_UpdateMessage", "update 8"}));
}

TEST(PhoneMessageList, DeletesOneOrAllOnlyWhenTheServerWasTold)
{
    TempAppFolders folders;
    FakePhone phone;
    phone.old = {Message(1, 1.0, "a", "one"), Message(2, 2.0, "b", "two"), Message(3, 3.0, "c", "three")};
    HandPhoneMessageList list(phone, phone);
    list.Load(UserHistoryFolder("me"));

    EXPECT_FALSE(list.Delete(3));
    phone.works = false;
    // True here means that the row exists, not that the message is gone. After the failed call all
    // three rows remain.
    EXPECT_TRUE(list.Delete(1));
    EXPECT_EQ(Ids(list.ShownRows()), (std::vector<int>{1, 2, 3}));
    phone.works = true;
    EXPECT_TRUE(list.Delete(1));
    EXPECT_EQ(Ids(list.ShownRows()), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.Box().Count(), 2u);
    // Row -1 deletes everything, in one request that carries id 0.
    EXPECT_TRUE(list.Delete(-1));
    EXPECT_TRUE(list.ShownRows().empty());
    EXPECT_EQ(list.Box().Count(), 0u);
    EXPECT_EQ(phone.log,
              (std::vector<std::string>{"get", "delete 2", "box Error: HP_DeleteMessage", "delete 2", "delete 0"}));
}

TEST(PhoneMessageList, TheLocalCopyHoldsTheBoxInIdOrder)
{
    TempAppFolders folders;
    const auto folder = UserHistoryFolder("me");
    FakePhone phone;
    // Id 2 is both the new message and the earlier one, so writing in load order or in time order
    // would put it first. Only id order gives the expected bytes.
    phone.fresh = {Message(2, 1.5, "", "x")};
    phone.old = {Message(1, 2.0, "amy", "hi\r\n")};
    {
        HandPhoneMessageList list(phone, phone);
        list.Load(folder);
        EXPECT_EQ(list.StoredAtLoad(), 0u);
        ASSERT_TRUE(list.Save(folder));
    }
    EXPECT_EQ(ReadFile(folder / "handphonemsg"), kFirstRecord + kSecondRecord);
    HandPhoneMessageList again(phone, phone);
    again.Load(folder);
    // The phone returns the same two messages as before, so this count of 2, against 0 on the
    // first load, comes from the saved file.
    EXPECT_EQ(again.StoredAtLoad(), 2u);
}
