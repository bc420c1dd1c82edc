// Skinned meshes with their shadows, Z meshes with their light, night materials and
// snow, and the light model.
#include "world/ModelDraw.h"

#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "world/GraphicObject.h"
#include "world/RenderView.h"
#include "world/SceneHooks.h"

Matrix3x4 g_zModelTransform;
Matrix3x4 g_zCombinedTransform;

namespace {

std::vector<FLGridPoint> g_zVertices; // the Z-mesh vertex buffer, in view space
std::vector<float> g_smdPositions;    // skinned vertices, 3 floats each
std::vector<float> g_smdColours;      // one grey per normal, 3 floats each

Matrix3x4 TopRows(const Matrix4x4& m)
{
    Matrix3x4 out;
    std::copy_n(m.m, 12, out.m);
    return out;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// True while the snow level is between 0 and 1: only then is the world asked whether
// it has snow.
bool SnowLevelBetween(const CRenderView& rv) { return rv.snowLevel > 0 && rv.snowLevel < 1; }

// True while the scene's world has snow (weather flags 4 or 8).
bool WorldHasSnow() { return (SceneHooks().Weather() & (4 | 8)) != 0; }

// Values of the object being drawn, each found on its first use and kept while the
// object is drawn: a stamp per entry tells the ones found for this object from older
// ones, so that starting an object costs nothing per entry.
template <typename T>
class FirstUse {
public:
    void Begin(size_t count)
    {
        if (stamp_.size() < count) {
            values_.resize(count);
            stamp_.resize(count, 0);
        }
        if (++current_ == 0) { // after 2^32 objects: every stamp is old again
            std::fill(stamp_.begin(), stamp_.end(), 0u);
            current_ = 1;
        }
    }
    size_t Size() const { return values_.size(); }
    // Entry i (below the count given to Begin), made by make(T&) on its first use.
    template <typename Make>
    const T& Of(size_t i, Make make)
    {
        if (stamp_[i] != current_) {
            make(values_[i]);
            stamp_[i] = current_;
        }
        return values_[i];
    }

private:
    std::vector<T> values_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t current_ = 0;
};

// The light of each vertex normal: a smooth face lights each corner by its normal, and
// a normal serves every face around its vertex. Valid for one object drawn with one
// light and one model transform.
FirstUse<float> g_normalLights;
// Set while DrawZMesh draws an object's faces.
FirstUse<float>* g_objectLights = nullptr;
// The renderer's conversion of each vertex of the object whose vertices are in the
// buffer, made for the faces that show (most vertices of a closed object serve only
// faces turned away).
FirstUse<FLGridPointDone> g_zConverted;

} // namespace

namespace {

// The light model's brightness of a unit normal for a light direction and levels: in
// line where a mesh lights each of its normals.
inline float Brightness(const float (&direction)[3], float light, float shade, const Vec3& n)
{
    const float d = std::min(-(direction[0] * n.x + direction[1] * n.y + direction[2] * n.z), 1.0f);
    const float g = (d + 0.5f) * (2.0f / 3.0f);
    const float b = g <= 0 ? light : light - g * (light - shade);
    return b < 0 ? 0 : b;
}

} // namespace

float CRenderView::LightModel(const Vec3& n) const { return Brightness(lightDir, lightLevel, shadeLevel, n); }

namespace {

// The view-space box around every vertex of a skinned mesh as DrawSMDMesh places it:
// each run of vertices on one bone has its box carried through the bone's matrix (the
// centre moved, the half-sizes widened by the matrix's absolute entries), with room for
// the rounding of each vertex's own transform. False where no box is sure: a vertex
// that is not a finite point, or a bone whose matrix is not affine (the transform then
// divides).
bool SkinnedBox(int count, const SMDVertex* vertices, const Matrix4x4* bones, float lo[3], float hi[3])
{
    double boxLo[3], boxHi[3];
    std::fill_n(boxLo, 3, std::numeric_limits<double>::infinity());
    std::fill_n(boxHi, 3, -std::numeric_limits<double>::infinity());
    for (int i = 0; i < count;) {
        const LONG bone = vertices[i].bone;
        const Vec3 first = vertices[i].position;
        // Plain locals, not arrays: the loop keeps them in registers.
        float loX = first.x, loY = first.y, loZ = first.z, hiX = first.x, hiY = first.y, hiZ = first.z;
        float nonFinite = 0; // becomes NaN where a coordinate is infinite or NaN
        for (; i < count && vertices[i].bone == bone; ++i) {
            const Vec3& p = vertices[i].position;
            nonFinite += (p.x - p.x) + (p.y - p.y) + (p.z - p.z);
            loX = std::min(loX, p.x), loY = std::min(loY, p.y), loZ = std::min(loZ, p.z);
            hiX = std::max(hiX, p.x), hiY = std::max(hiY, p.y), hiZ = std::max(hiZ, p.z);
        }
        if (nonFinite != 0 || nonFinite != nonFinite) return false;
        const float runLo[3] = {loX, loY, loZ}, runHi[3] = {hiX, hiY, hiZ};
        const Matrix4x4 m = bone >= 0 && bone < kBoneSlotCount ? bones[bone] : Matrix4x4::Identity();
        if (m.at(3, 0) != 0 || m.at(3, 1) != 0 || m.at(3, 2) != 0 || m.at(3, 3) != 1) return false;
        for (int r = 0; r < 3; ++r) {
            double centre = m.at(r, 3), half = 0, size = std::fabs(m.at(r, 3));
            for (int c = 0; c < 3; ++c) {
                const double mid = (static_cast<double>(runLo[c]) + runHi[c]) / 2,
                             reach = (static_cast<double>(runHi[c]) - runLo[c]) / 2;
                centre += m.at(r, c) * mid;
                half += std::fabs(m.at(r, c)) * reach;
                size += std::fabs(m.at(r, c)) * std::max(std::fabs(runLo[c]), std::fabs(runHi[c]));
            }
            // Single-precision sums of products stay well within a ten-thousandth of the
            // sum of their terms' sizes.
            const double room = 1e-4 * size + 1e-3;
            if (!std::isfinite(centre) || !std::isfinite(half + room)) return false;
            boxLo[r] = std::min(boxLo[r], centre - half - room);
            boxHi[r] = std::max(boxHi[r], centre + half + room);
        }
    }
    // Rounded outwards to single precision.
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::nextafter(static_cast<float>(boxLo[k]), -std::numeric_limits<float>::infinity());
        hi[k] = std::nextafter(static_cast<float>(boxHi[k]), std::numeric_limits<float>::infinity());
    }
    return count > 0;
}

} // namespace

