/*
 * Shows and edits a place's light, saturation, tint and special effect, carries its music number
 * along, and exchanges them with the estate services. Presses change the box's fields or the
 * shared ProgramEnvironment values and take effect at once through IEnvironmentEffects, whose
 * standard version works on the loaded world; hide() then sends the result. In the other direction
 * PortalEnvironmentChanged fetches the values, and SetEnvironment loads them into the same fields,
 * controls and effects. Light, saturation step, special effect and music live in the box, while
 * the tint and the derived saturation value are program-wide.
 */
#include "estate/FXEnvironmentInformationBox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "platform/ByteText.h"
#include "scene/World.h"
#include "tarvofl/tarvofl.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSlider.h"
#include "widgets/DialogKit.h"
#include "world/Frame.h"
#include "world/InterfaceIcons.h"
#include "world/RenderView.h"
#include "world/Terrain.h"

static const FXMapEntry FXEnvironmentInformationBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXEnvironmentInformationBox::ID_LIGHT, FXEnvironmentInformationBox::onCmdLight),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvironmentInformationBox::ID_SATURATION, FXEnvironmentInformationBox::onCmdSaturation),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvironmentInformationBox::ID_SPECIAL, FXEnvironmentInformationBox::onCmdSpecial),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvironmentInformationBox::ID_RED, FXEnvironmentInformationBox::onCmdTint),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvironmentInformationBox::ID_GREEN, FXEnvironmentInformationBox::onCmdTint),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvironmentInformationBox::ID_BLUE, FXEnvironmentInformationBox::onCmdTint),
    TFX_MAPFUNC(SEL_UPDATE, 0, FXEnvironmentInformationBox::onUpdate),
    TFX_MAPFUNC(SEL_PAINT, 0, FXEnvironmentInformationBox::onPaint),
};
TFX_IMPLEMENT(FXEnvironmentInformationBox, FXSkinDialog, FXEnvironmentInformationBoxMap,
              TFX_COUNT(FXEnvironmentInformationBoxMap))

namespace {

constexpr FXint kTitleBand = 23;
// The dot's place for each light level. onPaint indexes this table and the next by level, so they
// need at least kLightLevels and kSaturationSteps entries.
constexpr int kLightDots[5][2] = {{25, 35}, {34, 30}, {48, 28}, {60, 30}, {71, 35}};
constexpr int kSaturationDots[4][2] = {{90, 35}, {106, 29}, {122, 29}, {138, 35}};

FXIcon* Gif(const char* name) { return LoadInterfaceIcon(name, true); }

// The remainder brought into 0 .. n - 1 whatever the value's sign.
int Wrap(LONG value, int n) { return static_cast<int>(((value % n) + n) % n); }

// Applies the settings to the global world and view. Methods that need one of them test it and do
// nothing while there is none; the getters then answer with an empty code, world number 0 and
// music -1.
class WorldEffects : public IEnvironmentEffects {
public:
    void SetLightFactor(float factor) override
    {
        if (g_renderView) g_renderView->lightLevel = factor;
    }
    void RebuildTerrainLight() override
    {
        // The leading :: reaches the global function; without it the method would call itself
        // without end.
        if (LoadedWorld()) ::RebuildTerrainLight();
    }
    void SetSaturation(int red, int green, int blue, int greyMix) override
    {
        flSetSaturation(0, red, green, blue, greyMix);
    }
    void SetSpecialEffect(bool on) override { softFocusBackground = on ? 1 : 0; }
    void InvalidateBackground() override { ::InvalidateBackground(); }
    std::string PlaceCode() override
    {
        const CYWorld* world = g_loadedWorld;
        if (!world || world->placeCode == 0) return {};
        char code[24];
        // Writes at least ten digits, padded with zeros, so 1234567 becomes 0001234567. A code of
        // 0 has already been answered with empty text.
        std::snprintf(code, sizeof code, "%.10ld", static_cast<long>(world->placeCode));
        return code;
    }
    void SetPlaceCode(const std::string& code) override
    {
        if (CYWorld* world = g_loadedWorld)
            world->placeCode = static_cast<LONG>(std::strtol(code.c_str(), nullptr, 10));
    }
    LONG WorldNumber() override
    {
        const CYWorld* world = g_loadedWorld;
        return world ? world->WorldNumber() : 0;
    }
    LONG CurrentMusic() override
    {
        const CYWorld* world = g_loadedWorld;
        return world ? world->musicTrack : -1;
    }
    void RestartMusic(LONG track) override
    {
        if (CYWorld* world = g_loadedWorld) {
            world->StopMusic();
            world->PlayMusic(track, true);
        }
    }
};

} // namespace

