// Writes studio model files from their descriptions, record by record at the offsets of
// the shared layout, and the sample installation's creature models.
#include "SampleStudioModels.h"

#include <cmath>
#include <cstring>

#include "SampleTextures.h"
#include "world/StudioModelLayout.h"

using namespace studio;

namespace sampledata {

namespace {

// A file being laid out: space is taken in order and filled at known offsets.
struct Layout {
    // Grows with each Take and may move in memory as it does, so the writers keep offsets into it
    // and never pointers.
    Bytes b;
    // Returns the offset where the new block begins. The block is zero-filled, so a field nobody
    // writes reads as 0. Taking 0 bytes returns the current end and adds nothing, which is how
    // empty lists get an offset.
    std::size_t Take(std::size_t n)
    {
        const std::size_t at = b.size();
        b.resize(at + n, 0);
        return at;
    }
    // Stores the low byte first whatever the host's byte order: 258 becomes 02 01 00 00. The four
    // bytes must have been taken already, as this never grows the buffer.
    void I32(std::size_t at, std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
    // Keeps only the low 16 bits, so -2 becomes FE FF and a value that doesn't fit in 16 bits
    // loses its upper part.
    void I16(std::size_t at, std::int32_t v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        b[at] = static_cast<std::uint8_t>(u & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>(u >> 8);
    }
    // Copies the bit pattern rather than the number: 1.0f is 0x3F800000 and is stored as 00 00 80
    // 3F.
    void F32(std::size_t at, float v)
    {
        std::uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        I32(at, static_cast<std::int32_t>(u));
    }
    // Copies at most size - 1 bytes. The zeros left by Take end the text, so a 40-character name
    // in a field of 32 keeps 31 characters and its terminator. The field must be freshly taken,
    // since leftover bytes are not cleared.
    void Text(std::size_t at, const std::string& s, std::size_t size)
    {
        std::memcpy(&b[at], s.data(), std::min(s.size(), size - 1));
    }
    void Vec(std::size_t at, const std::array<float, 3>& v)
    {
        for (int i = 0; i < 3; ++i) F32(at + 4 * i, v[i]);
    }
};

// Must be the first thing done to an empty Layout, because the header fields are written at
// absolute offsets from 0. The total length is left at 0 for the caller to fill in once the file
// is complete.
void Header(Layout& f, std::uint32_t ident, const std::string& name)
{
    f.Take(kHeaderSize);
    f.I32(kHeaderIdent, static_cast<std::int32_t>(ident));
    f.I32(kHeaderVersion, kVersion);
    f.Text(kHeaderName, name, 64);
}

// The animation of one sequence: every blend's bone records first (they follow one
// another), then the run-length values, each channel's offset counted from its
// bone's record.
std::int32_t WriteAnimation(Layout& f, const StudioSequenceSpec& s, std::size_t boneCount)
{
    // A sequence without blends still gets one table of zeroed bone records; the loop below then
    // has nothing to fill.
    const std::size_t blends = s.blends.empty() ? 1 : s.blends.size();
    const std::size_t table = f.Take(blends * boneCount * kAnimBoneSize);
    for (std::size_t bl = 0; bl < s.blends.size(); ++bl) {
        // Bones that a blend doesn't describe keep zeroed records, and entries beyond the model's
        // bone count are ignored.
        for (std::size_t bone = 0; bone < boneCount && bone < s.blends[bl].size(); ++bone) {
            // Records run blend by blend: with 3 bones, bone 2 of blend 1 is record 1 * 3 + 2 = 5.
            const std::size_t record = table + (bl * boneCount + bone) * kAnimBoneSize;
            for (int c = 0; c < kAnimChannels; ++c) {
                const StudioChannelSpec& channel = s.blends[bl][bone][std::size_t(c)];
                // An empty channel keeps offset 0 and takes no space. No real offset can be 0,
                // because the values start after the whole table.
                if (channel.empty()) continue;
                const std::size_t data = f.b.size();
                // The offset has 16 bits, so a channel's values must begin close enough to their
                // bone's record. It names the first run only; the later runs of the channel follow
                // without a gap, so nothing else may be taken in between.
                f.I16(record + 2 * std::size_t(c), static_cast<std::int32_t>(data - record));
                for (const StudioRunSpec& run : channel) {
                    // A run is one byte for the number of stored values, one byte for its total,
                    // then two bytes per value: 3 values take 8 bytes. Both counts are single
                    // bytes and so must stay within 255.
                    const std::size_t at = f.Take(2 + 2 * run.values.size());
                    f.b[at] = static_cast<std::uint8_t>(run.values.size());
                    f.b[at + 1] = static_cast<std::uint8_t>(run.total);
                    for (std::size_t v = 0; v < run.values.size(); ++v) f.I16(at + 2 + 2 * v, run.values[v]);
                }
            }
        }
    }
    return static_cast<std::int32_t>(table);
}

// Appends the texture records, then each texture's pixels and palette, then the skin table, and
// enters the counts and offsets in the header. It serves the model itself as well as the separate
// texture file, so it relies only on Header having run.
void WriteTextures(Layout& f, const StudioModelSpec& m)
{
    f.I32(kHeaderTextureCount, static_cast<std::int32_t>(m.textures.size()));
    const std::size_t records = f.Take(m.textures.size() * kTextureSize);
    f.I32(kHeaderTextureOffset, static_cast<std::int32_t>(records));
    // The end of the records, which is where the first pixels go.
    f.I32(kHeaderTextureDataOffset, static_cast<std::int32_t>(f.b.size()));
    for (std::size_t i = 0; i < m.textures.size(); ++i) {
        const StudioTextureSpec& t = m.textures[i];
        const std::size_t r = records + i * kTextureSize;
        f.Text(r + kTextureName, t.name, 64);
        f.I32(r + kTextureFlags, t.flags);
        f.I32(r + kTextureWidth, t.width);
        f.I32(r + kTextureHeight, t.height);
        // A texture without pixels keeps its name, flags and size, and its data offset stays 0.
        if (t.pixels.empty()) continue;
        // The palette follows the pixels directly: 16 pixel bytes put it at data + 16. A short
        // palette is padded with zeros, a long one is cut.
        const std::size_t data = f.Take(t.pixels.size() + kPaletteSize);
        std::memcpy(&f.b[data], t.pixels.data(), t.pixels.size());
        std::memcpy(&f.b[data + t.pixels.size()], t.palette.data(),
                    std::min<std::size_t>(t.palette.size(), kPaletteSize));
        f.I32(r + kTextureData, static_cast<std::int32_t>(data));
    }
    // The first family sets the row length for all of them. A shorter family is padded with 0 and
    // a longer one is cut; with 3 references, reference 2 of family 1 is entry 1 * 3 + 2 = 5.
    const std::size_t refs = m.skins.empty() ? 0 : m.skins[0].size();
    f.I32(kHeaderSkinRefCount, static_cast<std::int32_t>(refs));
    f.I32(kHeaderSkinFamilyCount, static_cast<std::int32_t>(m.skins.size()));
    const std::size_t skins = f.Take(refs * m.skins.size() * kSkinEntrySize);
    f.I32(kHeaderSkinOffset, static_cast<std::int32_t>(skins));
    for (std::size_t fam = 0; fam < m.skins.size(); ++fam)
        for (std::size_t r = 0; r < refs && r < m.skins[fam].size(); ++r)
            f.I16(skins + (fam * refs + r) * kSkinEntrySize, m.skins[fam][r]);
}

// Fills a record the caller has already taken and appends its data behind it: mesh records,
// vertices, normals, then the commands of each mesh.
void WriteSubModel(Layout& f, std::size_t record, const StudioSubModelSpec& sm)
{
    f.Text(record + kModelName, sm.name, 64);
    f.I32(record + kModelMeshCount, static_cast<std::int32_t>(sm.meshes.size()));
    const std::size_t meshes = f.Take(sm.meshes.size() * kMeshSize);
    f.I32(record + kModelMeshOffset, static_cast<std::int32_t>(meshes));
    // Lays out one byte of bone index per vector, then the vectors themselves, and enters the
    // count and both offsets in the record. A vector with no bone in the list goes to bone 0.
    const auto vectors = [&](const std::vector<std::array<float, 3>>& list, const std::vector<std::uint8_t>& bones,
                             int countAt, int bonesAt, int listAt) {
        f.I32(record + std::size_t(countAt), static_cast<std::int32_t>(list.size()));
        const std::size_t b = f.Take(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) f.b[b + i] = i < bones.size() ? bones[i] : 0;
        const std::size_t v = f.Take(list.size() * kVectorSize);
        for (std::size_t i = 0; i < list.size(); ++i) f.Vec(v + i * kVectorSize, list[i]);
        f.I32(record + std::size_t(bonesAt), static_cast<std::int32_t>(b));
        f.I32(record + std::size_t(listAt), static_cast<std::int32_t>(v));
    };
    vectors(sm.vertices, sm.vertexBones, kModelVertexCount, kModelVertexBoneOffset, kModelVertexOffset);
    vectors(sm.normals, sm.normalBones, kModelNormalCount, kModelNormalBoneOffset, kModelNormalOffset);
    for (std::size_t k = 0; k < sm.meshes.size(); ++k) {
        const StudioMeshSpec& mesh = sm.meshes[k];
        const std::size_t mr = meshes + k * kMeshSize;
        // Two bytes more than the commands need: they stay 0 and form the zero count that ends the
        // list.
        const std::size_t commands = f.Take(2 * mesh.commands.size() + 2);
        for (std::size_t i = 0; i < mesh.commands.size(); ++i) f.I16(commands + 2 * i, mesh.commands[i]);
        int triangles = 0;
        // Each run is a signed count followed by four numbers per vertex, and n vertices make n -
        // 2 triangles whatever the sign. The commands of StudioTriangle start with 3, so they add
        // 1 triangle and i moves on by 1 + 4 * 3 = 13, the end of the list.
        for (std::size_t i = 0; i < mesh.commands.size();) {
            const int n = std::abs(mesh.commands[i]);
            triangles += n > 2 ? n - 2 : 0;
            i += 1 + 4 * std::size_t(n);
        }
        f.I32(mr + kMeshTriangleCount, triangles);
        f.I32(mr + kMeshCommandOffset, static_cast<std::int32_t>(commands));
        f.I32(mr + kMeshSkinRef, mesh.skinRef);
        f.I32(mr + kMeshNormalCount, static_cast<std::int32_t>(sm.normals.size()));
    }
}

} // namespace

// Each section enters its count, takes its whole table, enters the offset and then fills the
// records, so anything appended meanwhile lands behind the table. The offsets of the sequence and
// group tables are kept, because animation offsets are entered near the end.
Bytes WriteStudioModel(const StudioModelSpec& m)
{
    Layout f;
    Header(f, kIdent, m.name);
    f.Vec(kHeaderEyePosition, m.eye);

    f.I32(kHeaderBoneCount, static_cast<std::int32_t>(m.bones.size()));
    const std::size_t bones = f.Take(m.bones.size() * kBoneSize);
    f.I32(kHeaderBoneOffset, static_cast<std::int32_t>(bones));
    for (std::size_t i = 0; i < m.bones.size(); ++i) {
        const StudioBoneSpec& b = m.bones[i];
        const std::size_t r = bones + i * kBoneSize;
        f.Text(r + kBoneName, b.name, 32);
        f.I32(r + kBoneParent, b.parent);
        // Controllers, values and scales are three separate arrays of six, so channel c sits 4 * c
        // bytes into each.
        for (int c = 0; c < 6; ++c) {
            f.I32(r + kBoneController + 4 * std::size_t(c), b.controller[std::size_t(c)]);
            f.F32(r + kBoneValue + 4 * std::size_t(c), b.value[std::size_t(c)]);
            f.F32(r + kBoneScale + 4 * std::size_t(c), b.scale[std::size_t(c)]);
        }
    }

    f.I32(kHeaderControllerCount, static_cast<std::int32_t>(m.controllers.size()));
    const std::size_t controllers = f.Take(m.controllers.size() * kControllerSize);
    f.I32(kHeaderControllerOffset, static_cast<std::int32_t>(controllers));
    for (std::size_t i = 0; i < m.controllers.size(); ++i) {
        const StudioControllerSpec& c = m.controllers[i];
        const std::size_t r = controllers + i * kControllerSize;
        f.I32(r + kControllerBone, c.bone);
        f.I32(r + kControllerType, c.type);
        f.F32(r + kControllerStart, c.start);
        f.F32(r + kControllerEnd, c.end);
        f.I32(r + kControllerRest, c.rest);
        f.I32(r + kControllerIndex, c.index);
    }

    f.I32(kHeaderSequenceCount, static_cast<std::int32_t>(m.sequences.size()));
    const std::size_t sequences = f.Take(m.sequences.size() * kSequenceSize);
    f.I32(kHeaderSequenceOffset, static_cast<std::int32_t>(sequences));
    for (std::size_t i = 0; i < m.sequences.size(); ++i) {
        const StudioSequenceSpec& s = m.sequences[i];
        const std::size_t r = sequences + i * kSequenceSize;
        f.Text(r + kSequenceName, s.name, 32);
        f.F32(r + kSequenceFps, s.fps);
        f.I32(r + kSequenceFlags, s.flags);
        f.I32(r + kSequenceActivity, s.activity);
        f.I32(r + kSequenceActivityWeight, s.activityWeight);
        f.I32(r + kSequenceFrameCount, s.frames);
        f.I32(r + kSequenceMotionType, s.motionType);
        f.I32(r + kSequenceMotionBone, s.motionBone);
        f.Vec(r + kSequenceMovement, s.movement);
        f.Vec(r + kSequenceBoxMin, s.boxMin);
        f.Vec(r + kSequenceBoxMax, s.boxMax);
        // Must agree with WriteAnimation, which lays out one table when there are no blends.
        f.I32(r + kSequenceBlendCount, static_cast<std::int32_t>(s.blends.empty() ? 1 : s.blends.size()));
        for (std::size_t k = 0; k < 2; ++k) {
            f.I32(r + kSequenceBlendType + 4 * k, s.blendType[k]);
            f.F32(r + kSequenceBlendStart + 4 * k, s.blendStart[k]);
            f.F32(r + kSequenceBlendEnd + 4 * k, s.blendEnd[k]);
        }
        f.I32(r + kSequenceGroup, s.group);
        f.I32(r + kSequenceEntryNode, s.entryNode);
        f.I32(r + kSequenceExitNode, s.exitNode);
        f.I32(r + kSequenceNodeFlags, s.nodeFlags);
        f.I32(r + kSequenceEventCount, static_cast<std::int32_t>(s.events.size()));
        const std::size_t events = f.Take(s.events.size() * kEventSize);
        f.I32(r + kSequenceEventOffset, static_cast<std::int32_t>(events));
        for (std::size_t e = 0; e < s.events.size(); ++e) {
            const std::size_t er = events + e * kEventSize;
            f.I32(er + kEventFrame, s.events[e].frame);
            f.I32(er + kEventEvent, s.events[e].event);
            f.I32(er + kEventType, s.events[e].type);
            f.Text(er + kEventOptions, s.events[e].options, 64);
        }
    }

    f.I32(kHeaderGroupCount, m.groupCount);
    // Needs a group count of at least 1, as the data offset of group 0 is written into this table
    // further down.
    const std::size_t groups = f.Take(std::size_t(m.groupCount) * kGroupSize);
    f.I32(kHeaderGroupOffset, static_cast<std::int32_t>(groups));
    for (int g = 0; g < m.groupCount; ++g) {
        f.Text(groups + std::size_t(g) * kGroupSize + kGroupLabel, g == 0 ? "default" : "group", 32);
        char name[64];
        // Group 1 of a model called "bird" gets "bird01.mdl". Group 0 lives in the model and has
        // an empty name.
        std::snprintf(name, sizeof name, "%s%02d.mdl", m.name.c_str(), g);
        f.Text(groups + std::size_t(g) * kGroupSize + kGroupName, g == 0 ? "" : name, 64);
    }

    WriteTextures(f, m);

    f.I32(kHeaderBodyPartCount, static_cast<std::int32_t>(m.bodyParts.size()));
    const std::size_t parts = f.Take(m.bodyParts.size() * kBodyPartSize);
    f.I32(kHeaderBodyPartOffset, static_cast<std::int32_t>(parts));
    for (std::size_t i = 0; i < m.bodyParts.size(); ++i) {
        const StudioBodyPartSpec& p = m.bodyParts[i];
        const std::size_t r = parts + i * kBodyPartSize;
        f.Text(r + kBodyPartName, p.name, 64);
        f.I32(r + kBodyPartModelCount, static_cast<std::int32_t>(p.models.size()));
        f.I32(r + kBodyPartBase, p.base);
        const std::size_t models = f.Take(p.models.size() * kModelSize);
        f.I32(r + kBodyPartModelOffset, static_cast<std::int32_t>(models));
        for (std::size_t k = 0; k < p.models.size(); ++k) WriteSubModel(f, models + k * kModelSize, p.models[k]);
    }

    f.I32(kHeaderTransitionCount, m.transitionNodes);
    const std::size_t transitions = f.Take(m.transitions.size());
    // With no transitions the offset is the end of the buffer, where there is no byte to take the
    // address of.
    if (!m.transitions.empty()) std::memcpy(&f.b[transitions], m.transitions.data(), m.transitions.size());
    f.I32(kHeaderTransitionOffset, static_cast<std::int32_t>(transitions));

    // Group 0's data: the animation of the sequences kept in the model itself.
    f.I32(groups + kGroupData, static_cast<std::int32_t>(f.b.size()));
    for (std::size_t i = 0; i < m.sequences.size(); ++i) {
        if (m.sequences[i].group != 0) continue;
        const std::int32_t anim = WriteAnimation(f, m.sequences[i], m.bones.size());
        // The record was taken long before, but its offset still holds although the buffer has
        // grown.
        f.I32(sequences + i * kSequenceSize + kSequenceAnimOffset, anim);
    }
    // Sequences of the other groups: their offsets in the group file, laid out by the
    // same walk that writes it.
    for (int g = 1; g < m.groupCount; ++g) {
        // Built only to learn the offsets and then dropped. Header, sequence order and bone count
        // must stay the same as in WriteStudioGroupFile, or the model would point to the wrong
        // places in the group file.
        Layout groupFile;
        Header(groupFile, kSequenceIdent, m.name);
        for (std::size_t i = 0; i < m.sequences.size(); ++i) {
            if (m.sequences[i].group != g) continue;
            const std::int32_t anim = WriteAnimation(groupFile, m.sequences[i], m.bones.size());
            f.I32(sequences + i * kSequenceSize + kSequenceAnimOffset, anim);
        }
    }
    // Comes last, when nothing more will be taken.
    f.I32(kHeaderLength, static_cast<std::int32_t>(f.b.size()));
    return f.b;
}

Bytes WriteStudioGroupFile(const StudioModelSpec& m, int group)
{
    // The sequence records of the model name the offsets in this file: the layout is
    // the same walk as the model's, so the offsets agree.
    Layout f;
    Header(f, kSequenceIdent, m.name);
    for (const StudioSequenceSpec& s : m.sequences) {
        // The returned offset is not needed here, since the sequence records holding it are in the
        // model.
        if (s.group == group) WriteAnimation(f, s, m.bones.size());
    }
    f.I32(kHeaderLength, static_cast<std::int32_t>(f.b.size()));
    return f.b;
}

// Only the name and the texture and skin fields are filled; the other counts, such as bones and
// sequences, stay 0.
Bytes WriteStudioTextureFile(const StudioModelSpec& m)
{
    Layout f;
    Header(f, kIdent, m.name);
    WriteTextures(f, m);
    f.I32(kHeaderLength, static_cast<std::int32_t>(f.b.size()));
    return f.b;
}

// One right triangle in the z = 0 plane with its normal along +z, all of it on bone 0.
StudioSubModelSpec StudioTriangle(const char* name)
{
    StudioSubModelSpec m;
    m.name = name;
    m.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
    m.vertexBones = {0, 0, 0};
    m.normals = {{{0, 0, 1}}};
    m.normalBones = {0};
    // A run of 3, then vertex, normal and two texture coordinates for each corner: vertex 1 uses
    // normal 0 at (2, 0), vertex 2 uses normal 0 at (0, 2).
    m.meshes = {StudioMeshSpec{0, {3, 0, 0, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2}}};
    return m;
}

} // namespace sampledata
