#include "gameserver/GameServer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "DealState.h"
#include "EstateState.h"
#include "FishingState.h"
#include "GameState.h"
#include "HandPhoneState.h"
#include "InventoryState.h"
#include "OptionState.h"
#include "PlayerState.h"
#include "TravelState.h"
#include "WorldState.h"
#include "gameserver/EstateCalls.h"
#include "gameserver/FishingCalls.h"
#include "gameserver/HandPhoneDesk.h"
#include "gameserver/HobbyCalls.h"
#include "gameserver/InventoryCalls.h"
#include "gameserver/LogonThrottle.h"
#include "gameserver/Outbox.h"
#include "gameserver/ScriptedChanges.h"
#include "gameserver/ShopCalls.h"
#include "gameserver/SocialCalls.h"
#include "gameserver/Stage.h"
#include "gameserver/StorageCalls.h"
#include "gameserver/TradeCalls.h"
#include "radedoziraze/KWException.h"
#include "radedoziraze/KWSocket.h"
#include "rpc/Records.h"
#include "rpc/ServerMirror.h"
#include "scriptserver/ScriptServer.h"

#include "platform/AppFolders.h"
#include "platform/PrivateFiles.h"

namespace gameserver {

namespace {
constexpr DWORD kNetTime = 5000;
constexpr DWORD kLogonOk = 0, kNoUser = 1, kWrongPassword = 2, kBusy = 8, kExpelled = 11;
constexpr DWORD kStateFailure = 2;
constexpr BYTE kWarpNotHere = 5;
constexpr DWORD kPortalLoaded = 20031;
constexpr DWORD kPrivilegeAnswered = 2;
constexpr DWORD kDisconnected = 20039;
constexpr DWORD kReasonSameId = 1;

std::string Text(const char* field, size_t max)
{
    size_t n = 0;
    while (n < max && field[n]) ++n;
    return std::string(field, n);
}
} // namespace

// One client connection: the server's side of the game's calls for it.
class Session : public CRHMRpcServerMirror {
public:
    Session(GameServer& server, SOCKET s, SSMACHINEID id, std::string address)
        : m_server(server), m_closer{s}, m_conn(s), m_outbox(std::make_unique<Outbox>(s)), m_id(id),
          m_address(std::move(address)), m_accepted(std::chrono::steady_clock::now())
    {
        // Every send goes through the outbox: a client that does not read holds up
        // no one who sends to it.
        m_conn.SetSender([this](const void* bytes, size_t n) { return m_outbox->Queue(bytes, n); });
    }

    void Run();
    void Shutdown() { platform::SockShutdown(m_conn.Socket()); }
    // Tells the client why and closes the connection.
    void Expel(DWORD reason)
    {
        SendCall(ServerCall{kDisconnected, ToBytes(scriptserver::Pack(reason))});
        m_outbox->CloseAfterSending();
    }
    bool SendCall(const ServerCall& call) { return SendCall(call.id, call.args); }
    bool SendCall(DWORD id, const std::vector<BYTE>& args)
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        return m_conn.SendRequest(id, m_nextSerial++, args.data(), args.size());
    }
    bool LoggedOn() const { return m_loggedOn.load(); }
    const std::string& Address() const { return m_address; }
    // Accepted before the moment and never logged on since.
    bool IdleSince(std::chrono::steady_clock::time_point moment) const
    {
        return !m_everLoggedOn.load() && m_accepted < moment;
    }
    // Never logged on and not yet told to give way: its seat may go to a newcomer.
    bool Waiting() const { return !m_everLoggedOn.load() && !m_givingWay.load(); }
    bool GivingWay() const { return m_givingWay.load(); }
    std::chrono::steady_clock::time_point Accepted() const { return m_accepted; }
    // Leaves its seat to a newcomer: the connection closes and its thread ends soon.
    void GiveWay()
    {
        m_givingWay.store(true);
        Shutdown();
    }
    SSMACHINEID Id() const { return m_id; }
    const std::string& User() const { return m_user; }

