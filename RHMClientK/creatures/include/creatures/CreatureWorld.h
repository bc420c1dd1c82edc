// What the creatures ask of the world they live in: ground height, terrain cells, the
// local player, the quadtree's objects, traces and time of day. The program installs
// the world's answers with the scene; asked for before that, the getter stops the
// program naming the seam (platform/Seam.h).
#pragma once

#include <functional>

#include "app/Collision.h"
#include "app/Maths.h"
#include "objects/TraceQuery.h"
#include "platform/Types.h"

class CYBaseObject;
class IObjectView;

class ICreatureWorld {
public:
    virtual ~ICreatureWorld() = default;
    virtual float GroundHeight(float x, float y) const = 0;
    // The terrain cell value under a point; -1 outside the terrain.
    virtual LONG CellValue(float x, float y) const = 0;
    virtual bool IsOutdoor() const = 0;
    // The render context's night flag.
    virtual bool IsNight() const = 0;
    // The hour of the game clock modulo 12.
    virtual LONG EnvironmentKeyIndex() const = 0;
    // The local character, with the world position of its graphic.
    virtual CYBaseObject* LocalPlayer() const = 0;
    virtual bool LocalPlayerPosition(Vec3& out) const = 0;
    // The other players' characters, then the root of the world's object tree.
    // The walk stops when the visit answers false.
    virtual void ForEachAvatar(const std::function<bool(CYBaseObject&)>& visit) const = 0;
    virtual CYBaseObject* ObjectTreeRoot() const = 0;
    // The first object linked in each of the quadtree's cells, in cell order.
    virtual int QuadtreeCellCount() const = 0;
    virtual CYBaseObject* QuadtreeCell(int index) const = 0;
    // Fills the trace from the world's objects (the world's trace test).
    virtual void TraceTest(TraceQuery& trace) = 0;
    // The ambient sounds, through the client's sound front-end.
    virtual LONG PlaySoundLoop(LONG soundId, float volume) = 0;
    virtual bool IsSoundPlaying(LONG handle) = 0;
    virtual void SetSoundVolume(LONG handle, float volume) = 0;
    virtual void StopSound(LONG handle) = 0;
    // The glow sprite over a creature, drawn in view space at its origin; nothing
    // without the "light" sprite.
    virtual void DrawGlow(const Vec3& origin, float scale) = 0;
    // The view the creatures test their boxes against; null: everything is visible.
    virtual IObjectView* View() const = 0;
};

ICreatureWorld& CreatureWorld();
// Installs answers (null removes them); the caller keeps them alive.
void SetCreatureWorld(ICreatureWorld* world);

// What every world's answers share: the loaded terrain's height,
// whether the scene's world number is an outdoor one, the game clock's hour, and the
// ambient sounds through the client's sound front-end.
float TerrainGroundHeight(float x, float y);
bool SceneIsOutdoor();
LONG ClockEnvironmentKeyIndex();
LONG PlayAmbientLoop(LONG soundId, float volume);
bool AmbientPlaying(LONG handle);
void SetAmbientVolume(LONG handle, float volume);
void StopAmbient(LONG handle);

// The generator behind the creature steps' random values (0 to 32767), seeded apart
// from the game's own generator so that tests can pin both.
int CreatureRand();
void SeedCreatureRand(DWORD seed);
