/*
 * Loads a studio model and its companion files into memory, rejects them when an offset, count or
 * index that the checks cover is out of bounds, and hands the textures to a sink.
 * LoadStudioModelFiles drives it: model structure first, then textures, then group files and the
 * animation of each sequence, and texture creation last. That order matters, because MakeTextures
 * reads records without testing them again. The checkers return an empty string on success, or a
 * short name for the part that failed. Ids for uploaded textures come from one counter shared by
 * every load.
 */
#include "world/StudioModelFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/ErrorBox.h"
#include "world/StudioModelLayout.h"

using namespace studio;

namespace {

// Bounds-checked little-endian access to one file.
class View {
public:
    // Keeps a pointer into the caller's string and no copy, so the string must outlive the view
    // and stay unmodified while it is in use.
    explicit View(const std::string& bytes)
        : data_(reinterpret_cast<const std::uint8_t*>(bytes.data())), size_(bytes.size())
    {
    }

    std::uint64_t Size() const { return size_; }
    // Testing offset first means size_ - offset cannot wrap, and comparing length with the
    // remainder avoids offset + length, which could overflow. A zero length exactly at the end of
    // the file passes.
    bool Has(std::uint64_t offset, std::uint64_t length) const { return offset <= size_ && length <= size_ - offset; }

