/*
 * Runs the party window: it lists the members, answers invitations, and asks the server to add or
 * remove members or dissolve the party. The request methods don't change the list themselves;
 * UpdatePartyList does, and that is where the window catches up with the party. m_members holds
 * the records, rebuildList turns them into rows, and selected finds the record behind a row again.
 * m_leader decides what the local player may release; rebuildList sets it from the records, and
 * the invitation handlers set it earlier.
 */
#include "social/FXPartyDialogBox.h"

#include <cstdio>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "core/RHMClient.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"

static const FXMapEntry FXPartyDialogBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXPartyDialogBox::ID_RELEASE, FXPartyDialogBox::onCmdRelease),
    TFX_MAPFUNC(SEL_COMMAND, FXPartyDialogBox::ID_MEMBERS, FXPartyDialogBox::onCmdSelectMember),
    TFX_MAPFUNC(SEL_COMMAND, FXPartyDialogBox::ID_REFRESH, FXPartyDialogBox::onCmdRefresh),
    TFX_MAPFUNC(SEL_COMMAND, FXPartyDialogBox::ID_DETAIL, FXPartyDialogBox::onCmdDetail),
};
TFX_IMPLEMENT(FXPartyDialogBox, FXSkinDialog, FXPartyDialogBoxMap, TFX_COUNT(FXPartyDialogBoxMap))

namespace {

constexpr FXuint kPartyDialogOptions = 0xfe0000;
constexpr SSMACHINEID kPartyNone = SSMACHINEID::None;
constexpr int kPartyNoticeTitle = 35, kInvited = 627, kRefused = 725, kDissolved = 628, kLeft = 629, kJoined = 633;
constexpr int kResultTexts[] = {634, 726, 727, 724}; // codes 5 to 8
constexpr FXuint kNoticeMs = 5000;

void Notice(FXObject* owner, const std::string& text)
{
    ShowMessageBox(owner, GetUiString(kPartyNoticeTitle), text, nullptr, MBOX_OK, 0, 0, 1, 0, MBOX_TIMEOUT | 1, nullptr,
                   kNoticeMs);
}

// The inviter's name comes back through the box's userText, where ReceiveParty put it. A target of
// another type is ignored.
int AnswerInvitationBox(FXObject* target, int answer, FXTarvoMessageBox* box)
{
    if (auto* party = dynamic_cast<FXPartyDialogBox*>(target)) party->AnswerInvitation(box->userText, answer);
    return 1;
}

} // namespace

FXPartyDialogBox::FXPartyDialogBox(FXApp* app, ISocialHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kPartyDialogOptions, 0, 0, kWidth, kHeight, 2, 2, kWidth - 4, 20), m_host(&host)
{
    setBackColor(0xff141414);
    auto* centre = new FXLabel(this, "", kWidgetSkin.Gif("party_center"), LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, 96,
                               0, 0, 0, 0);
    (void)centre;
    auto* frame = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, 96, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    m_list = new FXList(frame, this, ID_MEMBERS, LIST_BROWSESELECT | LAYOUT_EXPLICIT, 11, 0, 197, 96);
    m_list->setBackColor(0xffbaeac0);
    m_list->setSelBackColor(0xff0a220a);
    m_list->setSelTextColor(0xffffffff);
    m_list->setTextColor(0xff000000);
    auto* bottom = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight + 96, kWidth, 38, 0, 0, 0, 0, 0, 0);
    bottom->setBackColor(0);
    new FXLabel(bottom, "", kWidgetSkin.Gif("party_bottom"), LAYOUT_EXPLICIT, 0, 0, kWidth, 38, 0, 0, 0, 0);
    m_release = fxPictureButton(bottom, this, ID_RELEASE,
                                kWidgetSkin.ButtonFaces("partyrelease", "partyrelease_", "partyrelease_d"), 10, 10, 58,
                                18, kLargeButtonSounds);
    m_refresh = fxPictureButton(bottom, this, ID_REFRESH,
                                kWidgetSkin.ButtonFaces("partyinforefresh", "partyinforefresh_", "partyinforefresh_d"),
                                81, 10, 58, 18, kLargeButtonSounds);
    m_detail = fxPictureButton(bottom, this, ID_DETAIL,
                               kWidgetSkin.ButtonFaces("DetailUserInfo", "DetailUserInfo_", "DetailUserInfo_d"), 152,
                               10, 58, 18, kLargeButtonSounds);
    m_leaderIcon = kWidgetSkin.Gif("party_arrow");
    m_memberIcon = kWidgetSkin.Gif("party_arrowd");
}

