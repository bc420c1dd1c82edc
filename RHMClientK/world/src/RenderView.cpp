// The render context: matrices, frustum, depth tests, viewport, lights.
#include "world/RenderView.h"

#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "radedoziraze/KWException.h"

// Null before CreateRenderView and after DestroyRenderView; code that uses it has to allow for
// that.
CRenderView* g_renderView = nullptr;

namespace {

Matrix4x4 Zero() { return Matrix4x4{}; }

Vec3 ToView(const CRenderView& rv, const Vec3& p)
{
    Vec3 out;
    TransformPoint(out, p, rv.viewMatrix);
    return out;
}

OrientedBox BoxFromFloats(const float b[12])
{
    // Twelve floats make a box: a corner, then the three edge vectors that start from it.
    OrientedBox box;
    box.origin = {b[0], b[1], b[2]};
    box.edgeA = {b[3], b[4], b[5]};
    box.edgeB = {b[6], b[7], b[8]};
    box.edgeC = {b[9], b[10], b[11]};
    return box;
}

bool ValidLight(int slot, const char* what)
{
    if (slot >= 0 && slot < kLightSlotCount) {
        return true;
    }
    KWWarning("%s: light handle %d refused", what, slot);
    return false;
}

} // namespace

// Sets fields only and makes no call to the renderer.
void CRenderView::Reset()
{
    worldMatrix = Zero();
    viewMatrix = Zero();
    projectionMatrix = Zero();
    for (int i = 0; i < kBoneSlotCount; ++i) {
        boneMatrices[i] = Zero();
        boneNormalMatrices[i] = Zero();
    }
    ResetDirtyRect();
    shadowEnabled = 0;
    shadowPlaneZ = 0;
    shadowTexture = -1;
    std::fill_n(shadowColour, 3, 15.0f / 255.0f);
    textureCount = 0;
    for (TextureSlot& t : textures) {
        t = TextureSlot{};
    }
    shadowLightPos[0] = 0, shadowLightPos[1] = 0, shadowLightPos[2] = 2000;
    for (LightSlot& l : lights) {
        l = LightSlot{};
    }
    frustum = FrustumVolume{};
    std::fill_n(extraWords, 30, 0);
    roomLighting = 0;
    std::fill_n(nightTextures, kDayNightPairCount, 0);
    std::fill_n(dayTextures, kDayNightPairCount, 0);
    lightLevel = 1.0f;
    shadeLevel = 90.0f / 255.0f;
    snowLevel = 0;
    // Nearly a unit vector: 0.2425 and 0.97 squared add up to about 0.9997.
    lightDir[0] = 0.2425f, lightDir[1] = 0, lightDir[2] = 0.97f;
    unlit = 0;
    std::fill_n(textureKinds, kTextureSlotCount, 0);
    lampsLit = 0;
    viewportWidth = 800;
    viewportHeight = 600;
}

// ---- matrices and frustum ----

int CRenderView::GetMatrix(int kind, Matrix4x4& out) const
{
    switch (kind) {
    case 0: out = worldMatrix; break;
    case 1: out = viewMatrix; break;
    case 2: out = projectionMatrix; break;
    // An unknown kind leaves the caller's matrix unchanged, and the result is 0 all the same.
    default: break;
    }
    return 0;
}

// Setting the view matrix is what rebuilds the frustum. The projection matrix is merely stored:
// UpdateFrustum takes the shape of the view from the renderer, so after a change there the view
// matrix has to be set again before the visibility tests are right.
int CRenderView::SetMatrix(int kind, const Matrix4x4& m)
{
    switch (kind) {
    case 0: worldMatrix = m; break;
    case 1:
        viewMatrix = m;
        UpdateFrustum();
        break;
    case 2: projectionMatrix = m; break;
    default: break;
    }
    return 0;
}