    // On failure v keeps its old value. Callers therefore start their variables at 0 and drop the
    // result when an earlier Has or List has already covered the record. Building the value from
    // shifted bytes makes it independent of host byte order and alignment.
    bool I32(std::uint64_t offset, std::int32_t& v) const
    {
        if (!Has(offset, 4)) return false;
        const std::uint8_t* p = data_ + offset;
        v = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                      std::uint32_t{p[3]} << 24);
        return true;
    }
    // Sign-extends, so the bytes FF FF give -1, whereas U16 gives 65535 for the same bytes.
    bool I16(std::uint64_t offset, std::int32_t& v) const
    {
        if (!Has(offset, 2)) return false;
        const std::uint8_t* p = data_ + offset;
        v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
        return true;
    }
    bool U16(std::uint64_t offset, std::int32_t& v) const
    {
        if (!Has(offset, 2)) return false;
        v = data_[offset] | data_[offset + 1] << 8;
        return true;
    }
    bool U8(std::uint64_t offset, std::int32_t& v) const
    {
        if (!Has(offset, 1)) return false;
        v = data_[offset];
        return true;
    }
    // Copies the bit pattern unchanged, so NaN and infinity come through; CheckSequences tests for
    // them itself.
    bool F32(std::uint64_t offset, float& v) const
    {
        std::int32_t bits = 0;
        if (!I32(offset, bits)) return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    // Does no bounds check: the caller must already have proved the range it is going to read.
    const std::uint8_t* At(std::uint64_t offset) const { return data_ + offset; }

    // A count at countOffset within 0..limit and its records at the offset stored at
    // listOffset, all inside the file.
    bool List(int countOffset, int listOffset, int recordSize, int limit, std::int32_t& count,
              std::int32_t& offset) const
    {
        if (!I32(countOffset, count) || !I32(listOffset, offset)) return false;
        if (count < 0 || count > limit) return false;
        // With no records the stored offset is not looked at and may hold anything, so a caller
        // may use it only for indexes below count.
        if (count == 0) return true;
        return offset >= 0 && Has(static_cast<std::uint64_t>(offset), std::uint64_t(count) * recordSize);
    }

private:
    const std::uint8_t* data_;
    std::uint64_t size_;
};

constexpr int kMaxRecords = 1 << 20; // any count above cannot fit a file we read

// Half-open test: a low of -1 admits -1 as an extra value, and a highExclusive equal to low admits
// nothing.
bool InRange(std::int32_t v, std::int32_t low, std::int32_t highExclusive) { return v >= low && v < highExclusive; }

// Passes the bone count out through boneCount, which the sequence and body part checks then use as
// their limit for bone indexes.
std::string CheckBones(const View& f, std::int32_t& boneCount)
{
    std::int32_t offset = 0, controllers = 0, controllerOffset = 0;
    if (!f.List(kHeaderBoneCount, kHeaderBoneOffset, kBoneSize, kMaxBones, boneCount, offset)) return "bones";
    if (!f.List(kHeaderControllerCount, kHeaderControllerOffset, kControllerSize, kMaxControllers, controllers,
                controllerOffset))
        return "bone controllers";
    for (std::int32_t i = 0; i < boneCount; ++i) {
        const std::uint64_t b = std::uint64_t(offset) + std::uint64_t(i) * kBoneSize;
        // With i as the exclusive limit, bone 0 can only have parent -1, and bone 3 accepts -1 to
        // 2.
        std::int32_t parent = 0;
        f.I32(b + kBoneParent, parent);
        // Parents come before their children: transforms are built in file order and
        // no tree can loop.
        if (!InRange(parent, -1, i)) return "bone parent";
        // One controller index per animation channel; in a file without controllers only -1
        // passes.
        for (int c = 0; c < kAnimChannels; ++c) {
            std::int32_t ctl = 0;
            f.I32(b + kBoneController + 4 * c, ctl);
            if (!InRange(ctl, -1, controllers)) return "bone controller index";
        }
    }
    for (std::int32_t i = 0; i < controllers; ++i) {
        const std::uint64_t c = std::uint64_t(controllerOffset) + std::uint64_t(i) * kControllerSize;
        std::int32_t bone = 0, index = 0;
        f.I32(c + kControllerBone, bone);
        f.I32(c + kControllerIndex, index);
        if (!InRange(bone, -1, boneCount) || !InRange(index, 0, kControllerIndexCount)) return "bone controller";
    }
    return {};
}

// Every sequence must name an existing group, so a file with sequences but no groups is refused.
// LoadStudioModelFiles relies on this when it indexes its group list.
std::string CheckSequences(const View& f, std::int32_t boneCount)
{
    std::int32_t count = 0, offset = 0, groups = 0, groupOffset = 0;
    if (!f.List(kHeaderSequenceCount, kHeaderSequenceOffset, kSequenceSize, kMaxRecords, count, offset))
        return "sequences";
    if (!f.List(kHeaderGroupCount, kHeaderGroupOffset, kGroupSize, kMaxGroups, groups, groupOffset))
        return "sequence groups";
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint64_t s = std::uint64_t(offset) + std::uint64_t(i) * kSequenceSize;
        std::int32_t frames = 0, blends = 0, group = 0, motionBone = 0, events = 0, eventOffset = 0;
        float fps = 0.0f;
        f.I32(s + kSequenceFrameCount, frames);
        f.I32(s + kSequenceBlendCount, blends);
        f.I32(s + kSequenceGroup, group);
        f.I32(s + kSequenceMotionBone, motionBone);
        f.I32(s + kSequenceEventCount, events);
        f.I32(s + kSequenceEventOffset, eventOffset);
        f.F32(s + kSequenceFps, fps);
        // Zero frames is allowed here; CheckStudioAnimation then still demands data for one frame.
        if (frames < 0 || !std::isfinite(fps)) return "sequence frames";
        if (!InRange(blends, 1, kMaxBlends + 1)) return "sequence blends";
        if (!InRange(group, 0, groups)) return "sequence group";
        // A model without bones has no legal motion bone, so the field is ignored instead of
        // failing the file.
        if (boneCount > 0 && !InRange(motionBone, 0, boneCount)) return "sequence motion bone";
        // Same rule as View::List, applied to a record's own fields: the offset counts only when
        // there are events, and the product is taken in 64 bits.
        if (events < 0 || events > kMaxRecords ||
            (events > 0 && (eventOffset < 0 || !f.Has(std::uint64_t(eventOffset), std::uint64_t(events) * kEventSize))))
            return "sequence events";
    }
    return {};
}

// Walks a command stream: a signed 16-bit count, then that many corners, repeated until a count of
// 0. The sign does not change the size, so -5 is followed by five corners just as 5 is. Each turn
// moves p forward by at least the two count bytes, so a stream with no terminator ends in a failed
// read at the end of the file.
std::string CheckCommands(const View& f, std::int32_t at, std::int32_t vertices, std::int32_t normals)
{
    if (at < 0) return "triangle commands";
    std::uint64_t p = std::uint64_t(at);
    for (;;) {
        std::int32_t n = 0;
        if (!f.I16(p, n)) return "triangle commands";
        p += 2;
        if (n == 0) return {};
        const std::int32_t corners = n < 0 ? -n : n;
        if (!f.Has(p, std::uint64_t(corners) * kCommandVertexSize)) return "triangle commands";
        // Both indexes are read as signed, so a value of 0x8000 or more turns negative and fails
        // the range test.
        for (std::int32_t k = 0; k < corners; ++k, p += kCommandVertexSize) {
            std::int32_t v = 0, nrm = 0;
            f.I16(p, v);
            f.I16(p + 2, nrm);
            if (!InRange(v, 0, vertices) || !InRange(nrm, 0, normals)) return "triangle vertex";
        }
    }
}

