/*
 * Checks how the words of the client's command line become startup settings, and how passwords,
 * the bridge file and the instance lock are handled around that. The words come from
 * SplitCommandLine or a literal list, may pass through ResolvePasswordWords, and end in
 * ReadCommandLine, which writes to the global StartupSettings. The tests share that record, so it
 * is reset before each read. The tests built on RuntimeFolderTest work with files and locks under
 * temporary folders.
 */
#include <gtest/gtest.h>

#include "TempAppFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "platform/AppFolders.h"
#include "platform/SecretArgs.h"

namespace fs = std::filesystem;

namespace {
// Starts from a fresh global record, so an -nu read in one call cannot count in the next, and
// returns a copy of the result.
StartupSettingsRecord Parse(const std::string& text, std::vector<std::string>* solo = nullptr, bool* soloSeen = nullptr)
{
    StartupSettings = StartupSettingsRecord{};
    ReadCommandLine(SplitCommandLine(text), solo, soloSeen);
    return StartupSettings;
}
} // namespace

TEST(CommandLine, OptionsAndTheirValues)
{
    // The leading and repeated blanks must not yield empty words, or -a would take one of them as
    // its address.
    auto s = Parse("  -a   10.1.2.3 -p 7001x -u 9 -i player -psw pw -nu -auto -w -pc 00123 -pt 2 -rpsw rp");
    EXPECT_STREQ(s.serverAddress, "10.1.2.3");
    EXPECT_EQ(s.serverPort, 7001); // read as the C library reads it
    EXPECT_STREQ(s.logonId, "player");
    EXPECT_STREQ(s.logonPassword, "pw");
    EXPECT_TRUE(s.launchedByLauncher);
    EXPECT_TRUE(s.autoWarp);
    EXPECT_EQ(s.windowedMode, 1);
    EXPECT_STREQ(s.placeCode, "00123");
    EXPECT_EQ(s.placeType, 2);
    EXPECT_STREQ(s.roomPassword, "rp");

    EXPECT_FALSE(Parse("").launchedByLauncher);
    EXPECT_FALSE(Parse("-NU -Nu").launchedByLauncher); // case matters
    EXPECT_TRUE(Parse("stray words -nu").launchedByLauncher);

    s = Parse("-du friend -auto");
    EXPECT_STREQ(s.joinUser, "friend");
    EXPECT_FALSE(s.autoWarp); // the scan stopped after -du's value

    s = Parse("-nu -i"); // a value-taking option as the last word is ignored
    EXPECT_STREQ(s.logonId, "");
}

TEST(CommandLine, SoloWordsAreAlsoOptions)
{
    std::vector<std::string> solo;
    bool seen = false;
    auto s = Parse("-solo one two -nu", &solo, &seen);
    EXPECT_TRUE(seen);
    // The list receives what follows -solo, yet the -nu among it still sets launchedByLauncher:
    // the scan goes on here, while -du ends it.
    EXPECT_EQ(solo, (std::vector<std::string>{"one", "two", "-nu"}));
    EXPECT_TRUE(s.launchedByLauncher);
    // The list still holds three words from the first call, so finding it empty shows that old
    // contents are dropped.
    Parse("-nu -solo", &solo, &seen);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(solo.empty());
}

namespace {
// An argument area as the system lays it out: the words one after the other, each
// ended by a zero byte, with the environment right behind.
struct ArgumentArea {
    // The pointers in argv are taken only after the last insertion, because growing the vector may
    // move its storage. A copied area would still point into the bytes of the original.
    explicit ArgumentArea(const std::vector<std::string>& words)
    {
        // The extra byte in size() + 1 is the word's own terminator, which c_str() guarantees.
        for (const std::string& w : words) bytes.insert(bytes.end(), w.c_str(), w.c_str() + w.size() + 1);
        used = bytes.size();
        bytes.insert(bytes.end(), {'E', '=', '1', '\0'});
        size_t at = 0;
        for (const std::string& w : words) {
            argv.push_back(bytes.data() + at);
            at += w.size() + 1;
        }
    }
    std::string Listing() const { return std::string(bytes.data(), used); } // as /proc/<pid>/cmdline shows it
    std::vector<char> bytes;
    size_t used = 0;
    std::vector<char*> argv;
};
} // namespace

TEST(CommandLine, PasswordsAreHiddenFromTheProcessList)
{
    using namespace std::string_literals;
    // A hidden value shrinks to "*", the later words move up and zeros fill the rest, so the area
    // keeps its length. In the first row the words take 5 + 5 + 7 + 4 = 21 bytes; afterwards they
    // take 5 + 5 + 2 + 4 = 16, and five zeros follow. The -nu moves from offset 17 to 12, and its
    // pointer with it.
    struct Case {
        std::vector<std::string> words;
        std::string listing;
        std::string last;
    } cases[] = {
        {{"qvld", "-psw", "secret", "-nu"}, "qvld\0-psw\0*\0-nu\0\0\0\0\0\0"s, "-nu"},
        {{"qvld", "-nu", "-rpsw", "roompw", "-psw", "pw"}, "qvld\0-nu\0-rpsw\0*\0-psw\0*\0\0\0\0\0\0\0"s, "*"},
        {{"qvld", "-psw", "x"}, "qvld\0-psw\0*\0"s, "*"},
        {{"qvld", "-psw"}, "qvld\0-psw\0"s, "-psw"},                          // no value: nothing to hide
        {{"qvld", "-psw", "-psw", "ab"}, "qvld\0-psw\0*\0ab\0\0\0\0"s, "ab"}, // a value is not an option
    };
    for (const Case& c : cases) {
        ArgumentArea area(c.words);
        platform::HideArgumentValues(static_cast<int>(area.argv.size()), area.argv.data(), {"-psw", "-rpsw"});
        // The remainder keeps the index inside the row with only two words, where it picks word 0.
        EXPECT_EQ(area.Listing(), c.listing) << c.words[2 % c.words.size()];
        EXPECT_EQ(std::string(area.bytes.data() + area.used, 4), "E=1\0"s); // the environment stays
        EXPECT_STREQ(area.argv.back(), c.last.c_str());                     // the pointers follow their words
    }
}

