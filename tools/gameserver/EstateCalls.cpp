/*
 * Answers a player's calls about rooms: buying, selling, borrowing, pricing, profiles, passwords,
 * removing visitors, room light and music, and furniture dressing. Each answer takes the caller's
 * user and place from EstateCaller, turns away callers it cannot accept, then works on the
 * server's stored state, mostly through Guard with a fallback answer for failure. Where a change
 * succeeds, the affected inventory, furniture or occupants are updated afterwards, so a refused
 * call sends nothing out.
 */
#include "gameserver/EstateCalls.h"

#include "CallHelpers.h"

#include "EstateState.h"
#include "FurnitureState.h"
#include "PlayerState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"

namespace gameserver {

namespace {

constexpr DWORD kEnvironmentChanged = 20033;
constexpr DWORD kPurged = 20037;

bool OwnsPlace(const EstateCaller& c)
{
    // The user must be tested for empty first: a failed lookup falls back to an empty owner, which
    // would otherwise equal an unnamed caller.
    return !c.who.user.empty() && !c.place.empty() &&
           Guard([&] { return OwnerOfPlace(c.who.server.State(), c.place); }, std::string()) == c.who.user;
}

} // namespace

void AnswerBuyPrivRoom(const EstateCaller& c, const std::string& building, LONG kind, DWORD& result, std::string& code)
{
    result = kEstateNoRoom;
    if (c.who.user.empty()) return;
    result = Guard([&] { return BuyRoom(c.who.server.State(), c.who.user, building, kind, code); }, kEstateNoRoom);
    // Only a completed purchase changes what the user holds, so the inventory is resent on
    // kEstateOk alone.
    if (result == kEstateOk) c.who.server.Places().SyncInventory(c.who.user);
}

DWORD AnswerSellPrivRoom(const EstateCaller& c, const std::string& code)
{
    if (c.who.user.empty()) return kEstateNotOwner;
    const DWORD result = Guard([&] { return SellRoom(c.who.server.State(), c.who.user, code); }, kEstateNotOwner);
    if (result == kEstateOk) c.who.server.Places().SyncInventory(c.who.user);
    return result;
}

void AnswerGetPortalPrice(const EstateCaller& c, const std::string& code, DWORD& result, int& price)
{
    // Stays 0 unless RoomPrice fills it in, so a failed lookup reports a price of 0 beside its
    // error result.
    std::int64_t p = 0;
    result = Guard([&] { return RoomPrice(c.who.server.State(), code, p); }, kEstateNoRoom);
    price = static_cast<int>(p);
}

void AnswerBorrowChattel(const EstateCaller& c, const std::string& building, LONG kind, DWORD& result,
                         std::string& code)
{
    // This one result covers both an unnamed caller and a kind other than kChattelKind; code is
    // left untouched in either case.
    result = kEstateUnknownKind;
    if (c.who.user.empty() || kind != kChattelKind) return;
    result = Guard([&] { return BorrowRoom(c.who.server.State(), c.who.user, building, code); }, kEstateNoRoom);
}

BYTE AnswerCheckPrivRoomPassword(const EstateCaller& c, const std::string& code, const std::string& password)
{
    // 2 is answered for a caller without a user and 3 when the check itself fails; other values
    // come straight from CheckRoomPassword.
    if (c.who.user.empty()) return 2;
    return Guard([&] { return CheckRoomPassword(c.who.server.State(), c.who.user, code, password); }, BYTE{3});
}

ProfileAnswer AnswerGetPrivRoomProfile(const EstateCaller& c, const std::string& code)
{
    ProfileAnswer a;
    if (c.who.user.empty()) return a;
    const std::optional<StoredProfile> p =
        Guard([&] { return RoomProfileOf(c.who.server.State(), code); }, std::optional<StoredProfile>{});
    if (!p) return a;
    a.result = kEstateOk;
    a.name = p->name;
    a.title = p->title;
    a.owner = p->owner;
    a.introduction = p->introduction;
    a.limit = p->limit;
    a.kind = p->kind;
    // Only the owner is told the password.
    if (p->owner == c.who.user) a.password = p->password;
    for (const GameServer::PersonInPlace& person : c.who.server.PeopleIn(code)) {
        const std::optional<AvatarRecord> avatar =
            Guard([&] { return AvatarOf(c.who.server.State(), person.user); }, std::optional<AvatarRecord>{});
        a.names.push_back(person.user);
        // Pushed once per person, like names, so the same index in both lists means the same
        // occupant. A missing avatar or empty nickname falls back to the user name to keep them
        // aligned.
        a.nicknames.push_back(avatar && !avatar->nickName.empty() ? avatar->nickName : person.user);
    }
    return a;
}

DWORD AnswerSetPrivRoomProfile(const EstateCaller& c, const std::string& name, const std::string& introduction,
                               int limit, int kind, const std::string& password)
{
    if (c.who.user.empty() || c.place.empty()) return kEstateNotOwner;
    StoredProfile p;
    p.name = name;
    p.introduction = introduction;
    p.limit = limit;
    p.kind = kind;
    p.password = password;
    // A false return and a failed store both become kEstateNotOwner, so the caller cannot tell
    // them apart.
    return Guard([&] { return StoreRoomProfile(c.who.server.State(), c.who.user, c.place, p); }, false)
               ? kEstateOk
               : kEstateNotOwner;
}

bool AnswerPurgePlayer(const EstateCaller& c, SSMACHINEID visitor)
{
    // Owners cannot remove themselves, and the visitor must be found in the caller's own place
    // before anything is sent.
    if (!OwnsPlace(c) || visitor == c.who.id) return false;
    for (const GameServer::PersonInPlace& person : c.who.server.PeopleIn(c.place))
        if (person.id == visitor) {
            c.who.server.SendTo(visitor, ServerCall{kPurged, {}});
            return true;
        }
    return false;
}

bool AnswerSetPortalEnvironment(const EstateCaller& c, LONG light, LONG saturation, DWORD tint, LONG special,
                                DWORD music)
{
    if (!OwnsPlace(c)) return false;
    StoredEnvironment e;
    e.light = light;
    e.saturation = saturation;
    // Keeps the low 24 bits: 0xFF336699 is stored as 0x336699.
    e.tint = tint & 0xffffff;
    e.special = special;
    e.music = music;
    try {
        StoreEnvironment(c.who.server.State(), c.place, e);
    } catch (const StateError&) {
        return false;
    }
    // The notice carries no values, so it goes out only after the store has succeeded; the caller
    // is skipped.
    for (const GameServer::PersonInPlace& person : c.who.server.PeopleIn(c.place))
        if (person.id != c.who.id) c.who.server.SendTo(person.id, ServerCall{kEnvironmentChanged, {}});
    return true;
}

int AnswerInteriorTotalPrice(const EstateCaller& c, const CInteriorOrder& order)
{
    if (c.who.user.empty() || c.place.empty()) return 0;
    const size_t n = order.interiorIds.size();
    // The three lists are parallel, with index i describing one piece, so unequal lengths refuse
    // the whole order.
    if (order.partIndexes.size() != n || order.newItems.size() != n) return 0;
    std::vector<InteriorOrderEntry> entries;
    for (size_t i = 0; i < n; ++i) {
        const DWORD id = order.interiorIds[i];
        // Both bounds are excluded, so the record number is at least 1: kFurnitureObjectIdBase + 7
        // becomes 7. One bad id rejects the order before anything is bought.
        if (id <= kFurnitureObjectIdBase || id >= kItemObjectIdBase) return 0;
        entries.push_back({static_cast<std::int64_t>(id - kFurnitureObjectIdBase),
                           static_cast<LONG>(order.partIndexes[i]), static_cast<LONG>(order.newItems[i])});
    }
    std::vector<FurnitureRecord> changed;
    const int total =
        Guard([&] { return BuyInterior(c.who.server.State(), c.who.user, c.place, entries, changed); }, 0);
    // A total of 0 doubles as the failure answer, so no furniture change or inventory is sent for
    // it.
    if (total == 0) return 0;
    // Everybody in the room sees the furniture re-dressed; the buyer its gold.
    for (const FurnitureRecord& f : changed) {
        FurnitureChange change;
        change.appearance = f.appearance;
        change.type2 = f.type2;
        c.who.server.Places().ChangeFurniture(c.place, MakeObjectId(kFurnitureObjectIdBase + static_cast<DWORD>(f.id)),
                                              change);
    }
    c.who.server.Places().SyncInventory(c.who.user);
    return total;
}

} // namespace gameserver
