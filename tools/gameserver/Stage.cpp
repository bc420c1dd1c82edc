/*
 * Keeps who and what stands in each place and replicates it to the clients as create, update,
 * move-out and destroy messages. A place is filled from the store when first asked for and then
 * lives in memory, so later changes go to the store, to the object held here and to the people of
 * the place. Client updates enter through FromClient, are filtered by what a client may set, and
 * are relayed to the others there. Public methods take the one mutex m_lock; the private helpers
 * expect it to be held and must not take it again.
 */
#include "gameserver/Stage.h"

#include "StageWire.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "CoreState.h"
#include "EstateState.h"
#include "FishingState.h"
#include "FurnitureState.h"
#include "InventoryState.h"
#include "PlayerState.h"
#include "RoomItemState.h"
#include "SocialState.h"
#include "StorageState.h"
#include "VaseState.h"
#include "gameserver/FurnitureUpdates.h"
#include "gameserver/GameServer.h"
#include "radedoziraze/EOClientBase.h"
#include "radedoziraze/KWException.h"
#include "replica/ArrivalSpots.h"
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Items.h"
#include "replica/MemberNames.h"
#include "replica/Players.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

using namespace in_stage_client;

namespace {

// Each kind of stored object has its own id range, and the id is the base plus the row: merchant
// row 5 is 0x20000005. An object therefore keeps its id when it changes hands, and the row can be
// had back by subtraction. Casts, private data, purses and deals have no such row and take their
// ids from m_nextId.
constexpr DWORD kItemIdBase = kItemObjectIdBase;
constexpr DWORD kMerchantIdBase = 0x20000000; // + the merchant's object row
constexpr DWORD kFurnitureIdBase = kFurnitureObjectIdBase;
// Residents stand in places under made-up connections from here on: nothing is sent to
// them.
constexpr DWORD kFirstResident = 0xFFFF0000;

} // namespace

// One person in a place, either a connected user or a resident. The purse and any carried
// furniture are held in items but have no entry in itemRows, so code that walks itemRows, as
// SyncInventory does to drop lost items, passes them by.
struct Stage::Player {
    SSMACHINEID connection = SSMACHINEID::None;
    std::string account;
    std::string place;
    EOOBJECTID castId = EOOBJECTID::None;
    EOOBJECTID privId = EOOBJECTID::None;
    std::unique_ptr<PlayerCast> cast;
    std::unique_ptr<PlayerPrivData> priv;
    // The items of the inventory by object id, with their rows in the store.
    std::map<EOOBJECTID, std::unique_ptr<CReplicatedObject>> items;
    std::map<EOOBJECTID, std::int64_t> itemRows;
    // Kept beside the rows so that SetWearingItem can publish the type of an item without asking
    // the store again.
    std::map<EOOBJECTID, std::int64_t> itemTemplates;
    // Stays None until the account has money; the Money object itself is owned by items under this
    // id.
    EOOBJECTID purseId = EOOBJECTID::None;
};

// What one place holds in memory. The maps furniture and furnitureRows must have the same keys:
// methods find an object in one and its store row in the other, so add and erase in both together.
struct Stage::Place {
    // Connections, not pointers, in order of arrival; residents are listed here too, under their
    // made-up connections.
    std::vector<SSMACHINEID> people;
    std::map<EOOBJECTID, std::unique_ptr<Merchant>> merchants;
    std::map<EOOBJECTID, std::unique_ptr<Furniture>> furniture;
    std::map<EOOBJECTID, std::int64_t> furnitureRows;
};

Stage::Stage(GameState& state, Sender send, SSMACHINEID serverId)
    : m_state(state), m_send(std::move(send)), m_serverId(serverId)
{
}

// Defaulted in this file, where Player and Place are complete types, since a unique_ptr cannot
// delete an incomplete one.
Stage::~Stage() = default;

// The pointer is borrowed and ends with the entry in m_players, so it must not be kept beyond the
// lock or across a LeaveLocked for the same connection.
Stage::Player* Stage::Find(SSMACHINEID connection)
{
    const auto it = m_players.find(connection);
    return it == m_players.end() ? nullptr : it->second.get();
}

void Stage::Send(SSMACHINEID to, const CSSPacket& message, bool reliable)
{
    // Residents have no client behind them. Dropping their messages here lets the other methods
    // walk the people of a place without telling the two kinds apart.
    if (static_cast<DWORD>(to) >= kFirstResident) return;
    if (message.GetSize() > BYTEARRAY::kMaxBytes) {
        std::fprintf(stderr, "rhm-gameserver: a replication message of %d bytes is not sent\n", message.GetSize());
        return;
    }
    CSSPacket args(CSSPacket::modeStore);
    // The replication message becomes the single byte array argument of a remote call. The encoder
    // here and the call number below are both chosen by reliable and must stay paired.
    const BYTEARRAY bytes(message);
    if (reliable) CRHMRpcServerMirror::EncodeArgs::EORecvMessageReliable(args, bytes);
    else CRHMRpcServerMirror::EncodeArgs::EORecvMessageDatagram(args, bytes);
    ServerCall call{reliable ? kReplicationReliable : kReplicationDatagram,
                    std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())};
    // Runs while m_lock is held, so the sender must not call back into a locking method of the
    // stage: std::mutex is not recursive.
    m_send(to, call);
}

// The connection in except is left out, usually because it already has the change or gets it
// separately; None is passed where everyone is to be told.
void Stage::SendToPlace(const Place& place, const CSSPacket& message, bool reliable, SSMACHINEID except)
{
    for (SSMACHINEID who : place.people)
        if (who != except) Send(who, message, reliable);
}

// Returns the place, filling it from the store on the first request only. A merchant or furniture
// that is changed in the store afterwards, without going through this class, does not show up
// here. The reference stays good while the map grows, because the place is held through a
// unique_ptr.
Stage::Place& Stage::PlaceNamed(const std::string& code)
{
    auto& slot = m_places[code];
    if (!slot) {
        slot = std::make_unique<Place>();
        for (const MerchantRecord& m : MerchantsIn(m_state, code)) {
            auto merchant = std::make_unique<Merchant>();
            merchant->m_type.value = m.type;
            merchant->m_position.value = C3DVector{m.x, m.y, m.z};
            merchant->m_az.value = m.az;
            merchant->m_URLLink.value = CString(m.text);
            merchant->m_DBCode.value = ItemCode(m.id);
            slot->merchants[MakeObjectId(kMerchantIdBase + static_cast<DWORD>(m.id))] = std::move(merchant);
        }
        AddFurnitureLocked(*slot, code);
        for (const std::string& account : ResidentsOf(m_state, code)) {
            // An account stands in one place: one on stage under its own connection
            // has no resident besides.
            if (!OnStageLocked(account)) SeatResidentLocked(*slot, code, account);
        }
    }
    return *slot;
}

