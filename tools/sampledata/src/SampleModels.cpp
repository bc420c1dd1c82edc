/*
 * Builds the sample meshes in memory, turns them into model file bytes and writes them out with
 * their textures, name lists and bounds. The shape builders fill a ZWriteObject with flat arrays
 * of vertices, uvs and normals, plus faces that index them; SampleModels groups these into meshes
 * and pairs each with a path and a layout. EncodeZMesh then serialises a mesh through the small
 * byte helpers, which append to one growing buffer, so the order of the calls is the file format.
 * WriteGraphics drives it all and stops at the first file that fails. The artefact slots are built
 * twice, once for their files and once for the bounds table, so their shapes must depend on the
 * slot number alone.
 */
#include "SampleModels.h"
#include "SampleFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "SampleBuildings.h"
#include "SampleFurnitureModels.h"
#include "SampleItems.h"
#include "SampleTextures.h"
#include "SampleTrees.h"
#include "platform/ByteText.h"
#include "world/ZMeshLayout.h"

namespace sampledata {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr float kPi = 3.14159265f;

void U8(Bytes& out, int v) { out.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
// Low byte first. Negative values come out in two's complement: -2 becomes FE FF. Values wider
// than 16 bits lose their upper bits without notice, which also holds for the counts EncodeZMesh
// writes.
void U16(Bytes& out, int v)
{
    U8(out, v);
    U8(out, v >> 8);
}
void Text(Bytes& out, const std::string& s)
{
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}
// Writes exactly n bytes: a shorter text is padded with zeros, while one of n or more characters
// is cut and gets no NUL at its end.
void Fixed(Bytes& out, const std::string& s, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) out.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
}
// Clamps after rounding, so an oversized coordinate sticks at the limit instead of wrapping to the
// other sign in U16.
int Round16(float v) { return std::clamp(static_cast<int>(std::lround(v)), -32768, 32767); }

// The record size follows from the object's vertex count through ZFaceBytes, not from the indices
// in use. Nothing is stored to announce the size, so the vertex count written by EncodeZMesh must
// agree with the one computed here.
void Faces(Bytes& out, const ZWriteObject& o, bool keepSmoothing)
{
    const int v = static_cast<int>(o.vertices.size() / 3);
    for (const ZWriteFace& f : o.faces) {
        const int smoothing = keepSmoothing ? f.smoothing : 0;
        if (ZFaceBytes(v) == 3) {
            // Four bits for each index and for the smoothing value. Corners 1, 2, 6 with smoothing
            // 0 give 0x1260, stored as 60 12. An index above 15 would spill into its neighbour's
            // bits.
            U16(out, (f.a << 12) | (f.b << 8) | (f.c << 4) | (smoothing & 0xF));
        } else if (ZFaceBytes(v) == 5) {
            U8(out, f.a), U8(out, f.b), U8(out, f.c), U8(out, smoothing);
        } else {
            U16(out, f.a), U16(out, f.b), U16(out, f.c), U8(out, smoothing);
        }
        // The material index closes the record in all three sizes, which brings them to 3, 5 and 8
        // bytes.
        U8(out, f.material);
    }
}

void Vertices(Bytes& out, const ZWriteObject& o)
{
    // An incomplete triple at the end is left out, in step with the size() / 3 that EncodeZMesh
    // writes as the count.
    for (std::size_t i = 0; i + 2 < o.vertices.size(); i += 3) {
        // The reader keeps (-x, -y, z).
        U16(out, Round16(-o.vertices[i]));
        U16(out, Round16(-o.vertices[i + 1]));
        U16(out, Round16(o.vertices[i + 2]));
    }
}

// Writes the uv pairs first and then three uv indices for each face, in face order. Both forms
// turn v over; the export form also stores the pairs at half the scale.
void Uvs(Bytes& out, const ZWriteObject& o, bool exportForm)
{
    const std::size_t count = o.uvs.size() / 2;
    // Without uvs the face indices are left out too, so the zero count in the object header stands
    // for both parts.
    if (count == 0) return;
    for (std::size_t i = 0; i < count; ++i) {
        const float u = o.uvs[2 * i] * kZUvUnit, v = o.uvs[2 * i + 1] * kZUvUnit;
        if (exportForm) {
            U16(out, Round16(u / 2)), U16(out, Round16(1024 - v / 2));
        } else {
            U16(out, Round16(u)), U16(out, Round16(kZUvUnit - v));
        }
    }
    for (const ZWriteFace& f : o.faces) {
        for (int index : {f.ua, f.ub, f.uc}) {
            // The index width depends on the number of uvs, not of vertices: 255 uvs take one byte
            // an index, 256 take two, although index 255 would still fit in one.
            if (count < 256) {
                U8(out, index);
            } else {
                U16(out, index);
            }
        }
    }
}

// The range is symmetric, so a normal and its opposite clamp to the same size.
int Normal8(float v) { return std::clamp(static_cast<int>(std::lround(v * kZNormalWriteScale)), -127, 127); }

// Adds a vertex and returns its index.
int AddVertex(ZWriteObject& o, float x, float y, float z)
{
    o.vertices.insert(o.vertices.end(), {x, y, z});
    return static_cast<int>(o.vertices.size() / 3) - 1;
}

int AddUv(ZWriteObject& o, float u, float v)
{
    o.uvs.insert(o.uvs.end(), {u, v});
    return static_cast<int>(o.uvs.size() / 2) - 1;
}

// Scales the vector to unit length; a zero vector stays zero rather than dividing by zero. Unlike
// AddVertex and AddUv it returns no index, so a caller that needs one works it out from the array
// size.
void AddNormal(ZWriteObject& o, float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    const float k = length > 0 ? 1 / length : 0;
    o.normals.insert(o.normals.end(), {x * k, y * k, z * k});
}

} // namespace

