/*
 * Runs a small dialog with four flower slots, from which the player gives a flower to a vase or an
 * avatar. SetFlower keeps each slot's count and switches its button on or off, a click sets the
 * selected slot, and the give button asks the host for the current target and hands both to
 * MoveFlowerToVase. The give button is switched off before that work starts, and the path taken
 * decides when it comes back on. The flower buttons carry no pictures: onPaint draws them from the
 * counts, the selection and the enabled states.
 */
#include "hobby/FlowerBox.h"

#include <cstdio>
#include <string>

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "objects/FlowerItems.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXTarvoMessageBox.h"

static const FXMapEntry FXFlowerBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXFlowerBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXFlowerBox::ID_GIVE, FXFlowerBox::onCmdGive),
    TFX_MAPFUNC(SEL_COMMAND, FXFlowerBox::ID_CLOSE, FXFlowerBox::onCmdClose),
    TFX_MAPFUNC(SEL_CHANGED, FXFlowerBox::ID_CHANGED, FXFlowerBox::onChanged),
    TFX_MAPFUNCS(SEL_COMMAND, FXFlowerBox::ID_FLOWER0, FXFlowerBox::ID_FLOWER3, FXFlowerBox::onCmdSelectFlower),
};
TFX_IMPLEMENT(FXFlowerBox, FXSkinDialog, FXFlowerBoxMap, TFX_COUNT(FXFlowerBoxMap))

namespace {

constexpr FXuint kFlowerDialogOptions = 0xfe0000;
constexpr LONG kVaseKind = 30, kAvatarKind = 1;
constexpr int kNoSelection = 445, kNoTarget = 446, kNoFlower = 447, kInVase = 449;
constexpr int kRefused = 452, kNotGiven = 453, kGiven = 454, kFlowerTitle = 35, kTipText = 444;
constexpr LONG kGiveSound = 87;
constexpr FXColor kFlowerLeftWood[] = {0xffd8d6d6, 0xff050d27, 0xff0a1a53, 0xff7f8aa6};
constexpr FXColor kFlowerRightWood[] = {0xffa0a1a1, 0xff040510, 0xff040715, 0xff7f8aa6};
struct Place {
    FXint x, y, w, h;
};
// Slots run left to right, then down: 0 and 1 on top, 2 and 3 below. The places are relative to
// the frame under the title, and both the buttons and onPaint use them, so click areas and
// pictures move together.
constexpr Place kFlowerPlaces[FXFlowerBox::kSlots] = {
    {4, -3, 64, 73}, {69, -3, 65, 73}, {4, 71, 64, 72}, {69, 71, 65, 72}};

// Runs when the message after a send to an avatar is answered, and only then is the give button
// released. The cast ignores a target that is not a flower box.
int AnswerGive(FXObject* target, int, FXTarvoMessageBox*)
{
    if (auto* box = dynamic_cast<FXFlowerBox*>(target)) box->EnableGive();
    return 1;
}

} // namespace

int FXFlowerBox::KindOfFlower(int number) { return FlowerKindOfNumber(number); }