FXPartyDialogBox::~FXPartyDialogBox() = default;

std::string FXPartyDialogBox::localName() const
{
    SocialAvatar me;
    return m_host->LocalAvatar(me) ? me.name : std::string();
}

void FXPartyDialogBox::show()
{
    // Release stays off until onCmdSelectMember has checked the chosen row.
    m_release->disable();
    m_refresh->enable();
    FXSkinDialog::show();
    raise();
}

// Mode 1 adds the named player and mode 0 takes them out. A failure is logged and returned, and
// m_members stays as it was.
bool FXPartyDialogBox::setPartyInfo(const std::string& name, int mode)
{
    CRHMClient& client = m_host->Client();
    if (CRHMClient::Guarded(
            [&] { return client.PT_SetPartyInfo(kPartyNone, kPartyNone, CString(name.c_str()), mode); }) == RPC_OK)
        return true;
    fxwarning("Error: PT_SetPartyInfo\n");
    return false;
}

bool FXPartyDialogBox::receiveParty(const std::string& inviter, bool accept)
{
    CRHMClient& client = m_host->Client();
    if (CRHMClient::Guarded(
            [&] { return client.PT_ReceiveParty(kPartyNone, kPartyNone, CString(inviter.c_str()), accept); }) == RPC_OK)
        return true;
    fxwarning("Error: PT_ReceiveParty\n");
    return false;
}

// Mode 2 makes UpdatePartyList fetch and redraw without a history line.
void FXPartyDialogBox::RefreshLocalMember()
{
    if (!HasParty()) return;
    SocialAvatar me;
    if (!m_host->LocalAvatar(me)) return;
    UpdatePartyList(me.name, me.nickname, 2);
}

long FXPartyDialogBox::onCmdRefresh(FXObject*, FXSelector, void*)
{
    RefreshLocalMember();
    return 1;
}

void FXPartyDialogBox::ReceiveParty(const std::string& inviter, const std::string& text)
{
    // Only one invitation can be open: another one, or one that comes while in a party, is refused
    // at once without asking. AnswerInvitation clears the flag.
    if (HasParty() || m_invitationOpen) {
        receiveParty(inviter, false);
        return;
    }
    m_invitationOpen = 1;
    FXTarvoMessageBox* box = ShowMessageBox(this, "", text + GetUiString(kInvited), AnswerInvitationBox,
                                            MBOX_NEW_YES_NO, 0, 0, 1, 0, 1, nullptr, 0);
    if (box) box->userText = inviter;
}

void FXPartyDialogBox::AnswerInvitation(const std::string& inviter, int answer)
{
    if (answer == FXTarvoMessageBox::ANSWER_FIRST) {
        m_leader = inviter;
        receiveParty(inviter, true);
    } else {
        receiveParty(inviter, false);
    }
    m_invitationOpen = 0;
}

void FXPartyDialogBox::SetPartyInfo(const std::string& invitee, const std::string& text, bool accepted)
{
    if (accepted) {
        m_leader = localName();
        setPartyInfo(invitee, 1);
        return;
    }
    // With fewer than two members the refusal leaves nobody else in the party, so mode 0 is sent
    // for the local player as well.
    if (m_members.size() < 2) setPartyInfo(localName(), 0);
    Notice(this, text + GetUiString(kRefused));
}

void FXPartyDialogBox::ShowPartyResult(DWORD code)
{
    // The check must come before the subtraction, since code is unsigned and indexes a table of
    // four: 5 gives text 634, 8 gives 724.
    if (code < 5 || code > 8) return;
    Notice(this, GetUiString(kResultTexts[code - 5]));
}

