/*
 * Shows the skills as a two-column grid with the uses left on each, and casts the chosen one on
 * the selected target. SetSkill feeds the counts, onCmdSelectSkill records the choice, and
 * onCmdGive hands choice and target to UseSkill, which runs its checks before the remote call.
 * Skill 0 stands apart: its button is a switch that makes the call at once, past those checks.
 * onPaint draws faces and counts from m_selected, m_switch and m_uses, so a change to these needs
 * an update() after it.
 */
#include "social/FXSkillBox.h"

#include <cstdio>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "core/RHMClient.h"
#include "rpc/ResultHelpers.h"
#include "social/FXPartyDialogBox.h"
#include "social/SocialTexts.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXTarvoMessageBox.h"

// Skill 0 has an entry of its own because its button toggles at once; the range that only selects
// a skill therefore starts one id later.
static const FXMapEntry FXSkillBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXSkillBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXSkillBox::ID_GIVE, FXSkillBox::onCmdGive),
    TFX_MAPFUNCS(SEL_COMMAND, FXSkillBox::ID_SKILL0 + 1, FXSkillBox::ID_SKILL11, FXSkillBox::onCmdSelectSkill),
    TFX_MAPFUNC(SEL_COMMAND, FXSkillBox::ID_SKILL0, FXSkillBox::onCmdToggleSkill),
};
TFX_IMPLEMENT(FXSkillBox, FXSkinDialog, FXSkillBoxMap, TFX_COUNT(FXSkillBoxMap))

namespace {

constexpr SSMACHINEID kSkillNone = SSMACHINEID::None;
constexpr int kTitle = 1381, kFirstTip = 1382, kWait = 1396, kNoSkill = 1394, kNoTarget = 1395, kNoUses = 1374;
constexpr int kGivenLine = 1040;
constexpr int kSkillSound = 87;
constexpr int kFirstLongSkill = 9;
// The count box's height when its picture has none (missing, or not drawn yet).
constexpr FXint kCountBoxHeight = 11;
constexpr FXColor kSkillLeftWood[] = {0xffd8d6d6, 0xff050d27, 0xff0a1a53, 0xff7f8aa6};
constexpr FXColor kSkillRightWood[] = {0xffa0a1a1, 0xff040510, 0xff040715, 0xff7f8aa6};

} // namespace

