/*
 * Runs an 800 by 600 character editor in which buttons, a slider and a name field work on one slot
 * at a time while an ICharacterStage draws the figure. SetSlot fills a slot and builds its
 * preview, and SelectSlot then copies that slot into the controls. The skin and body size handlers
 * write the slot and pass the change to the stage under the same number, while a change of sex
 * rebuilds the preview. PaintStage reads the current slot on every paint. m_current ties these
 * together and is -1 when nothing is selected.
 */
#include "social/FXCharacterEditDialog.h"

#include <cmath>

#include "app/Strings.h"
#include "chat/FXHandPhone.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTextField.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"

// The message type is part of the match: ID_SAVE with SEL_COMMAND is the save button, and with
// SEL_MSGBOX_ANSWER it is the answer of the saved box.
static const FXMapEntry FXCharacterEditDialogMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXCharacterEditDialog::onPaint),
    TFX_MAPFUNCS(SEL_COMMAND, FXCharacterEditDialog::ID_MAN, FXCharacterEditDialog::ID_WOMAN,
                 FXCharacterEditDialog::onCmdSex),
    TFX_MAPFUNC(SEL_COMMAND, FXCharacterEditDialog::ID_BODY_SIZE, FXCharacterEditDialog::onCmdBodySize),
    TFX_MAPFUNC(SEL_CHANGED, FXCharacterEditDialog::ID_BODY_SIZE, FXCharacterEditDialog::onCmdBodySize),
    TFX_MAPFUNC(SEL_COMMAND, FXCharacterEditDialog::ID_SAVE, FXCharacterEditDialog::onCmdSave),
    TFX_MAPFUNC(SEL_COMMAND, FXCharacterEditDialog::ID_REVERT_NAME, FXCharacterEditDialog::onCmdRevertName),
    TFX_MAPFUNC(SEL_COMMAND, FXCharacterEditDialog::ID_EXIT, FXCharacterEditDialog::onCmdExit),
    TFX_MAPFUNC(SEL_COMMAND, FXCharacterEditDialog::ID_RETURN, FXCharacterEditDialog::onCmdReturn),
    TFX_MAPFUNCS(SEL_COMMAND, FXCharacterEditDialog::ID_WHITE, FXCharacterEditDialog::ID_SKIN_LAST,
                 FXCharacterEditDialog::onCmdSkin),
    TFX_MAPFUNC(SEL_MSGBOX_ANSWER, FXCharacterEditDialog::ID_SEX_ANSWER, FXCharacterEditDialog::onSexConfirmAnswer),
    TFX_MAPFUNC(SEL_MSGBOX_ANSWER, FXCharacterEditDialog::ID_SAVE, FXCharacterEditDialog::onSavedAnswer),
    TFX_MAPFUNC(SEL_CLICKED, 0, FXCharacterEditDialog::onClickStage),
    // The toolkit sends no click of its own to a window's background: the release is it.
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXCharacterEditDialog::onClickStage),
};
TFX_IMPLEMENT(FXCharacterEditDialog, FXSkinDialog, FXCharacterEditDialogMap, TFX_COUNT(FXCharacterEditDialogMap))

namespace {

constexpr FXint kScreenW = 800, kScreenH = 600;
constexpr int kEditNoticeTitle = 35, kSexText = 559, kEmptyNameText = 560, kSavedText = 561;
constexpr FXuint kBoxStyle = 0x10200000;
// At 0.05 radians every 0.1 seconds, a full turn takes about 126 steps, or at least 12.6 seconds.
constexpr float kStepSeconds = 0.1f, kStepAngle = 0.05f, kRadius = 100.0f;
constexpr float kPi = 3.14159265f;

} // namespace

