// The binary mesh export: materials registering their textures, then plain meshes.
#include <cstdint>
#include <memory>
#include <string>

#include "app/YStream.h"
#include "radedoziraze/KWException.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"
#include "world/WorldFiles.h"
#include "world/ZMeshObject.h"

namespace {

// Builds a node tree from a binary stream: a root node, one graphic object below it, and a mesh
// under that for each mesh record. Materials come first and only add textures to the view. Each
// count is checked against the bytes left before anything is sized by it, and a bad record makes
// the whole parse return null, though textures added by then stay with the view. ReadMeshExport
// runs this on the shared stream, so that stream must not be in use elsewhere meanwhile.
constexpr int kByteIndexLimit = 254; // above it indices take 16 bits

LONG Remaining(const CYStream& s) { return s.Length() - s.Position(); }

// A count that is not negative and whose records fit in the remaining bytes.
bool CountFits(const CYStream& s, SHORT count, LONG bytesEach)
{
    // The product is taken in 64 bits so it cannot overflow. 100 vertices of 6 bytes need 600
    // bytes left.
    return !s.IsOverrun() && count >= 0 && static_cast<int64_t>(count) * bytesEach <= Remaining(s);
}

int ReadIndex(CYStream& s, bool wide)
{
    return wide ? static_cast<int>(s.ReadShort()) : static_cast<int>(s.ReadByte());
}

bool ReadMaterial(CYStream& s, CRenderView& rv)
{
    const std::string name = s.ReadString();
    // Separate declarations fix the order of the reads; inside one colour expression it would be
    // unspecified. The first byte ends up lowest: 1, 2, 3 give 3 * 65536 + 2 * 256 + 1 = 197121.
    const DWORD c1 = s.ReadByte(), c2 = s.ReadByte(), c3 = s.ReadByte();
    const std::string texture = s.ReadString();
    // Checked before the add, so a record cut short registers no texture.
    if (s.IsOverrun()) return false;
    // The slot is not kept: nothing draws an exported mesh's materials.
    rv.AddTextureAuto(name.c_str(), texture.empty() ? nullptr : texture.c_str(), c3 * 65536 + c2 * 256 + c1, 0);
    return true;
}

// One mesh record; the reason it breaks the file, or null.
const char* ReadMesh(CYStream& s, CYMesh& mesh)
{
    const SHORT v = static_cast<SHORT>(s.ReadShort());
    if (!CountFits(s, v, 6)) return "vertex count past the data";
    mesh.SetVertexCount(v);
    for (int i = 0; i < v; ++i) {
        // Coordinates are fixed-point in steps of 1/32: a stored 48 is 1.5.
        const float x = static_cast<SHORT>(s.ReadShort()) / 32.0f;
        const float y = static_cast<SHORT>(s.ReadShort()) / 32.0f;
        const float z = static_cast<SHORT>(s.ReadShort()) / 32.0f;
        mesh.SetVertex(i, {x, y, z});
    }
    const SHORT f = static_cast<SHORT>(s.ReadShort());
    // The index width follows from the vertex count: 254 vertices still use bytes, 255 use 16
    // bits.
    const bool wideFaces = v > kByteIndexLimit;
    // Three indices plus one material byte: 7 bytes a face when wide, otherwise 4.
    if (!CountFits(s, f, (wideFaces ? 6 : 3) + 1)) return "face count past the data";
    mesh.SetFaceCount(f);
    for (int i = 0; i < f; ++i) {
        const int a = ReadIndex(s, wideFaces), b = ReadIndex(s, wideFaces), c = ReadIndex(s, wideFaces);
        const int material = s.ReadByte();
        // With no vertices, any face is refused here.
        if (a >= v || b >= v || c >= v) return "face index past the vertices";
        mesh.SetFace(i, a, b, c, material);
    }
    const SHORT t = static_cast<SHORT>(s.ReadShort());
    if (!CountFits(s, t, 4)) return "texture-vertex count past the data";
    mesh.SetTexVertexCount(t);
    for (int i = 0; i < t; ++i) {
        // Texture coordinates count in 1/1024: a stored 512 is 0.5.
        const float u = static_cast<SHORT>(s.ReadShort()) / 1024.0f;
        const float w = static_cast<SHORT>(s.ReadShort()) / 1024.0f;
        mesh.SetTexVertex(i, u, w);
    }
    s.ReadShort(); // not used
    // Chosen by the texture-vertex count, so a mesh can have wide faces and byte-sized texture
    // faces, or the reverse.
    const bool wideUv = t > kByteIndexLimit;
    // There is no count of its own: one texture face is stored per face.
    if (!CountFits(s, f, wideUv ? 6 : 3)) return "texture faces past the data";
    for (int i = 0; i < f; ++i) {
        // Read even when t is 0, so that the stream still reaches the next mesh.
        const int a = ReadIndex(s, wideUv), b = ReadIndex(s, wideUv), c = ReadIndex(s, wideUv);
        // A mesh without texture vertices keeps its texture faces empty.
        if (t == 0) continue;
        if (a >= t || b >= t || c >= t) return "texture-face index past the texture vertices";
        mesh.SetTexFace(i, a, b, c);
    }
    return s.IsOverrun() ? "the data ends inside a mesh" : nullptr;
}

} // namespace

CYNode* ParseMeshExport(CYStream& s, const char* path, CRenderView& rv)
{
    const char* name = path ? path : "";
    // This short and the three after the counts are read only to step over them.
    s.ReadShort();
    const SHORT materials = static_cast<SHORT>(s.ReadShort());
    const SHORT meshes = static_cast<SHORT>(s.ReadShort());
    s.ReadShort();
    s.ReadShort();
    s.ReadShort();
    // A material takes at least five bytes, a mesh at least nine.
    if (!CountFits(s, materials, 5) || !CountFits(s, meshes, 9)) {
        KWWarning("%s: mesh export header with %d materials and %d meshes refused", name, static_cast<int>(materials),
                  static_cast<int>(meshes));
        return nullptr;
    }
    // Held by unique_ptr so the early returns below free the node; on success the caller takes
    // ownership.
    auto node = std::make_unique<CYNode>(name);
    auto* graphic = new CYASEGraphicObject(name);
    node->AddChild(graphic);
    for (int i = 0; i < materials; ++i)
        if (!ReadMaterial(s, rv)) {
            KWWarning("%s: the data ends inside material %d", name, i);
            return nullptr;
        }
    for (int i = 0; i < meshes; ++i) {
        // A name cut short is not tested here: the first count check in ReadMesh reports it.
        auto mesh = std::make_unique<CYMesh>(s.ReadString());
        if (const char* fault = ReadMesh(s, *mesh)) {
            KWWarning("%s: mesh %d: %s", name, i, fault);
            return nullptr;
        }
        // Released to the graphic object only once the whole record has been read.
        graphic->AddChild(mesh.release());
    }
    return node.release();
}

CYNode* ReadMeshExport(const char* path, CRenderView& rv)
{
    if (!g_sharedStream.Open(path, false)) return nullptr;
    CYNode* node = ParseMeshExport(g_sharedStream, path, rv);
    // Reached whether the parse gave a node or null, so the shared stream is free for the next
    // file.
    g_sharedStream.Close();
    return node;
}
