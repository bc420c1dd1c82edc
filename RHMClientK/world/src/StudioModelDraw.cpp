// Studio models: the pose (controllers, run-length animation values, blends, bone
// transforms), the light and the drawing of the body parts' triangle commands.
//
// The working arrays are process-wide and shared by every studio model: models are
// posed and drawn one at a time on the main thread, and nothing is allocated per
// frame. The loader checked every record of the files; the values that come from the
// owner's state (sequence, frame, body, skin, controllers) are range-checked here, and
// every read goes through the size-checked readers, so a value outside the checked
// records reads as 0 instead of outside the file.
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cmath>

#include "StudioRead.h"
#include "app/GameContext.h"
#include "world/RenderView.h"
#include "world/StudioModel.h"
#include "world/StudioModelLayout.h"

using namespace studio;
using namespace studio_read;

namespace {

struct WorkingArrays {
    // One pose per blend; mixing folds them into slot 0, the only one turned into matrices.
    QuatXYZW rotations[kMaxBlends][kMaxBones];
    Vec3 positions[kMaxBlends][kMaxBones];
    // Bone to model space after PoseBones, then overwritten by Render with bone to view space.
    // Code that reads them must know which stage it runs in.
    Matrix3x4 bones[kMaxBones];
    // The light direction as seen from each bone, worked out while bones still holds model space.
    Vec3 boneLight[kMaxBones];
    Vec3 vertices[kMaxVertices];
    float normalLight[kMaxVertices]; // the lambert term per normal; flat meshes ignore it
};
// PoseBones returns a pointer into this, so its result lasts only until the next model is posed or
// Render converts the matrices.
WorkingArrays g_work;

constexpr float kWrapDegreesPerStep = 1.40625f; // 360 / 256
// The direction in which the light travels, not the direction towards its source. A surface facing
// the light therefore gives a negative dot product.
constexpr Vec3 kLightDirection{-0.2425f, 0.0f, -0.97f};

// The raw values of one channel at frames f and f + 1 from its run-length records at
// p. Frames past a record's valid values repeat its last valid value; f + 1 past the
// record's frames comes from the next record's first value.
// The last frame has no f + 1: it repeats.
void DecodeChannel(const std::string& a, std::int64_t p, int f, int frames, float& v1, float& v2)
{
    // k is the frame counted from the start of the current record. A record is a byte of stored
    // values, a byte of frames covered, then the 16-bit values: with 2 values 10, 20 covering 5
    // frames, frames 0 to 4 read 10, 20, 20, 20, 20.
    int k = f;
    int valid = 0, total = 0;
    for (;;) {
        valid = U8(a, p);
        total = U8(a, p + 1);
        // Requiring at least one value and total >= valid also means each pass takes at least one
        // frame off k, so the loop must end.
        if (valid < 1 || total < valid || !Has(a, p + 2, 2 * std::int64_t(valid))) {
            v1 = v2 = 0; // past the checked records: the bone's default
            return;
        }
        if (total > k) break;
        k -= total;
        // The next record starts after the two count bytes and the stored values; repeated frames
        // take no room.
        p += 2 + 2 * std::int64_t(valid);
    }
    const auto value = [&](int i) { return static_cast<float>(I16(a, p + 2 + 2 * std::int64_t(i))); };
    const auto nextFirst = [&](float fallback) {
        // On the final frame there may be no further record, so nothing is read and the value
        // repeats.
        if (f + 1 >= frames) return fallback;
        const std::int64_t n = p + 2 + 2 * std::int64_t(valid);
        // The following record is tested before its first value is read; if it is unusable, the
        // current value is held.
        return U8(a, n) >= 1 && Has(a, n + 2, 2) ? static_cast<float>(I16(a, n + 2)) : fallback;
    };
    if (valid > k) {
        v1 = value(k);
        // With values 10, 20 over 5 frames: at k = 0 the pair is 10, 20; at k = 1 both are 20; at
        // k = 4 the second comes from the next record.
        if (valid > k + 1) v2 = value(k + 1);
        else v2 = total > k + 1 ? v1 : nextFirst(v1);
    } else {
        v1 = value(valid - 1);
        v2 = total > k + 1 ? v1 : nextFirst(v1);
    }
}

// Produces one offset per controller record, in list order, because bones refer to controllers by
// their place in the list and not by the stored index.
void ComputeControllerValues(const std::string& f, const CYModelState& state, BYTE mouth, float adjust[kMaxControllers])
{
    const int count = std::clamp(I32(f, kHeaderControllerCount), 0, kMaxControllers);
    const std::int64_t base = I32(f, kHeaderControllerOffset);
    for (int j = 0; j < count; ++j) {
        const std::int64_t c = base + std::int64_t(j) * kControllerSize;
        const int type = I32(f, c + kControllerType);
        const float start = F32(f, c + kControllerStart), end = F32(f, c + kControllerEnd);
        const int index = I32(f, c + kControllerIndex);
        float value = 0;
        // Numbers 0 to 3 select a byte of the owner's state; any other number is driven by the
        // model's mouth value.
        if (index >= 0 && index < 4) {
            if (type & kControllerWrap) {
                // A wrapping controller counts in 256ths of a turn from start and ignores end:
                // byte 64 adds 90 degrees.
                value = start + static_cast<float>(state.controller[index]) * kWrapDegreesPerStep;
            } else {
                const float share = std::clamp(static_cast<float>(state.controller[index]) / 255.0f, 0.0f, 1.0f);
                value = start + (end - start) * share;
            }
        } else {
            // The mouth runs in 64 steps, and larger bytes count as fully open.
            value = start + (end - start) * std::min(static_cast<float>(mouth) / 64.0f, 1.0f);
        }
        const int kind = type & 0x7FFF;
        // Kinds 8, 16 and 32 are the rotations, stored in degrees, while the pose angles they are
        // added to are in radians. Movements stay in their own units.
        adjust[j] = (kind == 8 || kind == 16 || kind == 32) ? value * static_cast<float>(kDegToRad) : value;
    }
}

// One blend's pose of every bone at frame f + s.
void ComputeSequencePose(const std::string& f, const std::string* anim, std::int64_t animBase, int frame, int frames,
                         float s, const float adjust[kMaxControllers], QuatXYZW* rotations, Vec3* positions)
{
    const int bones = std::clamp(I32(f, kHeaderBoneCount), 0, kMaxBones);
    const std::int64_t boneBase = I32(f, kHeaderBoneOffset);
    const int controllers = std::clamp(I32(f, kHeaderControllerCount), 0, kMaxControllers);
    for (int i = 0; i < bones; ++i) {
        const std::int64_t b = boneBase + std::int64_t(i) * kBoneSize;
        // Each bone has a fixed-size record of 16-bit offsets, one per channel, each relative to
        // the start of that record.
        const std::int64_t record = animBase + std::int64_t(i) * kAnimBoneSize;
        float v1[kAnimChannels], v2[kAnimChannels];
        for (int c = 0; c < kAnimChannels; ++c) {
            float raw1 = 0, raw2 = 0;
            // Offset 0 means the channel is not animated and the bone's own value stands. The same
            // happens for all channels when the animation data is absent.
            const int rel = anim != nullptr ? U16(*anim, record + 2 * c) : 0;
            if (rel != 0) DecodeChannel(*anim, record + rel, frame, frames, raw1, raw2);
            const float value = F32(f, b + kBoneValue + 4 * c), scale = F32(f, b + kBoneScale + 4 * c);
            // Stored values are scaled steps around the bone's default: default 1.5, scale 0.01
            // and raw 50 give 2.0.
            v1[c] = value + raw1 * scale;
            v2[c] = value + raw2 * scale;
            const int ctl = I32(f, b + kBoneController + 4 * c);
            // Numbers outside the list mean no controller. The offset goes onto both frames, so it
            // shifts the motion without changing how it interpolates.
            if (ctl >= 0 && ctl < controllers) {
                v1[c] += adjust[ctl];
                v2[c] += adjust[ctl];
            }
        }
        // Channels 3 to 5 are angles and 0 to 2 the position. Equal angles on both frames need no
        // interpolation, which saves a conversion and a slerp.
        if (v1[3] == v2[3] && v1[4] == v2[4] && v1[5] == v2[5]) {
            EulerToQuaternionXYZ(Vec3{v1[3], v1[4], v1[5]}, rotations[i]);
        } else {
            QuatXYZW q1, q2;
            EulerToQuaternionXYZ(Vec3{v1[3], v1[4], v1[5]}, q1);
            EulerToQuaternionXYZ(Vec3{v2[3], v2[4], v2[5]}, q2);
            QuaternionSlerp(q1, q2, s, rotations[i]);
        }
        positions[i] = {v1[0] + (v2[0] - v1[0]) * s, v1[1] + (v2[1] - v1[1]) * s, v1[2] + (v2[2] - v1[2]) * s};
    }
}

// Mixes pose 2 into pose 1 by s (clamped to 0..1).
void BlendPoses(int bones, QuatXYZW* q1, Vec3* p1, QuatXYZW* q2, const Vec3* p2, float s)
{
    s = std::clamp(s, 0.0f, 1.0f);
    for (int i = 0; i < bones; ++i) {
        // The result goes through a local because q1[i] is also an input of the call.
        QuatXYZW out;
        QuaternionSlerp(q1[i], q2[i], s, out);
        q1[i] = out;
        p1[i] = {p1[i].x + (p2[i].x - p1[i].x) * s, p1[i].y + (p2[i].y - p1[i].y) * s,
                 p1[i].z + (p2[i].z - p1[i].z) * s};
    }
}

// Keeps the first three rows, stored as the first 12 floats; for an affine matrix the fourth row
// carries nothing.
Matrix3x4 StudioTopRows(const Matrix4x4& m)
{
    Matrix3x4 out;
    std::copy_n(m.m, 12, out.m);
    return out;
}

} // namespace