int CRenderView::DrawSMDMesh(int vertexCount, const SMDVertex* vertices, int normalCount, const SMDNormal* normals,
                             int elementCount, const FLTriangleVertex* elements)
{
    if (vertexCount <= 0 || normalCount <= 0 || elementCount <= 0 || !vertices || !normals || !elements) {
        return 0;
    }
    // Elements naming a missing vertex or normal are not sent.
    auto valid = [&](const FLTriangleVertex& t) {
        for (const auto& c : t.corner) {
            if (c.vertex < 0 || c.vertex >= vertexCount || c.colour < 0 || c.colour >= normalCount) return false;
        }
        return true;
    };
    // A mesh wholly out of view is neither skinned nor lit: the renderer would turn every
    // one of its triangles away.
    if (!shadowEnabled) {
        float lo[3], hi[3];
        if (SkinnedBox(vertexCount, vertices, boneMatrices, lo, hi) &&
            flArrayOutOfView(lo, hi, GL_TRIANGLES, std::any_of(elements, elements + elementCount, valid))) {
            return 0;
        }
    }
    auto bone = [](LONG b) { return b >= 0 && b < kBoneSlotCount ? b : -1; };
    g_smdPositions.resize(static_cast<size_t>(vertexCount) * 3);
    g_smdColours.resize(static_cast<size_t>(normalCount) * 3);
    for (int i = 0; i < vertexCount; ++i) {
        Vec3 p = vertices[i].position;
        if (const LONG b = bone(vertices[i].bone); b >= 0) TransformPoint(p, vertices[i].position, boneMatrices[b]);
        std::copy_n(&p.x, 3, &g_smdPositions[static_cast<size_t>(i) * 3]);
    }
    // Skinned meshes are lit at least at level 0.9.
    const float level = std::max(lightLevel, 0.9f);
    for (int i = 0; i < normalCount; ++i) {
        float grey = 1;
        if (!unlit) {
            Vec3 n = normals[i].direction;
            if (const LONG b = bone(normals[i].bone); b >= 0)
                TransformVector(n, normals[i].direction, boneNormalMatrices[b]);
            grey = Brightness(lightDir, level, shadeLevel, n);
        }
        std::fill_n(&g_smdColours[static_cast<size_t>(i) * 3], 3, grey);
    }
    auto drawAll = [&] {
        flVertexPointerEx(g_smdPositions.data(), vertexCount);
        flColorPointer(g_smdColours.data(), normalCount);
        flDrawSMDElementArray(GL_TRIANGLES, elements, elementCount, vertexCount, normalCount);
    };
    drawAll();
    if (shadowEnabled) {
        flDisable(GL_TEXTURE_2D);
        Matrix4x4 inverse;
        MatrixInvertAffine(inverse, viewMatrix);
        for (int i = 0; i < vertexCount; ++i) {
            float* p = &g_smdPositions[static_cast<size_t>(i) * 3];
            Vec3 w;
            TransformPoint(w, Vec3{p[0], p[1], p[2]}, inverse);
            const float denominator = w.z - shadowLightPos[2];
            const float t = denominator != 0 ? (shadowPlaneZ - w.z) / denominator : 0;
            w.x += t * (w.x - shadowLightPos[0]);
            w.y += t * (w.y - shadowLightPos[1]);
            w.z = shadowPlaneZ;
            Vec3 v;
            TransformPoint(v, w, viewMatrix);
            p[0] = v.x, p[1] = v.y, p[2] = v.z;
        }
        for (int i = 0; i < normalCount; ++i) std::copy_n(shadowColour, 3, &g_smdColours[static_cast<size_t>(i) * 3]);
        drawAll();
        flEnable(GL_TEXTURE_2D);
    }
    return 0;
}

