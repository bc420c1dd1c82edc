/*
 * Shows the profile card of one avatar, the user's own or another's. SetShownAvatar notes who it
 * is and show() refreshes before the box appears: showButtons picks the buttons and settles
 * m_shownUser, then the values come from the host's replicated data for the own avatar or from a
 * server call for another. showValues turns them into label texts and the star and bar lengths
 * that onPaint draws. Nothing holds on to an avatar's live state; the handlers that need it look
 * the avatar up again and do nothing once it has gone.
 */
#include "social/FXAvatarInfoBox.h"

#include <cstdio>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "core/RHMClient.h"
#include "platform/Trace.h"
#include "rpc/ResultHelpers.h"
#include "social/FXPartyDialogBox.h"
#include "social/LocationBoxes.h"
#include "social/SocialTexts.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"

// Both accept buttons send ID_PARTY_ACCEPT, so one handler serves both directions of that switch.
// The role field reports each change to onChangedRole, which only trims the text; sending it to
// the server waits for ID_SAVE.
static const FXMapEntry FXAvatarInfoBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXAvatarInfoBox::onPaint),
    TFX_MAPFUNC(SEL_CHANGED, FXAvatarInfoBox::ID_ROLE, FXAvatarInfoBox::onChangedRole),
    TFX_MAPFUNC(SEL_COMMAND, FXAvatarInfoBox::ID_SAVE, FXAvatarInfoBox::onCmdSaveRole),
    TFX_MAPFUNC(SEL_COMMAND, FXAvatarInfoBox::ID_FRIEND, FXAvatarInfoBox::onCmdFriend),
    TFX_MAPFUNC(SEL_COMMAND, FXAvatarInfoBox::ID_JAIL, FXAvatarInfoBox::onCmdJail),
    TFX_MAPFUNC(SEL_COMMAND, FXAvatarInfoBox::ID_PARTY_INVITE, FXAvatarInfoBox::onCmdPartyInvite),
    TFX_MAPFUNC(SEL_COMMAND, FXAvatarInfoBox::ID_PARTY_INFO, FXAvatarInfoBox::onCmdPartyInfo),
    TFX_MAPFUNC(SEL_COMMAND, FXAvatarInfoBox::ID_DETAIL, FXAvatarInfoBox::onCmdDetail),
    TFX_MAPFUNC(SEL_COMMAND, FXAvatarInfoBox::ID_PARTY_ACCEPT, FXAvatarInfoBox::onCmdPartyAccept),
};
TFX_IMPLEMENT(FXAvatarInfoBox, FXSkinDialog, FXAvatarInfoBoxMap, TFX_COUNT(FXAvatarInfoBoxMap))

namespace {

constexpr FXuint kDialogOptions = 0xfe0000;
constexpr SSMACHINEID kNoMachine = SSMACHINEID::None;
// The two flags live in different words: kNoInvitations is tested in an avatar's statusFlags,
// kMarked in its objectFlags.
constexpr DWORD kNoInvitations = 0x2, kMarked = 0x100000;
constexpr int kTitleString = 753, kInviteRefused = 1059, kNoticeTitle = 35;
constexpr FXuint kInviteBoxMs = 5000;
constexpr FXColor kLeftWood[] = {0xffd8d6d6, 0xff050d27, 0xff0a1a53, 0xff7f8aa6};
constexpr FXColor kRightWood[] = {0xffa0a1a1, 0xff040510, 0xff040715, 0xff7f8aa6};
constexpr FXColor kBand = 0xffd9e8ef, kFrame = 0xff7f8aa6, kLine = 0xffb0c4d0, kDark = 0xff2b3a55;

FXLabel* Label(FXComposite* p, const std::string& text, FXint x, FXint y, FXint w, FXint h)
{
    auto* l = new FXLabel(p, text, nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, x, y, w, h, 0, 0, 0, 0);
    l->setBackColor(0);
    l->setTextColor(kDark);
    return l;
}

// A picture that is missing counts as width 0, for which FlowerBarLengths gives no bar, so the
// division by the width never happens.
FXint IconWidth(const FXIcon* icon) { return icon ? icon->getWidth() : 0; }

} // namespace