// Builds the six planes in view space from the renderer's near-plane edges and depths, then
// carries them to world space with the inverse of the view matrix. The world bounds of the eight
// corners are gathered at the end.
void CRenderView::UpdateFrustum()
{
    float f6[6] = {};
    flGet(0, f6);
    // The renderer reports the near and far depths as distances (positive); view
    // space looks along -z, so the planes are built at their negatives.
    const float e1 = f6[0], e2 = f6[1], e3 = f6[2], e4 = f6[3];
    const float n = -std::fabs(f6[4]), f = -std::fabs(f6[5]);
    frustum.planeCount = 6;
    // The first four planes pass through the eye, so their distance is 0; the last two cut the
    // depth at n and f. Normals point outward: with e1 = -1 and n = -1 the first is (-1, 0, 1),
    // and the point (0, 0, -1) straight ahead gives -1, the inner side.
    const Vec3 normals[6] = {{n, 0, -e1}, {-n, 0, e2}, {0, -n, e3}, {0, n, -e4}, {0, 0, 1}, {0, 0, -1}};
    const float distances[6] = {0, 0, 0, 0, n, -f};
    Matrix4x4 inverse;
    MatrixInvertAffine(inverse, viewMatrix);
    for (int i = 0; i < 6; ++i) {
        Vec3 normal = normals[i];
        if (i < 4) {
            float length = Vec3Length(normal);
            // Avoids a division by zero when the renderer reports an edge and a near depth of 0.
            if (length == 0) {
                length = 1;
            }
            Vec3Scale(normal, 1.0f / length, normal);
        }
        Vec3 onPlane;
        // A unit normal times its distance is a point on the plane. Point and normal are moved to
        // world space apart, since the normal must not take the translation, and the distance is
        // then measured anew. This holds for a view matrix of rotation and translation without
        // scale.
        Vec3Scale(normal, distances[i], onPlane);
        Vec3 worldPoint, worldNormal;
        TransformPoint(worldPoint, onPlane, inverse);
        TransformVector(worldNormal, normal, inverse);
        frustum.planes[i].normal = worldNormal;
        frustum.planes[i].distance = Vec3Dot(worldPoint, worldNormal);
    }
    // The bounds start inside out, so the first corner replaces them.
    frustum.boundsMin = {1e8f, 1e8f, 1e8f};
    frustum.boundsMax = {-1e8f, -1e8f, -1e8f};
    // The side edges meet in the eye, so a far corner is the near one scaled by f / n: with depths
    // 10 and 1000, an edge at 5 goes to 500.
    const float k = n != 0 ? f / n : 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 c{(corner & 1) ? e2 : e1, (corner & 2) ? e4 : e3, n};
        if (corner & 4) {
            Vec3Scale(c, k, c);
        }
        Vec3 w;
        TransformPoint(w, c, inverse);
        frustum.boundsMin = {std::min(frustum.boundsMin.x, w.x), std::min(frustum.boundsMin.y, w.y),
                             std::min(frustum.boundsMin.z, w.z)};
        frustum.boundsMax = {std::max(frustum.boundsMax.x, w.x), std::max(frustum.boundsMax.y, w.y),
                             std::max(frustum.boundsMax.z, w.z)};
    }
}

int CRenderView::SetBoneMatrix(int slot, const Matrix4x4& m)
{
    // A negative slot is passed over silently, while one past the end is reported.
    if (slot < 0) {
        return 0;
    }
    if (slot >= kBoneSlotCount) {
        KWWarning("bone slot %d refused", slot);
        return 0;
    }
    // The view matrix is multiplied in here, so it must be set before the bones. A later SetMatrix
    // does not update bones already stored.
    MatrixMultiply4(boneMatrices[slot], m, viewMatrix); // view x m
    MatrixNormalizeScale(boneNormalMatrices[slot], boneMatrices[slot]);
    return 0;
}

// The six floats are the minimum and maximum corners of an axis-aligned box, and it is this box
// that is tested, not a sphere.
bool CRenderView::IsSphereVisible(const float box[6]) const
{
    const BoxBounds b{{box[0], box[1], box[2]}, {box[3], box[4], box[5]}};
    return PlanesBoxTest(frustum, b);
}

bool CRenderView::IsPointVisible(const Vec3& p) const { return PointInBox(frustum, p.x, p.y, p.z); }

bool CRenderView::IsBoxVisible(const float box[12]) const { return PlanesOrientedBoxTest(frustum, BoxFromFloats(box)); }