// Puts a person without a client into the place, built by MakePlayer just like a joining user, so
// that the same create message serves both. The caller has to check first that the account is not
// on stage itself.
void Stage::SeatResidentLocked(Place& place, const std::string& code, const std::string& account)
{
    // The counter moves on with each seating, so a made-up connection is not handed out again
    // after its resident has left. With m_residents at 2 the connection is 0xFFFF0002.
    const auto resident = static_cast<SSMACHINEID>(kFirstResident + m_residents++);
    std::unique_ptr<Player> made = MakePlayer(resident, account);
    made->place = code;
    // While PlaceNamed is still filling the place there are only other residents to tell, so
    // nothing goes out; after LogOff this is what makes the resident appear to the users there.
    SendToPlace(place, CreateMessage(*made->cast, resident, CEOClient::collPlayers, made->castId), true, resident);
    m_players[resident] = std::move(made);
    place.people.push_back(resident);
}

namespace {
// The player's profile as its own private data carries it: what its own profile box
// shows (the same the server answers others who ask for it), and the lover and friend
// points a taxi asks of a traveller. The wire indexes of the members that changed.
std::vector<int> ProfileIntoPriv(GameState& state, const std::string& account, PlayerPrivData& priv)
{
    // Stays empty when the account has no profile or nothing differs, which lets SyncInventory
    // skip the message altogether. MakePlayer ignores the list, since its private data is sent
    // whole later.
    std::vector<int> changed;
    const std::optional<ProfileRecord> profile = ProfileOf(state, account);
    if (!profile) return changed;
    // Compares before it assigns, so only true changes are reported. The name must be the member's
    // name in the private data's table, as the wire index is looked up by it.
    const auto set = [&](auto& member, const auto& value, const char* name) {
        if (member == value) return;
        member = value;
        changed.push_back(WireIndex(priv.Table(), name));
    };
    set(priv.m_role.value, CString(profile->role), "role");
    set(priv.m_avatarMate.value, CString(profile->mate), "AvatarMate");
    set(priv.m_newlywedHouse.value, CString(profile->houses), "NewlywedHouse");
    set(priv.m_nextExpRatio.value, profile->ratio, "nextExpRatio");
    set(priv.m_likePoint.value, profile->flowers[0], "likePoint");
    set(priv.m_beautyPoint.value, profile->flowers[1], "beautyPoint");
    set(priv.m_cutePoint.value, profile->flowers[2], "cutePoint");
    set(priv.m_funPoint.value, profile->flowers[3], "funPoint");
    set(priv.m_loverPoint.value, profile->lover, "loverPoint");
    set(priv.m_friendPoint.value, profile->friends, "friendPoint");
    return changed;
}
} // namespace

// Builds the cast, the private data and the carried objects in memory but registers and sends
// nothing: the caller sets the place, stores the result in m_players and sends the messages. An
// account without a stored avatar gets the values of a default AvatarRecord.
std::unique_ptr<Stage::Player> Stage::MakePlayer(SSMACHINEID connection, const std::string& account)
{
    auto player = std::make_unique<Player>();
    player->connection = connection;
    player->account = account;
    // Fresh ids for each build, so an account that joins again comes back under another cast id
    // than the one whose destruction was announced.
    player->castId = MakeObjectId(m_nextId++);
    player->privId = MakeObjectId(m_nextId++);
    const AvatarRecord avatar = AvatarOf(m_state, account).value_or(AvatarRecord{});

    auto priv = std::make_unique<PlayerPrivData>();
    priv->m_ownerUserName.value = CString(account);
    priv->m_level.value = avatar.level;
    LONG* flowers[] = {&priv->m_noofAffordableFlower0s.value, &priv->m_noofAffordableFlower1s.value,
                       &priv->m_noofAffordableFlower2s.value, &priv->m_noofAffordableFlower3s.value};
    // A stored list shorter than four leaves the remaining counts at their defaults, and entries
    // past the fourth are ignored.
    for (size_t i = 0; i < 4 && i < avatar.flowers.size(); ++i) *flowers[i] = avatar.flowers[i];
    priv->m_noofAffordableskills.value = avatar.skills;
    ProfileIntoPriv(m_state, account, *priv);
    // This list and the cast's wearingItemTypes must both have kDressSlots entries, since the wear
    // methods index them by slot without growing them. A zero GUID here and a 0 there mark a slot
    // with nothing on.
    priv->m_wearingItemCodes.value.assign(kDressSlots, GUID{});

    auto cast = std::make_unique<PlayerCast>();
    cast->m_name.value = CString(avatar.name.empty() ? account : avatar.name);
    cast->m_nickName.value = CString(avatar.nickName.empty() ? account : avatar.nickName);
    cast->m_avatarSex.value = avatar.sex;
    cast->m_skinType.value = avatar.skin;
    cast->m_avatarStatusFlags.value = avatar.status;
    cast->m_az.value = avatar.az;
    cast->m_havings.value = {-1};
    // The cast names the private data by id only; Join sends the object behind that id to the user
    // itself.
    cast->m_privData.value = player->privId;
    cast->m_wearingItemTypes.value.assign(kDressSlots, 0);
    const C3DVector start{avatar.x, avatar.y, avatar.z}, still{};
    cast->m_position.dr.SetByRemote(&start, &still);

    const std::set<std::int64_t> stored = StoredItemsOf(m_state, account);
    for (const CarriedItem& item : CarriedItemsOf(m_state, account)) {
        std::unique_ptr<CReplicatedObject> object = MakeItem(m_state, item, account);
        if (!object) continue;
        const EOOBJECTID id = MakeObjectId(kItemIdBase + static_cast<DWORD>(item.id));
        // An item in a storage furniture is the user's but not in its inventory.
        if (!stored.count(item.id)) priv->m_inventory.value.Add(id);
        // An item whose slot lies outside 0 to kDressSlots - 1 is carried but not worn. For a worn
        // one the user's private data gets the code of the very item, while the cast that others
        // see gets only its template.
        if (item.slot >= 0 && item.slot < kDressSlots) {
            priv->m_wearingItemCodes.value[static_cast<size_t>(item.slot)] = ItemCode(item.id);
            cast->m_wearingItemTypes.value[static_cast<size_t>(item.slot)] = static_cast<LONG>(item.templateId);
        }
        player->itemRows[id] = item.id;
        player->itemTemplates[id] = item.templateId;
        player->items[id] = std::move(object);
    }
    // Furniture taken back from the rooms.
    for (const FurnitureRecord& r : CarriedFurnitureOf(m_state, account)) {
        // The same id the furniture had while it stood in a room, so SetDownCarriedFurnitureLocked
        // can get the row back from it.
        const EOOBJECTID id = MakeObjectId(kFurnitureIdBase + static_cast<DWORD>(r.id));
        auto f = std::make_unique<Furniture>();
        f->m_DBCode.value = ItemCode(r.id);
        f->m_type.value = r.type;
        f->m_existIn.value = EXISTIN_OWNER;
        f->m_ownerUser.value = CString(account);
        f->m_durability.value = r.durability;
        priv->m_inventory.value.Add(id);
        player->items[id] = std::move(f);
    }
    // The purse travels as one money object.
    const std::int64_t money = MoneyOf(m_state, account);
    // An account without money starts with no purse; SyncInventory makes one when the first money
    // arrives.
    if (money > 0) {
        auto purse = std::make_unique<Money>();
        // The wire member is a LONG, so the amount is capped: 3,000,000,000 in the store is shown
        // as 2,147,483,647, and the store keeps the full sum.
        purse->m_amount.value = static_cast<LONG>(std::min<std::int64_t>(money, 0x7FFFFFFF));
        purse->m_existIn.value = static_cast<EXISTIN>(0);
        purse->m_ownerUser.value = CString(account);
        const EOOBJECTID id = MakeObjectId(m_nextId++);
        priv->m_inventory.value.Add(id);
        player->items[id] = std::move(purse);
        player->purseId = id;
    }
    player->priv = std::move(priv);
    player->cast = std::move(cast);
    return player;
}