FXAvatarInfoBox::FXAvatarInfoBox(FXApp* app, ISocialHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, "", skin, kDialogOptions, 0, 0, kWidth, kHeight, 2, 2, 215, 18), m_host(&host)
{
    if (m_closeButton) m_closeButton->setTipText(GetUiString(4));
    auto* body = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kBodyY, kWidth, 291, 0, 0, 0, 0, 0, 0);
    body->setBackColor(0);
    new FXWoodLike(body, 0, 0, 6, 285, kLeftWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(body, 213, 0, 6, 285, kRightWood, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(body, 0, 285, 218, 6, kLeftWood, FXWoodLike::BOTTOM_EDGE);
    Label(body, GetUiString(700), 7, 5, 45, 22);
    m_levelTitle = Label(body, "AAAA", 58, 9, 87, 15);
    Label(body, GetUiString(701), 11, 34, 44, 14);
    m_levelNumber = Label(body, "", 55, 33, 42, 15);
    m_ratioLabel = Label(body, "", 161, 46, 42, 15);
    new FXLabel(body, "", kWidgetSkin.Gif("new_ava_levelup"), LAYOUT_EXPLICIT, 9, 47, 46, 18, 0, 0, 0, 0);
    Label(body, GetUiString(703), 11, 65, 44, 14);
    m_role = new FXTextField(body, 24, this, ID_ROLE, LAYOUT_EXPLICIT, 55, 64, 118, 15, 1, 1, 0, 0);
    // Takes the same place as the jail button below (175,63, 34 by 17). showButtons keeps at most
    // one of the two visible: save for the own avatar, jail for another's when the user is staff.
    m_save = kWidgetSkin.Button(body, this, ID_SAVE, "new_ava_save", 175, 63, 34, 17, kLargeButtonSounds);
    Label(body, GetUiString(704), 67, 86, 83, 16);
    for (int k = 0; k < 4; ++k) {
        // The flower rows stand 21 pixels apart, at 108, 129, 150 and 171 in the body. onPaint
        // draws the bars with the same step, so a change here must be made there too.
        const FXint y = 108 + 21 * k;
        char name[32];
        std::snprintf(name, sizeof name, "new_ava_flo%d", k + 1);
        new FXLabel(body, "", kWidgetSkin.Gif(name), LAYOUT_EXPLICIT, 17, y, 19, 15, 0, 0, 0, 0);
        // The name keeps the row's left part; the bar is drawn beside it, never over it.
        m_flowerNames[static_cast<size_t>(k)] = Label(body, m_host->FlowerName(k), 43, y, kFlowerNameWidth, 15);
        m_counts[static_cast<size_t>(k)] = Label(body, "", 174, y, 37, 15);
    }
    Label(body, GetUiString(1001), 2, 193, 58, 14);
    m_mate = Label(body, "", 69, 193, 140, 14);
    Label(body, GetUiString(1002), 7, 213, 58, 14);
    m_houses = new FXComboBox(body, 10, this, ID_HOUSES, COMBOBOX_STATIC | LAYOUT_EXPLICIT, 69, 213, 140, 14);
    // The row is 14 pixels high: the house name takes all of it, as the role does its row.
    FXTextField* houseField = m_houses->getField();
    houseField->setPadTop(0);
    houseField->setPadBottom(0);
    houseField->setPadLeft(1);
    houseField->setPadRight(1);
    Label(body, GetUiString(705), 10, 238, 58, 14);
    m_lover = Label(body, "", 69, 238, 38, 14);
    Label(body, GetUiString(706), 114, 238, 58, 14);
    m_friends = Label(body, "", 173, 238, 36, 14);
    m_friend = fxPictureButton(body, this, ID_FRIEND,
                               kWidgetSkin.ButtonFaces("register_friend", "register_friend_", "register_friend_d"), 10,
                               263, 58, 18, kLargeButtonSounds);
    // The invite, info and two accept buttons all lie at 73,263. showButtons must leave only one
    // of them shown, or they would cover each other.
    m_invite = fxPictureButton(body, this, ID_PARTY_INVITE,
                               kWidgetSkin.ButtonFaces("partyregist", "partyregist_", "partyregist_d"), 73, 263, 58, 18,
                               kLargeButtonSounds);
    m_info =
        fxPictureButton(body, this, ID_PARTY_INFO, kWidgetSkin.ButtonFaces("partyInfo", "partyInfo_", "partyInfo_d"),
                        73, 263, 58, 18, kLargeButtonSounds);
    m_acceptOn = kWidgetSkin.Button(body, this, ID_PARTY_ACCEPT, "partyregiston", 73, 263, 58, 18, kLargeButtonSounds);
    m_acceptOff =
        kWidgetSkin.Button(body, this, ID_PARTY_ACCEPT, "partyregistoff", 73, 263, 58, 18, kLargeButtonSounds);
    // The word stands on its plate: beside it, it would run out of the button's 34 pixels.
    m_jailButton = new FXButtonEx(body, GetUiString(1056), kWidgetSkin.Gif("black_normal"), this, ID_JAIL,
                                  TEXT_OVER_ICON | LAYOUT_EXPLICIT, 175, 63, 34, 17);
    m_jailButton->setPressedIcon(kWidgetSkin.Gif("black_press"));
    m_jailButton->setDisabledIcon(kWidgetSkin.Gif("black_normal_d"));
    m_jailButton->setBackColor(0);
    m_detail = fxPictureButton(body, this, ID_DETAIL,
                               kWidgetSkin.ButtonFaces("detailuserinfoi", "detailuserinfoi_", "detailuserinfoi_d"), 136,
                               263, 72, 18, kLargeButtonSounds);
    m_detail->setText(GetUiString(1058));
    m_star = kWidgetSkin.Gif("new_ava_star");
    m_emptyStar = kWidgetSkin.Gif("new_ava_star_");
    for (int k = 0; k < 4; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "new_ava_bar%d", k + 1);
        m_barIcons[static_cast<size_t>(k)] = kWidgetSkin.Gif(name);
    }
    m_levelBar = kWidgetSkin.Gif("new_ava_levelbar");
    // These start hidden and disabled because the right choice depends on the avatar; showButtons
    // brings back the ones that fit at the first refresh.
    for (FXButtonEx* b : {m_friend, m_invite, m_info, m_acceptOn, m_acceptOff, m_jailButton}) setShown(b, false, false);
}

