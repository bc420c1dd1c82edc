// The 1000-slot model cache: registration by path, reading on first use, freeing,
// the furniture bounds file, and ray picking against cached meshes.
#include <tarvofl/tarvofl.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/Collision.h"
#include "platform/PathResolver.h"
#include "radedoziraze/KWException.h"
#include "world/ZMeshGeometry.h"
#include "world/ZModel.h"

// Result shared by the pick functions. BeginZPick resets it, and the tests that follow write into
// it.
ZPickHit g_zPickHit;

namespace {

ZModelSlot g_slots[kZModelSlotCount];
std::vector<Vec3> g_pickVertices; // grows to the largest object picked, then stays

// The caller passes its own name so that the warning shows which entry point received the bad
// slot.
bool CacheValidSlot(int slot, const char* what)
{
    if (slot >= 0 && slot < kZModelSlotCount) {
        return true;
    }
    KWWarning("%s: model slot %d refused", what, slot);
    return false;
}

} // namespace

// No range check and no reading: the caller must pass a slot from 0 to kZModelSlotCount - 1 and
// may get one whose file has not been opened yet.
ZModelSlot& ZModelCacheSlot(int slot) { return g_slots[slot]; }

bool RegisterZModel(const char* path, int slot, float scale)
{
    if (!CacheValidSlot(slot, "RegisterZModel")) {
        return false;
    }
    // A path of exactly kZPathBytes characters is refused too, because the copy below also needs
    // room for the NUL.
    if (path == nullptr || std::strlen(path) >= kZPathBytes) {
        KWWarning("RegisterZModel: path refused for slot %d", slot);
        return false;
    }
    ZModelSlot& s = g_slots[slot];
    // The whole slot is reset, hull included, so corners that LoadFurnitureBounds put there
    // earlier are lost. The file itself is opened at the first GetZModel.
    s = ZModelSlot{};
    std::memcpy(s.path, path, std::strlen(path) + 1);
    s.scale = scale;
    return true;
}

// Searches from slot 0 upwards, so the lowest slot wins when a path is registered twice. An empty
// path matches the first slot whose own path is empty.
int FindZModelByPath(const char* path)
{
    if (path == nullptr) {
        return -1;
    }
    for (int i = 0; i < kZModelSlotCount; ++i) {
        if (platform::EqualsNoCase(g_slots[i].path, path)) {
            return i;
        }
    }
    return -1;
}

// A non-null result does not mean the model was read: a file that failed leaves the slot in state
// 2 with no objects, and it is not tried again until FreeZModel resets the state.
ZModelSlot* GetZModel(int slot)
{
    if (!CacheValidSlot(slot, "GetZModel")) {
        return nullptr;
    }
    ZModelSlot& s = g_slots[slot];
    if (s.state == 0) {
        z_real_open(s);
    }
    return &s;
}

// May read the model as a side effect. The pointer leads into the static slot array, so it stays
// valid, but its contents change when the slot is registered or read again.
const ZHull* GetZModelHull(int slot)
{
    ZModelSlot* s = GetZModel(slot);
    return s != nullptr ? &s->hull : nullptr;
}

bool FreeZModel(int slot)
{
    if (!CacheValidSlot(slot, "FreeZModel")) {
        return false;
    }
    ZModelSlot& s = g_slots[slot];
    s.state = 0;
    // Taken before the lists are cleared, since the return value tells whether there was geometry
    // to free.
    const bool held = !s.objects.empty();
    s.objects.clear();
    s.objects.shrink_to_fit();
    s.materials.clear();
    s.materials.shrink_to_fit();
    // Path, scale and hull remain, so the next GetZModel can read the same file again. Textures
    // are not released here.
    s.objectCount = 0;
    s.materialCount = 0;
    return held;
}

void UnloadAllZModels()
{
    for (int i = 0; i < kZModelSlotCount; ++i) {
        // Slots whose read failed stay in state 2 and are therefore not retried after an unload.
        if (g_slots[i].state == 1) {
            FreeZModel(i);
        }
    }
}

