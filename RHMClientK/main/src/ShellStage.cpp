/*
 * Carries out the stage's orders on the loaded world: adding, finding and removing objects, then
 * placing, scaling and turning them. The world is looked up anew at each use, so no pointer to it
 * outlives a change of world. An object's place is held both by its graphic node and by its
 * entity, and the placing and turning methods write both to keep them in step. Methods meant for
 * one kind of object test the kind by a cast and leave others as they are.
 */
#include "ShellStage.h"

#include "app/GameContext.h"
#include "core/RHMClient.h"
#include "objects/EntityRecord.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "scene/World.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"

namespace {
CYWorld* StageWorld() { return g_loadedWorld; }
} // namespace

// A world that is loaded but still numbered kNoWorld counts as absent.
bool CWorldStageScene::WorldExists() { return StageWorld() != nullptr && StageWorld()->WorldNumber() != kNoWorld; }
DWORD CWorldStageScene::WorldNumber()
{
    // With no world loaded the answer is 0xFFFFFFFF, not 0.
    return StageWorld() ? static_cast<DWORD>(StageWorld()->WorldNumber()) : 0xFFFFFFFFu;
}

CYBaseObject* CWorldStageScene::AddObject(DWORD itemId, float x, float y, float z, float az, DWORD id,
                                          const char* owner, CEOClientObject*)
{
    return StageWorld() ? StageWorld()->AddObject(static_cast<LONG>(itemId), x, y, z, az, id, owner) : nullptr;
}

bool CWorldStageScene::RemoveObject(DWORD id) { return StageWorld() && StageWorld()->RemoveObject(id); }

CYBaseObject* CWorldStageScene::FindBound(DWORD id)
{
    if (!StageWorld()) return nullptr;
    // Searches the world's direct children only, and the first match wins. An object that is not
    // an item is passed over even when its instance id is the same.
    for (CYBaseObject* c = StageWorld()->firstChild; c; c = c->nextSibling)
        if (c->IsKindOf(CLASS_ITEM) && c->eoInstanceId == id) return c;
    return nullptr;
}

void CWorldStageScene::PlaceAt(CYBaseObject* object, float x, float y, float z)
{
    // The cast gives null both for a missing graphic and for one that is not a node, so one test
    // covers both cases.
    if (auto* g = dynamic_cast<CYNode*>(object->GetGraphic())) g->SetPosition(x, y, z);
    if (object->entity) object->entity->origin = {x, y, z};
}

// Anything but a flower item (a plant of another kind) stands at the pot's height.
float CWorldStageScene::FlowerHeight(CYBaseObject* flower)
{
    const auto* f = dynamic_cast<const CYFlowerItemObject*>(flower);
    return f ? f->stemHeight : 0.0f;
}

void CWorldStageScene::SetScale(CYBaseObject* object, float scale)
{
    if (auto* g = dynamic_cast<CYNode*>(object->GetGraphic())) g->SetScale(scale, scale, scale);
}

void CWorldStageScene::Turn(CYBaseObject* object, float az, float yawDegrees)
{
    // The node and the object take az, the entity takes yawDegrees. Nothing is converted here, so
    // the caller must pass the same turn in both forms.
    if (auto* g = dynamic_cast<CYNode*>(object->GetGraphic())) g->SetRotationZ(az);
    object->azimuth = az;
    if (object->entity) object->entity->angles.y = yawDegrees;
}

void CWorldStageScene::RestartEmitter(CYBaseObject* emitter, float x, float y, float z)
{
    // The move comes before the restart, so the particle system restarts at its new place.
    PlaceAt(emitter, x, y, z);
    if (auto* ps = dynamic_cast<CYParticleSystem*>(emitter)) ps->Restart();
}

// The lamp's node stands where the stage placed it; the world puts the two flames
// there (the low lamp's lower) once.
void CWorldStageScene::MakeEmitters(CYBaseObject* lamp, DWORD, float, float, float)
{
    if (auto* item = dynamic_cast<CYItemObject*>(lamp)) AttachLampEmitters(*item);
}

void CWorldStageScene::ShowWallSetVariant(CYBaseObject* object, DWORD variant)
{
    if (auto* set = dynamic_cast<CYWallSetFurnitureItemObject*>(object))
        set->SetCurrentType(static_cast<LONG>(variant));
}

void CWorldStageScene::InvalidateBackground() { ::InvalidateBackground(); }

bool CShellStageInterface::GetPortalOwner(std::string& owner)
{
    bool ok = false;
    CString name;
    const RPCRESULT r =
        CRHMClient::Guarded([&] { return m_client.GetPortalOwner(SSMACHINEID::None, SSMACHINEID::None, ok, name); });
    // A failed call and an answer of "no" both return false, and owner then keeps its old value.
    if (r != RPC_OK || !ok) return false;
    owner = name.str();
    return true;
}