// The widgets are children in the window tree and are destroyed with it, so nothing is deleted
// here.
FXAvatarInfoBox::~FXAvatarInfoBox() = default;

// Null for an id not listed, and also for ID_PARTY_ACCEPT, which two buttons share.
FXButtonEx* FXAvatarInfoBox::Button(FXuint id) const
{
    switch (id) {
    case ID_SAVE: return m_save;
    case ID_FRIEND: return m_friend;
    case ID_JAIL: return m_jailButton;
    case ID_PARTY_INVITE: return m_invite;
    case ID_PARTY_INFO: return m_info;
    case ID_DETAIL: return m_detail;
    default: return nullptr;
    }
}

// Visibility and enabling are separate on purpose: a button can be shown greyed out, as the jail
// button is for staff without the full special dress.
void FXAvatarInfoBox::setShown(FXButtonEx* button, bool shown, bool enabled)
{
    if (enabled) button->enable();
    else button->disable();
    if (shown) button->show();
    else button->hide();
}

// Only records the choice; the widgets keep the previous avatar's values until RefreshProfile or
// show() runs. With own set, the machine is not used for the lookup.
void FXAvatarInfoBox::SetShownAvatar(SSMACHINEID machine, bool own)
{
    m_machine = machine;
    m_own = own;
    m_hasAvatar = true;
}