// A bone table of count bytes at offset: each a bone of the skeleton.
bool BoneTable(const View& f, std::int32_t offset, std::int32_t count, std::int32_t boneCount)
{
    if (count == 0) return true;
    if (offset < 0 || !f.Has(std::uint64_t(offset), std::uint64_t(count))) return false;
    // Entries are unsigned bytes, so only the upper bound needs testing. With boneCount 0 no entry
    // can pass, and only an empty table is accepted.
    for (std::int32_t i = 0; i < count; ++i)
        if (f.At(std::uint64_t(offset))[i] >= boneCount) return false;
    return true;
}

std::string CheckBodyPartModel(const View& f, std::uint64_t m, std::int32_t boneCount)
{
    std::int32_t meshes = 0, meshOffset = 0, verts = 0, vertBones = 0, vertOffset = 0, norms = 0, normBones = 0,
                 normOffset = 0;
    f.I32(m + kModelMeshCount, meshes);
    f.I32(m + kModelMeshOffset, meshOffset);
    f.I32(m + kModelVertexCount, verts);
    f.I32(m + kModelVertexBoneOffset, vertBones);
    f.I32(m + kModelVertexOffset, vertOffset);
    f.I32(m + kModelNormalCount, norms);
    f.I32(m + kModelNormalBoneOffset, normBones);
    f.I32(m + kModelNormalOffset, normOffset);
    // The counts are bounded first because they size the tables below and then serve as the index
    // limits for the mesh commands.
    if (!InRange(verts, 0, kMaxVertices + 1) || !InRange(norms, 0, kMaxVertices + 1)) return "model vertex count";
    if (!BoneTable(f, vertBones, verts, boneCount) || !BoneTable(f, normBones, norms, boneCount))
        return "model bone table";
    if ((verts > 0 && (vertOffset < 0 || !f.Has(std::uint64_t(vertOffset), std::uint64_t(verts) * kVectorSize))) ||
        (norms > 0 && (normOffset < 0 || !f.Has(std::uint64_t(normOffset), std::uint64_t(norms) * kVectorSize))))
        return "model vertices";
    if (meshes < 0 || meshes > kMaxRecords ||
        (meshes > 0 && (meshOffset < 0 || !f.Has(std::uint64_t(meshOffset), std::uint64_t(meshes) * kMeshSize))))
        return "model meshes";
    // Each mesh has its own command stream, checked against the vertex and normal counts of this
    // model alone.
    for (std::int32_t i = 0; i < meshes; ++i) {
        std::int32_t commands = 0;
        f.I32(std::uint64_t(meshOffset) + std::uint64_t(i) * kMeshSize + kMeshCommandOffset, commands);
        std::string bad = CheckCommands(f, commands, verts, norms);
        if (!bad.empty()) return bad;
    }
    return {};
}

std::string CheckBodyParts(const View& f, std::int32_t boneCount)
{
    std::int32_t count = 0, offset = 0;
    if (!f.List(kHeaderBodyPartCount, kHeaderBodyPartOffset, kBodyPartSize, kMaxRecords, count, offset))
        return "body parts";
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint64_t b = std::uint64_t(offset) + std::uint64_t(i) * kBodyPartSize;
        // For example, with base 2 and 3 models, body 5 selects 5 / 2 = 2, and 2 mod 3 = model 2.
        std::int32_t models = 0, base = 0, modelOffset = 0;
        f.I32(b + kBodyPartModelCount, models);
        f.I32(b + kBodyPartBase, base);
        f.I32(b + kBodyPartModelOffset, modelOffset);
        // The model is chosen as (body / base) mod model count: neither may be 0.
        if (models < 1 || models > kMaxRecords || base < 1) return "body part";
        if (modelOffset < 0 || !f.Has(std::uint64_t(modelOffset), std::uint64_t(models) * kModelSize))
            return "body part models";
        for (std::int32_t m = 0; m < models; ++m) {
            std::string bad =
                CheckBodyPartModel(f, std::uint64_t(modelOffset) + std::uint64_t(m) * kModelSize, boneCount);
            if (!bad.empty()) return bad;
        }
    }
    return {};
}