// Builds the current pose in the shared bone array: controllers, decoded frames, blending, then
// the bone chain. With no model or no state, the array is returned as it stands, without posing.
const Matrix3x4* CCModel::PoseBones()
{
    if (Empty() || state == nullptr) return g_work.bones;
    const std::string& f = files->model;
    const int bones = std::clamp(I32(f, kHeaderBoneCount), 0, kMaxBones);
    StudioSequenceInfo seq;
    if (!Data().Sequence(CurrentSequence(), seq)) {
        // With no readable sequence every bone becomes the identity, so vertices stay where the
        // file has them.
        for (int i = 0; i < bones; ++i) g_work.bones[i] = Matrix3x4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
        return g_work.bones;
    }
    // Must run before the poses are computed, as they add these offsets per channel.
    ComputeControllerValues(f, *state, mouth, adjust);

    // The frame comes from the owner: only frames of the sequence are decoded.
    const float frame = std::isfinite(state->frame) ? state->frame : 0.0f;
    const int last = std::max(seq.frameCount - 1, 0);
    // Splits the frame into a whole part and a fraction: with 11 frames, 3.25 gives whole 3 and s
    // = 0.25, while 10 or more gives whole 10 and s = 0. The limits are tested before the cast, so
    // a huge frame never reaches the int conversion.
    const int whole = frame <= 0.0f ? 0 : frame >= static_cast<float>(last) ? last : static_cast<int>(frame);
    const float s = frame <= 0.0f || whole == last ? 0.0f : std::clamp(frame - static_cast<float>(whole), 0.0f, 1.0f);

    const std::string* anim = nullptr;
    // Group 0 keeps its animation in the model file, other groups in a file of their own. If that
    // file is absent, anim stays null and the bones take their default values plus controllers.
    if (seq.group == 0) anim = &f;
    else if (seq.group > 0 && static_cast<std::size_t>(seq.group) < files->groups.size() &&
             !files->groups[std::size_t(seq.group)].empty())
        anim = &files->groups[std::size_t(seq.group)];
    const int blends = std::clamp(seq.blendCount, 1, kMaxBlends);
    for (int b = 0; b < blends; ++b) {
        // The poses of a blended sequence lie one after another, each taking bones * kAnimBoneSize
        // bytes, so blend b starts b such blocks further on.
        const std::int64_t base =
            std::int64_t(I32(f, std::int64_t(I32(f, kHeaderSequenceOffset)) +
                                    std::int64_t(CurrentSequence()) * kSequenceSize + kSequenceAnimOffset)) +
            std::int64_t(b) * bones * kAnimBoneSize;
        ComputeSequencePose(f, anim, base, whole, seq.frameCount, s, adjust, g_work.rotations[b], g_work.positions[b]);
    }
    if (seq.motionBone >= 0 && seq.motionBone < bones) {
        Vec3& p = g_work.positions[0][seq.motionBone];
        // The motionType bits 1, 2 and 4 drop the motion bone's x, y and z position in the first
        // pose. This comes before the mixing, which overwrites that pose.
        if (seq.motionType & 1) p.x = 0;
        if (seq.motionType & 2) p.y = 0;
        if (seq.motionType & 4) p.z = 0;
    }
    if (blends > 1) {
        // The setting byte becomes a share: 51 gives 0.2, a fifth of the way from pose 0 to pose
        // 1.
        BlendPoses(bones, g_work.rotations[0], g_work.positions[0], g_work.rotations[1], g_work.positions[1],
                   static_cast<float>(state->blending[0]) / 255.0f);
    }
    // Four poses form a 2 x 2 grid. The first setting mixes within each pair, 0 with 1 and 2 with
    // 3, and the second mixes the two results, so the pairs must be done first.
    if (blends == 4) {
        BlendPoses(bones, g_work.rotations[2], g_work.positions[2], g_work.rotations[3], g_work.positions[3],
                   static_cast<float>(state->blending[0]) / 255.0f);
        BlendPoses(bones, g_work.rotations[0], g_work.positions[0], g_work.rotations[2], g_work.positions[2],
                   static_cast<float>(state->blending[1]) / 255.0f);
    }

    const std::int64_t boneBase = I32(f, kHeaderBoneOffset);
    for (int i = 0; i < bones; ++i) {
        Matrix3x4 local;
        QuaternionToMatrix(g_work.rotations[0][i], local);
        local.at(0, 3) = g_work.positions[0][i].x;
        local.at(1, 3) = g_work.positions[0][i].y;
        local.at(2, 3) = g_work.positions[0][i].z;
        const int parent = I32(f, boneBase + std::int64_t(i) * kBoneSize + kBoneParent);
        // Parents must come before their children in the list, so that the parent's matrix is
        // finished when it is used. Any other parent number makes the bone a root.
        if (parent >= 0 && parent < i) MatrixMultiply(g_work.bones[parent], local, g_work.bones[i]);
        else g_work.bones[i] = local;
    }
    return g_work.bones;
}

