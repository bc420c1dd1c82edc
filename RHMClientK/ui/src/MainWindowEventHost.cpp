// The main window's server events over the running game.
#include "platform/Trace.h"
#include <cstdint>
#include <cstring>

#include "app/BridgeCommands.h"
#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/GameWindow.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/MemoBox.h"
#include "core/RHMClient.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "hobby/FXFishBox.h"
#include "objects/Character.h"
#include "objects/ChatBalloon.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/ObjectKinds.h"
#include "objects/OtherPlayers.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "tarvofox/FXFrame.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "ui/MainWindowEvents.h"
#include "ui/MainWindowHost.h"
#include "ui/ServerConnection.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

constexpr int kEventHostMessageTitle = 35;
// The level-up balloon's picture comes from this flower template (counting from 1).
constexpr int kLevelUpFlowerTemplate = 7;

// May be null, so each user tests the result before calling through it.
FXTarvoMainWindow* Window() { return g_mainWindow; }

// Finds the character for a machine id, first in the player table and then by comparing with the
// local machine's id. Null means that the player has no avatar here, and callers have to allow for
// that.
CYCharacter* Avatar(SSMACHINEID player)
{
    const auto it = g_playerCharacters.find(static_cast<DWORD>(player));
    if (it != g_playerCharacters.end()) return it->second;
    // None is ruled out explicitly, so that it can't match a local id that is itself None and pass
    // for the local avatar.
    if (g_localCharacter && player != SSMACHINEID::None && player == ServerClient().Stage().GetLocalMachineID())
        return g_localCharacter;
    return nullptr;
}

// The seventh flower template, whose picture the balloon shows (the balloon finds the
// picture by the template's name); empty when there are fewer.
std::string LevelUpPicture()
{
    // The filter steers the first/next walk below, so it must be set before the first template is
    // asked for.
    SetTemplateKindFilter(CLASS_FLOWER);
    CYItemObject* t = FirstTemplateOfKind();
    // Counting starts at 1 because the first template is already in hand, so six steps reach the
    // seventh. With only five templates the step at i = 5 gives null and the loop stops.
    for (int i = 1; t && i < kLevelUpFlowerTemplate; ++i) t = NextTemplateOfKind();
    return t ? std::string(t->name.c_str()) : std::string();
}

// Turns the requests of the event code into actions on the main window, the local avatar, the
// loaded world and the server connection. These are looked up in each call and not cached, so an
// event that comes while the window or avatar is absent is dropped or answered with an empty
// value.
class ClientEventHost : public IMainWindowEventHost {
public:
    // The text goes in as an argument to "%s", never as the format itself, so a percent sign in a
    // server message is printed and not interpreted. ErrorBox does the same.
    void Trace(const std::string& line) override { platform::Trace("%s\n", line.c_str()); }
    void ErrorBox(const std::string& text) override { ShowErrorBox("%s", text.c_str()); }
    void MessageBox(const std::string& text) override
    {
        ShowMessageBox(nullptr, GetUiString(kEventHostMessageTitle), text, nullptr, MBOX_OK, 0, 0, 1, 0, 0, nullptr, 0);
    }
    void ShowNotice(int kind, const std::string& text) override
    {
        if (FXTarvoMainWindow* w = Window()) w->ShowNotice(kind, text);
    }
    std::string UiString(int number) override { return GetUiString(number); }

