// The other users in the place: each one's replicated cast becomes a character that
// steers smoothly toward the cast's dead-reckoned position, shows its public sign as
// a balloon, replays its action and fishing state and wears its dress; and the own
// cast is filled from the local character, which is how the local avatar reaches
// the server and the others.
#pragma once

#include <vector>

#include "objects/Character.h"
#include "platform/Types.h"

namespace in_stage_client {
class PlayerCast;
}
class CYLocalCharacter;

// A character shown for another user: what the server last reported, the name
// marks, and the fishing state being replayed.
class CYRemoteCharacter : public CYCharacter {
public:
    CYRemoteCharacter(const CYCharacter& base, bool keepName) : CYCharacter(base, keepName) {}

    DWORD ownerMachine = 0;
    Vec3 reportedVelocity;
    float reportedAzimuth = 0;
    DWORD avatarStatusFlags = 0;
    bool marksPending = true;
    bool fishResync = false;
    bool fishOnHook = false;
    BYTE rodState = 0;
    float savedTug[3] = {};
};

inline constexpr DWORD kCharStatusMark = 0x100000;

// The fishing state in the cast's havings: 17 longs while a rod is held, else -1.
struct FishingStateRecord {
    static constexpr size_t kLength = 17;
    bool valid = false;
    LONG rodIndex = -1;
    LONG fishIndex = -1;
    Vec3 castPoint;
    BYTE state1 = 0, state2 = 0;
};
FishingStateRecord DecodeFishingState(const std::vector<LONG>& havings);
std::vector<LONG> EncodeFishingState(const FishingStateRecord& record);

// 0x2000000 for the master, 0x800000 for the helpers (any case), else 0.
DWORD StaffFlagsByName(const char* name);

// Copies at most capacity - 1 bytes, never half a two-byte character.
void CopyWholeText(char* dest, size_t capacity, const char* text);

// The character for a cast that is placed and in view; null otherwise (the cast gets
// one in a later pass).
CYRemoteCharacter* CreatePlayerCharacter(const in_stage_client::PlayerCast& cast, DWORD ownerMachine);
void ApplyPlayerState(CYRemoteCharacter& character, in_stage_client::PlayerCast& cast);
// Dress, names and marks of a cast on its character.
void ApplyPlayerLooks(CYRemoteCharacter& character, const in_stage_client::PlayerCast& cast);
void ApplyNameMarks(CYRemoteCharacter& character);
// The own cast from the local character (position, action, heading, fishing, camera).
void AnnounceOwnCast(in_stage_client::PlayerCast& cast, const CYLocalCharacter& local);
// The first announcement sends the heading whatever its change.
void ResetFirstAnnouncement();