bool ReloadZModel(int slot)
{
    if (!CacheValidSlot(slot, "ReloadZModel")) {
        return false;
    }
    // The textures must be released before FreeZModel, which clears the list that holds their
    // slots.
    for (const ZMaterial& m : g_slots[slot].materials) {
        if (m.textureSlot >= 0) {
            flReleaseTexture(static_cast<unsigned>(m.textureSlot));
        }
    }
    FreeZModel(slot);
    return z_real_open(g_slots[slot]);
}

void LoadFurnitureBounds()
{
    static_assert(std::endian::native == std::endian::little, "the bounds file is little-endian floats");
    const auto path = platform::ResolveInstallFile("Furniture\\bounc.yb");
    if (!path) {
        return;
    }
    std::FILE* f = std::fopen(path->c_str(), "rb");
    if (f == nullptr) {
        return;
    }
    float corners[24];
    for (int slot = 0; slot < kZModelSlotCount; ++slot) {
        // Records lie in slot order, one for each slot, and go straight into the float array. An
        // incomplete last record is dropped.
        if (std::fread(corners, 1, kZBoundsSlotBytes, f) != kZBoundsSlotBytes) {
            break; // a short file fills the slots it reaches
        }
        for (int c = 0; c < 8; ++c) {
            // Three consecutive floats form a corner: corner 2 takes floats 6, 7 and 8.
            g_slots[slot].hull.corners[c] = {corners[3 * c], corners[3 * c + 1], corners[3 * c + 2]};
        }
    }
    std::fclose(f);
}

void ShutdownHook() {}

// ---- picking ----

void BeginZPick(int mode)
{
    // Call this before a series of pick tests; otherwise the nearest distance of the previous
    // series still counts.
    g_zPickHit = ZPickHit{};
    g_zPickHit.markerMode = mode;
}

