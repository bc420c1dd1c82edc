/*
 * Answers questions about the loaded world and the characters in it by passing them on to the
 * world, the render view, the ambient sound functions and the global character tables. Ground
 * height and cell value depend on whether the world is outdoor, with a fallback for rooms or when
 * no world is loaded. Quadtree access runs in two steps: a count call takes a list of the cells,
 * and indexed reads then use that list. Tracing goes through a view adapter that is built on
 * demand and kept while the render view stays the same.
 */
#include "scene/WorldCreatures.h"

#include <tarvofl/tarvofl.h>
#include <tarvofox/FXIcon.h>

#include "app/GameContext.h"
#include "creatures/EntitySupport.h"
#include "objects/EntityRecord.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/OtherPlayers.h"
#include "objects/RenderViewObjectView.h"
#include "scene/World.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

constexpr unsigned kTexture2D = 3553, kBlend = 3042, kTriangles = 4;

bool Outdoors(const CYWorld* w)
{
    // The unsigned comparison makes a negative world number very large, so it counts as not
    // outdoor without a separate test.
    return w && static_cast<DWORD>(w->worldNumber) < static_cast<DWORD>(kRoomWorldStart);
}

// Parents are listed before their children, depth first, and null children are skipped, so a
// partly filled tree is fine.
void GatherCells(const QuadtreeCell* cell, std::vector<const QuadtreeCell*>& out)
{
    if (!cell) return;
    out.push_back(cell);
    for (const QuadtreeCell* child : cell->children) GatherCells(child, out);
}

void GlowVertex(float s, float t, float x, float y, float z)
{
    flColor3f(1, 1, 1);
    flTexCoord2f(s, t);
    flVertex3f(x, y, z);
}

} // namespace

CWorldCreatures::CWorldCreatures() = default;
CWorldCreatures::~CWorldCreatures() = default;

float CWorldCreatures::GroundHeight(float x, float y) const
{
    const CYWorld* w = LoadedWorld();
    return Outdoors(w) ? w->GetGroundHeight(x, y) : TerrainGroundHeight(x, y);
}

LONG CWorldCreatures::CellValue(float x, float y) const
{
    const CYWorld* w = LoadedWorld();
    // With no world, or in a room, there are no cells to read and the answer is -1.
    return Outdoors(w) ? w->GetCellValue(x, y) : -1;
}

CSoundList& CWorldCreatures::NewSoundList()
{
    // The same member list is handed out each time and initialised again, so a caller must be done
    // with the earlier list before asking for a new one.
    m_sounds.Initialise(static_cast<int>(GetGameContext()->maxClients));
    return m_sounds;
}

bool CWorldCreatures::IsOutdoor() const { return SceneIsOutdoor(); }
LONG CWorldCreatures::EnvironmentKeyIndex() const { return ClockEnvironmentKeyIndex(); }
LONG CWorldCreatures::PlaySoundLoop(LONG soundId, float volume) { return PlayAmbientLoop(soundId, volume); }
bool CWorldCreatures::IsSoundPlaying(LONG handle) { return AmbientPlaying(handle); }
void CWorldCreatures::SetSoundVolume(LONG handle, float volume) { SetAmbientVolume(handle, volume); }
void CWorldCreatures::StopSound(LONG handle) { StopAmbient(handle); }

bool CWorldCreatures::IsNight() const { return g_renderView && g_renderView->lampsLit != 0; }

CYBaseObject* CWorldCreatures::LocalPlayer() const { return g_localCharacter; }

bool CWorldCreatures::LocalPlayerPosition(Vec3& out) const
{
    const CYLocalCharacter* c = g_localCharacter;
    if (!c) return false;
    // The scene node's position is preferred; the character's own field serves only when its
    // graphic is missing or is not a node. When there is no local character, out is left
    // untouched.
    if (c->graphic && c->graphic->IsKindOf(kGraphicNode)) {
        out = static_cast<const CYNode*>(c->graphic)->transform.position;
    } else {
        out = c->position;
    }
    return true;
}

