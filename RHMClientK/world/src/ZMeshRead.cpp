// Reading Z-mesh files (binary and export layouts, see ZMeshLayout.h) into a model
// cache slot. Every count is checked against the bytes that remain before anything
// is allocated, and every index against its list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ErrorBox.h"
#include "platform/PathResolver.h"
#include "radedoziraze/KWDebug.h"
#include "radedoziraze/KWException.h"
#include "world/Materials.h"
#include "world/ZMeshGeometry.h"
#include "world/ZModel.h"

namespace {

// Far above any model of an installation; a larger file is not read into memory.
constexpr size_t kMaxZMeshFileBytes = 64u << 20;

// A bounded little-endian reader; a read past the end fails and poisons the reader.
class Bytes {
public:
    // The reader keeps a pointer into the caller's buffer and copies nothing, so the buffer must
    // outlive it.
    Bytes(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    // A poisoned reader reports nothing left, so the count checks that divide Left() then refuse
    // any count above zero.
    size_t Left() const { return m_ok ? m_size - m_pos : 0; }
    bool Has(size_t n)
    {
        // m_pos stays at or below m_size, so the subtraction cannot wrap, whereas m_pos + n could
        // for a huge n. One failed check is final, because nothing sets m_ok back to true.
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
        }
        return m_ok;
    }
    void Seek(size_t pos)
    {
        // A position equal to the size is accepted and simply leaves nothing to read. Seeking does
        // not revive a reader that has already failed.
        if (pos > m_size) {
            m_ok = false;
        } else {
            m_pos = pos;
        }
    }
    // A failed read yields 0, so callers can read several fields in a row and test the outcome
    // once afterwards.
    BYTE U8() { return Has(1) ? m_data[m_pos++] : 0; }
    WORD U16()
    {
        if (!Has(2)) {
            return 0;
        }
        const WORD v = static_cast<WORD>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    SHORT S16() { return static_cast<SHORT>(U16()); }
    signed char S8() { return static_cast<signed char>(U8()); }
    void Raw(char* out, size_t n)
    {
        // On failure the output keeps what it held before.
        if (Has(n)) {
            std::memcpy(out, m_data + m_pos, n);
            m_pos += n;
        }
    }
    // A NUL-terminated text; the first capacity - 1 bytes are kept.
    void Text(char* out, size_t capacity)
    {
        // The search stops at the end of the data, so a text without its NUL poisons the reader
        // instead of running past the buffer. The capacity must be at least 1, since one byte goes
        // to the terminator.
        const void* end = m_ok ? std::memchr(m_data + m_pos, 0, m_size - m_pos) : nullptr;
        if (end == nullptr) {
            m_ok = false;
            out[0] = '\0';
            return;
        }
        const size_t length = static_cast<size_t>(static_cast<const BYTE*>(end) - (m_data + m_pos));
        const size_t kept = std::min(length, capacity - 1);
        std::memcpy(out, m_data + m_pos, kept);
        out[kept] = '\0';
        // The position passes the whole text and its NUL even when the copy was cut: "abc" with
        // capacity 2 keeps "a" and still advances 4 bytes.
        m_pos += length + 1;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

void LoadMaterialTexture(ZMaterial& m)
{
    const int slot = FindOrLoadMaterial(m.textureName);
    // The slot is stored as a SHORT, so a number above 32767 would turn negative. Failure and an
    // oversized slot both become -1, which ReloadZModel skips when it releases textures.
    m.textureSlot = static_cast<SHORT>(slot >= 0 && slot < 32768 ? slot : -1);
}

bool ReadVertices(Bytes& in, ZObject& o, float scale)
{
    // A vertex is three 16-bit values, 6 bytes. Testing first means a false count of 65535 in a
    // short file is refused before resize allocates for it.
    if (!in.Has(static_cast<size_t>(o.vertexCount) * 6)) {
        return false;
    }
    o.vertices.resize(o.vertexCount);
    for (Vec3& v : o.vertices) {
        const float x = in.S16(), y = in.S16(), z = in.S16();
        // x and y change sign and z does not, a half turn about z that leaves the winding of the
        // faces as it was. With scale 0.5, raw (100, -50, 20) becomes (-50, 25, 10).
        v = {-x * scale, -y * scale, z * scale};
    }
    return true;
}

bool ReadFaces(Bytes& in, ZObject& o, WORD materialCount, bool keepSmoothing)
{
    // The face layout follows from the vertex count alone. The branches below consume 3, 5 or 8
    // bytes per face including the material byte, and ZFaceBytes must agree with them or the size
    // check would not match the reads.
    const size_t faceBytes = ZFaceBytes(o.vertexCount);
    if (!in.Has(static_cast<size_t>(o.faceCount) * faceBytes)) {
        return false;
    }
    o.faces.resize(o.faceCount);
    for (ZFace& f : o.faces) {
        if (faceBytes == 3) {
            // Four fields of 4 bits, the first index on top: 0x1234 gives a = 1, b = 2, c = 3 and
            // smoothing 4.
            const WORD packed = in.U16();
            f.a = static_cast<WORD>(packed >> 12);
            f.b = static_cast<WORD>((packed >> 8) & 0xF);
            f.c = static_cast<WORD>((packed >> 4) & 0xF);
            f.smoothing = static_cast<BYTE>(packed & 0xF);
        } else if (faceBytes == 5) {
            f.a = in.U8();
            f.b = in.U8();
            f.c = in.U8();
            f.smoothing = in.U8();
        } else {
            f.a = in.U16();
            f.b = in.U16();
            f.c = in.U16();
            f.smoothing = in.U8();
        }
        BYTE material = in.U8();
        // RayHitsZModel indexes its vertex buffer with these values unchecked, so an index out of
        // range has to be refused here.
        if (f.a >= o.vertexCount || f.b >= o.vertexCount || f.c >= o.vertexCount) {
            return false;
        }
        if (material >= materialCount) {
            if (materialCount == 0) {
                return false; // a face needs a material to draw with
            }
            // An index past the list wraps round, so byte 7 with 3 materials selects material 1.
            // Later lookups by f.material rely on it being in range.
            material = static_cast<BYTE>(material % materialCount);
        }
        f.material = material;
        // Normals are indexed like the vertices by default; ReadExportNormals overwrites these
        // when the file carries its own list.
        f.na = f.a, f.nb = f.b, f.nc = f.c;
        if (!keepSmoothing) {
            f.smoothing = 0;
        }
    }
    return true;
}

bool ReadUvs(Bytes& in, ZObject& o, bool exportForm)
{
    // Without texture coordinates the file position does not move, and uvs and uvFaces stay empty.
    if (o.uvCount == 0) {
        return true;
    }
    if (!in.Has(static_cast<size_t>(o.uvCount) * 4)) {
        return false;
    }
    o.uvs.resize(static_cast<size_t>(o.uvCount) * 2);
    for (WORD i = 0; i < o.uvCount; ++i) {
        const LONG u = in.S16(), v = in.S16();
        o.uvs[2 * i] = exportForm ? 2 * u : u;
        // Export coordinates are doubled and v is flipped about 1024 first: u = 100, v = 1000 is
        // stored as 200 and 48. The binary form keeps u and only flips v.
        o.uvs[2 * i + 1] = exportForm ? 2 * (1024 - v) : kZUvUnit - v;
    }
    // The count decides the index width: 255 coordinates use one byte per index, 256 use two.
    // Three indices per face make 3 or 6 bytes.
    const bool wide = o.uvCount >= 256;
    if (!in.Has(static_cast<size_t>(o.faceCount) * (wide ? 6 : 3))) {
        return false;
    }
    o.uvFaces.resize(static_cast<size_t>(o.faceCount) * 3);
    for (WORD& index : o.uvFaces) {
        index = wide ? in.U16() : in.U8();
        if (index >= o.uvCount) {
            return false;
        }
    }
    return true;
}

bool ReadExportNormals(Bytes& in, ZObject& o)
{
    // With no normals the faces keep their vertex indices and the zero smoothing that ReadFaces
    // gave them.
    if (o.normalCount == 0) {
        return true;
    }
    if (!in.Has(static_cast<size_t>(o.normalCount) * 3)) {
        return false;
    }
    o.normals.resize(o.normalCount);
    for (Vec3& n : o.normals) {
        const float x = in.S8(), y = in.S8(), z = in.S8();
        n = {-x * kZNormalScale, y * kZNormalScale, z * kZNormalScale};
    }
    // The index triples for all faces follow the whole normal list, so their size is checked
    // separately once the normals are consumed.
    if (!in.Has(static_cast<size_t>(o.faceCount) * 6)) {
        return false;
    }
    for (ZFace& f : o.faces) {
        f.na = in.U16();
        f.nb = in.U16();
        f.nc = in.U16();
        if (f.na >= o.normalCount || f.nb >= o.normalCount || f.nc >= o.normalCount) {
            return false;
        }
        f.smoothing = 1;
    }
    return true;
}

void FinishObject(ZObject& o) { o.light.assign(o.vertexCount, 0.0f); }

bool ReadBinary(ZModelSlot& slot, Bytes& in)
{
    // The first byte is passed over and the second selects the material layout. ReadZMeshBytes has
    // already required a full header, so these fields are not checked one by one.
    in.U8();
    const bool named = in.U8() == kZVariantNamed;
    slot.headerWord1 = in.U16();
    const WORD materialCount = in.U16();
    const WORD objectCount = in.U16();
    slot.headerWord2 = in.U16();
    slot.headerWord3 = in.U16();
    const size_t materialBytes = named ? kZBinaryNamedMaterialBytes : kZBinaryMaterialBytes;
    if (!in.Has(materialCount * materialBytes)) {
        return false;
    }
    slot.materials.resize(materialCount);
    for (ZMaterial& m : slot.materials) {
        m.red = in.U8();
        m.green = in.U8();
        m.blue = in.U8();
        if (named) {
            in.Raw(m.name, kZBinaryNameBytes);
        }
        in.Raw(m.textureName, kZBinaryNameBytes);
    }
    // The smallest object is 6 bytes: a count beyond the bytes left is not read.
    if (objectCount > in.Left() / 6) {
        return false;
    }
    slot.objects.resize(objectCount);
    for (ZObject& o : slot.objects) {
        o.vertexCount = in.U16();
        o.faceCount = in.U16();
        o.uvCount = in.U16();
        // The order of the calls is the order in the file; each helper starts where the one before
        // it stopped.
        if (!in.Ok() || !ReadVertices(in, o, slot.scale) || !ReadFaces(in, o, materialCount, true) ||
            !ReadUvs(in, o, false)) {
            return false;
        }
        FinishObject(o);
    }
    // The counts are set and textures loaded only after all objects have parsed, so a broken file
    // loads no texture.
    slot.materialCount = materialCount;
    slot.objectCount = objectCount;
    for (ZMaterial& m : slot.materials) {
        LoadMaterialTexture(m);
    }
    ComputeBinaryZNormals(slot);
    return true;
}

bool ReadExport(ZModelSlot& slot, Bytes& in)
{
    // Everything before the material list is skipped. A shorter file poisons the reader, which the
    // Ok() test below catches.
    in.Seek(kZExportMaterialsAt);
    const WORD materialCount = in.U16();
    // The smallest material is 5 bytes.
    if (!in.Ok() || materialCount > in.Left() / 5) {
        return false;
    }
    slot.materials.resize(materialCount);
    for (ZMaterial& m : slot.materials) {
        // Two empty texts with their NULs and three colour bytes make the minimum of 5 used above.
        in.Text(m.name, sizeof m.name);
        m.red = in.U8();
        m.green = in.U8();
        m.blue = in.U8();
        in.Text(m.textureName, sizeof m.textureName);
    }
    const WORD objectCount = in.U16();
    // The smallest object is 9 bytes.
    if (!in.Ok() || objectCount > in.Left() / 9) {
        return false;
    }
    slot.objects.resize(objectCount);
    for (ZObject& o : slot.objects) {
        // The object name is not kept; the tiny buffer just lets Text step over it, whatever its
        // length.
        char name[2] = {};
        in.Text(name, sizeof name);
        o.vertexCount = in.U16();
        o.faceCount = in.U16();
        o.uvCount = in.U16();
        o.normalCount = in.U16();
        if (!in.Ok() || !ReadVertices(in, o, slot.scale) || !ReadFaces(in, o, materialCount, false) ||
            !ReadUvs(in, o, true) || !ReadExportNormals(in, o)) {
            return false;
        }
        FinishObject(o);
    }
    slot.materialCount = materialCount;
    slot.objectCount = objectCount;
    for (ZMaterial& m : slot.materials) {
        LoadMaterialTexture(m);
    }
    ComputeZMeshNormals(slot);
    return true;
}

// State 2 stops GetZModel from reading the file again on each call, since it opens only slots in
// state 0. The path, scale and hull are left alone.
void Fail(ZModelSlot& slot)
{
    slot.materials.clear();
    slot.objects.clear();
    slot.materialCount = 0;
    slot.objectCount = 0;
    slot.state = 2;
}

} // namespace

bool ReadZMeshBytes(ZModelSlot& slot, const BYTE* data, size_t size)
{
    slot.state = 1;
    slot.materials.clear();
    slot.objects.clear();
    Bytes in(data, size);
    bool ok = false;
    // Each length test comes before its memcmp, so a short file is not read past its end. Data
    // with neither magic is taken as the binary layout if it can hold that header.
    if (size >= kZExportMagicBytes && std::memcmp(data, kZExportMagic, kZExportMagicBytes) == 0) {
        ok = ReadExport(slot, in);
    } else if (size >= sizeof kZOldExportMagic && std::memcmp(data, kZOldExportMagic, sizeof kZOldExportMagic) == 0) {
        ShowErrorBox("Old Version Exporter..");
        Fail(slot);
        return false;
    } else if (size >= kZBinaryHeaderBytes) {
        ok = ReadBinary(slot, in);
    }
    if (!ok) {
        KWWarning("Z mesh not readable: %s", slot.path);
        Fail(slot);
        return false;
    }
    // The bounds come last because they need the finished, scaled vertices.
    ComputeZMeshBounds(slot, slot.hull);
    return true;
}

bool z_real_open(ZModelSlot& slot)
{
    std::vector<BYTE> bytes;
    bool opened = false;
    if (slot.path[0] != '\0') {
        if (const auto file = platform::ResolveInstallFile(slot.path)) {
            if (std::FILE* f = std::fopen(file->c_str(), "rb")) {
                opened = true;
                BYTE chunk[65536];
                size_t n = 0;
                // The size is tested before the new chunk is added, so the buffer can pass the
                // limit by at most one chunk. That overshoot is what the check after the loop
                // detects.
                while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() <= kMaxZMeshFileBytes) {
                    bytes.insert(bytes.end(), chunk, chunk + n);
                }
                std::fclose(f);
            }
        }
    }
    if (bytes.size() > kMaxZMeshFileBytes) {
        KWWarning("Z mesh larger than %zu bytes refused: %s", kMaxZMeshFileBytes, slot.path);
        slot.state = 2;
        return false;
    }
    // An empty path, a path that does not resolve and a failed fopen all end here.
    if (!opened) {
        dbgMon.Printf("qvld", "There is No Z Mesh in z_real_open");
        dbgMon.Printf("qvld", "%s", slot.path);
        slot.state = 2;
        return false;
    }
    return ReadZMeshBytes(slot, bytes.data(), bytes.size());
}