// Looks the avatar up afresh on each call. False before the first SetShownAvatar and when the host
// no longer finds the avatar, so callers must check the result before using the fields.
bool FXAvatarInfoBox::ShownAvatar(SocialAvatar& avatar) const
{
    if (!m_hasAvatar) return false;
    return m_own ? m_host->LocalAvatar(avatar) : m_host->FindAvatar(m_machine, avatar);
}

// The refresh comes first so that the box appears with its new values; for another avatar that
// includes waiting for the server call. The box is then centred: in a root 1000 pixels wide, a box
// 200 wide goes to x = 400.
void FXAvatarInfoBox::show()
{
    RefreshProfile();
    if (FXWindow* root = getApp()->getRootWindow())
        move((root->getWidth() - getWidth()) / 2, (root->getHeight() - getHeight()) / 2);
    FXSkinDialog::show();
    raise();
    platform::Trace("qvld: the profile box shows %s at %d,%d: role \"%s\", flower points %s %s %s %s, mate \"%s\", "
                    "house \"%s\"\n",
                    m_shownUser.c_str(), getX(), getY(), m_role->getText().c_str(), m_counts[0]->getText().c_str(),
                    m_counts[1]->getText().c_str(), m_counts[2]->getText().c_str(), m_counts[3]->getText().c_str(),
                    m_mate->getText().c_str(), m_houses->getText().c_str());
}

// Besides choosing the buttons this sets m_shownUser, the name that the profile call, the web page
// and onPaint work with. The own avatar takes the client core's user name, another its account
// name.
void FXAvatarInfoBox::showButtons(const SocialAvatar& avatar)
{
    if (avatar.own) {
        m_shownUser = m_host->UserName();
        m_save->show();
        m_role->enable();
        m_friend->disable();
        setShown(m_jailButton, false, false);
        setShown(m_invite, false, false);
        // In a party the own card offers the party's information; without one it offers the
        // invitation switch instead. The status flag picks the picture: acceptOff while
        // invitations are refused, acceptOn while they are taken.
        if (m_party && m_party->HasParty()) {
            setShown(m_acceptOn, false, false);
            setShown(m_acceptOff, false, false);
            setShown(m_info, true, true);
        } else {
            setShown(m_info, false, false);
            const bool refusing = (avatar.statusFlags & kNoInvitations) != 0;
            setShown(m_acceptOff, refusing, refusing);
            setShown(m_acceptOn, !refusing, !refusing);
        }
        return;
    }
    setShown(m_acceptOn, false, false);
    setShown(m_acceptOff, false, false);
    m_shownUser = avatar.name;
    m_save->hide();
    m_role->disable();
    if (m_host->IsNotFriend()) m_friend->enable();
    else m_friend->disable();
    m_friend->show();
    // Any staff rank other than 0 brings up the jail button, but it can be pressed only when all
    // four special-dress flags are set.
    if (m_host->StaffRank() != 0) {
        setShown(m_jailButton, true, m_host->SpecialDressCount() == 4);
        setShown(m_save, false, false);
    } else {
        setShown(m_jailButton, false, false);
    }
    // A marked avatar cannot be invited, so the button is greyed. One that merely refuses
    // invitations keeps it enabled, and onCmdPartyInvite answers the click with a notice.
    setShown(m_invite, true, (avatar.objectFlags & kMarked) == 0);
    setShown(m_info, false, false);
}