bool CRenderView::Project(const Vec3& p, int& outX, int& outY) const
{
    const Vec3 v = ToView(*this, p);
    // Truncation toward zero; values beyond the int range cannot be on screen.
    auto toInt = [](float x) {
        // The negated comparison also catches NaN, which goes to the positive limit. Casting such
        // values straight to int would be undefined.
        if (!(std::fabs(x) < 2.0e9f)) {
            return x < 0 ? -2000000000 : 2000000000;
        }
        return static_cast<int>(x);
    };
    int sx = 0, sy = 0;
    // The renderer takes whole units, so the fractions of the view position are lost here. On
    // failure both outputs are -1.
    const bool ok = flProjection(toInt(v.x), toInt(v.y), toInt(v.z), sx, sy);
    outX = ok ? sx : -1;
    outY = ok ? sy : -1;
    return ok;
}

void CRenderView::UnprojectRay(int sx, int sy, Vec3& nearPoint, Vec3& farPoint) const
{
    Vec3 farView;
    flReverseProjection(sx, sy, farView.x, farView.y, farView.z);
    Matrix4x4 inverse;
    MatrixInvertAffine(inverse, viewMatrix);
    // The near point is the eye itself: the origin of view space carried to world space.
    TransformPoint(nearPoint, Vec3{}, inverse);
    TransformPoint(farPoint, farView, inverse);
}

// ---- depth tests ----