// Tells whether the account is here under a real connection; its resident does not count.
// PlaceNamed and LogOff ask this before they seat one.
bool Stage::OnStageLocked(const std::string& account) const
{
    for (const auto& [id, player] : m_players)
        if (static_cast<DWORD>(id) < kFirstResident && player->account == account) return true;
    return false;
}

// Moves a connection into a place, whether it is new or comes from another place. The account's
// old presence goes first, then the player is registered, then the newcomer gets the place and its
// own objects, and last the others get its cast.
void Stage::Join(SSMACHINEID connection, const std::string& account, const std::string& placeCode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A connection that changes places is taken out of the old one first, so the people there see
    // its cast destroyed. It does nothing for a connection that has not joined yet.
    LeaveLocked(connection);
    // The account's resident steps out of its place for the rest of the run: the user
    // stands where it joins, not in two places at once.
    for (auto it = m_players.begin(); it != m_players.end();) {
        if (static_cast<DWORD>(it->first) < kFirstResident || it->second->account != account) {
            ++it;
            continue;
        }
        if (const auto at = m_places.find(it->second->place); at != m_places.end()) {
            std::erase(at->second->people, it->first);
            SendToPlace(*at->second, DestroyMessage(it->second->castId), true, it->first);
        }
        // Erasing ends the iterator, so the loop goes on from the one that erase returns; the
        // place and the cast id were read before this point.
        it = m_players.erase(it);
    }
    std::unique_ptr<Player> made = MakePlayer(connection, account);
    made->place = placeCode;
    // The reference outlives the move below, because moving the unique_ptr hands over ownership
    // and leaves the Player where it is.
    Player& player = *made;
    // Must come before PlaceNamed: if this call fills the place, OnStageLocked has to find the
    // account already on stage, or its resident would be seated beside it.
    m_players[connection] = std::move(made);
    Place& place = PlaceNamed(placeCode);

    // The newcomer: the place's merchants and people, then its own cast, private
    // data and items.
    for (auto& [id, merchant] : place.merchants)
        Send(connection, CreateMessage(*merchant, m_serverId, CEOClient::collWorld, id), true);
    for (auto& [id, furniture] : place.furniture)
        Send(connection, CreateMessage(*furniture, m_serverId, CEOClient::collWorld, id), true);
    // The newcomer is not in people yet, so its own cast is not among these; it follows at the
    // end.
    for (SSMACHINEID other : place.people) {
        Player* p = Find(other);
        if (p) Send(connection, CreateMessage(*p->cast, p->connection, CEOClient::collPlayers, p->castId), true);
    }
    // Items go ahead of the private data, whose inventory names them by id, and the private data
    // goes ahead of the cast, which names it in the same way.
    for (auto& [id, item] : player.items)
        Send(connection, CreateMessage(*item, connection, CEOClient::collWorld, id), true);
    Send(connection, CreateMessage(*player.priv, connection, CEOClient::collPrivData, player.privId), true);
    // Encoded once and sent to both the newcomer and the others.
    const CSSPacket own = CreateMessage(*player.cast, connection, CEOClient::collPlayers, player.castId);
    Send(connection, own, true);
    // The others: its cast.
    SendToPlace(place, own, true, connection);
    place.people.push_back(connection);
}

void Stage::Leave(SSMACHINEID connection)
{
    std::lock_guard<std::mutex> guard(m_lock);
    LeaveLocked(connection);
}

// Unlike Leave, this also puts the account's resident back, for a user who is gone and not just
// changing places.
void Stage::LogOff(SSMACHINEID connection, const std::string& account)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A made-up connection belongs to a resident and has no user who could log off.
    if (static_cast<DWORD>(connection) >= kFirstResident) return;
    LeaveLocked(connection);
    // The account may still be on stage under another real connection, and then no resident may
    // stand beside it.
    if (account.empty() || OnStageLocked(account)) return;
    // Only places already in memory need the resident now; PlaceNamed seats it in the others when
    // they are first filled.
    for (auto& [code, place] : m_places)
        for (const std::string& resident : ResidentsOf(m_state, code))
            if (resident == account) SeatResidentLocked(*place, code, account);
}

// Takes the player out of people, tells those who remain, and frees the player with its cast,
// private data and items. The store is not touched. An unknown connection is ignored, so Join can
// call this unconditionally.
void Stage::LeaveLocked(SSMACHINEID connection)
{
    const auto it = m_players.find(connection);
    if (it == m_players.end()) return;
    const auto placeIt = m_places.find(it->second->place);
    if (placeIt != m_places.end()) {
        std::erase(placeIt->second->people, connection);
        SendToPlace(*placeIt->second, DestroyMessage(it->second->castId), true, connection);
    }
    m_players.erase(it);
}

// Reads one client message: an opcode byte, an object id, then pairs of member index and value,
// closed by an index equal to the class's member count. The id must be the sender's own cast or a
// furniture of its place; other updates are counted as dropped, as are those whose reading throws.
void Stage::FromClient(SSMACHINEID connection, const BYTE* message, size_t length, bool reliable)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Player* player = Find(connection);
    if (length == 0 || length > BYTEARRAY::kMaxBytes) return;
    CSSPacket in(CSSPacket::modeLoad);
    in.Assign(message, static_cast<int>(length));
    try {
        BYTE opcode = 0;
        in >> opcode;
        // Scope and shutdown messages change nothing here.
        if (opcode != CEOClientBase::opUpdate) return;
        EOOBJECTID id{};
        in >> id;
        if (!player || id != player->castId) {
            // The opcode and the id are already consumed, so the furniture path goes on reading
            // from the first member index. Its false covers both an unknown id and a refused
            // update.
            if (player && FurnitureFromClientLocked(*player, id, in, reliable)) return;
            ++m_dropped;
            return;
        }
        // Applied into a copy first, so that a message that does not read to its end
        // changes nothing.
        PlayerCast& cast = *player->cast;
        const ClassTable& table = cast.Table();
        const int n = table.WireCount();
        PlayerCast scratch;
        std::vector<int> applied;
        // Bounds the work by the class, not by the message: with 20 members at most 21 indexes are
        // read, enough for each member once and the closing mark.
        for (int pass = 0; pass <= n; ++pass) {
            BYTE index = 0;
            wire::Codec<BYTE>::Read(in, index);
            if (index == n) break;
            if (index > n) continue;
            const MemberSpec& spec = table.Wire(index);
            // The value is read even when the client may not set the member, because it stands
            // between this index and the next one and has to be passed over.
            ReadValue(spec, scratch, in);
            if (!ClientMaySet(spec)) continue;
            // A member that is sent twice is listed once; the scratch cast holds the later value.
            if (std::find(applied.begin(), applied.end(), index) == applied.end()) applied.push_back(index);
        }
        if (applied.empty()) return;
        for (int index : applied) {
            const MemberSpec& spec = table.Wire(index);
            // Writing the member from scratch and reading it back into the cast copies it through
            // its spec, so no code per member type is needed.
            CSSPacket copy(CSSPacket::modeStore);
            WriteValue(spec, scratch, copy);
            CSSPacket back(CSSPacket::modeLoad);
            back.Assign(copy.GetBuffer(), copy.GetSize());
            ReadValue(spec, cast, back);
        }
        // The client may send members in any order; the relayed update lists them by ascending
        // wire index.
        std::sort(applied.begin(), applied.end());
        RelayCast(*player, applied, reliable);
    } catch (const std::exception&) {
        ++m_dropped;
    }
}

