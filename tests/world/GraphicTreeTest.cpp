/*
 * Builds small trees of graphic objects by hand and checks what the tree does with them: linking,
 * counting, cloning, drawing, picking, name search and transforms. Nodes made with new are handed
 * to a parent, and the root is either a local or is released and then deleted. Most numbers are
 * chosen so that a wrong order, a leaked transform or a skipped node changes the expected value.
 * The fixture's renderer receives the matrices when a tree is drawn and supplies the texture size
 * for images.
 */
#include <cmath>
#include <memory>

#include "RenderFixture.h"
#include "world/GraphicObject.h"

using wtest::RenderTest;

namespace {

// The box is a cube about the node's own origin with edge 2 * half, so a node with half 1 placed
// at x 10 covers 9 to 11. The caller hands the raw pointer on to a tree.
CYNode* NodeWithBox(const char* name, float half)
{
    auto* n = new CYNode(name);
    n->boundsMin = {-half, -half, -half};
    n->boundsMax = {half, half, half};
    return n;
}

// Counts the live objects of one class, to see that releases free everything.
struct CountedMesh : CYSMDMesh {
    // Shared by all instances, so a test sets it to zero before it makes its first mesh.
    static inline int live = 0;
    CountedMesh() { ++live; }
    ~CountedMesh() override { --live; }
};

class GraphicTreeTest : public RenderTest {};

} // namespace

TEST_F(GraphicTreeTest, KindsAnswerTheirOwnNumberAndZero)
{
    struct Case {
        std::unique_ptr<CYGraphicObject> node;
        int kind;
    };
    // The plain object has -1 here, a number the loop below never asks for, so it must answer to 0
    // alone.
    Case cases[] = {{std::make_unique<CYGraphicObject>("g"), -1}, {std::make_unique<CYNode>("n"), 1},
                    {std::make_unique<CYSMDMesh>("s"), 2},        {std::make_unique<CYMesh>("m"), 4},
                    {std::make_unique<CY2DImage>("i", -1), 6},    {std::make_unique<CYModelNode>("b"), 8}};
    for (const Case& c : cases) {
        for (int k = 0; k <= 8; ++k) {
            EXPECT_EQ(c.node->IsKindOf(k), k == 0 || k == c.kind) << c.node->name << " " << k;
        }
    }
}

TEST_F(GraphicTreeTest, LinksAppendChildrenAndSiblingsAtTheEnd)
{
    CYNode root("root");
    auto* a = new CYNode("a");
    auto* b = new CYNode("b");
    auto* c = new CYNode("c");
    root.AddChild(a);
    root.AddChild(b);
    EXPECT_EQ(root.GetChild(), a);
    EXPECT_EQ(a->GetNext(), b);
    // The result tells where the node went and is no success flag: a already had b behind it, so c
    // comes back, while d below lands directly behind c and the answer is null.
    EXPECT_EQ(a->AppendSibling(c), c); // appended after b
    EXPECT_EQ(b->GetNext(), c);
    auto* d = new CYNode("d");
    EXPECT_EQ(c->AppendSibling(d), nullptr); // became next directly
    int count = 0;
    root.CountNodes(count);
    // The root counts itself: root, a, b, c and d.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(root.tag, root.name);
}

TEST_F(GraphicTreeTest, CountNodesCountsNodesOnly)
{
    CYNode root("root");
    root.AddChild(new CYNode("a"));
    root.AddChild(new CYNode("b"));
    root.AddChild(new CYSMDMesh("skin"));
    int count = 0;
    root.CountNodes(count);
    // Root, a and b count; the skin hangs in the same child list but adds nothing.
    EXPECT_EQ(count, 3);
}

