/*
 * Turns the place given in the startup settings into a warp command and hands it to the services.
 * The place type is checked first, then the services are asked whether the place may be entered,
 * and only then are the arguments built. Type 0 needs a position, taken from the user to join or
 * from the portal list, while the other types need only the code and perhaps a password. The
 * queued flags are set only at the very end, so each failure prints its reason and leaves them as
 * they were.
 */
#include "app/StartWarp.h"

#include <cstdio>

#include "app/GameWindow.h"
#include "app/Startup.h"
#include "app/TravelFlags.h"
#include "platform/PathResolver.h"

namespace {

// Indexed by place type, so the order matters and the range check in QueueAutoStartWarp must match
// the five entries.
constexpr const char* kCommands[5] = {"WarpIntoOutside", "WarpIntoPrivRoom", "WarpIntoShop", "WarpIntoVesto",
                                      "WarpIntoChattel"};
constexpr int kJoinUserArgument = 100;

std::string Number(float v)
{
    char text[64];
    // Prints six decimals, so 1.5 becomes "1.500000". Even the largest float needs fewer than 50
    // characters, so the buffer is big enough.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
    return text;
}

} // namespace

StartWarp QueueAutoStartWarp(IStartWarpServices& services)
{
    const StartupSettingsRecord& s = StartupSettings;
    // Clears the argument up front, so an earlier join does not carry over into this warp.
    services.SetWarpArgument(0);
    if (s.placeType < 0 || s.placeType > 4) {
        std::fprintf(stderr, "qvld: no start warp: the place type -pt %d is not one of 0 to 4\n",
                     static_cast<int>(s.placeType));
        return StartWarp::badPlaceType;
    }
    const int kind = s.placeType;
    if (!services.CanWarpInto(kind, s.placeCode, s.roomPassword)) {
        if (s.placeCode.IsEmpty())
            std::fprintf(stderr,
                         "qvld: no start warp: no place code was given (-pc), and the server refused an empty one\n");
        else
            std::fprintf(stderr, "qvld: no start warp: the server refused the place %s (type %d)\n",
                         s.placeCode.c_str(), kind);
        return StartWarp::nothingQueued;
    }

    std::vector<std::string> args;
    if (kind == 0) {
        Vec3 position;
        float angle = 0.0f;
        if (!s.joinUser.IsEmpty()) {
            services.SetWarpArgument(kJoinUserArgument);
            if (!services.GetPlayerLocation(s.joinUser, position)) {
                std::fprintf(stderr, "qvld: no start warp: the user %s to join was not found\n", s.joinUser.c_str());
                // The join argument was set before the lookup and has to be taken back when the
                // user is not found.
                services.SetWarpArgument(0);
                return StartWarp::nothingQueued;
            }
        } else {
            // The zone digit of a stored place code is a placeholder; the start place
            // is looked up as zone 1. Only a code long enough to have one is patched.
            std::string code = s.placeCode.str();
            // A code such as "A005" is looked up as "A015". Only this copy changes.
            if (code.size() > 2) code[2] = '1';
            ReadStartupPortalList("interface\\portal_list.yb");
            const PortalInfo* found = nullptr;
            for (const auto& portal : StartupPortalList)
                if (platform::EqualsNoCase(portal->placeCode, code)) {
                    found = portal.get();
                    break;
                }
            if (!found) {
                std::fprintf(stderr, "qvld: no start warp: the place %s is not in the installation's portal list\n",
                             code.c_str());
                return StartWarp::nothingQueued;
            }
            position = {found->position[0], found->position[1], found->position[2]};
            angle = found->angle;
        }
        // The command carries the place code as stored, not the copy patched for the lookup. The
        // angle stays 0 when a user is joined.
        args = {s.placeCode.str(), Number(position.x), Number(position.y), Number(position.z), Number(angle)};
    } else {
        // For these types the join is only marked by the argument; no position is looked up.
        if (!s.joinUser.IsEmpty()) services.SetWarpArgument(kJoinUserArgument);
        args = {s.placeCode.str()};
        // The password is added only when there is one, so the command has one or two arguments.
        if (!s.roomPassword.IsEmpty()) args.push_back(s.roomPassword.str());
    }
    services.SetBridgeCommand(kCommands[kind], args);
    g_gameWindow.autoWarpQueued = true;
    WarpQueued = 1;
    return StartWarp::queued;
}