// Or-ing 0x20 folds ASCII capitals to small letters, so 'B' (0x42) becomes 'b' (0x62) and ".BMP"
// matches as well. The length test keeps e from pointing before the name.
bool EndsWithBmp(const char* name, size_t length)
{
    if (length < 4) return false;
    const char* e = name + length - 4;
    return e[0] == '.' && (e[1] | 0x20) == 'b' && (e[2] | 0x20) == 'm' && (e[3] | 0x20) == 'p';
}

// The name may fill all 64 bytes without a NUL, so the scan is capped there. The record must
// already be known to lie inside the file, since At does not check.
std::string TextureName(const View& f, std::uint64_t record)
{
    const char* name = reinterpret_cast<const char*>(f.At(record + kTextureName));
    return std::string(name, strnlen(name, 64));
}

// Only ever counts up during loading; nothing here gives an id back when a model is dropped.
int g_nextTextureId = kFirstTextureId;

} // namespace

// Covers bones, sequences and body parts, and stops at the first failure. Bones go first because
// the other two need their count. Texture and animation data have their own checks, as they may
// sit in other files.
std::string CheckStudioModel(const std::string& model)
{
    const View f(model);
    if (!f.Has(0, kHeaderSize)) return "header";
    std::int32_t bones = 0;
    std::string bad = CheckBones(f, bones);
    if (bad.empty()) bad = CheckSequences(f, bones);
    if (bad.empty()) bad = CheckBodyParts(f, bones);
    return bad;
}

// Takes pixels and the skin table from textureFile but the meshes from model; both arguments are
// the same string when the model carries its own textures.
std::string CheckStudioTextures(const std::string& model, const std::string& textureFile)
{
    const View t(textureFile);
    if (!t.Has(0, kHeaderSize)) return "header";
    std::int32_t count = 0, offset = 0;
    if (!t.List(kHeaderTextureCount, kHeaderTextureOffset, kTextureSize, kMaxRecords, count, offset)) return "textures";
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint64_t r = std::uint64_t(offset) + std::uint64_t(i) * kTextureSize;
        const std::string name = TextureName(t, r);
        // Size and data fields of such a record stay unchecked. MakeTextures must split on the
        // same test, or it would read pixels nobody has checked.
        if (!EndsWithBmp(name.c_str(), name.size())) continue; // an image file by name
        std::int32_t w = 0, h = 0, data = 0;
        t.I32(r + kTextureWidth, w);
        t.I32(r + kTextureHeight, h);
        t.I32(r + kTextureData, data);
        // Sides run from 1 to 4096. Pixels take one byte each with the palette directly behind
        // them, so a 256 by 128 texture needs 32768 bytes plus kPaletteSize.
        if (!InRange(w, 1, 4097) || !InRange(h, 1, 4097) || data < 0 ||
            !t.Has(std::uint64_t(data), std::uint64_t(w) * std::uint64_t(h) + kPaletteSize))
            return "texture pixels";
    }
    std::int32_t refs = 0, families = 0, skins = 0;
    t.I32(kHeaderSkinRefCount, refs);
    t.I32(kHeaderSkinFamilyCount, families);
    t.I32(kHeaderSkinOffset, skins);
    if (!InRange(refs, 0, kMaxRecords) || !InRange(families, 0, kMaxRecords)) return "skins";
    // The table has refs columns and families rows. Both counts are below 2^20, so the product
    // stays below 2^40 and cannot overflow.
    const std::uint64_t entries = std::uint64_t(refs) * std::uint64_t(families);
    if (entries > 0 && (skins < 0 || !t.Has(std::uint64_t(skins), entries * kSkinEntrySize))) return "skins";
    for (std::uint64_t e = 0; e < entries; ++e) {
        std::int32_t texture = 0;
        t.I16(std::uint64_t(skins) + e * kSkinEntrySize, texture);
        if (!InRange(texture, 0, count)) return "skin texture";
    }
    // Every mesh's skin reference selects a column of the skin table.
    const View f(model);
    std::int32_t parts = 0, partOffset = 0;
    // Walks the body parts with bounds checks of its own, so the result does not depend on
    // CheckStudioModel having run before.
    if (!f.List(kHeaderBodyPartCount, kHeaderBodyPartOffset, kBodyPartSize, kMaxRecords, parts, partOffset))
        return "body parts";
    for (std::int32_t i = 0; i < parts; ++i) {
        std::int32_t models = 0, modelOffset = 0;
        const std::uint64_t b = std::uint64_t(partOffset) + std::uint64_t(i) * kBodyPartSize;
        f.I32(b + kBodyPartModelCount, models);
        f.I32(b + kBodyPartModelOffset, modelOffset);
        if (models < 0 || modelOffset < 0 || !f.Has(std::uint64_t(modelOffset), std::uint64_t(models) * kModelSize))
            return "body part models";
        for (std::int32_t m = 0; m < models; ++m) {
            const std::uint64_t mr = std::uint64_t(modelOffset) + std::uint64_t(m) * kModelSize;
            std::int32_t meshes = 0, meshOffset = 0;
            f.I32(mr + kModelMeshCount, meshes);
            f.I32(mr + kModelMeshOffset, meshOffset);
            if (meshes < 0 || (meshes > 0 && (meshOffset < 0 ||
                                              !f.Has(std::uint64_t(meshOffset), std::uint64_t(meshes) * kMeshSize))))
                return "model meshes";
            for (std::int32_t k = 0; k < meshes; ++k) {
                std::int32_t ref = 0;
                f.I32(std::uint64_t(meshOffset) + std::uint64_t(k) * kMeshSize + kMeshSkinRef, ref);
                // With no skin columns, any mesh at all makes the check fail.
                if (!InRange(ref, 0, refs)) return "mesh skin reference";
            }
        }
    }
    return {};
}