int TransformZObject(ZObject& o, float scale)
{
    const CRenderView* rv = g_renderView;
    const size_t count = o.vertices.size();
    if (g_zVertices.size() < count) g_zVertices.resize(count);
    g_zConverted.Begin(count);
    if (o.light.size() < count) o.light.resize(count, 0.0f);
    const bool room = rv != nullptr && rv->roomLighting != 0;
    for (size_t i = 0; i < count; ++i) {
        Vec3 v;
        Vec3Scale(o.vertices[i], scale, v);
        Vec3 p;
        MatrixTransformPoint(v, g_zCombinedTransform, p);
        g_zVertices[i] = FLGridPoint{0.0f, p.x, p.y, p.z};
        if (room) {
            Vec3 w;
            MatrixTransformPoint(v, g_zModelTransform, w);
            o.light[i] = rv->LightAt(Vec3{w.x, -w.z, w.y});
        }
    }
    return static_cast<int>(count);
}

namespace {

// What every face of one object is drawn with, found once for the object, and the
// texture state its faces left (within one object nothing else changes it).
struct FaceDrawing {
    FaceDrawing(const CRenderView& view, const ZObject& object, float objectLight, int skip)
        : rv(view), o(object), light(objectLight), skipUntextured(skip), snowLies(SnowLevelBetween(view))
    {
    }
    const CRenderView& rv;
    const ZObject& o;
    float light;
    int skipUntextured;
    bool snowLies; // snow may lie on faces turned up: the weather is asked face by face
    enum class Texturing { unknown, off, on } texturing = Texturing::unknown;
    int bound = -1;           // the texture bound, while texturing is on
    int dayOf = -1, day = -1; // the last texture looked up by day, and what it shows
    // An untextured face beside the view, lit and handed over only if no face after it
    // is (see Settle): it draws nothing, and what it leaves the next face replaces.
    const ZMaterial* owed = nullptr;
    size_t owedFace = 0;
};

// Back faces are not drawn: the view-space normal must point towards the eye. Apart
// from the drawing, and in line, as most faces of a closed object end here.
inline bool FacesEye(const ZObject& o, size_t faceIndex, Vec3& viewNormal)
{
    MatrixRotateVector(o.faceNormals[faceIndex], g_zCombinedTransform, viewNormal);
    const FLGridPoint& first = g_zVertices[o.faces[faceIndex].a];
    return -(viewNormal.x * first.x + viewNormal.y * first.y + viewNormal.z * first.z) > 0;
}

// A face turned towards the eye (FacesEye). `mayOwe`: a face beside the view may be
// left owed.
void DrawFace(FaceDrawing& d, const ZMaterial& material, size_t faceIndex, const Vec3& viewNormal, bool mayOwe = true)
{
    const CRenderView& rv = d.rv;
    const ZObject& o = d.o;
    const ZFace& f = o.faces[faceIndex];
    const FLGridPoint* buffer = g_zVertices.data();

    const bool textured = material.textureSlot >= 0 && o.uvCount > 0 && !o.uvFaces.empty();
    int texture = -1;
    if (textured) {
        texture = material.textureSlot;
        if (rv.lampsLit == 0) {
            // By day a night material shows its day partner; an object's faces mostly
            // share their materials, so the last one found is kept.
            if (texture != d.dayOf) {
                d.dayOf = texture;
                d.day = texture;
                for (int i = 0; i < kDayNightPairCount; ++i) {
                    if (rv.nightTextures[i] == texture) {
                        d.day = rv.dayTextures[i];
                        break;
                    }
                }
            }
            texture = d.day;
        }
        if (d.texturing != FaceDrawing::Texturing::on || d.bound != texture) {
            flEnable(GL_TEXTURE_2D);
            flBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(texture));
            d.texturing = FaceDrawing::Texturing::on;
            d.bound = texture;
        }
    } else {
        if (d.skipUntextured == 1 || (material.red == 255 && material.green == 0 && material.blue == 255)) return;
        if (d.texturing != FaceDrawing::Texturing::off) {
            flDisable(GL_TEXTURE_2D);
            d.texturing = FaceDrawing::Texturing::off;
        }
    }
    const WORD corners[3] = {f.a, f.b, f.c};
    const FLGridPointDone* points[3];
    for (int k = 0; k < 3; ++k) {
        points[k] = &g_zConverted.Of(
            corners[k], [&](FLGridPointDone& done) { flConvertGridPoints(&buffer[corners[k]], 1, &done); });
    }
    if (mayOwe && !textured && !d.snowLies && !flModelTriangleShows(points[0], points[1], points[2])) {
        d.owed = &material;
        d.owedFace = faceIndex;
        return;
    }
    d.owed = nullptr;
    const bool fullBright =
        rv.unlit != 0 || (texture >= 0 && texture < kTextureSlotCount && rv.textures[texture].fullBright != 0);