void FXAvatarInfoBox::RefreshProfile()
{
    if (!m_hasAvatar) return;
    SocialAvatar avatar;
    if (!ShownAvatar(avatar)) {
        // The avatar has left: its last values stay, and nothing more can be asked of it.
        for (FXButtonEx* b : {m_friend, m_invite, m_jailButton}) b->disable();
        return;
    }
    m_last = avatar;
    // Must come before the profile call below, which asks for m_shownUser, set in here.
    showButtons(avatar);
    getTitleLabel()->setText(FormatUiStringOrValues(kTitleString, {avatar.nickname}));
    ProfileValues v;
    if (avatar.own) {
        if (!m_host->OwnProfile(v)) return;
    } else {
        CRHMClient& client = m_host->Client();
        DWORD result = 0;
        LONG level = 0, like = 0, beauty = 0, cute = 0, fun = 0, lover = 0, friends = 0;
        float ratio = 0;
        CString role, mate, houses;
        const RPCRESULT r = CRHMClient::Guarded([&] {
            return client.GetPlayerProfile(kNoMachine, kNoMachine, CString(m_shownUser.c_str()), result, level, ratio,
                                           role, like, beauty, cute, fun, lover, friends, mate, houses);
        });
        // Two things must hold: the call itself went through, and the server's own result code
        // reports success. Otherwise the out values mean nothing and the refresh ends before using
        // them.
        if (r != RPC_OK || result != rhmrpc::kRoomCallSuccess) {
            fxwarning("GetPlayerProfile error =%d\n", static_cast<int>(result));
            return;
        }
        v.level = level;
        v.ratio = ratio;
        v.role = role.str();
        // This order fixes the rows: like is row 0, beauty 1, cute 2 and fun 3, matching the
        // flower names and bar pictures by index.
        v.flowers = {like, beauty, cute, fun};
        v.lover = lover;
        v.friends = friends;
        v.mate = mate.str();
        v.houses = houses.str();
    }
    std::string title;
    // Rank 0 asks for the plain level title. For the own avatar onPaint works the title out again
    // with the replicated rank, so a staff title appears there.
    const int stars = GetLevelTitle(v.level, 0, title);
    showValues(v, stars, avatar.own);
    m_levelTitle->setText(title);
    m_mate->setText(v.mate);
    m_mate->setWidth(100);
    // Emptied first, or each refresh would add the houses to those of the avatar shown before.
    // "A/B" gives two items, and the first is the one selected.
    m_houses->clearItems();
    for (const std::string& house : SplitHouses(v.houses)) m_houses->appendItem(house);
    m_houses->setCurrentItem(0);
    m_houses->setNumVisible(4);
    // The main window's name predicate marks no role in this system (string 754 unused).
    m_role->setText(v.role);
    const int staff = m_host->StaffRank();
    // A staff member's role is not free text: the rank's string replaces it, the field is locked
    // and the string is sent to the server at each such refresh. A rank without a string
    // (StaffRoleString gives 0) keeps the role as it came.
    if (avatar.own && staff > 0) {
        if (const int text = StaffRoleString(staff)) {
            m_role->setText(GetUiString(text));
            m_role->disable();
            sendRole(m_role->getText());
        }
    }
}

// Shared by RefreshProfile and onPaint. It leaves the role, mate and houses alone, so the repeated
// calls from onPaint do not overwrite a role being typed.
void FXAvatarInfoBox::showValues(const ProfileValues& v, int stars, bool)
{
    m_level = v.level;
    m_ratio = v.ratio;
    m_stars = stars;
    m_levelNumber->setText(std::to_string(v.level));
    char ratio[48];
    // The percent sign is passed as an argument because a bare one in the format would start a
    // conversion; 12.5 reads "12.50%".
    std::snprintf(ratio, sizeof ratio, "%0.2f%s", static_cast<double>(v.ratio), "%");
    m_ratioLabel->setText(ratio);
    std::array<int, 4> widths{};
    for (size_t k = 0; k < 4; ++k) {
        m_counts[k]->setText(FlowerCountText(v.flowers[k]));
        widths[k] = IconWidth(m_barIcons[k]);
    }
    // The bars compare the four rows with each other, not with a fixed maximum: with 50 and 100 as
    // the values, the row with 100 fills the span and the other about half of it.
    m_bars = FlowerBarLengths(v.flowers, widths, kBarSpan);
    // Both values are shown as whole tenths, the rest cut off: 57 reads 5.
    m_lover->setText(std::to_string(static_cast<int>(v.lover * 0.1)));
    m_friends->setText(std::to_string(static_cast<int>(v.friends * 0.1)));
}

