// Z-mesh graphic objects: remapped drawing, picking and bounds of a cached mesh.
#include "world/ZMeshObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "world/ModelDraw.h"
#include "world/RenderView.h"
#include "world/ZModel.h"

// Direction of the current move, which must be set before a box query. TestMeshAgainstVolume
// passes over faces not turned against it, so a zero vector makes it find nothing.
Vec3 g_moveDirection;

namespace {

Matrix3x4 ZMeshTopRows(const Matrix4x4& m)
{
    Matrix3x4 out;
    std::copy_n(m.m, 12, out.m);
    return out;
}

// The hull as an oriented box: corner 0 and the edges to corners 1, 3 and 4.
OrientedBox HullBox(const ZHull& hull, const Matrix3x4& m)
{
    Vec3 c0, c1, c3, c4;
    MatrixTransformPoint(hull.corners[0], m, c0);
    MatrixTransformPoint(hull.corners[1], m, c1);
    MatrixTransformPoint(hull.corners[3], m, c3);
    MatrixTransformPoint(hull.corners[4], m, c4);
    OrientedBox box;
    box.origin = c0;
    // The edges are differences of transformed corners, so rotation and scale in the matrix are
    // already in them.
    Vec3Subtract(c1, c0, box.edgeA);
    Vec3Subtract(c3, c0, box.edgeB);
    Vec3Subtract(c4, c0, box.edgeC);
    return box;
}

} // namespace

CYASEGraphicObject::CYASEGraphicObject(const char* text, int meshSlot) : CYGraphicObject(text)
{
    // A slot number out of range becomes -1, meaning no mesh, so later code needs to test only for
    // slot >= 0.
    slot = static_cast<SHORT>(meshSlot >= 0 && meshSlot < kZModelSlotCount ? meshSlot : -1);
}

CYASEGraphicObject::CYASEGraphicObject(const char* text) : CYGraphicObject(text) {}

void CYASEGraphicObject::SetMesh(int meshSlot)
{
    slot = static_cast<SHORT>(meshSlot >= 0 && meshSlot < kZModelSlotCount ? meshSlot : -1);
    // -1 marks the material tables as not made. The next call that needs them builds them for the
    // new mesh, and any remap for the old mesh is lost.
    materialCount = -1;
    remap.clear();
    meshTextures.clear();
}

// Fills both tables from the mesh: meshTextures remembers its own textures, and remap starts as
// the same list. Calling it with remake set therefore undoes earlier remapping.
void CYASEGraphicObject::EnsureMaterialTables(bool remake)
{
    if (materialCount >= 0 && !remake) return;
    remap.clear();
    meshTextures.clear();
    ZModelSlot* mesh = slot >= 0 ? GetZModel(slot) : nullptr;
    if (mesh == nullptr) {
        // Zero, unlike -1, counts as made, so a mesh that was not found is not looked up again
        // until SetMesh or a remake.
        materialCount = 0;
        return;
    }
    for (const ZMaterial& m : mesh->materials) {
        remap.push_back(m.textureSlot);
        meshTextures.push_back(m.textureSlot);
    }
    materialCount = static_cast<LONG>(mesh->materials.size());
}

void CYASEGraphicObject::RemapMaterials(int n, const LONG* from, const LONG* to)
{
    EnsureMaterialTables(false);
    if (n <= 0 || from == nullptr || to == nullptr) return;
    for (size_t i = 0; i < meshTextures.size(); ++i) {
        for (int j = 0; j < n; ++j) {
            // Compares with the mesh's own texture, not with the current remap, so replacements do
            // not chain: from {5, 7} to {7, 9} turns 5 into 7, not 9. The first match wins, and a
            // material without a match keeps what an earlier call gave it.
            if (meshTextures[i] == from[j]) {
                remap[i] = static_cast<SHORT>(to[j]);
                break;
            }
        }
    }
}

