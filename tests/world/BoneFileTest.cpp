/*
 * Builds small bone and object model files byte by byte, loads them into an object and checks the
 * node tree, the notices and the texture prefix that result. Byte helpers make the chunks, one
 * struct holds a good set of them as its defaults, and a builder joins them so that bones and
 * textures come before the mesh that indexes them. Tests load the good file or change one chunk,
 * some by patching a byte at a fixed offset, so changing the sample chunks means checking those
 * offsets too.
 */
#include <cstring>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "objects/BaseObject.h"
#include "world/BoneFile.h"
#include "world/GraphicObject.h"

using wtest::RenderTest;

namespace {

using Bytes = std::vector<unsigned char>;

// Joins the parts in the order given. A braced number such as {3} is a one-byte part holding 3,
// not three zero bytes, because braces pick the vector's element-list constructor.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Adds the closing zero that names in the chunks carry: "Bip01" becomes six bytes.
Bytes Str(const std::string& s)
{
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}
// No closing zero here: the first tag follows the magic directly.
Bytes Raw(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Low byte first, and anything above 16 bits is dropped: W(0x0101) gives 01 01, W(3) gives 03 00.
Bytes W(int v) { return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF)}; }
// Low half first. Masking after the shift keeps negative values working, so I(-1) gives four 0xFF
// bytes.
Bytes I(int v) { return Cat({W(v & 0xFFFF), W((v >> 16) & 0xFFFF)}); }
// Little-endian floats, the exact values the tests use.
const Bytes F0 = {0, 0, 0, 0};
const Bytes F1 = {0x00, 0x00, 0x80, 0x3F};  // 1.0
const Bytes F2 = {0x00, 0x00, 0x00, 0x40};  // 2.0
const Bytes FH = {0x00, 0x00, 0x00, 0x3F};  // 0.5
const Bytes FQ = {0x00, 0x00, 0x80, 0x3E};  // 0.25
const Bytes FM1 = {0x00, 0x00, 0x80, 0xBF}; // -1.0
Bytes V3(const Bytes& x, const Bytes& y, const Bytes& z) { return Cat({x, y, z}); }

const Bytes kMagic = Raw("bone 0520bin");
// Tag 5 (no payload) before each chunk; tag 9 before the empty chunk; 0xFF at the end.
Bytes Chunk(int type, const Bytes& body, int tag = 5)
{
    return Cat({{static_cast<unsigned char>(tag), static_cast<unsigned char>(type)}, body});
}

// Three bones, the first listed before its parent: 0 "Bip01_Spine" under 2, 1
// "Bip01_Head" under 0, 2 "Bip01" a root.
const Bytes kSkeleton = Chunk(0, Cat({{3}, {2}, Str("Bip01_Spine"), {0}, Str("Bip01_Head"), {0xFF}, Str("Bip01")}));
// Rest pose of bones 0 and 1: positions (0, 0, 1) and (0, 0, 2), no rotation.
const Bytes kRestPose = Chunk(1, Cat({{2}, V3(F0, F0, F1), V3(F0, F0, F0), V3(F0, F0, F2), V3(F0, F0, F0)}));
const Bytes kTextures = Chunk(5, Cat({I(1), Str("body.jpg")}));
// Mesh "Body" on texture 0: three vertices on bones 0, 1, 2, one normal, one
// triangle whose first corner has v = 0.25.
const Bytes kMesh = Chunk(6, Cat({Str("Body"),
                                  {0},
                                  W(3),
                                  {0},
                                  V3(F0, F0, F0),
                                  {1},
                                  V3(F1, F0, F0),
                                  {2},
                                  V3(F0, F1, F0),
                                  W(1),
                                  {0},
                                  V3(F0, F0, F1),
                                  W(1),
                                  W(0),
                                  W(0),
                                  F0,
                                  FQ,
                                  W(1),
                                  W(0),
                                  F1,
                                  F0,
                                  W(2),
                                  W(0),
                                  F0,
                                  F1}));
// One box for bone 1, given as the 16-bit index 0x0101 (only the low byte counts).
const Bytes kBoxes = Chunk(7, Cat({{1}, W(0x0101), V3(FM1, FM1, FM1), V3(F1, F1, FH)}));
// The good file holds this chunk and the empty one, so the first test also shows that both are
// accepted without a notice.
const Bytes kSixFloats = Chunk(8, Cat({F1, F1, F1, F1, F1, F1}));
const Bytes kEmpty = Chunk(10, {}, 9);