// The sequence's header comes from model and its values from animFile, which is the model itself
// for group 0.
std::string CheckStudioAnimation(const std::string& model, int sequence, const std::string& animFile)
{
    const View f(model);
    const View a(animFile);
    std::int32_t bones = 0, boneOffset = 0, count = 0, offset = 0;
    if (!f.List(kHeaderBoneCount, kHeaderBoneOffset, kBoneSize, kMaxBones, bones, boneOffset) ||
        !f.List(kHeaderSequenceCount, kHeaderSequenceOffset, kSequenceSize, kMaxRecords, count, offset) ||
        !InRange(sequence, 0, count))
        return "sequence";
    const std::uint64_t s = std::uint64_t(offset) + std::uint64_t(sequence) * kSequenceSize;
    std::int32_t frames = 0, blends = 0, anim = 0;
    f.I32(s + kSequenceFrameCount, frames);
    f.I32(s + kSequenceBlendCount, blends);
    f.I32(s + kSequenceAnimOffset, anim);
    if (frames < 0 || !InRange(blends, 1, kMaxBlends + 1)) return "sequence";
    // One record per bone for every blend, laid out as a single run from anim.
    const std::uint64_t records = std::uint64_t(blends) * std::uint64_t(bones);
    if (anim < 0 || !a.Has(std::uint64_t(anim), records * kAnimBoneSize)) return "animation";
    // Every frame the pose can ask for, including f + 1 of the last one.
    const std::int32_t need = frames < 1 ? 1 : frames;
    for (std::uint64_t r = 0; r < records; ++r) {
        const std::uint64_t base = std::uint64_t(anim) + r * kAnimBoneSize;
        for (int c = 0; c < kAnimChannels; ++c) {
            std::int32_t rel = 0;
            // Offsets count from the start of this bone's record, not from the start of the file;
            // 0 means the channel stores no values.
            a.U16(base + 2 * c, rel);
            if (rel == 0) continue;
            std::uint64_t p = base + std::uint64_t(rel);
            std::int32_t covered = 0;
            // Each run is a byte pair (valid, total) followed by valid 16-bit values, and it
            // covers total frames. With need 10, a run (3, 8) covers frames 0 to 7 and takes 2 + 6
            // = 8 bytes; a following (2, 5) brings covered to 13 and ends the walk. The last run
            // may overshoot.
            while (covered < need) {
                std::int32_t valid = 0, total = 0;
                if (!a.U8(p, valid) || !a.U8(p + 1, total)) return "animation values";
                // A record with no valid value has nothing to repeat; one that covers
                // no frame would never end the walk.
                if (valid < 1 || total < valid) return "animation values";
                if (!a.Has(p + 2, std::uint64_t(valid) * 2)) return "animation values";
                covered += total;
                p += 2 + std::uint64_t(valid) * 2;
            }
        }
    }
    return {};
}

