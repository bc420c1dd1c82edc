#include <gtest/gtest.h>

#include "TempAppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/AppFolders.h"
#include "platform/Protect.h"

namespace fs = std::filesystem;

class Protected : public ::testing::Test {
protected:
    TempAppFolders folders;
    const std::filesystem::path& root = folders.Root();
};

TEST_F(Protected, DataRoundTripsOnlyWithTheSameUsersKey)
{
    const std::string secret = "hunter2";
    auto blob = platform::ProtectData(reinterpret_cast<const BYTE*>(secret.data()), secret.size());
    ASSERT_FALSE(blob.empty());
    EXPECT_EQ(std::string(blob.begin(), blob.end()).find(secret), std::string::npos);
    struct stat st{};
    ASSERT_EQ(::stat((root / "config" / "protect.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto back = platform::UnprotectData(blob.data(), blob.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), secret);

    auto tampered = blob;
    tampered.back() ^= 1;
    EXPECT_FALSE(platform::UnprotectData(tampered.data(), tampered.size()));
    EXPECT_FALSE(platform::UnprotectData(blob.data(), 10));

    // Another user: another key.
    fs::remove(root / "config" / "protect.key");
    EXPECT_FALSE(platform::UnprotectData(blob.data(), blob.size()));
}

TEST_F(Protected, MemoryKeepsItsSizeAndReverses)
{
    BYTE field[32] = {};
    std::memcpy(field, "password", 8);
    ASSERT_TRUE(platform::ProtectMemory(field, sizeof field));
    EXPECT_NE(std::memcmp(field, "password", 8), 0);
    ASSERT_TRUE(platform::UnprotectMemory(field, sizeof field));
    EXPECT_STREQ(reinterpret_cast<char*>(field), "password");
    BYTE odd[20] = {1};
    EXPECT_FALSE(platform::ProtectMemory(odd, sizeof odd));
    EXPECT_EQ(odd[0], 1);
}
