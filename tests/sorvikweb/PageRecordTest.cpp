/*
 * Checks the layout of the page record and of the message datagrams, the decision a start takes,
 * and then the whole exchange over real shared memory, locks and sockets. The first three tests
 * work on local buffers and plain values. In the PageLinkTest cases each PageLink plays one start
 * of the program, all within this one process. The one whose Start returns true holds the page
 * until Release; a later one gets false, having left at most one message that the holder takes
 * with NextMessage. MarkRunning has to come between the two before such messages are sent.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "TempAppFolders.h"
#include "platform/LocalDatagram.h"
#include "platform/SharedMemory.h"
#include "sorvikweb/PageLink.h"
#include "sorvikweb/PageRecord.h"

using namespace sorvikweb;

TEST(PageRecord, FieldsAtTheirOffsets)
{
    unsigned char bytes[kRecordSize];
    // The non-zero fill shows any byte a setter leaves alone: the three zeros after the alert's
    // 0x01 below can only come from a write four bytes wide.
    std::memset(bytes, 0xAA, sizeof bytes);
    PageRecordView r(bytes);
    r.SetHandle(kHandleStarting);
    r.SetOpenCount(0x01020304);
    r.SetAlert(1);
    // Three little-endian 32-bit fields at offsets 0, 4 and 8: -1 is four 0xFF bytes, 0x01020304
    // is stored as 04 03 02 01, and the alert 1 as 01 00 00 00.
    const unsigned char expected[12] = {0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(bytes, expected, 12), 0);
    EXPECT_EQ(r.Handle(), -1);
    EXPECT_EQ(r.OpenCount(), 0x01020304);
    // A text without its terminator is read within its 200 bytes.
    EXPECT_EQ(r.Text(), std::string(200, '\xAA'));
    // The text starts at offset 12. Eleven bytes are copied, so "junk" stands behind the
    // terminator and must not show up in the result.
    std::memcpy(bytes + 12, "player\0junk", 11);
    EXPECT_EQ(r.Text(), "player");
    r.Clear();
    // Samples the handle, the middle of the text and its last byte (12 + 200 - 1 = 211), which
    // still held 0xAA until now. The OR is zero only if all three are.
    EXPECT_EQ(bytes[0] | bytes[100] | bytes[211], 0);
}

TEST(PageRecord, MessagesAreTwelveLittleEndianBytes)
{
    const auto bytes = EncodeMessage({WM_APP_SWITCH, 0, 2});
    // Message, wParam and lParam take four bytes each, low byte first: 0x8001 becomes 01 80 00 00
    // and page 2 becomes 02 00 00 00.
    const std::array<unsigned char, 12> expected = {0x01, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    const unsigned char close3[12] = {0x02, 0x80, 0, 0, 0, 0, 0, 0, 0x03, 0, 0, 0};
    const auto m = DecodeMessage(close3, 12);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->message, WM_APP_CLOSE);
    EXPECT_EQ(m->lParam, 3);

    struct Bad {
        std::array<unsigned char, 13> bytes;
        std::size_t size;
    };
    // Each row departs in one respect from the valid switch to page 2 encoded above. The arrays
    // hold 13 bytes so that the row claiming size 13 stays within its own storage.
    const Bad bad[] = {
        {{0x01, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0}, 11},          // too short
        {{0x01, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0}, 13},          // too long
        {{0x00, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0}, 12},          // 32768
        {{0x05, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0}, 12},          // 32773
        {{0x01, 0x80, 0, 0, 0, 0, 0, 0, 0x04, 0, 0, 0, 0}, 12},          // page 4
        {{0x01, 0x80, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}, 12}, // page -1
    };
    for (const auto& b : bad) EXPECT_FALSE(DecodeMessage(b.bytes.data(), b.size));
}

TEST(PageRecord, WhatAStartDoesByItsFlagsAndTheRecord)
{
    struct Case {
        bool same, close, mini;
        std::int32_t handle;
        bool alive;
        StartDecision::Kind kind;
        std::int32_t message, lParam;
    };
    // The handle alone does not settle the outcome: 4321 and -1 each appear with a live holder and
    // without one, and without one a plain start runs the panel whatever the handle says.
    const Case cases[] = {
        {false, false, false, 4321, true, StartDecision::Post, WM_APP_SWITCH, 2},
        {false, true, false, 4321, true, StartDecision::Post, WM_APP_CLOSE, 2},
        {true, false, false, 4321, true, StartDecision::Post, WM_APP_SAME, 2},
        {false, false, true, 4321, true, StartDecision::Post, WM_APP_MINIMISE, 0},
        {true, false, true, 4321, true, StartDecision::Post, WM_APP_SAME, 2}, // "+same" wins over "+mini"
        {true, true, true, 4321, true, StartDecision::Post, WM_APP_CLOSE, 2}, // "+e" wins over both
        {false, false, false, -1, true, StartDecision::EndQuietly, 0, 0},     // a panel is starting
        {false, false, false, 0, true, StartDecision::EndQuietly, 0, 0},      // its holder has not named itself
        {false, true, false, 0, false, StartDecision::EndQuietly, 0, 0},      // nothing to close
        {false, false, true, 0, false, StartDecision::EndQuietly, 0, 0},      // nothing to minimise
        {false, false, false, 0, false, StartDecision::RunPanel, 0, 0},
        {true, false, false, 0, false, StartDecision::RunPanel, 0, 0},
        {false, false, false, 4321, false, StartDecision::RunPanel, 0, 0}, // the panel crashed
        {false, false, false, -1, false, StartDecision::RunPanel, 0, 0},   // crashed while starting
    };
    for (const auto& c : cases) {
        PanelOptions o;
        o.pageIndex = 2;
        o.same = c.same;
        o.close = c.close;
        o.minimise = c.mini;
        const StartDecision d = DecideStart(o, c.handle, c.alive);
        SCOPED_TRACE(testing::Message() << c.same << c.close << c.mini << " handle " << c.handle << " alive "
                                        << c.alive);
        EXPECT_EQ(d.kind, c.kind);
        // Only a Post carries a message worth checking; the zeros in the other rows are just
        // filler.
        if (d.kind == StartDecision::Post) {
            EXPECT_EQ(d.message.message, c.message);
            EXPECT_EQ(d.message.wParam, 0);
            EXPECT_EQ(d.message.lParam, c.lParam);
        }
    }
}

// Real records, locks and sockets in a private runtime folder.
class PageLinkTest : public testing::Test {
protected:
    // The process id in the prefix keeps the records of test processes running side by side apart.
    PageLinkTest() { platform::SharedMemory::SetNamePrefix("pagelinktest-" + std::to_string(::getpid()) + "-"); }
    ~PageLinkTest() override { platform::SharedMemory::SetNamePrefix(""); }

    static PanelOptions Options(const char* line)
    {
        PanelOptions o;
        ParseOptions(line, o);
        return o;
    }

    TempAppFolders folders;
    RecordingNotices notices;
};

TEST_F(PageLinkTest, FirstStartRunsLaterStartsSteerIt)
{
    PageLink panel;
    ASSERT_TRUE(panel.Start(Options("+w 1 +a0 301 +a1 player")));
    EXPECT_EQ(panel.Record().Handle(), kHandleStarting);
    EXPECT_EQ(panel.Record().OpenCount(), 1);

    { // While it is starting, a second start ends without a word.
        // The handle is still -1 here, so the start must not post either: the empty queue proves
        // that, where the false from Start alone would not.
        PageLink second;
        EXPECT_FALSE(second.Start(Options("+w 1")));
        PanelMessage m;
        EXPECT_FALSE(panel.NextMessage(m));
    }
    // Replaces the starting mark with the process id. Without this step the starts below would end
    // quietly and the first ASSERT on NextMessage would fail.
    panel.MarkRunning();
    EXPECT_EQ(panel.Record().Handle(), ::getpid());

    const struct {
        const char* line;
        std::int32_t message, lParam;
    } starts[] = {
        {"+w 1 +e", WM_APP_CLOSE, 1},
        {"+w 1 +same", WM_APP_SAME, 1},
        {"+w 1 +mini", WM_APP_MINIMISE, 0},
        {"+w 1 +a0 401 +a1 player", WM_APP_SWITCH, 1},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.line);
        PageLink second;
        EXPECT_FALSE(second.Start(Options(s.line)));
        PanelMessage m;
        ASSERT_TRUE(panel.NextMessage(m));
        EXPECT_EQ(m.message, s.message);
        EXPECT_EQ(m.lParam, s.lParam);
        // The queue is empty again, so each start sent exactly one message and none spills into
        // the next row.
        EXPECT_FALSE(panel.NextMessage(m));
    }
    EXPECT_EQ(panel.Record().Alert(), 0);
    EXPECT_EQ(panel.Record().OpenCount(), 1); // later starts do not count
    EXPECT_TRUE(notices.notices.empty());

    // Datagrams of the wrong size or with a bad page are dropped.
    const unsigned char junk[13] = {0x01, 0x80};
    platform::SendLocalDatagram(PageSocketName(1), junk, 13);
    platform::SendLocalDatagram(PageSocketName(1), junk, 11);
    // Size and message id are valid here, so page 7 is the only reason to drop it.
    const auto badPage = EncodeMessage({WM_APP_SAME, 0, 7});
    platform::SendLocalDatagram(PageSocketName(1), badPage.data(), badPage.size());
    PanelMessage m;
    EXPECT_FALSE(panel.NextMessage(m));

    // The panel object lives to the end of the test, so the page has to be given up explicitly.
    panel.Release();
    // With the panel gone, "+e" and "+mini" find nothing and a plain start runs anew.
    PageLink closer;
    EXPECT_FALSE(closer.Start(Options("+w 1 +e")));
    EXPECT_FALSE(closer.Start(Options("+w 1 +mini")));
    PageLink again;
    EXPECT_TRUE(again.Start(Options("+w 1")));
    EXPECT_EQ(again.Record().OpenCount(), 1);
}

TEST_F(PageLinkTest, ARecordLeftByACrashedPanelCountsAsNew)
{
    {
        platform::SharedMemory memory;
        ASSERT_TRUE(memory.Create("[Help]", kRecordSize));
        auto* bytes = static_cast<unsigned char*>(memory.Map());
        ASSERT_NE(bytes, nullptr);
        PageRecordView(bytes).SetHandle(98765); // nobody holds the page's lock
        PageRecordView(bytes).SetOpenCount(3);
        memory.Unmap(bytes);
    }
    PageLink panel;
    EXPECT_TRUE(panel.Start(Options("+w 2")));
    // The count is 1 and not 4: the 3 left in the record is not carried on when nobody holds the
    // lock.
    EXPECT_EQ(panel.Record().OpenCount(), 1);
    PageLink other; // another page is another record
    // Page 2 is still held at this point, so the lock must be separate for each page.
    EXPECT_TRUE(other.Start(Options("+w 3")));
}

TEST_F(PageLinkTest, ClientLockIsSeenWithoutTakingIt)
{
    EXPECT_FALSE(platform::InstanceLock::IsHeldWithoutTaking("QV.dat"));
    platform::InstanceLock client;
    ASSERT_TRUE(client.Acquire("QV.dat"));
    // The holder is this same process, so the check has to notice locks of its own process too.
    EXPECT_TRUE(platform::InstanceLock::IsHeldWithoutTaking("QV.dat"));
    client.Release();
    EXPECT_FALSE(platform::InstanceLock::IsHeldWithoutTaking("QV.dat"));
    // Looking leaves the lock free for the next client.
    EXPECT_TRUE(client.Acquire("QV.dat"));
}

TEST_F(PageLinkTest, LogonRecordFieldsAreReadWithinTheirBytes)
{
    std::string first = "x", second = "x";
    EXPECT_FALSE(ReadLogonRecord(&first, &second)); // made now: nothing to read
    // A read that returns false leaves the caller's strings as they were.
    EXPECT_EQ(first, "x");
    platform::SharedMemory memory;
    ASSERT_TRUE(memory.Open("Tarvo_Shared_Login_Info", kLogonRecordSize));
    auto* bytes = static_cast<char*>(memory.Map());
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 'A', 32); // no terminator within the first field
    // The second field follows directly at offset 32, so a read running past the first would
    // return the 32 letters with "player" attached.
    std::memcpy(bytes + 32, "player", 7);
    EXPECT_TRUE(ReadLogonRecord(&first, &second));
    EXPECT_EQ(first, std::string(32, 'A'));
    EXPECT_EQ(second, "player");
    memory.Unmap(bytes);
    memory.Close(true);
}