FXCharacterEditDialog::FXCharacterEditDialog(FXApp* app, ISocialHost& host, ICharacterStage& stage)
    : FXSkinDialog(app, "CharacterEditWidow", FXDialogSkin{}, 0xfe0000, 0, 0, kScreenW, kScreenH, 0, 0, 0, 0),
      m_host(&host), m_stage(&stage)
{
    setBackColor(0);
    const std::string title = GetUiString(kEditNoticeTitle);
    m_sexBox = new FXTarvoMessageBox(app, title, GetUiString(kSexText), this, ID_SEX_ANSWER, kBoxStyle, 0, 0, 1, 1, 0,
                                     nullptr);
    m_emptyNameBox =
        new FXTarvoMessageBox(app, title, GetUiString(kEmptyNameText), nullptr, 0, kBoxStyle, 0, 0, 1, 1, 0, nullptr);
    m_savedBox =
        new FXTarvoMessageBox(app, title, GetUiString(kSavedText), this, ID_SAVE, kBoxStyle, 0, 0, 1, 1, 0, nullptr);
    // The stage fills the middle; the skins frame it.
    kWidgetSkin.Picture(this, "ci_l_bar", 0, 0, 40, 520);
    kWidgetSkin.Picture(this, "ci_tarvo", 40, 0, 200, 60);
    kWidgetSkin.Picture(this, "ci_r_bar", 760, 0, 40, 520);
    kWidgetSkin.Picture(this, "ci_title", 40, 430, 420, 24);
    // From here the pieces at y 454 lie edge to edge: 40 to 80, the man 80 to 120, the woman 120
    // to 160, and so on up to 760. Widening one means moving those to its right.
    kWidgetSkin.Picture(this, "ci_btn_1", 40, 454, 40, 40);
    m_manButton = fxPictureButton(this, this, ID_MAN, kWidgetSkin.ButtonFaces("ci_man", "ci_man_on", ""), 80, 454, 40,
                                  40, kSilentButton);
    m_womanButton = fxPictureButton(this, this, ID_WOMAN, kWidgetSkin.ButtonFaces("ci_woman", "ci_woman_on", ""), 120,
                                    454, 40, 40, kSilentButton);
    kWidgetSkin.Picture(this, "ci_btn_2", 160, 454, 20, 40);
    m_skins[0] = fxPictureButton(this, this, ID_WHITE, kWidgetSkin.ButtonFaces("ci_w", "ci_w_on", ""), 180, 454, 30, 40,
                                 kSilentButton);
    m_skins[1] = fxPictureButton(this, this, ID_YELLOW, kWidgetSkin.ButtonFaces("ci_y", "ci_y_on", ""), 210, 454, 30,
                                 40, kSilentButton);
    m_skins[2] = fxPictureButton(this, this, ID_BLACK, kWidgetSkin.ButtonFaces("ci_b", "ci_b_on", ""), 240, 454, 30, 40,
                                 kSilentButton);
    auto* sliderBack =
        new FXLabel(this, "", kWidgetSkin.Gif("ci_btn_sli"), LAYOUT_EXPLICIT, 270, 454, 190, 40, 0, 0, 0, 0);
    sliderBack->setBackColor(0);
    m_slider = new FXSlider(this, this, ID_BODY_SIZE, SLIDER_HORIZONTAL | LAYOUT_EXPLICIT, 270 + 47, 454 + 7, 67, 10);
    m_slider->setRange(1, 5);
    m_slider->setValue(3);
    kWidgetSkin.Picture(this, "ci_bottom", 40, 494, 420, 26);
    kWidgetSkin.Picture(this, "ci_title_r", 460, 430, 300, 24);
    m_save = fxPictureButton(this, this, ID_SAVE, kWidgetSkin.ButtonFaces("ci_save", "ci_save_on", ""), 460, 454, 100,
                             40, kSilentButton);
    kWidgetSkin.Picture(this, "ci_btn_m", 560, 454, 40, 40);
    m_exit = fxPictureButton(this, this, ID_EXIT, kWidgetSkin.ButtonFaces("ci_exit", "ci_exit_on", ""), 600, 454, 100,
                             40, kSilentButton);
    kWidgetSkin.Picture(this, "ci_btn_r", 700, 454, 60, 40);
    kWidgetSkin.Picture(this, "ci_bottom_r", 460, 494, 300, 26);
    kWidgetSkin.Picture(this, "ci_border_l", 0, 520, 40, 80);
    kWidgetSkin.Picture(this, "ci_nick", 40, 520, 120, 80);
    auto* field =
        new FXLabel(this, "", kWidgetSkin.Gif("ci_nick_field"), LAYOUT_EXPLICIT, 160, 520, 200, 80, 0, 0, 0, 0);
    field->setBackColor(0);
    m_name = new FXTextField(this, 12, this, 0, TEXTFIELD_READONLY | LAYOUT_EXPLICIT, 170, 550, 180, 18);
    m_name->setTextColor(0xff1a392b);
    kWidgetSkin.Picture(this, "ci_nick_r", 360, 520, 40, 80);
    kWidgetSkin.Picture(this, "ci_nick_bar", 400, 520, 360, 80);
    kWidgetSkin.Picture(this, "ci_border_r", 760, 520, 40, 80);
    addAccelerator(MKHOTKEY(0, KEY::Return), ID_RETURN);
    addAccelerator(MKHOTKEY(0, KEY::Escape), ID_EXIT);
    // The buttons must exist by now, since setPressed uses its pointer unchecked.
    pressSex(true);
    pressSkin(0);
}

