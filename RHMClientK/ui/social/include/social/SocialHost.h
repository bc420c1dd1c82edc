// What the social dialogs need of the game beyond the toolkit: the avatars by their
// machines, the local player's replicated private data, the client core's staff rank
// and special-dress flags, the hand phone's friend calls, the chat history, the web
// pages and the clocks. The calls to the server go over the client connection the
// host names. The program's host is the main window's; tests put a fake in its place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "radedoziraze/EOObjectId.h"

class CRHMClient;

// An avatar as the dialogs see it, looked up again by its machine at every use so
// that a box never keeps a pointer to an avatar that has left.
struct SocialAvatar {
    SSMACHINEID machine = SSMACHINEID::None;
    bool own = false;
    std::string name;      // the account's name (at most 50 bytes)
    std::string nickname;  // the shown name
    DWORD statusFlags = 0; // the cast's avatar status flags (0x2: takes no party invitations)
    DWORD objectFlags = 0; // the character's object flags (0x100000: marked)
};

// The local player's replicated private data as the profile box shows it.
struct ProfileValues {
    LONG level = 0;
    SHORT rank = 0;
    float ratio = 0;
    std::string role;
    std::array<LONG, 4> flowers{};
    LONG lover = 0, friends = 0;
    std::string mate, houses;
};

class ISocialHost {
public:
    virtual ~ISocialHost() = default;
    // The connection the dialogs call the server over: the dialogs open only while the
    // player is logged on, so there always is one.
    virtual CRHMClient& Client() = 0;
    // The client core's user name.
    virtual std::string UserName() = 0;
    // The local avatar; false when there is none.
    virtual bool LocalAvatar(SocialAvatar& avatar) = 0;
    // Another avatar present in the place by its machine; false when it has gone.
    virtual bool FindAvatar(SSMACHINEID machine, SocialAvatar& avatar) = 0;
    // The local player's private data; false before it has been replicated.
    virtual bool OwnProfile(ProfileValues& values) = 0;
    // The room staff rank of the last room or world entry (0: no staff).
    virtual int StaffRank() = 0;
    // How many of the four special-dress flags are set.
    virtual int SpecialDressCount() = 0;
    // The name of the flower kind of a profile row (0 to 3).
    virtual std::string FlowerName(int row) = 0;
    // The hand phone: whether the avatar the profile box shows is none of the friends,
    // and asking it for friendship (the phone's result).
    virtual bool IsNotFriend() = 0;
    virtual long RequestFriend() = 0;
    // A line of the chat history from "!system".
    virtual void HistoryLine(const std::string& text) = 0;
    virtual void LaunchWebPanel(int page, const std::vector<std::string>& texts) = 0;
    virtual void OpenUrl(const std::string& address) = 0;
    // The game context's tick time in seconds.
    virtual float TickSeconds() = 0;
    virtual void PlaySound(int id) = 0;
    // The main window's selected world object as a skill's target: false when none is
    // selected; avatar false for anything that is not an avatar.
    virtual bool SelectedTarget(SocialAvatar& target, bool& avatar) = 0;
    // The game clock's local time (year, month, day, hour, minute).
    virtual void GameClock(int& year, int& month, int& day, int& hour, int& minute) = 0;
    // The world the user is in: its number (rooms from 9999 up), area name and room code.
    virtual int WorldNumber() = 0;
    virtual std::string AreaName() = 0;
    virtual std::string RoomCode() = 0;
    // The block-report page's address (an installation setting; empty: none).
    virtual std::string ReportPage() = 0;
    // A number from 0 to count - 1 (the jail room's pick).
    virtual int Random(int count) = 0;
    // The program's quit question.
    virtual void ShowQuitDialog() = 0;
    // The travel box on a page.
    virtual void ShowTravelPage(const std::string& page) = 0;
};