    // Waits for the throttle's turn of a log-on of the account (empty: an id nobody
    // has) from this session's address; false when the client went or the server
    // stops first.
    bool WaitForLogonTurn(const std::string& account);
    // ---- the calls the server answers itself ----------------------------------
    void Logon(SSMACHINEID, const LOGONRECORD& in, LOGONRECORD& out, DWORD& result) override;
    void QueryWarpDestination(SSMACHINEID, const CString& destination, const DWORD&, DWORD& state, CString& address,
                              UINT& port) override;
    void LeaveCurrentPortal(SSMACHINEID, bool& ok) override
    {
        m_replication = false;
        m_server.m_stage->Leave(m_id);
        ok = true;
    }
    void WarpIntoPrivRoom(SSMACHINEID, const CString&, const CString& d, const CString&, const int&, BYTE& r) override
    {
        r = Warp(d, true);
    }
    void WarpIntoOutside(SSMACHINEID, const CString&, const CString& d, const int&, BYTE& r) override
    {
        r = Warp(d, false);
    }
    void WarpIntoShop(SSMACHINEID, const CString&, const CString& d, const int&, BYTE& r) override
    {
        r = Warp(d, true);
    }
    void WarpIntoVesto(SSMACHINEID, const CString& d, BYTE& r) override { r = Warp(d, true); }
    void WarpIntoChattel(SSMACHINEID, const CString& d, const CString&, BYTE& r) override { r = Warp(d, true); }
    // Every user is answered (2); the account's outdoor-placement flag goes with it.
    void GetPlayerPrivilege(SSMACHINEID, const CString& user, DWORD& result, bool& placeAnywhere) override
    {
        result = kPrivilegeAnswered;
        placeAnywhere = false;
        for (const Account& a : m_server.m_options.accounts)
            if (a.id == user.str()) placeAnywhere = a.placeOutdoors;
    }
    // Objects put down and taken back: only the logged-on user's own items (InventoryCalls.cpp).
    void PlaceObject(SSMACHINEID, const EOOBJECTID& item, const C3DVector& position, const float& angle,
                     DWORD& result) override
    {
        result = AnswerPlaceObject(LoggedOnCaller(), m_place, item, position, angle);
    }
    void MoveItemIntoInventory(SSMACHINEID, const EOOBJECTID& item, const CString& user, DWORD& result) override
    {
        result = AnswerMoveItemIntoInventory(LoggedOnCaller(), item, user.str());
    }
    // ---- fishing: the place's answer to a cast; a kept fish joins the inventory (FishingCalls.cpp) ----
    void CastFishingRod(SSMACHINEID, const C3DVector& cell, const short& bait, const short& lastFish, DWORD& result,
                        short& sizeClass, short& fish, float& length, short& strength, short& castTime, short& biteTime,
                        short& kind, short& extra) override
    {
        AnswerCastFishingRod(LoggedOnCaller(), m_place, cell, bait, lastFish, result, sizeClass, fish, length, strength,
                             castTime, biteTime, kind, extra);
    }
    void PutCaughtFishIntoInventory(SSMACHINEID, const int& fish, const float& length, const LONG& grade, DWORD& result,
                                    int& amount, float& rate) override
    {
        AnswerPutCaughtFish(LoggedOnCaller(), fish, length, grade, result, amount, rate);
    }
    // Skills cost their uses (SocialCalls.cpp); the fishing notice costs nothing. The
    // wait for a bite (no skill bits) hears the place's fishing result flags, when it has any.
    void UseSkill(SSMACHINEID, const SSMACHINEID& target, const DWORD& skill, int& amount, DWORD& result) override
    {
        AnswerUseSkill(LoggedOnCaller(), target, skill, amount, result);
        if (skill == 0) {
            NoteFishingCall(m_user, "uses a skill");
            m_afterReplyActions.push_back([this] { AnswerFishingWait(LoggedOnCaller(), m_place); });
        }
    }
    // ---- profiles, parties, place names and jail requests (SocialCalls.cpp) ----
    void GetPlayerProfile(SSMACHINEID, const CString& user, DWORD& result, LONG& level, float& ratio, CString& role,
                          LONG& like, LONG& beauty, LONG& cute, LONG& fun, LONG& lover, LONG& friends, CString& mate,
                          CString& houses) override
    {
        LONG flowers[4] = {};
        AnswerGetPlayerProfile(LoggedOnCaller(), user.str(), result, level, ratio, role, flowers, lover, friends, mate,
                               houses);
        like = flowers[0];
        beauty = flowers[1];
        cute = flowers[2];
        fun = flowers[3];
    }
    void SetLocalPlayerRole(SSMACHINEID, const CString& role) override
    {
        AnswerSetLocalPlayerRole(LoggedOnCaller(), role.str());
    }
    void PT_MakeParty(SSMACHINEID, const CString& invitee) override
    {
        AnswerMakeParty(LoggedOnCaller(), invitee.str());
    }
    void PT_ReceiveParty(SSMACHINEID, const CString& inviter, const bool& accept) override
    {
        AnswerReceiveParty(LoggedOnCaller(), inviter.str(), accept);
    }
    void PT_GetPartyInfo(SSMACHINEID, std::vector<CPartyMember>& members) override
    {
        AnswerGetPartyInfo(LoggedOnCaller(), members);
    }
    void PT_SetPartyInfo(SSMACHINEID, const CString& name, const int& mode) override
    {
        AnswerSetPartyInfo(LoggedOnCaller(), name.str(), mode);
    }
    void GetBuildingFullName(SSMACHINEID, const CString& place, DWORD& result, CString& name) override
    {
        AnswerGetBuildingFullName(LoggedOnCaller(), place.str(), result, name);
    }
    void SendPlayerToJail(SSMACHINEID, const CString& target, const CString& room, const C3DVector&, const LONG&,
                          const LONG& hours, LONG& result) override
    {
        result = AnswerSendPlayerToJail(LoggedOnCaller(), target.str(), room.str(), hours);
    }
    void AnswerGoToJail(SSMACHINEID, const CString&, const CString&, const CString&, const CString&, const int& request,
                        const bool& accept) override
    {
        AnswerGoToJailAnswer(LoggedOnCaller(), request, accept);
    }
    void PrepareToFish(SSMACHINEID) override { NoteFishingCall(m_user, "prepares to fish"); }
    // ---- the sale of a catch, the rankings and the fishing mode (FishingCalls.cpp) ----
    void SellCaughtFish(SSMACHINEID, const int& fish, const float& length, const LONG& rate, DWORD& result, int& earned,
                        int& amount, float& share) override
    {
        AnswerSellCaughtFish(LoggedOnCaller(), fish, length, rate, result, earned, amount, share);
    }
    void GetCaughtLongFishesRecord(SSMACHINEID, const CString&, DWORD& result,
                                   std::vector<CFishCatch>& records) override
    {
        AnswerFishRanking(LoggedOnCaller(), FishRankingKind::longest, result, records);
    }
    void GetCaughtExpensiveFishesRecord(SSMACHINEID, const CString&, DWORD& result,
                                        std::vector<CFishCatch>& records) override
    {
        AnswerFishRanking(LoggedOnCaller(), FishRankingKind::dearest, result, records);
    }
    void GetCaughtNoofFishesRecord(SSMACHINEID, const CString&, DWORD& result,
                                   std::vector<CFishCatch>& records) override
    {
        AnswerFishRanking(LoggedOnCaller(), FishRankingKind::mostFishes, result, records);
    }
    void SetFishingMode(SSMACHINEID, const bool& on) override { AnswerSetFishingMode(LoggedOnCaller(), on); }
    // ---- flowers to vases and avatars, tarot readings relayed (HobbyCalls.cpp) ----
    void MoveFlowerToVase(SSMACHINEID, const LONG& kind, const EOOBJECTID& vase, DWORD& result) override
    {
        result = AnswerMoveFlowerToVase(LoggedOnCaller(), kind, vase);
    }
    void SendFlowerToTarget(SSMACHINEID, const CString& target, const LONG& kind, const CString&, int& first,
                            DWORD& result) override
    {
        first = 0;
        result = AnswerSendFlowerToTarget(LoggedOnCaller(), target.str(), kind);
    }
    void SendTaroCardToTarget(SSMACHINEID, const SSMACHINEID& target, const int& card, const bool& reversed,
                              const int& kind, const CString& text) override
    {
        RelayTaroCard(LoggedOnCaller(), target, card, reversed, kind, text.str());
    }
    void SendOKSignalToOrigin(SSMACHINEID, const SSMACHINEID& origin) override
    {
        RelayTaroReceipt(LoggedOnCaller(), origin);
    }
    // The connection and its account while it is logged on (no user before or after).
    InventoryCaller LoggedOnCaller()
    {
        return InventoryCaller{m_server, m_id, m_loggedOn.load() ? m_user : std::string()};
    }
    void MoveItemIntoContainer(SSMACHINEID, const EOOBJECTID& item, const EOOBJECTID& container, DWORD& result) override
    {
        result = AnswerMoveItemIntoContainer(LoggedOnCaller(), item, container);
    }
    // ---- the user's offer in a trade: only its own items (TradeCalls.cpp) ------------
    void AddItemToDealSession(SSMACHINEID, const EOOBJECTID& item, const LONG& count, int& result) override
    {
        result = m_loggedOn.load() ? AnswerAddToDeal(Caller(), item, count) : static_cast<int>(kItemMoveRefused);
    }
    void RemoveItemFromDealSession(SSMACHINEID, const EOOBJECTID& item) override
    {
        if (m_loggedOn.load()) AnswerRemoveFromDeal(Caller(), item);
    }
    // ---- the shop of the place the user is in: 2 with its goods, 0 without any (ShopCalls.cpp) ----
    void GetShopInfo(SSMACHINEID, DWORD& result, std::vector<CItemPriceRec>& items) override
    {
        AnswerGetShopInfo(LoggedOnCaller(), result, items);
    }
    // ---- the shop's sales (ShopCalls.cpp) ----
    void BuyItemFromServer(SSMACHINEID, const DWORD& templ, const int& count, EOOBJECTID& item, int& result) override
    {
        AnswerBuyItem(LoggedOnCaller(), templ, count, item, result);
    }
    void BuySetItemFromServer(SSMACHINEID, const DWORD& set, const int&, int& result) override
    {
        result = AnswerBuySet(LoggedOnCaller(), set);
    }
    void BuyFlower(SSMACHINEID, const LONG& flower, const int& count, const int&, DWORD& result) override
    {
        result = AnswerBuyFlower(LoggedOnCaller(), flower, count);
    }
    // ---- storage furniture (StorageCalls.cpp) ----
    void OpenContainerItem(SSMACHINEID, const EOOBJECTID& container, DWORD& result) override
    {
        result = AnswerOpenContainer(LoggedOnCaller(), container);
    }
    void CloseContainerItem(SSMACHINEID, const EOOBJECTID&, DWORD& result) override { result = 0; }
    // ---- trades between two logged-on users (TradeCalls.cpp) ----
    void RequestTradeToTarget(SSMACHINEID, const SSMACHINEID& target) override
    {
        if (m_loggedOn.load()) AnswerRequestTrade(Caller(), target);
    }
    void SendResponseToServer(SSMACHINEID, const SSMACHINEID& requester, const int& answer) override
    {
        if (m_loggedOn.load()) AnswerTradeResponse(Caller(), requester, answer);
    }
    void CommitTrade(SSMACHINEID) override
    {
        if (m_loggedOn.load()) AnswerCommitTrade(Caller());
    }
    void CancelTrade(SSMACHINEID, const SSMACHINEID&) override
    {
        if (m_loggedOn.load()) AnswerCancelTrade(Caller());
    }
    // ---- the inventory's actions (InventoryCalls.cpp) -----------------------------------
    InventoryCaller Caller() { return InventoryCaller{m_server, m_id, m_user}; }
    void SellItemToServer(SSMACHINEID, const EOOBJECTID& item, int& result) override
    {
        result = m_loggedOn.load() ? AnswerSellHeldOrStored(Caller(), item) : 0;
    }
    void GiveItem(SSMACHINEID, const SSMACHINEID& target, const EOOBJECTID& item, const LONG& amount,
                  int& result) override
    {
        result = m_loggedOn.load() ? AnswerGiveItem(Caller(), target, item, amount) : 0;
    }
    void GetPlayerLevel(SSMACHINEID, const CString& user, DWORD& result, LONG& level) override
    {
        AnswerGetPlayerLevel(Caller(), user.str(), result, level);
    }
    void UseTonicForLevelUp(SSMACHINEID, const EOOBJECTID& item, int& result) override
    {
        result = m_loggedOn.load() ? AnswerUseTonic(Caller(), item) : 0;
    }
    void UseFoodItem(SSMACHINEID, const EOOBJECTID& item, DWORD& result) override
    {
        result = m_loggedOn.load() ? AnswerUseFood(Caller(), item) : 11;
    }
    void UnionItems(SSMACHINEID, const EOOBJECTIDSET& items, DWORD& newItem, int& result) override
    {
        newItem = 0;
        result = m_loggedOn.load() ? AnswerUnionItems(Caller(), items, newItem) : 36;
    }
    void RepairItems(SSMACHINEID, const EOOBJECTIDSET& items, int& result) override
    {
        result = m_loggedOn.load() ? AnswerRepairItems(Caller(), items) : 36;
    }
    // A present box holds what the configuration says (nothing without a line).
    void OpenPresentBox(SSMACHINEID, const EOOBJECTID&, bool& ok, LONG& first, LONG& amount) override
    {
        const PresentAnswer& a = m_server.m_options.present;
        ok = m_loggedOn.load() && a.ok;
        first = a.first;
        amount = a.amount;
    }
    // ---- chat: relayed to the others in the place ------------------------------------
    void SendChatMessage(SSMACHINEID, const CString& text, const DWORD& colour) override
    {
        m_server.RelayChat(m_id, m_user,
                           ChatRequest{ChatRequest::Kind::chat, text.str(), colour, 0, SSMACHINEID::None});
    }
    void SendYellMessage(SSMACHINEID, const CString& text, const DWORD& colour) override
    {
        m_server.RelayChat(m_id, m_user,
                           ChatRequest{ChatRequest::Kind::yell, text.str(), colour, 0, SSMACHINEID::None});
    }
    void SendWhisperMessage(SSMACHINEID, const CString& text, const SSMACHINEID& target, const DWORD& targetColour,
                            const DWORD& otherColour) override
    {
        m_server.RelayChat(m_id, m_user,
                           ChatRequest{ChatRequest::Kind::whisper, text.str(), targetColour, otherColour, target});
    }
    void SendPartyMessage(SSMACHINEID, const CString& text, const DWORD& memberColour,
                          const DWORD& otherColour) override
    {
        m_server.RelayChat(
            m_id, m_user,
            ChatRequest{ChatRequest::Kind::party, text.str(), memberColour, otherColour, SSMACHINEID::None});
    }
    void EOInitialize(SSMACHINEID, bool& ok) override
    {
        ok = m_loggedOn.load();
        m_replication = ok;
        // The place's objects follow the answer, once the client's replication runs.
        if (ok && !m_place.empty())
            m_afterReplyActions.push_back([this] { m_server.m_stage->Join(m_id, m_user, m_place); });
        if (ok && m_roomLoadPending) {
            m_roomLoadPending = false;
            m_afterReply.push_back(ServerCall{kPortalLoaded, {}});
        }
    }
    void EOSendMessageReliable(SSMACHINEID, const BYTEARRAY& message) override
    {
        if (m_replication) m_server.m_stage->FromClient(m_id, message.data, static_cast<size_t>(message.length), true);
    }
    void EOSendMessageDatagram(SSMACHINEID, const BYTEARRAY& message) override
    {
        if (m_replication) m_server.m_stage->FromClient(m_id, message.data, static_cast<size_t>(message.length), false);
    }
    void SetWearingItem(SSMACHINEID, const EOOBJECTID& item, const int& slot) override
    {
        m_server.m_stage->SetWearingItem(m_id, item, slot);
    }
    void ClearWearingItem(SSMACHINEID, const int& slot) override { m_server.m_stage->ClearWearingItem(m_id, slot); }
    void SetupPublicInformation(SSMACHINEID, const CString& text) override
    {
        m_server.m_stage->SetPublicInformation(m_id, text.str());
    }
    void ShutdownPublicInformation(SSMACHINEID) override { m_server.m_stage->ClearPublicInformation(m_id); }
    void GetLocalPlayerAppearance(SSMACHINEID, const CString& userName, DWORD& result, CString& text, LONG& sex,
                                  LONG& skin, LongList& values) override;
    void GetPortalEnvironment(SSMACHINEID, bool& ok, DWORD& world, CFLString<300>& title, LONG& kind, LONG& value,
                              DWORD& colour, LONG& switchValue, DWORD& music, int& weather) override;
    void GetPortalOwner(SSMACHINEID, bool& ok, CString& owner) override;
    void GetRoomStaffInfo(SSMACHINEID, std::vector<CNameLongRec>& staff, short& grade, DWORD& result) override;
    // ---- the client's options and knocks at a room's door ----
    void GetOptionSound(SSMACHINEID, CSoundOptionRec& options, bool& ok) override;
    void SetOptionSound(SSMACHINEID, const CSoundOptionRec& options, bool& ok) override
    {
        StoreSoundOptions(*m_server.m_state, m_user, options);
        ok = true;
    }
    void SetOptionMacro(SSMACHINEID, const CSlotTable& macros, bool& ok) override
    {
        StoreMacroOptions(*m_server.m_state, m_user, macros);
        ok = true;
    }
    // The room's owner lets a visitor in or not: the visitor hears it with the room.
    void AcceptKnock(SSMACHINEID, const CString& visitor, const bool& accept) override;
    void StopKnock(SSMACHINEID, const CString&, bool& ok) override { ok = true; }
    // The travel dialogs' questions, from the game state.
    void GetPrivRoomCodeOfPlayer(SSMACHINEID, const CString& user, DWORD& result, CFLString<10>& code) override
    {
        std::string text;
        result = PrivRoomCodeOf(m_server.State(), user.str(), text);
        code = text.c_str();
    }
    void GetRoomInfosOfBuilding(SSMACHINEID, const CString& building, DWORD& result,
                                std::vector<CRoomInfoRec>& rooms) override
    {
        result = RoomsOfBuilding(m_server.State(), building.str(), rooms);
    }
    void GetPortalDensity(SSMACHINEID, const char& zone, DWORD& result, std::vector<CPortalDensityRec>& places) override
    {
        result = CrowdingOfZone(m_server.State(), zone, places);
    }
    // ---- rooms bought, sold, borrowed and entered; their profile and environment ----
    EstateCaller Estate() { return EstateCaller{LoggedOnCaller(), m_place}; }
    void BuyPrivRoom(SSMACHINEID, const CString& building, const LONG& kind, DWORD& result,
                     CFLString<10>& code) override
    {
        std::string text;
        AnswerBuyPrivRoom(Estate(), building.str(), kind, result, text);
        code = CFLString<10>(text.c_str());
    }
    void SellPrivRoom(SSMACHINEID, const CString& code, DWORD& result) override
    {
        result = AnswerSellPrivRoom(Estate(), code.str());
    }
    void GetPortalPrice(SSMACHINEID, const CString& code, DWORD& result, int& price) override
    {
        AnswerGetPortalPrice(Estate(), code.str(), result, price);
    }
    void BorrowChattel(SSMACHINEID, const CString& building, const LONG& kind, DWORD& result,
                       CFLString<10>& code) override
    {
        std::string text;
        AnswerBorrowChattel(Estate(), building.str(), kind, result, text);
        code = CFLString<10>(text.c_str());
    }
    void CheckPrivRoomPassword(SSMACHINEID, const CString& code, const CString& password, BYTE& result) override
    {
        result = AnswerCheckPrivRoomPassword(Estate(), code.str(), password.str());
    }
    void GetPrivRoomProfile(SSMACHINEID, const CString& code, DWORD& result, CString& name, CString& title,
                            CString& owner, CString& introduction, int& limit, int& kind, CString& password,
                            CStringVector& names, CStringVector& nicknames) override
    {
        const ProfileAnswer a = AnswerGetPrivRoomProfile(Estate(), code.str());
        result = a.result;
        name = CString(a.name);
        title = CString(a.title);
        owner = CString(a.owner);
        introduction = CString(a.introduction);
        limit = a.limit;
        kind = a.kind;
        password = CString(a.password);
        for (const std::string& n : a.names) names.push_back(CString(n));
        for (const std::string& n : a.nicknames) nicknames.push_back(CString(n));
    }
    void SetPrivRoomProfile(SSMACHINEID, const CString& name, const CString& introduction, const int& limit,
                            const int& kind, const CString& password, DWORD& result) override
    {
        result = AnswerSetPrivRoomProfile(Estate(), name.str(), introduction.str(), limit, kind, password.str());
    }
    void PurgePlayer(SSMACHINEID, const SSMACHINEID& visitor, bool& ok) override
    {
        ok = AnswerPurgePlayer(Estate(), visitor);
    }
    void GetInteriorTotalPrice(SSMACHINEID, const CInteriorOrder& order, int& total) override
    {
        total = AnswerInteriorTotalPrice(Estate(), order);
    }
    void SetPortalEnvironment(SSMACHINEID, const CString&, const LONG& light, const LONG& saturation, const DWORD& tint,
                              const LONG& special, const DWORD& music, bool& ok) override
    {
        ok = AnswerSetPortalEnvironment(Estate(), light, saturation, tint, special, music);
    }
    // ---- the hand phone: friends, calls and messages between users, the board ----
    void HP_GetHandPhoneData(SSMACHINEID, std::vector<CFriendGroup>& groups) override { groups = Phone().Data(m_user); }
    void HP_AddFriendGroup(SSMACHINEID, const CString& name, int& groupId, DWORD& result) override;
    void HP_RenameFriendGroup(SSMACHINEID, const int& groupId, const CString& name, DWORD& result) override;
    void HP_DeleteFriendGroup(SSMACHINEID, const int& groupId, DWORD& result) override
    {
        result = m_loggedOn.load() ? DeleteFriendGroup(m_server.State(), m_user, groupId) : kPhoneUnknown;
    }
    void HP_MoveFriendToGroup(SSMACHINEID, const int& groupId, const CString& userId, DWORD& result) override
    {
        result = m_loggedOn.load() ? MoveFriendToGroup(m_server.State(), m_user, groupId, userId.str()) : kPhoneUnknown;
    }
    void HP_DeleteFriend(SSMACHINEID, const CString& userId, DWORD& result) override
    {
        result = m_loggedOn.load() ? DeleteFriend(m_server.State(), m_user, userId.str()) : kPhoneUnknown;
    }
    void HP_RequestInsertingFriendList(SSMACHINEID, const SSMACHINEID& target) override
    {
        if (m_loggedOn.load()) Phone().RequestFriend(m_user, target);
    }
    void HP_ResponseInsertingFriendList(SSMACHINEID, const SSMACHINEID& requester, const bool& accept) override
    {
        if (m_loggedOn.load()) Phone().RespondFriend(m_user, requester, accept);
    }
    void HP_MakeHandPhoneCall(SSMACHINEID, const CString& callee) override
    {
        if (m_loggedOn.load()) Phone().MakeCall(m_user, callee.str());
    }
    void HP_ReceiveHandPhoneCall(SSMACHINEID, const CString& caller, const bool& accept) override
    {
        if (m_loggedOn.load()) Phone().AnswerCall(m_user, caller.str(), accept);
    }
    void HP_HangUpHandPhone(SSMACHINEID, const CString& other) override
    {
        if (m_loggedOn.load()) Phone().HangUp(m_user, other.str());
    }
    void HP_SendMessageOnPhone(SSMACHINEID, const CString& receiver, const CString& text) override
    {
        if (m_loggedOn.load()) Phone().Say(m_user, receiver.str(), text.str());
    }
    void HP_LeaveMessage(SSMACHINEID, const CString& receiver, const CString& text) override
    {
        if (m_loggedOn.load()) Phone().LeaveMessage(m_user, receiver.str(), text.str());
    }
    void HP_GetNewMessageAndOldMessageList(SSMACHINEID, std::vector<CPhoneMessage>& fresh,
                                           std::vector<CPhoneMessage>& old) override
    {
        if (m_loggedOn.load()) MessagesOf(m_server.State(), m_user, fresh, old);
    }
    void HP_UpdateMessage(SSMACHINEID, const int& id) override
    {
        if (m_loggedOn.load()) MarkMessageRead(m_server.State(), m_user, id);
    }
    void HP_DeleteMessage(SSMACHINEID, const int& id) override
    {
        if (m_loggedOn.load()) DeleteMessages(m_server.State(), m_user, id);
    }
    void GetOfficialBBArticle(SSMACHINEID, const int& number, COleDateTime& date, CString& title, CString& body,
                              char& first, char& second, bool& ok) override;
    void GetPlayerLocation(SSMACHINEID, const CString& userId, CFLString<10>& placeCode, C3DVector& position,
                           DWORD& result) override;
    HandPhoneDesk& Phone() { return *m_server.m_phone; }
    const std::string& CurrentPlace() const { return m_place; }

