/*
 * Implements scenery items that show a mesh or a flat picture, and trees, which are mesh items
 * with leaf sprites added. Changing a mesh or picture edits the item's graphic tree, recomputes
 * its bounds and invalidates the background. A tree's age picks its mesh, while age and the global
 * season together pick table values for scale and leaves. The leaves are rebuilt from the mesh's
 * marker points at each draw, so a season change needs no call on the tree. The mesh and texture
 * tables must be filled before an age is set or leaves are drawn.
 */
#include "objects/SceneryItems.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "objects/PlaceScene.h"
#include "objects/TreeTable.h"
#include "platform/ByteText.h"
#include "world/GraphicObject.h"
#include "world/ZMeshObject.h"

namespace {

// Searches depth first: a graphic, then everything below it, then its next sibling. The first
// match wins, and a null start simply gives null.
CYASEGraphicObject* FindMesh(CYGraphicObject* g)
{
    for (; g; g = g->next) {
        if (g->IsKindOf(kGraphicZMesh)) return static_cast<CYASEGraphicObject*>(g);
        if (CYASEGraphicObject* below = FindMesh(g->child)) return below;
    }
    return nullptr;
}

CY2DImage* FindImage(CYGraphicObject* g)
{
    for (; g; g = g->next) {
        if (g->IsKindOf(kGraphic2DImage)) return static_cast<CY2DImage*>(g);
        if (CY2DImage* below = FindImage(g->child)) return below;
    }
    return nullptr;
}

CYNode* RootNode(const CYBaseObject& o)
{
    return o.graphic && o.graphic->IsKindOf(kGraphicNode) ? static_cast<CYNode*>(o.graphic) : nullptr;
}

// The leaf directions are seeded by leaf and point number, both small: they are the
// same every frame, so they are made once (leaves per point come from one byte).
const Vec3& LeafDirection(DWORD seed)
{
    // With leaf numbers up to 255 and point numbers below kMaxMarkerPoints, their sum stays inside
    // this size, so the modulo below only matters for larger seeds.
    static const std::vector<Vec3> table = [] {
        std::vector<Vec3> t(256 + CYTreeItemObject::kMaxMarkerPoints);
        for (size_t i = 0; i < t.size(); ++i) RandomUnitVectorSeeded(t[i], static_cast<DWORD>(i));
        return t;
    }();
    return table[seed % table.size()];
}

void RecomputeBounds(CYBaseObject& o)
{
    o.UpdateBounds(nullptr);
    const Matrix4x4 identity = Matrix4x4::Identity();
    o.UpdateBounds(&identity);
}

} // namespace

// ---- Z-mesh items ----------------------------------------------------------------------

CYZMeshItemObject::CYZMeshItemObject(const char* objectName, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, attachRecord)
{
    LoadZMesh(kDefaultZMesh);
    flags |= kFlagStaticBackground;
}

CYZMeshItemObject::CYZMeshItemObject(const CYZMeshItemObject& source) : KindOf(source)
{
    UpdateBounds(nullptr);
    flags |= kFlagStaticBackground;
}

CYASEGraphicObject* CYZMeshItemObject::Mesh() const { return FindMesh(graphic); }

LONG CYZMeshItemObject::ZMeshIndex() const
{
    const CYASEGraphicObject* mesh = Mesh();
    return mesh ? mesh->slot : -1;
}

void CYZMeshItemObject::SetZMeshIndex(LONG n)
{
    // An existing mesh object is switched in place, which keeps the rest of the graphic tree; a
    // new graphic is loaded only when there is none. The bounds follow, since they depend on the
    // mesh.
    if (CYASEGraphicObject* mesh = Mesh()) mesh->SetMesh(static_cast<int>(n));
    else LoadZMesh(n);
    RecomputeBounds(*this);
    PlaceScene().InvalidateBackground();
}