// Tells the others in the player's place about changed cast members, but not the player itself.
// That suits FromClient, where the sender has the values already; methods that change the cast on
// the server side send the owner its own copy.
void Stage::RelayCast(const Player& player, const std::vector<int>& members, bool reliable)
{
    const auto placeIt = m_places.find(player.place);
    if (placeIt == m_places.end()) return;
    SendToPlace(*placeIt->second, UpdateMessage(*player.cast, player.castId, members), reliable, player.connection);
}

// Shows a connected user an item that the store already gives its account; row is the item's id
// there. Returns false when the player is unknown, the account does not carry the row, or no
// object can be made of it.
bool Stage::AddInventoryItem(SSMACHINEID connection, std::int64_t row)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Player* player = Find(connection);
    if (!player) return false;
    for (const CarriedItem& item : CarriedItemsOf(m_state, player->account)) {
        if (item.id != row) continue;
        std::unique_ptr<CReplicatedObject> object = MakeItem(m_state, item, player->account);
        if (!object) return false;
        const EOOBJECTID id = MakeObjectId(kItemIdBase + static_cast<DWORD>(item.id));
        player->priv->m_inventory.value.Add(id);
        player->itemRows[id] = item.id;
        player->itemTemplates[id] = item.templateId;
        // The object goes out before the inventory update, so the client knows the id by the time
        // its inventory lists it.
        Send(connection, CreateMessage(*object, connection, CEOClient::collWorld, id), true);
        player->items[id] = std::move(object);
        SendPrivUpdate(*player, {WireIndex(player->priv->Table(), "inventory")});
        return true;
    }
    return false;
}

// Private data goes to its owner alone and always reliably, whatever the place.
void Stage::SendPrivUpdate(const Player& player, const std::vector<int>& members)
{
    Send(player.connection, UpdateMessage(*player.priv, player.privId, members), true);
}

void Stage::SetWearingItem(SSMACHINEID connection, EOOBJECTID item, int slot)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Player* player = Find(connection);
    if (!player || slot < 0 || slot >= kDressSlots) return;
    const auto row = player->itemRows.find(item);
    // Only items recorded for this very player can be worn, so an id of somebody else's item, a
    // purse or a carried furniture ends here.
    if (row == player->itemRows.end()) return;
    // The store goes first: when it refuses, neither the memory nor the clients change.
    if (!WearItem(m_state, player->account, row->second, slot)) return;
    // Whatever else was worn there is off now, here as in the store.
    const size_t s = static_cast<size_t>(slot);
    player->priv->m_wearingItemCodes.value[s] = ItemCode(row->second);
    player->cast->m_wearingItemTypes.value[s] = static_cast<LONG>(player->itemTemplates[item]);
    SendPrivUpdate(*player, {WireIndex(player->priv->Table(), "wearingItemCodes")});
    const std::vector<int> worn{WireIndex(player->cast->Table(), "wearingItemTypes")};
    RelayCast(*player, worn, true);
    // RelayCast leaves the wearer out, so it gets its own cast's change here.
    Send(connection, UpdateMessage(*player->cast, player->castId, worn), true);
}

// Empties the slot in the store, the private data and the cast, then sends the same pair of
// updates as SetWearingItem. A slot that is already empty is announced again just the same.
void Stage::ClearWearingItem(SSMACHINEID connection, int slot)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Player* player = Find(connection);
    if (!player || slot < 0 || slot >= kDressSlots) return;
    TakeOff(m_state, player->account, slot);
    const size_t s = static_cast<size_t>(slot);
    player->priv->m_wearingItemCodes.value[s] = GUID{};
    player->cast->m_wearingItemTypes.value[s] = 0;
    SendPrivUpdate(*player, {WireIndex(player->priv->Table(), "wearingItemCodes")});
    const std::vector<int> worn{WireIndex(player->cast->Table(), "wearingItemTypes")};
    RelayCast(*player, worn, true);
    Send(connection, UpdateMessage(*player->cast, player->castId, worn), true);
}

// The text lives in the cast only. It is not written to the store and MakePlayer does not fill it
// in, so it does not survive the next Join.
void Stage::SetPublicInformation(SSMACHINEID connection, const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Player* player = Find(connection);
    if (!player) return;
    player->cast->m_pubInform.value = CString(text);
    const std::vector<int> member{WireIndex(player->cast->Table(), "pubInform")};
    RelayCast(*player, member, true);
    Send(connection, UpdateMessage(*player->cast, player->castId, member), true);
}

// Takes no lock of its own, since the method it calls does and the mutex cannot be taken twice.
void Stage::ClearPublicInformation(SSMACHINEID connection) { SetPublicInformation(connection, std::string()); }

// Returns without a message when the flags are the same, so it may be called with the current
// value at no cost to the network. As with the public text, only the cast changes, not the store.
void Stage::SetAvatarStatus(SSMACHINEID connection, DWORD flags)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Player* player = Find(connection);
    if (!player || player->cast->m_avatarStatusFlags.value == flags) return;
    player->cast->m_avatarStatusFlags.value = flags;
    const std::vector<int> member{WireIndex(player->cast->Table(), "AvatarStatusFlags")};
    RelayCast(*player, member, true);
    Send(connection, UpdateMessage(*player->cast, player->castId, member), true);
}

// The list is compared and replaced as a whole. Only the owner is told, as the counts are part of
// its private data.
void Stage::SetSkillUses(SSMACHINEID connection, const std::vector<LONG>& uses)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Player* player = Find(connection);
    if (!player || player->priv->m_noofAffordableskills.value == uses) return;
    player->priv->m_noofAffordableskills.value = uses;
    SendPrivUpdate(*player, {WireIndex(player->priv->Table(), "noofAffordableskills")});
}