    // Leaves the place when the connection ends.
    void Ended()
    {
        m_server.m_stage->Leave(m_id);
        if (m_loggedOn.exchange(false)) {
            Phone().LoggedOff(m_user);
            DealerLeft(m_server, m_user);
        }
    }

    static std::vector<BYTE> ToBytes(const CSSPacket& p)
    {
        return std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize());
    }
    static CSSPacket FromBytes(const std::vector<BYTE>& bytes)
    {
        CSSPacket p(CSSPacket::modeStore);
        if (!bytes.empty()) p.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        return p;
    }

private:
    BYTE Warp(const CString& destination, bool room);
    bool Handshake();
    void Serve(const scriptserver::Request& request);
    bool Reply(DWORD id, DWORD serial, const CSSPacket& results)
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        return m_conn.SendReply(id, serial, results);
    }

    // Closes the socket only after the connection (which shuts it down as it goes)
    // is gone, so no shutdown ever lands on a number the system has handed out again.
    struct Closer {
        SOCKET s;
        ~Closer() { platform::SockClose(s); }
    };

    GameServer& m_server;
    Closer m_closer;
    scriptserver::Connection m_conn;
    std::unique_ptr<Outbox> m_outbox; // gone (its writer stopped) before the socket closes
    SSMACHINEID m_id;
    std::string m_address; // the client's, dotted
    std::chrono::steady_clock::time_point m_accepted;
    std::atomic<bool> m_everLoggedOn{false};
    std::atomic<bool> m_givingWay{false};
    std::mutex m_sendLock;
    DWORD m_nextSerial = 1;
    std::string m_user;
    std::atomic<bool> m_loggedOn{false};
    bool m_replication = false;
    std::vector<ServerCall> m_afterReply;
    std::vector<std::function<void()>> m_afterReplyActions;
    // The place the last accepted warp led to.
    std::string m_place;
    // A room warp's "loaded" signal waits for the client's replication to start there.
    bool m_roomLoadPending = false;
    std::shared_ptr<Session> m_expelAfterReply;
};

