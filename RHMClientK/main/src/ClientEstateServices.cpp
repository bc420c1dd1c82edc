/*
 * Carries the estate and room questions to the server through CRHMClient. Each method converts its
 * strings and lists to the client's types, makes the call inside CRHMClient::Guarded and copies
 * the answers back. A true return means only that the call came back as RPC_OK; the server's own
 * verdict, where there is one, is in the result or ok argument, so callers have to look at both.
 * The object keeps no answers between calls.
 */
#include "ClientEstateServices.h"

#include "core/RHMClient.h"

namespace {
// Passed for both leading machine arguments of every call here.
constexpr SSMACHINEID kNoMachine = SSMACHINEID::None;

std::vector<std::string> Texts(const CStringVector& list)
{
    std::vector<std::string> out;
    for (const CString& s : list) out.push_back(s.str());
    return out;
}
} // namespace

bool CClientEstateServices::GetPortalPrice(const std::string& roomCode, DWORD& result, int& price)
{
    return CRHMClient::Guarded([&] {
               return m_client.GetPortalPrice(kNoMachine, kNoMachine, CString(roomCode), result, price);
           }) == RPC_OK;
}

bool CClientEstateServices::SellPrivRoom(const std::string& roomCode, DWORD& result)
{
    return CRHMClient::Guarded(
               [&] { return m_client.SellPrivRoom(kNoMachine, kNoMachine, CString(roomCode), result); }) == RPC_OK;
}

bool CClientEstateServices::BuyPrivRoom(const std::string& building, LONG kind, DWORD& result, std::string& newRoom)
{
    CFLString<10> code;
    const RPCRESULT r = CRHMClient::Guarded(
        [&] { return m_client.BuyPrivRoom(kNoMachine, kNoMachine, CString(building), kind, result, code); });
    // Copied whatever the call returned, so newRoom loses its earlier value even when the method
    // returns false.
    newRoom = code.c_str();
    return r == RPC_OK;
}

bool CClientEstateServices::BorrowChattel(const std::string& building, LONG kind, DWORD& result, std::string& newRoom)
{
    CFLString<10> code;
    const RPCRESULT r = CRHMClient::Guarded(
        [&] { return m_client.BorrowChattel(kNoMachine, kNoMachine, CString(building), kind, result, code); });
    // As in BuyPrivRoom, newRoom is overwritten on failure too; test the return value before using
    // it.
    newRoom = code.c_str();
    return r == RPC_OK;
}

bool CClientEstateServices::CheckPrivRoomPassword(const std::string& roomCode, const std::string& password, int& result)
{
    // Starts at 0xff, so if the call leaves it unset, result becomes 255 rather than 0.
    BYTE answer = 0xff;
    const RPCRESULT r = CRHMClient::Guarded([&] {
        return m_client.CheckPrivRoomPassword(kNoMachine, kNoMachine, CString(roomCode), CString(password), answer);
    });
    result = answer;
    return r == RPC_OK;
}

bool CClientEstateServices::GetPrivRoomProfile(const std::string& roomCode, DWORD& result, RoomProfile& profile)
{
    CString name, title, owner, introduction, password;
    int limit = 0, kind = 0;
    CStringVector names, nicknames;
    const RPCRESULT r = CRHMClient::Guarded([&] {
        return m_client.GetPrivRoomProfile(kNoMachine, kNoMachine, CString(roomCode), result, name, title, owner,
                                           introduction, limit, kind, password, names, nicknames);
    });
    // The answers are gathered in locals first, so a failed call leaves the caller's profile as it
    // was. The result argument is outside this protection, since it is handed to the call
    // directly.
    if (r != RPC_OK) return false;
    profile.name = name.str();
    profile.title = title.str();
    profile.owner = owner.str();
    profile.introduction = introduction.str();
    profile.limit = limit;
    profile.kind = kind;
    profile.password = password.str();
    profile.visitorNames = Texts(names);
    profile.visitorNicknames = Texts(nicknames);
    return true;
}

// Sends name, introduction, limit, kind and password only; changes to the title, the owner or the
// visitor lists in the profile do not reach the server.
bool CClientEstateServices::SetPrivRoomProfile(const RoomProfile& p, DWORD& result)
{
    return CRHMClient::Guarded([&] {
               return m_client.SetPrivRoomProfile(kNoMachine, kNoMachine, CString(p.name), CString(p.introduction),
                                                  p.limit, p.kind, CString(p.password), result);
           }) == RPC_OK;
}

bool CClientEstateServices::PurgePlayer(DWORD machineId, bool& ok)
{
    return CRHMClient::Guarded([&] {
               return m_client.PurgePlayer(kNoMachine, kNoMachine, static_cast<SSMACHINEID>(machineId), ok);
           }) == RPC_OK;
}

bool CClientEstateServices::GetPortalEnvironment(PlaceEnvironment& e)
{
    // The call yields a room type and a weather value that PlaceEnvironment is not given; both are
    // dropped here.
    DWORD roomType = 0;
    CFLString<300> place;
    int weather = 0;
    const RPCRESULT r = CRHMClient::Guarded([&] {
        // These fields of e are handed straight to the call, unlike the profile above, so after a
        // false return do not count on e still holding its old values.
        return m_client.GetPortalEnvironment(kNoMachine, kNoMachine, e.ok, roomType, place, e.light, e.saturation,
                                             e.tint, e.special, e.music, weather);
    });
    e.placeCode = place.c_str();
    return r == RPC_OK;
}

bool CClientEstateServices::SetPortalEnvironment(const PlaceEnvironment& e, bool& ok)
{
    return CRHMClient::Guarded([&] {
               return m_client.SetPortalEnvironment(kNoMachine, kNoMachine, CString(e.placeCode), e.light, e.saturation,
                                                    e.tint, e.special, e.music, ok);
           }) == RPC_OK;
}

bool CClientEstateServices::GetInteriorTotalPrice(const std::vector<InteriorChange>& changes, int& total)
{
    // The order is three parallel lists in which one index describes one change. Changes (object
    // 5, part 1, texture 30) and (object 5, part 2, texture 31) become ids 5, 5, parts 1, 2 and
    // items 30, 31, so the three must grow together.
    CInteriorOrder order;
    for (const InteriorChange& c : changes) {
        order.interiorIds.push_back(static_cast<UINT>(c.object));
        order.partIndexes.push_back(static_cast<UINT>(c.part));
        order.newItems.push_back(static_cast<UINT>(c.texture));
    }
    // Cleared before the call so that no price from an earlier question remains if this one fails.
    total = 0;
    return CRHMClient::Guarded([&] { return m_client.GetInteriorTotalPrice(kNoMachine, kNoMachine, order, total); }) ==
           RPC_OK;
}