TEST(CommandLine, PasswordFromDescriptorOrEnvironment)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The 12 bytes hold two lines; only the first, without its line break, may become the
    // password. Closing the write end afterwards lets a reader that goes on to the end find it
    // instead of waiting.
    ASSERT_EQ(::write(fds[1], "from fd\nrest", 12), 12);
    ::close(fds[1]);
    auto words = ResolvePasswordWords({"-nu", "-pswfd", std::to_string(fds[0]), "-i", "player"}, std::nullopt);
    EXPECT_EQ(words, (std::vector<std::string>{"-nu", "-psw", "from fd", "-i", "player"}));
    EXPECT_EQ(::fcntl(fds[0], F_GETFD), -1); // read once, then closed

    // The environment's password goes in front as an ordinary -psw pair, so a -psw typed later
    // replaces it when the words are read.
    words = ResolvePasswordWords({"-nu", "-pswfd", "nine"}, std::string("env"));
    EXPECT_EQ(words,
              (std::vector<std::string>{"-psw", "env", "-nu", "-psw", ""})); // a bad descriptor gives no password

    StartupSettings = StartupSettingsRecord{};
    ReadCommandLine(ResolvePasswordWords({"-nu", "-psw", "typed"}, std::string("env")), nullptr, nullptr);
    EXPECT_STREQ(StartupSettings.logonPassword, "typed"); // the command line wins
    StartupSettings = StartupSettingsRecord{};
    ReadCommandLine(ResolvePasswordWords({"-nu"}, std::string("env")), nullptr, nullptr);
    EXPECT_STREQ(StartupSettings.logonPassword, "env");

    ::setenv("RHM_TEST_SECRET", "s3", 1);
    EXPECT_EQ(platform::TakeEnvironmentSecret("RHM_TEST_SECRET"), std::optional<std::string>("s3"));
    EXPECT_EQ(std::getenv("RHM_TEST_SECRET"), nullptr); // children do not inherit it
    EXPECT_EQ(platform::TakeEnvironmentSecret("RHM_TEST_SECRET"), std::nullopt);
}

TEST(BridgeFile, ArchiveBytesByHand)
{
    // The layout is a four-byte count, low byte first, then each word behind its length. A short
    // length takes one byte, as the 2 before "ab" does.
    EXPECT_EQ(BridgeFileBytes({}), (std::vector<BYTE>{0, 0, 0, 0}));
    const std::vector<BYTE> two = {2, 0, 0, 0, 2, 'a', 'b', 3, '-', 'n', 'u'};
    EXPECT_EQ(BridgeFileBytes({"ab", "-nu"}), two);
    const auto longWord = BridgeFileBytes({std::string(300, 'w')});
    // Four bytes of count, three of length and 300 of text: the length is the marker 0xFF followed
    // by two bytes, low byte first, so 0x2C + 0x01 * 256 = 44 + 256 = 300.
    ASSERT_EQ(longWord.size(), 4u + 3u + 300u);
    EXPECT_EQ(longWord[4], 0xFF);
    EXPECT_EQ(longWord[5], 0x2C); // 300 = 0x012C
    EXPECT_EQ(longWord[6], 0x01);
}

class RuntimeFolderTest : public ::testing::Test {
protected:
    // Must stay declared before root, which is bound to it: members are initialised in order of
    // declaration.
    TempAppFolders folders;
    const std::filesystem::path& root = folders.Root();
};

TEST_F(RuntimeFolderTest, BridgeFileIsPrivate)
{
    const std::string path = WriteBridgeFile({"x"});
    ASSERT_FALSE(path.empty());
    // Searching from position 0 only makes rfind a prefix test. Joining "" adds a trailing
    // separator, so a sibling folder whose name merely begins alike does not match.
    EXPECT_EQ(path.rfind((platform::RuntimeFolder() / "").string(), 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The length 6 is given because the text holds zero bytes: four of count, one of length, then
    // the x.
    EXPECT_EQ(bytes, std::string("\x01\x00\x00\x00\x01x", 6));
}

TEST_F(RuntimeFolderTest, SecondInstanceIsRefusedAndTheFirstUntouched)
{
    // Both guards live in one process, so the lock must refuse a second holder there too. The
    // failed attempt must not free the first one's lock.
    InstanceGuards first, second;
    ASSERT_TRUE(first.Take());
    EXPECT_FALSE(second.Take());
    EXPECT_TRUE(platform::InstanceLock::IsHeldByAnyone(kClientLockFileName));
    first.Release();
    EXPECT_FALSE(platform::InstanceLock::IsHeldByAnyone(kClientLockFileName)); // the web panel sees the end
    EXPECT_TRUE(second.Take());
}