// The layouts share the object section and differ in the header, the material records and the
// extra object fields. Face, uv, normal and material indices are written as given, without a check
// against the counts, so the mesh must be consistent beforehand.
Bytes EncodeZMesh(const ZWriteMesh& mesh, ZLayout layout)
{
    Bytes out;
    const bool exportForm = layout == ZLayout::exportForm;
    if (exportForm) {
        for (std::size_t i = 0; i < kZExportMagicBytes; ++i) U8(out, kZExportMagic[i]);
        U16(out, 0);
        U16(out, static_cast<int>(mesh.materials.size()));
        // Here a material is name, colour, texture, with NUL-ended texts; the binary layouts put
        // the colour first and use fixed-width fields.
        for (const ZWriteMaterial& m : mesh.materials) {
            Text(out, m.name);
            U8(out, m.red), U8(out, m.green), U8(out, m.blue);
            Text(out, m.texture);
        }
        U16(out, static_cast<int>(mesh.objects.size()));
    } else {
        // The named variant differs from the plain binary one in its variant byte and in one extra
        // name field for each material.
        const bool named = layout == ZLayout::binaryNamed;
        U8(out, kZBinaryTag);
        U8(out, named ? kZVariantNamed : '1');
        U16(out, kZHeaderWord1);
        U16(out, static_cast<int>(mesh.materials.size()));
        U16(out, static_cast<int>(mesh.objects.size()));
        U16(out, 0);
        U16(out, 0);
        for (const ZWriteMaterial& m : mesh.materials) {
            U8(out, m.red), U8(out, m.green), U8(out, m.blue);
            if (named) Fixed(out, m.name, kZBinaryNameBytes);
            Fixed(out, m.texture, kZBinaryNameBytes);
        }
    }
    for (const ZWriteObject& o : mesh.objects) {
        if (exportForm) Text(out, o.name);
        // All the counts come before the data because the sizes of the face records and uv indices
        // are derived from them.
        U16(out, static_cast<int>(o.vertices.size() / 3));
        U16(out, static_cast<int>(o.faces.size()));
        U16(out, static_cast<int>(o.uvs.size() / 2));
        if (exportForm) U16(out, static_cast<int>(o.normals.size() / 3));
        Vertices(out, o);
        // Smoothing values survive only in the binary layouts; the export form has 0 in that place
        // and carries normals instead.
        Faces(out, o, !exportForm);
        Uvs(out, o, exportForm);
        // An object without normals, such as a box, ends after its uvs; the zero normal count
        // above has already said so.
        if (exportForm && !o.normals.empty()) {
            for (std::size_t i = 0; i + 2 < o.normals.size(); i += 3) {
                U8(out, Normal8(-o.normals[i])), U8(out, Normal8(o.normals[i + 1])), U8(out, Normal8(o.normals[i + 2]));
            }
            // Normal indices take 16 bits each however few normals there are, unlike the uv
            // indices.
            for (const ZWriteFace& f : o.faces) U16(out, f.na), U16(out, f.nb), U16(out, f.nc);
        }
    }
    return out;
}

