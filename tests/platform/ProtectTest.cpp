/*
 * Covers two forms of protection. ProtectData makes a new blob that depends on a key file kept in
 * the config folder, while ProtectMemory changes a buffer in place and hands back a nonce. That
 * nonce must be kept with its buffer, since UnprotectMemory needs the same one.
 */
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
    // Declared before root, because members are initialised in order and root refers into this
    // one.
    TempAppFolders folders;
    const std::filesystem::path& root = folders.Root();
};

TEST_F(Protected, DataRoundTripsOnlyWithTheSameUsersKey)
{
    const std::string secret = "hunter2";
    auto blob = platform::ProtectData(reinterpret_cast<const BYTE*>(secret.data()), secret.size());
    ASSERT_FALSE(blob.empty());
    EXPECT_EQ(std::string(blob.begin(), blob.end()).find(secret), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((root / "config" / "protect.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto back = platform::UnprotectData(blob.data(), blob.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), secret);

    auto tampered = blob;
    // One flipped bit must make the call fail rather than give back altered text.
    tampered.back() ^= 1;
    EXPECT_FALSE(platform::UnprotectData(tampered.data(), tampered.size()));
    EXPECT_FALSE(platform::UnprotectData(blob.data(), 10));

    // Another user: another key.
    fs::remove(root / "config" / "protect.key");
    // No copy of the key may outlive its file, or this would still succeed.
    EXPECT_FALSE(platform::UnprotectData(blob.data(), blob.size()));
}

TEST_F(Protected, MemoryKeepsItsSizeAndReverses)
{
    // The 24 zero bytes after the password end the string for the comparison below.
    BYTE field[32] = {};
    std::memcpy(field, "password", 8);
    BYTE nonce[platform::kMemoryNonceSize] = {};
    ASSERT_TRUE(platform::ProtectMemory(field, sizeof field, nonce));
    EXPECT_NE(std::memcmp(field, "password", 8), 0);
    ASSERT_TRUE(platform::UnprotectMemory(field, sizeof field, nonce));
    EXPECT_STREQ(reinterpret_cast<char*>(field), "password");
    BYTE odd[20] = {1};
    EXPECT_FALSE(platform::ProtectMemory(odd, sizeof odd, nonce));
    // A size that is refused leaves the buffer as it was.
    EXPECT_EQ(odd[0], 1);
}

TEST_F(Protected, EachProtectionHasAKeyStreamOfItsOwn)
{
    // Two records protected in one session: were the key stream shared, the xor of
    // the two protected fields would equal the xor of the clear texts.
    BYTE a[32] = {}, b[32] = {};
    std::memcpy(a, "first password", 14);
    std::memcpy(b, "other password", 14);
    BYTE clearXor[32];
    // Must be taken before the calls below, which overwrite both buffers.
    for (size_t i = 0; i < 32; ++i) clearXor[i] = static_cast<BYTE>(a[i] ^ b[i]);
    BYTE nonceA[platform::kMemoryNonceSize] = {}, nonceB[platform::kMemoryNonceSize] = {};
    ASSERT_TRUE(platform::ProtectMemory(a, sizeof a, nonceA));
    ASSERT_TRUE(platform::ProtectMemory(b, sizeof b, nonceB));
    EXPECT_NE(std::memcmp(nonceA, nonceB, sizeof nonceA), 0);
    BYTE protectedXor[32];
    for (size_t i = 0; i < 32; ++i) protectedXor[i] = static_cast<BYTE>(a[i] ^ b[i]);
    EXPECT_NE(std::memcmp(clearXor, protectedXor, 32), 0);
    // The wrong nonce does not give the clear text back.
    ASSERT_TRUE(platform::UnprotectMemory(a, sizeof a, nonceB));
    // Success from UnprotectMemory only says that it ran, so the bytes themselves are compared.
    EXPECT_NE(std::memcmp(a, "first password", 14), 0);
}
