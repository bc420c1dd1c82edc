#include <gtest/gtest.h>

#include "TempAppFolders.h"

#include <fcntl.h>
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
            ::unlink(platform::SharedMemory::ObjectName(name).c_str());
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

    // The area is a private file in the user's own runtime folder.
    struct stat st {};
    const std::string object = platform::SharedMemory::ObjectName(kVaruChannelName);
    EXPECT_EQ(fs::path(object).parent_path(), platform::RuntimeFolder());
    ASSERT_EQ(::stat(object.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(platform::RuntimeFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SharedChannels, NamesInTheSystemWideNamespaceAreNotUsed)
{
    // Anyone can make a system-wide shared-memory object first: one of those under
    // the channel's old name, not writable for us, must not stop the client.
    const std::string old =
        "/rhm-" + std::to_string(::getuid()) + "-test" + std::to_string(::getpid()) + "-" + kVaruChannelName;
    const int fd = ::shm_open(old.c_str(), O_RDWR | O_CREAT | O_EXCL, 0444);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "squatter", 8), 8);
    ::close(fd);
    CYVaruKeeper keeper;
    EXPECT_TRUE(keeper.Write("mine"));
    char buffer[16];
    ASSERT_TRUE(keeper.Read(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "mine");
    ::shm_unlink(old.c_str());

    // Nor does a link someone planted where the area's file goes lead anywhere.
    const std::string object = platform::SharedMemory::ObjectName(kKwbmChannelName);
    const fs::path target = fs::path(object).parent_path() / "elsewhere";
    fs::create_symlink(target, object);
    EXPECT_THROW(CYKwbmChannel(), CYChannelError);
    EXPECT_FALSE(fs::exists(target));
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
    ASSERT_TRUE(reader.Open(kSharedLogonName, 88));
    BYTE* view = static_cast<BYTE*>(reader.Map());
    ASSERT_NE(view, nullptr);
    // The id at 0, the protected password at 32, its nonce at 64.
    EXPECT_STREQ(reinterpret_cast<char*>(view), "player");
    BYTE password[32], nonce[platform::kMemoryNonceSize];
    std::memcpy(password, view + 32, 32);
    std::memcpy(nonce, view + 64, sizeof nonce);
    EXPECT_NE(std::memcmp(password, "secret", 6), 0);
    ASSERT_TRUE(platform::UnprotectMemory(password, 32, nonce));
    EXPECT_STREQ(reinterpret_cast<char*>(password), "secret");
    reader.Unmap(view);
    reader.Close();

    // A record published again draws a new nonce.
    ASSERT_TRUE(PublishSharedLogon("player", "secret"));
    ASSERT_TRUE(reader.Open(kSharedLogonName, 88));
    view = static_cast<BYTE*>(reader.Map());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(std::memcmp(nonce, view + 64, sizeof nonce), 0);
    EXPECT_NE(std::memcmp(password, view + 32, 32), 0);
    reader.Unmap(view);
    reader.Close();
    CString id, pw;
    ASSERT_TRUE(ReadSharedLogon(id, pw));
    EXPECT_STREQ(id, "player");
    EXPECT_STREQ(pw, "secret");

    CloseSharedLogon(); // the secret does not outlive its owner
    EXPECT_FALSE(reader.Open(kSharedLogonName, kSharedLogonSize));
    EXPECT_FALSE(ReadSharedLogon(id, pw));
}
