// The server's live side of the places: one PlayerCast (class 1000, collection 1,
// subject = its connection) per connection that entered a place, that player's
// private data (1001, collection 2) and its items (collection 0) for the owner alone,
// and the merchants (1005, collection 0) standing in the place. A newcomer is sent the
// place's objects and its own; the others are sent its cast; leaving sends them a
// destroy. A client's updates of its own cast are applied (the members a client may
// set) and relayed to the place with their send type; updates of anything else are
// dropped and counted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "radedoziraze/DRVector.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/SSPacket.h"

namespace in_stage_client {
class CReplicatedObject;
class PlayerCast;
class PlayerPrivData;
class Furniture;
} // namespace in_stage_client

namespace gameserver {

class GameState;
struct ServerCall;

// An item's replicated object id: this plus the item's row in the store.
inline constexpr DWORD kItemObjectIdBase = 0x40000000;
// A furniture's replicated object id: this plus its object's row.
inline constexpr DWORD kFurnitureObjectIdBase = 0x30000000;
inline constexpr DWORD kReplicationReliable = 20015;
inline constexpr DWORD kReplicationDatagram = 20025;

// What a test or a handler sees of a cast.
struct CastView {
    std::string account;
    EOOBJECTID id = EOOBJECTID::None;
    C3DVector position{};
    C3DVector velocity{};
    float az = 0;
    LONG action = 0;
    std::vector<LONG> worn;
    std::string pubInform;
};

// A change to a furniture standing in a place, as its owner's hand or a script
// makes it: each set field is applied and sent to everyone in the place.
struct FurnitureChange {
    std::optional<C3DVector> position;
    std::optional<float> az;
    std::optional<DWORD> type2; // switched
    std::optional<std::vector<WORD>> appearance;
    std::optional<std::string> owner;
    std::optional<float> durability;
    std::optional<EOOBJECTIDSET> contained; // a storage furniture's contents
    bool moveOut = false;                   // leaves the place's scope (kept in the store)
    bool destroy = false;                   // goes for good
};

class Stage {
public:
    using Sender = std::function<void(SSMACHINEID connection, const ServerCall& call)>;

    Stage(GameState& state, Sender send, SSMACHINEID serverId);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The connection starts replication in a place (after its EOInitialize). A second
    // join first leaves the place it was in.
    void Join(SSMACHINEID connection, const std::string& account, const std::string& place);
    // The connection leaves its place (a warp out, a disconnection); nothing when it
    // is in none.
    void Leave(SSMACHINEID connection);
    // The account's connection ends: it leaves its place (when it is in one, a journey
    // may have taken it out), and unless the account is on stage under another
    // connection its resident avatar comes back into the places already made that it
    // stands in.
    void LogOff(SSMACHINEID connection, const std::string& account);
    // A replication message from the client (10067 reliable, 10071 datagram).
    void FromClient(SSMACHINEID connection, const BYTE* message, size_t length, bool reliable);

    // The worn dress (10017, 10019): the item's slot in the private data's worn codes
    // and the cast's worn item types, both replicated, and the store.
    void SetWearingItem(SSMACHINEID connection, EOOBJECTID item, int slot);
    void ClearWearingItem(SSMACHINEID connection, int slot);
    // A new item of the connection's account (a kept fish): its object to the owner
    // and the private data's inventory, both replicated. False when the item is not
    // the account's or of no inventory kind.
    bool AddInventoryItem(SSMACHINEID connection, std::int64_t row);
    // After the store changed the account's items, purse, level, flowers or profile points: what the owner's
    // client holds is brought in line (destroyed, created and updated objects).
    void SyncInventory(const std::string& account);
    // The public information over the avatar (10233, 10235).
    void SetPublicInformation(SSMACHINEID connection, const std::string& text);
    void ClearPublicInformation(SSMACHINEID connection);
    // The avatar's status flags (its cast, relayed to the place and to itself) and the
    // uses left of its skills (its private data), as the store now has them.
    void SetAvatarStatus(SSMACHINEID connection, DWORD flags);
    void SetSkillUses(SSMACHINEID connection, const std::vector<LONG>& uses);