namespace {

// True when all eight corners pass the check; the first one that fails ends the test. The check
// expects view-space coordinates, hence ToView on each corner.
bool AllCorners(const CRenderView& rv, const float box[12], bool (*check)(float, float, float))
{
    Vec3 corners[8];
    BoxCorners(BoxFromFloats(box), corners);
    for (const Vec3& c : corners) {
        const Vec3 v = ToView(rv, c);
        if (!check(v.x, v.y, v.z)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool CRenderView::IsBoxUnoccludedFront(const float box[12]) const { return AllCorners(*this, box, flZbufferCheck); }
bool CRenderView::IsBoxUnoccludedBack(const float box[12]) const { return AllCorners(*this, box, flBackZbufferCheck); }

bool CRenderView::IsPointUnoccludedFront(const Vec3& p) const
{
    const Vec3 v = ToView(*this, p);
    return flZbufferCheck(v.x, v.y, v.z);
}

bool CRenderView::IsPointUnoccludedBack(const Vec3& p) const
{
    const Vec3 v = ToView(*this, p);
    return flBackZbufferCheck(v.x, v.y, v.z);
}

// ---- buffers, viewport, flags ----

void CRenderView::SelectPrimary() const
{
    flRenderPrimary();
    // Set again at each switch, which also undoes a smaller viewport left by
    // SetViewportAndClearDepth.
    flViewport(0, 0, viewportWidth, viewportHeight);
}

void CRenderView::SelectBack() const
{
    flRenderBack();
    flViewport(0, 0, viewportWidth, viewportHeight);
}

bool CRenderView::IsDrawingPrimary() const { return flIsDrawingPrimary(); }

void CRenderView::SetViewportAndClearDepth(int x, int y, int w, int h) const
{
    flViewport(x, y, w, h);
    flClear(GL_DEPTH_BUFFER_BIT);
}

void CRenderView::Clear(int flags) const
{
    // Flag 1 is colour and 2 is depth, so 3 clears both.
    unsigned int bits = 0;
    if (flags & 1) {
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & 2) {
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    flClear(bits);
}

void CRenderView::ResetDirtyRect()
{
    dirtyRect[0] = 9999 << 16;
    dirtyRect[1] = 9999 << 16;
    dirtyRect[2] = 0;
    dirtyRect[3] = 0;
}

void CRenderView::GetDirtyRect(LONG out[4]) const { std::copy_n(dirtyRect, 4, out); }

void CRenderView::SetExtraWords(int count, const LONG* words)
{
    if (words == nullptr || count <= 0) {
        return;
    }
    // At most 30 words are taken. A shorter list leaves the remaining words as they were.
    std::copy_n(words, std::min(count, 30), extraWords);
}

// ---- lights ----

int CRenderView::AddLight(const LightSlot& light)
{
    for (int i = 0; i < kLightSlotCount; ++i) {
        if (lights[i].kind == kLightFree) {
            lights[i] = light;
            return i;
        }
    }
    // With no free slot the result is one past the last handle. ValidLight refuses it, so later
    // calls with it warn and change nothing.
    return kLightSlotCount;
}

void CRenderView::RemoveLight(int slot)
{
    if (ValidLight(slot, "RemoveLight")) {
        // The kind alone marks a slot as free. The other fields stay, but neither light sum counts
        // a free slot.
        lights[slot].kind = kLightFree;
    }
}

void CRenderView::SetLightEnabled(int slot, bool on)
{
    if (ValidLight(slot, "SetLightEnabled")) {
        lights[slot].enabled = on ? 1 : 0;
    }
}

bool CRenderView::GetLight(int slot, LightSlot& out) const
{
    if (!ValidLight(slot, "GetLight")) {
        return false;
    }
    out = lights[slot];
    return true;
}

bool CRenderView::SetLight(int slot, const LightSlot& light)
{
    if (!ValidLight(slot, "SetLight")) {
        return false;
    }
    // Replaces the whole slot, its kind included, so a light of kind kLightFree gives the slot up.
    lights[slot] = light;
    return true;
}

namespace {

float PointLightShare(const LightSlot& l, const Vec3& lightPos, const Vec3& p, bool quadratic)
{
    const float dx = lightPos.x - p.x, dy = lightPos.y - p.y, dz = lightPos.z - p.z;
    // The differences are signed, so this catches points on the lower side of the light along an
    // axis. With dx = -500 the distance test below decides.
    if (std::max({dx, dy, dz}) >= l.range) {
        return 0; // the quick rejection
    }
    const float distance = Vec3Distance(lightPos, p);
    if (!(distance < l.range) || l.range <= 0) {
        return 0;
    }
    // The distance is taken as a share of the range, so t runs from 0 up to 1. With range 100,
    // distance 50, attenLinear 2, attenQuad 4 and attenConst 0, the result is 1 / (1 + 1 + 1), or
    // 1/3 with the quadratic term and 1/2 without.
    const float t = distance / l.range;
    float denominator = 1 + l.attenConst + l.attenLinear * t;
    if (quadratic) {
        denominator += l.attenQuad * t * t;
    }
    return denominator != 0 ? 1 / denominator : 0;
}

} // namespace

float CRenderView::LightAt(const Vec3& p) const
{
    float sum = 0;
    for (const LightSlot& l : lights) {
        // Once the sum has passed 1, the slots that follow are skipped.
        if (sum > 1) {
            return 1;
        }
        if (l.enabled == 0) {
            continue;
        }
        if (l.kind == kLightPoint) {
            // A point light counts by distance alone, without its colour; an ambient one adds the
            // mean of its three channels wherever the point lies.
            sum += PointLightShare(l, Vec3{l.position[0], l.position[1], l.position[2]}, p, true);
        } else if (l.kind == kLightAmbient) {
            sum += (l.colour[0] + l.colour[1] + l.colour[2]) / 3;
        }
    }
    return sum;
}

// The point is already in view space, so each light is brought there before the distance is taken.
// Unlike LightAt, this leaves out the quadratic term.
float CRenderView::LightAtView(const Vec3& p) const
{
    float sum = 0;
    for (const LightSlot& l : lights) {
        if (sum > 1) {
            return 1;
        }
        if (l.enabled == 0) {
            continue;
        }
        if (l.kind == kLightPoint) {
            const Vec3 viewPos = ToView(*this, Vec3{l.position[0], l.position[1], l.position[2]});
            sum += PointLightShare(l, viewPos, p, false);
        } else if (l.kind == kLightAmbient) {
            sum += (l.colour[0] + l.colour[1] + l.colour[2]) / 3;
        }
    }
    return sum;
}

void CRenderView::DrawText(int x, int y, const char* text, int length) const
{
    if (text != nullptr && length > 0) {
        // The length is an upper limit: a zero byte before it ends the text, and a text that fills
        // it needs no zero.
        fldrawText(x, y, text, static_cast<int>(strnlen(text, static_cast<size_t>(length))));
    }
}

// ---- the process-wide instance ----

CRenderView* CreateRenderView()
{
    // Later calls return the instance that already exists.
    if (g_renderView == nullptr) {
        g_renderView = new CRenderView();
    }
    return g_renderView;
}

void DestroyRenderView()
{
    delete g_renderView;
    g_renderView = nullptr;
    // The index holds slot numbers of the table just deleted, so it has to go too. Calling this
    // twice does no harm, as deleting null does nothing.
    ClearTextureNameIndex();
}