// Starts as a complete good file, so a test replaces or patches just the chunk it is about.
struct Parts {
    Bytes skeleton = kSkeleton, restPose = kRestPose, textures = kTextures, mesh = kMesh, boxes = kBoxes;
    Bytes extra;
};
// extra goes right before the end tag, so a bad chunk placed there is met after the good ones have
// been read.
Bytes BoneFile(const Parts& p)
{
    return Cat({kMagic, p.skeleton, kEmpty, p.restPose, p.textures, p.mesh, kSixFloats, p.boxes, p.extra, {0xFF}});
}

// Each test gets its own object without a graphic; rv, install and notices come from the base
// fixture.
class BoneFileTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Set before any load, because the tests check that a load ends with this same prefix,
        // whether it succeeds or fails.
        std::snprintf(GetGameContext()->texturePrefix, 260, "M1_CHARACTER\\");
        WriteChecker("M1_CHARACTER/Texture/body.jpg");
    }
    void TearDown() override
    {
        // The context is reached through a global call and not owned by the fixture, so the prefix
        // is emptied to keep it from the next test.
        GetGameContext()->texturePrefix[0] = '\0';
        RenderTest::TearDown();
    }
    // Each call overwrites the same file. The loader gets only the name and finds the file as
    // name.bone inside the folder of that name.
    bool Load(const Bytes& bytes)
    {
        install.Write("M1_CHARACTER/M1_CHARACTER.bone", bytes);
        return object.LoadBoneFile("M1_CHARACTER", *rv);
    }
    // Gives null both for no graphic and for one of another kind; the kind test must come first
    // because static_cast checks nothing.
    CYModelNode* Model() const
    {
        return object.graphic != nullptr && object.graphic->IsKindOf(kGraphicModelNode)
                   ? static_cast<CYModelNode*>(object.graphic)
                   : nullptr;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& n : notices.notices) out.push_back(n.text);
        return out;
    }

    CYObject object{"avatar"};
};

} // namespace

TEST_F(BoneFileTest, ReadsBonesRestPoseTexturesMeshesAndBoxes)
{
    // The empty braces keep the defaults of all parts, so this is the full good file.
    ASSERT_TRUE(Load(BoneFile({})));
    EXPECT_TRUE(notices.notices.empty());
    CYModelNode* model = Model();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->name, "M1_CHARACTER\\M1_CHARACTER.bone");
    ASSERT_EQ(model->boneCount, 3);
    CYNode* spine = model->bones[0];
    CYNode* head = model->bones[1];
    CYNode* root = model->bones[2];
    EXPECT_STREQ(spine->name, "Bip01_Spine");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model->bones[static_cast<size_t>(i)]->boneIndex, i);
    // The parent listed after its child still holds it.
    EXPECT_EQ(model->GetChild(), root);
    EXPECT_EQ(root->GetChild(), spine);
    EXPECT_EQ(spine->GetChild(), head);
    EXPECT_EQ(spine->GetTransform().position.z, 1.0f);
    // Still the 2 from the file, not 3: the position of the parent, 1 along z, is not added in.
    EXPECT_EQ(head->GetTransform().position.z, 2.0f);
    // Three zero rotation values in the file become the identity quaternion, whose w is 1.
    EXPECT_EQ(head->GetTransform().rotation.w, 1.0f);
    // The mesh follows the root bone under the model node.
    ASSERT_NE(root->GetNext(), nullptr);
    ASSERT_TRUE(root->GetNext()->IsKindOf(kGraphicSMDMesh));
    auto* mesh = static_cast<CYSMDMesh*>(root->GetNext());
    EXPECT_STREQ(mesh->name, "Body");
    // The 0 in the mesh chunk is an index into the texture chunk's list; the mesh ends up with the
    // renderer's own number for that name.
    EXPECT_EQ(mesh->texture, rv->FindTexture("body.jpg"));
    char path[100] = {};
    rv->GetTexturePath(mesh->texture, path);
    EXPECT_STREQ(path, "M1_CHARACTER\\Texture\\body.jpg");
    ASSERT_EQ(mesh->vertices->size(), 3u);
    EXPECT_EQ((*mesh->vertices)[1].bone, 1);
    EXPECT_EQ((*mesh->vertices)[1].position.x, 1.0f);
    ASSERT_EQ(mesh->normals->size(), 1u);
    EXPECT_EQ((*mesh->normals)[0].direction.z, 1.0f);
    ASSERT_EQ(mesh->elements->size(), 1u);
    const FLTriangleVertex& tri = (*mesh->elements)[0];
    EXPECT_EQ(tri.corner[0].t, 0.75f); // 1 - 0.25
    EXPECT_EQ(tri.corner[1].vertex, 1);
    EXPECT_EQ(tri.corner[1].s, 1.0f);
    // The third corner stores v = 1, so t is 1 - 1 = 0.
    EXPECT_EQ(tri.corner[2].t, 0.0f);
    // The index 0x0101 was cut to 1, so the box belongs to the head and the spine stays without
    // one.
    EXPECT_EQ(head->boundsMin.x, -1.0f);
    EXPECT_EQ(head->boundsMax.z, 0.5f);
    EXPECT_FALSE(spine->HasBox());
    // The prefix is back to the character's folder; the object's box came from the
    // bone box under the identity.
    EXPECT_STREQ(GetGameContext()->texturePrefix, "M1_CHARACTER\\");
    EXPECT_LT(object.localBox.min.x, object.localBox.max.x);
}