    // The furniture standing in a place, in the order it was set up.
    std::vector<EOOBJECTID> FurnitureIn(const std::string& place);
    // Changes the place's furniture of that id; false when there is none.
    bool ChangeFurniture(const std::string& place, EOOBJECTID id, const FurnitureChange& change);
    // The connection's user moves its own furniture in the place it is in (sent to
    // everyone there), or sets down one it carries; false for anybody else's, or one
    // elsewhere.
    bool MoveOwnFurniture(SSMACHINEID connection, EOOBJECTID id, const C3DVector& position, float az);
    // The user's own furniture leaves the place it is in for the user's inventory: the
    // place sees it go, the owner gets it as an inventory object, and the private
    // data's inventory, both replicated. False for anybody else's.
    bool TakeFurnitureIntoInventory(SSMACHINEID connection, EOOBJECTID id);

    // ---- trades (the end of Stage.cpp) ----
    // What the two dealers of a trade are shown: one deal session (collection 3) with
    // each side's offered items, gold and confirmation, the other side's offered items
    // as objects, and each side's gold offer as a money object. Shown again after
    // every change (only what changed is sent); HideDeal destroys all of it.
    struct DealView {
        SSMACHINEID dealer1 = SSMACHINEID::None, dealer2 = SSMACHINEID::None;
        std::vector<std::int64_t> items1, items2; // item rows
        std::int64_t money1 = 0, money2 = 0;
        bool confirmed1 = false, confirmed2 = false;
    };
    void ShowDeal(const DealView& view);
    void HideDeal(SSMACHINEID dealer);
    // The connection's purse (its gold's object), or None.
    EOOBJECTID PurseOf(SSMACHINEID connection) const;

    // Updates of objects the sender does not own, or that did not read, so far.
    int DroppedUpdates() const;
    std::optional<CastView> Cast(SSMACHINEID connection) const;
    // The place the connection is in, or empty.
    std::string PlaceOf(SSMACHINEID connection) const;
    // The connections in a place, in the order they came in.
    std::vector<SSMACHINEID> PeopleIn(const std::string& place) const;
    // Where somebody arriving in the place at `asked` stands, clear of the avatars and
    // merchants standing there (ArrivalSpots.h).
    C3DVector ArrivalSpot(const std::string& place, const C3DVector& asked) const;

private:
    struct Player;
    struct Place;
    struct Deal;

    // All under m_lock.
    std::unique_ptr<Player> MakePlayer(SSMACHINEID connection, const std::string& account);
    Place& PlaceNamed(const std::string& code);
    void LeaveLocked(SSMACHINEID connection);
    // The account's resident avatar comes into the place; everyone there sees it.
    void SeatResidentLocked(Place& place, const std::string& code, const std::string& account);
    void Send(SSMACHINEID to, const CSSPacket& message, bool reliable);
    void SendToPlace(const Place& place, const CSSPacket& message, bool reliable, SSMACHINEID except);
    // Sends the update of the given wire members of a player's cast to everyone in
    // its place.
    void RelayCast(const Player& player, const std::vector<int>& members, bool reliable);
    void SendPrivUpdate(const Player& player, const std::vector<int>& members);
    Player* Find(SSMACHINEID connection);
    void AddFurnitureLocked(Place& place, const std::string& code);
    bool SetDownCarriedFurnitureLocked(Player& player, Place& place, EOOBJECTID id, const C3DVector& position,
                                       float az);
    // A client's update of a furniture in its place; false when it is none or the
    // message does not read.
    bool FurnitureFromClientLocked(const Player& player, EOOBJECTID id, CSSPacket& in, bool reliable);
    bool MayRedress(const Player& player, const in_stage_client::Furniture& furniture);
    // Whether the account is on stage under a connection of its own (not a resident).
    bool OnStageLocked(const std::string& account) const;

    GameState& m_state;
    Sender m_send;
    SSMACHINEID m_serverId;
    mutable std::mutex m_lock;
    std::map<SSMACHINEID, std::unique_ptr<Player>> m_players;
    std::map<std::string, std::unique_ptr<Place>> m_places;
    DWORD m_nextId = 0x10000;
    int m_dropped = 0;
    DWORD m_residents = 0;
    // Open trades by their first dealer.
    std::map<SSMACHINEID, std::unique_ptr<Deal>> m_deals;
};

} // namespace gameserver
