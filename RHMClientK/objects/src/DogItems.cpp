// The dog food and toy kinds. The client never makes them; they keep their rules so
// the kind codes stay meaningful.
#include <cmath>

#include "app/GameContext.h"
#include "objects/ChatBalloon.h"
#include "objects/PlaceScene.h"
#include "objects/SceneryItems.h"
#include "world/GraphicObject.h"

namespace {

const char kDogFoodUseText[] = "dog food";
const char kDogFoodNearText[] = "a dog could eat this";

} // namespace

CYDogFoodItemObject::CYDogFoodItemObject(const char* objectName, LONG mesh, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, attachRecord)
{
    azimuth = 0;
    LoadZMesh(mesh);
    if (graphic) UpdateBounds(nullptr);
    SetDisplayName(PlaceScene().UserId().c_str());
    flags &= ~kItemFlagDefault;
}

// The copy keeps the bites already taken, so a copy of food bitten twice is gone at its next bite.
CYDogFoodItemObject::CYDogFoodItemObject(const CYDogFoodItemObject& source)
    : KindOf(source), biteCount(source.biteCount)
{
}

LONG CYDogFoodItemObject::Use(LONG, LONG, LONG, LONG)
{
    CreateChatBalloon(1, this, kDogFoodUseText);
    return 0;
}

void CYDogFoodItemObject::Update()
{
    CYItemObject::Update();
    IPlaceScene& scene = PlaceScene();
    if (!scene.HasLocalCharacter()) return;
    const Vec3 a = scene.NodePosition(*this), b = scene.LocalPosition();
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Squared distances are compared, which spares a square root; offsets of 60, 80 and 0 give
    // exactly 10000 and still count as near. Kind 5 lies outside the balloon style table, so
    // StyleOf draws it as plain speech, kind 1.
    if (dx * dx + dy * dy + dz * dz <= 100.0f * 100.0f) CreateChatBalloon(5, this, kDogFoodNearText);
}

// Shifts the food one unit along the eater's azimuth and drops a toy above it. The third bite
// deletes this object, so a caller must not touch it afterwards.
void CYDogFoodItemObject::Bite(float eaterAzimuth)
{
    Vec3 at = PlaceScene().NodePosition(*this);
    at = {at.x + std::cos(eaterAzimuth), at.y + std::sin(eaterAzimuth), at.z};
    if (graphic && graphic->IsKindOf(kGraphicNode)) static_cast<CYNode*>(graphic)->SetPosition(at.x, at.y, at.z);
    if (entity) entity->origin = at;
    auto* toy = new CYDogToyItemObject();
    ItemPlacement place;
    place.holder = parent;
    place.offset = {at.x, at.y, at.z + 200.0f};
    // A toy that could not be attached has no holder, so it is freed here.
    if (!toy->AttachTo(place)) delete toy;
    if (++biteCount > 2) {
        if (parent) Detach();
        delete this;
    }
}

CYDogToyItemObject::CYDogToyItemObject(const char* objectName) : KindOf(objectName)
{
    SetImage(kSpritePictureBase);
    flags &= ~(kItemFlagDefault | kFlagStaticBackground);
    // Taken from the draw clock because DrawSelf measures the toy's age on it.
    bornTime = GetGameContext()->drawTime;
}

bool CYDogToyItemObject::DrawSelf(IObjectView& view)
{
    const bool goOn = CY2DSpriteItemObject::DrawSelf(view);
    if (GetGameContext()->drawTime - bornTime <= 5.0f) return goOn;
    if (parent) Detach();
    delete this;
    // False stops the draw walk from going on to the children of a deleted object.
    return false;
}