TEST_F(BoneFileTest, MagicAndEndTagAloneGiveAnEmptyModel)
{
    ASSERT_TRUE(Load(Cat({kMagic, {0xFF}})));
    ASSERT_NE(Model(), nullptr);
    EXPECT_EQ(Model()->boneCount, 0);
    EXPECT_EQ(Model()->GetChild(), nullptr);
    EXPECT_TRUE(notices.notices.empty());
    // The end of the file ends the chunks as the tag does.
    CYObject other("other");
    // A second object is used so that this load does not start from the graphic the first one
    // already has.
    install.Write("M1_CHARACTER/M1_CHARACTER.bone", Cat({kMagic, kSkeleton}));
    EXPECT_TRUE(other.LoadBoneFile("M1_CHARACTER", *rv));
}

TEST_F(BoneFileTest, AMissingFileOrAWrongMagicLeavesTheObjectAlone)
{
    // Nothing was written for this name. Its notice carries the name, while a wrong magic, here
    // off by one digit, gives a fixed text.
    EXPECT_FALSE(object.LoadBoneFile("F1_CHARACTER", *rv));
    EXPECT_FALSE(Load(Cat({Raw("bone 0521bin"), {0xFF}})));
    EXPECT_EQ(object.graphic, nullptr);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"There is no Bone file : F1_CHARACTER\r\n", "Invalid SMD File\r\n"}));
}

