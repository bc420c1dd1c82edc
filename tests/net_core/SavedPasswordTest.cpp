// The saved log-on password: sealed for this user, refused for anyone else and for
// any value that is not a sealed one (the old 39-byte form included).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/SavedPassword.h"
#include "platform/AppFolders.h"

namespace {

// Seals a password with EncodeLogonPassword, opens it again with DecodeLogonPassword, and checks
// which inputs yield no value. SetUp points the application folders at a temporary root for one
// user, so both calls work under that root until a test moves it. TearDown puts the default root
// back and removes the folder.
class SavedPassword : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = std::filesystem::temp_directory_path() / ("rhm-savedpw-" + std::to_string(::getpid()));
        platform::SetAppFoldersRoot(base / "userA");
    }
    void TearDown() override
    {
        platform::SetAppFoldersRoot({});
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
    std::filesystem::path base;
};

TEST_F(SavedPassword, RoundTripsForTheSameUserOnly)
{
    for (const char* password : {"secret", "twelve_chars", "", "\xB0\xA1\xB0\xA2"}) {
        SCOPED_TRACE(password);
        const std::vector<BYTE> stored = EncodeLogonPassword(password, "alice");
        ASSERT_FALSE(stored.empty());
        const std::string bytes(stored.begin(), stored.end());
        // The empty password is left out because find("") matches at position 0 in any string.
        if (*password) {
            EXPECT_EQ(bytes.find(password), std::string::npos);
        }
        const auto back = DecodeLogonPassword("alice", stored.data(), stored.size());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->str(), password);
    }
    const std::vector<BYTE> stored = EncodeLogonPassword("secret", "alice");
    // The account name stays "alice"; only the folder root changes, so the refusal comes from the
    // root alone.
    platform::SetAppFoldersRoot(base / "userB");
    EXPECT_FALSE(DecodeLogonPassword("alice", stored.data(), stored.size()).has_value());
}

TEST_F(SavedPassword, AnythingElseGivesNothing)
{
    std::vector<BYTE> stored = EncodeLogonPassword("secret", "alice");
    std::vector<BYTE> tampered = stored;
    // Flipping one bit of the last byte must be enough for a refusal.
    tampered.back() ^= 1;
    const std::vector<BYTE> legacy(kLegacyPasswordBytes, 0x41);
    EXPECT_FALSE(DecodeLogonPassword("alice", tampered.data(), tampered.size()).has_value());
    EXPECT_FALSE(DecodeLogonPassword("alice", legacy.data(), legacy.size()).has_value());
    // Only the first 10 bytes of a good value are offered.
    EXPECT_FALSE(DecodeLogonPassword("alice", stored.data(), 10).has_value());
    EXPECT_FALSE(DecodeLogonPassword("alice", nullptr, 0).has_value());
}

} // namespace
