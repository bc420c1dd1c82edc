/*
 * Implements three kinds of furniture: a jukebox that plays songs for the place, a lamp with a
 * switchable light and glowing bulbs, and a wing that turns while it is drawn. Their keys in
 * SetKeyValue act at once, starting a song, switching the light or changing the speed, and unknown
 * keys go on to the base class. Sound, music, dialogs and lights go through the furniture host.
 * The jukebox also sends its music changes through the host, and the lamp marks its state in the
 * replicated furniture object.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <tarvofox/FXIcon.h>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "objects/FurnitureHost.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

constexpr int kJukeboxKind = 13;
constexpr LONG kInterfaceClick = 60;
constexpr LONG kSwitchSound = 8;
constexpr float kDegreesToRadians = 3.1415927f * 0.0055555557f;

// Key names match without regard to case, and a null key matches nothing.
bool IsKey(const char* key, const char* name) { return key && CString(key).CompareNoCase(name) == 0; }

} // namespace

// ---- the jukebox ----

CYAudioFurnitureItemObject::CYAudioFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                       const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    SetInterfaceKind(kJukeboxKind);
    useCallback = static_cast<UseFn>(&CYAudioFurnitureItemObject::OnOpenJukebox);
}

CYAudioFurnitureItemObject::CYAudioFurnitureItemObject(const CYAudioFurnitureItemObject& source)
    : KindOf(source), tracks(source.tracks)
{
    // Set again because the ordinary constructor does not run for a copy.
    useCallback = static_cast<UseFn>(&CYAudioFurnitureItemObject::OnOpenJukebox);
}

// The order of the calls defines the track numbers PlaySong takes, and the sound name is turned
// into an id at once. Null names are stored as empty ones.
void CYAudioFurnitureItemObject::AddSong(const char* sound, const char* title)
{
    tracks.push_back({SoundIdByName(sound ? sound : ""), title ? title : ""});
}

// Starts a track and announces it. The tracks must have been added before, or the number is out of
// range and nothing happens.
void CYAudioFurnitureItemObject::PlaySong(LONG index)
{
    // A track number from a world file or the jukebox box that names no track is
    // ignored.
    if (index < 0 || static_cast<size_t>(index) >= tracks.size()) return;
    const LONG sound = tracks[static_cast<size_t>(index)].soundId;
    songIndex = index;
    IFurnitureHost& host = FurnitureHost();
    // A song already playing is neither restarted nor sent again, though songIndex has been
    // updated by then.
    if (host.CurrentMusicId() == sound) return;
    host.StopMusic();
    host.PlayMusic(sound, true);
    host.SendEnvironmentMusic(static_cast<DWORD>(sound));
}

// Leaves the place's own music alone. songIndex is not reset, so GetKeyValue still reports the
// last chosen track.
void CYAudioFurnitureItemObject::StopSong()
{
    IFurnitureHost& host = FurnitureHost();
    if (host.MusicIsPlacesOwn()) return;
    host.StopMusic();
    host.PlayMusic(-1, false);
    host.SendEnvironmentMusic(0);
}

LONG CYAudioFurnitureItemObject::OnOpenJukebox(LONG, LONG, LONG, LONG)
{
    OpenJukebox();
    return 0;
}

void CYAudioFurnitureItemObject::OpenJukebox()
{
    IFurnitureHost& host = FurnitureHost();
    if (!host.DialogExists(kJukeboxKind)) return;
    host.PlaySound(kInterfaceClick, 1.0f, true);
    host.OpenDialog(kJukeboxKind, eoInstanceId);
    // Comes after OpenDialog so that the tracks go to the dialog just opened.
    host.SetJukeboxTracks(tracks);
}

// Setting the key starts the music. Text without a leading number reads as 0 and so chooses the
// first track.
bool CYAudioFurnitureItemObject::SetKeyValue(const char* key, const char* text)
{
    if (!IsKey(key, "SongIndex")) return KindOf::SetKeyValue(key, text);
    PlaySong(static_cast<LONG>(std::strtol(text ? text : "", nullptr, 10)));
    return true;
}

bool CYAudioFurnitureItemObject::GetKeyValue(const char* key, char* text)
{
    if (!IsKey(key, "SongIndex")) return KindOf::GetKeyValue(key, text);
    if (!text) return false;
    text[0] = '\0';
    // A negative index leaves the text empty. The caller's buffer must hold 16 characters.
    if (songIndex >= 0) std::snprintf(text, 16, "%d", static_cast<int>(songIndex));
    return true;
}

// ---- the lamp ----

CYStandFurnitureItemObject::CYStandFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                       const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    useCallback = static_cast<UseFn>(&CYStandFurnitureItemObject::OnToggleLight);
}

// Copies the bulb positions; the light slot is not taken over here, because AttachTo requests one
// for each lamp.
CYStandFurnitureItemObject::CYStandFurnitureItemObject(const CYStandFurnitureItemObject& source) : KindOf(source)
{
    for (int i = 0; i < 3; ++i) lightPositions[i] = source.lightPositions[i];
    useCallback = static_cast<UseFn>(&CYStandFurnitureItemObject::OnToggleLight);
}

LONG CYStandFurnitureItemObject::OnToggleLight(LONG, LONG, LONG, LONG)
{
    FurnitureHost().PlaySound(kSwitchSound, 1.0f, false);
    if (lit) LightOff();
    else LightOn();
    return 0;
}

// The one place where the lit state changes. The early return means that repeating a state touches
// neither the light nor the replicated object. A lamp without a light slot still keeps its state,
// and AttachTo applies it later.
void CYStandFurnitureItemObject::SwitchLight(bool on)
{
    if ((lit != 0) == on) return;
    lit = on ? 1 : 0;
    unlit = on ? 1 : 0;
    IFurnitureHost& host = FurnitureHost();
    if (lightSlot < kNoLight) {
        host.SetLightEnabled(lightSlot, on);
        host.InvalidateBackground();
    }
    // Everybody in the room sees the switch; one received from the server is not
    // sent back (it equals what the server holds).
    if (in_stage_client::Furniture* f = FindReplicatedFurniture(eoInstanceId)) {
        f->m_type2.value = on ? 1 : 0;
        f->m_type2.changed = true;
    }
}

// Returns true only when switching on a stand or twinkle object; switching off returns false even
// though the lamp goes out.
bool SwitchLamp(CYBaseObject& object, bool on)
{
    auto* lamp = dynamic_cast<CYStandFurnitureItemObject*>(&object);
    if (!on) {
        if (lamp) lamp->LightOff();
        return false;
    }
    if (object.GetTypeCode() != CLASS_STAND && object.GetTypeCode() != CLASS_TWINKLE) return false;
    if (lamp) lamp->LightOn();
    return true;
}

void CYStandFurnitureItemObject::LightOn() { SwitchLight(true); }
void CYStandFurnitureItemObject::LightOff() { SwitchLight(false); }

// Places a white point light 5 units from the lamp along each axis once the base class has
// attached it. The lamp attaches even when no light slot is free.
bool CYStandFurnitureItemObject::AttachTo(const ItemPlacement& placement)
{
    if (!CYFurnitureItemObject::AttachTo(placement)) return false;
    const CYNode* node = AsNode(graphic);
    const Vec3 at = node ? node->transform.position : (entity ? entity->origin : Vec3{});
    LightSlot light;
    light.kind = kLightPoint;
    light.colour[0] = light.colour[1] = light.colour[2] = 1.0f;
    light.position[0] = at.x + 5.0f;
    light.position[1] = at.y + 5.0f;
    light.position[2] = at.z + 5.0f;
    light.range = 120.0f;
    light.attenConst = 0.0f;
    light.attenLinear = 0.1f;
    light.attenQuad = 5.0f;
    light.enabled = 1;
    IFurnitureHost& host = FurnitureHost();
    const int slot = host.AddLight(light);
    // An answer such as -1 becomes kNoLight, because elsewhere the only test is lightSlot <
    // kNoLight, which -1 would pass.
    lightSlot = slot >= 0 && slot < kNoLight ? slot : kNoLight;
    // The lamp may have been switched before it had a slot, so the new light takes over the
    // current state.
    if (lightSlot < kNoLight) host.SetLightEnabled(lightSlot, lit != 0);
    return true;
}

bool CYStandFurnitureItemObject::Detach()
{
    if (lightSlot < kNoLight) FurnitureHost().RemoveLight(lightSlot);
    // Forgetting the slot keeps a second Detach from removing a light that may by then belong to
    // another lamp.
    lightSlot = kNoLight;
    return CYFurnitureItemObject::Detach();
}

// Once the id is known, the lamp takes its state from the replicated object. If there is none, an
// error box is shown and the state stays as it was.
void CYStandFurnitureItemObject::SetEOInstanceID(DWORD instanceId)
{
    CYFurnitureItemObject::SetEOInstanceID(instanceId);
    in_stage_client::Furniture* f = FindReplicatedFurniture(instanceId);
    if (!f) {
        ShowErrorBox("EOGetObject ::  CYStandFurnitureItemObject::SetEOInstanceID has problem");
        return;
    }
    if (f->m_type2.value != 0) LightOn();
    else LightOff();
}

bool CYStandFurnitureItemObject::SetKeyValue(const char* key, const char* text)
{
    if (!IsKey(key, "LightOn")) return KindOf::SetKeyValue(key, text);
    if (std::strtol(text ? text : "", nullptr, 10) != 0) LightOn();
    else LightOff();
    return true;
}

bool CYStandFurnitureItemObject::GetKeyValue(const char* key, char* text)
{
    if (!IsKey(key, "LightOn")) return KindOf::GetKeyValue(key, text);
    if (!text) return false;
    // Needs room for four characters at most in the caller's buffer.
    std::snprintf(text, 4, "%d", lit ? 1 : 0);
    return true;
}

// The size shrinks with distance: an icon 64 wide at depth -480 has the scale 0.5 and gives 32,
// unless the limit is lower. A depth that is not a number fails the first test.
bool CYStandFurnitureItemObject::GlowHalfSizes(float viewZ, int iconWidth, int iconHeight, int& w, int& h)
{
    // Only bulbs in front of the eye (negative depth) get a glow; the size is limited
    // before it is made an integer.
    if (!(viewZ < 0.0f) || !std::isfinite(viewZ)) return false;
    const float scale = -240.0f / viewZ;
    const float fw = std::fmin(scale * static_cast<float>(iconWidth), static_cast<float>(kGlowLimit));
    const float fh = std::fmin(scale * static_cast<float>(iconHeight), static_cast<float>(kGlowLimit));
    w = static_cast<int>(fw);
    h = static_cast<int>(fh);
    return true;
}

// The bounds fit a picture of 800 by 600 with a margin of two pixels.
bool CYStandFurnitureItemObject::GlowOnScreen(int x, int y) { return x >= 2 && x <= 798 && y >= 2 && y <= 598; }

// Draws the lamp first and then a glow for each usable bulb; the result is the base class's
// answer, whether or not a glow was drawn.
bool CYStandFurnitureItemObject::DrawSelf(IObjectView& view)
{
    const bool go = CYFurnitureItemObject::DrawSelf(view);
    const FXIcon* icon = g_itemEffectIcons.light;
    if (!(flags & 0x4) || !lit || !view.IsDrawingPrimary() || !icon) return go;
    const CYNode* node = AsNode(graphic);
    const Vec3 at = node ? node->transform.position : (entity ? entity->origin : Vec3{});
    const float c = std::cos(azimuth), s = std::sin(azimuth);
    for (const Point3& bulb : lightPositions) {
        // A negative height marks a bulb position that is not used.
        if (bulb.z < 0) continue;
        // Bulb positions are relative to the lamp and turn with it: at an azimuth of 90 degrees,
        // (10, 0, 50) lies at (0, 10, 50) from the lamp's position.
        const Vec3 p{bulb.x * c - bulb.y * s + at.x, bulb.x * s + bulb.y * c + at.y, bulb.z + at.z};
        int x = 0, y = 0;
        float depth = 0;
        if (!view.Project(p, x, y) || !GlowOnScreen(x, y) || !view.ViewDepth(p, depth)) continue;
        int w = 0, h = 0;
        if (!GlowHalfSizes(depth, icon->getWidth(), icon->getHeight(), w, h)) continue;
        // The glow is added onto what lies behind it (blending on, depth writes off):
        // its black rim adds nothing, so no dark square surrounds the bulb.
        view.SetAdditiveBlend(true);
        view.DrawBillboard(p, static_cast<float>(w), static_cast<float>(h), icon->getTexture(),
                           static_cast<float>(kGlowLimit));
        // Switched back after each bulb so that later drawing is not blended by accident.
        view.SetAdditiveBlend(false);
    }
    return go;
}

// ---- the wind wing ----

CYWindWingFurnitureItemObject::CYWindWingFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                             const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    flags &= ~0x8u;
}

CYWindWingFurnitureItemObject::CYWindWingFurnitureItemObject(const CYWindWingFurnitureItemObject& source)
    : KindOf(source), speed(source.speed)
{
    // The base part is copied from the source, so the bit is cleared here too.
    flags &= ~0x8u;
}

bool CYWindWingFurnitureItemObject::SetKeyValue(const char* key, const char* text)
{
    if (!IsKey(key, "Speed")) return KindOf::SetKeyValue(key, text);
    const float v = std::strtof(text ? text : "", nullptr);
    // Infinity and not-a-number are refused, since they would spoil spinAngle for good; the old
    // speed stays and the key still counts as handled.
    if (std::isfinite(v)) speed = v;
    return true;
}

bool CYWindWingFurnitureItemObject::GetKeyValue(const char* key, char* text)
{
    if (!IsKey(key, "Speed")) return KindOf::GetKeyValue(key, text);
    if (!text) return false;
    // The longest float written this way takes 47 characters with its sign and six decimals, so 64
    // are enough.
    std::snprintf(text, 64, "%f", static_cast<double>(speed));
    return true;
}

// Speed is in degrees per second. The remainder keeps the angle small and its precision steady:
// 350 degrees plus half a second at 40 makes 370, stored as 10. A negative speed turns the other
// way.
void CYWindWingFurnitureItemObject::Spin(float seconds)
{
    spinAngle = std::fmod(spinAngle + seconds * speed, 360.0f);
    if (CYNode* node = AsNode(graphic)) {
        float x = 0, y = 0, z = 0, w = 1;
        // SetRotation replaces the whole rotation, so the azimuth has to go in with the spin or
        // the wing would lose its heading.
        EulerToQuaternion(x, y, z, w, azimuth, 0.0f, spinAngle * kDegreesToRadians);
        node->SetRotation(w, x, y, z);
    }
}

bool CYWindWingFurnitureItemObject::DrawSelf(IObjectView& view)
{
    const CYGameContext* ctx = GetGameContext();
    // Done before drawing so that this frame shows the new angle. The wing turns only when this
    // method is called.
    Spin(ctx->drawTime - ctx->prevDrawTime);
    return CYFurnitureItemObject::DrawSelf(view);
}