// Counts updates for objects the sender may not change and messages that failed to read. Empty or
// overlong messages and opcodes other than update are ignored without being counted.
int Stage::DroppedUpdates() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dropped;
}

// Hands out a copy taken under the lock, so the caller can use it while the player moves on or
// leaves.
std::optional<CastView> Stage::Cast(SSMACHINEID connection) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_players.find(connection);
    if (it == m_players.end()) return std::nullopt;
    const PlayerCast& cast = *it->second->cast;
    CastView v;
    v.account = it->second->account;
    v.id = it->second->castId;
    v.position = cast.Position().GetPosition();
    v.velocity = cast.Position().GetVelocity();
    v.az = cast.GetAz();
    v.action = cast.GetActionIndex();
    v.worn = cast.GetWearingItemTypes();
    v.pubInform = cast.GetPubInform().str();
    return v;
}

// An unknown connection gives an empty string.
std::string Stage::PlaceOf(SSMACHINEID connection) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_players.find(connection);
    return it == m_players.end() ? std::string() : it->second->place;
}

// The list includes residents under their made-up connections. A place not yet in memory gives an
// empty list and is not filled by asking.
std::vector<SSMACHINEID> Stage::PeopleIn(const std::string& place) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_places.find(place);
    return it == m_places.end() ? std::vector<SSMACHINEID>() : it->second->people;
}

// Gathers the spots taken by people, residents included, and by merchants, and lets FreeSpotNear
// choose near the asked one; furniture is not counted. A place that is not in memory yet returns
// the asked spot as it is.
C3DVector Stage::ArrivalSpot(const std::string& place, const C3DVector& asked) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_places.find(place);
    if (it == m_places.end()) return asked;
    std::vector<C3DVector> taken;
    for (SSMACHINEID who : it->second->people)
        if (const auto p = m_players.find(who); p != m_players.end() && p->second->cast)
            taken.push_back(p->second->cast->Position().GetPosition());
    for (const auto& [id, merchant] : it->second->merchants) taken.push_back(merchant->m_position.value);
    return FreeSpotNear(asked, taken);
}

void Stage::AddFurnitureLocked(Place& place, const std::string& code)
{
    const std::optional<PlaceSetting> setting = gameserver::PlaceOf(m_state, code);
    // Taken by value, because the clamping below changes the record before it is stored and shown.
    for (FurnitureRecord r : gameserver::FurnitureIn(m_state, code)) {
        // A furniture kept off the floor (set down before the floor was known) comes
        // back to the nearest point of it, where its owner can reach it again.
        if (setting && !setting->Holds(r.x, r.y)) {
            setting->Clamp(r.x, r.y);
            StoreFurniture(m_state, r);
        }
        auto f = std::make_unique<Furniture>();
        f->m_DBCode.value = ItemCode(r.id);
        f->m_type.value = r.type;
        f->m_type2.value = r.type2;
        f->m_position.value = C3DVector{r.x, r.y, r.z};
        f->m_az.value = r.az;
        f->m_ownerUser.value = CString(r.owner);
        f->m_appearance.value = r.appearance;
        f->m_URLLink.value = CString(r.link);
        f->m_durability.value = r.durability;
        f->m_existIn.value = static_cast<EXISTIN>(r.existIn);
        const VaseFlowers flowers = VaseFlowersOf(m_state, r.id);
        f->m_flowerTypeInVase.value = flowers.type;
        f->m_noofFlowersInVase.value = flowers.count;
        // Contained items are named by the same ids they have in their owner's items, so both
        // refer to one object.
        for (std::int64_t item : StoredIn(m_state, r.id))
            f->m_contained.value.AddTail(MakeObjectId(kItemIdBase + static_cast<DWORD>(item)));
        const EOOBJECTID id = MakeObjectId(kFurnitureIdBase + static_cast<DWORD>(r.id));
        place.furnitureRows[id] = r.id;
        place.furniture[id] = std::move(f);
    }
}

// Goes through PlaceNamed and so fills the place when needed, which is why it is not const.
std::vector<EOOBJECTID> Stage::FurnitureIn(const std::string& code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<EOOBJECTID> ids;
    for (const auto& [id, furniture] : PlaceNamed(code).furniture) ids.push_back(id);
    return ids;
}

// Applies a change to a furniture of the place, stores it and tells everyone there. A removal ends
// the method early, with destroy taking precedence over moveOut, and the other fields of the
// change are then not looked at. Returns false for an unknown id or when the store refuses.
bool Stage::ChangeFurniture(const std::string& code, EOOBJECTID id, const FurnitureChange& change)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Place& place = PlaceNamed(code);
    const auto it = place.furniture.find(id);
    if (it == place.furniture.end()) return false;
    Furniture& f = *it->second;
    // A copy, not a reference, as the entry is erased further down.
    const std::int64_t row = place.furnitureRows[id];
    if (change.destroy || change.moveOut) {
        // The store is asked before anything is sent or erased, so a refused removal leaves the
        // furniture standing for everyone.
        if (change.destroy ? !DestroyFurniture(m_state, row) : !MoveFurnitureOut(m_state, row)) return false;
        CSSPacket message(CSSPacket::modeStore);
        message << static_cast<BYTE>(change.destroy ? CEOClientBase::opDestroy : CEOClientBase::opMoveOut) << id;
        SendToPlace(place, message, true, SSMACHINEID::None);
        place.furniture.erase(it);
        place.furnitureRows.erase(id);
        return true;
    }
    const ClassTable& table = f.Table();
    // Finds the wire index by the address of the shared name entry, not by comparing text, so
    // callers pass the address of the nm entry itself. Gives -1 when the class has no such member.
    auto index = [&](const char** name) {
        for (int i = 0; i < table.WireCount(); ++i)
            if (table.Wire(i).name == name) return i;
        return -1;
    };
    std::vector<int> members;
    if (change.type2) {
        f.m_type2.value = *change.type2;
        members.push_back(index(&nm::type2));
    }
    if (change.position) {
        f.m_position.value = *change.position;
        members.push_back(index(&nm::position_position));
    }
    if (change.az) {
        f.m_az.value = *change.az;
        members.push_back(index(&nm::az));
    }
    if (change.appearance) {
        f.m_appearance.value = *change.appearance;
        members.push_back(index(&nm::appearance));
    }
    if (change.contained) {
        f.m_contained.value = *change.contained;
        members.push_back(index(&nm::contained));
    }
    if (change.owner || change.durability) {
        if (change.owner) {
            f.m_ownerUser.value = CString(*change.owner);
            members.push_back(index(&nm::ownerUser));
        }
        if (change.durability) {
            f.m_durability.value = *change.durability;
            members.push_back(index(&nm::durability));
        }
        // Owner and durability are written together by a call of their own; when only one was
        // changed, the other goes along with its present value.
        if (!StoreFurnitureHolder(m_state, row, f.m_ownerUser.value.c_str(), f.m_durability.value)) return false;
    }
    // A change that names nothing succeeds without a store write or a message.
    if (members.empty()) return true;
    // Carries the full present arrangement, not just the changed members, because StoreFurniture
    // takes a record and not a list of changes.
    FurnitureRecord stored;
    stored.id = row;
    stored.type2 = f.m_type2.value;
    stored.x = f.m_position.value.x;
    stored.y = f.m_position.value.y;
    stored.z = f.m_position.value.z;
    stored.az = f.m_az.value;
    stored.appearance = f.m_appearance.value;
    if (!StoreFurniture(m_state, stored)) return false;
    // The indexes were gathered in the order of the tests above, which need not be wire order.
    std::sort(members.begin(), members.end());
    SendToPlace(place, UpdateMessage(f, id, members), true, SSMACHINEID::None);
    return true;
}