// Mode 0 is a departure, 1 an arrival and 2 a quiet refresh. A departure is applied to the records
// held here, while the other two fetch the whole list from the server. The notice is built first
// because it needs the leaving member's nickname and the member count from before the removal.
void FXPartyDialogBox::UpdatePartyList(const std::string& name, const std::string& nickname, int mode)
{
    const std::string me = localName();
    std::string shown = nickname;
    if (shown.empty())
        for (const auto& [key, member] : m_members)
            if (member.name == name) shown = member.nickname;
    std::string notice = shown;
    if (mode == 0) {
        // The count still includes the one who leaves. With leader A and member B, A leaving
        // dissolves the party; with a third member it is an ordinary departure, and m_leader stays
        // unless A is the local player.
        if (name == m_leader && m_members.size() <= 2) {
            m_leader.clear();
            notice = GetUiString(kDissolved);
        } else {
            notice += GetUiString(kLeft);
            if (name == me) m_leader.clear();
        }
    } else if (mode == 1) {
        notice += GetUiString(kJoined);
    }
    // Other players' arrivals and departures go to the history. The local player's own arrival
    // doesn't, but their departure does, since m_leader has been cleared by then.
    if ((mode != 2 && name != me) || (mode == 0 && m_leader.empty())) m_host->HistoryLine(notice);
    if (mode == 0 && name == me) {
        m_members.clear();
        m_list->clearItems();
    } else if (mode == 0) {
        for (auto it = m_members.begin(); it != m_members.end(); ++it)
            if (it->second.name == name) {
                // Erasing invalidates the iterator, so the loop has to stop here.
                m_members.erase(it);
                break;
            }
        rebuildList();
    } else {
        fetchMembers();
        rebuildList();
    }
    if (m_members.empty()) {
        hide();
        if (m_profile) m_profile->hide();
    }
}

// A failed question keeps the records it has: the party still stands on the server.
void FXPartyDialogBox::fetchMembers()
{
    CRHMClient& client = m_host->Client();
    std::vector<CPartyMember> members;
    if (CRHMClient::Guarded([&] { return client.PT_GetPartyInfo(kPartyNone, kPartyNone, members); }) != RPC_OK) {
        fxwarning("Error: PT_GetPartyInfo\n");
        return;
    }
    m_members.clear();
    int key = 0;
    for (const CPartyMember& m : members)
        m_members[key++] = tagPartyInfo{m.code, m.userId.str(), m.nickName.str(), m.level, m.active};
}

// Each row carries its position among the records, not its key: once key 1 of 0, 1 and 2 is
// erased, the two rows left hold 0 and 1. Text beyond 159 bytes is cut. m_leader keeps its old
// value when no record has kind 0.
void FXPartyDialogBox::rebuildList()
{
    m_list->clearItems();
    int position = 0;
    for (const auto& [key, member] : m_members) {
        char text[160];
        if (member.active) std::snprintf(text, sizeof text, "%d Level %s", member.level, member.nickname.c_str());
        else std::snprintf(text, sizeof text, "[Idle] %s", member.nickname.c_str());
        m_list->appendItem(text, member.kind != 0 ? m_memberIcon : m_leaderIcon,
                           reinterpret_cast<void*>(static_cast<std::intptr_t>(position++)));
        if (member.kind == 0) m_leader = member.name;
    }
}

// Counts through m_members to the row's position, so rows and records must be changed together.
// The pointer refers into m_members and holds only until that record is erased or the records are
// cleared. Null means no row is selected.
const tagPartyInfo* FXPartyDialogBox::selected() const
{
    const FXint row = m_list->getCurrentItem();
    if (row < 0 || !m_list->isItemSelected(row)) return nullptr;
    const auto position = static_cast<int>(reinterpret_cast<std::intptr_t>(m_list->getItemData(row)));
    int i = 0;
    for (const auto& [key, member] : m_members)
        if (i++ == position) return &member;
    return nullptr;
}

long FXPartyDialogBox::onCmdSelectMember(FXObject*, FXSelector, void*)
{
    const tagPartyInfo* member = selected();
    if (!member) return 1;
    const std::string me = localName();
    // The leader may release anyone, another member only themselves.
    if (me == m_leader || member->name == me) m_release->enable();
    else m_release->disable();
    return 1;
}

long FXPartyDialogBox::onCmdRelease(FXObject*, FXSelector, void*)
{
    const tagPartyInfo* member = selected();
    if (!member) return 1;
    const std::string me = localName();
    if (me != m_leader && member->name != me) return 1;
    // Taking one member from a party of two ends it, so the leader's name is sent instead, which
    // UpdatePartyList reads as a dissolved party. With three members, the leader releasing B sends
    // B's name.
    if (member->name != m_leader && m_members.size() != 2) setPartyInfo(member->name, 0);
    else setPartyInfo(m_leader, 0);
    return 1;
}

long FXPartyDialogBox::onCmdDetail(FXObject*, FXSelector, void*)
{
    const tagPartyInfo* member = selected();
    SocialAvatar me;
    if (!member || !m_host->LocalAvatar(me)) return 1;
    m_host->LaunchWebPanel(1, {"201", me.name, member->name});
    return 1;
}