FXFlowerBox::FXFlowerBox(FXApp* app, IFlowerBoxHost& host, const FXDialogSkin& skin)
    // Titled by its bar button's name: string 408 also names the phone's hot key.
    : FXSkinDialog(app, GetUiString(669), skin, kFlowerDialogOptions, 0, 0, kWidth, kHeight, 2, 2, kWidth,
                   kTitleHeight),
      m_host(&host)
{
    m_titleLabel->setTextColor(0xffc6dbde);
    m_titleLabel->setPadBottom(2);
    FXVerticalFrame* frame = fxBodyFrame(this, kWidth, kHeight, kTitleHeight);
    new FXWoodLike(frame, 0, 0, 4, 170, kFlowerLeftWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(frame, 134, 0, 4, 170, kFlowerRightWood, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(frame, 0, 170, 138, 4, kFlowerLeftWood, FXWoodLike::BOTTOM_EDGE);
    // Pressing them sounds, the pointer entering them does not.
    constexpr FXButtonSounds kPressOnly{kNoButtonSound, kSmallButtonPressSound};
    m_give = fxPictureButton(frame, this, ID_GIVE,
                             kWidgetSkin.ButtonFaces("new_flow_give", "new_flow_give_", "new_flow_give_"), 9, 146, 51,
                             22, kPressOnly);
    kWidgetSkin.Button(frame, this, ID_CLOSE, "new_flow_close", 78, 146, 52, 22, kPressOnly);
    for (int k = 0; k < kSlots; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::string base = "new_flow_fl" + std::to_string(k + 1);
        m_normal[i] = kWidgetSkin.Gif(base);
        m_disabled[i] = kWidgetSkin.Gif(base + "_d");
        m_selectedImages[i] = kWidgetSkin.Gif(base + "_");
        const Place& p = kFlowerPlaces[k];
        // The command id carries the slot, so the four ids must stay consecutive for
        // onCmdSelectFlower to subtract ID_FLOWER0.
        auto* b = new FXButtonExEnableDND(4 + k, frame, "", nullptr, nullptr, nullptr, this,
                                          static_cast<FXSelector>(ID_FLOWER0 + k), LAYOUT_EXPLICIT, p.x, p.y, p.w, p.h);
        b->setBackColor(0);
        b->disable();
        fxDressPictureButton(b, nullptr, nullptr, kLargeButtonSounds);
        std::string name;
        LONG field = 0;
        m_host->FlowerTemplate(k, name, field);
        b->setTipText("\t" + FormatUiStringOrValues(kTipText, {name, field}));
        m_buttons[i] = b;
    }
    for (int k = 0; k < kSlots; ++k) SetFlower(k, 0);
}

FXFlowerBox::~FXFlowerBox() = default;

FXButtonExEnableDND* FXFlowerBox::FlowerButton(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_buttons[static_cast<std::size_t>(slot)] : nullptr;
}

// The first show stands at its own place, later ones in the middle of the game window.
void FXFlowerBox::show()
{
    // Position 0,0 stands for "not placed yet". Otherwise half the spare room goes on each side: a
    // box 138 wide in a root 1024 wide gets x = (1024 - 138) >> 1 = 443.
    if (getX() == 0 && getY() == 0) {
        move(kFirstX, kFirstY);
    } else if (FXWindow* root = getApp()->getRootWindow()) {
        move((root->getWidth() - getWidth()) >> 1, (root->getHeight() - getHeight()) >> 1);
    }
    // Also releases a give button left off by a failed vase call.
    m_give->enable();
    FXSkinDialog::show();
    raise();
}

void FXFlowerBox::SetFlower(int slot, int count)
{
    if (slot < 0 || slot >= kSlots) return;
    int& held = m_counts[static_cast<std::size_t>(slot)];
    // Avoids a repaint when nothing changes; the second test still lets a call through if the
    // button's state disagrees with an unchanged count.
    if (held == count && m_buttons[static_cast<std::size_t>(slot)]->isEnabled() == (count > 0)) return;
    held = count;
    for (int k = 0; k < kSlots; ++k) {
        FXButtonExEnableDND* b = m_buttons[static_cast<std::size_t>(k)];
        if (m_counts[static_cast<std::size_t>(k)] > 0) b->enable();
        else b->disable();
    }
    update();
}

int FXFlowerBox::GetFlower(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_counts[static_cast<std::size_t>(slot)] : 0;
}

long FXFlowerBox::onCmdSelectFlower(FXObject*, FXSelector sel, void*)
{
    const int k = static_cast<int>(FXSELID(sel)) - ID_FLOWER0;
    if (k != m_selected) {
        update();
        m_selected = k;
    }
    return 1;
}

long FXFlowerBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXFlowerBox::onCmdGive(FXObject*, FXSelector, void*)
{
    // Off before the request, so a second press cannot start another gift while this one is
    // pending or its message is open.
    m_give->disable();
    FlowerTarget target;
    MoveFlowerToVase(m_host->SelectedTarget(target) ? &target : nullptr, m_selected);
    return 1;
}

void FXFlowerBox::EnableGive() { m_give->enable(); }

void FXFlowerBox::Notice(int text)
{
    ShowMessageBox(this, "%s", GetUiString(text), nullptr, MBOX_OK, 0, 0, 1, 1, 1, nullptr, 0);
}

void FXFlowerBox::MoveFlowerToVase(const FlowerTarget* target, int slot)
{
    // The slot is checked first, then the target, then the count; each failed check shows its own
    // notice and releases the button.
    if (slot < 0 || slot >= kSlots) {
        Notice(kNoSelection);
        EnableGive();
        return;
    }
    // Kept as a copy, because the caller's target is a local variable; without a target the
    // previous one is cleared.
    m_target = target ? *target : FlowerTarget{};
    if (!target || (target->type != kVaseKind && target->type != kAvatarKind)) {
        Notice(kNoTarget);
        EnableGive();
        return;
    }
    if (GetFlower(slot) < 1) {
        Notice(kNoFlower);
        EnableGive();
        return;
    }
    const LONG kind = KindOfFlower(slot);
    if (target->type == kVaseKind) {
        DWORD result = 0;
        // Success needs both a true return and a result of 0. The call takes the flower's kind,
        // while PutFlowerIntoVase below takes the slot number.
        if (!m_host->CallMoveFlowerToVase(kind, target->objectId, result) || result != 0) {
            // The give button stays off until the box is shown again.
            char text[64];
            std::snprintf(text, sizeof text, "MoveFlowerToVase \xec\x8b\xa4\xed\x8c\xa8..result = %d",
                          static_cast<int>(result));
            m_host->ShowErrorBox(text);
            return;
        }
        m_host->PutFlowerIntoVase(target->object, slot);
        ShowMessageBox(this, GetUiString(kFlowerTitle), GetUiString(kInVase), nullptr, MBOX_OK, 0, 0, 1, 1, 1, nullptr,
                       0);
        EnableGive();
        return;
    }
    const float now = m_host->TickSeconds();
    // Zero means nothing has been sent yet. Only a successful send sets the time, so a failed one
    // may be retried at once; a press inside the interval ends without a message.
    if (m_lastSend != 0 && now - m_lastSend < kGiveInterval) {
        EnableGive();
        return;
    }
    DWORD result = 0;
    std::string text;
    if (!m_host->CallSendFlowerToTarget(target->userId, kind, result) || result != 0) {
        // Result 2 has a fixed text of its own; other failures name the receiver.
        text = result == 2 ? GetUiString(kRefused) : FormatUiStringOrValues(kNotGiven, {target->displayName});
    } else {
        text = FormatUiStringOrValues(kGiven, {target->displayName});
        m_lastSend = now;
    }
    // No EnableGive here: AnswerGive does it once the message is answered. The sound below follows
    // success and failure alike.
    ShowMessageBox(this, GetUiString(kFlowerTitle), text, AnswerGive, MBOX_OK, 0, 0, 1, 1, 1, nullptr, 0);
    m_host->PlaySound(kGiveSound);
}

long FXFlowerBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    struct Line {
        FXColor colour;
        FXint x1, y1, x2, y2;
    };
    static constexpr Line kLines[] = {
        {0xff2b4754, 68, 23, 68, 97},   {0xff1f3038, 4, 96, 133, 96},   {0xff1a2625, 4, 169, 133, 169},
        {0xff3f6361, 4, 170, 4, 195},   {0xff5f8e8b, 5, 170, 5, 195},   {0xffb4d3db, 6, 170, 132, 170},
        {0xff93c0cb, 6, 171, 132, 171}, {0xff68a7b6, 6, 194, 132, 194}, {0xff5f8e8b, 6, 195, 132, 195},
    };
    for (const Line& l : kLines) {
        dc.setForeground(l.colour);
        dc.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    dc.setForeground(0xff74aebc);
    dc.fillRectangle(6, 172, 127, 22);
    for (int k = 0; k < kSlots; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const FXButtonExEnableDND* b = m_buttons[i];
        // Disabled wins over selected, so a selected slot whose count drops to 0 shows its
        // disabled picture although m_selected still points at it.
        const FXIcon* icon = !b->isEnabled() ? m_disabled[i] : k == m_selected ? m_selectedImages[i] : m_normal[i];
        // The dialog's own coordinates include the title, the places do not, hence the added title
        // height.
        dc.drawIcon(icon, kFlowerPlaces[k].x, kFlowerPlaces[k].y + kTitleHeight);
    }
    dc.setForeground(0xff0d1a62);
    for (int k = 0; k < kSlots; ++k) {
        const int count = m_counts[static_cast<std::size_t>(k)];
        if (count == 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%2d", count);
        // Column is k % 2 and row is k / 2: slot 3 gets x = 51 + 65 = 116 and y = 50 + 71 = 121,
        // already counted from the dialog's top.
        dc.drawTextEffect(51 + 65 * (k % 2), 50 + 71 * (k / 2), text, 0);
    }
    return 1;
}
