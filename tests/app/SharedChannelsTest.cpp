#include <gtest/gtest.h>

#include "TempAppFolders.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SharedChannels.h"
#include "platform/AppFolders.h"
#include "platform/Protect.h"

namespace fs = std::filesystem;

class SharedChannels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ctest runs each case in a process of its own, side by side: names apart.
        platform::SharedMemory::SetNamePrefix("test" + std::to_string(::getpid()) + "-");
        SetChannelSleep([this](DWORD ms) { slept.push_back(ms); });
    }
    void TearDown() override
    {
        CloseSharedLogon();
        for (const char* name : {kVaruChannelName, kKwbmChannelName})
            ::shm_unlink(platform::SharedMemory::ObjectName(name).c_str());
        SetChannelSleep(nullptr);
        platform::SharedMemory::SetNamePrefix("");
    }
    TempAppFolders folders;
    std::vector<DWORD> slept;
};

TEST_F(SharedChannels, TextChannelIsSharedAndBounded)
{
    CYVaruKeeper first;
    ASSERT_TRUE(first.Write("hello"));
    CYVaruKeeper second; // a second program finds the area and keeps its text
    char buffer[4096];
    ASSERT_TRUE(second.Read(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "hello");

    const std::string big(5000, 'b');
    ASSERT_TRUE(first.Write(big.c_str()));
    ASSERT_TRUE(second.Read(buffer, sizeof buffer));
    EXPECT_EQ(std::strlen(buffer), 4095u);

    char small[8];
    ASSERT_TRUE(second.Read(small, sizeof small));
    EXPECT_EQ(std::string(small, 8), std::string(8, 'b'));
    EXPECT_TRUE(slept.empty());

    struct stat st{};
    const std::string object = "/dev/shm" + platform::SharedMemory::ObjectName(kVaruChannelName);
    ASSERT_EQ(::stat(object.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SharedChannels, TwoTextArea)
{
    CYKwbmChannel channel;
    ASSERT_TRUE(channel.Write("left", std::string(150, 'r').c_str()));
    char a[100], b[100];
    ASSERT_TRUE(channel.Read(a, sizeof a, b, sizeof b));
    EXPECT_STREQ(a, "left");
    EXPECT_EQ(std::string(b, 100), std::string(100, 'r'));
}

TEST_F(SharedChannels, LogonRecordHoldsTheIdAndOnlyTheProtectedPassword)
{
    ASSERT_TRUE(PublishSharedLogon("player", "secret"));
    platform::SharedMemory reader;
    ASSERT_TRUE(reader.Open(kSharedLogonName, kSharedLogonSize));
    BYTE* view = static_cast<BYTE*>(reader.Map());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(view), "player");
    BYTE password[32];
    std::memcpy(password, view + 32, 32);
    EXPECT_NE(std::memcmp(password, "secret", 6), 0);
    ASSERT_TRUE(platform::UnprotectMemory(password, 32));
    EXPECT_STREQ(reinterpret_cast<char*>(password), "secret");
    reader.Unmap(view);
    reader.Close();

    CloseSharedLogon(); // the secret does not outlive its owner
    EXPECT_FALSE(reader.Open(kSharedLogonName, kSharedLogonSize));
}