// One object, made on first use and shared by both environment windows when they are given no
// effects of their own.
IEnvironmentEffects& WorldEnvironmentEffects()
{
    static WorldEffects effects;
    return effects;
}

// The one copy of the shared values. Both windows write here, so a change made in one is what the
// other applies or sends next.
EnvironmentValues& ProgramEnvironment()
{
    static EnvironmentValues values;
    return values;
}

float FXEnvironmentInformationBox::LightFactor(int level)
{
    // The level's share of 255: 100, 136, 172, 208 or 245 of it.
    const float factor = static_cast<float>(level * 145 / 4 + 100) * 0.003921569f;
    // Holds levels outside the five steps in range: level 5 would give 281 / 255, about 1.1.
    return std::clamp(factor, 0.0f, 1.0f);
}

// Maps a slider's -16 to 16 onto a byte: -16 gives 0, 0 gives 128 and 15 gives 248. At 16 the sum
// is 256, which would turn into 0 as a byte, so it is held at 255.
BYTE FXEnvironmentInformationBox::TintByte(int component)
{
    return static_cast<BYTE>(std::clamp(component * 8 + 128, 0, 255));
}

FXEnvironmentInformationBox::FXEnvironmentInformationBox(FXApp* app, const FXDialogSkin& skin,
                                                         IEnvironmentEffects* effects)
    : FXSkinDialog(app, "", skin, DECOR_NONE, 0, 0, 167, 145, 0, 0, 0, kTitleBand),
      m_effects(effects ? effects : &WorldEnvironmentEffects())
{
    if (FXButtonEx* close = getCloseButton()) close->setTipText(GetUiString(4));
    m_buttonHead = Gif("envbox_btnhead");
    m_rgb = Gif("envbox_rgb");
    m_dot = Gif("envbox_dot");
    m_specialMark = Gif("envbox_special");
    m_traffic = Gif("envbox_traffic");

    // The body takes what the title band leaves, 145 - 23 = 122, and the frame pictures split that
    // into 114 for the sides and 8 for the bottom.
    auto* body = new FXPacker(this, LAYOUT_EXPLICIT, 0, kTitleBand, 167, 122, 0, 0, 0, 0, 0, 0);
    body->setBackColor(0);
    new FXLabel(body, "", Gif("envbox_left"), LAYOUT_EXPLICIT, 0, 0, 8, 114, 0, 0, 0, 0);
    new FXLabel(body, "", Gif("envbox_right"), LAYOUT_EXPLICIT, 159, 0, 8, 114, 0, 0, 0, 0);
    new FXLabel(body, "", Gif("envbox_bottom"), LAYOUT_EXPLICIT, 0, 114, 167, 8, 0, 0, 0, 0);
    struct Spec {
        const char* image;
        int id;
        FXint x, y, w, h;
    };
    // The rows must follow the order of the ids, as button(id) and the m_buttons[2] in showSpecial
    // rely on it.
    const Spec specs[] = {{"envbox_btn1", ID_LIGHT, 21, 20, 58, 27},
                          {"envbox_btn2", ID_SATURATION, 87, 20, 58, 27},
                          {"envbox_btn3", ID_SPECIAL, 104, 72, 32, 32}};
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Spec& s = specs[i];
        m_buttons[i] =
            kInterfaceSkin.Button(body, this, static_cast<FXuint>(s.id), s.image, s.x, s.y, s.w, s.h, kSilentButton);
    }
    const EnvironmentValues& values = ProgramEnvironment();
    const int start[] = {values.red, values.green, values.blue};
    for (size_t i = 0; i < m_sliders.size(); ++i) {
        const FXint y[] = {74, 87, 99};
        auto* s = new FXSlider(body, this, static_cast<FXuint>(ID_RED + static_cast<int>(i)),
                               SLIDER_HORIZONTAL | LAYOUT_EXPLICIT, 26, y[i], 57, 7);
        // The range comes first, since a slider holds its value inside its range. The start value
        // is the shared one, so a new box shows the tint already stored.
        s->setRange(-16, 16);
        s->setValue(start[i]);
        m_sliders[i] = s;
    }
}

FXEnvironmentInformationBox::~FXEnvironmentInformationBox() = default;