// ---- the owner's hand on its furniture ----------------------------------------------

bool Stage::MoveOwnFurniture(SSMACHINEID connection, EOOBJECTID id, const C3DVector& position, float az)
{
    // Carried out of the block below, because ChangeFurniture takes m_lock itself: calling it with
    // the lock still held would block the thread on its own mutex.
    std::string place;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Player* player = Find(connection);
        if (!player) return false;
        const auto placeIt = m_places.find(player->place);
        if (placeIt == m_places.end()) return false;
        // Nothing is set down where its owner could not reach it again.
        const std::optional<PlaceSetting> setting = gameserver::PlaceOf(m_state, player->place);
        // A place without a stored setting has no known floor, so any position is accepted there.
        if (setting && !setting->Holds(position.x, position.y)) return false;
        // An id that is not standing in the place may be a furniture the user carries, which is
        // then set down instead of moved.
        const auto row = placeIt->second->furnitureRows.find(id);
        if (row == placeIt->second->furnitureRows.end())
            return SetDownCarriedFurnitureLocked(*player, *placeIt->second, id, position, az);
        if (!OwnFurnitureIn(m_state, player->account, player->place, row->second)) return false;
        place = player->place;
    }
    FurnitureChange change;
    change.position = position;
    change.az = az;
    // The lock was free for a moment, but ChangeFurniture looks the furniture up again and returns
    // false if it has gone meanwhile.
    return ChangeFurniture(place, id, change);
}

// A furniture the user carries, set down again: the store has it in the place, the
// owner's inventory loses it and everyone there (the owner too) gets it as a
// furniture of the place.
bool Stage::SetDownCarriedFurnitureLocked(Player& player, Place& place, EOOBJECTID id, const C3DVector& position,
                                          float az)
{
    const auto carried = player.items.find(id);
    // Both the id range and the object's type are tested before the base is subtracted: base + 42
    // gives row 42, while an item or the purse is turned away.
    const DWORD value = ObjectIdValue(id);
    if (carried == player.items.end() || value <= kFurnitureIdBase || !dynamic_cast<Furniture*>(carried->second.get()))
        return false;
    const std::int64_t row = static_cast<std::int64_t>(value - kFurnitureIdBase);
    // The store decides whether this account may set the row down in this place; until it agrees
    // nothing in memory has changed.
    const std::optional<FurnitureRecord> stored =
        SetDownCarriedFurniture(m_state, player.account, player.place, row, position.x, position.y, position.z, az);
    if (!stored) return false;
    // The type was checked above, so the static_cast holds. Ownership passes to the new pointer
    // and the emptied entry is erased at once.
    std::unique_ptr<Furniture> object(static_cast<Furniture*>(carried->second.release()));
    player.items.erase(carried);
    player.priv->m_inventory.value.Remove(id);
    // The owner's client drops the object it held as its own before the same id is created again
    // below as a furniture of the place.
    CSSPacket gone(CSSPacket::modeStore);
    gone << static_cast<BYTE>(CEOClientBase::opMoveOut) << id;
    Send(player.connection, gone, true);
    SendPrivUpdate(player, {WireIndex(player.priv->Table(), "inventory")});
    object->m_type2.value = stored->type2;
    object->m_position.value = position;
    object->m_az.value = az;
    object->m_appearance.value = stored->appearance;
    object->m_URLLink.value = CString(stored->link);
    object->m_existIn.value = static_cast<EXISTIN>(stored->existIn);
    SendToPlace(place, CreateMessage(*object, m_serverId, CEOClient::collWorld, id), true, SSMACHINEID::None);
    place.furnitureRows[id] = row;
    place.furniture[id] = std::move(object);
    return true;
}

// The reverse of setting down: the furniture leaves the place for everyone, the owner included,
// and is then created again under the same id for the owner alone, as its own object.
bool Stage::TakeFurnitureIntoInventory(SSMACHINEID connection, EOOBJECTID id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Player* player = Find(connection);
    if (!player) return false;
    const auto placeIt = m_places.find(player->place);
    if (placeIt == m_places.end()) return false;
    Place& place = *placeIt->second;
    const auto it = place.furniture.find(id);
    const auto row = place.furnitureRows.find(id);
    // The order of the tests matters: MoveFurnitureOut changes the store, so it comes last and
    // runs only once the furniture is found and known to be the user's.
    if (it == place.furniture.end() || row == place.furnitureRows.end() ||
        !OwnFurnitureIn(m_state, player->account, player->place, row->second) ||
        !MoveFurnitureOut(m_state, row->second))
        return false;
    CSSPacket out(CSSPacket::modeStore);
    out << static_cast<BYTE>(CEOClientBase::opMoveOut) << id;
    SendToPlace(place, out, true, SSMACHINEID::None);
    // Moved out before the erase, which would otherwise free the furniture with its entry.
    std::unique_ptr<Furniture> object = std::move(it->second);
    place.furniture.erase(it);
    place.furnitureRows.erase(row);
    object->m_existIn.value = EXISTIN_OWNER;
    Send(connection, CreateMessage(*object, connection, CEOClient::collWorld, id), true);
    player->items[id] = std::move(object);
    player->priv->m_inventory.value.Add(id);
    SendPrivUpdate(*player, {WireIndex(player->priv->Table(), "inventory")});
    return true;
}

// The room's owner re-dresses whatever stands in it, and the furniture's owner its own
// (as the priced re-dress allows); visitors only switch.
bool Stage::MayRedress(const Player& player, const Furniture& furniture)
{
    // Tested first, because an empty account would equal the empty owner name of a furniture that
    // belongs to nobody.
    if (player.account.empty()) return false;
    if (player.account == furniture.m_ownerUser.value.c_str()) return true;
    try {
        // Compares with the owner of the room the player stands in; if the store raises a
        // StateError over that place, the answer is no.
        return OwnerOfPlace(m_state, player.place) == player.account;
    } catch (const StateError&) {
        return false;
    }
}