// Replaces the last four characters, whatever they are: "a/b.mdl" with "T.mdl" gives "a/bT.mdl". A
// shorter path just gets the suffix appended.
std::string StudioCompanionName(const std::string& path, const std::string& suffix)
{
    if (path.size() < 4) return path + suffix;
    return path.substr(0, path.size() - 4) + suffix;
}

// Hands out ids up to and including kLastTextureId, then returns -1 on every call without moving
// the counter.
int NextStudioTextureId()
{
    if (g_nextTextureId > kLastTextureId) return -1;
    return g_nextTextureId++;
}

// Ids given out before this call will be given out again after it.
void ResetStudioTextureIdsForTest() { g_nextTextureId = kFirstTextureId; }

// Turns palette indexes into RGB at a new size, each side doubling from 1 until it reaches the
// source side or kMaxTextureSide. Each output texel averages four source pixels, taken a quarter
// and three quarters of the way across it in both directions. The palette must hold three bytes
// for every index the pixels use.
void ResampleStudioTexture(const std::uint8_t* pixels, const std::uint8_t* palette, int width, int height,
                           std::vector<std::uint8_t>& rgb, int& outWidth, int& outHeight)
{
    outWidth = 1;
    while (outWidth < width && outWidth < kMaxTextureSide) outWidth *= 2;
    outHeight = 1;
    while (outHeight < height && outHeight < kMaxTextureSide) outHeight *= 2;
    // The buffer is sized before the test for empty input, so a 0 by 0 source still yields one
    // black texel.
    rgb.assign(std::size_t(outWidth) * outHeight * 3, 0);
    if (width < 1 || height < 1) return;
    // Maps an output position back to a source index. Going from 300 to 512, position 1 gives 1.25
    // * 300 / 512 = 0.73, index 0, and 1.75 * 300 / 512 = 1.03, index 1. The clamp keeps the
    // result inside the source.
    auto source = [](int i, double quarter, int from, int to) {
        int v = static_cast<int>((i + quarter) * from / to);
        return v < from ? v : from - 1;
    };
    for (int y = 0; y < outHeight; ++y) {
        const int r1 = source(y, 0.25, height, outHeight);
        const int r2 = source(y, 0.75, height, outHeight);
        for (int x = 0; x < outWidth; ++x) {
            const int c1 = source(x, 0.25, width, outWidth);
            const int c2 = source(x, 0.75, width, outWidth);
            const std::uint8_t* p[4] = {palette + 3 * pixels[r1 * width + c1], palette + 3 * pixels[r1 * width + c2],
                                        palette + 3 * pixels[r2 * width + c1], palette + 3 * pixels[r2 * width + c2]};
            std::uint8_t* out = &rgb[(std::size_t(y) * outWidth + x) * 3];
            // Four bytes sum to at most 1020, so the shift gives at most 255. The mask then clears
            // the two lowest bits, and pure white comes out as 252.
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>(((p[0][k] + p[1][k] + p[2][k] + p[3][k]) >> 2) & 0xFC);
        }
    }
}

namespace {

// Needs a file that has passed CheckStudioTextures: a negative count would ask for a huge vector,
// and the pixel pointers are used unchecked. Afterwards ids[i] belongs to texture i, with -1 where
// none was assigned.
void MakeTextures(const std::string& file, IStudioTextureSink& sink, std::vector<int>& ids)
{
    const View t(file);
    std::int32_t count = 0, offset = 0;
    t.I32(kHeaderTextureCount, count);
    t.I32(kHeaderTextureOffset, offset);
    ids.assign(std::size_t(count), -1);
    // One buffer serves all textures and is overwritten by the next, so a sink must not hold on to
    // it after Upload returns.
    std::vector<std::uint8_t> rgb;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint64_t r = std::uint64_t(offset) + std::uint64_t(i) * kTextureSize;
        const std::string name = TextureName(t, r);
        if (!EndsWithBmp(name.c_str(), name.size())) {
            // The id is the sink's own choice and uses nothing from the counter.
            ids[std::size_t(i)] = sink.ImageTexture(name.c_str());
            continue;
        }
        const int id = NextStudioTextureId();
        if (id < 0) continue; // the id range is used up: the texture stays unbound
        std::int32_t w = 0, h = 0, data = 0;
        t.I32(r + kTextureWidth, w);
        t.I32(r + kTextureHeight, h);
        t.I32(r + kTextureData, data);
        const std::uint8_t* pixels = t.At(std::uint64_t(data));
        int ow = 0, oh = 0;
        ResampleStudioTexture(pixels, pixels + std::uint64_t(w) * std::uint64_t(h), w, h, rgb, ow, oh);
        sink.Upload(id, ow, oh, rgb);
        ids[std::size_t(i)] = id;
    }
}