void CCModel::Render(CRenderView& rv)
{
    const StudioModelData data = Data();
    if (Drawable()) {
        // The frame is moved before posing, so the picture shows the current time.
        AdvanceByFrameTime();
        PoseBones();
        const int bones = data.BoneCount() < kMaxBones ? data.BoneCount() : kMaxBones;

        // The light comes from above: its direction in the model's frame, then in each
        // bone's own frame, so normals can be lit before they are transformed.
        Matrix4x4 world, view, inverse;
        rv.GetMatrix(0, world);
        rv.GetMatrix(1, view);
        MatrixInvertAffine(inverse, world);
        Vec3 light;
        TransformVector(light, kLightDirection, inverse);
        // The inverse world matrix may scale the direction, and the lighting needs unit length.
        Vec3Normalize(light);
        // The transposed rotation takes the direction from model space into the bone's space. It
        // has to happen before the loop below replaces the bone matrices.
        for (int i = 0; i < bones; ++i) MatrixRotateVectorTransposed(light, g_work.bones[i], g_work.boneLight[i]);

        Matrix4x4 viewWorld;
        MatrixMultiply4(viewWorld, world, view); // view x world
        const Matrix3x4 vw = StudioTopRows(viewWorld);
        // Folds the view and world transforms into each bone, so every vertex later needs a single
        // multiplication and is sent out in view space.
        for (int i = 0; i < bones; ++i) {
            Matrix3x4 combined;
            MatrixMultiply(vw, g_work.bones[i], combined);
            g_work.bones[i] = combined;
        }
        for (int j = 0; j < data.BodyPartCount(); ++j) DrawBodyPart(rv, j);
    }
    // Siblings are rendered even when this model itself is not drawable.
    if (next != nullptr) next->Render(rv);
}

