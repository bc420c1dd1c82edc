// The messenger's copy-data codes reach the main window the program installs for them:
// a code 102 brings the user's own avatar back to its first action, and once the window
// has gone the codes find nothing to act on.
#include <gtest/gtest.h>

#include "DialogHarness.h"
#include "app/GameContext.h"
#include "app/SharedChannels.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "ui/FXTarvoMainWindow.h"

namespace {

TEST(MainWindowMessenger, TheInstalledWindowSwitchesTheOwnAvatarBackToItsFirstAction)
{
    dialogtest::DialogHarness h;
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    CYCharacter base(0, "player");
    CYLocalCharacter avatar(base, true);
    COPYDATASTRUCT record{};
    record.dwData = 102;
    {
        dialogtest::HarnessMainWindow window(h);
        EXPECT_EQ(&MessengerTargets(), static_cast<IMessengerTargets*>(window.get()));
        avatar.currentAction = 31; // a smile
        g_localCharacter = &avatar;
        EXPECT_EQ(HandleMessengerCopyData(0, &record), 1);
        EXPECT_EQ(avatar.currentAction, 0);

        // Without an avatar of the user's own the code is taken and does nothing.
        g_localCharacter = nullptr;
        avatar.currentAction = 31;
        EXPECT_EQ(HandleMessengerCopyData(0, &record), 1);
        EXPECT_EQ(avatar.currentAction, 31);
        g_localCharacter = &avatar;
    }
    // The window has gone: no code reaches the avatar any more.
    EXPECT_NE(dynamic_cast<NoMainWindowMessengerTargets*>(&MessengerTargets()), nullptr);
    EXPECT_EQ(HandleMessengerCopyData(0, &record), 1);
    EXPECT_EQ(avatar.currentAction, 31);
    g_localCharacter = nullptr;
}

} // namespace