FXCharacterEditDialog::~FXCharacterEditDialog()
{
    // The preview avatars are the stage's: they go before the editor.
    ReleasePreview();
    delete m_sexBox;
    delete m_emptyNameBox;
    delete m_savedBox;
}

// Gives null for an id that is no button here. The skin index is the distance from ID_WHITE, so
// the skin ids must stay consecutive and in the order of m_skins.
FXButtonEx* FXCharacterEditDialog::GetButton(FXuint id) const
{
    switch (id) {
    case ID_MAN: return m_manButton;
    case ID_WOMAN: return m_womanButton;
    case ID_WHITE:
    case ID_YELLOW:
    case ID_BLACK: return m_skins[id - ID_WHITE];
    case ID_SAVE: return m_save;
    case ID_EXIT: return m_exit;
    default: return nullptr;
    }
}

void FXCharacterEditDialog::setPressed(FXButtonEx* button, bool pressed)
{
    button->setState(pressed ? STATE_DOWN : STATE_UP);
    button->setChecked(pressed);
    button->update();
}

void FXCharacterEditDialog::runModal(FXTarvoMessageBox* box)
{
    if (!box->isCreated()) box->create();
    box->show();
    if (getApp()) getApp()->runModalFor(box);
}

// One skin button is down for 0 to 2; another value lifts all three.
void FXCharacterEditDialog::pressSkin(int skin)
{
    for (int i = 0; i < 3; ++i) setPressed(m_skins[static_cast<size_t>(i)], i == skin);
}

// Sets the buttons and m_man but not the figure, so a caller that changes the sex must rebuild the
// preview too, as SwitchSex does.
void FXCharacterEditDialog::pressSex(bool man)
{
    m_man = man ? 1 : 0;
    setPressed(m_manButton, man);
    setPressed(m_womanButton, !man);
}

void FXCharacterEditDialog::Reset()
{
    ReleasePreview();
    setFocus();
}

// Only filled slots are handed to the stage, and the flag is cleared at once, so when the
// destructor follows Reset nothing is released twice.
void FXCharacterEditDialog::ReleasePreview()
{
    m_current = m_lastDrawn = -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[static_cast<size_t>(i)];
        if (s.filled) m_stage->ReleasePreview(i);
        s.filled = false;
        s.button = nullptr;
    }
}