FXButtonEx* FXEnvironmentInformationBox::button(int id) const
{
    return id >= ID_LIGHT && id <= ID_SPECIAL ? m_buttons[static_cast<size_t>(id - ID_LIGHT)] : nullptr;
}

FXSlider* FXEnvironmentInformationBox::slider(int id) const
{
    return id >= ID_RED && id <= ID_BLUE ? m_sliders[static_cast<size_t>(id - ID_RED)] : nullptr;
}

// enableControls switches the buttons and sliders together, so the first button can speak for the
// rest.
bool FXEnvironmentInformationBox::controlsEnabled() const { return m_buttons[0]->isEnabled(); }

void FXEnvironmentInformationBox::show()
{
    const FXWindow* root = getApp()->getRootWindow();
    if (root) fxCentreIn(this, 0, 0, root->getWidth(), root->getHeight());
    FXSkinDialog::show();
}

// Closing is what saves: the values are sent on hide, changed or not. While firstHide is set the
// sending is skipped; the flag is cleared here, so later hides do send.
void FXEnvironmentInformationBox::hide()
{
    EnvironmentValues& values = ProgramEnvironment();
    if (!values.firstHide) SendEnvironment();
    values.firstHide = 0;
    FXSkinDialog::hide();
}

void FXEnvironmentInformationBox::enableControls(bool on)
{
    for (FXButtonEx* b : m_buttons) on ? b->enable() : b->disable();
    for (FXSlider* s : m_sliders) on ? s->enable() : s->disable();
}

void FXEnvironmentInformationBox::EnableForOwner(const std::string& owner)
{
    enableControls(platform::EqualsNoCase(owner, g_logonRecord.userId));
}

// Pushes the stored values to the world and repaints the box so that its dots move. The light
// factor is not passed here, so setLight has to hand it over beforehand.
void FXEnvironmentInformationBox::apply()
{
    const EnvironmentValues& v = ProgramEnvironment();
    m_effects->RebuildTerrainLight();
    m_effects->SetSaturation(v.red, v.green, v.blue, v.saturationValue);
    m_effects->InvalidateBackground();
    update();
}

void FXEnvironmentInformationBox::setLight(int level)
{
    m_light = level;
    m_effects->SetLightFactor(LightFactor(level));
}

void FXEnvironmentInformationBox::showSpecial()
{
    // The button shows the switch: unchecked while the effect is on.
    m_buttons[2]->handle(this, FXSEL(SEL_COMMAND, m_special ? FXWindow::ID_UNCHECK : FXWindow::ID_CHECK), nullptr);
}

// Takes over a complete set of values without sending it. A null owner leaves the controls enabled
// or disabled as they were. Light and saturation are wrapped into their ranges, so -1 becomes the
// last step. The music number is just stored; PortalEnvironmentChanged deals with the playing
// track.
void FXEnvironmentInformationBox::SetEnvironment(const char* owner, LONG light, LONG saturation, LONG special, BYTE red,
                                                 BYTE green, BYTE blue, LONG, DWORD music)
{
    if (owner) {
        const bool own = platform::EqualsNoCase(g_logonRecord.userId, owner);
        enableControls(own);
        if (m_ownerBar) m_ownerBar(own);
    }
    setLight(Wrap(light, kLightLevels));
    EnvironmentValues& v = ProgramEnvironment();
    m_saturation = Wrap(saturation, kSaturationSteps);
    v.saturationValue = SaturationValue(m_saturation);
    m_special = special ? kSpecialOn : 0;
    m_effects->SetSpecialEffect(m_special != 0);
    showSpecial();
    v.red = TintComponent(red);
    v.green = TintComponent(green);
    v.blue = TintComponent(blue);
    m_sliders[0]->setValue(v.red);
    m_sliders[1]->setValue(v.green);
    m_sliders[2]->setValue(v.blue);
    apply();
    m_music = music;
}

void FXEnvironmentInformationBox::SendEnvironment()
{
    const EnvironmentValues& v = ProgramEnvironment();
    PlaceEnvironment e;
    e.placeCode = m_effects->PlaceCode();
    e.light = m_light;
    e.saturation = m_saturation;
    // Red sits in the low byte, then green and blue: components 0, 16 and -16 become 128, 255 and
    // 0, packed as 0xff80. PortalEnvironmentChanged unpacks in the same order.
    e.tint = DWORD{TintByte(v.red)} | DWORD{TintByte(v.green)} << 8 | DWORD{TintByte(v.blue)} << 16;
    e.special = m_special;
    e.music = m_music;
    bool ok = false;
    IEstateServices& services = EstateServices();
    // A failure is only logged; the values stay as they are, and the next hide sends them again.
    if (!services.SetPortalEnvironment(e, ok) || !ok) fxwarning("SetPortalEnvironment has problem...\n");
}