bool CYZMeshItemObject::SetKeyValue(const char* key, const char* value)
{
    if (!platform::IsKeyNoCase(key, "ZMeshIndex")) return CYItemObject::SetKeyValue(key, value);
    // A null value counts as "0", and atoi also turns text without a leading number into 0.
    SetZMeshIndex(std::atoi(value ? value : "0"));
    return true;
}

bool CYZMeshItemObject::GetKeyValue(const char* key, char* out)
{
    if (!platform::IsKeyNoCase(key, "ZMeshIndex")) return CYItemObject::GetKeyValue(key, out);
    std::sprintf(out, "%d", static_cast<int>(ZMeshIndex()));
    return true;
}

// ---- sprite items ----------------------------------------------------------------------

CY2DSpriteItemObject::CY2DSpriteItemObject(const char* objectName, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, attachRecord)
{
    LoadSprite(0);
    flags |= kFlagStaticBackground;
}

CY2DSpriteItemObject::CY2DSpriteItemObject(const CY2DSpriteItemObject& source) : KindOf(source)
{
    UpdateBounds(nullptr);
    flags |= kFlagStaticBackground;
}

void CY2DSpriteItemObject::LoadSprite(LONG texture)
{
    char text[32];
    std::snprintf(text, sizeof text, "%dImage", static_cast<int>(texture));
    auto* node = new CYNode("2D Object");
    node->AddChild(new CY2DImage(text, texture));
    SetGraphic(node);
}

void CY2DSpriteItemObject::SetImage(LONG texture)
{
    if (CY2DImage* image = FindImage(graphic)) image->texture = texture;
    else LoadSprite(texture);
    RecomputeBounds(*this);
    PlaceScene().InvalidateBackground();
}

LONG CY2DSpriteItemObject::Image() const
{
    const CY2DImage* image = FindImage(graphic);
    return image ? image->texture : -1;
}

bool CY2DSpriteItemObject::SetKeyValue(const char* key, const char* value)
{
    if (!platform::IsKeyNoCase(key, "PicIndex")) return CYItemObject::SetKeyValue(key, value);
    const LONG v = std::atoi(value ? value : "0");
    // Numbers from 3401 up are shifted down by 3401 before the base is added: 3405 is stored like
    // 4, and 12 stays 12. GetKeyValue removes only the base, so 3405 reads back as 4.
    SetImage((v < 3400 ? v : v - 3401) + kSpritePictureBase);
    return true;
}

bool CY2DSpriteItemObject::GetKeyValue(const char* key, char* out)
{
    if (!platform::IsKeyNoCase(key, "PicIndex")) return CYItemObject::GetKeyValue(key, out);
    std::sprintf(out, "%d", static_cast<int>(Image() - kSpritePictureBase));
    return true;
}

// The sprite never tests itself, so no trace can hit it; the query only passes on to its children
// and siblings.
void CY2DSpriteItemObject::TraceTest(TraceQuery& trace, IObjectView& view)
{
    if (firstChild) firstChild->TraceTest(trace, view);
    if (nextSibling) nextSibling->TraceTest(trace, view);
}

// ---- trees -----------------------------------------------------------------------------

CYTreeItemObject::CYTreeItemObject(const char* objectName, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, attachRecord)
{
    // -1 marks an entry not yet filled by SetStageTable or SetGrowthRange.
    leafTextures.fill(-1);
    ageMeshes.fill(-1);
    SetTreeSeason(0);
}

CYTreeItemObject::CYTreeItemObject(const CYTreeItemObject& source)
    : KindOf(source), leafTextures(source.leafTextures), ageMeshes(source.ageMeshes)
{
    SetTreeSeason(g_treeSeason);
    // A copy starts at age 19 whatever the source's age, which is group 1 and so ageMeshes[1]. The
    // table must already be copied, as the initializer list does.
    SetAge(19);
    flags |= kFlagNoNightDarkening;
}