// DrawBodyPart uses the state and the files without testing them again, so it depends on this
// check having passed.
bool CCModel::Drawable() const { return visible && state != nullptr && !Empty() && Data().BodyPartCount() > 0; }

void CCModel::AdvanceByFrameTime()
{
    const CYGameContext* ctx = GetGameContext();
    // Advance applies the lower limit, so a clock that steps back does not play the animation
    // backwards.
    Advance(std::min(ctx->drawTime - ctx->prevDrawTime, 0.1f));
}

void CCModel::Animate(const Matrix4x4& parent)
{
    if (Drawable()) AdvanceByFrameTime();
    if (next != nullptr) next->Animate(parent);
}

void CCModel::DrawBodyPart(CRenderView& rv, int part)
{
    const std::string& f = files->model;
    const std::string& t = files->TextureFile();
    StudioBodyPartInfo info;
    if (!Data().BodyPart(part, info)) return;
    const int index = [&] {
        // Same rule as BodyValueModel, including the lift of negative remainders. BodyPart has
        // already refused zero divisors.
        const int m = (state->body / info.base) % info.modelCount;
        return m < 0 ? m + info.modelCount : m;
    }();
    bodyModel = index;
    const std::int64_t partRecord = std::int64_t(I32(f, kHeaderBodyPartOffset)) + std::int64_t(part) * kBodyPartSize;
    const std::int64_t model =
        std::int64_t(I32(f, partRecord + kBodyPartModelOffset)) + std::int64_t(index) * kModelSize;

    const int families = std::max(0, I32(t, kHeaderSkinFamilyCount));
    const int refs = std::max(0, I32(t, kHeaderSkinRefCount));
    // A skin number outside the table falls back to family 0.
    const int row = state->skin >= 1 && state->skin < families ? state->skin : 0;
    const int bones = std::clamp(I32(f, kHeaderBoneCount), 0, kMaxBones);

    // Counts are cut to the size of the shared arrays, and these same limits are what the triangle
    // corners are checked against later.
    const int vertices = std::clamp(I32(f, model + kModelVertexCount), 0, kMaxVertices);
    const std::int64_t vertexBones = I32(f, model + kModelVertexBoneOffset),
                       vertexAt = I32(f, model + kModelVertexOffset);
    for (int v = 0; v < vertices; ++v) {
        const int bone = U8(f, vertexBones + v);
        const std::int64_t p = vertexAt + std::int64_t(v) * kVectorSize;
        const Vec3 point{F32(f, p), F32(f, p + 4), F32(f, p + 8)};
        // A vertex naming a bone beyond the list is left untransformed, so no stale matrix is
        // used.
        if (bone < bones) MatrixTransformPoint(point, g_work.bones[bone], g_work.vertices[v]);
        else g_work.vertices[v] = point;
    }
    const int normals = std::clamp(I32(f, model + kModelNormalCount), 0, kMaxVertices);
    const std::int64_t normalBones = I32(f, model + kModelNormalBoneOffset),
                       normalAt = I32(f, model + kModelNormalOffset);
    for (int n = 0; n < normals; ++n) {
        const int bone = U8(f, normalBones + n);
        const std::int64_t p = normalAt + std::int64_t(n) * kVectorSize;
        const Vec3 normal{F32(f, p), F32(f, p + 4), F32(f, p + 8)};
        const float c = bone < bones ? std::min(Vec3Dot(normal, g_work.boneLight[bone]), 1.0f) : 0.0f;
        // Softens the edge between light and shade. A dot product of 1, facing away from the
        // light, gives 1; 0 gives a third; -0.5 or less gives 0 or below, which lightOf treats as
        // fully lit.
        g_work.normalLight[n] = (0.5f + c) / 1.5f;
    }

    const float ambient = rv.shadeLevel, shade = rv.lightLevel - rv.shadeLevel;
    const int meshes = std::max(0, I32(f, model + kModelMeshCount));
    const std::int64_t meshBase = I32(f, model + kModelMeshOffset);
    const int textureCount = std::max(0, I32(t, kHeaderTextureCount));
    for (int k = 0; k < meshes; ++k) {
        const std::int64_t mesh = meshBase + std::int64_t(k) * kMeshSize;
        const int ref = I32(f, mesh + kMeshSkinRef);
        // The skin table has one row of 16-bit texture numbers per family: with 10 refs, row 2 and
        // ref 3 is entry 23.
        const int texture =
            ref >= 0 && ref < refs
                ? I16(t, std::int64_t(I32(t, kHeaderSkinOffset)) + (std::int64_t(row) * refs + ref) * kSkinEntrySize)
                : -1;
        int id = -1, flags = 0;
        float width = 1, height = 1;
        if (texture >= 0 && texture < textureCount) {
            const std::int64_t record =
                std::int64_t(I32(t, kHeaderTextureOffset)) + std::int64_t(texture) * kTextureSize;
            flags = I32(t, record + kTextureFlags);
            // Sizes are at least 1 because the texture coordinates are divided by them.
            width = static_cast<float>(std::max(1, I32(t, record + kTextureWidth)));
            height = static_cast<float>(std::max(1, I32(t, record + kTextureHeight)));
            if (static_cast<std::size_t>(texture) < files->textureIds.size())
                id = files->textureIds[std::size_t(texture)];
        }
        if (id >= 0) {
            flBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(id));
            flDisable(GL_TEXTURE_1D);
            flEnable(GL_TEXTURE_2D);
        } else {
            // A mesh with no image is still drawn, in its light colour alone. Texturing must be
            // turned off or it would carry the previous mesh's image.
            flDisable(GL_TEXTURE_2D);
        }
        const bool flat = (flags & kTextureFlat) != 0;
        const auto lightOf = [&](int n) {
            float l = 0;
            if (flat) {
                // Flat meshes get one brightness whatever the normal: ambient 0.3 and shade 0.5
                // give 0.7.
                l = ambient + 0.8f * shade;
            } else {
                const float lambert = g_work.normalLight[n];
                // With ambient 0.3 and shade 0.5, a lambert term of 1 leaves 0.3, a third gives
                // about 0.63, and 0 or below gives the full 0.8.
                l = lambert > 0 ? ambient + shade - shade * lambert : ambient + shade;
            }
            return std::clamp(l, 0.0f, 1.0f);
        };
        // A command vertex starts with a vertex and a normal number. Both are checked here because
        // corner indexes the arrays with them directly.
        const auto valid = [&](std::int64_t at) {
            const int v = I16(f, at), n = I16(f, at + 2);
            return v >= 0 && v < vertices && n >= 0 && n < normals;
        };
        const auto corner = [&](std::int64_t at) {
            const float l = lightOf(I16(f, at + 2));
            // The last two numbers are texel positions: 32 on a texture 64 wide becomes 0.5.
            flTexCoord2f(static_cast<float>(I16(f, at + 4)) / width, static_cast<float>(I16(f, at + 6)) / height);
            flColor3f(l, l, l);
            const Vec3& p = g_work.vertices[I16(f, at)];
            // GL takes the current colour and texture coordinate at the moment of the vertex call,
            // so this comes last.
            flVertex3f(p.x, p.y, p.z);
        };
        const auto triangle = [&](std::int64_t a, std::int64_t b, std::int64_t c) {
            // One bad corner drops the whole triangle, before flBegin, so GL never receives a
            // partial one. The rest of the command goes on.
            if (!valid(a) || !valid(b) || !valid(c)) return;
            flBegin(GL_TRIANGLES);
            corner(a);
            corner(b);
            corner(c);
            flEnd();
        };
        std::int64_t at = I32(f, mesh + kMeshCommandOffset);
        // Each command begins with a signed count: negative for a fan, positive for a strip, zero
        // for the end of the list.
        for (int n = I16(f, at); n != 0; n = I16(f, at)) {
            at += 2;
            const int count = n < 0 ? -n : n;
            const auto c = [&](int i) { return at + std::int64_t(i) * kCommandVertexSize; };
            if (n < 0) {
                // A fan of 5 gives (0,2,1), (0,3,2), (0,4,3): all share the first vertex and turn
                // the same way.
                for (int j = 1; j + 1 < count; ++j) triangle(c(0), c(j + 1), c(j));
            } else {
                for (int j = 0; j + 2 < count; ++j) {
                    // Each step along a strip flips the winding, so even and odd triangles list
                    // their corners differently, (0,2,1) then (1,2,3), to keep all faces turned
                    // the same way.
                    if (j % 2 == 0) triangle(c(j), c(j + 2), c(j + 1));
                    else triangle(c(j), c(j + 1), c(j + 2));
                }
            }
            at += std::int64_t(count) * kCommandVertexSize;
            // Stops when the file has no room for another count, in case the list lacks its
            // closing zero.
            if (!Has(f, at, 2)) break;
        }
    }
}