TEST_F(GraphicTreeTest, ClonesShareMeshArraysAndKeepTheirSourcesTag)
{
    CountedMesh::live = 0;
    auto* root = new CYModelNode("body");
    auto* hip = new CYNode("hip");
    auto* knee = new CYNode("knee");
    auto* skin = new CountedMesh();
    skin->vertices->push_back({1, Vec3{1, 2, 3}});
    root->AddChild(hip);
    hip->AddChild(knee);
    // Called on the root's first child, this makes the skin the root's second child; the lines
    // node added below goes behind it, giving hip, skin, lines.
    hip->AppendSibling(skin);
    hip->SetPosition(1, 2, 3);
    hip->drawScale = {2, 2, 2};
    // The bones are plain pointers into this tree, so copying them unchanged would leave a clone
    // pointing at its source's nodes.
    root->bones = {hip, knee};
    root->boneCount = 2;
    root->AddChild(new CYLines("lines", {}, nullptr));

    auto* copy = static_cast<CYModelNode*>(root->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsKindOf(kGraphicModelNode));
    // The tag is the link back to the source: a new node has its own name there, a clone has the
    // name of the node it came from.
    EXPECT_EQ(copy->tag, root->name);
    auto* copyHip = static_cast<CYNode*>(copy->GetChild());
    ASSERT_NE(copyHip, hip);
    EXPECT_EQ(copyHip->tag, hip->name);
    EXPECT_FLOAT_EQ(copyHip->transform.position.y, 2);
    EXPECT_FLOAT_EQ(copyHip->drawScale.x, 1); // reset on clones
    // The bones point into the clone's own tree, found by tag.
    ASSERT_EQ(copy->bones.size(), 2u);
    EXPECT_EQ(copy->bones[0], copyHip);
    EXPECT_EQ(copy->bones[1], copyHip->GetChild());
    EXPECT_EQ(copy->bones[1]->tag, knee->name);
    // The lines node does not clone: the copy's chain ends at the skin.
    auto* copySkin = static_cast<CYSMDMesh*>(copyHip->GetNext());
    ASSERT_NE(copySkin, nullptr);
    EXPECT_EQ(copySkin->GetNext(), nullptr);
    EXPECT_EQ(copySkin->vertices.get(), skin->vertices.get());
    EXPECT_EQ(CountedMesh::live, 1); // the clone is a plain mesh

    // A clone of the clone still finds its bones (tags pass on unchanged).
    auto* second = static_cast<CYModelNode*>(copy->Clone());
    EXPECT_EQ(second->bones[1], second->GetChild()->GetChild());
    EXPECT_EQ(second->bones[1]->tag, knee->name);

    // Releasing the source leaves the clones' shared arrays alive.
    const std::weak_ptr<std::vector<SMDVertex>> arrays = skin->vertices;
    // Release comes before delete for each of the three trees; after both, the child meshes are
    // gone as well. The vertex read through copySkin must come before the copy's own release.
    root->Release();
    delete root;
    EXPECT_EQ(CountedMesh::live, 0);
    ASSERT_FALSE(arrays.expired());
    EXPECT_FLOAT_EQ(copySkin->vertices->at(0).position.z, 3);
    copy->Release();
    delete copy;
    EXPECT_FALSE(arrays.expired());
    second->Release();
    delete second;
    EXPECT_TRUE(arrays.expired()); // freed once, by the last user
}

TEST_F(GraphicTreeTest, RenderSetsWorldAndBoneMatricesAndSkipsHiddenSubtrees)
{
    rv->SetMatrix(0, Matrix4x4::Identity());
    rv->SetMatrix(1, Matrix4x4::Identity());
    CYNode root("root");
    root.SetPosition(10, 0, 0);
    // The bone index picks the entry of boneMatrices that drawing this node fills.
    root.boneIndex = 0;
    auto* arm = new CYNode("arm");
    arm->SetPosition(0, 5, 0);
    arm->SetScale(2, 2, 2);
    arm->boneIndex = 1;
    auto* hidden = new CYNode("hidden");
    hidden->visible = 0;
    hidden->boneIndex = 2;
    auto* underHidden = new CYNode("under");
    underHidden->boneIndex = 3;
    hidden->AddChild(underHidden);
    auto* after = new CYNode("after");
    after->boneIndex = 4;
    root.AddChild(arm);
    root.AddChild(hidden);
    root.AddChild(after);
    // No transform in this tree yields 77, so the value survives only if drawing leaves entries 2
    // and 3 alone.
    rv->boneMatrices[2].at(0, 3) = 77;
    rv->boneMatrices[3].at(0, 3) = 77;
    root.Render(*rv);
    EXPECT_FLOAT_EQ(rv->boneMatrices[0].at(0, 3), 10);
    // The arm's entry combines parent and own transform: x 10 from the root, y 5 of its own, and
    // its scale of 2 on the diagonal.
    EXPECT_FLOAT_EQ(rv->boneMatrices[1].at(0, 3), 10);
    EXPECT_FLOAT_EQ(rv->boneMatrices[1].at(1, 3), 5);
    EXPECT_FLOAT_EQ(rv->boneMatrices[1].at(0, 0), 2);
    // The matrix for normals leaves the scale out, so the diagonal stays 1 where the bone matrix
    // has 2.
    EXPECT_FLOAT_EQ(rv->boneNormalMatrices[1].at(0, 0), 1);
    EXPECT_FLOAT_EQ(rv->boneMatrices[2].at(0, 3), 77); // hidden: not drawn
    EXPECT_FLOAT_EQ(rv->boneMatrices[3].at(0, 3), 77); // nor its children
    // This node has no offset of its own, so 10 is the root's; the arm's move and scale must not
    // carry over to its siblings.
    EXPECT_FLOAT_EQ(rv->boneMatrices[4].at(0, 3), 10); // siblings after it are
    EXPECT_FLOAT_EQ(rv->worldMatrix.at(0, 3), 0);      // restored
    EXPECT_FLOAT_EQ(rv->worldMatrix.at(0, 0), 1);
}

