// The players' part of the game state: how each account's avatar looks and where it
// starts, which items it wears in which dress slot, what each place's environment,
// owner and staff queries answer, and the merchants standing in the places.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"
#include "gameserver/GameServer.h"

namespace gameserver {

inline constexpr int kDressSlots = 12;

struct AvatarRecord {
    std::string account;
    std::string name, nickName;
    LONG level = 1;
    LONG sex = 1;
    LONG skin = 0;
    DWORD status = 0;
    float x = 0, y = 0, z = 0, az = 0;
    std::vector<LONG> flowers; // four counts
    std::vector<LONG> skills;  // twelve counts
};

struct CarriedItem {
    std::int64_t id = 0;
    std::string kind;
    std::int64_t templateId = 0;
    std::int64_t count = 0;
    std::int64_t existIn = 0;
    int slot = -1; // worn in this dress slot, or -1
};

struct MerchantRecord {
    std::int64_t id = 0; // its object's id
    DWORD type = 0;
    float x = 0, y = 0, z = 0, az = 0;
    std::string text;
};

std::optional<AvatarRecord> AvatarOf(GameState& state, const std::string& account);
std::vector<CarriedItem> CarriedItemsOf(GameState& state, const std::string& account);
// Wears the account's own item in a dress slot; whatever was worn there is taken off.
// False (nothing changed) for an item the account does not have or a slot outside 0..11.
bool WearItem(GameState& state, const std::string& account, std::int64_t item, int slot);
// Takes off what is worn in the slot; false when nothing was.
bool TakeOff(GameState& state, const std::string& account, int slot);

// A place as the configuration gives it (PlaceSetting), read back from the state.
std::optional<PlaceSetting> PlaceOf(GameState& state, const std::string& code);
struct StaffMember {
    std::string name;
    LONG grade = 0;
};
std::vector<StaffMember> StaffOf(GameState& state, const std::string& place);
std::vector<MerchantRecord> MerchantsIn(GameState& state, const std::string& place);

} // namespace gameserver
