// The profile a player's box shows, as the server keeps it: a mate who is an account
// reads as the nickname over that account's avatar, whatever the configuration wrote.
#include <gtest/gtest.h>

#include <string>

#include "SocialState.h"
#include "StateTestSupport.h"

using namespace gameserver;

TEST(ProfileState, AMateReadsAsTheNicknameOverItsAvatar)
{
    statetest::TempFolder folder;
    Options o;
    std::string error;
    for (const char* line :
         {"account a pw", "account b pw", "account c pw", "account d pw", "appearance b nick=Bobby", "profile a mate=b",
          "profile b mate=a", "profile c mate=Someone_else", "profile d role=Alone"})
        ASSERT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    GameState state(folder / "state.db", o);
    struct Case {
        const char* account;
        const char* mate;
    };
    const Case cases[] = {
        {"a", "Bobby"},        // an account with a nickname
        {"b", "a"},            // an account without one goes by its name, the account
        {"c", "Someone else"}, // a text that names no account stays as it is
        {"d", ""},             // no mate
    };
    for (const Case& c : cases) {
        const std::optional<ProfileRecord> p = ProfileOf(state, c.account);
        ASSERT_TRUE(p) << c.account;
        EXPECT_EQ(p->mate, c.mate) << c.account;
    }
}