// The box is centred on the origin in x and y and stands on z0, reaching up to z0 + sz. Its eight
// vertices are shared between the sides, so it has no normals.
ZWriteObject BoxObject(float sx, float sy, float sz, float z0, int material, bool withUvs)
{
    ZWriteObject o;
    o.name = "box";
    const float hx = sx / 2, hy = sy / 2;
    for (int c = 0; c < 8; ++c) {
        // Corners 0 to 3 go round the bottom from (-x, -y) by way of +x, and 4 to 7 repeat that
        // ring at the top. The quads below and the corner order in the bounds table rely on this
        // numbering.
        const bool highX = c == 1 || c == 2 || c == 5 || c == 6, highY = c == 2 || c == 3 || c == 6 || c == 7;
        AddVertex(o, highX ? hx : -hx, highY ? hy : -hy, c >= 4 ? z0 + sz : z0);
    }
    if (withUvs) {
        AddUv(o, 0, 1), AddUv(o, 1, 1), AddUv(o, 1, 0), AddUv(o, 0, 0);
    }
    // Counter-clockwise seen from outside.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : quads) {
        // Each quad is split along the diagonal from its first to its third corner, and the uv
        // indices follow the same split, so each side shows the whole picture. With withUvs off
        // these indices remain in the faces, but Uvs skips them.
        o.faces.push_back({q[0], q[1], q[2], 0, material, 0, 1, 2});
        o.faces.push_back({q[0], q[2], q[3], 0, material, 0, 2, 3});
    }
    return o;
}

// An upright wall and a top cap, open at the bottom. Vertices and uvs are added in step, so one
// index serves both. The sides value is a divisor and must not be 0; 12 sides give 2 * 13 + 1 = 27
// vertices.
ZWriteObject CylinderObject(float radius, float height, float z0, int sides, int material, bool smooth)
{
    ZWriteObject o;
    o.name = "cylinder";
    // Runs to sides inclusive: the last column lies on the first but has u = 1 instead of 0, so
    // the texture does not run backwards across the closing side.
    for (int i = 0; i <= sides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        AddVertex(o, radius * std::cos(a), radius * std::sin(a), z0);
        AddVertex(o, radius * std::cos(a), radius * std::sin(a), z0 + height);
        AddUv(o, static_cast<float>(i) / static_cast<float>(sides), 1);
        AddUv(o, static_cast<float>(i) / static_cast<float>(sides), 0);
        AddNormal(o, std::cos(a), std::sin(a), 0);
        AddNormal(o, std::cos(a), std::sin(a), 0);
    }
    const int top = AddVertex(o, 0, 0, z0 + height);
    AddUv(o, 0.5f, 0.5f);
    AddNormal(o, 0, 0, 1);
    // The index of the upward normal just added, 26 for 12 sides. The cap reuses the rim's
    // vertices but refers to this normal, so it is lit flat while the wall is lit round.
    const int up = static_cast<int>(o.normals.size() / 3) - 1;
    const int smoothing = smooth ? 1 : 0;
    for (int i = 0; i < sides; ++i) {
        // Column i holds its bottom vertex at 2 * i and its top at 2 * i + 1, so b1 and t1 belong
        // to the next column.
        const int b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * i + 2, t1 = 2 * i + 3;
        o.faces.push_back({b0, b1, t1, smoothing, material, b0, b1, t1, b0, b1, t1});
        o.faces.push_back({b0, t1, t0, smoothing, material, b0, t1, t0, b0, t1, t0});
        o.faces.push_back({t0, t1, top, 0, material, t0, t1, top, up, up, up});
    }
    return o;
}

