// The place scene's answers about avatars, from the characters themselves.
#include "app/GameContext.h"
#include "objects/GamePass.h"
#include "objects/LocalCharacter.h"
#include "objects/ItemObject.h"
#include "objects/PlaceScene.h"

namespace {

// The class test has to come before the static_cast, which checks nothing itself. Other objects
// give null, and the methods below turn that into 0, false or no action.
const CYCharacter* AsCharacter(const CYBaseObject& o) { return o.IsKindOf(CLASS_PLAYER) ? static_cast<const CYCharacter*>(&o) : nullptr; }
CYCharacter* AsCharacter(CYBaseObject& o) { return o.IsKindOf(CLASS_PLAYER) ? static_cast<CYCharacter*>(&o) : nullptr; }

} // namespace

LONG IPlaceScene::AvatarSex(const CYBaseObject& o) const
{
    const CYCharacter* c = AsCharacter(o);
    return c ? c->body : 0;
}

// Only skin types 0 to 2 are stored; another number leaves the old skin.
void IPlaceScene::SetAvatarSkin(CYBaseObject& o, LONG type)
{
    if (CYCharacter* c = AsCharacter(o); c && type >= 0 && type < 3) c->skinType = type;
}

bool IPlaceScene::HasWornItem(const CYBaseObject& o, int slot) const
{
    const CYCharacter* c = AsCharacter(o);
    return c && c->DressAt(slot) != nullptr;
}

// Zero can mean no character, an empty slot, or an item without flags; HasWornItem tells the last
// apart.
DWORD IPlaceScene::WornItemFlags(const CYBaseObject& o, int slot) const
{
    const CYCharacter* c = AsCharacter(o);
    const CYDressItemObject* d = c ? c->DressAt(slot) : nullptr;
    return d ? static_cast<DWORD>(d->dressFlags) : 0;
}

void IPlaceScene::ShowWornItem(CYBaseObject& o, int slot)
{
    CYCharacter* c = AsCharacter(o);
    if (CYDressItemObject* d = c ? c->DressAt(slot) : nullptr) d->ShowOnCharacter(*c);
}

void IPlaceScene::ShowDefaultDress(CYBaseObject& o, int slot)
{
    if (CYCharacter* c = AsCharacter(o)) c->ShowDefaultDress(slot);
}

// ---- the local character ----

namespace {

// Read from the context at each call, so a replaced character is seen at once. It may be null.
CYCharacter* Local() { return GetGameContext()->localCharacter; }

} // namespace

bool IPlaceScene::HasLocalCharacter() const { return Local() != nullptr; }
// Without a character this is the zero vector, so ask HasLocalCharacter when the difference
// matters.
Vec3 IPlaceScene::LocalPosition() const { return Local() ? Local()->position : Vec3{}; }
float IPlaceScene::LocalAzimuth() const { return Local() ? Local()->azimuth : 0; }
DWORD IPlaceScene::LocalFlags() const { return Local() ? Local()->flags : 0; }
void IPlaceScene::ResetLocalIdleTimer()
{
    if (CYCharacter* c = Local()) c->ResetIdleTimer();
}
// The leading :: is needed: without it the name would find this method itself and recurse without
// end.
void IPlaceScene::MakeLocalCharacter(LONG sex, LONG skin) { ::MakeLocalCharacter(sex, skin); }
