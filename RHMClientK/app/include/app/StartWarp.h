// The automatic start warp of "-auto": after the log-on the client asks whether the
// place given by "-pc"/"-pt" may be entered and queues the bridge command that moves
// the player there, so the game starts in that place instead of the front window.
#pragma once

#include <string>
#include <vector>

#include "app/Maths.h"

class IStartWarpServices {
public:
    virtual ~IStartWarpServices() = default;
    virtual void SetWarpArgument(int value) = 0;
    virtual bool CanWarpInto(int kind, const char* placeCode, const char* roomPassword) = 0;
    // The user's position when the call succeeded and found the user.
    virtual bool GetPlayerLocation(const char* user, Vec3& position) = 0;
    virtual void SetBridgeCommand(const std::string& name, const std::vector<std::string>& args) = 0;
};

enum class StartWarp {
    queued,        // a bridge command was queued (autoWarpQueued and WarpQueued are set)
    nothingQueued, // the place may not be entered or has no known position
    badPlaceType,  // "-pt" outside 0..4: the program stops before the front window
};

// Reads StartupSettings (placeType, placeCode, roomPassword, joinUser) and the
// start-up portal list (read again for an outdoor place).
StartWarp QueueAutoStartWarp(IStartWarpServices& services);