bool Session::Handshake()
{
    BYTE hs[20] = {};
    if (!m_conn.ReadBytes(hs, 20, 2000)) return false;
    if (hs[0] != kwframe::kConnectRequest || hs[8] != kwframe::kConnectConfirm) return false;
    BYTE echo[12];
    std::memcpy(echo, hs + 8, 12);
    echo[9] = 1;
    if (!m_conn.SendRaw(echo, 12)) return false;
    return m_conn.ServeMutualInitialize(static_cast<DWORD>(m_id), kNetTime, m_server.m_options.serverId);
}

void Session::Run()
{
    if (!Handshake()) return;
    scriptserver::Request request;
    while (m_conn.ReadRequest(request, INFINITE)) Serve(request);
}

void Session::Serve(const scriptserver::Request& request)
{
    m_server.NoteCall(request.id, request.args);
    const std::optional<Rule> rule = m_server.TakeRule(request.id);
    const Answer answer = rule ? rule->answer : Answer::Normal;
    if (rule && rule->delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(rule->delayMs));
    if (rule) {
        for (const ServerCall& call : rule->nested) {
            std::lock_guard<std::mutex> guard(m_sendLock);
            m_conn.SendNested(call.id, request.serial, m_nextSerial++, FromBytes(call.args));
        }
    }
    switch (answer) {
    case Answer::Close: Shutdown(); return;
    case Answer::None: break;
    case Answer::Malformed: {
        // A reply header and one stray byte where the results should be.
        CSSPacket stray(CSSPacket::modeStore);
        stray << static_cast<BYTE>(0xEE);
        Reply(request.id + 1, request.serial, stray);
        break;
    }
    case Answer::Bytes: Reply(request.id + 1, request.serial, FromBytes(rule->results)); break;
    case Answer::Normal: {
        CSSPacket in(CSSPacket::modeLoad);
        in.Assign(request.body.data(), static_cast<int>(request.body.size()));
        CSSPacket reply(CSSPacket::modeStore);
        try {
            if (ProcessClientRequest(m_id, in, reply) == Outcome::Replied) {
                std::lock_guard<std::mutex> guard(m_sendLock);
                m_conn.SendFrame(reply);
            }
        } catch (const std::exception&) {
            // A request whose arguments do not read is dropped; the client's call
            // then waits for an answer that does not come, as with a lost frame.
        }
        break;
    }
    }
    std::vector<ServerCall> after;
    after.swap(m_afterReply);
    if (rule) after.insert(after.end(), rule->after.begin(), rule->after.end());
    for (ServerCall& knock : KnocksAfter(m_server.m_options, m_user, request.id)) after.push_back(std::move(knock));
    std::vector<std::function<void()>> actions;
    actions.swap(m_afterReplyActions);
    for (const auto& action : actions) action();
    for (const ServerCall& call : after) SendCall(call);
    RunChangesAfter(m_server, m_server.m_options.changes, m_user, request.id);
    if (rule)
        for (const ChatRequest& relay : rule->relays) m_server.RelayChat(m_id, m_user, relay);
    if (m_expelAfterReply) {
        m_expelAfterReply->Expel(kReasonSameId);
        m_expelAfterReply.reset();
    }
}