// A grid of (rings + 1) rows from the top pole down, each with sides + 1 vertices so that the seam
// has both u = 0 and u = 1. Vertices, uvs and normals share one index. With 16 rings and 20 sides
// that is 17 * 21 = 357 vertices.
ZWriteObject SphereObject(float radius, float zCentre, int rings, int sides, int material)
{
    ZWriteObject o;
    o.name = "sphere";
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= sides; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
            const float x = std::sin(phi) * std::cos(theta), y = std::sin(phi) * std::sin(theta), z = std::cos(phi);
            AddVertex(o, radius * x, radius * y, zCentre + radius * z);
            AddUv(o, static_cast<float>(s) / static_cast<float>(sides),
                  static_cast<float>(r) / static_cast<float>(rings));
            AddNormal(o, x, y, z); // out from the centre, so the ball is lit round
        }
    }
    const int row = sides + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < sides; ++s) {
            const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // In the first row a and b both lie on the top pole, and in the last row c and d meet
            // at the bottom one. The triangle that would have no area is left out there, which
            // leaves 2 * sides * (rings - 1) faces: 600 for 16 rings and 20 sides.
            if (r > 0) o.faces.push_back({a, c, b, 1, material, a, c, b, a, c, b});
            if (r < rings - 1) o.faces.push_back({b, c, d, 1, material, b, c, d, b, c, d});
        }
    }
    return o;
}

// A single triangle with legs of 20 units and its right angle at the given point, with neither uvs
// nor normals.
ZWriteObject MarkerObject(float x, float y, float z, int material)
{
    ZWriteObject o;
    o.name = "marker";
    AddVertex(o, x, y, z);
    AddVertex(o, x + 20, y, z);
    AddVertex(o, x, y + 20, z);
    o.faces.push_back({0, 1, 2, 0, material});
    return o;
}

namespace {

ZWriteMaterial Textured(const std::string& texture)
{
    ZWriteMaterial m;
    // The name is the text before the first dot, or the whole of it when there is none:
    // "stone.jpg" gives "stone".
    m.name = texture.substr(0, texture.find('.'));
    m.texture = texture;
    return m;
}
ZWriteMaterial Plain(std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::string& name)
{
    ZWriteMaterial m;
    m.red = r, m.green = g, m.blue = b;
    m.name = name;
    return m;
}

// The remainder by 4 picks the shape, and SampleModels picks the layout by the same remainder, so
// the two must change together. The size runs from 800 to 1160 in steps of 40: slot 5 gives 1000,
// hence a column 1500 high.
ZWriteMesh Artefact(int n)
{
    ZWriteMesh mesh;
    const float size = 800 + 40 * static_cast<float>(n % 10);
    switch (n % 4) {
    case 0: // a small box: 8 vertices, 3-byte faces
        mesh.materials = {Textured(n % 8 == 0 ? "stone.jpg" : "wood.jpg")};
        mesh.objects = {BoxObject(size, size, size, 0, 0, true)};
        break;
    case 1: // a column: 16-255 vertices, 5-byte faces, smooth with export normals
        mesh.materials = {Textured("stone.jpg"), Textured("metal.jpg")};
        mesh.objects = {CylinderObject(size / 3, size * 1.5f, 0, 12, 0, true), BoxObject(size, size, 100, 0, 1, true)};
        break;
    case 2: // a crate with a magenta face that is never drawn (named materials)
        mesh.materials = {Textured("cloth.jpg"), Plain(255, 0, 255, "hidden"), Plain(200, 120, 60, "paint")};
        mesh.objects = {BoxObject(size, size * 0.6f, size * 0.6f, 0, 0, true),
                        BoxObject(size * 0.2f, size * 0.2f, size * 0.2f, size * 0.6f, 1, false),
                        BoxObject(size * 0.3f, size * 0.3f, size * 0.4f, size * 0.6f, 2, false)};
        break;
    default: // a ball: 256 and more vertices, 8-byte faces
        mesh.materials = {Textured("metal.jpg")};
        mesh.objects = {SphereObject(size / 2, size / 2, 16, 20, 0)};
        break;
    }
    return mesh;
}

// The artefact slots keep their test shapes but for Town Square's houses.
ZWriteMesh ArtefactModel(int n)
{
    // Buildings are numbered from 0, so the first building slot is taken off.
    return IsBuildingArtefact(n) ? BuildingMesh(n - kFirstBuildingArtefact) : Artefact(n);
}

// Maps one running number to four groups, each counted from 1: 0-6 are w01-w07, 7-11 n01-n05,
// 12-18 f01-f07, and from 19 on t01 upwards.
std::string TreePrefix(int k)
{
    char buffer[32];
    if (k < 7) {
        std::snprintf(buffer, sizeof buffer, "tree_w%02d_", k + 1);
    } else if (k < 12) {
        std::snprintf(buffer, sizeof buffer, "tree_n%02d_", k - 6);
    } else if (k < 19) {
        std::snprintf(buffer, sizeof buffer, "tree_f%02d_", k - 11);
    } else {
        std::snprintf(buffer, sizeof buffer, "tree_t%02d_", k - 18);
    }
    return buffer;
}

// Turns an installation path into one below the folder, with forward slashes and the first
// folder's spelling settled: "world_tree\tree_w01_a1.z" becomes "World_Tree/tree_w01_a1.z". Deeper
// folders, the file name and a path without a folder keep their case.
std::filesystem::path Under(const std::filesystem::path& folder, const std::string& installPath)
{
    std::string relative = installPath;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // One spelling per folder on disk, whatever case a path names it in (the other
    // sample writers use these too): a second folder differing only in case would
    // hide the first from the installation's path resolver.
    static const char* const kFolders[] = {"Material", "World_Tree", "World_Common", "Furniture", "Interface", "data"};
    const std::size_t slash = relative.find('/');
    for (const char* canonical : kFolders) {
        const std::string first = relative.substr(0, slash);
        if (slash != std::string::npos && platform::EqualsNoCase(first, canonical)) {
            // The replacement has the same length as the text it replaces, so slash still marks
            // the separator on later turns of the loop.
            relative.replace(0, slash, canonical);
        }
    }
    return folder / relative;
}

// int16 count, then NUL-terminated names.
Bytes NameList(const std::vector<std::string>& names)
{
    Bytes out;
    U16(out, static_cast<int>(names.size()));
    for (const std::string& n : names) Text(out, n);
    return out;
}

} // namespace