namespace {

OrientedBox HullUnder(const ZHull& hull, const Matrix3x4& m)
{
    OrientedBox box;
    // The minimum corner is a point and takes the translation, while the edges are directions and
    // are only rotated. A hull from (1,1,1) to (3,5,7) has edges of 2, 4 and 6 before the
    // rotation.
    MatrixTransformPoint(hull.min, m, box.origin);
    MatrixRotateVector(Vec3{hull.max.x - hull.min.x, 0, 0}, m, box.edgeA);
    MatrixRotateVector(Vec3{0, hull.max.y - hull.min.y, 0}, m, box.edgeB);
    MatrixRotateVector(Vec3{0, 0, hull.max.z - hull.min.z}, m, box.edgeC);
    return box;
}

// Inside (or on an edge of) the triangle, projected along the normal's largest axis.
bool PointInFaceTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& n)
{
    auto component = [](const Vec3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; };
    // The first axis whose component reaches 0.5 is dropped, x before y before z. A unit normal
    // has a component of at least 0.577, so one always qualifies, and the projected triangle
    // cannot collapse to a line.
    const int axis = std::fabs(n.x) >= 0.5f ? 0 : std::fabs(n.y) >= 0.5f ? 1 : 2;
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    // A normal pointing down the dropped axis reverses the winding in the projection; the sign
    // turns the edge tests back.
    const float sign = component(n, axis) >= 0 ? 1.0f : -1.0f;
    const Vec3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const Vec3& from = *corners[i];
        const Vec3& to = *corners[(i + 1) % 3];
        const float eu = component(to, u) - component(from, u), ew = component(to, w) - component(from, w);
        const float ru = component(p, u) - component(from, u), rw = component(p, w) - component(from, w);
        // The 2D cross product tells the side of the edge. From (0,0) to (4,0) with the point at
        // (1,2) it is 4 * 2 - 0 * 1 = 8, so the point is inside for a positive sign.
        if ((eu * rw - ew * ru) * sign < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

bool RayHitsZModel(const Vec3& start, const Vec3& end, const Matrix3x4& matrix, int slot)
{
    ZModelSlot* s = GetZModel(slot);
    if (s == nullptr) {
        return false;
    }
    Vec3 d;
    Vec3Subtract(end, start, d);
    float best = 999999995904.0f;
    for (size_t oi = 0; oi < s->objects.size(); ++oi) {
        const ZObject& o = s->objects[oi];
        // The box test spares objects the segment misses the cost of transforming their vertices.
        if (!SegmentOrientedBoxOverlap(start, end, HullUnder(o.hull, matrix))) {
            continue;
        }
        // The buffer does not shrink, so entries past this object's count may belong to an earlier
        // one. Face indices were checked against the vertex count on reading and do not reach
        // them.
        if (g_pickVertices.size() < o.vertices.size()) {
            g_pickVertices.resize(o.vertices.size());
        }
        for (size_t v = 0; v < o.vertices.size(); ++v) {
            MatrixTransformPoint(o.vertices[v], matrix, g_pickVertices[v]);
        }
        for (size_t fi = 0; fi < o.faces.size(); ++fi) {
            const ZFace& f = o.faces[fi];
            const ZMaterial& m = s->materials[f.material];
            if (g_zPickHit.markerMode == 1 &&
                (ZIsMarkerGreen(m.red, m.green, m.blue) || ZIsMagenta(m.red, m.green, m.blue))) {
                continue;
            }
            const Vec3 &a = g_pickVertices[f.a], &b = g_pickVertices[f.b], &c = g_pickVertices[f.c];
            Vec3 n;
            TriangleNormal(a, b, c, n);
            const float nd = Vec3Dot(n, d);
            // Written as a negation so that a NaN from a degenerate triangle is rejected along
            // with faces that are parallel or turned away.
            if (!(nd < 0)) {
                continue; // seen from behind
            }
            // Solves n · (start + t * d - a) = 0, so t is a fraction of the way from start to end.
            // With n = (0,0,1), a.z = 0, start.z = 10 and d.z = -20, t is -(10 - 0) / -20 = 0.5.
            const float t = -(Vec3Dot(n, start) - Vec3Dot(n, a)) / nd;
            if (t < 0) {
                continue;
            }
            Vec3 hit;
            VectorScaleAdd(start, t, d, hit);
            if (PointInFaceTriangle(hit, a, b, c, n) && t < best) {
                best = t;
                g_zPickHit.point = hit;
                g_zPickHit.object = static_cast<LONG>(oi);
                g_zPickHit.face = static_cast<LONG>(fi);
            }
        }
    }
    // Keeps the smallest fraction over the calls since BeginZPick, which compares properly only if
    // they share the same start and end.
    if (best < g_zPickHit.nearest) {
        g_zPickHit.nearest = best;
    }
    return best < 999999995904.0f;
}

bool RayHitsHull(const Vec3& start, const Vec3& end, const Vec3& position, const ZHull& hull, float turn, float scale)
{
    Matrix3x4 rotation;
    // The factor is 360 / 256, so turn counts 256 steps to a full circle and 64 means 90 degrees.
    EulerToMatrixTransposed(Vec3{0, turn * 1.40625f, 0}, rotation);
    Vec3 corners[8];
    for (int c = 0; c < 8; ++c) {
        Vec3 scaled;
        Vec3Scale(hull.corners[c], scale, scaled);
        MatrixRotateVector(scaled, rotation, corners[c]);
    }
    Vec3 p, q;
    // The segment is moved into the hull's frame instead of moving the eight corners, so the hit
    // needs the position added back below.
    Vec3Subtract(start, position, p);
    Vec3Subtract(end, position, q);
    Vec3 d;
    Vec3Subtract(q, p, d);
    for (int f = 0; f < 6; ++f) {
        const Vec3& a = corners[hull.faces[f][0]];
        const Vec3& b = corners[hull.faces[f][1]];
        const Vec3& c = corners[hull.faces[f][2]];
        const Vec3& e = corners[hull.faces[f][3]];
        Vec3 n;
        TriangleNormal(a, b, c, n);
        const float nd = Vec3Dot(n, d);
        if (!(nd < 0)) {
            continue; // only crossings from the front
        }
        const float t = -(Vec3Dot(n, p) - Vec3Dot(n, a)) / nd;
        // Unlike RayHitsZModel, this limits the hit to the segment itself.
        if (t < 0 || t > 1) {
            continue;
        }
        Vec3 hit;
        VectorScaleAdd(p, t, d, hit);
        // A face is a quad split along the a-c diagonal, and both halves are tested with the
        // normal of the first. The first face hit ends the search, and only the point is stored.
        if (PointInFaceTriangle(hit, a, b, c, n) || PointInFaceTriangle(hit, a, c, e, n)) {
            Vec3Add(hit, position, g_zPickHit.point);
            return true;
        }
    }
    return false;
}
