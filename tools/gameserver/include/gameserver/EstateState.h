// The estate dialogs' part of the game state: rooms bought, sold and borrowed (one
// transaction each, the gold with them), the price of each room kind, room passwords,
// room profiles with their visitors, and each place's environment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"
#include "gameserver/GameServer.h"

namespace gameserver {

// The answers of the estate calls.
inline constexpr DWORD kEstateOk = 2;
inline constexpr DWORD kEstateUnknownKind = 3;
inline constexpr DWORD kEstateNoRoom = 4;
inline constexpr DWORD kEstateTooLittleGold = 5;
inline constexpr DWORD kEstateNotOwner = 6;
inline constexpr DWORD kEstateAlreadyOwned = 17;

// What a room of a kind costs (10000-10006) and what selling it brings back; none for
// an unknown kind.
struct RoomKindPrice {
    LONG kind = 0;
    std::int64_t price = 0;
    std::int64_t resale = 0;
    LONG capacity = 1;
};
std::optional<RoomKindPrice> RoomKindPriceOf(LONG kind);
// A borrowed room's kind (the estate box's 40000).
inline constexpr LONG kChattelKind = 40000;

// Buys a room of the kind in the building for the account: refused with 17 when it has
// one, with 5 when its gold is short; the new room's code.
DWORD BuyRoom(GameState& state, const std::string& account, const std::string& building, LONG kind, std::string& code);
// Sells the account's own room (no other): the resale price back, the room gone.
DWORD SellRoom(GameState& state, const std::string& account, const std::string& code);
// The price the room would sell for now.
DWORD RoomPrice(GameState& state, const std::string& code, std::int64_t& price);
// A room on the building's upper floor for the account (the one it has, or a new one).
DWORD BorrowRoom(GameState& state, const std::string& account, const std::string& building, std::string& code);
// 0: the account may enter (open, its own, the right password); 1 wrong password, 2 not
// for it, 3 no such room.
BYTE CheckRoomPassword(GameState& state, const std::string& account, const std::string& code,
                       const std::string& password);
// A room the store holds (bought, borrowed or configured).
bool RoomHeld(GameState& state, const std::string& code);

// The room's profile (its owner's account and the values the box shows).
struct StoredProfile {
    std::string name, title, owner, introduction, password;
    LONG limit = 10;
    LONG kind = 1;
};
std::optional<StoredProfile> RoomProfileOf(GameState& state, const std::string& code);
// Only the owner changes its room's profile; false otherwise.
bool StoreRoomProfile(GameState& state, const std::string& account, const std::string& code,
                      const StoredProfile& profile);

// A place's environment; the configured setting until the owner changes it.
struct StoredEnvironment {
    LONG light = 0, saturation = 0, special = 0;
    DWORD tint = 0x808080;
    DWORD music = 0;
};
std::optional<StoredEnvironment> EnvironmentOf(GameState& state, const std::string& place);
void StoreEnvironment(GameState& state, const std::string& place, const StoredEnvironment& environment);
// The place's owner: its configured owner, else the account owning the room.
std::string OwnerOfPlace(GameState& state, const std::string& place);

// One re-dressed part of the caller's furniture (its store row): a texture, or with
// texture -1 the wall set's variant `part`.
struct InteriorOrderEntry {
    std::int64_t furniture = 0;
    LONG part = 0;
    LONG texture = 0;
};
struct FurnitureRecord;
// Prices the order from the price table and takes the gold: the total (at least 1),
// or 0 when a furniture is not the caller's or not in the place, a price is unknown
// or the gold is short; `changed` holds the furniture as it is to look now.
int BuyInterior(GameState& state, const std::string& account, const std::string& place,
                const std::vector<InteriorOrderEntry>& order, std::vector<FurnitureRecord>& changed);

} // namespace gameserver