    // The world-space normal serves only snow and room light: without either it is not
    // made, and the weather is not asked for.
    Vec3 worldNormal{};
    if (d.snowLies || rv.roomLighting) {
        MatrixRotateVector(o.faceNormals[faceIndex], g_zModelTransform, worldNormal);
    }
    float brightness = d.light;
    if (f.smoothing == 0) {
        brightness = rv.LightModel(viewNormal);
        if (rv.roomLighting) brightness += (o.light[f.a] + o.light[f.b] + o.light[f.c]) / 3;
        brightness = Clamp01(brightness);
    }
    const bool snow = d.snowLies && worldNormal.z > 0.5f && WorldHasSnow() &&
                      (f.smoothing == 1 ? rv.roomLighting == 0 : SceneHooks().WorldNumber() < 10000);

    const WORD normals[3] = {f.na, f.nb, f.nc};
    // Each corner is written whole below: cleared first, the records cost more than the
    // rest of a face's corners.
    union Corners {
        FLModelCorner at[3];
        Corners() {}
    } corners3;
    FLModelCorner* corner = corners3.at;
    float colour[3] = {}, lastB = 0;
    for (int k = 0; k < 3; ++k) {
        FLModelCorner& c = corner[k];
        c.s = c.t = 0;
        if (textured) {
            const WORD uvIndex = o.uvFaces[faceIndex * 3 + static_cast<size_t>(k)];
            c.s = static_cast<float>(o.uvs[2 * static_cast<size_t>(uvIndex)]) / kZUvUnit;
            c.t = static_cast<float>(o.uvs[2 * static_cast<size_t>(uvIndex) + 1]) / kZUvUnit;
        }
        float b = brightness;
        if (f.smoothing == 1) {
            if (rv.roomLighting) {
                b = rv.LightModel(worldNormal) + o.light[corners[k]];
            } else if (normals[k] < o.normals.size() && g_objectLights != nullptr) {
                b = g_objectLights->Of(normals[k], [&](float& light) {
                    Vec3 n;
                    MatrixRotateVector(o.normals[normals[k]], g_zModelTransform, n);
                    light = rv.LightModel(n);
                });
            } else {
                Vec3 n{};
                if (normals[k] < o.normals.size()) MatrixRotateVector(o.normals[normals[k]], g_zModelTransform, n);
                b = rv.LightModel(n);
            }
            b = Clamp01(b);
        }
        if (fullBright) b = 1;
        if (textured) {
            c.r = c.g = c.b = b;
        } else {
            // A flat face's corners share one colour: its three divisions are made once.
            if (k == 0 || b != lastB) {
                colour[0] = material.red * b / 255.0f, colour[1] = material.green * b / 255.0f,
                colour[2] = material.blue * b / 255.0f;
                lastB = b;
            }
            c.r = colour[0], c.g = colour[1], c.b = colour[2];
        }
        c.point = points[k];
    }
    // Textured faces give their colour as flColor3f does (opaque), the others as flColor.
    flDrawModelTriangle(corner, textured, textured);

