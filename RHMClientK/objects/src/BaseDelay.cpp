/*
 * Fires the objects that share a target name, at once or after a delay, and takes objects out of
 * the object tree. ActivateTargets either does its work within the call or hands it to a clone,
 * whose think callback later makes the same call with no delay and then removes the clone.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GameContext.h"
#include "objects/ItemObject.h"

Vec3 CYBaseObject::GetBoundsCentre() const
{
    if (!entity) return {};
    return {(entity->absMin.x + entity->absMax.x) * 0.5f, (entity->absMin.y + entity->absMax.y) * 0.5f,
            (entity->absMin.z + entity->absMax.z) * 0.5f};
}

// The mark is set before the parent check, so UseTargetsByName skips an unlinked object too,
// although it is not deleted here. After the call a linked object may be gone, so the caller must
// not touch it again.
void RemoveEntity(CYBaseObject* object)
{
    if (!object) return;
    if (object->entity) object->entity->removalFlags |= kMarkedForRemoval;
    // An object outside any tree belongs to whoever holds it; only a linked one is
    // the tree's to delete.
    CYBaseObject* root = object->parent;
    if (!root) return;
    while (root->parent) root = root->parent;
    if (root->UnlinkDescendant(object)) delete object;
}

int UseTargetsByName(const char* targetName, CYBaseObject* activator, CYBaseObject* caller, LONG useType, float value)
{
    if (!targetName || !*targetName) return 0;
    for (CYBaseObject* o = FindEntityByTargetName(nullptr, targetName); o; o = FindEntityByTargetName(o, targetName)) {
        if (o->entity && (o->entity->removalFlags & kMarkedForRemoval)) continue;
        // The use slot carries 32-bit values: the objects go by id, the value by its bits.
        LONG bits = 0;
        // This copies the bit pattern and converts nothing: 1.0f travels as 0x3F800000, and a
        // receiver has to copy the bits back into a float to read it.
        std::memcpy(&bits, &value, sizeof bits);
        o->Use(activator ? activator->id : 0, caller ? caller->id : 0, useType, bits);
    }
    return 0;
}

bool CBaseDelay::SetKeyValue(const char* key, const char* value)
{
    if (key && std::strcmp(key, "delay") == 0) {
        delay = value ? std::strtof(value, nullptr) : 0.0f;
        return true;
    }
    if (key && std::strcmp(key, "killtarget") == 0) return true; // the name is not kept
    return CYItemObject::SetKeyValue(key, value);
}

// out holds at least 64 bytes.
bool CBaseDelay::GetKeyValue(const char* key, char* out)
{
    if (key && out && std::strcmp(key, "delay") == 0) {
        std::snprintf(out, 64, "%.4f", static_cast<double>(delay));
        return true;
    }
    if (key && out && std::strcmp(key, "killtarget") == 0) {
        out[0] = '\0';
        return true;
    }
    return CYItemObject::GetKeyValue(key, out);
}

void CBaseDelay::ActivateTargets(CYBaseObject* activator, LONG useType, float value)
{
    const LONG targetName = entity ? entity->targetName : 0;
    if (targetName == 0 && killTarget == 0) return;
    if (delay != 0) {
        auto* copy = static_cast<CBaseDelay*>(CloneItemObject(*this));
        copy->entity->className = InternEntityString("DelayedUse");
        copy->thinkCallback = static_cast<ThinkFn>(&CBaseDelay::DelayedUseThink);
        // With drawTime 10 and a delay of 2, the copy thinks at 12.
        copy->nextThinkTime = GetGameContext()->drawTime + delay;
        copy->entity->useType = useType;
        copy->killTarget = killTarget;
        // A zero delay sends the copy's own call down the immediate path; otherwise each think
        // would make another clone.
        copy->delay = 0;
        copy->entity->targetName = targetName;
        // Only a player is remembered as activator; for anything else the delayed call passes
        // null.
        copy->entity->activator = activator && activator->IsPlayerObject() ? activator : nullptr;
        // The copy lives beside this object, so the think pass reaches it.
        if (parent) parent->AttachChild(copy);
        else CYBaseObject::AppendSibling(this, copy);
        return;
    }
    if (killTarget != 0) {
        const char* kill = EntityString(killTarget);
        for (CYBaseObject* o = FindEntityByTargetName(nullptr, kill); o;) {
            // The next match is looked up first, because RemoveEntity may delete o and the search
            // continues from it.
            CYBaseObject* next = FindEntityByTargetName(o, kill);
            RemoveEntity(o);
            o = next;
        }
    }
    if (targetName != 0) UseTargetsByName(EntityString(targetName), activator, this, useType, value);
}

void CBaseDelay::DelayedUseThink()
{
    ActivateTargets(entity ? entity->activator : nullptr, entity ? entity->useType : 0, 0);
    RemoveEntity(this);
}