// A furniture of the sender's place: its switch is kept and told to the others there,
// and so is its appearance when the sender may re-dress it; an update of anything else
// is dropped.
bool Stage::FurnitureFromClientLocked(const Player& player, EOOBJECTID id, CSSPacket& in, bool reliable)
{
    // The result goes back to FromClient, which counts a false as a dropped update. Only the
    // sender's present place is searched, so furniture elsewhere cannot be reached.
    const auto placeIt = m_places.find(player.place);
    if (placeIt == m_places.end()) return false;
    Place& place = *placeIt->second;
    const auto it = place.furniture.find(id);
    if (it == place.furniture.end()) return false;
    Furniture& f = *it->second;
    const std::optional<ClientFurnitureUpdate> update = ApplyClientFurnitureUpdate(f, in, MayRedress(player, f));
    if (!update) return false;
    // A refused re-dress: the sender is told what everybody else still sees.
    if (update->redressRefused)
        Send(player.connection, UpdateMessage(f, id, {WireIndex(f.Table(), "appearance")}), true);
    const std::vector<int>& applied = update->applied;
    // The message was understood but changed nothing, for example when a re-dress was refused; it
    // is handled, not dropped.
    if (applied.empty()) return true;
    FurnitureRecord stored;
    stored.id = place.furnitureRows[id];
    stored.type2 = f.m_type2.value;
    stored.x = f.m_position.value.x;
    stored.y = f.m_position.value.y;
    stored.z = f.m_position.value.z;
    stored.az = f.m_az.value;
    stored.appearance = f.m_appearance.value;
    if (!StoreFurniture(m_state, stored)) return false;
    // The sender is left out because it already has what it sent, and the relay is reliable only
    // if the sender's message was.
    SendToPlace(place, UpdateMessage(f, id, applied), reliable, player.connection);
    return true;
}

// Brings the clients of an account in line with the store after something there has changed:
// items, purse, level, flower counts and profile. It compares the store with what is held here and
// sends only the differences, so a needless call costs store reads but no messages.
void Stage::SyncInventory(const std::string& account)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& [connection, player] : m_players) {
        if (player->account != account) continue;
        const std::vector<CarriedItem> now = CarriedItemsOf(m_state, account);
        const std::set<std::int64_t> stored = StoredItemsOf(m_state, account);
        // Wire indexes of the changed private members. They are gathered to the end, so the owner
        // gets one update, after the messages for the objects its inventory names.
        std::vector<int> privMembers;
        // Items the store no longer gives the account go from the client.
        for (auto it = player->itemRows.begin(); it != player->itemRows.end();) {
            const std::int64_t row = it->second;
            if (std::any_of(now.begin(), now.end(), [row](const CarriedItem& c) { return c.id == row; })) {
                ++it;
                continue;
            }
            // Copied, because the iterator's entry is erased a few lines below while the id is
            // still in use.
            const EOOBJECTID id = it->first;
            Send(connection, DestroyMessage(id), true);
            player->priv->m_inventory.value.Remove(id);
            player->items.erase(id);
            player->itemTemplates.erase(id);
            it = player->itemRows.erase(it);
            // Assigned, not appended: up to the level check the inventory is the only member that
            // can change, so its index stands in the list once however many items come and go.
            privMembers = {WireIndex(player->priv->Table(), "inventory")};
        }
        for (const CarriedItem& item : now) {
            const EOOBJECTID id = MakeObjectId(kItemIdBase + static_cast<DWORD>(item.id));
            // An item put into a storage furniture keeps its object and its row here; only its id
            // leaves the inventory, and it is added again when the item comes back.
            const auto held = player->items.find(id);
            // Into a storage furniture and back.
            if (held != player->items.end() && stored.count(item.id) != 0 && player->priv->m_inventory.value.Remove(id))
                privMembers = {WireIndex(player->priv->Table(), "inventory")};
            if (held != player->items.end() && stored.count(item.id) == 0 &&
                !player->priv->m_inventory.value.Find(id)) {
                player->priv->m_inventory.value.Add(id);
                privMembers = {WireIndex(player->priv->Table(), "inventory")};
            }
            if (held != player->items.end()) {
                // A repaired item's durability.
                if (auto* r = dynamic_cast<CItemRecord*>(held->second.get())) {
                    // Converted to float before the comparison, so that a value equal on the wire
                    // is not sent again over lost precision.
                    const float d = static_cast<float>(DurabilityOf(m_state, item.id));
                    if (r->m_durability.value != d) {
                        r->m_durability.value = d;
                        Send(connection, UpdateMessage(*r, id, {WireIndex(r->Table(), "durability")}), true);
                    }
                }
                continue;
            }
            std::unique_ptr<CReplicatedObject> object = MakeItem(m_state, item, account);
            if (!object) continue;
            // A new item that already lies in a storage furniture is sent as an object but not
            // listed in the inventory.
            if (!stored.count(item.id)) player->priv->m_inventory.value.Add(id);
            player->itemRows[id] = item.id;
            player->itemTemplates[id] = item.templateId;
            Send(connection, CreateMessage(*object, connection, CEOClient::collWorld, id), true);
            player->items[id] = std::move(object);
            privMembers = {WireIndex(player->priv->Table(), "inventory")};
        }
        // The purse.
        const LONG money = static_cast<LONG>(std::min<std::int64_t>(MoneyOf(m_state, account), 0x7FFFFFFF));
        // Before the first money purseId is None, so nothing is found and a purse is made below if
        // there is anything to show.
        const auto purse = player->items.find(player->purseId);
        if (purse != player->items.end()) {
            auto* m = static_cast<Money*>(purse->second.get());
            // A purse that runs empty is not removed; its amount goes to 0 and the same object is
            // used again when money returns.
            if (m->m_amount.value != money) {
                m->m_amount.value = money;
                Send(connection, UpdateMessage(*m, player->purseId, {WireIndex(m->Table(), "amount")}), true);
            }
        } else if (money > 0) {
            auto m = std::make_unique<Money>();
            m->m_amount.value = money;
            m->m_ownerUser.value = CString(account);
            const EOOBJECTID id = MakeObjectId(m_nextId++);
            player->priv->m_inventory.value.Add(id);
            Send(connection, CreateMessage(*m, connection, CEOClient::collWorld, id), true);
            player->items[id] = std::move(m);
            player->purseId = id;
            privMembers = {WireIndex(player->priv->Table(), "inventory")};
        }
        const LONG level = LevelOf(m_state, account);
        if (player->priv->m_level.value != level) {
            player->priv->m_level.value = level;
            privMembers.push_back(WireIndex(player->priv->Table(), "level"));
        }
        // The four flower counts.
        const std::vector<LONG> flowers = AvatarOf(m_state, account).value_or(AvatarRecord{}).flowers;
        PlayerPrivData& priv = *player->priv;
        const std::pair<LONG*, const char*> held[] = {{&priv.m_noofAffordableFlower0s.value, "noofAffordableFlower0s"},
                                                      {&priv.m_noofAffordableFlower1s.value, "noofAffordableFlower1s"},
                                                      {&priv.m_noofAffordableFlower2s.value, "noofAffordableFlower2s"},
                                                      {&priv.m_noofAffordableFlower3s.value, "noofAffordableFlower3s"}};
        for (size_t i = 0; i < 4; ++i) {
            // A missing entry counts as 0: a stored list of {3, 1} gives the counts 3, 1, 0 and 0.
            const LONG count = i < flowers.size() ? flowers[i] : 0;
            if (*held[i].first == count) continue;
            *held[i].first = count;
            privMembers.push_back(WireIndex(priv.Table(), held[i].second));
        }
        const std::vector<int> points = ProfileIntoPriv(m_state, account, priv);
        privMembers.insert(privMembers.end(), points.begin(), points.end());
        if (!privMembers.empty()) SendPrivUpdate(*player, privMembers);
    }
}