bool Session::WaitForLogonTurn(const std::string& account)
{
    LogonThrottle& throttle = *m_server.m_throttle;
    const LogonThrottle::Waiting waiting(throttle, account, m_address, std::chrono::steady_clock::now());
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const auto turn = throttle.Turn(account, m_address, now);
        if (turn <= now) return true;
        if (!m_server.WaitUntil(turn, m_conn.Socket())) return false;
    }
}

void Session::Logon(SSMACHINEID, const LOGONRECORD& in, LOGONRECORD& out, DWORD& result)
{
    out = in;
    const std::string id = Text(in.userId, sizeof in.userId);
    const Account* account = nullptr;
    for (const Account& a : m_server.m_options.accounts)
        if (a.id == id) account = &a;
    // Earlier wrong passwords of this account or from this address: its turn first.
    // Only this session's thread waits, and only while its client is there.
    if (!WaitForLogonTurn(account ? id : std::string())) {
        result = kBusy;
        return;
    }
    if (!account) {
        m_server.m_throttle->Failed(std::string(), m_address, std::chrono::steady_clock::now());
        result = kNoUser;
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_server.m_lock);
        int& busy = m_server.m_busyLeft[id];
        if (busy > 0) {
            --busy;
            result = kBusy;
            return;
        }
        int& expelled = m_server.m_expelledLeft[id];
        if (expelled > 0) {
            --expelled;
            result = kExpelled;
            return;
        }
    }
    if (account->forcedResult) {
        result = *account->forcedResult;
        return;
    }
    if (Text(in.password, sizeof in.password) != account->password) {
        m_server.m_throttle->Failed(id, m_address, std::chrono::steady_clock::now());
        result = kWrongPassword;
        return;
    }
    m_server.m_throttle->Succeeded(id, m_address, std::chrono::steady_clock::now());
    // The same id logged on elsewhere on this server: that one is expelled and this
    // log-on is told so; the next one goes through.
    std::shared_ptr<Session> other;
    {
        std::lock_guard<std::mutex> guard(m_server.m_lock);
        for (const auto& s : m_server.m_sessions)
            if (s.get() != this && s->LoggedOn() && s->User() == id) other = s;
        if (other) other->m_loggedOn.store(false);
    }
    if (other) {
        // Answered first, then the other one goes.
        m_expelAfterReply = other;
        result = kExpelled;
        return;
    }
    // Level and mode as the game state holds them (play may have changed them).
    LONG level = account->level, mode = account->mode;
    try {
        m_server.State().Read([&] {
            Statement s = m_server.State().Prepare("SELECT level, mode FROM accounts WHERE id = ?");
            if (!s.With(id).Step()) return;
            level = static_cast<LONG>(s.Int(0));
            mode = static_cast<LONG>(s.Int(1));
        });
    } catch (const StateError& e) {
        std::fprintf(stderr, "rhm-gameserver: %s\n", e.what());
    }
    out.accountMode = mode;
    out.userLevel = level;
    try {
        StoredPlace stored;
        if (StoredPlaceOf(m_server.State(), id, stored)) {
            SetLogonText(out.storedPlaceCode, stored.code.c_str());
            out.storedPosition = C3DVector{stored.x, stored.y, stored.z};
            out.storedAzimuth = stored.angle;
        }
    } catch (const StateError& e) {
        std::fprintf(stderr, "rhm-gameserver: %s\n", e.what());
    }
    m_user = id;
    m_loggedOn.store(true);
    m_everLoggedOn.store(true);
    result = kLogonOk;
    m_afterReplyActions.push_back([this] { Phone().LoggedOn(m_user); });
}

