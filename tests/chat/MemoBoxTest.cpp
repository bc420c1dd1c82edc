#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempAppFolders.h"
#include "chat/MemoBox.h"

using namespace chat;

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rewrites a file in place (same inode), as damage would reach a store that is open.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Golden(const char* name) { return ReadFile(std::filesystem::path(CHAT_GOLDEN_DIR) / name); }

unsigned Mode(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void AppendThree(UMemoBox& box)
{
    box.Append(UMemo(kSystemSender, std::nullopt, 1100000001, std::nullopt, "Welcome"));
    box.Append(UMemo("Amy", std::nullopt, 1100000002, kPartyTag, "hi all"));
    box.Append(UMemo("Bob", std::nullopt, 1100000003, std::nullopt, "a\r\nb"));
}

class MemoBoxTest : public ::testing::Test {
protected:
    TempAppFolders folders;
    UMemoBox box;
};

TEST_F(MemoBoxTest, OneRecordMatchesTheGoldenFiles)
{
    ASSERT_TRUE(box.Open(kChatHistoryName, "amy"));
    box.Append(UMemo("Amy", std::nullopt, 1100000000, std::nullopt, "hello"));
    EXPECT_EQ(ReadFile(box.DataPath()), Golden("one.his"));
    EXPECT_EQ(ReadFile(box.IndexPath()), Golden("indone.his"));
    EXPECT_EQ(box.IndexPath().filename(), "indchat.his");

    const auto memo = box.GetRecord(1);
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->sender, "Amy");
    EXPECT_EQ(memo->receiver, std::nullopt);
    EXPECT_EQ(memo->time, 1100000000);
    EXPECT_EQ(memo->tag, std::nullopt);
    EXPECT_EQ(memo->text, "hello");
}

TEST_F(MemoBoxTest, NoticesPartyLinesAndLineBreaksAsTheGoldenFiles)
{
    ASSERT_TRUE(box.Open(kChatHistoryName, "amy"));
    AppendThree(box);
    EXPECT_EQ(ReadFile(box.DataPath()), Golden("three.his"));
    EXPECT_EQ(ReadFile(box.IndexPath()), Golden("indthree.his"));

    struct Want {
        const char* sender;
        int32_t time;
        std::optional<std::string> tag;
        const char* text;
    };
    const Want wants[] = {{"!system", 1100000001, std::nullopt, "Welcome"},
                          {"Amy", 1100000002, "!party", "hi all"},
                          {"Bob", 1100000003, std::nullopt, "a\r\nb"}};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto memo = box.GetRecord(n);
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->sender, wants[n - 1].sender);
        EXPECT_EQ(memo->time, wants[n - 1].time);
        EXPECT_EQ(memo->tag, wants[n - 1].tag);
        EXPECT_EQ(memo->text, wants[n - 1].text);
    }
    for (const int n : {0, -1, 4, 1000}) EXPECT_FALSE(box.GetRecord(n)) << n;
}

TEST_F(MemoBoxTest, ReadsRecordsWrittenByHand)
{
    const auto folder = UserHistoryFolder("amy");
    ASSERT_FALSE(folder.empty());
    WriteFile(folder / "kept.his", Golden("three.his"));
    WriteFile(folder / "indkept.his", Golden("indthree.his"));
    // A name other than the chat history's keeps the records of an earlier run.
    ASSERT_TRUE(box.OpenIn(folder, "kept.his"));
    EXPECT_EQ(ReadFile(box.DataPath()), Golden("three.his"));
    const auto memo = box.GetRecord(2);
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->text, "hi all");
    EXPECT_EQ(memo->tag, "!party");
}

