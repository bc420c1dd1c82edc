// The place scene's answers about the characters (the local one, any avatar's body and
// dress), the graphic nodes, the screen projection and the sound front-end: each asks
// the object or the front-end that holds the answer.
#include "ProgramScene.h"

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "objects/BaseObject.h"
#include "objects/EntityRecord.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "scene/GamePass.h"
#include "world/RenderView.h"

namespace {

const CYCharacter* AsCharacter(const CYBaseObject& o)
{
    return o.IsKindOf(CLASS_PLAYER) ? static_cast<const CYCharacter*>(&o) : nullptr;
}
CYCharacter* AsCharacter(CYBaseObject& o) { return o.IsKindOf(CLASS_PLAYER) ? static_cast<CYCharacter*>(&o) : nullptr; }

CYCharacter* Local() { return g_localCharacter; }

} // namespace

// ---- the local character ----

bool CProgramPlaceScene::HasLocalCharacter() const { return Local() != nullptr; }
Vec3 CProgramPlaceScene::LocalPosition() const { return Local() ? Local()->position : Vec3{}; }
float CProgramPlaceScene::LocalAzimuth() const { return Local() ? Local()->azimuth : 0; }
DWORD CProgramPlaceScene::LocalFlags() const { return Local() ? Local()->flags : 0; }

void CProgramPlaceScene::ResetLocalIdleTimer()
{
    if (CYCharacter* c = Local()) c->ResetIdleTimer();
}

void CProgramPlaceScene::MakeLocalCharacter(LONG sex, LONG skin) { ::MakeLocalCharacter(sex, skin); }

// An object without a graphic stands at the origin.
Vec3 CProgramPlaceScene::NodePosition(const CYBaseObject& object) const
{
    return object.entity ? object.entity->origin : Vec3{};
}

// ---- avatars' bodies and dress ----

LONG CProgramPlaceScene::AvatarSex(const CYBaseObject& o) const
{
    const CYCharacter* c = AsCharacter(o);
    return c ? c->body : 0;
}

// Only the three skin types exist; another value leaves the skin as it is.
void CProgramPlaceScene::SetAvatarSkin(CYBaseObject& o, LONG type)
{
    if (CYCharacter* c = AsCharacter(o); c && type >= 0 && type < 3) c->skinType = type;
}

bool CProgramPlaceScene::HasWornItem(const CYBaseObject& o, int slot) const
{
    const CYCharacter* c = AsCharacter(o);
    return c && c->DressAt(slot) != nullptr;
}

DWORD CProgramPlaceScene::WornItemFlags(const CYBaseObject& o, int slot) const
{
    const CYCharacter* c = AsCharacter(o);
    const CYDressItemObject* d = c ? c->DressAt(slot) : nullptr;
    return d ? static_cast<DWORD>(d->dressFlags) : 0;
}

void CProgramPlaceScene::ShowWornItem(CYBaseObject& o, int slot)
{
    CYCharacter* c = AsCharacter(o);
    if (CYDressItemObject* d = c ? c->DressAt(slot) : nullptr) d->ShowOnCharacter(*c);
}

void CProgramPlaceScene::ShowDefaultDress(CYBaseObject& o, int slot)
{
    if (CYCharacter* c = AsCharacter(o)) c->ShowDefaultDress(slot);
}

// ---- the screen ----

bool CProgramPlaceScene::ProjectToScreen(const Vec3& p, int& x, int& y) const
{
    const CRenderView* view = g_renderView;
    return view && view->Project(p, x, y);
}

// ---- sound ----

LONG CProgramPlaceScene::SoundIdByName(const char* name) const { return ::SoundIdByName(name); }

LONG CProgramPlaceScene::PlayLoopingSound(LONG id, float volume)
{
    return static_cast<LONG>(PlaySoundScaled(id, volume, true, false));
}

void CProgramPlaceScene::SetSoundVolume(LONG handle, float volume, bool music)
{
    ::SetSoundVolume(handle, volume, music);
}
void CProgramPlaceScene::StopSound(LONG handle, bool music) { StopSoundOrMusic(handle, music); }