// SampleModels takes these by position, so the order here must match the order in which it builds
// the item models.
std::vector<std::string> SampleItemModelPaths()
{
    return {"Furniture\\chair01.z", "Furniture\\table01.z", "Furniture\\sofa01.z",
            "Furniture\\shelf01.z", "World_Tree\\bush01.z", "World_Tree\\pine01.z"};
}

std::vector<SampleModel> SampleModels()
{
    std::vector<SampleModel> models;
    char path[64];
    for (int n = 0; n < 200; ++n) {
        // These two slots get no model file, yet WriteGraphics still writes their bounds, so a
        // slot's place in that table stays a plain multiple of its number.
        if (n == 78 || n == 186) continue;
        std::snprintf(path, sizeof path, "World_Common\\artifi%02d.z", n);
        // Exercises all three layouts and follows the cases in Artefact: the column with its
        // normals goes to the export form, the crate with its named materials to the named one.
        const ZLayout layout = n % 4 == 1 ? ZLayout::exportForm : n % 4 == 2 ? ZLayout::binaryNamed : ZLayout::binary;
        models.push_back({path, ArtefactModel(n), layout});
    }
    for (int n = 0; n < 30; ++n) {
        std::snprintf(path, sizeof path, "World_Common\\lamp%02d.z", n);
        models.push_back({path, StreetLampMesh(n), n % 2 == 0 ? ZLayout::exportForm : ZLayout::binary});
    }
    for (int k = 0; k < 20; ++k) {
        for (int i = 0; i < 4; ++i) {
            // Loaded at 0.025: 40 file units a centimetre.
            models.push_back({"world_tree\\" + TreePrefix(k) + "a" + std::to_string(i + 1) + ".z",
                              TreeMesh(PreloadedTreeShape(k), i, 40), ZLayout::exportForm});
        }
    }
    ZWriteMesh marker;
    marker.materials = {Plain(250, 220, 40, "label")};
    marker.objects = {BoxObject(200, 200, 200, 0, 0, false)};
    models.push_back({"data\\label.z", marker, ZLayout::binary});
    // Only the material changes; the second file keeps the box set above.
    marker.materials = {Plain(40, 200, 250, "point")};
    models.push_back({"data\\point.z", marker, ZLayout::binary});

    // Item models (scale 0.02 when loaded by path).
    ZWriteMesh chair;
    chair.materials = {Textured("wood.jpg"), Textured("cloth.jpg")};
    chair.objects = {BoxObject(900, 900, 100, 900, 1, true), BoxObject(900, 100, 1000, 1000, 0, true)};
    for (float x : {-400.0f, 400.0f}) {
        for (float y : {-400.0f, 400.0f}) {
            ZWriteObject leg = BoxObject(80, 80, 900, 0, 0, true);
            // BoxObject builds round the origin, so each leg is moved into its corner afterwards.
            // Shifting the vertices is enough, since the faces hold only indices and a box has no
            // normals. At 400 the 80-wide leg covers 360 to 440, inside the seat's edge at 450.
            for (std::size_t v = 0; v < leg.vertices.size(); v += 3) leg.vertices[v] += x, leg.vertices[v + 1] += y;
            chair.objects.push_back(leg);
        }
    }
    models.push_back({SampleItemModelPaths()[0], chair, ZLayout::binary});
    ZWriteMesh table;
    table.materials = {Textured("wood.jpg")};
    table.objects = {BoxObject(1600, 1000, 80, 900, 0, true), CylinderObject(80, 900, 0, 8, 0, true)};
    models.push_back({SampleItemModelPaths()[1], table, ZLayout::exportForm});
    ZWriteMesh sofa;
    sofa.materials = {Textured("cloth.jpg"), Plain(120, 40, 40, "seam")};
    sofa.objects = {BoxObject(2000, 900, 500, 0, 0, true), BoxObject(2000, 200, 700, 500, 0, true),
                    BoxObject(1900, 20, 20, 500, 1, false)};
    models.push_back({SampleItemModelPaths()[2], sofa, ZLayout::binaryNamed});
    ZWriteMesh shelf;
    shelf.materials = {Textured("wood.jpg"), Plain(0, 255, 0, "marker")};
    shelf.objects = {BoxObject(1200, 400, 2000, 0, 0, true), MarkerObject(0, 0, 2000, 1)};
    models.push_back({SampleItemModelPaths()[3], shelf, ZLayout::binary});
    ZWriteMesh bush;
    bush.materials = {Textured("leaf.gif")};
    bush.objects = {SphereObject(600, 500, 10, 12, 0)};
    models.push_back({SampleItemModelPaths()[4], bush, ZLayout::exportForm});
    models.push_back(
        {SampleItemModelPaths()[5], TreeMesh(TreeShape::conifer, 2, kItemModelUnitsPerCm), ZLayout::exportForm});
    return models;
}