void CYASEGraphicObject::GetMaterialNames(std::string& text, int n, const LONG* slots)
{
    EnsureMaterialTables(false);
    const CRenderView* rv = g_renderView;
    if (rv == nullptr || slots == nullptr) return;
    for (int i = 0; i < n; ++i) {
        char path[kTextureNameBytes] = {};
        if (rv->GetTexturePath(slots[i], path) == 0) continue;
        const char* slash = std::strchr(path, '\\');
        // Drops the part up to the first backslash: world_tile\tile05.jpg adds "tile05.jpg" and a
        // space. The names are appended to what text already holds.
        text += slash != nullptr ? slash + 1 : path;
        text += ' ';
    }
}

// An object counts as a marker when the material of its first face is pure green; its point is the
// first vertex of that face, in the mesh's own coordinates. The buffer must hold three floats for
// each unit of capacity.
void CYASEGraphicObject::GetMarkerPoints(int& count, float* points, int capacity)
{
    count = 0;
    ZModelSlot* mesh = slot >= 0 ? GetZModel(slot) : nullptr;
    if (mesh == nullptr || points == nullptr) return;
    for (const ZObject& o : mesh->objects) {
        if (o.faces.empty()) continue;
        const ZMaterial& m = mesh->materials[o.faces[0].material];
        if (!(m.red == 0 && m.green > 250 && m.blue == 0)) continue;
        if (count >= capacity) return;
        const Vec3& v = o.vertices[o.faces[0].a];
        points[3 * count] = v.x;
        points[3 * count + 1] = v.y;
        points[3 * count + 2] = v.z;
        ++count;
    }
}

CYGraphicObject* CYASEGraphicObject::Clone() const
{
    // The copy refers to the same cached mesh slot. The remap is not handed over, and the caller
    // owns the new object.
    auto* copy = new CYASEGraphicObject(name, slot);
    copy->tag = tag;
    copy->visible = visible;
    copy->boundsMin = boundsMin;
    copy->boundsMax = boundsMax;
    CloneLinksInto(*copy);
    return copy;
}

void CYASEGraphicObject::Render(CRenderView& rv)
{
    EnsureMaterialTables(false);
    if (visible && slot >= 0) {
        ZModelSlot* mesh = GetZModel(slot);
        // The tables may have been made for a different set of materials; unequal sizes would make
        // the loops below index past the end, so nothing is drawn then.
        if (mesh != nullptr && mesh->materials.size() == remap.size()) {
            // The remap is put in place for this drawing only; the saved textures go
            // back whatever the drawing did.
            std::vector<SHORT>& saved = meshTextures; // the mesh's own, as taken
            for (size_t i = 0; i < remap.size(); ++i) mesh->materials[i].textureSlot = remap[i];
            DrawZMesh(rv, slot);
            for (size_t i = 0; i < saved.size(); ++i) mesh->materials[i].textureSlot = saved[i];
        }
    }
    // Reached for an invisible node too, since visible hides this node and not its siblings.
    if (next != nullptr) next->Render(rv);
}

// Narrows from the hull of the mesh to the hulls of its objects and then to single faces, and
// keeps the face that the moving box meets first. q changes only when that beats q.nearest, which
// is also what the result says.
bool CYASEGraphicObject::TestMeshAgainstVolume(NodeTrace& q, const Matrix3x4& m)
{
    ZModelSlot* mesh = GetZModel(slot);
    if (mesh == nullptr || !OrientedBoxOverlap(HullBox(mesh->hull, m), q.box)) return false;
    float best = 1e38f;
    Vec3 bestNormal;
    bool found = false;
    for (const ZObject& o : mesh->objects) {
        if (!OrientedBoxOverlap(HullBox(o.hull, m), q.box)) continue;
        for (size_t f = 0; f < o.faces.size() && f < o.faceNormals.size(); ++f) {
            const ZFace& face = o.faces[f];
            Vec3 a, b, c, n;
            MatrixTransformPoint(o.vertices[face.a], m, a);
            MatrixTransformPoint(o.vertices[face.b], m, b);
            MatrixTransformPoint(o.vertices[face.c], m, c);
            MatrixRotateVector(o.faceNormals[f], m, n);
            // A face counts only if it clearly faces the move. Moving along (0, 0, -1), a floor
            // with normal (0, 0, 1) gives -1 and is tested; a wall with normal (1, 0, 0) gives 0
            // and is skipped.
            if (Vec3Dot(n, g_moveDirection) > -0.1f) continue;
            if (!TriangleOrientedBoxOverlap(a, b, c, q.box)) continue;
            const float fraction = TriangleBoxSweepFraction(a, b, c, q.startBox, q.box);
            // Of faces met at the same fraction, the later one supplies the normal.
            if (fraction <= best) {
                best = fraction;
                bestNormal = n;
                found = true;
            }
        }
    }
    if (found && best < q.nearest) {
        q.nearest = best;
        q.hitNormal = bestNormal;
        return true;
    }
    return false;
}

