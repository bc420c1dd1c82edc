/*
 * Turns remote calls into actions on the main window's host: boxes, notices, balloons, history
 * lines and the bridge commands that carry out a warp. A handler checks its input, asks m_host for
 * what it needs and passes the outcome back to m_host; SetServerTime alone writes to the game
 * context instead. Every handler answers RPC_OK, so a failure is shown to the user or dropped, not
 * returned to the caller. The account mode links calls: WarpToLocation can set it to 1, and
 * ignores further warps while it stays so.
 */
#include "ui/MainWindowEvents.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "app/UiFormat.h"
#include "platform/ByteText.h"

namespace {
constexpr LONG kShopZoneThatLocks = 20012;
constexpr int kFirstResultString = 1398, kOwnResultString = 1410, kOtherResultString = 1397;
constexpr int kLevelOneString = 1369, kOwnerString = 317, kLocationRefusedString = 251;
// Indexed by the reason given to Disconnected, so the order matters: reason 3 shows string 999.
constexpr int kReasonStrings[] = {757, 758, 949, 999, 1000};
// Eleven bits lie in this range, giving strings 1399 to 1409; 1398 is left for flags with none of
// them set.
constexpr DWORD kFirstResultBit = 0x10, kLastResultBit = 0x4000;
} // namespace

// The zone's ten-thousands choose the command: 20012 / 10000 is 2, a shop. Division truncates
// toward zero, so -5 still counts as 0, and a quotient outside 0 to 4 goes to the building front.
std::string WarpCommandForZone(LONG zone)
{
    switch (zone / 10000) {
    case 0: return "WarpIntoOutside";
    case 1: return "WarpIntoPrivRoom";
    case 2: return "WarpIntoShop";
    case 3: return "WarpIntoVesto";
    case 4: return "WarpIntoChattel";
    default: return "WarpIntoBuildingFront";
    }
}

// Both texts are cut from the decimal digits of the area code. 1234567890 gives building
// "1234500000", its last five digits zeroed, and front "1214567", its last three dropped and the
// third digit set to 1. Short codes are padded with zeros, so the third digit keeps its place:
// 4567890 gives "0004500000" and "0014567".
void PurgeWarpTexts(long long areaCode, std::string& building, std::string& front)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.10lld", areaCode / 100000 * 100000);
    building = text;
    std::snprintf(text, sizeof text, "%.7lld", areaCode / 1000);
    front = text;
    if (front.size() >= 3) front[2] = '1';
}

// The lowest set bit wins: flags 0x60 hold 0x20 and 0x40, the loop stops at 0x20 with i = 2, and
// the answer is 1400. Bits outside the range are ignored.
int FishingResultString(DWORD flags)
{
    int index = 0;
    for (DWORD bit = kFirstResultBit, i = 1; bit <= kLastResultBit; bit <<= 1, ++i)
        if (flags & bit) {
            index = static_cast<int>(i);
            break;
        }
    return kFirstResultString + index;
}