// All the widths come first, then all the heights, after a count and a zero word. The shorter list
// sets the count: three widths and two heights give two entries and 12 bytes.
Bytes EncodeIconTable(const std::vector<std::int16_t>& widths, const std::vector<std::int16_t>& heights)
{
    Bytes out;
    const int count = static_cast<int>(std::min(widths.size(), heights.size()));
    U16(out, count);
    U16(out, 0);
    for (int i = 0; i < count; ++i) U16(out, widths[static_cast<std::size_t>(i)]);
    for (int i = 0; i < count; ++i) U16(out, heights[static_cast<std::size_t>(i)]);
    return out;
}

// Returns false at the first write that fails and leaves the files already written in place.
bool WriteGraphics(const std::filesystem::path& folder, std::string* error)
{
    struct Texture {
        const char* path;
        RgbImage image;
    } textures[] = {
        {"Material/wood.jpg", WoodGrain(64, 0x9A6233)},
        {"Material/stone.jpg", StoneWall(64, 0x9C968C, 0x5A5650)},
        {"Material/metal.jpg", Gradient(32, 0xC8C8D0, 0x606070)},
        {"Material/cloth.jpg", ClothWeave(32, 0x3050A0)},
        {"Material/bark.jpg", Gradient(32, 0x6B4226, 0x3B2210)},
        {"Material/leaf.gif", Disc(64, 0x30A030)},
        {"Material/glass_n.jpg", WindowPanes(16, 0xE8B040, 0x5A4030)},
        {"Material/glass_d.jpg", WindowPanes(16, 0x7890A8, 0x5A4030)},
        {"Material/lamp_glow.jpg", Gradient(16, 0xFFFFC0, 0xFFD060)},
        {"Interface/steel_xi.gif", Disc(16, 0xC0C0C0)},
        {"Interface/steel_xi_.gif", Disc(16, 0xFFFFFF)},
    };
    for (const Texture& t : textures) {
        // The empty folder makes Under settle the spelling only, because WriteTexture receives the
        // folder separately.
        if (!WriteTexture(folder, Under({}, t.path).string(), t.image, error)) return false;
    }
    if (!WriteBytes(folder / "World_Common" / "self_illumination.lst", NameList({"lamp_glow.jpg"}), error) ||
        !WriteBytes(folder / "World_Common" / "self_daynight.lst", NameList({"glass_n.jpg", "glass_d.jpg"}), error)) {
        return false;
    }
    Bytes bounds;
    const std::vector<SampleModel> models = SampleModels();
    for (const SampleModel& m : models) {
        if (!WriteBytes(Under(folder, m.path), EncodeZMesh(m.mesh, m.layout), error)) return false;
    }
    // A model for every item template the item writer names (furniture by its name,
    // the few others by theirs, the trees' growth stages), so that items load whole.
    std::vector<std::string> itemModels;
    for (const SampleItem& item : SampleItems()) itemModels.push_back("Furniture\\" + item.key + ".z");
    for (const char* extra :
         {"money", "gate", "door", "apple", "carp", "rod", "rod_line", "flock", "room_cottage", "room_studio"}) {
        itemModels.push_back(std::string("Furniture\\") + extra + ".z");
    }
    for (const std::string& path : itemModels) {
        // Cuts out the bare name: the 3 stands for the separator and the two characters of ".z".
        // "Furniture\door.z" has 16 characters with the separator at 9, which leaves 4, "door".
        const std::string name = path.substr(path.find('\\') + 1, path.size() - path.find('\\') - 3);
        if (!WriteBytes(Under(folder, path), EncodeZMesh(SampleFurnitureModel(name), ZLayout::binary), error))
            return false;
    }
    // Furniture bounds for the artefact slots 0..199 at their preload scale: the
    // corners of each model's box as the reader keeps it.
    for (int slot = 0; slot < 200; ++slot) {
        // Starts inside out so that the first vertex sets both ends; a mesh without vertices would
        // keep these values.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        const ZWriteMesh mesh = ArtefactModel(slot);
        for (const ZWriteObject& o : mesh.objects) {
            for (std::size_t v = 0; v + 2 < o.vertices.size(); v += 3) {
                for (int k = 0; k < 3; ++k) {
                    // The mesh's own signs are used because the negation in Vertices and the
                    // reader's cancel out. A box of side 800 standing on z = 0 comes to -4.8 to
                    // 4.8 in x and y and 0 to 9.6 in z.
                    lo[k] = std::min(lo[k], o.vertices[v + static_cast<std::size_t>(k)] * 0.012f);
                    hi[k] = std::max(hi[k], o.vertices[v + static_cast<std::size_t>(k)] * 0.012f);
                }
            }
        }
        for (int c = 0; c < 8; ++c) {
            // The same corner numbering as in BoxObject: round the bottom, then round the top.
            const bool highX = c == 1 || c == 2 || c == 5 || c == 6, highY = c == 2 || c == 3 || c == 6 || c == 7;
            const float corner[3] = {highX ? hi[0] : lo[0], highY ? hi[1] : lo[1], c >= 4 ? hi[2] : lo[2]};
            // Copies the floats as they lie in memory, in the byte order of the machine that runs
            // this, unlike U16. Each slot adds 8 corners of 12 bytes, 96 in all, so slot n starts
            // at 96 * n and 200 slots make 19200 bytes.
            const auto* b = reinterpret_cast<const std::uint8_t*>(corner);
            bounds.insert(bounds.end(), b, b + sizeof corner);
        }
    }
    return WriteBytes(folder / "Furniture" / "bounc.yb", bounds, error);
}

} // namespace sampledata