// Empties files so that a refused model leaves no partial data, and returns false so that callers
// can return its result directly.
bool Fail(const std::string& path, StudioModelFiles& files)
{
    ShowErrorBox("bad model file %s\n", path.c_str());
    files = StudioModelFiles{};
    return false;
}

} // namespace

bool LoadStudioModelFiles(const std::string& path, const StudioFileOpener& open, IStudioTextureSink& sink,
                          StudioModelFiles& files)
{
    // Clearing the output here and filling only the local read means that each early return leaves
    // files empty.
    files = StudioModelFiles{};
    StudioModelFiles read;
    if (!open(path, read.model)) {
        ShowErrorBox("unable to open %s\n", path.c_str());
        return false;
    }
    if (!CheckStudioModel(read.model).empty()) return Fail(path, files);
    const View f(read.model);
    std::int32_t textureCount = 0;
    f.I32(kHeaderTextureCount, textureCount);
    // A count of 0 means the textures are in the companion file. A negative count takes the other
    // branch, where CheckStudioTextures refuses it.
    if (textureCount == 0) {
        const std::string companion = StudioCompanionName(path, "T.mdl");
        if (!open(companion, read.textures)) {
            ShowErrorBox("unable to open %s\n", companion.c_str());
            return false;
        }
        if (!CheckStudioTextures(read.model, read.textures).empty()) return Fail(companion, files);
    } else if (!CheckStudioTextures(read.model, read.model).empty()) {
        return Fail(path, files);
    }
    std::int32_t groups = 0, sequences = 0, sequenceOffset = 0;
    f.I32(kHeaderGroupCount, groups);
    f.I32(kHeaderSequenceCount, sequences);
    f.I32(kHeaderSequenceOffset, sequenceOffset);
    // Slot 0 always exists and stays empty, because group 0 keeps its animation in the model file
    // itself.
    read.groups.assign(std::size_t(groups > 0 ? groups : 1), std::string{});
    for (std::int32_t g = 1; g < groups; ++g) {
        char suffix[16];
        // Group 1 of "x.mdl" is looked for in "x01.mdl".
        std::snprintf(suffix, sizeof suffix, "%02d.mdl", static_cast<int>(g));
        const std::string name = StudioCompanionName(path, suffix);
        // A missing group does not fail the load. Its slot is cleared of anything the opener may
        // have written, since an empty string is what marks the group as absent below.
        if (!open(name, read.groups[std::size_t(g)])) {
            ShowErrorBox("unable to open %s\n", name.c_str());
            read.groups[std::size_t(g)].clear();
        }
    }
    // A sequence whose group file is missing has no animation data to check; posing
    // leaves it at the bones' defaults.
    for (std::int32_t s = 0; s < sequences; ++s) {
        std::int32_t group = 0;
        f.I32(std::uint64_t(sequenceOffset) + std::uint64_t(s) * kSequenceSize + kSequenceGroup, group);
        const std::string& anim = group == 0 ? read.model : read.groups[std::size_t(group)];
        if (anim.empty()) continue;
        // The name rebuilt for the message matches the "%02d" form for groups below 100: 7 gives
        // "107", cut to "07".
        if (!CheckStudioAnimation(read.model, s, anim).empty())
            return Fail(group == 0 ? path : StudioCompanionName(path, std::to_string(100 + group).substr(1) + ".mdl"),
                        files);
    }
    // Comes after the last check that can fail, so a refused model uses up no texture ids and
    // uploads nothing.
    MakeTextures(read.TextureFile(), sink, read.textureIds);
    files = std::move(read);
    return true;
}