    int AccountMode() override { return g_logonRecord.accountMode; }
    void SetAccountMode(int mode) override { g_logonRecord.accountMode = mode; }
    void HideTopBar() override
    {
        if (FXTarvoMainWindow* w = Window(); w && w->GetTopBar()) w->GetTopBar()->hide();
    }
    // The :: reaches the free function of the same name; without it this method would call itself.
    void SetWarpArgument(int value) override { ::SetWarpArgument(value); }
    bool CanWarpInto(int kind, const std::string& place, const std::string& extra) override
    {
        return ServerClient().CanWarpInto(kind, place.c_str(), extra.c_str());
    }
    void SetBridgeCommand(const std::string& name, const std::vector<std::string>& args) override
    {
        ::SetBridgeCommand(name, args);
    }
    long long AreaCode() override
    {
        const CYWorld* world = g_loadedWorld;
        // Zero stands for no loaded world.
        return world ? world->placeCode : 0;
    }
    void EndDisconnectedGame() override
    {
        // Set before the exit answer is given, so that code run by the exit path already sees the
        // connection as lost. It is set even when there is no window to close.
        g_gameWindow.connectionLost = true;
        // The exit question's "yes", without the question.
        if (FXTarvoMainWindow* w = Window()) w->onExitAnswer(w, 0, reinterpret_cast<void*>(std::intptr_t{1}));
    }
    bool GetPortalOwner(std::string& owner) override
    {
        bool ok = false;
        CString name;
        // The lambda fills ok and name by reference; their starting values, false and empty, stand
        // if the call fails before writing them.
        const RPCRESULT r = CRHMClient::Guarded(
            [&] { return ServerClient().GetPortalOwner(SSMACHINEID::None, SSMACHINEID::None, ok, name); });
        // The caller's string is overwritten on failure too, so it is meaningful only when true is
        // returned. That takes both a completed call and a positive answer in ok.
        owner = name.str();
        return r == RPC_OK && ok;
    }
    void SetWorldOwner(const std::string& owner) override { m_owner = owner; }
    void EnableEnvironmentForOwner(const std::string& owner) override
    {
        if (FXTarvoMainWindow* w = Window(); w && w->GetEnvironmentBox()) w->GetEnvironmentBox()->EnableForOwner(owner);
    }
    void PortalEnvironmentChanged() override
    {
        if (FXTarvoMainWindow* w = Window(); w && w->GetEnvironmentBox())
            w->GetEnvironmentBox()->PortalEnvironmentChanged();
    }
    bool GetPlayerLocation(const std::string& user, std::string& place, C3DVector& position, DWORD& result) override
    {
        // The remote call writes the place into this fixed-length string, which is copied to the
        // caller's std::string afterwards.
        CFLString<10> code;
        const RPCRESULT r = CRHMClient::Guarded([&] {
            return ServerClient().GetPlayerLocation(SSMACHINEID::None, SSMACHINEID::None, CString(user), code, position,
                                                    result);
        });
        place = code.c_str();
        // True says only that the call completed; the server's own verdict is in result and has to
        // be checked separately.
        return r == RPC_OK;
    }
    void SendPlayerLocation(const std::string& requester, const std::string& place, const C3DVector& position,
                            const std::string& text, int warpArgument) override
    {
        // The call requires somewhere to put its result, but neither that nor the return code is
        // passed on to the caller.
        DWORD result = 0;
        CRHMClient::Guarded([&] {
            return ServerClient().SendPlayerLocation(SSMACHINEID::None, SSMACHINEID::None, CString(requester),
                                                     CString(place), position, CString(text), warpArgument, result);
        });
    }
    // Ask this first where it matters, because the getters below answer with an empty name, 0 or
    // false when there is no avatar, and 0 may also be a real value.
    bool HasAvatar() override { return g_localCharacter != nullptr; }
    std::string AvatarName() override { return g_localCharacter ? g_localCharacter->LabelName() : std::string(); }
    int AvatarLevel() override { return g_localCharacter ? static_cast<int>(g_localCharacter->level) : 0; }
    int AvatarAction() override { return g_localCharacter ? g_localCharacter->currentAction : 0; }
    bool HoldingFishingRod() override { return g_localCharacter && g_localCharacter->IsHoldingFishRod(); }
    void RecastFishingRod(DWORD flags) override
    {
        if (g_localCharacter) g_localCharacter->CastFishingRod(flags);
    }
    // The fishing result's skills last on the panel until its next reset.
    void SetFishBaitBonus(int bonus) override
    {
        // The bait value goes in as the panel's power reduction, while the rod value below becomes
        // its pull bonus. Without a panel the value is dropped and not kept for later.
        if (FXFishBox* box = Panel()) box->SetPowerReduction(bonus);
    }
    void SetFishRodBonus(int bonus) override
    {
        if (FXFishBox* box = Panel()) box->SetPullBonus(bonus);
    }
    void SetFishSkillRange(int from) override
    {
        if (FXFishBox* box = Panel()) box->SetSkillRange(from);
    }
    FXFishBox* Panel()
    {
        FXTarvoMainWindow* w = Window();
        // The window hands out its fish box under a more general type, so the cast checks the
        // class. Null covers both a missing window and a box of another class, which is the one
        // test the three setters make.
        return w ? dynamic_cast<FXFishBox*>(w->FishBox()) : nullptr;
    }
    void HistoryLine(const std::string& text) override
    {
        FXTarvoMainWindow* w = Window();
        // The conditional makes chat null when the window is missing as well as when the window
        // has no chat, so a single test covers both.
        if (CMainWindowChat* chat = w ? w->GetChat() : nullptr)
            chat->History()->AddLine(chat::kSystemSender, text, std::nullopt);
    }
    bool FindAvatar(SSMACHINEID player, std::string& name) override
    {
        CYCharacter* c = Avatar(player);
        if (!c) return false;
        // Written only when the avatar is found; otherwise the caller's string keeps its old
        // content.
        name = c->LabelName();
        return true;
    }
    void PresentBalloon(SSMACHINEID player, int kind, const std::string& text, bool withPicture) override
    {
        CYCharacter* c = Avatar(player);
        if (!c) return;
        // The template walk is made only when a picture is wanted. The string is held in a local
        // so that the pointer taken from it stays valid during the call below.
        const std::string picture = withPicture ? LevelUpPicture() : std::string();
        // An empty name is turned into null, so a balloon without a picture isn't given an empty
        // template name to look up.
        CreatePresentBalloon(c, text.c_str(), picture.empty() ? nullptr : picture.c_str(), kind, c->parent);
    }
    void ShowLevelUpTip(int level) override
    {
        if (FXTarvoMainWindow* w = Window()) w->ShowLevelUpTip(level);
    }
    bool SendAddPlayerItem(int v1, DWORD v2, float v3, int v4, int v5, int v6, const _GUID& uuid, int v7,
                           const CString& text) override
    {
        // True means that the call completed with RPC_OK, and any other code gives false. The
        // values are passed on in the order received, with None for both machine ids.
        return CRHMClient::Guarded([&] {
                   return ServerClient().AddPlayerItemFromClient(SSMACHINEID::None, SSMACHINEID::None, v1, v2, v3, v4,
                                                                 v5, v6, uuid, v7, text);
               }) == RPC_OK;
    }
    bool SendSubPlayerItem(int v1, const _GUID& uuid, int v2, int v3, int v4) override
    {
        // Here the uuid comes second, right after v1, while adding an item takes it seventh. The
        // neighbouring integers could be swapped without a compile error, so keep the order when
        // editing.
        return CRHMClient::Guarded([&] {
                   return ServerClient().SubPlayerItemFromClient(SSMACHINEID::None, SSMACHINEID::None, v1, uuid, v2, v3,
                                                                 v4);
               }) == RPC_OK;
    }
    bool SendAddPlayerMoney(const CString& text, int v1, int v2, int v3, int v4) override
    {
        // The text leads the argument list here, whereas adding an item has it last.
        return CRHMClient::Guarded([&] {
                   return ServerClient().AddPlayerMoneyFromClient(SSMACHINEID::None, SSMACHINEID::None, text, v1, v2,
                                                                  v3, v4);
               }) == RPC_OK;
    }

private:
    std::string m_owner;
};

} // namespace

IMainWindowEventHost& ClientMainWindowEventHost()
{
    // Built on the first call and shared by all later ones, so the owner name set through one
    // reference is kept for the next. Callers must not delete it.
    static ClientEventHost host;
    return host;
}

void SendConfirmLevelUpTip()
{
    // The return code is ignored, so a failed confirmation goes unreported to the caller.
    CRHMClient::Guarded([] { return ServerClient().ConfirmLevelUpTip(SSMACHINEID::None, SSMACHINEID::None); });
}