TEST_F(GraphicTreeTest, PickTypesOneTwoFourAndEight)
{
    CYNode root("root");
    auto* near = NodeWithBox("near", 1);
    near->SetPosition(10, 0, 0);
    auto* far = NodeWithBox("far", 1);
    far->SetPosition(20, 0, 0);
    auto* flat = new CYNode("flat"); // boundsMin.x == boundsMax.x: no box
    flat->boundsMin = {0, -5, -5};
    flat->boundsMax = {0, 5, 5};
    auto* underFlat = NodeWithBox("underFlat", 1);
    underFlat->SetPosition(5, 0, 0);
    flat->AddChild(underFlat);
    // Far is added before near on purpose: a segment pick has to compare distances, while the
    // overlap pick below shows the order of the walk.
    root.AddChild(far);
    root.AddChild(near);
    root.AddChild(flat);
    BoxBounds bounds = BoxBounds::Empty();
    root.UpdateBounds(Matrix4x4::Identity(), bounds);
    // The least x is underFlat's 5 - 1, the greatest is far's 20 + 1. The y limit of 1 shows that
    // flat's own extent of 5 is left out although its child counts.
    EXPECT_FLOAT_EQ(bounds.min.x, 4);
    EXPECT_FLOAT_EQ(bounds.max.x, 21);
    EXPECT_FLOAT_EQ(bounds.max.y, 1);

    for (LONG type : {NodeTrace::segment, NodeTrace::segmentAlt}) {
        NodeTrace q;
        InitTraceResult(q);
        q.queryType = type;
        q.start = {0, 0, 0};
        q.end = {30, 0, 0};
        root.Pick(q);
        EXPECT_EQ(q.hitNode, underFlat) << type; // the child of a box-less node is picked
        // Nearest is a fraction of the segment, not a length: underFlat's front face lies at x 4
        // on a segment 30 long.
        EXPECT_NEAR(q.nearest, 4.0f / 30, 1e-5f);
        EXPECT_FLOAT_EQ(q.hitNormal.x, 0);
    }
    {
        NodeTrace q;
        InitTraceResult(q);
        q.queryType = NodeTrace::boxOverlap;
        // Given as a corner and three edges, the box runs from x 9.5 to 22.5, over near's 9 to 11
        // and far's 19 to 21 but clear of underFlat's 4 to 6.
        q.box = {{9.5f, -0.5f, -0.5f}, {13, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // overlaps near and far
        EXPECT_TRUE(root.Pick(q));
        EXPECT_EQ(q.hitNode, far); // the first in the walk stops it
        EXPECT_EQ(q.nearest, 0);
    }
    {
        NodeTrace q;
        InitTraceResult(q);
        q.queryType = NodeTrace::sweptBox;
        // The box travels 3.5 along x from this start, and near's face at x 9 lies in its way, so
        // the hit comes before the end of the move.
        q.startBox = {{6, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        q.box = {{9.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        root.Pick(q);
        EXPECT_EQ(q.hitNode, near);
        EXPECT_LT(q.nearest, 1);
    }
    // Hidden nodes are not picked.
    near->visible = 0;
    NodeTrace q;
    InitTraceResult(q);
    q.queryType = NodeTrace::segment;
    // Starting at x 9 leaves underFlat behind the segment; with near hidden, far is the one box
    // left to hit.
    q.start = {9, 0, 0};
    q.end = {30, 0, 0};
    root.Pick(q);
    EXPECT_EQ(q.hitNode, far);
}

TEST_F(GraphicTreeTest, FindByNameIgnoresCaseAndHandsOutTheLocalMatrix)
{
    CYNode root("Root");
    auto* hand = new CYNode("Bip01 R Hand");
    hand->SetPosition(3, 4, 5);
    auto* arm = new CYNode("arm");
    arm->AddChild(hand);
    // The mesh comes first, so the search must get past a sibling that does not match and then go
    // down below arm.
    root.AddChild(new CYMesh("mesh"));
    root.AddChild(arm);
    const Matrix4x4* found = nullptr;
    root.FindByName("bip01 r HAND", found);
    ASSERT_NE(found, nullptr);
    EXPECT_FLOAT_EQ(found->at(0, 3), 3);
    EXPECT_FLOAT_EQ(found->at(2, 3), 5);
    // Cleared because the earlier hit would otherwise still be in it and hide a wrong result.
    found = nullptr;
    root.FindByName("nobody", found);
    EXPECT_EQ(found, nullptr);
    root.FindByNameEx(1, found, 2, 3, 4);
    EXPECT_EQ(found, nullptr);
}

TEST_F(GraphicTreeTest, NodeTransformsAndImages)
{
    CYNode n("n");
    n.SetRotationZ(kPi / 2);
    n.SetScale(2, 1, 1);
    n.SetPosition(1, 0, 0);
    Matrix4x4 local;
    n.GetLocalMatrix(local);
    Vec3 p;
    TransformPoint(p, Vec3{1, 0, 0}, local); // scaled to 2, turned to +y, moved by 1
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    n.SetScale(1, 1, 1);
    n.GetLocalMatrix(local);
    CYNode m("m");
    m.SetFromMatrix(local, false);
    EXPECT_NEAR(m.transform.position.x, 1, 1e-5f);
    EXPECT_FLOAT_EQ(m.transform.scale.x, 1);
    // A quarter turn about z has the quaternion z part sin(45 degrees), about 0.707. The absolute
    // value is taken because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::fabs(m.transform.rotation.z), std::sin(kPi / 4), 1e-4f);

    WriteChecker("Data/img.jpg", 16);
    // The texture must be in slot 3 before the image is made, since the image takes its 16 pixel
    // width from that slot when constructed.
    ASSERT_EQ(rv->AddTexture(3, "img", "Data\\img.jpg", 0, 0), 3);
    CY2DImage image("img", 3);
    EXPECT_EQ(image.texWidth, 16);
    EXPECT_EQ(image.size, 2);
    EXPECT_NEAR(image.boundsMax.x, 16 * 0.2380952f, 1e-5f);
    EXPECT_NEAR(image.boundsMax.z, 8, 1e-5f);
    image.SetAnchor(50, 0, 0);
    std::unique_ptr<CYGraphicObject> copy(image.Clone());
    auto* imageCopy = static_cast<CY2DImage*>(copy.get());
    EXPECT_EQ(imageCopy->position.x, 0); // position is not copied
    EXPECT_EQ(imageCopy->texture, 3);
    BoxBounds bounds = BoxBounds::Empty();
    image.UpdateBounds(Matrix4x4::Identity(), bounds);
    // The width spreads to both sides of the anchor: half of it is 16 * 0.2380952, about 3.81, so
    // the left edge is near 46.19.
    EXPECT_NEAR(bounds.min.x, 50 - 16 * 0.2380952f, 1e-4f);
    NodeTrace q;
    InitTraceResult(q);
    q.queryType = NodeTrace::segment;
    // The segment crosses the picture along y at the anchor's x, and z 4 is below the top edge at
    // 8.
    q.start = {50, -100, 4};
    q.end = {50, 100, 4};
    image.Pick(q);
    EXPECT_EQ(q.hitNode, &image);
    EXPECT_FLOAT_EQ(q.hitNormal.z, 1);
}