FXSkillBox::FXSkillBox(FXApp* app, ISocialHost& host, const FXDialogSkin& skin)
    : FXSkinDialog(app, GetUiString(kTitle), skin, 0xfe0000, 0, 0, kWidth, kHeight, 2, 2, kWidth - 4, 19), m_host(&host)
{
    auto* body = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, 271, 0, 0, 0, 0, 0, 0);
    body->setBackColor(0);
    new FXWoodLike(body, 0, 0, 7, 264, kSkillLeftWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(body, 94, 0, 7, 264, kSkillRightWood, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(body, 0, 264, 100, 7, kSkillLeftWood, FXWoodLike::BOTTOM_EDGE);
    m_give = fxPictureButton(body, this, ID_GIVE,
                             kWidgetSkin.ButtonFaces("skillbox_give", "skillbox_give_", "skillbox_give_"), 12, 241, 76,
                             21, kSilentButton);
    // Columns follow the parity of k and rows follow k / 2: skill 5 stands at x 52, y 4 + 39 * 2 =
    // 82. onPaint places the count boxes by the same 39-pixel step, so the two must change
    // together.
    for (int k = 0; k < kSkills; ++k) {
        const auto i = static_cast<size_t>(k);
        char name[32];
        std::snprintf(name, sizeof name, "skillbox_icon%d", k + 1);
        // Picture names count from 1, so skill 0 takes skillbox_icon1, with _d added for the
        // disabled face and a bare _ for the pressed one.
        m_normal[i] = kWidgetSkin.Gif(name);
        m_disabled[i] = kWidgetSkin.Gif(std::string(name) + "_d");
        m_pressed[i] = kWidgetSkin.Gif(std::string(name) + "_");
        auto* b = new FXButtonExEnableDND(k == 0 ? 0 : 24 + k, body, "", nullptr, nullptr, nullptr, this,
                                          static_cast<FXSelector>(ID_SKILL0 + k), LAYOUT_EXPLICIT, k % 2 == 0 ? 10 : 52,
                                          4 + 39 * (k / 2), 38, 38);
        b->setBackColor(0);
        b->disable();
        b->setTipText(GetUiString(kFirstTip + k));
        m_buttons[i] = b;
    }
    m_background = kWidgetSkin.Gif("skillbox_bg");
    m_countBox = kWidgetSkin.Gif("skillbox_numberbox");
}

FXSkillBox::~FXSkillBox() = default;

void FXSkillBox::show()
{
    // A box still at the origin gets the fixed place 699, 43; one at any other position is centred
    // on the root window.
    if (getX() != 0 || getY() != 0) {
        if (FXWindow* root = getApp()->getRootWindow())
            move((root->getWidth() - getWidth()) / 2, (root->getHeight() - getHeight()) / 2);
    } else {
        move(699, 43);
    }
    m_give->enable();
    FXSkinDialog::show();
    raise();
}

void FXSkillBox::SetSkill(int index, int uses)
{
    if (index < 0 || index >= kSkills || m_uses[static_cast<size_t>(index)] == uses) return;
    m_uses[static_cast<size_t>(index)] = uses;
    // The constructor left the buttons disabled. Skill 0 is enabled here whatever its count, the
    // others only while uses remain.
    for (int k = 0; k < kSkills; ++k) {
        if (k == 0 || m_uses[static_cast<size_t>(k)] > 0) m_buttons[static_cast<size_t>(k)]->enable();
        else m_buttons[static_cast<size_t>(k)]->disable();
    }
    update();
}

void FXSkillBox::notice(int text)
{
    ShowMessageBox(this, "%s", GetUiString(text), nullptr, MBOX_OK, 0, 0, 1, 1, 1, nullptr, 0);
}

// True means only that the call got through. The verdict on the skill itself is in result, where 0
// is success, so UseSkill tests both.
bool FXSkillBox::callUseSkill(SSMACHINEID target, int index, int& amount, DWORD& result)
{
    CRHMClient& client = m_host->Client();
    return CRHMClient::Guarded([&] {
               return client.UseSkill(kSkillNone, kSkillNone, target, rhmrpc::SkillBit(index), amount, result);
           }) == RPC_OK;
}

// The first failing check picks the message: cool-down, index, target, uses. Skills 0 to 8 wait on
// m_lastUse, the long ones from 9 up only on m_lastLongUse, so a long skill may follow a short one
// at once. The count is not lowered here; it changes through SetSkill.
void FXSkillBox::UseSkill(const SocialAvatar* target, bool avatar, int index)
{
    const float now = m_host->TickSeconds();
    int message = 0;
    if (index >= kFirstLongSkill && index < kSkills) {
        if (m_lastLongUse != 0 && now - m_lastLongUse < kLongCoolDown) message = kWait;
    } else if (m_lastUse != 0 && now - m_lastUse < kCoolDown) {
        message = kWait;
    }
    if (!message) {
        if (index < 0 || index >= kSkills) message = kNoSkill;
        else if (!target || !avatar) message = kNoTarget;
        else if (m_uses[static_cast<size_t>(index)] == 0) message = kNoUses;
    }
    if (!message) {
        SocialAvatar me;
        SSMACHINEID machine = target->machine;
        // Skill 0 goes to the player's own machine, though a target must still be selected to get
        // this far.
        if (index == 0 && m_host->LocalAvatar(me)) machine = me.machine;
        m_target = target->machine;
        int amount = 0;
        DWORD result = 0;
        if (!callUseSkill(machine, index, amount, result) || result != 0) {
            message = rhmrpc::UseSkillFailureString(result);
        } else {
            if (!target->own && amount > 0) {
                m_host->HistoryLine(FormatUiStringOrValues(kGivenLine, {amount}));
                if (m_party) m_party->RefreshLocalMember();
            }
            // Only a successful use starts the timers, so a refused one can be tried again at
            // once. A long skill starts both.
            m_lastUse = now;
            if (index >= kFirstLongSkill) m_lastLongUse = now;
            m_host->PlaySound(kSkillSound);
        }
    }
    if (message) notice(message);
    // onCmdGive disabled the button; enabling it at the single exit covers refusal as well as
    // success.
    m_give->enable();
}

long FXSkillBox::onCmdGive(FXObject*, FXSelector, void*)
{
    m_give->disable();
    SocialAvatar target;
    bool avatar = false;
    const bool selected = m_host->SelectedTarget(target, avatar);
    UseSkill(selected ? &target : nullptr, avatar, m_selected);
    return 1;
}

long FXSkillBox::onCmdSelectSkill(FXObject*, FXSelector sel, void*)
{
    const int k = static_cast<int>(FXSELID(sel)) - ID_SKILL0;
    if (k != m_selected) {
        m_selected = k;
        update();
    }
    return 1;
}

// Flips m_switch between 0 and 1, while the value 2 locks it. The skill goes straight through
// callUseSkill to the player's own machine, so no cool-down is checked or started and the answer
// is not read.
long FXSkillBox::onCmdToggleSkill(FXObject*, FXSelector, void*)
{
    if (m_switch == 2) return 1;
    m_switch = m_switch == 0 ? 1 : 0;
    SocialAvatar me;
    if (m_host->LocalAvatar(me)) {
        int amount = 0;
        DWORD result = 0;
        callUseSkill(me.machine, 0, amount, result);
    }
    update();
    return 1;
}

long FXSkillBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    if (m_background) dc.drawIcon(m_background, 4, kTitleHeight);
    for (int k = 0; k < kSkills; ++k) {
        const auto i = static_cast<size_t>(k);
        FXButtonExEnableDND* b = m_buttons[i];
        FXIcon* face = nullptr;
        if (k == 0) face = m_switch != 0 ? m_pressed[i] : m_normal[i];
        else if (k == m_selected) face = m_pressed[i];
        else face = b->isEnabled() ? m_normal[i] : m_disabled[i];
        // The faces are drawn here, under the counts, so the buttons carry none.
        if (face) dc.drawIcon(face, b->getX(), kTitleHeight + b->getY());
    }
    // Every face first: a count box reaches the bottom edge of its button, where the next
    // row's faces would cover a count drawn before them.
    dc.setForeground(0xffffffff);
    // Two digits stand in the 16-pixel count box: the small face.
    FXFont* font = getApp()->getSmallFont();
    dc.setFont(font);
    const FXint boxHeight = m_countBox && m_countBox->getHeight() > 0 ? m_countBox->getHeight() : kCountBoxHeight;
    for (int k = 0; k < kSkills; ++k) {
        const auto i = static_cast<size_t>(k);
        if (m_uses[i] <= 0) continue;
        // For skill 5 this gives y = kTitleHeight + 108, which is 26 pixels below the top of its
        // button at kTitleHeight + 82.
        const FXint x = k % 2 == 0 ? 13 : 55, y = kTitleHeight + (k / 2) * 39 + 30;
        if (m_countBox) dc.drawIcon(m_countBox, x, y);
        char count[16];
        std::snprintf(count, sizeof count, "%2d", m_uses[i]);
        // The digits stand on a line two pixels above the box's foot. Text is placed by
        // the top of the font's cell, which with a tall face would put the digits'
        // feet below the box, on the next row's picture.
        const FXint top = font ? y + boxHeight - 2 - font->getFontAscent() : y + 2;
        // In a box 11 pixels high, a font ascent of 9 gives top = y + 11 - 2 - 9 = y.
        dc.drawText(x + 1, top, count);
    }
    return 1;
}
