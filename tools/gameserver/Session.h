// One client connection of the stand-in server: the server's side of the game's calls
// for it. The calls it answers out of line are in Session.cpp.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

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
#include "gameserver/GameServer.h"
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
#include "platform/Socket.h"
#include "radedoziraze/KWException.h"
#include "radedoziraze/KWSocket.h"
#include "rpc/Records.h"
#include "rpc/ServerMirror.h"
#include "scriptserver/ScriptServer.h"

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
    // Never logged on, not yet told to give way, no log-on waiting for its turn, and
    // nothing said that is not yet answered (a request being served or bytes not yet
    // read): its seat may go to a newcomer. A client that has sent its log-on keeps its
    // seat until it hears the answer, however long the machine takes to read it.
    bool MayGiveWay() const
    {
        if (m_everLoggedOn.load() || m_givingWay.load() || m_logonQueued || m_serving.load()) return false;
        int waiting = 0;
        return !platform::SockPending(m_conn.Socket(), &waiting) || waiting == 0;
    }
    // A log-on of this connection waits for its turn (under the server's m_lock, which
    // is also where GameServer::QueueLogon sets it).
    bool LogonQueued() const { return m_logonQueued; }
    void SetLogonQueued(bool queued) { m_logonQueued = queued; }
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
    // stops first, or when the log-on may not wait (GameServer::QueueLogon).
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
        if (ok && m_portalLoadPending) {
            m_portalLoadPending = false;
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
        m_server.m_stage->LogOff(m_id, m_loggedOn ? m_user : std::string());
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
    // The request being served and its reply, kept from call to call by the session's
    // own thread (Serve is never re-entered): their buffers are not made again for each.
    CSSPacket m_request{CSSPacket::modeLoad};
    CSSPacket m_reply{CSSPacket::modeStore};
    SSMACHINEID m_id;
    std::string m_address; // the client's, dotted
    std::chrono::steady_clock::time_point m_accepted;
    std::atomic<bool> m_everLoggedOn{false};
    std::atomic<bool> m_givingWay{false};
    std::atomic<bool> m_serving{false}; // a request read and not yet answered
    bool m_logonQueued = false;         // under the server's m_lock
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
    bool m_portalLoadPending = false;
    std::shared_ptr<Session> m_expelAfterReply;
};

} // namespace gameserver