void CYTreeItemObject::SetGrowthRange(const LONG meshes[4]) { std::copy(meshes, meshes + 4, ageMeshes.begin()); }

void CYTreeItemObject::SetStageTable(const LONG textures[kLeafTextures])
{
    std::copy(textures, textures + kLeafTextures, leafTextures.begin());
}

// Ten years of age make one group, limited to the four meshes: 25 gives 2, 70 gives 3, and a
// negative age gives 0.
LONG CYTreeItemObject::AgeGroup() const { return std::clamp<LONG>(treeAge / 10, 0, 3); }

LONG CYTreeItemObject::Value(int row) const { return TreeTableValue(row, TreeIndex(), treeAge, g_treeSeason); }

void CYTreeItemObject::ApplyScale(float scale)
{
    if (CYNode* node = RootNode(*this)) node->SetScale(scale, scale, scale);
}

void CYTreeItemObject::SetAge(LONG age)
{
    // The age is stored first because both AgeGroup and Value read it. Scaling comes after the
    // mesh change, which may build a new root node. A table value of 128 means full size, 64 half.
    treeAge = age;
    SetZMeshIndex(ageMeshes[static_cast<size_t>(AgeGroup())]);
    ApplyScale(static_cast<float>(Value(kTreeRowScale)) / 128.0f);
}

void CYTreeItemObject::ComputeLeaves(const Vec3* points, int count, const Vec3& nodePosition,
                                     std::vector<TreeLeafSprite>& out) const
{
    out.clear();
    const LONG n = Value(kTreeRowLeaves);
    const float spread = static_cast<float>(Value(kTreeRowSpread));
    const float size = static_cast<float>(Value(kTreeRowSize)) * 0.033333335f;
    const float scale = static_cast<float>(Value(kTreeRowScale)) / 128.0f;
    const LONG season = std::clamp<LONG>(g_treeSeason, 0, kTreeSeasons * 10 - 1);
    // The season counts in tenths: 13 means season 1 with three tenths of the leaves already
    // showing season 2. The last season blends into season 0.
    const LONG s0 = season / 10, s1 = (s0 + 1) % kTreeSeasons, f = season % 10;
    const LONG group = AgeGroup();
    for (int k = 0; k < std::min(count, kMaxMarkerPoints); ++k) {
        Vec3 p;
        // Marker points are turned and scaled here by hand, because the sprites are drawn at world
        // positions and do not pass through the tree's node.
        RotatePoint(p, points[k], azimuth);
        p = {p.x * scale, p.y * scale, p.z * scale};
        for (LONG i = 0; i < n; ++i) {
            const Vec3& d = LeafDirection(static_cast<DWORD>(i + k));
            // The first f tenths of the leaves take the next season's texture. With f = 3 and n =
            // 20, leaves 0 to 5 change and the other 14 stay.
            const LONG s = i < f * n / 10 ? s1 : s0;
            TreeLeafSprite leaf;
            leaf.position = {spread * d.x + p.x + nodePosition.x, spread * d.y + p.y + nodePosition.y,
                             spread * d.z + p.z + nodePosition.z};
            // The table holds four textures per season and five seasons per age group. Group 2,
            // season 1, leaf 6 gives (10 + 1) * 4 + 2 = 46.
            leaf.texture = leafTextures[static_cast<size_t>((group * 5 + s) * 4 + i % 4)];
            leaf.size = size;
            out.push_back(leaf);
        }
    }
}

bool CYTreeItemObject::DrawSelf(IObjectView& view)
{
    // Applied at each draw because the table value also depends on g_treeSeason, which can change
    // without SetAge being called.
    ApplyScale(static_cast<float>(Value(kTreeRowScale)) / 128.0f);
    if (CYASEGraphicObject* mesh = Mesh()) {
        float raw[kMaxMarkerPoints * 3];
        int count = 0;
        mesh->GetMarkerPoints(count, raw, kMaxMarkerPoints);
        Vec3 points[kMaxMarkerPoints];
        for (int k = 0; k < count; ++k) points[k] = {raw[3 * k], raw[3 * k + 1], raw[3 * k + 2]};
        const CYNode* node = RootNode(*this);
        ComputeLeaves(points, count, node ? node->transform.position : Vec3{}, m_leaves);
        for (const TreeLeafSprite& leaf : m_leaves) view.DrawSprite3D(leaf.position, leaf.size, leaf.texture, 1.0f);
    }
    return CYZMeshItemObject::DrawSelf(view);
}

