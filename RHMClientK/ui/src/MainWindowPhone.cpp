// The main window's hand phone: built once with it when no phone came from outside,
// its calls over the client's connection, its boxes and sounds the game's.
#include "ui/MainWindowPhone.h"
#include "social/FXAvatarInfoBox.h"

#include <cstring>

#include "app/ErrorBox.h"
#include "app/LogonProcedure.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "chat/FXChattingHistoryDialog.h"
#include "chat/FXHandPhone.h"
#include "chat/MemoBox.h"
#include "core/RHMClient.h"
#include "objects/Character.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "scene/GamePass.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "ui/ServerConnection.h"

namespace {

// True while a reload was asked for before a phone existed. ReloadMainWindowHandPhone sets it and
// buildHandPhone pays it off once the phone is made.
bool g_reloadPending = false;

// The length is bounded by the field's size, so an id that fills the whole array without a
// terminating zero is still read correctly. An unset id gives an empty string, which MessageFolder
// tests for.
std::string OwnUserId()
{
    return std::string(g_logonRecord.userId, strnlen(g_logonRecord.userId, sizeof g_logonRecord.userId));
}

// Each call runs guarded over the client's connection.
class ClientMessageCalls : public chat::IHandPhoneCalls {
public:
    bool GetMessages(std::vector<CPhoneMessage>& fresh, std::vector<CPhoneMessage>& old) override
    {
        bool ok = false;
        // The lambda reports RPC_OK whatever the call returned, so the call's own answer travels
        // out through ok. If the guarded body never reaches the assignment, ok stays false and the
        // phone sees a failed call.
        CRHMClient::Guarded([&] {
            ok = chat::ProxyHandPhoneCalls(ServerClient()).GetMessages(fresh, old);
            return RPC_OK;
        });
        return ok;
    }
    bool UpdateMessage(int id) override
    {
        return Run([&] { return chat::ProxyHandPhoneCalls(ServerClient()).UpdateMessage(id); });
    }
    bool DeleteMessage(int id) override
    {
        return Run([&] { return chat::ProxyHandPhoneCalls(ServerClient()).DeleteMessage(id); });
    }