// Fills or replaces a slot; a number outside 0 to kSlots - 1 is ignored. The old preview goes
// first, since the new one takes the same slot number. If the new one can't be made, filled stays
// false and later releases skip the slot.
void FXCharacterEditDialog::SetSlot(int slot, FXButtonEx* button, const std::string& name, int baseModel,
                                    const std::array<DWORD, 6>& dress, int skin, int bodySize)
{
    if (slot < 0 || slot >= kSlots) return;
    Slot& s = m_slots[static_cast<size_t>(slot)];
    if (s.filled) m_stage->ReleasePreview(slot);
    s.button = button;
    s.name = chat::CutOnCharacter(name, 99);
    s.baseModel = baseModel;
    s.skin = skin;
    s.bodySize = bodySize;
    s.filled = m_stage->MakePreview(slot, baseModel, skin, dress, bodySize);
}

// Copies the slot into the controls without touching the stage. It also sets m_man through
// pressSex, which is what onCmdSex compares against.
void FXCharacterEditDialog::SelectSlot(int slot)
{
    if (slot < 0 || slot >= kSlots) return;
    m_current = m_lastDrawn = slot;
    const Slot& s = m_slots[static_cast<size_t>(slot)];
    m_name->setText(s.name);
    m_selectionChanged = 1;
    pressSkin(s.skin);
    m_slider->setValue(s.bodySize);
    // Base models 0 and 1 are the man's and the woman's bodies.
    pressSex(s.baseModel != 1);
}

// Rebuilds the figure on the other base model with an all-zero dress, and puts skin and body size
// back to 0 and 3 in the slot, the preview and the controls alike. Without a slot only the
// controls change.
void FXCharacterEditDialog::SwitchSex(bool man)
{
    pressSex(man);
    if (hasSlot()) {
        Slot& s = m_slots[static_cast<size_t>(m_current)];
        m_stage->ReleasePreview(m_current);
        s.baseModel = man ? 0 : 1;
        s.skin = 0;
        s.bodySize = 3;
        s.filled = m_stage->MakePreview(m_current, s.baseModel, 0, {}, 3);
    }
    m_slider->setValue(3);
    pressSkin(0);
}

long FXCharacterEditDialog::onCmdSex(FXObject*, FXSelector sel, void*)
{
    if (!hasSlot()) return 1;
    const bool man = FXSELID(sel) == ID_MAN;
    // Pressing the sex already shown is ignored; otherwise SwitchSex would rebuild the figure and
    // lose its dress, skin and body size.
    if (man == (m_man != 0)) return 1;
    SwitchSex(man);
    return 1;
}

long FXCharacterEditDialog::onSexConfirmAnswer(FXObject*, FXSelector, void* data)
{
    // The answer travels as a number inside the data pointer. Only 1 switches, and to the other
    // sex: m_man at 1 gives SwitchSex(false), the woman.
    if (static_cast<int>(reinterpret_cast<std::intptr_t>(data)) == 1) SwitchSex(m_man == 0);
    return 1;
}

long FXCharacterEditDialog::onCmdBodySize(FXObject*, FXSelector, void*)
{
    // m_current indexes m_slots below, and -1 would run outside the array, so this guard must stay
    // first.
    if (!hasSlot()) return 1;
    m_slots[static_cast<size_t>(m_current)].bodySize = m_slider->getValue();
    m_stage->SetPreviewBodySize(m_current, m_slider->getValue());
    return 1;
}

long FXCharacterEditDialog::onCmdSkin(FXObject*, FXSelector sel, void*)
{
    const int skin = static_cast<int>(FXSELID(sel)) - ID_WHITE;
    if (!hasSlot() || skin < 0 || skin > 2) return 1;
    m_slots[static_cast<size_t>(m_current)].skin = skin;
    pressSkin(skin);
    m_stage->SetPreviewSkin(m_current, skin);
    return 1;
}

