/*
 * Reads chunked model files from a stream into scene nodes. After the magic bytes, ReadBoneChunks
 * takes one tag at a time and hands the payload to the matching BoneReader method; these share the
 * stream, the model and the file's texture list. Order in the file matters: rest poses, boxes and
 * meshes are checked against the bones and textures that earlier chunks supplied. The first chunk
 * that fails ends the read. The second format, read by LoadObjectModelFile, has its tags checked
 * and yields a bare node.
 */
#include "world/BoneFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/Maths.h"
#include "app/YStream.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

// What one bone file's chunks share while it is read.
struct BoneReader {
    CYStream& s;
    CRenderView& rv;
    CYModelNode& model;
    std::vector<LONG> textures; // the file's texture list: render-context slots
    // Kept apart from the bone count because a skeleton of zero bones is accepted too, and still
    // rules out a second one.
    bool haveSkeleton = false;

    // Counts from the file are held against this before memory is reserved for them, so a corrupt
    // count cannot ask for more than the file could fill.
    LONG Remaining() const { return s.Length() - s.Position(); }
    // A bone a vertex or normal may name: inside the skeleton and the bone slots.
    bool BoneInRange(int bone) const { return bone >= 0 && bone < model.boneCount && bone < kBoneSlotCount; }

    bool Skeleton();
    bool RestPose();
    bool TextureList();
    bool Mesh();
    bool BoneBoxes();
    bool SkipSixFloats();
};

// Reads and checks the whole bone list in locals and touches the model only afterwards, so a bad
// list leaves no half-built tree behind.
bool BoneReader::Skeleton()
{
    const int count = s.ReadChar();
    // A second skeleton would leave the meshes read so far bound to bones that are
    // gone.
    if (count < 0 || haveSkeleton || s.IsOverrun()) return false;
    // Owns the nodes until they are hung in the tree; an early return frees them.
    std::vector<std::unique_ptr<CYNode>> nodes;
    std::vector<int> parents;
    for (int i = 0; i < count; ++i) {
        const int parent = s.ReadChar();
        const char* boneName = s.ReadString();
        // A parent of -1 marks a root. Other parents must be indices in this list, and a bone
        // cannot be its own parent.
        if (s.IsOverrun() || parent < -1 || parent >= count || parent == i) return false;
        auto node = std::make_unique<CYNode>(boneName);
        node->boneIndex = i;
        nodes.push_back(std::move(node));
        parents.push_back(parent);
    }
    // Parents may come later in the list, but every chain must reach a root.
    for (int i = 0; i < count; ++i) {
        int at = i;
        for (int steps = 0; at != -1; ++steps) {
            // A chain without a loop meets each bone at most once, so it reaches -1 within count
            // steps. With parents {1, 0} the walk goes 0, 1, 0, 1 and is refused when steps
            // reaches 3, above the count of 2.
            if (steps > count) return false;
            at = parents[static_cast<size_t>(at)];
        }
    }
    model.bones.assign(static_cast<size_t>(count), nullptr);
    // The index table is complete before any node is attached, because a parent may stand later in
    // the list than its child.
    for (int i = 0; i < count; ++i) model.bones[static_cast<size_t>(i)] = nodes[static_cast<size_t>(i)].get();
    for (int i = 0; i < count; ++i) {
        const int parent = parents[static_cast<size_t>(i)];
        CYGraphicObject* holder =
            parent == -1 ? static_cast<CYGraphicObject*>(&model) : model.bones[static_cast<size_t>(parent)];
        // release() ends the ownership held here: the node now belongs to the tree, and
        // model.bones keeps a plain pointer to it.
        holder->AddChild(nodes[static_cast<size_t>(i)].release());
    }
    model.boneCount = count;
    haveSkeleton = true;
    return true;
}

// Record i belongs to bone i. There may be fewer records than bones, and the remaining bones then
// keep the transform they have; more records than bones is an error.
bool BoneReader::RestPose()
{
    const int count = s.ReadChar();
    if (count < 0 || count > model.boneCount || s.IsOverrun()) return false;
    for (int i = 0; i < count; ++i) {
        NodeTransform t;
        t.position.x = s.ReadFloat();
        t.position.y = s.ReadFloat();
        t.position.z = s.ReadFloat();
        const float rx = s.ReadFloat();
        const float ry = s.ReadFloat();
        const float rz = s.ReadFloat();
        // Checked before the transform is applied, so a record cut short does not reach its bone.
        if (s.IsOverrun()) return false;
        RotationXYZToQuaternion(rx, ry, rz, t.rotation);
        model.bones[static_cast<size_t>(i)]->SetTransform(t);
    }
    return true;
}

