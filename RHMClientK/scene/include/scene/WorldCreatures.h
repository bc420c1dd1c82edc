// The creatures' view of the running client: the loaded world's ground, cells, trace
// test and quadtree, the local character and the other players' avatars, the render
// context's night flag and view, and the glow sprite drawn through the renderer. It is
// the scripts' lookup too, which in this client finds no object by name or place, and
// the owner of the list of what creatures hear.
#pragma once

#include <memory>
#include <vector>

#include "creatures/CreatureWorld.h"
#include "creatures/ScriptedSequence.h"
#include "creatures/SoundList.h"

class CRenderView;
class RenderViewObjectView;
struct QuadtreeCell;

class CWorldCreatures : public ICreatureWorld, public IScriptLookup {
public:
    CWorldCreatures();
    ~CWorldCreatures() override;
    float GroundHeight(float x, float y) const override;
    LONG CellValue(float x, float y) const override;
    bool IsOutdoor() const override;
    LONG EnvironmentKeyIndex() const override;
    bool IsNight() const override;
    CYBaseObject* LocalPlayer() const override;
    bool LocalPlayerPosition(Vec3& out) const override;
    void ForEachAvatar(const std::function<bool(CYBaseObject&)>& visit) const override;
    CYBaseObject* ObjectTreeRoot() const override;
    int QuadtreeCellCount() const override;
    CYBaseObject* QuadtreeCell(int index) const override;
    void TraceTest(TraceQuery& trace) override;
    // Two white triangles of the "light" sprite's size x scale, in view space at the
    // origin's depth, blended without writing depth.
    void DrawGlow(const Vec3& origin, float scale) override;
    IObjectView* View() const override;
    LONG PlaySoundLoop(LONG soundId, float volume) override;
    bool IsSoundPlaying(LONG handle) override;
    void SetSoundVolume(LONG handle, float volume) override;
    void StopSound(LONG handle) override;
    CYBaseObject* ByTargetName(CYBaseObject* after, const char* name) override;
    CYBaseObject* InRadius(CYBaseObject* after, const Vec3& centre, float radius) override;

    // The sounds and smells the world's creatures hear, started afresh for a game
    // session: one permanent record per player slot, the rest free for the noises the
    // creatures make.
    CSoundList& NewSoundList();

private:
    CSoundList m_sounds;
    // The quadtree's cells depth first, gathered when the cell count is asked.
    mutable std::vector<const ::QuadtreeCell*> m_cells;
    mutable std::unique_ptr<RenderViewObjectView> m_view;
    mutable CRenderView* m_viewOf = nullptr;
};
