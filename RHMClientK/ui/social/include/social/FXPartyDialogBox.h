// The party the local user belongs to: its members with their level or idle state,
// the leader, and the buttons to release a member, refresh the list and open a
// member's web detail page. It answers the server's invitations and reports the
// party's results; the party exists exactly while the leader name is not empty.
#pragma once

#include <map>
#include <string>

#include "social/SocialHost.h"
#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class FXIcon;
class FXList;
class FXTarvoMessageBox;

struct tagPartyInfo {
    int kind = 0; // 0 the leader
    std::string name;
    std::string nickname;
    int level = 0;
    int active = 0; // 0 idle
};

class FXPartyDialogBox : public FXSkinDialog {
    TFX_DECLARE(FXPartyDialogBox)
public:
    enum { ID_RELEASE = 54, ID_MEMBERS = 55, ID_REFRESH = 56, ID_DETAIL = 57 };
    static constexpr FXint kWidth = 220, kHeight = 160, kTitleHeight = 26;

    FXPartyDialogBox(FXApp* app, ISocialHost& host, const FXDialogSkin& skin);
    ~FXPartyDialogBox() override;

    // The profile box hidden with the party when it ends (not owned).
    void SetProfileBox(FXWindow* profile) { m_profile = profile; }
    bool HasParty() const { return !m_leader.empty(); }
    const std::string& LeaderName() const { return m_leader; }
    const std::map<int, tagPartyInfo>& Members() const { return m_members; }
    bool InvitationOpen() const { return m_invitationOpen != 0; }
    FXList* MemberList() const { return m_list; }
    FXButtonEx* ReleaseButton() const { return m_release; }

    void show() override;
    void RefreshLocalMember();
    void ReceiveParty(const std::string& inviter, const std::string& text);
    void SetPartyInfo(const std::string& invitee, const std::string& text, bool accepted);
    void ShowPartyResult(DWORD code);
    void UpdatePartyList(const std::string& name, const std::string& nickname, int mode);
    // The answer of the invitation box (1 yes).
    void AnswerInvitation(const std::string& inviter, int answer);

    long onCmdRelease(FXObject*, FXSelector, void*);
    long onCmdSelectMember(FXObject*, FXSelector, void*);
    long onCmdRefresh(FXObject*, FXSelector, void*);
    long onCmdDetail(FXObject*, FXSelector, void*);

protected:
    FXPartyDialogBox() = default;

private:
    bool setPartyInfo(const std::string& name, int mode);
    bool receiveParty(const std::string& inviter, bool accept);
    void fetchMembers();
    void rebuildList();
    const tagPartyInfo* selected() const;
    std::string localName() const;

    ISocialHost* m_host = nullptr;
    FXWindow* m_profile = nullptr;
    std::string m_leader;
    FXList* m_list = nullptr;
    FXButtonEx* m_release = nullptr;
    FXButtonEx* m_refresh = nullptr;
    FXButtonEx* m_detail = nullptr;
    std::map<int, tagPartyInfo> m_members;
    FXIcon* m_leaderIcon = nullptr;
    FXIcon* m_memberIcon = nullptr;
    FXuchar m_invitationOpen = 0;
};
