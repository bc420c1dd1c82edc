/*
 * Checks which warp is queued at start from the startup settings: an outdoor place found in the
 * portal list, another user's position, or a room with its password. The fixture resets the global
 * settings, window state, queue flag and portal list, then writes a one-entry list into a
 * temporary installation. Each test fills in the settings, calls QueueAutoStartWarp with a
 * recording service object, and compares the result, the bridge command and the global flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempInstall.h"
#include "app/GameWindow.h"
#include "app/StartWarp.h"
#include "app/Startup.h"
#include "app/TravelFlags.h"

namespace {

class Services : public IStartWarpServices {
public:
    void SetWarpArgument(int value) override { arguments.push_back(value); }
    bool CanWarpInto(int kind, const char* code, const char* password) override
    {
        // An empty password still leaves the separating space, hence the expected "0 00023 " with
        // a blank at its end.
        asked.push_back(std::to_string(kind) + " " + code + " " + password);
        return allowed;
    }
    bool GetPlayerLocation(const char*, Vec3& position) override
    {
        // The position is filled in even when the user is reported missing, so only the returned
        // flag tells the two cases apart.
        position = {1, 2, 3};
        return userFound;
    }
    void SetBridgeCommand(const std::string& name, const std::vector<std::string>& args) override
    {
        command = name;
        commandArgs = args;
    }

    bool allowed = true, userFound = true;
    std::vector<int> arguments;
    std::vector<std::string> asked;
    std::string command;
    std::vector<std::string> commandArgs;
};

class AutoStartWarp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These globals outlive a test, so a queued flag or a loaded list from an earlier case
        // would otherwise decide this one.
        StartupSettings = StartupSettingsRecord{};
        g_gameWindow = GameWindowState{};
        WarpQueued = 0;
        StartupPortalList.clear();
        std::string plain = "t0_a [ \"A\" \"\" 0 0 0 0 NULL NULL NULL \"00123\" pos 10.5 -2 3 45 ]\n";
        // The list is stored with every byte complemented, so '0' (0x30) is written as 0xCF.
        for (char& c : plain) c = static_cast<char>(~static_cast<unsigned char>(c));
        install.Write("interface/portal_list.yb", plain);
    }
    TempInstall install;
    Services services;
};

} // namespace

TEST_F(AutoStartWarp, OutdoorPlaceFromThePortalList)
{
    StartupSettings.placeType = 0;
    // The third character is replaced for the look-up only: "00023" finds the entry "00123", while
    // the command still carries "00023".
    StartupSettings.placeCode = "00023"; // the zone digit is looked up as 1
    EXPECT_EQ(QueueAutoStartWarp(services), StartWarp::queued);
    EXPECT_EQ(services.command, "WarpIntoOutside");
    EXPECT_EQ(services.commandArgs,
              (std::vector<std::string>{"00023", "10.500000", "-2.000000", "3.000000", "45.000000"}));
    EXPECT_TRUE(g_gameWindow.autoWarpQueued);
    // The travel box's journeys in the world now go as after any other queued warp.
    EXPECT_EQ(WarpQueued, 1);
    EXPECT_EQ(services.asked, (std::vector<std::string>{"0 00023 "}));
}

TEST_F(AutoStartWarp, OutdoorPlaceNotInTheListQueuesNothing)
{
    StartupSettings.placeType = 0;
    StartupSettings.placeCode = "99999";
    EXPECT_EQ(QueueAutoStartWarp(services), StartWarp::nothingQueued);
    EXPECT_TRUE(services.command.empty());
    EXPECT_FALSE(g_gameWindow.autoWarpQueued);
    EXPECT_EQ(WarpQueued, 0);

    StartupSettings.placeCode = "0"; // too short to patch: looked up as it is
    EXPECT_EQ(QueueAutoStartWarp(services), StartWarp::nothingQueued);
}

TEST_F(AutoStartWarp, JoiningAUser)
{
    StartupSettings.placeType = 0;
    StartupSettings.placeCode = "00123";
    StartupSettings.joinUser = "friend";
    EXPECT_EQ(QueueAutoStartWarp(services), StartWarp::queued);
    // The x comes from the user's position, 1, and not from the list's 10.5. The angle is 0
    // instead of the entry's 45.
    EXPECT_EQ(services.commandArgs[1], "1.000000");
    EXPECT_EQ(services.commandArgs[4], "0.000000");
    EXPECT_EQ(services.arguments, (std::vector<int>{0, 100}));

    Services notFound;
    notFound.userFound = false;
    EXPECT_EQ(QueueAutoStartWarp(notFound), StartWarp::nothingQueued);
    // The argument is set to 0 and then 100 as before, and goes back to 0 when the user is not
    // found.
    EXPECT_EQ(notFound.arguments, (std::vector<int>{0, 100, 0}));
}

TEST_F(AutoStartWarp, RoomsAndRefusals)
{
    StartupSettings.placeType = 1;
    StartupSettings.placeCode = "R42";
    StartupSettings.roomPassword = "pw";
    EXPECT_EQ(QueueAutoStartWarp(services), StartWarp::queued);
    EXPECT_EQ(services.command, "WarpIntoPrivRoom");
    EXPECT_EQ(services.commandArgs, (std::vector<std::string>{"R42", "pw"}));
    EXPECT_EQ(WarpQueued, 1);

    // The successful warp above left this at 1, so it is cleared to show that a refusal does not
    // set it.
    WarpQueued = 0;
    Services refused;
    refused.allowed = false;
    EXPECT_EQ(QueueAutoStartWarp(refused), StartWarp::nothingQueued);
    EXPECT_EQ(WarpQueued, 0);

    for (LONG bad : {-1, 5, 7}) {
        StartupSettings.placeType = bad;
        Services s;
        EXPECT_EQ(QueueAutoStartWarp(s), StartWarp::badPlaceType);
        // A bad place type is turned down before the service is asked for permission.
        EXPECT_TRUE(s.asked.empty());
    }
}