TEST_F(MemoBoxTest, DeletedRecordsAreSkippedAndDroppedOnReopen)
{
    const auto folder = UserHistoryFolder("amy");
    ASSERT_TRUE(box.OpenIn(folder, "kept.his"));
    AppendThree(box);
    box.MarkDeleted(2);
    EXPECT_EQ(ReadFile(box.IndexPath())[24], '\x01');
    ASSERT_TRUE(box.GetRecord(2));
    EXPECT_EQ(box.GetRecord(2)->sender, "Bob");
    EXPECT_FALSE(box.GetRecord(3));

    box.Close();
    ASSERT_TRUE(box.OpenIn(folder, "kept.his"));
    const std::string data = Golden("three.his"), index = Golden("indthree.his");
    EXPECT_EQ(ReadFile(box.DataPath()), data.substr(0, 24) + data.substr(49));
    EXPECT_EQ(ReadFile(box.IndexPath()), index.substr(0, 24) + index.substr(48));
    EXPECT_FALSE(std::filesystem::exists(folder / "kept.his1"));

    box.MarkDeleted(-1);
    EXPECT_FALSE(box.GetRecord(1));
    box.Append(UMemo("Cy", std::nullopt, 5, std::nullopt, "new"));
    ASSERT_TRUE(box.GetRecord(1));
    EXPECT_EQ(box.GetRecord(1)->text, "new");
}