void Session::QueryWarpDestination(SSMACHINEID, const CString& destination, const DWORD&, DWORD& state,
                                   CString& address, UINT& port)
{
    std::string where;
    unsigned wherePort = 0;
    Place place;
    if (!m_server.FindPlace(destination.str(), where, wherePort, place)) {
        state = kStateFailure;
        return;
    }
    state = place.state;
    address = CString(where);
    port = wherePort;
}

BYTE Session::Warp(const CString& destination, bool room)
{
    for (const Place& p : m_server.m_options.places) {
        if (p.code != destination.str()) continue;
        if (p.warpResult == 0) {
            // A room is shown once the server says it is loaded, which it does once the
            // client has entered it and started its replication there (sent at once,
            // the client could take it before it has changed worlds and never show the
            // room); an outdoor place at once.
            m_roomLoadPending = room;
            m_place = p.code;
        }
        return p.warpResult;
    }
    // Rooms bought or borrowed in play are held here as well.
    if (room && RoomHeld(m_server.State(), destination.str())) {
        m_roomLoadPending = true;
        m_place = destination.str();
        return 0;
    }
    return kWarpNotHere;
}

namespace {
constexpr DWORD kAppearanceOk = 2;
}

void Session::GetLocalPlayerAppearance(SSMACHINEID, const CString& userName, DWORD& result, CString& text, LONG& sex,
                                       LONG& skin, LongList& values)
{
    // Only the logged-on user's own appearance is told.
    const std::optional<AvatarRecord> avatar =
        m_loggedOn.load() && userName.str() == m_user ? AvatarOf(m_server.State(), m_user) : std::nullopt;
    if (!avatar) {
        result = 0;
        return;
    }
    result = kAppearanceOk;
    text = CString(avatar->nickName);
    sex = avatar->sex;
    skin = avatar->skin;
    std::vector<LONG> worn(kDressSlots, 0);
    for (const CarriedItem& item : CarriedItemsOf(m_server.State(), m_user))
        if (item.slot >= 0 && item.slot < kDressSlots)
            worn[static_cast<size_t>(item.slot)] = static_cast<LONG>(item.templateId);
    values = LongList(worn);
}

void Session::GetPortalEnvironment(SSMACHINEID, bool& ok, DWORD& world, CFLString<300>& title, LONG& kind, LONG& value,
                                   DWORD& colour, LONG& switchValue, DWORD& music, int& weather)
{
    const std::optional<PlaceSetting> place =
        m_place.empty() ? std::nullopt : gameserver::PlaceOf(m_server.State(), m_place);
    ok = place.has_value();
    if (!place) return;
    world = place->world;
    title = CFLString<300>(place->title.c_str());
    kind = place->kind;
    value = place->value;
    colour = place->colour;
    switchValue = place->switchValue;
    music = place->music;
    weather = place->weather;
}

void Session::GetPortalOwner(SSMACHINEID, bool& ok, CString& owner)
{
    const std::optional<PlaceSetting> place =
        m_place.empty() ? std::nullopt : gameserver::PlaceOf(m_server.State(), m_place);
    ok = place.has_value();
    if (place) owner = CString(place->owner);
}

void Session::HP_AddFriendGroup(SSMACHINEID, const CString& name, int& groupId, DWORD& result)
{
    const std::optional<int> id =
        m_loggedOn.load() && !name.str().empty() ? AddFriendGroup(m_server.State(), m_user, name.str()) : std::nullopt;
    groupId = id.value_or(0);
    result = id ? kPhoneDone : kPhoneUnknown;
}

void Session::HP_RenameFriendGroup(SSMACHINEID, const int& groupId, const CString& name, DWORD& result)
{
    result = m_loggedOn.load() && !name.str().empty() ? RenameFriendGroup(m_server.State(), m_user, groupId, name.str())
                                                      : kPhoneUnknown;
}

void Session::GetOfficialBBArticle(SSMACHINEID, const int& number, COleDateTime& date, CString& title, CString& body,
                                   char& first, char& second, bool& ok)
{
    const std::optional<Article> article = ArticleOf(m_server.State(), number);
    ok = article.has_value();
    first = second = '0';
    if (!article) return;
    date = COleDateTime(article->date);
    title = CString(article->title);
    body = CString(article->body);
}

// Where an on-line user is: the place code and result 0; 1 for a user off line.
void Session::GetPlayerLocation(SSMACHINEID, const CString& userId, CFLString<10>& placeCode, C3DVector& position,
                                DWORD& result)
{
    const std::string place = m_server.PlaceOfUser(userId.str());
    result = place.empty() ? 1 : 0;
    placeCode = CFLString<10>(place.c_str());
    position = C3DVector{};
}

void Session::GetRoomStaffInfo(SSMACHINEID, std::vector<CNameLongRec>& staff, short& grade, DWORD& result)
{
    grade = 0;
    result = 1;
    if (m_place.empty()) return;
    for (const StaffMember& m : StaffOf(m_server.State(), m_place)) {
        CNameLongRec r;
        r.name = CString(m.name);
        r.value = m.grade;
        staff.push_back(r);
        if (m.name == m_user) grade = static_cast<short>(m.grade);
    }
}

// ---- the server ---------------------------------------------------------------------