// The visitor returns false to end the walk early. Owners without a character are skipped.
void CWorldCreatures::ForEachAvatar(const std::function<bool(CYBaseObject&)>& visit) const
{
    for (auto& [owner, c] : g_playerCharacters)
        if (c && !visit(*c)) return;
}

CYBaseObject* CWorldCreatures::ObjectTreeRoot() const { return LoadedWorld(); }

int CWorldCreatures::QuadtreeCellCount() const
{
    // This list is what QuadtreeCell indexes, so the count must be taken first, and again once the
    // tree has changed: the stored cell pointers are not owned here.
    m_cells.clear();
    if (const CYWorld* w = LoadedWorld()) GatherCells(w->root, m_cells);
    return static_cast<int>(m_cells.size());
}

CYBaseObject* CWorldCreatures::QuadtreeCell(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_cells.size()) return nullptr;
    // Yields the head of the cell's object list, not the cell itself.
    return m_cells[static_cast<size_t>(index)]->firstObject;
}

void CWorldCreatures::TraceTest(TraceQuery& trace)
{
    CYWorld* w = LoadedWorld();
    IObjectView* view = View();
    // Without a world or a view the query stays as the caller filled it.
    if (w && view) w->TraceTest(trace, *view);
}

void CWorldCreatures::DrawGlow(const Vec3& origin, float scale)
{
    const FXIcon* light = g_itemEffectIcons.light;
    CRenderView* rv = g_renderView;
    if (!light || !rv || light->getTexture() < 0) return;
    // Half sizes are cut to whole units: a texture 64 wide at scale 0.7 gives 32 * 0.7 = 22.4, so
    // 22 to each side.
    const float hw = static_cast<float>(static_cast<int>(scale * static_cast<float>(light->getWidth() >> 1)));
    const float hh = static_cast<float>(static_cast<int>(scale * static_cast<float>(light->getHeight() >> 1)));
    Matrix4x4 viewMatrix;
    rv->GetMatrix(1, viewMatrix);
    Vec3 p;
    // The corners are offset after the centre has been transformed, so the glow keeps facing the
    // viewer however the view turns.
    if (TransformPoint(p, origin, viewMatrix) != S_OK) return;
    flEnable(kTexture2D);
    // Depth writes are off while the blended square is drawn, so it cannot hide things drawn
    // behind it later. Blending and depth writes are set back at the end; texturing stays enabled
    // with this texture bound.
    flDepthMask(0);
    flEnable(kBlend);
    flBindTexture(kTexture2D, static_cast<unsigned>(light->getTexture()));
    flBegin(kTriangles);
    GlowVertex(0, 0, p.x - hw, p.y - hh, p.z);
    GlowVertex(1, 0, p.x + hw, p.y - hh, p.z);
    GlowVertex(1, 1, p.x + hw, p.y + hh, p.z);
    flEnd();
    flBegin(kTriangles);
    GlowVertex(1, 1, p.x + hw, p.y + hh, p.z);
    GlowVertex(0, 1, p.x - hw, p.y + hh, p.z);
    GlowVertex(0, 0, p.x - hw, p.y - hh, p.z);
    flEnd();
    flDisable(kBlend);
    flDepthMask(1);
}

IObjectView* CWorldCreatures::View() const
{
    if (!g_renderView) return nullptr;
    // The adapter is bound to one render view and must be rebuilt when the global one changes. It
    // stays owned here, so callers should not keep the pointer past such a change.
    if (!m_view || m_viewOf != g_renderView) {
        m_view = std::make_unique<RenderViewObjectView>(*g_renderView);
        m_viewOf = g_renderView;
    }
    return m_view.get();
}

// The client keeps no entity index: both searches find nothing.
CYBaseObject* CWorldCreatures::ByTargetName(CYBaseObject* after, const char* name)
{
    return FindEntityByTargetName(after, name);
}
CYBaseObject* CWorldCreatures::InRadius(CYBaseObject* after, const Vec3& centre, float radius)
{
    return y_find_entity_stub(after, centre, radius);
}