// Turns the file's texture names into render-context slots, in file order, so that a mesh can name
// a texture by its place in the list. A texture the render view already has is reused rather than
// added again.
bool BoneReader::TextureList()
{
    const LONG count = s.ReadInt();
    // Every name takes at least its terminator.
    if (count < 0 || count > kMaxBoneFileTextures || count > Remaining() || s.IsOverrun()) return false;
    // The prefix is read and changed under the lock the icon maker shares, and put
    // back however the list ends.
    struct Hold {
        Hold() { TextureLoadLock().Enter(); }
        ~Hold() { TextureLoadLock().Leave(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold;
    const std::string prefix = std::string(GetGameContext()->texturePrefix) + "Texture\\";
    // Declared after hold and so destroyed before it: the prefix is back in place before the lock
    // is released.
    TexturePrefixScope scope(prefix.c_str());
    // A later texture list replaces the earlier one, and meshes that follow index the new list.
    // Meshes already built hold slots and are not affected.
    textures.clear();
    textures.reserve(static_cast<size_t>(count));
    for (LONG i = 0; i < count; ++i) {
        const std::string textureName = s.ReadString();
        if (s.IsOverrun()) return false;
        int slot = rv.FindTexture(textureName.c_str());
        if (slot < 0) slot = rv.AddTextureAuto(textureName.c_str(), textureName.c_str(), 0, 0);
        textures.push_back(slot);
    }
    return true;
}

// Reads one mesh into local arrays, checking every index on the way, and creates the node once all
// of it has passed. A failed mesh therefore adds nothing to the model.
bool BoneReader::Mesh()
{
    const std::string meshName = s.ReadString();
    const int texture = s.ReadChar();
    // This is a place in the file's own list, not a slot. With no texture list read yet, every
    // index fails here.
    if (s.IsOverrun() || texture < 0 || static_cast<size_t>(texture) >= textures.size()) return false;

    const int vertexCount = static_cast<SHORT>(s.ReadShort());
    // A vertex takes 13 bytes: one for the bone and three floats of four. A count of 100 thus
    // needs 1300 bytes still in the file. The cast makes the count signed, so 0xFFFF becomes -1
    // and is refused.
    if (vertexCount < 0 || static_cast<long long>(vertexCount) * 13 > Remaining()) return false;
    std::vector<SMDVertex> vertices(static_cast<size_t>(vertexCount));
    for (SMDVertex& v : vertices) {
        v.bone = s.ReadChar();
        // The order of evaluation inside braces is fixed left to right, which keeps x, y and z in
        // file order. Arguments of an ordinary function call would not give that guarantee.
        v.position = {s.ReadFloat(), s.ReadFloat(), s.ReadFloat()};
        if (!BoneInRange(v.bone)) return false;
    }
    const int normalCount = static_cast<SHORT>(s.ReadShort());
    if (s.IsOverrun() || normalCount < 0 || static_cast<long long>(normalCount) * 13 > Remaining()) return false;
    std::vector<SMDNormal> normals(static_cast<size_t>(normalCount));
    for (SMDNormal& n : normals) {
        n.bone = s.ReadChar();
        n.direction = {s.ReadFloat(), s.ReadFloat(), s.ReadFloat()};
        if (!BoneInRange(n.bone)) return false;
    }
    const int triangleCount = static_cast<SHORT>(s.ReadShort());
    // A triangle takes 36 bytes: three corners, each with two shorts and two floats, 12 bytes
    // together.
    if (s.IsOverrun() || triangleCount < 0 || static_cast<long long>(triangleCount) * 36 > Remaining()) return false;
    std::vector<FLTriangleVertex> elements(static_cast<size_t>(triangleCount));
    for (FLTriangleVertex& tri : elements) {
        for (FLTriangleVertex::Corner& c : tri.corner) {
            c.vertex = static_cast<SHORT>(s.ReadShort());
            c.colour = static_cast<SHORT>(s.ReadShort());
            c.s = s.ReadFloat();
            c.t = 1.0f - s.ReadFloat(); // the file's v runs the other way
            // The colour field is used as an index into the normals, hence the check against
            // normalCount.
            if (c.vertex < 0 || c.vertex >= vertexCount || c.colour < 0 || c.colour >= normalCount) return false;
        }
    }
    if (s.IsOverrun()) return false;

    auto* mesh = new CYSMDMesh(meshName.c_str());
    mesh->texture = textures[static_cast<size_t>(texture)];
    *mesh->vertices = std::move(vertices);
    *mesh->normals = std::move(normals);
    *mesh->elements = std::move(elements);
    model.AddChild(mesh);
    return true;
}

// Sets the bounds of the bones named in the chunk; bones left out keep theirs, and if a bone is
// named twice the later box stands.
bool BoneReader::BoneBoxes()
{
    const int count = s.ReadChar();
    if (count < 0 || s.IsOverrun()) return false;
    for (int i = 0; i < count; ++i) {
        // Two bytes are read but the low one alone counts, taken as signed: 0x0105 means bone 5,
        // while 0x0080 becomes -128 and is refused below.
        const int bone = static_cast<signed char>(s.ReadShort() & 0xFF);
        Vec3 lo{s.ReadFloat(), s.ReadFloat(), s.ReadFloat()};
        Vec3 hi{s.ReadFloat(), s.ReadFloat(), s.ReadFloat()};
        if (s.IsOverrun() || bone < 0 || bone >= model.boneCount) return false;
        CYNode* node = model.bones[static_cast<size_t>(bone)];
        node->boundsMin = lo;
        node->boundsMax = hi;
    }
    return true;
}

// The values are dropped, but they must be read so that the stream stands at the next tag.
bool BoneReader::SkipSixFloats()
{
    for (int i = 0; i < 6; ++i) s.ReadFloat();
    return !s.IsOverrun();
}

} // namespace

// Expects the stream to stand just past the magic. On failure, whatever earlier chunks added stays
// in the model.
bool ReadBoneChunks(CYStream& stream, CRenderView& rv, CYModelNode& model)
{
    BoneReader reader{stream, rv, model, {}, false};
    for (;;) {
        if (stream.NextToken() == kTokenEnd) break;
        // A tag cut short (its payload past the end) is a file cut short.
        if (stream.IsOverrun()) return false;
        const int type = stream.ReadChar();
        if (stream.IsOverrun()) return false;
        bool ok = false;
        switch (type) {
        case kBoneChunkSkeleton: ok = reader.Skeleton(); break;
        case kBoneChunkRestPose: ok = reader.RestPose(); break;
        case kBoneChunkTextures: ok = reader.TextureList(); break;
        case kBoneChunkMesh: ok = reader.Mesh(); break;
        case kBoneChunkBoxes: ok = reader.BoneBoxes(); break;
        case kBoneChunkSixFloats: ok = reader.SkipSixFloats(); break;
        case kBoneChunkEmpty: ok = true; break;
        // The chunks carry no length, so an unknown one cannot be stepped over and the read has to
        // stop.
        default: ok = false; break;
        }
        if (!ok) return false;
    }
    return true;
}

// model stays null when the file does not open or its magic is wrong. When a chunk fails, the
// result is false but model holds the partly filled node, so callers must look at both.
bool LoadBoneModel(const char* name, CRenderView& rv, CYModelNode*& model)
{
    model = nullptr;
    const char* boneName = name != nullptr ? name : "";
    const std::string path = std::string(GetGameContext()->texturePrefix) + boneName + ".bone";
    CYStream& s = g_sharedStream;
    if (!s.Open(path.c_str(), false)) {
        ShowErrorBox("There is no Bone file : %s", boneName);
        return false;
    }
    char magic[12];
    s.ReadBytes(magic, 12);
    if (s.IsOverrun() || std::memcmp(magic, kBoneFileMagic, 12) != 0) {
        // The stream is shared, so it is closed on each way out, here before the message box is
        // shown.
        s.Close();
        ShowErrorBox("Invalid SMD File");
        return false;
    }
    model = new CYModelNode(path.c_str());
    const bool ok = ReadBoneChunks(s, rv, *model);
    s.Close();
    if (!ok) ShowErrorBox("File Error SMD!!");
    return ok;
}

// Returns a new node named after the path, or null on failure. A path that is null or does not
// open fails without a message; a bad magic or tag shows one.
CYGraphicObject* LoadObjectModelFile(const char* path, int)
{
    CYStream& s = g_sharedStream;
    if (path == nullptr || !s.Open(path, false)) return nullptr;
    char magic[13];
    s.ReadBytes(magic, 13);
    if (s.IsOverrun() || std::memcmp(magic, kObjectModelMagic, 13) != 0) {
        s.Close();
        ShowErrorBox("Invalid SMD File");
        return nullptr;
    }
    bool ok = true;
    while (s.NextToken() != kTokenEnd) {
        const int type = s.ReadChar();
        if (s.IsOverrun() || type != kObjectModelChunk) {
            ok = false;
            break;
        }
    }
    s.Close();
    if (!ok) {
        ShowErrorBox("File Error!!");
        return nullptr;
    }
    return new CYNode(path);
}