GameServer::GameServer(Options options)
    : m_options(std::move(options)),
      m_throttle(std::make_unique<LogonThrottle>(m_options.wrongPasswordDelayMs, m_options.wrongPasswordMaxDelayMs))
{
    m_rules = m_options.rules;
    for (const Account& a : m_options.accounts) {
        m_busyLeft[a.id] = a.busy;
        m_expelledLeft[a.id] = a.expelled;
    }
}

GameServer::~GameServer() { Stop(); }

bool GameServer::Start()
{
    m_startError.clear();
    if (!m_state) {
        try {
            m_state = std::make_unique<GameState>(m_options.state, m_options);
        } catch (const StateError& e) {
            m_startError = e.what();
            return false;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(m_options.port));
    if (m_options.port > 0xFFFF || !platform::ParseDotted(m_options.listenAddress.c_str(), &a.sin_addr)) {
        m_startError = "cannot listen on " + m_options.listenAddress + ":" + std::to_string(m_options.port);
        return false;
    }
    m_listen = platform::SockCreate(SOCK_STREAM);
    if (m_listen == INVALID_SOCKET) {
        m_startError = "cannot make a socket";
        return false;
    }
    platform::SockSetOption(m_listen, SO_REUSEADDR, 1);
    if (!platform::SockBind(m_listen, a) || !platform::SockListen(m_listen, 64) || !platform::SockName(m_listen, &a)) {
        platform::SockClose(m_listen);
        m_listen = INVALID_SOCKET;
        m_startError = "cannot listen on " + m_options.listenAddress + ":" + std::to_string(m_options.port);
        return false;
    }
    m_port = ntohs(a.sin_port);
    if (!m_stage)
        m_stage = std::make_unique<Stage>(
            *m_state,
            [this](SSMACHINEID to, const ServerCall& call) {
                std::shared_ptr<Session> target;
                {
                    std::lock_guard<std::mutex> guard(m_lock);
                    for (const auto& s : m_sessions)
                        if (s->Id() == to) target = s;
                }
                if (target) target->SendCall(call);
            },
            static_cast<SSMACHINEID>(m_options.serverId));
    if (!m_phone) StartPhone();
    if (!RegisterPlaces()) {
        platform::SockClose(m_listen);
        m_listen = INVALID_SOCKET;
        m_startError = "the place registry " + m_options.registry.string() +
                       " is not a private folder of this user's, or its file cannot be written there";
        return false;
    }
    m_running.store(true);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    if (m_options.logonTimeoutMs) m_idleThread = std::thread([this] { IdleWatchLoop(); });
    return true;
}

void GameServer::Stop()
{
    if (!m_running.exchange(false)) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopCv.notify_all();
    }
    if (m_idleThread.joinable()) m_idleThread.join();
    platform::SockShutdown(m_listen);
    m_acceptThread.join();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& s : m_sessions) s->Shutdown();
    }
    for (Worker& w : m_workers) w.thread.join();
    m_workers.clear();
    platform::SockClose(m_listen);
    m_listen = INVALID_SOCKET;
    UnregisterPlaces();
}

void GameServer::AcceptLoop()
{
    while (m_running.load()) {
        sockaddr_in peer{};
        const SOCKET s = platform::SockAccept(m_listen, &peer);
        if (s == INVALID_SOCKET) break;
        if (!m_running.load()) {
            platform::SockClose(s);
            break;
        }
        const BYTE* b = reinterpret_cast<const BYTE*>(&peer.sin_addr);
        const std::string address =
            std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
        std::lock_guard<std::mutex> guard(m_lock);
        ReapWorkers();
        if (!RoomFor(address)) {
            // Closed at once: a refused connection costs no thread and leaves nothing.
            platform::SockClose(s);
            continue;
        }
        platform::SockSetNoDelay(s, true);
        auto session =
            std::make_shared<Session>(*this, s, static_cast<SSMACHINEID>(m_nextMachineId.fetch_add(1)), address);
        m_connections.fetch_add(1);
        m_sessions.push_back(session);
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_workers.push_back(Worker{std::thread([this, session, done] {
                                       session->Run();
                                       session->Ended();
                                       RemoveSession(session.get());
                                       done->store(true);
                                   }),
                                   done});
    }
}

bool GameServer::RoomFor(const std::string& address)
{
    // Connections already giving way hold no seat, but their threads are not gone
    // yet: as many of them as there are seats at most.
    size_t held = 0, fromThere = 0, leaving = 0;
    std::map<std::string, size_t> waiting; // connections not logged on, per address
    for (const auto& s : m_sessions) {
        if (s->GivingWay()) {
            ++leaving;
            continue;
        }
        ++held;
        if (s->Address() == address) ++fromThere;
        if (s->Waiting()) ++waiting[s->Address()];
    }
    if (fromThere >= m_options.maxConnectionsPerAddress || leaving >= m_options.maxConnections) return false;
    if (held < m_options.maxConnections) return true;
    // Full. Connections that have not logged on must not keep everyone else out: the
    // oldest of them from the address that holds the most gives way, when that address
    // holds more than the newcomer's. A logged-on player never gives way, and an
    // address cannot push out its own.
    std::shared_ptr<Session> oldest;
    size_t most = 0;
    for (const auto& s : m_sessions) {
        if (!s->Waiting()) continue;
        const size_t n = waiting[s->Address()];
        if (n > most || (n == most && s->Accepted() < oldest->Accepted())) {
            most = n;
            oldest = s;
        }
    }
    if (!oldest || most <= waiting[address]) return false;
    oldest->GiveWay();
    return true;
}

void GameServer::IdleWatchLoop()
{
    const auto allowed = std::chrono::milliseconds(m_options.logonTimeoutMs);
    // A connection goes within a quarter of the time allowed after it is up.
    const auto step = std::chrono::milliseconds(std::clamp<DWORD>(m_options.logonTimeoutMs / 4, 10, 1000));
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stopCv.wait_for(lock, step, [this] { return !m_running.load(); })) {
        const auto moment = std::chrono::steady_clock::now() - allowed;
        for (const auto& s : m_sessions)
            if (s->IdleSince(moment)) s->Shutdown();
    }
}

bool GameServer::WaitUntil(std::chrono::steady_clock::time_point when, SOCKET client)
{
    // In short steps, so that a server that stops is seen between them (stopping also
    // shuts every connection down, which ends the wait at once).
    constexpr auto kStep = std::chrono::milliseconds(100);
    for (;;) {
        if (!m_running.load()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= when) return true;
        const auto step = std::min<std::chrono::steady_clock::duration>(when - now, kStep);
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(step).count();
        if (platform::SockWaitHangUp(client, static_cast<DWORD>(ms))) return false;
    }
}

void GameServer::ReapWorkers()
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (!it->done->load()) {
            ++it;
            continue;
        }
        it->thread.join();
        it = m_workers.erase(it);
    }
}

void GameServer::RemoveSession(Session* s)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_sessions, [s](const std::shared_ptr<Session>& p) { return p.get() == s; });
}

int GameServer::OpenSessions() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_sessions.size());
}

void GameServer::AddRule(const Rule& rule)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_rules.push_back(rule);
}

void GameServer::AddFirstRule(const Rule& rule)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_rules.insert(m_rules.begin(), rule);
}

