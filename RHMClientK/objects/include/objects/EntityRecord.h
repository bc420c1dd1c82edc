// The creature record every scene object owns: origin, bounds, solid kind, health and
// the rest the creature framework reads, over the animation state its studio model
// reads. The object base creates it with its defaults and writes only the fields
// listed beside CYBaseObject; the meaning of the others belongs to the creature code.
#pragma once

#include "app/Maths.h"
#include "platform/Types.h"
#include "world/ModelState.h"

class CYBaseObject;

struct CYEntityRecord : CYModelState {
    CYBaseObject* owner = nullptr;
    Vec3 origin;
    Vec3 velocity;
    Vec3 angles; // degrees; furniture keeps its azimuth in y, creatures turn x roll, y pitch, z yaw
    Vec3 absMin, absMax;
    Vec3 mins, maxs; // relative to the origin
    LONG moveType = 0;
    LONG solid = 2; // 0: neither drawn nor hit by traces
    float takeDamage = 0;
    float health = 100.0f;
    float maxHealth = 0;
    LONG deadFlag = 0;
    Vec3 viewOffset;
    DWORD removalFlags = 0; // kMarkedForRemoval
    LONG bloodColour = 0;
    LONG waterLevel = 0;
    LONG ownerName = 0; // offsets into the context's string pool; 0 for none
    LONG targetName = 0;
    LONG className = 0;                // string-pool offset; 0 for none
    LONG useType = 0;                  // kept for a delayed firing
    CYBaseObject* activator = nullptr; // kept for a delayed firing; not owned
    // What the creatures steer by: angular velocity (degrees per second), speed along
    // the forward vector, the axes of the angles, flags (kOnGround), effect bits and
    // the size of the bounds.
    Vec3 avelocity;
    float speed = 0;
    Vec3 forward, right, up;
    DWORD entityFlags = 0;
    LONG effects = 0;
    Vec3 size;
    CYBaseObject* groundEntity = nullptr; // not owned
};

inline constexpr DWORD kOnGround = 0x200;

inline constexpr DWORD kMarkedForRemoval = 0x40000000;

// Objects are found by target name only on a server; the client has none to find.
inline CYBaseObject* FindEntityByTargetName(CYBaseObject* /*start*/, const char* /*name*/) { return nullptr; }
// Marks the object's record for removal, unlinks it from its tree and deletes it.
void RemoveEntity(CYBaseObject* object);
// Calls Use on every object found by the name that is not marked for removal; 0.
int UseTargetsByName(const char* targetName, CYBaseObject* activator, CYBaseObject* caller, LONG useType, float value);

inline constexpr float kDegreesPerRadian = 57.32484f;

// The name at a string-pool offset: null for 0, a negative offset, an offset at or past
// the pool's size or a pool without a terminator after the offset.
const char* PoolString(const char* pool, LONG poolSize, LONG offset);