    if (snow) {
        static const float kPlainUv[3][2] = {{0, 0}, {0, 1}, {1, 1}};
        flEnable(GL_TEXTURE_2D);
        flAlphaProcess(3);
        flAlphaRatio(rv.snowLevel, 1 - rv.snowLevel);
        const int snowTexture = rv.SnowTileTexture();
        flBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(snowTexture));
        for (int k = 0; k < 3; ++k) {
            if (!textured) corner[k].s = kPlainUv[k][0], corner[k].t = kPlainUv[k][1];
            corner[k].r = corner[k].g = corner[k].b = 1;
        }
        flDrawModelTriangle(corner, true, true);
        flAlphaProcess(0);
        d.texturing = FaceDrawing::Texturing::on;
        d.bound = snowTexture;
    }
}

// Hands over the face left owed, when no face after it was: the renderer is left as
// every face drawn in turn leaves it.
void Settle(FaceDrawing& d)
{
    Vec3 viewNormal;
    if (d.owed != nullptr && FacesEye(d.o, d.owedFace, viewNormal)) DrawFace(d, *d.owed, d.owedFace, viewNormal, false);
    d.owed = nullptr;
}

// Whether the object's faces can be drawn: every buffer they read is there.
bool FacesDrawable(const ZObject& o)
{
    return o.faceNormals.size() == o.faces.size() && o.light.size() >= o.vertices.size() &&
           g_zConverted.Size() >= o.vertices.size();
}

} // namespace

void DrawZFace(const ZMaterial& material, const ZObject& o, int faceIndex, float light, int skipUntextured)
{
    const CRenderView* rv = g_renderView;
    if (rv == nullptr || faceIndex < 0 || static_cast<size_t>(faceIndex) >= o.faces.size() || !FacesDrawable(o)) {
        return;
    }
    FaceDrawing d(*rv, o, light, skipUntextured);
    Vec3 viewNormal;
    if (FacesEye(o, static_cast<size_t>(faceIndex), viewNormal))
        DrawFace(d, material, static_cast<size_t>(faceIndex), viewNormal, false);
}

void DrawZMesh(CRenderView& ctx, int slot)
{
    Matrix4x4 combined;
    MatrixMultiply4(combined, ctx.worldMatrix, ctx.viewMatrix); // view x world
    g_zCombinedTransform = TopRows(combined);
    g_zModelTransform = TopRows(ctx.worldMatrix);
    ZModelSlot* mesh = GetZModel(slot);
    if (mesh == nullptr) return;
    for (ZObject& o : mesh->objects) {
        if (o.faces.empty()) continue;
        const ZMaterial& firstMaterial = mesh->materials[o.faces[0].material];
        if (firstMaterial.red == 0 && firstMaterial.green >= 251 && firstMaterial.blue == 0) continue; // a marker
        TransformZObject(o, 1);
        if (g_renderView == nullptr || !FacesDrawable(o)) continue;
        g_normalLights.Begin(o.normals.size());
        g_objectLights = &g_normalLights;
        FaceDrawing d(*g_renderView, o, ctx.lightLevel, 0);
        for (size_t f = 0; f < o.faces.size(); ++f) {
            Vec3 viewNormal;
            if (FacesEye(o, f, viewNormal)) DrawFace(d, mesh->materials[o.faces[f].material], f, viewNormal);
        }
        Settle(d);
        g_objectLights = nullptr;
    }
}