long FXCharacterEditDialog::onCmdSave(FXObject*, FXSelector, void*)
{
    if (m_name->getText().empty() || !hasSlot()) {
        runModal(m_emptyNameBox);
        return 1;
    }
    m_changed[static_cast<size_t>(m_current)] = 0;
    // At most 12 characters, a two-byte character counting as one.
    const std::string& text = m_name->getText();
    size_t bytes = 0, characters = 0;
    while (bytes < text.size() && characters < kNameCharacters) {
        // A byte of 0x80 or more is taken as the first half of a two-byte character. "AB" and one
        // such pair run through 1, 2 and 4 bytes for 3 characters, and twelve pairs give 24 bytes.
        // A high byte with nothing after it counts as one, so bytes never passes text.size().
        bytes += static_cast<unsigned char>(text[bytes]) >= 0x80 && bytes + 1 < text.size() ? 2 : 1;
        ++characters;
    }
    m_slots[static_cast<size_t>(m_current)].name = text.substr(0, bytes);
    runModal(m_savedBox);
    return 1;
}

long FXCharacterEditDialog::onSavedAnswer(FXObject*, FXSelector, void*)
{
    m_host->ShowTravelPage("z0");
    return 1;
}

long FXCharacterEditDialog::onCmdRevertName(FXObject*, FXSelector, void*)
{
    if (hasSlot()) m_name->setText(m_slots[static_cast<size_t>(m_current)].name);
    return 1;
}

long FXCharacterEditDialog::onCmdExit(FXObject*, FXSelector, void*)
{
    m_host->ShowQuitDialog();
    return 1;
}

long FXCharacterEditDialog::onClickStage(FXObject*, FXSelector, void* data)
{
    const auto* ev = static_cast<const FXEvent*>(data);
    // Both edges count, so an x of 285 or 355 hits and 284 does not. Flipping the lowest bit
    // starts the turning on one click and stops it on the next.
    if (ev && ev->win_x >= 285 && ev->win_x <= 355 && ev->win_y >= 120 && ev->win_y <= 300) m_turning ^= 1;
    return 1;
}

// The stage is drawn with the dialog, every frame while it shows.
// The dialog itself is see-through and frameless: its pictures are its children.
long FXCharacterEditDialog::onPaint(FXObject*, FXSelector, void*)
{
    PaintStage(m_host->TickSeconds());
    return 1;
}

void FXCharacterEditDialog::PaintStage(float now)
{
    m_stage->SetLightFactor(0.745f);
    m_stage->SetFrameTime(now);
    if (m_lastStep < 0) m_lastStep = now;
    // At most one step is taken per paint, and the clock restarts at now: after a gap of 0.35
    // seconds the figure turns by 0.05 once, not three times.
    if (now - m_lastStep >= kStepSeconds) {
        m_lastStep = now;
        if (m_turning && hasSlot()) m_slots[static_cast<size_t>(m_current)].angle += kStepAngle;
    }
    // The stage is cleared and drawn every frame: the frame under the editor is never
    // drawn again, so a skipped frame would keep a box that has gone, or a figure that
    // has changed.
    m_stage->BeginStage();
    if (hasSlot()) {
        const int slot = m_current;
        Slot& s = m_slots[static_cast<size_t>(slot)];
        // Slots stand 120 degrees apart on a circle: slot 0 at (100, 0), slot 1 at about (-50,
        // 86.6).
        const float place = static_cast<float>(slot) * 2 * kPi / 3;
        // The light follows the angle while the figure stands still: angle 0 gives 1, a quarter
        // turn 0.5. Below 0.4 it drops by another 0.1, so 0.3 becomes 0.2, and 0.05 is the floor,
        // reached at a half turn. A turning figure gets a flat 0.2 instead.
        float f = (std::cos(s.angle) + 1) / 2;
        if (f < 0.4f) f -= 0.1f;
        if (f < 0.05f) f = 0.05f;
        if (m_turning || slot != m_lastDrawn) f = 0.2f;
        else f = std::fmin(std::fmax(f, 0.0f), 1.0f);
        m_stage->SetLightFactor(f);
        m_stage->DrawPreview(slot, kRadius * std::cos(place), kRadius * std::sin(place), s.angle);
        m_lastDrawn = slot;
    }
    m_selectionChanged = 0;
    m_stage->EndStage();
    // Without this the figure's own factor would be the last one set on the stage.
    m_stage->SetLightFactor(0.9f);
}
