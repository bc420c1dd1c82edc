/*
 * Feeds hand-built mesh files to the model cache and checks the parsed numbers, slot states, hulls
 * and ray picks against values worked out by hand. Small byte builders assemble the files. A test
 * either writes a file, registers its path for a slot and lets GetZModel read it on first use, or
 * calls the reader or the bounds code directly on a local slot. In a registered slot, state 0
 * means not read, 1 loaded and 2 failed. Several tests share the two golden files, so inserting or
 * removing a byte there also shifts the fixed offsets in the damaged-file cases.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "world/ZMeshGeometry.h"

using wtest::RenderTest;
using wtest::Warnings;

namespace {

using Bytes = std::vector<unsigned char>;

// Joins the parts in order with nothing between them, so a file can be written field by field. A
// nested Cat only groups the words of one vertex or uv pair and adds no bytes.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Low byte first, whatever the host's byte order. A negative value keeps its two's complement low
// 16 bits: W(-10) gives 0xF6, 0xFF.
Bytes W(int v) { return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF)}; }
Bytes Str(const std::string& s)
{
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}
// A fixed-width name field. Shorter text is filled up with zeros, longer text is cut, and text of
// exactly n characters gets no terminating NUL.
Bytes Padded(const std::string& s, size_t n)
{
    Bytes b(s.begin(), s.end());
    b.resize(n, 0);
    return b;
}

// A binary mesh: 'Z', variant '1', header word 1 = 1, three materials (white "wood.jpg",
// marker green, magenta), header words 7 and 9; one object of four vertices (3-byte
// faces), two faces, no uvs.
const Bytes
    kBinaryGolden =
        {
            'Z',  '1',  0x01, 0x00, 0x03, 0x00, 0x01, 0x00, 0x07, 0x00, 0x09, 0x00, 255,  255,  255,
            'w',  'o',  'o',  'd',  '.',  'j',  'p',  'g',  0,    0,    0,    0,    0,    0,    0,
            0,    0,    255,  0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            0,    0,    0,    0,    0,    255,  0,    255,  0,    0,    0,    0,    0,    0,    0,
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0x04, 0x00, 0x02, 0x00, 0x00, 0x00, // V 4, F 2, T 0
            10,   0,    20,   0,    30,   0,                                                          // (10, 20, 30)
            0xF6, 0xFF, 0,    0,    5,    0,                                                          // (-10, 0, 5)
            0,    0,    0,    0,    0,    0,                                                          // (0, 0, 0)
            100,  0,    0x9C, 0xFF, 1,    0,                                                          // (100, -100, 1)
            0x21, 0x01, 7, // a 0, b 1, c 2, smoothing 1, material 7 -> 1
            0x20, 0x13, 0, // a 1, b 3, c 2, smoothing 0, material 0
};

// The export form: one material "metal" (200, 100, 50) with "tex.jpg"; one object
// "obj" of three vertices, one face, three uvs and three normals.
const Bytes kExportGolden = Cat({
    Str("*ZMESHEXPORT0206"),
    {0x00, 0x00},
    W(1),
    Str("metal"),
    {200, 100, 50},
    Str("tex.jpg"),
    W(1),
    Str("obj"),
    W(3),
    W(1),
    W(3),
    W(3),
    Cat({W(100), W(0), W(0)}),
    Cat({W(0), W(100), W(0)}),
    Cat({W(0), W(0), W(100)}),
    {0x25, 0x01, 0}, // a 0, b 1, c 2, smoothing 5 (read as 0), material 0
    Cat({W(0), W(0)}),
    Cat({W(512), W(1024)}),
    Cat({W(1024), W(0)}),
    {0, 1, 2}, // uv faces (bytes: fewer than 256 uvs)
    {100, 0, 0},
    {0, 0x9C, 0},
    {0, 0, 50},              // normals as int8
    Cat({W(2), W(1), W(0)}), // normal faces
});

// One object whose face encoding follows its vertex count (the builder writes every
// face as (0, 1, 2) with smoothing 1 and material 0), after a 1-material header.
Bytes BinaryWithVertices(int vertexCount, bool withUvs)
{
    // The twelve header bytes: the two characters, then the words 1, one material, one object, 0
    // and 0.
    Bytes out = {'Z', '2', 1, 0, 1, 0, 1, 0, 0, 0, 0, 0};
    out.insert(out.end(), {10, 20, 30});
    // Exactly fills the 16-byte field, so a reader that relied on a NUL in the file would run on
    // into the texture name.
    Bytes name = Padded("sixteen-chars-nm", 16);
    out.insert(out.end(), name.begin(), name.end());
    Bytes tex = Padded("", 16);
    out.insert(out.end(), tex.begin(), tex.end());
    // With 300 uvs the uv indices no longer fit one byte, so the uv face further down is written
    // as words. The export golden, with three uvs, covers the byte form.
    const int uvCount = withUvs ? 300 : 0;
    for (const Bytes& b : {W(vertexCount), W(1), W(uvCount)}) out.insert(out.end(), b.begin(), b.end());
    for (int i = 0; i < vertexCount; ++i) {
        // Every vertex differs in x and z, so a wrong vertex stride shows up when the last vertex
        // is compared.
        for (const Bytes& b : {W(i), W(i % 7), W(-i)}) out.insert(out.end(), b.begin(), b.end());
    }
    // Below 16 vertices an index fits in four bits and a face takes three bytes: c and smoothing
    // share the first, a and b the second, and the material is the third. Below 256 each of the
    // five values has its own byte; from 256 on the three indices are words, which makes eight
    // bytes.
    if (vertexCount < 16) {
        out.insert(out.end(), {0x21, 0x01, 0});
    } else if (vertexCount < 256) {
        out.insert(out.end(), {0, 1, 2, 1, 0});
    } else {
        out.insert(out.end(), {0, 0, 1, 0, 2, 0, 1, 0});
    }
    for (int i = 0; i < uvCount; ++i) {
        for (const Bytes& b : {W(i), W(2 * i)}) out.insert(out.end(), b.begin(), b.end());
    }
    if (uvCount > 0) {
        // Index 299 is the last valid uv, and both 299 and 256 need the high byte, so reading the
        // indices as bytes would give wrong values.
        for (const Bytes& b : {W(299), W(1), W(256)}) out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

class ZModelTest : public RenderTest {
protected:
    // Writes the mesh under a lower-case name with a forward slash but registers it with a capital
    // M, a capital Z and a backslash, so each use also checks that path lookup ignores case and
    // slash direction. The returned slot has already been through GetZModel, so its state is 1 or
    // 2. Tests that load more than one mesh pass different slot numbers, which also gives each its
    // own file.
    ZModelSlot& Load(const Bytes& bytes, float scale = 1.0f, int slot = 5)
    {
        install.Write("Models/m" + std::to_string(slot) + ".z", bytes);
        EXPECT_TRUE(RegisterZModel(("models\\M" + std::to_string(slot) + ".Z").c_str(), slot, scale));
        return *GetZModel(slot);
    }
};

// Compares with a tolerance because scaling and normalising leave small rounding errors in the
// floats.
void ExpectVec(const Vec3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

} // namespace

TEST_F(ZModelTest, ReadsTheBinaryLayout)
{
    // The texture has to exist before the mesh is read, since the material's texture slot is
    // expected to be a real one once loading ends.
    WriteChecker("material/wood.jpg");
    ZModelSlot& s = Load(kBinaryGolden, 0.5f);
    ASSERT_EQ(s.state, 1);
    EXPECT_EQ(s.headerWord1, 1);
    EXPECT_EQ(s.headerWord2, 7);
    EXPECT_EQ(s.headerWord3, 9);
    // An ASSERT rather than an EXPECT, because the lines below index the materials and must not
    // run with fewer than three. The other counts are guarded the same way.
    ASSERT_EQ(s.materialCount, 3);
    EXPECT_STREQ(s.materials[0].textureName, "wood.jpg");
    EXPECT_EQ(s.materials[0].textureSlot, rv->FindTexture("wood.jpg"));
    EXPECT_GE(s.materials[0].textureSlot, 0);
    // A material with an empty texture name gets slot -1 and keeps just its colour.
    EXPECT_EQ(s.materials[1].textureSlot, -1);
    EXPECT_EQ(s.materials[1].green, 255);
    ASSERT_EQ(s.objectCount, 1);
    const ZObject& o = s.objects[0];
    ASSERT_EQ(o.vertexCount, 4);
    // Stored (10, 20, 30) at scale 0.5: x gives -10 x 0.5 = -5, y gives -20 x 0.5 = -10, and z
    // keeps its sign, 30 x 0.5 = 15.
    ExpectVec(o.vertices[0], -5, -10, 15); // (-x, -y, z) x scale
    ExpectVec(o.vertices[1], 5, 0, 2.5f);
    ExpectVec(o.vertices[3], -50, 50, 0.5f);
    ASSERT_EQ(o.faceCount, 2);
    EXPECT_EQ(o.faces[0].a, 0);
    EXPECT_EQ(o.faces[0].b, 1);
    EXPECT_EQ(o.faces[0].c, 2);
    EXPECT_EQ(o.faces[0].smoothing, 1);
    EXPECT_EQ(o.faces[0].material, 1); // 7 modulo 3
    EXPECT_EQ(o.faces[1].a, 1);
    EXPECT_EQ(o.faces[1].b, 3);
    EXPECT_EQ(o.faces[1].c, 2);
    // This file has no normals of its own, so a corner's normal index equals its vertex index.
    EXPECT_EQ(o.faces[1].na, 1);
    EXPECT_EQ(o.faces[1].material, 0);
    // Normals: one per vertex, the mean of the face normals naming it.
    ASSERT_EQ(o.normalCount, 4);
    Vec3 n0;
    TriangleNormal(o.vertices[0], o.vertices[1], o.vertices[2], n0);
    ExpectVec(o.faceNormals[0], n0.x, n0.y, n0.z);
    ExpectVec(o.normals[0], n0.x, n0.y, n0.z);
    Vec3 mean;
    Vec3Add(o.faceNormals[0], o.faceNormals[1], mean);
    // Vertex 1 belongs to both faces, so its normal is the sum of the two face normals halved. The
    // mean is not brought back to unit length.
    ExpectVec(o.normals[1], mean.x / 2, mean.y / 2, mean.z / 2);
    EXPECT_EQ(o.light.size(), 4u);
    // The hull of the mesh.
    ExpectVec(s.hull.min, -50, -10, 0);
    // Each limit is taken per axis over all vertices: 5 comes from the second, 50 from the fourth
    // and 15 from the first. Corner 6 is the one where all three maxima meet.
    ExpectVec(s.hull.max, 5, 50, 15);
    ExpectVec(s.hull.corners[6], 5, 50, 15);
    ExpectVec(s.hull.normals[0], 0, 0, -1);
}

TEST_F(ZModelTest, ReadsTheExportLayout)
{
    ZModelSlot& s = Load(kExportGolden, 0.25f);
    ASSERT_EQ(s.state, 1);
    EXPECT_EQ(s.headerWord1, 0);
    ASSERT_EQ(s.materialCount, 1);
    EXPECT_STREQ(s.materials[0].name, "metal");
    EXPECT_EQ(s.materials[0].red, 200);
    EXPECT_EQ(s.materials[0].blue, 50);
    EXPECT_STREQ(s.materials[0].textureName, "tex.jpg");
    const ZObject& o = s.objects[0];
    // Stored 100 at scale 0.25 gives 25, and x is negated as in the binary form.
    ExpectVec(o.vertices[0], -25, 0, 0);
    ExpectVec(o.vertices[1], 0, -25, 0);
    ExpectVec(o.vertices[2], 0, 0, 25);
    EXPECT_EQ(o.faces[0].smoothing, 1); // normals given: smooth
    // The normal faces hold 2, 1, 0, the reverse of the vertex order, so a reader that reused the
    // vertex indices for the normals would fail here.
    EXPECT_EQ(o.faces[0].na, 2);
    EXPECT_EQ(o.faces[0].nc, 0);
    ASSERT_EQ(o.uvs.size(), 6u);
    EXPECT_EQ(o.uvs[0], 0);
    // Export uvs are doubled and v is flipped: the stored pair (512, 1024) becomes u = 2 x 512 =
    // 1024 and v = 2 x (1024 - 1024) = 0.
    EXPECT_EQ(o.uvs[1], 2048); // 2 x (1024 - 0)
    EXPECT_EQ(o.uvs[2], 1024);
    EXPECT_EQ(o.uvs[3], 0);
    EXPECT_EQ(o.uvs[4], 2048);
    EXPECT_EQ(o.uvs[5], 2048);
    EXPECT_EQ(o.uvFaces[2], 2);
    ASSERT_EQ(o.normalCount, 3);
    ExpectVec(o.normals[0], -1, 0, 0);
    ExpectVec(o.normals[1], 0, -1, 0);
    // A stored 50 becomes 0.5, so normals are hundredths and the model scale of 0.25 does not
    // touch them.
    ExpectVec(o.normals[2], 0, 0, 0.5f);
    // Face normals are still kept, one per face, when the file brings its own vertex normals.
    EXPECT_EQ(o.faceNormals.size(), 1u);
}

TEST_F(ZModelTest, FaceEncodingFollowsTheVertexCount)
{
    // The values on both sides of each change of encoding: 15 and 16, then 255 and 256. The slot
    // number 10 + v keeps the four meshes apart.
    for (int v : {15, 16, 255, 256}) {
        SCOPED_TRACE(v);
        ZModelSlot& s = Load(BinaryWithVertices(v, v == 256), 1.0f, 10 + v);
        ASSERT_EQ(s.state, 1);
        const ZObject& o = s.objects[0];
        EXPECT_EQ(o.vertexCount, v);
        EXPECT_EQ(o.faces[0].a, 0);
        EXPECT_EQ(o.faces[0].b, 1);
        EXPECT_EQ(o.faces[0].c, 2);
        EXPECT_EQ(o.faces[0].smoothing, 1);
        EXPECT_EQ(std::string(s.materials[0].name), "sixteen-chars-nm"); // 16 bytes, no NUL in the file
        // The last vertex proves that all the earlier ones were stepped over correctly. For v =
        // 256 the stored (255, 3, -255) becomes (-255, -3, -255).
        ExpectVec(o.vertices[v - 1], -static_cast<float>(v - 1), -static_cast<float>((v - 1) % 7),
                  -static_cast<float>(v - 1));
        if (v == 256) {
            ASSERT_EQ(o.uvCount, 300);
            EXPECT_EQ(o.uvs[2 * 299], 299);
            // In the binary form u is taken as stored and v is subtracted from 2048: uv 299 was
            // written as (299, 598), which gives 2048 - 598 = 1450.
            EXPECT_EQ(o.uvs[2 * 299 + 1], 2048 - 598);
            EXPECT_EQ(o.uvFaces[0], 299);
            EXPECT_EQ(o.uvFaces[2], 256);
        }
    }
}

TEST_F(ZModelTest, OnlyTheExactExportStringsAreRecognised)
{
    // The bare string without a version fails the load and also tells the user, unlike other bad
    // files.
    ZModelSlot& old = Load(Str("*ZMESHEXPORT"), 1, 1);
    EXPECT_EQ(old.state, 2);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "Old Version Exporter..\r\n");
    // Another version number: the binary form, whose counts here run past the file.
    Bytes other = kExportGolden;
    // Byte 15 is the last digit of the version, so the string now ends in 0205. The notice count
    // below must stay at 1, because this failure is silent.
    other[15] = '5';
    EXPECT_EQ(Load(other, 1, 2).state, 2);
    EXPECT_EQ(notices.notices.size(), 1u);
}

TEST_F(ZModelTest, StatesMoveFromRegisteredToLoadedOrFailedAndBack)
{
    EXPECT_FALSE(RegisterZModel("x.z", -1, 1));
    EXPECT_FALSE(RegisterZModel("x.z", kZModelSlotCount, 1));
    EXPECT_FALSE(RegisterZModel(std::string(200, 'p').c_str(), 3, 1));
    EXPECT_EQ(GetZModel(1000), nullptr);
    // One warning for each of the four refused calls above.
    EXPECT_EQ(Warnings().size(), 4u);

    WriteChecker("material/wood.jpg");
    install.Write("Models/a.z", kBinaryGolden);
    ASSERT_TRUE(RegisterZModel("Models\\a.z", 20, 1));
    // ZModelCacheSlot only looks at the slot, whereas GetZModel reads the file when needed.
    // Checking the state through GetZModel would change what is being checked.
    EXPECT_EQ(ZModelCacheSlot(20).state, 0);
    EXPECT_EQ(FindZModelByPath("MODELS\\A.Z"), 20);
    EXPECT_EQ(GetZModel(20)->state, 1);
    EXPECT_TRUE(FreeZModel(20));
    EXPECT_EQ(ZModelCacheSlot(20).state, 0);
    EXPECT_TRUE(ZModelCacheSlot(20).objects.empty());
    // The second call has nothing left to free and says so. The registration itself survives,
    // which is why the next GetZModel can read the file again.
    EXPECT_FALSE(FreeZModel(20));
    EXPECT_EQ(GetZModel(20)->objectCount, 1); // read again on the next use
    EXPECT_TRUE(ReloadZModel(20));
    EXPECT_EQ(ZModelCacheSlot(20).state, 1);
    UnloadAllZModels();
    EXPECT_EQ(ZModelCacheSlot(20).state, 0);

    ASSERT_TRUE(RegisterZModel("Models\\missing.z", 21, 1));
    EXPECT_EQ(GetZModel(21)->state, 2);
    EXPECT_EQ(GetZModel(21)->objectCount, 0); // a failed slot stays failed
    // An empty path is accepted at registration and fails only when the mesh is read.
    ASSERT_TRUE(RegisterZModel("", 22, 1));
    EXPECT_EQ(GetZModel(22)->state, 2);
    EXPECT_TRUE(notices.notices.empty());
}

// Every count and index is checked: cut files and bad indices leave the slot failed
// and empty.
TEST_F(ZModelTest, BadFilesEndFailedNeverHalfRead)
{
    for (const Bytes* golden : {&kBinaryGolden, &kExportGolden}) {
        // Tries every shorter length, from an empty buffer to one byte missing, so each field in
        // turn is the one that is cut off.
        for (size_t cut = 0; cut < golden->size(); ++cut) {
            Bytes b(golden->begin(), golden->begin() + static_cast<std::ptrdiff_t>(cut));
            ZModelSlot slot;
            EXPECT_FALSE(ReadZMeshBytes(slot, b.data(), b.size())) << cut;
            EXPECT_EQ(slot.state, 2);
            EXPECT_TRUE(slot.objects.empty());
        }
    }
    // Each case changes one byte of a good file to the first index out of range. In the binary
    // golden, 12 + 57 + 6 + 24 + 1 = 100 is the second byte of the first face, where 0x41 means a
    // = 4 with just vertices 0 to 3. In the export golden, 87 is the last uv index and 97 the low
    // byte of the first normal index, each set to 3 when there are three entries.
    struct Case {
        const char* what;
        size_t at;
        unsigned char value;
        const Bytes* golden;
    } cases[] = {
        {"vertex index past the vertices", 12 + 3 * 19 + 6 + 4 * 6 + 1, 0x41, &kBinaryGolden}, // a = 4
        {"uv index past the uvs", 87, 3, &kExportGolden},
        {"normal index past the normals", 97, 3, &kExportGolden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = *c.golden;
        ASSERT_LT(c.at, b.size());
        b[c.at] = c.value;
        ZModelSlot slot;
        EXPECT_FALSE(ReadZMeshBytes(slot, b.data(), b.size()));
        EXPECT_EQ(slot.state, 2);
    }
    // A face with no material to name.
    const Bytes noMaterial = Cat({{'Z', '1', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0},
                                  W(3),
                                  W(1),
                                  W(0),
                                  Cat({W(0), W(0), W(0), W(1), W(0), W(0), W(0), W(1), W(0)}),
                                  {0x20, 0x01, 0}});
    ZModelSlot slot;
    // Material indices are taken modulo the material count, so a count of zero with a face present
    // has to be refused before that division.
    EXPECT_FALSE(ReadZMeshBytes(slot, noMaterial.data(), noMaterial.size()));
    EXPECT_EQ(slot.state, 2);
}

TEST_F(ZModelTest, FurnitureBoundsGiveHullsUntilTheMeshIsRead)
{
    install.Write("Models/a.z", kBinaryGolden);
    ASSERT_TRUE(RegisterZModel("Models\\a.z", 1, 1));
    std::string bounds;
    for (int slot = 0; slot < 2; ++slot) {
        for (int c = 0; c < 8; ++c) {
            for (int k = 0; k < 3; ++k) {
                // Every float gets a different value, so a wrong stride or corner order is
                // visible: slot 0, corner 7 starts at 7 x 3 = 21, and slot 1, corner 0 at 100.
                const float v = static_cast<float>(slot * 100 + c * 3 + k);
                bounds.append(reinterpret_cast<const char*>(&v), 4);
            }
        }
    }
    // A full slot takes 8 x 3 x 4 = 96 bytes. These 40 would still cover the first three corners,
    // so a reader filling what it could would overwrite the marker value set below.
    bounds.append(40, '\0'); // a third slot cut short is not filled
    install.Write("Furniture/bounc.yb", bounds);
    ZModelCacheSlot(2).hull.corners[0] = Vec3{-1, -1, -1};
    LoadFurnitureBounds();
    ExpectVec(ZModelCacheSlot(0).hull.corners[7], 21, 22, 23);
    ExpectVec(ZModelCacheSlot(1).hull.corners[0], 100, 101, 102);
    ExpectVec(ZModelCacheSlot(2).hull.corners[0], -1, -1, -1);
    // Asking for the hull reads the mesh, and the bounds from the furniture file give way to those
    // computed from its vertices.
    const ZHull* hull = GetZModelHull(1);
    ASSERT_NE(hull, nullptr);
    ExpectVec(hull->corners[0], -100, -20, 0); // the computed hull replaces it
}

TEST_F(ZModelTest, AMeshLyingBelowZeroYGetsAHullUpTo20)
{
    ZModelSlot slot;
    slot.objects.resize(1);
    slot.objects[0].vertices = {{0, -5, 0}, {1, 0, 0}, {0, -1, 1}};
    ZHull hull;
    ComputeZMeshBounds(slot, hull);
    // The highest vertex is at y = 0, yet the model's hull reaches 20. The object's own hull,
    // checked next, keeps the true 0.
    EXPECT_EQ(hull.max.y, 20);
    EXPECT_EQ(slot.objects[0].hull.max.y, 0);
    EXPECT_TRUE(PointInHull(Vec3{0.5f, 1, 0.5f}, hull));
    EXPECT_FALSE(PointInHull(Vec3{0.5f, 21, 0.5f}, hull));
}

TEST_F(ZModelTest, RaysHitFrontFacesOnly)
{
    // One upward-facing square at z = 10 (two triangles), a green marker triangle below.
    Bytes b = {'Z', '1', 1, 0, 2, 0, 2, 0, 0, 0, 0, 0};
    auto add = [&b](const Bytes& x) { b.insert(b.end(), x.begin(), x.end()); };
    add(Cat({{200, 200, 200}, Padded("", 16), {0, 255, 0}, Padded("", 16)}));
    // Vertices are stored as (-x, -y, z): write the negated x and y.
    add(Cat({W(4), W(2), W(0)}));
    add(Cat({W(0), W(0), W(10), W(-100), W(0), W(10), W(-100), W(-100), W(10), W(0), W(-100), W(10)}));
    add({0x20, 0x01, 0, 0x30, 0x02, 0}); // (0, 1, 2) and (0, 2, 3), counter-clockwise from above
    add(Cat({W(3), W(1), W(0)}));
    add(Cat({W(0), W(0), W(0), W(-100), W(0), W(0), W(0), W(-100), W(0)}));
    add({0x20, 0x01, 1});
    install.Write("Models/pick.z", b);
    ASSERT_TRUE(RegisterZModel("Models\\pick.z", 30, 1));
    Matrix3x4 shift; // identity plus a move of (1000, 0, 0)
    shift.at(0, 0) = shift.at(1, 1) = shift.at(2, 2) = 1;
    shift.at(0, 3) = 1000;

    BeginZPick(1);
    // The ray is 50 long and the square lies 90 below its start, so the hit is at 90 / 50 = 1.8
    // ray lengths. The end point does not limit the search, and the hit point is reported with the
    // shift applied.
    EXPECT_TRUE(RayHitsZModel(Vec3{1050, 50, 100}, Vec3{1050, 50, 50}, shift, 30)); // hits beyond the end count
    EXPECT_NEAR(g_zPickHit.nearest, 1.8f, 1e-4f);
    ExpectVec(g_zPickHit.point, 1050, 50, 10);
    EXPECT_EQ(g_zPickHit.object, 0);
    // From below the square is a back face; the marker is skipped in marker mode 1.
    BeginZPick(1);
    EXPECT_FALSE(RayHitsZModel(Vec3{1050, 50, -100}, Vec3{1050, 50, 100}, shift, 30));
    // Starts at z = 5, between the two objects, and points down at the marker's front. The square
    // is behind the start and does not count, so the marker alone could be hit, and mode 1 leaves
    // it out.
    EXPECT_FALSE(RayHitsZModel(Vec3{1020, 20, 5}, Vec3{1020, 20, -5}, shift, 30));
    BeginZPick(0);
    EXPECT_TRUE(RayHitsZModel(Vec3{1020, 20, 5}, Vec3{1020, 20, -5}, shift, 30));
    EXPECT_EQ(g_zPickHit.object, 1);
    // Outside the square.
    EXPECT_FALSE(RayHitsZModel(Vec3{1150, 50, 100}, Vec3{1150, 50, 0}, shift, 30));
}