bool CYASEGraphicObject::Pick(NodeTrace& q)
{
    // An invisible node also hides its children from picking, while its siblings are still asked.
    if (!visible) return next != nullptr && next->Pick(q);
    if (HasBox() && slot >= 0) {
        const Matrix3x4 m = ZMeshTopRows(q.nodeMatrix);
        if (q.queryType == NodeTrace::segment || q.queryType == NodeTrace::segmentAlt) {
            if (RayHitsZModel(q.start, q.end, m, slot)) {
                Vec3 along, total;
                Vec3Subtract(g_zPickHit.point, q.start, along);
                Vec3Subtract(q.end, q.start, total);
                const float length = Vec3Length(total);
                // The hit distance as a share of the segment: 4 units along a segment of 10 gives
                // 0.4. A segment without length gives 0 instead of a division by zero.
                const float f = length > 0 ? Vec3Length(along) / length : 0;
                if (f < q.nearest) {
                    q.hitNode = this;
                    q.nearest = f;
                    q.hitPoint = g_zPickHit.point;
                }
            }
        } else if (q.queryType == NodeTrace::boxOverlap || q.queryType == NodeTrace::sweptBox) {
            if (TestMeshAgainstVolume(q, m)) q.hitNode = this;
        }
    }
    // This node's own hit is recorded in q and does not affect the result, which speaks for
    // children and siblings. A child that returns true ends the walk before the siblings are
    // asked.
    if (child != nullptr && child->Pick(q)) return true;
    return next != nullptr && next->Pick(q);
}

void CYASEGraphicObject::CountNodes(int& counter)
{
    if (next != nullptr) next->CountNodes(counter);
}

// Rebuilds this node's box around the eight transformed hull corners. The box stays aligned to the
// axes, so it can be larger than a rotated mesh. It is then merged into the caller's bounds.
void CYASEGraphicObject::UpdateBounds(const Matrix4x4& m, BoxBounds& bounds)
{
    ClearBox();
    if (const ZHull* hull = slot >= 0 ? GetZModelHull(slot) : nullptr) {
        for (const Vec3& corner : hull->corners) {
            Vec3 w;
            TransformPoint(w, corner, m);
            boundsMin = {std::min(boundsMin.x, w.x), std::min(boundsMin.y, w.y), std::min(boundsMin.z, w.z)};
            boundsMax = {std::max(boundsMax.x, w.x), std::max(boundsMax.y, w.y), std::max(boundsMax.z, w.z)};
        }
    }
    bounds.min = {std::min(bounds.min.x, boundsMin.x), std::min(bounds.min.y, boundsMin.y),
                  std::min(bounds.min.z, boundsMin.z)};
    bounds.max = {std::max(bounds.max.x, boundsMax.x), std::max(bounds.max.y, boundsMax.y),
                  std::max(bounds.max.z, boundsMax.z)};
    // Children widen this local copy, so their extents reach neither the stored box nor the
    // caller's bounds; siblings widen the caller's bounds directly.
    BoxBounds own{boundsMin, boundsMax};
    if (child != nullptr) child->UpdateBounds(m, own);
    if (next != nullptr) next->UpdateBounds(m, bounds);
}