    // The proxy is built inside the callable, so looking up the client also happens under the
    // guard and not before it.
    template <typename F>
    static bool Run(F call)
    {
        bool ok = false;
        CRHMClient::Guarded([&] {
            ok = call();
            return RPC_OK;
        });
        return ok;
    }
};

// Each method only picks the proxy method; Run supplies the proxy, the guard and the false
// default. The result and groupId references are filled by the proxy, so they mean something only
// when the call got that far.
class ClientFriendCalls : public chat::IHandPhoneFriendCalls {
public:
    bool MoveFriendToGroup(int groupId, const std::string& friendId, DWORD& result) override
    {
        return Run([&](auto& p) { return p.MoveFriendToGroup(groupId, friendId, result); });
    }
    bool GetHandPhoneData(std::vector<CFriendGroup>& groups) override
    {
        return Run([&](auto& p) { return p.GetHandPhoneData(groups); });
    }
    bool AddFriendGroup(const std::string& name, int& groupId, DWORD& result) override
    {
        return Run([&](auto& p) { return p.AddFriendGroup(name, groupId, result); });
    }
    bool RenameFriendGroup(int groupId, const std::string& name, DWORD& result) override
    {
        return Run([&](auto& p) { return p.RenameFriendGroup(groupId, name, result); });
    }
    bool DeleteFriendGroup(int groupId, DWORD& result) override
    {
        return Run([&](auto& p) { return p.DeleteFriendGroup(groupId, result); });
    }
    bool DeleteFriend(const std::string& friendId, DWORD& result) override
    {
        return Run([&](auto& p) { return p.DeleteFriend(friendId, result); });
    }
    bool RequestInsertingFriendList(SSMACHINEID target) override
    {
        return Run([&](auto& p) { return p.RequestInsertingFriendList(target); });
    }
    bool ResponseInsertingFriendList(SSMACHINEID requester, bool accept) override
    {
        return Run([&](auto& p) { return p.ResponseInsertingFriendList(requester, accept); });
    }

private:
    // The generic lambdas take the proxy by reference, which lives just for this one guarded call.
    // A call must therefore not keep it.
    template <typename F>
    static bool Run(F call)
    {
        bool ok = false;
        CRHMClient::Guarded([&] {
            chat::ProxyHandPhoneFriendCalls proxy(ServerClient());
            ok = call(proxy);
            return RPC_OK;
        });
        return ok;
    }
};

// Same pattern as the friend calls, over the talk proxy: true means the proxy call itself returned
// true, and a call cut short inside the guard counts as false.
class ClientTalkCalls : public chat::IHandPhoneTalkCalls {
public:
    bool MakeCall(const std::string& callee) override
    {
        return Run([&](auto& p) { return p.MakeCall(callee); });
    }
    bool ReceiveCall(const std::string& caller, bool accept) override
    {
        return Run([&](auto& p) { return p.ReceiveCall(caller, accept); });
    }
    bool HangUp(const std::string& partner) override
    {
        return Run([&](auto& p) { return p.HangUp(partner); });
    }
    bool SendLine(const std::string& receiver, const std::string& text) override
    {
        return Run([&](auto& p) { return p.SendLine(receiver, text); });
    }
    bool LeaveMessage(const std::string& receiver, const std::string& text) override
    {
        return Run([&](auto& p) { return p.LeaveMessage(receiver, text); });
    }

private:
    template <typename F>
    static bool Run(F call)
    {
        bool ok = false;
        CRHMClient::Guarded([&] {
            chat::ProxyHandPhoneTalkCalls proxy(ServerClient());
            ok = call(proxy);
            return RPC_OK;
        });
        return ok;
    }
};

// Looks up the window, chat and characters anew on each request instead of holding pointers, so it
// can outlive them. Where one is absent the answer is an empty string, false, or no action.
class ClientPhoneHost : public chat::IHandPhoneHost {
public:
    void ErrorBox(const std::string& text) override { ShowErrorBox("%s", text.c_str()); }
    std::string UiString(int number) override { return GetUiString(number); }
    void HistoryLine(const std::string& text) override
    {
        FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
        if (CMainWindowChat* chat = w ? w->GetChat() : nullptr)
            chat->History()->AddLine(chat::kSystemSender, text, std::nullopt);
    }
    bool HasSwearWord(const std::string& text) override
    {
        FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
        // The filter works on a copy, so the caller's text stays as typed; only the yes or no is
        // used. Without a main window no text counts as swearing.
        std::string copy = text;
        return w && w->FilterSwearWords(copy);
    }
    std::string OwnNickname() override { return g_localCharacter ? g_localCharacter->LabelName() : std::string(); }
    void PlaySound(int id) override { PlaySoundId(id, 1.0f, false, false); }
    // The avatar the profile box shows, as it stands now.
    bool ShownAvatar(std::string& nickname, SSMACHINEID& owner) override
    {
        FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
        SocialAvatar avatar;
        // The outputs are written only after all three checks pass, so on false the caller's
        // nickname and owner are unchanged.
        if (!w || !w->GetProfileBox() || !w->GetProfileBox()->ShownAvatar(avatar)) return false;
        nickname = avatar.nickname;
        owner = avatar.machine;
        return true;
    }
    std::string AccountOfNickname(const std::string& nickname) override
    {
        // Goes from the shown nickname back to the account text of a character present now. The
        // first match in the map's order wins, and a nickname nobody here bears gives an empty
        // string. The 50 bounds the read when the label has no terminating zero.
        for (const auto& [machine, character] : g_playerCharacters)
            if (character && nickname == character->LabelName())
                return std::string(character->labelText, strnlen(character->labelText, 50));
        return std::string();
    }
    std::filesystem::path MessageFolder() override
    {
        const std::string id = OwnUserId();
        // Without a logged-on id the path is empty, so no folder is made up from an empty user
        // name.
        return id.empty() ? std::filesystem::path() : chat::UserHistoryFolder(id);
    }
};

} // namespace

// Null when there is no window, no phone, or a phone of another class, so callers need one null
// check for all three cases.
FXHandPhone* MainWindowHandPhone()
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    return w ? dynamic_cast<FXHandPhone*>(w->HandPhone()) : nullptr;
}

void ReloadMainWindowHandPhone()
{
    // The flag is cleared before loading, so a request that was waiting is not served a second
    // time later. With no phone the request is only remembered; several such requests collapse
    // into one load.
    if (FXHandPhone* phone = MainWindowHandPhone()) {
        g_reloadPending = false;
        phone->LoadHandPhoneData();
    } else {
        g_reloadPending = true;
    }
}

bool HandPhoneReloadPending() { return g_reloadPending; }

void FXTarvoMainWindow::buildHandPhone()
{
    // A phone that is already set is kept, which also makes a second call harmless. In that case
    // the pending flag is left as it is.
    if (!m_app || m_handPhone) return;
    // The phone receives the addresses of these four objects, so they must last beyond this
    // function. Being static, they are shared by every phone built here.
    static ClientMessageCalls messages;
    static ClientFriendCalls friends;
    static ClientTalkCalls talk;
    static ClientPhoneHost host;
    auto* phone = new FXHandPhone(m_app, chat::HandPhoneServices{&messages, &friends, &talk, &host});
    m_handPhone = phone;
    // Marks the phone as the window's own, as opposed to one handed in from outside, which returns
    // above without reaching this line.
    m_ownsHandPhone = true;
    // Runs after m_handPhone is set, so anything the load reaches through MainWindowHandPhone
    // already finds this phone.
    if (g_reloadPending) {
        g_reloadPending = false;
        phone->LoadHandPhoneData();
    }
}
