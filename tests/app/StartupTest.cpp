#include <gtest/gtest.h>

#include "TempAppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "platform/AppFolders.h"

namespace fs = std::filesystem;

namespace {
StartupSettingsRecord Parse(const std::string& text, std::vector<std::string>* solo = nullptr, bool* soloSeen = nullptr)
{
    StartupSettings = StartupSettingsRecord{};
    ReadCommandLine(SplitCommandLine(text), solo, soloSeen);
    return StartupSettings;
}
} // namespace

TEST(CommandLine, OptionsAndTheirValues)
{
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
    EXPECT_EQ(solo, (std::vector<std::string>{"one", "two", "-nu"}));
    EXPECT_TRUE(s.launchedByLauncher);
    Parse("-nu -solo", &solo, &seen);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(solo.empty());
}

TEST(CommandLine, PasswordIsHiddenFromTheProcessList)
{
    char a0[] = "qvld", a1[] = "-psw", a2[] = "secret", a3[] = "-nu";
    char* argv[] = {a0, a1, a2, a3};
    HidePasswordArgument(4, argv);
    EXPECT_STREQ(argv[2], "xxxxxx");
    EXPECT_STREQ(argv[3], "-nu");
}

TEST(BridgeFile, ArchiveBytesByHand)
{
    EXPECT_EQ(BridgeFileBytes({}), (std::vector<BYTE>{0, 0, 0, 0}));
    const std::vector<BYTE> two = {2, 0, 0, 0, 2, 'a', 'b', 3, '-', 'n', 'u'};
    EXPECT_EQ(BridgeFileBytes({"ab", "-nu"}), two);
    const auto longWord = BridgeFileBytes({std::string(300, 'w')});
    ASSERT_EQ(longWord.size(), 4u + 3u + 300u);
    EXPECT_EQ(longWord[4], 0xFF);
    EXPECT_EQ(longWord[5], 0x2C); // 300 = 0x012C
    EXPECT_EQ(longWord[6], 0x01);
}

class RuntimeFolderTest : public ::testing::Test {
protected:
    TempAppFolders folders;
    const std::filesystem::path& root = folders.Root();
};

TEST_F(RuntimeFolderTest, BridgeFileIsPrivate)
{
    const std::string path = WriteBridgeFile({"x"});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind((platform::RuntimeFolder() / "").string(), 0), 0u);
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, std::string("\x01\x00\x00\x00\x01x", 6));
}

TEST_F(RuntimeFolderTest, SecondInstanceIsRefusedAndTheFirstUntouched)
{
    InstanceGuards first, second;
    ASSERT_TRUE(first.Take());
    EXPECT_FALSE(second.Take());
    EXPECT_TRUE(platform::InstanceLock::IsHeldByAnyone(kClientLockFileName));
    first.Release();
    EXPECT_FALSE(platform::InstanceLock::IsHeldByAnyone(kClientLockFileName)); // the web panel sees the end
    EXPECT_TRUE(second.Take());
}