// ---- trades ----

struct Stage::Deal {
    EOOBJECTID id = EOOBJECTID::None;
    // The index is the side used all through the deal: shown, moneyId and money follow it, and 1 -
    // side is the other dealer.
    SSMACHINEID dealers[2] = {SSMACHINEID::None, SSMACHINEID::None};
    DealSession session;
    // Per side: its offered items as shown to the other dealer, and its gold object.
    std::vector<EOOBJECTID> shown[2];
    // None until that side first offers gold; afterwards it stays the same until the deal is
    // hidden.
    EOOBJECTID moneyId[2] = {EOOBJECTID::None, EOOBJECTID::None};
    std::unique_ptr<Money> money[2];
};

// None both for an unknown connection and for a player who has no purse yet.
EOOBJECTID Stage::PurseOf(SSMACHINEID connection) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_players.find(connection);
    return it == m_players.end() ? EOOBJECTID::None : it->second->purseId;
}

// Takes the whole state of a trade each time and works out what to send by comparing it with what
// was shown last. Objects go out before the session that names them. The first call for a deal
// creates it, later ones update it.
void Stage::ShowDeal(const DealView& view)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Deals are keyed by the first dealer, so each view of one trade must name the same connection
    // as dealer1. The two dealers are kept from the first view.
    auto& slot = m_deals[view.dealer1];
    // Noted before the slot is filled, since the choice between create and update at the end
    // depends on it.
    const bool fresh = !slot;
    if (fresh) {
        slot = std::make_unique<Deal>();
        slot->id = MakeObjectId(m_nextId++);
        slot->dealers[0] = view.dealer1;
        slot->dealers[1] = view.dealer2;
    }
    Deal& deal = *slot;
    const std::vector<std::int64_t>* rows[2] = {&view.items1, &view.items2};
    const std::int64_t gold[2] = {view.money1, view.money2};
    EOOBJECTIDSET lists[2];
    for (int side = 0; side < 2; ++side) {
        const SSMACHINEID owner = deal.dealers[side], other = deal.dealers[1 - side];
        Player* p = Find(owner);
        std::vector<EOOBJECTID> now;
        for (std::int64_t row : *rows[side]) {
            const EOOBJECTID id = MakeObjectId(kItemIdBase + static_cast<DWORD>(row));
            lists[side].Add(id);
            now.push_back(id);
        }
        // The other dealer is sent the newly offered items and loses the withdrawn ones.
        for (EOOBJECTID id : deal.shown[side])
            if (std::find(now.begin(), now.end(), id) == now.end()) Send(other, DestroyMessage(id), true);
        // Only items new to the offer are sent. The object comes from the owner's items under the
        // id its own client uses; one not held there stays in the list but is not created for the
        // other dealer.
        for (EOOBJECTID id : now) {
            if (std::find(deal.shown[side].begin(), deal.shown[side].end(), id) != deal.shown[side].end()) continue;
            if (!p) continue;
            const auto item = p->items.find(id);
            if (item != p->items.end())
                Send(other, CreateMessage(*item->second, owner, CEOClient::collWorld, id), true);
        }
        deal.shown[side] = now;
        // The gold offer: one money object both dealers see.
        if (gold[side] > 0 && !deal.money[side]) {
            deal.money[side] = std::make_unique<Money>();
            deal.money[side]->m_amount.value = static_cast<LONG>(std::min<std::int64_t>(gold[side], 0x7FFFFFFF));
            deal.moneyId[side] = MakeObjectId(m_nextId++);
            for (SSMACHINEID to : deal.dealers)
                Send(to, CreateMessage(*deal.money[side], owner, CEOClient::collWorld, deal.moneyId[side]), true);
        } else if (deal.money[side]) {
            // Gold withdrawn from the offer leaves the object in place with amount 0, and a
            // negative sum is shown as 0 too. The upper cap is the one used for purses.
            const LONG amount = static_cast<LONG>(std::clamp<std::int64_t>(gold[side], 0, 0x7FFFFFFF));
            if (deal.money[side]->m_amount.value != amount) {
                deal.money[side]->m_amount.value = amount;
                for (SSMACHINEID to : deal.dealers)
                    Send(to,
                         UpdateMessage(*deal.money[side], deal.moneyId[side],
                                       {WireIndex(deal.money[side]->Table(), "amount")}),
                         true);
            }
        }
    }
    DealSession& s = deal.session;
    s.m_ssmDealer1.value = deal.dealers[0];
    s.m_ssmDealer2.value = deal.dealers[1];
    const Player* p1 = Find(deal.dealers[0]);
    const Player* p2 = Find(deal.dealers[1]);
    // A dealer who is no longer on stage is shown as None.
    s.m_dealer1.value = p1 ? p1->castId : EOOBJECTID::None;
    s.m_dealer2.value = p2 ? p2->castId : EOOBJECTID::None;
    s.m_itemList1.value = lists[0];
    s.m_itemList2.value = lists[1];
    s.m_eoUser1ExtraMoney.value = deal.moneyId[0];
    s.m_eoUser2ExtraMoney.value = deal.moneyId[1];
    s.m_confirmed1.value = view.confirmed1;
    s.m_confirmed2.value = view.confirmed2;
    // Every member goes out with each update, so nothing has to be compared; with 12 members the
    // list would be 0 to 11.
    std::vector<int> all;
    for (int i = 0; i < s.Table().WireCount(); ++i) all.push_back(i);
    for (SSMACHINEID to : deal.dealers)
        Send(to, fresh ? CreateMessage(s, m_serverId, CEOClient::collDeals, deal.id) : UpdateMessage(s, deal.id, all),
             true);
}

// Ends the deal that the connection takes part in, on either side, and undoes what ShowDeal sent.
// Without such a deal nothing happens.
void Stage::HideDeal(SSMACHINEID dealer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Searched one by one, because the key only gives the first dealer and the call may come from
    // the second.
    auto it = m_deals.begin();
    while (it != m_deals.end() && it->second->dealers[0] != dealer && it->second->dealers[1] != dealer) ++it;
    if (it == m_deals.end()) return;
    Deal& deal = *it->second;
    for (int side = 0; side < 2; ++side) {
        // Offered items were created for the other dealer only, so only that client destroys them
        // and the owner keeps its own.
        for (EOOBJECTID id : deal.shown[side]) Send(deal.dealers[1 - side], DestroyMessage(id), true);
        if (deal.money[side])
            for (SSMACHINEID to : deal.dealers) Send(to, DestroyMessage(deal.moneyId[side]), true);
    }
    for (SSMACHINEID to : deal.dealers) Send(to, DestroyMessage(deal.id), true);
    m_deals.erase(it);
}

} // namespace gameserver