// Counts and indexes outside their lists make the chunk bad: the model keeps what
// was read before it, and nothing is read outside the data.
TEST_F(BoneFileTest, BadChunksAreFileErrors)
{
    struct Case {
        const char* what;
        Parts parts;
    };
    // Applies one change to a fresh copy of the good parts, so the cases cannot affect each other.
    auto with = [](auto change) {
        Parts p;
        change(p);
        return p;
    };
    // Offsets into the mesh chunk count its two leading bytes: 2 to 6 hold "Body" and its zero, 7
    // the texture, 8 and 9 the vertex count, 10 the first vertex's bone. A corner takes 12 bytes
    // (two 16-bit indexes, two floats), so size - 12 is the last corner's vertex and size - 10 its
    // normal. Setting byte 9 to 0x80 turns the count 3 into 0x8003, negative as a signed 16-bit
    // number.
    const Case cases[] = {
        {"unknown chunk type", with([](Parts& p) { p.extra = Chunk(3, {}); })},
        {"negative bone count", with([](Parts& p) { p.skeleton = Chunk(0, {0xFF}); })},
        {"parent outside", with([](Parts& p) {
             // With a single bone the only index is 0, so parent 5 names nothing.
             p.skeleton = Chunk(0, Cat({{1}, {5}, Str("A")}));
         })},
        {"parent cycle", with([](Parts& p) {
             // A is under B and B under A, while C is a proper root: having some root is not
             // enough to make the list good.
             p.skeleton = Chunk(0, Cat({{3}, {1}, Str("A"), {0}, Str("B"), {0xFF}, Str("C")}));
         })},
        {"own parent", with([](Parts& p) {
             p.skeleton = Chunk(0, Cat({{1}, {0}, Str("A")}));
         })},
        {"second skeleton", with([](Parts& p) { p.extra = kSkeleton; })},
        {"rest pose past the bones", with([](Parts& p) { p.restPose = Chunk(1, {4}); })},
        {"negative texture count", with([](Parts& p) { p.textures = Chunk(5, I(-1)); })},
        {"texture count past the table", with([](Parts& p) { p.textures = Chunk(5, I(10472)); })},
        {"texture index outside", with([](Parts& p) { p.mesh[7] = 1; })},
        {"vertex bone outside the skeleton", with([](Parts& p) { p.mesh[10] = 3; })},
        {"negative vertex bone", with([](Parts& p) { p.mesh[10] = 0xFF; })},
        {"negative vertex count", with([](Parts& p) { p.mesh[9] = 0x80; })},
        {"corner vertex outside", with([](Parts& p) { p.mesh[p.mesh.size() - 12] = 3; })},
        {"corner normal outside", with([](Parts& p) { p.mesh[p.mesh.size() - 10] = 1; })},
        {"box bone outside", with([](Parts& p) { p.boxes[3] = 7; })},
    };
    for (const Case& c : cases) {
        notices.notices.clear();
        // Drops the previous case's model; otherwise the check below that a model was kept could
        // pass on a leftover.
        object.SetGraphic(nullptr);
        EXPECT_FALSE(Load(BoneFile(c.parts))) << c.what;
        EXPECT_EQ(Texts(), std::vector<std::string>{"File Error SMD!!\r\n"}) << c.what;
        EXPECT_NE(Model(), nullptr) << c.what; // what was read stays the graphic
        EXPECT_STREQ(GetGameContext()->texturePrefix, "M1_CHARACTER\\") << c.what;
    }
    // A file cut short inside a mesh or inside a tag's payload.
    for (const Bytes& cut : {Cat({kMagic, kSkeleton, kTextures, Bytes(kMesh.begin(), kMesh.begin() + 30)}),
                             Cat({kMagic, kSkeleton, {1, 'B', 'o'}})}) {
        // The first cut keeps 30 bytes of the mesh and so ends halfway through the second vertex's
        // position, bytes 24 to 35. The second ends after two letters with no closing zero.
        notices.notices.clear();
        EXPECT_FALSE(Load(cut));
        EXPECT_EQ(Texts(), std::vector<std::string>{"File Error SMD!!\r\n"});
    }
}

TEST_F(BoneFileTest, ObjectModelFilesGiveANodeOrNone)
{
    const Bytes good = Cat({Raw("yfile 0001bin"), {5, 11}, {9, 11}, {0xFF}});
    install.Write("Data/thing.y", good);
    // The first chunk is good; type 12 in the second is what makes the file fail.
    install.Write("Data/bad.y", Cat({Raw("yfile 0001bin"), {5, 11}, {5, 12}, {0xFF}}));
    install.Write("Data/wrong.y", Cat({Raw("yfile 0002bin"), {0xFF}}));

    EXPECT_EQ(object.LoadGraphic("Data\\bad.y", 0), kLoadGraphicFailed);
    EXPECT_EQ(object.LoadGraphic("Data\\wrong.y", 0), kLoadGraphicFailed);
    EXPECT_EQ(object.LoadGraphic("Data\\missing.y", 0), kLoadGraphicFailed);
    // Unlike a bone file, a model file that fails part way leaves no graphic, even though bad.y
    // had a good chunk first.
    EXPECT_EQ(object.graphic, nullptr);
    // Three failures but two notices: the missing file is told only by the return value.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"File Error!!\r\n", "Invalid SMD File\r\n"}));

    ASSERT_EQ(object.LoadGraphic("Data\\thing.y", 0), 0);
    ASSERT_NE(object.graphic, nullptr);
    EXPECT_TRUE(object.graphic->IsKindOf(kGraphicNode));
    EXPECT_STREQ(object.graphic->name, "Data\\thing.y");
    // A second load is refused and leaves the graphic as it was.
    CYGraphicObject* before = object.graphic;
    // The same good file again, so the refusal comes from the graphic already in place.
    EXPECT_EQ(object.LoadGraphic("Data\\thing.y", 0), kLoadGraphicFailed);
    EXPECT_EQ(object.graphic, before);
}