// Narrows a box to the middle two thirds along edgeA and edgeB and the far half along edgeC. A 6
// by 6 by 10 box gives a 4 by 4 by 5 one, its origin moved by 1, 1 and 5.
OrientedBox CYTreeItemObject::CrownBox(const OrientedBox& w)
{
    const auto mul = [](const Vec3& v, float s) { return Vec3{v.x * s, v.y * s, v.z * s}; };
    OrientedBox c;
    const Vec3 a = mul(w.edgeA, 1.0f / 6.0f), b = mul(w.edgeB, 1.0f / 6.0f), h = mul(w.edgeC, 0.5f);
    c.origin = {w.origin.x + a.x + b.x + h.x, w.origin.y + a.y + b.y + h.y, w.origin.z + a.z + b.z + h.z};
    c.edgeA = mul(w.edgeA, 2.0f / 3.0f);
    c.edgeB = mul(w.edgeB, 2.0f / 3.0f);
    c.edgeC = h;
    return c;
}

void CYTreeItemObject::TraceTest(TraceQuery& trace, IObjectView& view)
{
    const bool ray = trace.queryType == TraceQuery::segment || trace.queryType == TraceQuery::segmentAlt;
    if (ray && graphic && entity && entity->solid != 0 && this != trace.ignoreObject &&
        view.IsSphereVisible(worldBox) && SegmentBoxOverlap(trace.start, trace.end, worldBox)) {
        // Kept from before the pick, since a drop in trace.nearest is the only sign that the mesh
        // was hit.
        const float before = trace.nearest;
        view.PickGraphic(*graphic, trace);
        if (trace.nearest < before) {
            trace.hitObject = this;
            OrientedBox world;
            GetWorldBoundingBox(view, world);
            const OrientedBox crown = CrownBox(world);
            if (SegmentOrientedBoxOverlap(trace.start, trace.end, crown)) {
                const float f = SegmentBoxEntryFraction(trace.start, trace.end, crown);
                // The crown is compared with the distance before the pick, not with the mesh hit,
                // so its entry point replaces the mesh's distance. With 1.0 before, 0.6 on the
                // mesh and 0.4 at the crown, the result is 0.4.
                if (f >= 0.0f && f < before) trace.nearest = f;
            }
        }
        if (firstChild) firstChild->TraceTest(trace, view);
        if (nextSibling) nextSibling->TraceTest(trace, view);
        return;
    }
    // Other queries: the base test over this tree alone, then the walk goes on.
    CYBaseObject* after = nextSibling;
    // Unlinked for the base call, which would otherwise walk the siblings too and test them twice.
    // It must be linked again before the walk goes on.
    nextSibling = nullptr;
    CYZMeshItemObject::TraceTest(trace, view);
    nextSibling = after;
    if (after) after->TraceTest(trace, view);
}

bool CYTreeItemObject::SetKeyValue(const char* key, const char* value)
{
    if (!platform::IsKeyNoCase(key, "TreeAge")) return CYZMeshItemObject::SetKeyValue(key, value);
    SetAge(std::atoi(value ? value : "0"));
    return true;
}

bool CYTreeItemObject::GetKeyValue(const char* key, char* out)
{
    if (!platform::IsKeyNoCase(key, "TreeAge")) return CYZMeshItemObject::GetKeyValue(key, out);
    std::sprintf(out, "%d", static_cast<int>(treeAge));
    return true;
}
