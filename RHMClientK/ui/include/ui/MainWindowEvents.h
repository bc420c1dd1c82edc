// The server's calls that act on the main window and its dialogs: the place owner,
// being purged from a room, being disconnected, server warps, location requests,
// level-ups and balloons, fishing results, the item and money echoes, and the hand
// phone's events. Everything outside goes through a host (the game's own in the
// program, a recording fake in tests); the calls it does not take go on to the next
// handler.
#pragma once

#include <string>
#include <vector>

#include "core/ServerCallForwarder.h"
#include "rpc/Records.h"

class IMainWindowEventHost {
public:
    virtual ~IMainWindowEventHost() = default;
    virtual void Trace(const std::string& line) = 0;
    virtual void ErrorBox(const std::string& text) = 0;
    // An OK box titled with language string 35.
    virtual void MessageBox(const std::string& text) = 0;
    virtual void ShowNotice(int kind, const std::string& text) = 0;
    virtual std::string UiString(int number) = 0;

    virtual int AccountMode() = 0;
    virtual void SetAccountMode(int mode) = 0;
    virtual void HideTopBar() = 0;
    virtual void SetWarpArgument(int value) = 0;
    virtual bool CanWarpInto(int kind, const std::string& place, const std::string& extra) = 0;
    virtual void SetBridgeCommand(const std::string& name, const std::vector<std::string>& args) = 0;
    virtual long long AreaCode() = 0;
    // The server ended the session: runs the exit answer "yes" (fishing, window,
    // trade, sound, game window, client) and the program ends as after a lost
    // connection.
    virtual void EndDisconnectedGame() = 0;

    // GetPortalOwner: false on a transport failure or a false flag.
    virtual bool GetPortalOwner(std::string& owner) = 0;
    virtual void SetWorldOwner(const std::string& owner) = 0;
    virtual void EnableEnvironmentForOwner(const std::string& owner) = 0;
    // The server changed the place's environment: the environment box fetches it.
    virtual void PortalEnvironmentChanged() = 0;
    // GetPlayerLocation of the user: false on a transport failure.
    virtual bool GetPlayerLocation(const std::string& user, std::string& place, C3DVector& position, DWORD& result) = 0;
    virtual void SendPlayerLocation(const std::string& requester, const std::string& place, const C3DVector& position,
                                    const std::string& text, int warpArgument) = 0;

    // The local avatar.
    virtual bool HasAvatar() = 0;
    virtual std::string AvatarName() = 0;
    virtual int AvatarLevel() = 0;
    virtual int AvatarAction() = 0;
    virtual bool HoldingFishingRod() = 0;
    virtual void RecastFishingRod(DWORD flags) = 0;
    // The fishing panel's bonuses: bait 5, rod 50, the skill range from a level.
    virtual void SetFishBaitBonus(int bonus) = 0;
    virtual void SetFishRodBonus(int bonus) = 0;
    virtual void SetFishSkillRange(int from) = 0;
    virtual void HistoryLine(const std::string& text) = 0;
    // A player's avatar (the own one for this machine): its name; false when none.
    virtual bool FindAvatar(SSMACHINEID player, std::string& name) = 0;
    // A present balloon over the player's avatar; withPicture: the level-up picture
    // (the seventh flower template), when there is one.
    virtual void PresentBalloon(SSMACHINEID player, int kind, const std::string& text, bool withPicture) = 0;

    // The level-up tip at a level (the server's ShowLevelUpTip).
    virtual void ShowLevelUpTip(int level) = 0;

    virtual bool SendAddPlayerItem(int v1, DWORD v2, float v3, int v4, int v5, int v6, const _GUID& uuid, int v7,
                                   const CString& text) = 0;
    virtual bool SendSubPlayerItem(int v1, const _GUID& uuid, int v2, int v3, int v4) = 0;
    virtual bool SendAddPlayerMoney(const CString& text, int v1, int v2, int v3, int v4) = 0;
};

// The bridge command of a server warp by its zone code / 10000.
std::string WarpCommandForZone(LONG zone);
// The two texts a purge warps with: the area's first five digits, zeroed to ten; the
// area without its last three digits as seven, the third made '1'.
void PurgeWarpTexts(long long areaCode, std::string& building, std::string& front);
// The string number of a fishing result's text: 1398 + the lowest result bit's place.
int FishingResultString(DWORD flags);

class CMainWindowEvents : public CServerCallForwarder {
public:
    explicit CMainWindowEvents(IMainWindowEventHost& host) : m_host(&host) {}

    RPCRESULT PortalOwnerUserChanged(SSMACHINEID from, SSMACHINEID to) override;
    RPCRESULT Purged(SSMACHINEID from, SSMACHINEID to) override;
    RPCRESULT PortalEnvironmentChanged(SSMACHINEID from, SSMACHINEID to) override;
    RPCRESULT Disconnected(SSMACHINEID from, SSMACHINEID to, const DWORD& reason) override;
    RPCRESULT WarpToLocation(SSMACHINEID from, SSMACHINEID to, const char* placeCode, const LONG& zone,
                             const C3DVector& position, const CString& text, const int& value) override;
    RPCRESULT PlayerLocationRequested(SSMACHINEID from, SSMACHINEID to, const CString& requester, const CString& name,
                                      const CString& text, const int& value, const bool& allowed) override;
    RPCRESULT ShowLevelUpTip(SSMACHINEID from, SSMACHINEID to, const LONG& level) override;
    // The server's date and time stand in the game's clock until the next game pass
    // writes the local one there again.
    RPCRESULT SetServerTime(SSMACHINEID from, SSMACHINEID to, const COleDateTime& time) override;
    RPCRESULT PlayerLevelUp(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& player) override;
    RPCRESULT ShowPlayerBalloon(SSMACHINEID from, SSMACHINEID to, const SSMACHINEID& player, const LONG& kind) override;
    RPCRESULT FishingResultNotice(SSMACHINEID from, SSMACHINEID to, const DWORD& flags, const CString& name) override;
    RPCRESULT RequestAddPlayerItem(SSMACHINEID from, SSMACHINEID to, const int& v1, const DWORD& v2, const float& v3,
                                   const int& v4, const int& v5, const int& v6, const _GUID& uuid, const int& v7,
                                   const CString& text) override;
    RPCRESULT RequestSubPlayerItem(SSMACHINEID from, SSMACHINEID to, const int& v1, const _GUID& uuid, const int& v2,
                                   const int& v3, const int& v4) override;
    RPCRESULT RequestAddPlayerMoney(SSMACHINEID from, SSMACHINEID to, const CString& text, const int& v1, const int& v2,
                                    const int& v3, const int& v4) override;

private:
    IMainWindowEventHost* m_host;
};

// The host over the running game: the client's connection, the bridge commands, the
// local avatar and the other players, the main window and its chat history. The
// environment box and the fishing panel are not built yet: their steps are traced.
IMainWindowEventHost& ClientMainWindowEventHost();
// ConfirmLevelUpTip over the client's connection (one-way).
void SendConfirmLevelUpTip();