// A failed call is only logged; the field keeps its text.
void FXAvatarInfoBox::sendRole(const std::string& role)
{
    CRHMClient& client = m_host->Client();
    if (CRHMClient::Guarded([&] { return client.SetLocalPlayerRole(kNoMachine, kNoMachine, CString(role.c_str())); }) !=
        RPC_OK)
        fxwarning("SetLocalPlayerRole rpc error\n");
}

long FXAvatarInfoBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    // The own values are read again at every paint, so replicated changes show without a refresh
    // or a server call. The name check matters after SetShownAvatar: m_own may already be true
    // while m_shownUser still names the previous user until showButtons runs.
    if (m_hasAvatar && m_own && m_shownUser == m_host->UserName()) {
        ProfileValues v;
        if (m_host->OwnProfile(v)) {
            std::string title;
            const int stars = GetLevelTitle(v.level, v.rank, title);
            m_levelTitle->setText(title);
            showValues(v, stars, true);
        }
    }
    FXSkinDialog::onPaint(sender, sel, data);
    // Drawn in the dialog's own coordinates, over the body's widgets.
    FXDCWindow dc(this);
    dc.setForeground(kLine);
    dc.drawLine(6, 22, 212, 22);
    dc.drawLine(6, 29, 212, 29);
    dc.setForeground(kFrame);
    dc.drawRectangle(55, 32, 93, 19);
    dc.drawRectangle(54, 68, 155, 21);
    dc.setForeground(kBand);
    dc.drawRectangle(6, 109, 207, 108);
    dc.drawLine(6, 217, 212, 217);
    dc.drawLine(6, 237, 212, 237);
    dc.setForeground(kFrame);
    dc.drawRectangle(6, 257, 207, 30);
    dc.setForeground(kBand);
    dc.drawRectangle(6, 287, 207, 23);
    FXint x = 158;
    for (int i = 0; i < 3; ++i) {
        // With m_stars at 2 this draws two full stars and an empty one, each 3 pixels after the
        // last. A missing picture ends the row, as there is no width to step by.
        FXIcon* icon = i < m_stars ? m_star : m_emptyStar;
        if (!icon) break;
        dc.drawIcon(icon, x, 35);
        x += icon->getWidth() + 3;
    }
    if (m_levelBar) {
        // The ratio is rounded to a whole percent, then scaled to 153 one-pixel steps: 50.4
        // becomes 50, and 50 * 153 / 100 gives 76. The loop's second limit keeps a ratio above 100
        // inside the bar.
        const int length = static_cast<int>(m_ratio + 0.5f) * 153 / 100;
        for (int i = 0; i < length && i < 153; ++i) dc.drawIcon(m_levelBar, 55 + i, 79);
    }
    for (size_t k = 0; k < 4; ++k) {
        FXIcon* icon = m_barIcons[k];
        if (!icon) continue;
        for (int i = 0; i < m_bars[k]; ++i)
            dc.drawIcon(icon, kBarX + i * icon->getWidth(), kBodyY + 111 + 21 * static_cast<int>(k));
    }
    return 1;
}

long FXAvatarInfoBox::onChangedRole(FXObject*, FXSelector, void*)
{
    if (m_host->StaffRank() > 0) return 1;
    const std::string typed = m_role->getText();
    const std::string role = TrimRole(typed);
    // The text is written back only when something was cut, since doing so moves the cursor to the
    // end; an unconditional write would disturb typing in the middle.
    if (role != typed) {
        m_role->setText(role);
        m_role->setCursorPos(static_cast<FXint>(role.size()));
    }
    return 1;
}

long FXAvatarInfoBox::onCmdSaveRole(FXObject*, FXSelector, void*)
{
    if (m_host->StaffRank() > 0) return 1;
    sendRole(m_role->getText());
    return 1;
}