std::optional<Rule> GameServer::TakeRule(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (it->id != id || it->times == 0) continue;
        Rule r = *it;
        if (it->times > 0 && --it->times == 0) m_rules.erase(it);
        return r;
    }
    return std::nullopt;
}

void GameServer::Broadcast(const ServerCall& call)
{
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        sessions = m_sessions;
    }
    for (const auto& s : sessions)
        if (s->LoggedOn()) s->SendCall(call);
}

std::shared_ptr<Session> GameServer::SessionOf(const std::string& user) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& s : m_sessions)
        if (s->LoggedOn() && s->User() == user) return s;
    return nullptr;
}

std::string GameServer::PlaceOfUser(const std::string& user) const
{
    const auto s = SessionOf(user);
    if (!s) return {};
    // On line outside any place still counts as on line.
    return s->CurrentPlace().empty() ? std::string("0000000001") : s->CurrentPlace();
}

void GameServer::StartPhone()
{
    HandPhoneDesk::Lines lines;
    lines.sendTo = [this](const std::string& user, const ServerCall& call) {
        const auto s = SessionOf(user);
        return s && s->SendCall(call);
    };
    lines.placeOf = [this](const std::string& user) { return PlaceOfUser(user); };
    lines.userOf = [this](SSMACHINEID id) {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& s : m_sessions)
            if (s->LoggedOn() && s->Id() == id) return s->User();
        return std::string();
    };
    lines.machineOf = [this](const std::string& user) {
        const auto s = SessionOf(user);
        return s ? s->Id() : SSMACHINEID::None;
    };
    lines.now = [] {
        // Days since 1899-12-30 (25569 days before 1970-01-01).
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        return 25569.0 + std::chrono::duration<double>(since).count() / 86400.0;
    };
    m_phone = std::make_unique<HandPhoneDesk>(*m_state, std::move(lines));
}

std::string GameServer::UserOf(SSMACHINEID connection) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& s : m_sessions)
        if (s->Id() == connection && s->LoggedOn()) return s->User();
    return {};
}

SSMACHINEID GameServer::MachineOf(const std::string& user) const
{
    const auto s = SessionOf(user);
    return s ? s->Id() : SSMACHINEID::None;
}

void GameServer::SendTo(SSMACHINEID connection, const ServerCall& call)
{
    std::shared_ptr<Session> target;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& s : m_sessions)
            if (s->Id() == connection && s->LoggedOn()) target = s;
    }
    if (target) target->SendCall(call);
}

void GameServer::RelayChat(SSMACHINEID sender, const std::string& senderUser, const ChatRequest& request)
{
    // Only from a place, and only to those who are in it.
    const std::string place = m_stage->PlaceOf(sender);
    if (place.empty()) return;
    const std::vector<std::shared_ptr<Session>> targets = SessionsIn(place, sender);
    std::vector<ChatPeer> others;
    others.reserve(targets.size());
    for (const auto& s : targets) others.push_back(ChatPeer{s->Id(), s->User()});
    // PlanChat answers in the order of `others`: the i-th delivery is the i-th target's.
    const std::vector<ChatDelivery> calls = PlanChat(ChatPeer{sender, senderUser}, others, request, m_options.parties);
    for (size_t i = 0; i < calls.size(); ++i) targets[i]->SendCall(calls[i].id, *calls[i].args);
}

std::vector<std::shared_ptr<Session>> GameServer::SessionsIn(const std::string& place, SSMACHINEID except) const
{
    if (place.empty()) return {};
    // The stage is asked once for the whole place, not once per session: a crowd's
    // chat line would otherwise take the stage's lock as often as there are people.
    std::vector<SSMACHINEID> present = m_stage->PeopleIn(place);
    std::sort(present.begin(), present.end());
    std::vector<std::shared_ptr<Session>> in;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& s : m_sessions)
        if (s->Id() != except && s->LoggedOn() && std::binary_search(present.begin(), present.end(), s->Id()))
            in.push_back(s);
    return in;
}

std::vector<GameServer::PersonInPlace> GameServer::PeopleIn(const std::string& place) const
{
    std::vector<PersonInPlace> people;
    for (const auto& s : SessionsIn(place, SSMACHINEID::None)) people.push_back({s->Id(), s->User()});
    return people;
}

// ---- the place registry -------------------------------------------------------------
// One file per instance in the shared folder, "<address>_<port>.places", each line
// "<place code> <address> <port>". Written whole and renamed into place, so a
// reader sees the old or the new list, never half of one. A registry entry sends
// clients, with their passwords, to the server it names: the folder is private
// (0700) and its files 0600, and only files of this user's that no one else may
// write are read.

std::filesystem::path GameServer::RegistryFile() const
{
    return m_options.registry / (m_options.listenAddress + "_" + std::to_string(m_port) + ".places");
}

bool GameServer::RegisterPlaces()
{
    if (m_options.registry.empty()) return true;
    std::error_code ec;
    const std::filesystem::path parent = m_options.registry.parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!platform::EnsurePrivateFolder(m_options.registry)) return false;
    std::string text;
    for (const Place& p : m_options.places)
        text += p.code + ' ' + m_options.listenAddress + ' ' + std::to_string(m_port) + '\n';
    return platform::WriteFileAtomically(RegistryFile(), text.data(), text.size(), 0600);
}

void GameServer::UnregisterPlaces()
{
    if (m_options.registry.empty()) return;
    std::error_code ec;
    std::filesystem::remove(RegistryFile(), ec);
}

bool GameServer::FindPlace(const std::string& code, std::string& address, unsigned& port, Place& place) const
{
    for (const Place& p : m_options.places) {
        if (p.code != code) continue;
        address = m_options.listenAddress;
        port = m_port;
        place = p;
        return true;
    }
    if (m_state && RoomHeld(*m_state, code)) {
        address = m_options.listenAddress;
        port = m_port;
        place = Place{code, 0, 0};
        return true;
    }
    if (m_options.registry.empty()) return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_options.registry, ec)) {
        if (entry.path().extension() != ".places") continue;
        std::string lines;
        if (!platform::ReadOwnFile(entry.path(), lines)) continue;
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string c, a;
            unsigned p = 0;
            if (!(words >> c >> a >> p) || c != code) continue;
            address = a;
            port = p;
            place = Place{code, 0, 0};
            return true;
        }
    }
    return false;
}

} // namespace gameserver

namespace gameserver {

// A client that never stored its sound settings gets the client's own start values.
void Session::GetOptionSound(SSMACHINEID, CSoundOptionRec& options, bool& ok)
{
    if (auto stored = StoredSoundOptions(*m_server.m_state, m_user)) {
        options = *stored;
    } else {
        options = CSoundOptionRec{};
        for (int i = 0; i < 7; ++i) options.SetVolume(i, 0.8f);
    }
    ok = true;
}

void Session::AcceptKnock(SSMACHINEID, const CString& visitor, const bool& accept)
{
    std::shared_ptr<Session> target;
    {
        std::lock_guard<std::mutex> guard(m_server.m_lock);
        for (const auto& s : m_server.m_sessions)
            if (s.get() != this && s->LoggedOn() && s->User() == visitor.c_str()) target = s;
    }
    if (!target) return;
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::KnockAnswered(args, CFLString<10>(CString(m_place.c_str())), accept);
    target->SendCall(ServerCall{20059, ToBytes(args)});
}

} // namespace gameserver