void FXEnvironmentInformationBox::PortalEnvironmentChanged()
{
    PlaceEnvironment e;
    IEstateServices& services = EstateServices();
    if (!services.GetPortalEnvironment(e) || !e.ok) {
        // Nothing the failed call left behind is applied.
        fxwarning("GetPortalEnvironment has problem...\n");
        return;
    }
    // The stand-in's text may be the room's title rather than its code: only a code
    // replaces the world's.
    const bool isCode = !e.placeCode.empty() && std::all_of(e.placeCode.begin(), e.placeCode.end(),
                                                            [](char c) { return c >= '0' && c <= '9'; });
    if (isCode) m_effects->SetPlaceCode(e.placeCode);
    SetEnvironment(nullptr, e.light, e.saturation, e.special, static_cast<BYTE>(e.tint & 0xff),
                   static_cast<BYTE>((e.tint >> 8) & 0xff), static_cast<BYTE>((e.tint >> 16) & 0xff), 0, e.music);
    const LONG current = m_effects->CurrentMusic();
    const LONG track = static_cast<LONG>(e.music);
    const bool outdoors = m_effects->WorldNumber() <= static_cast<LONG>(kLastOutdoorWorld);
    // Changes the music when the number differs, with one exception: indoors, a number 0 leaves
    // tracks 4 to 7 playing. With 5 playing inside, 0 changes nothing, while with 9 playing it
    // restarts the music with -1.
    if (track != current && (outdoors || track != 0 || current < 4 || current > 7))
        m_effects->RestartMusic(track == 0 ? -1 : track);
}

long FXEnvironmentInformationBox::onCmdLight(FXObject*, FXSelector, void*)
{
    setLight((m_light + 1) % kLightLevels);
    apply();
    return 1;
}

long FXEnvironmentInformationBox::onCmdSaturation(FXObject*, FXSelector, void*)
{
    m_saturation = (m_saturation + 1) % kSaturationSteps;
    ProgramEnvironment().saturationValue = SaturationValue(m_saturation);
    apply();
    return 1;
}

long FXEnvironmentInformationBox::onCmdSpecial(FXObject*, FXSelector, void*)
{
    m_special = m_special ? 0 : kSpecialOn;
    m_effects->SetSpecialEffect(m_special != 0);
    showSpecial();
    // Light and saturation are untouched, so the background is renewed without a full apply().
    m_effects->InvalidateBackground();
    return 1;
}

long FXEnvironmentInformationBox::onCmdTint(FXObject*, FXSelector sel, void*)
{
    EnvironmentValues& v = ProgramEnvironment();
    const int id = static_cast<int>(FXSELID(sel));
    // The value comes from the slider with the message's id, not from the sender, so the index
    // holds just for the three tint ids.
    const int value = m_sliders[static_cast<size_t>(id - ID_RED)]->getValue();
    (id == ID_RED ? v.red : id == ID_GREEN ? v.green : v.blue) = value;
    apply();
    return 1;
}

// Reports the update message as handled and does nothing, which keeps the base class from acting
// on it.
long FXEnvironmentInformationBox::onUpdate(FXObject*, FXSelector, void*) { return 1; }

long FXEnvironmentInformationBox::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    FXSkinDialog::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    dc.setForeground(0xff000831);
    dc.fillRectangle(8, 23, 151, 114);
    dc.drawIcon(m_buttonHead, 21, 29);
    dc.drawIcon(m_buttonHead, 87, 29);
    // Both numbers index the dot tables, so they are clamped before use.
    const int light = std::clamp(m_light, 0, kLightLevels - 1),
              step = std::clamp(m_saturation, 0, kSaturationSteps - 1);
    dc.drawIcon(m_dot, kLightDots[light][0], kLightDots[light][1]);
    dc.drawIcon(m_dot, kSaturationDots[step][0], kSaturationDots[step][1]);
    dc.drawIcon(m_rgb, 20, 82);
    dc.drawIcon(m_specialMark, 95, 82);
    dc.drawIcon(m_traffic, 13, 95);
    return 1;
}