long FXAvatarInfoBox::onCmdFriend(FXObject*, FXSelector, void*)
{
    // Disabled before the request so that a second click cannot repeat it; the next refresh
    // decides again by IsNotFriend. The phone's result is passed on as the handler's.
    m_friend->disable();
    return m_host->RequestFriend();
}

long FXAvatarInfoBox::onCmdJail(FXObject*, FXSelector, void*)
{
    SocialAvatar avatar;
    if (!ShownAvatar(avatar)) return 0;
    // The avatar is looked up before hiding, so the card stays open if it has left. The jail box
    // gets copies of both names and does not depend on this box afterwards.
    hide();
    if (m_jail) {
        m_jail->SetTarget(avatar.name, avatar.nickname);
        m_jail->show();
    }
    return 0;
}

long FXAvatarInfoBox::onCmdPartyInvite(FXObject*, FXSelector, void*)
{
    SocialAvatar avatar;
    if (!ShownAvatar(avatar)) return 0;
    // Refusal is settled here from the avatar's flag, with a notice that closes after five seconds
    // and no call to the server.
    if (avatar.statusFlags & kNoInvitations) {
        ShowMessageBox(this, GetUiString(kNoticeTitle), FormatUiStringOrValues(kInviteRefused, {avatar.nickname}),
                       nullptr, MBOX_OK, 0, 0, 1, 0, MBOX_TIMEOUT | 1, nullptr, kInviteBoxMs);
        return 0;
    }
    CRHMClient& client = m_host->Client();
    if (CRHMClient::Guarded(
            [&] { return client.PT_MakeParty(kNoMachine, kNoMachine, CString(avatar.name.c_str())); }) != RPC_OK)
        fxwarning("Error: PT_MakeParty\n");
    // Disabled even when the call failed; the next refresh sets the button again.
    m_invite->disable();
    return 0;
}

long FXAvatarInfoBox::onCmdPartyInfo(FXObject*, FXSelector, void*)
{
    if (!m_party || !m_party->HasParty()) return 0;
    // The party box opens to the right of this one while its left edge is below 400, otherwise to
    // the left: from x = 500, a party box 220 wide goes to 280.
    const FXint x = getX() < 400 ? getX() + getWidth() : getX() - m_party->getWidth();
    m_party->show();
    m_party->move(x, getY());
    return 0;
}

long FXAvatarInfoBox::onCmdPartyAccept(FXObject*, FXSelector, void*)
{
    SocialAvatar me;
    // The switch exists only for the own avatar outside a party, the same condition under which
    // showButtons offers it; it is tested again because a party may have begun since.
    if (!m_own || !m_host->LocalAvatar(me) || (m_party && m_party->HasParty())) return 0;
    const bool refusing = (me.statusFlags & kNoInvitations) != 0;
    CRHMClient& client = m_host->Client();
    // Mode 3 is sent while invitations are refused, mode 2 while they are taken, so each click
    // asks for the opposite state.
    const int mode = refusing ? 3 : 2;
    if (CRHMClient::Guarded(
            [&] { return client.PT_SetPartyInfo(kNoMachine, kNoMachine, CString(me.name.c_str()), mode); }) != RPC_OK) {
        fxwarning("Error: PT_SetPartyInfo\n");
        return 0;
    }
    // The pictures are swapped from the flag read before the call, giving what showButtons would
    // choose once the flag has flipped. After a failed call they stay as they were.
    setShown(m_acceptOn, refusing, refusing);
    setShown(m_acceptOff, !refusing, !refusing);
    return 0;
}

long FXAvatarInfoBox::onCmdDetail(FXObject*, FXSelector, void*)
{
    SocialAvatar me;
    if (!m_host->LocalAvatar(me)) return 1;
    // The page gets the local avatar's name and then the user whose details are wanted, which is
    // the own user name on the own card.
    m_host->LaunchWebPanel(1, {"201", me.name, m_own ? m_host->UserName() : m_shownUser});
    return 1;
}