// A run of records read in one walk is what reading them one by one gives: live
// records only, in order, clamped to the records there are.
TEST_F(MemoBoxTest, RunsOfRecordsAreTheRecordsByNumber)
{
    ASSERT_TRUE(box.OpenIn(UserHistoryFolder("amy"), "runs.his"));
    for (int i = 1; i <= 9; ++i)
        box.Append(UMemo("s" + std::to_string(i), std::nullopt, i,
                         i % 2 ? std::nullopt : std::optional<std::string>(kPartyTag),
                         std::string(static_cast<size_t>(i), 't')));
    box.MarkDeleted(3); // the third record, s3
    box.MarkDeleted(6); // the sixth live one, s7
    const struct {
        int first, last;
        std::vector<std::string> senders;
    } cases[] = {
        {1, 7, {"s1", "s2", "s4", "s5", "s6", "s8", "s9"}},
        {3, 5, {"s4", "s5", "s6"}},
        {6, 6, {"s8"}},
        {-4, 2, {"s1", "s2"}},
        {6, 50, {"s8", "s9"}},
        {5, 4, {}},
        {8, 9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        const auto run = box.GetRecords(c.first, c.last);
        ASSERT_EQ(run.size(), c.senders.size());
        for (size_t k = 0; k < run.size(); ++k) {
            const auto one = box.GetRecord(std::max(c.first, 1) + static_cast<int>(k));
            ASSERT_TRUE(one);
            EXPECT_EQ(run[k]->sender, c.senders[k]);
            EXPECT_EQ(run[k]->sender, one->sender);
            EXPECT_EQ(run[k]->time, one->time);
            EXPECT_EQ(run[k]->tag, one->tag);
            EXPECT_EQ(run[k]->text, one->text);
            EXPECT_EQ(run[k]->receiver, one->receiver);
        }
    }
}

TEST_F(MemoBoxTest, NextDoesNotDisturbReadingByNumber)
{
    ASSERT_TRUE(box.Open(kChatHistoryName, "amy"));
    AppendThree(box);
    box.Append(UMemo("Dee", std::nullopt, 4, std::nullopt, "d"));
    box.MarkDeleted(2);
    box.MarkDeleted(2); // the third record, now the second live one
    ASSERT_TRUE(box.GetRecord(1));
    box.Next();
    box.Next(); // past the last live record: stays at the end
    // Reading by number does not depend on where Next left the files.
    ASSERT_TRUE(box.GetRecord(2));
    EXPECT_EQ(box.GetRecord(2)->sender, "Dee");
}

TEST_F(MemoBoxTest, EveryStartEmptiesTheHistoryAndKeepsItPrivate)
{
    ASSERT_TRUE(box.Open(kChatHistoryName, "amy"));
    AppendThree(box);
    box.Close();
    ASSERT_TRUE(box.Open(kChatHistoryName, "amy"));
    EXPECT_FALSE(box.GetRecord(1));
    EXPECT_EQ(ReadFile(box.DataPath()), "");
    EXPECT_EQ(ReadFile(box.IndexPath()), "");

    const auto users = platform::DataFolder() / "Users";
    EXPECT_EQ(box.DataPath(), users / "amy" / "chat.his");
    EXPECT_EQ(Mode(users), 0700u);
    EXPECT_EQ(Mode(users / "amy"), 0700u);
    EXPECT_EQ(Mode(box.DataPath()), 0600u);
    EXPECT_EQ(Mode(box.IndexPath()), 0600u);
}

TEST_F(MemoBoxTest, AClosedStoreDropsAndGivesNothing)
{
    box.Append(UMemo("Amy", std::nullopt, 1, std::nullopt, "lost"));
    EXPECT_FALSE(box.GetRecord(1));
    const auto folder = UserHistoryFolder("amy");
    for (const char* name : {"", ".", "..", "a/b", "../chat.his"}) EXPECT_FALSE(box.OpenIn(folder, name)) << name;
    // A planted link is not followed.
    std::filesystem::create_symlink(folders.Root() / "elsewhere", folder / "chat.his");
    std::filesystem::create_symlink(folders.Root() / "elsewhere2", folder / "indlinked.his");
    EXPECT_TRUE(box.OpenIn(folder, "chat.his")) << "the link is removed with the old history";
    EXPECT_FALSE(std::filesystem::exists(folders.Root() / "elsewhere"));
    box.Close();
    WriteFile(folder / "linked.his", "");
    EXPECT_TRUE(box.OpenIn(folder, "linked.his")) << "the link is moved aside, never read";
    EXPECT_FALSE(std::filesystem::exists(folders.Root() / "elsewhere2"));
}

TEST(UserFolderName, EveryIdIsOneHarmlessComponent)
{
    const struct {
        std::string id;
        const char* folder;
    } cases[] = {
        {"amy", "amy"},
        {"Bob_99-x", "Bob_99-x"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"../../etc", "%2E%2E%2F%2E%2E%2Fetc"},
        {"a/b", "a%2Fb"},
        {"a\\b", "a%5Cb"},
        {"a b%", "a%20b%25"},
        {"\xB0\xA1z", "%B0%A1z"},
        {std::string("a\0b", 3), "a%00b"},
        {"", "%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeUserFolderName(c.id), c.folder) << c.id;
    }
    TempAppFolders folders;
    const auto users = platform::DataFolder() / "Users";
    EXPECT_EQ(UserHistoryFolder("../x"), users / "%2E%2E%2Fx");
    EXPECT_EQ(UserHistoryFolder(".."), users / "%2E%2E");
}

// Damage that a record's walk meets: the records before it still read, it and the
// ones after give none, and nothing is allocated beyond the data file.
TEST_F(MemoBoxTest, DamagedIndexesGiveNone)
{
    const std::string data = Golden("three.his");
    const std::string index = Golden("indthree.his");
    auto patched = [&](size_t at, std::string bytes) {
        std::string out = index;
        out.replace(at, bytes.size(), bytes);
        return out;
    };
    const struct {
        const char* what;
        std::string index;
        std::string data;
        int firstBad;
    } cases[] = {
        {"an entry cut short", index.substr(0, 30), data, 2},
        {"a huge length", patched(20, "\xFF\xFF\xFF\x7F"), data, 1},
        {"a negative length", patched(28, std::string("\xFE\xFF\xFF\xFF", 4)), data, 2},
        {"lengths beyond the data", patched(68, std::string("\x05\x00\x00\x00", 4)), data, 3},
        {"a short data file", index, data.substr(0, data.size() - 1), 3},
        {"an unknown flag", patched(48, std::string("\x07\x00\x00\x00", 4)), data, 3},
        {"a huge deleted record", patched(24, std::string("\x01\x00\x00\x00\x00\x00\x00\x40", 8)), data, 2},
        {"no data at all", index, "", 1},
    };
    ASSERT_TRUE(box.Open(kChatHistoryName, "amy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(box.DataPath(), c.data);
        WriteFile(box.IndexPath(), c.index);
        for (int n = 1; n < c.firstBad; ++n) EXPECT_TRUE(box.GetRecord(n)) << n;
        for (int n = c.firstBad; n <= 3; ++n) EXPECT_FALSE(box.GetRecord(n)) << n;
        // A run gives the records before the damage, and only those.
        EXPECT_EQ(box.GetRecords(1, 3).size(), static_cast<size_t>(c.firstBad - 1));
        EXPECT_TRUE(box.GetRecords(c.firstBad, 3).empty());
    }
}

// Reads the pair as the format says, without the store: the live records' texts in
// order, or a note of where the index and the data disagree.
std::vector<std::string> TextsOnDisk(const UMemoBox& box, std::string& disagreement)
{
    const std::string index = ReadFile(box.IndexPath()), data = ReadFile(box.DataPath());
    std::vector<std::string> texts;
    if (index.size() % kMemoEntrySize) disagreement = "an index entry cut short";
    size_t offset = 0;
    for (size_t at = 0; at + kMemoEntrySize <= index.size(); at += kMemoEntrySize) {
        uint32_t v[6];
        for (int i = 0; i < 6; ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(index.data() + at + 4 * i);
            v[i] = b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24;
        }
        const size_t total = size_t{v[1]} + v[2] + v[3] + v[4] + v[5];
        if (offset + total > data.size()) {
            disagreement = "an entry beyond the data";
            return texts;
        }
        if (v[0] == 0) texts.push_back(data.substr(offset + total - v[5], v[5]));
        offset += total;
    }
    if (offset != data.size()) disagreement = "data no entry names";
    return texts;
}

// A history that outgrows its bounds (by count or by bytes) loses its oldest records
// down to three quarters of the bounds; what stays reads back by number, the index
// and the data agree, and the dropped count says how far the numbers moved.
TEST_F(MemoBoxTest, BoundsDropTheOldestRecords)
{
    const struct {
        const char* what;
        int64_t appended;
        size_t textSize; // 0: the record's number as its text
        int64_t dropped;
    } cases[] = {
        // 20000 fit; the next one drops 5001, leaving 14999 and the new one.
        {"by count", kMaxMemoRecords + 1, 0, kMaxMemoRecords / 4 + 1},
        // Records of 1 MiB and 13 bytes: seven fit in 8 MiB; the eighth drops three, so
        // that it and the four before it take at most 6 MiB.
        {"by bytes", 8, 1024 * 1024, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(box.Open(kChatHistoryName, "amy"));
        for (int64_t i = 0; i < c.appended; ++i) {
            std::string text = std::to_string(i);
            if (c.textSize) text.resize(c.textSize, 'x');
            ASSERT_TRUE(box.Append(UMemo("Amy", std::nullopt, 1100000000, std::nullopt, text)));
        }
        EXPECT_EQ(box.DroppedRecords(), c.dropped);
        std::string disagreement;
        const std::vector<std::string> texts = TextsOnDisk(box, disagreement);
        EXPECT_EQ(disagreement, "");
        ASSERT_EQ(static_cast<int64_t>(texts.size()), c.appended - c.dropped);
        EXPECT_EQ(texts.front().substr(0, texts.front().find('x')), std::to_string(c.dropped));
        const auto last = box.GetRecord(static_cast<int>(c.appended - c.dropped));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->text, texts.back());
        EXPECT_FALSE(box.GetRecord(static_cast<int>(c.appended - c.dropped + 1)));
        EXPECT_LE(std::filesystem::file_size(box.DataPath()), static_cast<uintmax_t>(kMaxMemoDataBytes));
        box.Close();
    }
}

// A disk that takes only part of a record (here a file size limit, as a full disk
// would) leaves the pair as it was; the store goes on once there is room again.
TEST_F(MemoBoxTest, AFullDiskLeavesThePairAsItWas)
{
    ASSERT_TRUE(box.Open(kChatHistoryName, "amy"));
    AppendThree(box);
    const std::string data = ReadFile(box.DataPath()), index = ReadFile(box.IndexPath());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = data.size() + 5; // room for 5 bytes of the next record's data
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool stored = box.Append(UMemo("Amy", std::nullopt, 1100000004, std::nullopt, "no room"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(stored);
    EXPECT_EQ(ReadFile(box.DataPath()), data);
    EXPECT_EQ(ReadFile(box.IndexPath()), index);

    ASSERT_TRUE(box.Append(UMemo("Amy", std::nullopt, 1100000005, std::nullopt, "room again")));
    const auto fourth = box.GetRecord(4);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->text, "room again");
    std::string disagreement;
    EXPECT_EQ(TextsOnDisk(box, disagreement).size(), 4u);
    EXPECT_EQ(disagreement, "");
}

} // namespace