RPCRESULT CMainWindowEvents::PortalOwnerUserChanged(SSMACHINEID, SSMACHINEID)
{
    std::string owner;
    // Without an owner name the notice, the world owner and the environment rights all stay as
    // they were.
    if (!m_host->GetPortalOwner(owner)) {
        m_host->ErrorBox("PortalOwnerUserChanged\xBF\xA1\xBC\xAD GetPortalOwner\xBD\xC7\xC6\xD0..");
        return rhmrpc::RPC_OK;
    }
    m_host->Trace("PortalOwnerUserChanged: " + owner);
    m_host->ShowNotice(0, FormatUiTextOrValues(m_host->UiString(kOwnerString), {owner}));
    m_host->SetWorldOwner(owner);
    m_host->EnableEnvironmentForOwner(owner);
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::PortalEnvironmentChanged(SSMACHINEID, SSMACHINEID)
{
    m_host->PortalEnvironmentChanged();
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::Purged(SSMACHINEID, SSMACHINEID)
{
    m_host->Trace("Purged");
    std::string building, front;
    PurgeWarpTexts(m_host->AreaCode(), building, front);
    m_host->CanWarpInto(0, building, "");
    m_host->SetBridgeCommand("WarpIntoBuildingFront", {building, front});
    return rhmrpc::RPC_OK;
}

// An unknown reason shows no box, but the game ends all the same. The reason is unsigned, so the
// one comparison bounds the table index on both sides.
RPCRESULT CMainWindowEvents::Disconnected(SSMACHINEID, SSMACHINEID, const DWORD& reason)
{
    m_host->Trace("Disconnected " + std::to_string(reason));
    if (reason < std::size(kReasonStrings)) m_host->ErrorBox(m_host->UiString(kReasonStrings[reason]));
    m_host->EndDisconnectedGame();
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::WarpToLocation(SSMACHINEID, SSMACHINEID, const char* placeCode, const LONG& zone,
                                            const C3DVector& position, const CString& text, const int& value)
{
    // Mode 1 is also what this handler sets below for the locking shop zone, so a later warp is
    // dropped here while that mode lasts.
    if (m_host->AccountMode() == 1) return rhmrpc::RPC_OK;
    const std::string command = WarpCommandForZone(zone);
    const std::string place = placeCode ? placeCode : "";
    // Set before the permission check, so a refused warp leaves this argument changed too.
    m_host->SetWarpArgument(value);
    if (!m_host->CanWarpInto(zone / 10000, place, text.str())) return rhmrpc::RPC_OK;
    std::vector<std::string> args{place};
    // An outside warp carries five arguments: place, x, y, z and "0". A position of (12.9, -3.7,
    // 0) is sent as "12", "-3", "0". The other commands carry the place, and the text only when
    // there is one.
    if (command == "WarpIntoOutside") {
        // Truncated toward zero; a coordinate out of int's range is clamped first.
        for (const float c : {position.x, position.y, position.z}) {
            // A double holds both int limits exactly, which a float cannot do for 2147483647.
            const double d = c;
            const long long v = d >= 2147483647.0    ? 2147483647LL
                                : d <= -2147483648.0 ? -2147483648LL
                                                     : static_cast<long long>(d);
            args.push_back(std::to_string(v));
        }
        args.push_back("0");
    } else if (!text.str().empty()) {
        args.push_back(text.str());
    }
    m_host->SetBridgeCommand(command, args);
    // Done only after the warp command is set, so a refused warp to this zone does not lock
    // anything.
    if (zone == kShopZoneThatLocks) {
        m_host->HideTopBar();
        m_host->SetAccountMode(1);
    }
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::PlayerLocationRequested(SSMACHINEID, SSMACHINEID, const CString& requester,
                                                     const CString& name, const CString& text, const int& value,
                                                     const bool& allowed)
{
    // Without a requester there is nobody to answer, and without a name nothing to show in the
    // refusal.
    if (requester.str().empty() || name.str().empty()) return rhmrpc::RPC_OK;
    if (!allowed) {
        m_host->MessageBox(FormatUiTextOrValues(m_host->UiString(kLocationRefusedString), {name.str()}));
        return rhmrpc::RPC_OK;
    }
    std::string place;
    C3DVector position{};
    DWORD result = 0;
    // A location goes out only when the lookup succeeds with result 2; otherwise the requester
    // gets no reply from here. The value sent is reduced to 100 or 0, so 99 becomes 0.
    if (m_host->GetPlayerLocation(m_host->AvatarName(), place, position, result) && result == 2)
        m_host->SendPlayerLocation(requester.str(), place, position, text.str(), value == 100 ? 100 : 0);
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::ShowLevelUpTip(SSMACHINEID, SSMACHINEID, const LONG& level)
{
    m_host->ShowLevelUpTip(static_cast<int>(level));
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::SetServerTime(SSMACHINEID, SSMACHINEID, const COleDateTime& time)
{
    GetGameContext()->now = time;
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::PlayerLevelUp(SSMACHINEID, SSMACHINEID, const SSMACHINEID& player)
{
    std::string name;
    // A player the host cannot find gets no balloon.
    if (!m_host->FindAvatar(player, name)) return rhmrpc::RPC_OK;
    const std::string text =
        m_host->HasAvatar() && m_host->AvatarLevel() == 1 ? m_host->UiString(kLevelOneString) : name + " Level Up!!";
    m_host->PresentBalloon(player, 2, text, true);
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::ShowPlayerBalloon(SSMACHINEID, SSMACHINEID, const SSMACHINEID& player, const LONG& kind)
{
    // Only the success of the lookup counts here; the name is not shown.
    std::string name;
    if (!m_host->FindAvatar(player, name)) return rhmrpc::RPC_OK;
    // The kind is the server's: one that n + 2 would carry past int is no balloon.
    const long long balloon = static_cast<long long>(kind) + 2;
    if (balloon > 0x7FFFFFFF) return rhmrpc::RPC_OK;
    // Kind 0 becomes balloon 2, the number PlayerLevelUp uses; 2147483645 is the highest kind that
    // passes the check.
    m_host->PresentBalloon(player, static_cast<int>(balloon), "", false);
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::FishingResultNotice(SSMACHINEID, SSMACHINEID, const DWORD& flags, const CString& name)
{
    // Without an avatar holding a rod the whole notice is dropped, history line included.
    if (!m_host->HasAvatar() || !m_host->HoldingFishingRod()) return rhmrpc::RPC_OK;
    // The flags are compared as a number, from 0x80 to 0x4000, so lower bits may be set as well:
    // 0x90 both recasts and gives the bait bonus below. The rod is recast only while the avatar is
    // still waiting.
    if (flags >= 128 && flags <= 16384 && m_host->AvatarAction() == kFishWaitAction) m_host->RecastFishingRod(flags);
    if (flags & 0x10) m_host->SetFishBaitBonus(5);
    if (flags & 0x20) m_host->SetFishRodBonus(50);
    // Capped at 99: level 30 gives 90, level 39 and above give 99.
    if (flags & 0x40) m_host->SetFishSkillRange(std::min(m_host->AvatarLevel() + 60, 99));
    // Several bonuses may apply at once but only one result is named: flags 0x30 set bait and rod,
    // and the text is that of 0x10.
    const std::string result = m_host->UiString(FishingResultString(flags));
    const std::string line = platform::EqualsNoCase(name.str(), m_host->AvatarName())
                                 ? FormatUiTextOrValues(m_host->UiString(kOwnResultString), {result})
                                 : FormatUiTextOrValues(m_host->UiString(kOtherResultString), {name.str(), result});
    m_host->HistoryLine(line);
    return rhmrpc::RPC_OK;
}

// Passes the server's request on unchanged as a call of the client's own; a failed send ends in an
// error box and is not retried here. The two handlers below work the same way.
RPCRESULT CMainWindowEvents::RequestAddPlayerItem(SSMACHINEID, SSMACHINEID, const int& v1, const DWORD& v2,
                                                  const float& v3, const int& v4, const int& v5, const int& v6,
                                                  const _GUID& uuid, const int& v7, const CString& text)
{
    if (!m_host->SendAddPlayerItem(v1, v2, v3, v4, v5, v6, uuid, v7, text))
        m_host->ErrorBox("AddPlayerItemFromClient rpc error ");
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::RequestSubPlayerItem(SSMACHINEID, SSMACHINEID, const int& v1, const _GUID& uuid,
                                                  const int& v2, const int& v3, const int& v4)
{
    if (!m_host->SendSubPlayerItem(v1, uuid, v2, v3, v4)) m_host->ErrorBox("SubPlayerItemFromClient rpc error ");
    return rhmrpc::RPC_OK;
}

RPCRESULT CMainWindowEvents::RequestAddPlayerMoney(SSMACHINEID, SSMACHINEID, const CString& text, const int& v1,
                                                   const int& v2, const int& v3, const int& v4)
{
    if (!m_host->SendAddPlayerMoney(text, v1, v2, v3, v4)) m_host->ErrorBox("AddPlayerMoneyFromClient rpc error ");
    return rhmrpc::RPC_OK;
}
