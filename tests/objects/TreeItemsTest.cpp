// The tree table file and the scenery items that read it: Z meshes, sprites, trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "RecordingObjectView.h"
#include "SampleTreeInfo.h"
#include "SampleTrees.h"
#include "TempInstall.h"
#include "app/GameContext.h"
#include "objects/SceneryItems.h"
#include "objects/TreeTable.h"
#include "world/GraphicObject.h"

namespace {

// The byte of a table row, from the layout: record (tree x 5 + season) x 150, row x 30,
// then the age.
size_t At(int tree, int season, int row, int age)
{
    return static_cast<size_t>((tree * 5 + season) * 150 + row * 30 + age);
}

class TreeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillDefaultTreeTable();
        g_treeSeason = 20;
    }
    void TearDown() override
    {
        FillDefaultTreeTable();
        g_treeSeason = 20;
    }
};

TEST_F(TreeTableTest, HandWrittenFileIsReadByRecordRowAndAge)
{
    std::vector<BYTE> file(22500, 0);
    file[At(3, 2, 1, 19)] = 192; // tree 3, summer, scale row, age 19
    file[At(3, 3, 1, 19)] = 64;  // the same in autumn
    file[At(3, 2, 2, 19)] = 4;   // leaves per point
    file[At(3, 3, 2, 19)] = 8;
    file[At(29, 4, 4, 29)] = 77; // the very last byte
    file[At(0, 0, 0, 0)] = 9;    // row 0 is stored though never read
    EXPECT_EQ(ParseTreeTable(file.data(), file.size()), 22500u);
    EXPECT_EQ(g_treeTable[22499], 77);
    EXPECT_EQ(TreeTableByte(kTreeRowScale, 3, 2, 19), 192);
    EXPECT_EQ(TreeTableByte(kTreeRowSize, 29, 4, 29), 77);
    EXPECT_EQ(TreeTableByte(kTreeRowUnused, 0, 0, 0), 9);
    struct Case {
        int row;
        LONG season;
        LONG want;
    } cases[] = {
        {kTreeRowScale, 20, 192}, {kTreeRowScale, 30, 64}, {kTreeRowScale, 25, 128}, // half and half
        {kTreeRowScale, 21, 179}, {kTreeRowLeaves, 25, 6}, {kTreeRowLeaves, 29, 7},  // (4 x 1 + 8 x 9) / 10 = 7
    };
    for (const Case& c : cases) EXPECT_EQ(TreeTableValue(c.row, 3, 19, c.season), c.want) << c.row << " " << c.season;
}

TEST_F(TreeTableTest, MissingShortAndLongFiles)
{
    TempInstall install;
    // No file: the defaults everywhere.
    LoadTreeTable();
    for (int tree : {0, 17, 29})
        for (LONG season : {0, 25, 49})
            for (LONG age : {0, 19, 29}) {
                EXPECT_EQ(TreeTableValue(kTreeRowScale, tree, age, season), 128);
                EXPECT_EQ(TreeTableValue(kTreeRowLeaves, tree, age, season), 3);
                EXPECT_EQ(TreeTableValue(kTreeRowSpread, tree, age, season), 20);
                EXPECT_EQ(TreeTableValue(kTreeRowSize, tree, age, season), 30);
            }
    // A file of one record changes that record only.
    std::string one(150, '\x05');
    install.Write("Data/tree_info.yb", one);
    LoadTreeTable();
    EXPECT_EQ(TreeTableByte(kTreeRowScale, 0, 0, 7), 5);
    EXPECT_EQ(TreeTableByte(kTreeRowScale, 0, 1, 7), 128);
    // A longer file is read up to the table's size.
    std::string longer(22600, '\x02');
    install.Write("Data/tree_info.yb", longer);
    LoadTreeTable();
    EXPECT_EQ(TreeTableByte(kTreeRowSize, 29, 4, 29), 2);
}

// The sample's table by kind (tree index = place in the kinds' table): leafy trees
// fullest in summer and sparsest in winter, needle trees the same all year, every kind
// growing with age, indices past the kinds at the defaults.
TEST_F(TreeTableTest, SampleFileGivesEachKindItsSeasons)
{
    const std::string bytes = sampledata::TreeInfoBytes();
    ASSERT_EQ(bytes.size(), 22500u);
    ParseTreeTable(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    const int oak = 0, pine = 1;
    ASSERT_STREQ(sampledata::kSampleTreeKinds[oak].name, "oak");
    ASSERT_STREQ(sampledata::kSampleTreeKinds[pine].name, "pine");
    EXPECT_EQ(TreeTableValue(kTreeRowLeaves, oak, 19, 0), 3);  // spring
    EXPECT_EQ(TreeTableValue(kTreeRowLeaves, oak, 19, 10), 4); // summer
    EXPECT_EQ(TreeTableValue(kTreeRowLeaves, oak, 19, 40), 2); // winter
    EXPECT_EQ(TreeTableValue(kTreeRowLeaves, oak, 19, 35), 2); // (3 x 5 + 2 x 5) / 10
    for (int season : {0, 10, 20, 30, 40}) EXPECT_EQ(TreeTableValue(kTreeRowLeaves, pine, 19, season), 2) << season;
    EXPECT_EQ(TreeTableValue(kTreeRowScale, oak, 0, 10), 128);
    EXPECT_EQ(TreeTableValue(kTreeRowScale, pine, 19, 10), 147);
    EXPECT_GT(TreeTableValue(kTreeRowSize, oak, 19, 10), TreeTableValue(kTreeRowSize, pine, 19, 10)); // broad clumps
    const int past = static_cast<int>(std::size(sampledata::kSampleTreeKinds));
    EXPECT_EQ(TreeTableValue(kTreeRowLeaves, past, 19, 20), 3);
    EXPECT_EQ(TreeTableValue(kTreeRowSize, 29, 19, 20), 30);
}

TEST_F(TreeTableTest, SeasonFourBlendsIntoZeroAndValuesStayInTheTable)
{
    g_treeTable[At(5, 4, kTreeRowSpread, 10)] = 40;
    g_treeTable[At(5, 0, kTreeRowSpread, 10)] = 10;
    EXPECT_EQ(TreeTableValue(kTreeRowSpread, 5, 10, 45), 25);
    EXPECT_EQ(TreeTableValue(kTreeRowSpread, 5, 10, 49), 13); // (40 + 10 x 9) / 10
    // Tree indexes, ages and season values outside the table are held at its edges.
    g_treeTable[At(29, 4, kTreeRowSize, 29)] = 99;
    g_treeTable[At(0, 0, kTreeRowSize, 0)] = 11;
    // Season value 60 is held at 49: nine tenths of the way from winter into spring.
    EXPECT_EQ(TreeTableValue(kTreeRowSize, 0x7FFF, 35, 60), (99 + 30 * 9) / 10);
    EXPECT_EQ(TreeTableValue(kTreeRowSize, 0x7FFF, 35, 40), 99);
    EXPECT_EQ(TreeTableValue(kTreeRowSize, -3, -1, -10), 11);
    EXPECT_EQ(TreeTableByte(9, 40, 9, 300), TreeTableByte(kTreeRowSize, 29, 4, 29));
}

TEST_F(TreeTableTest, SaveWritesTheRawTable)
{
    TempInstall install;
    std::filesystem::create_directories(install.Root() / "Data");
    g_treeTable[At(2, 1, 3, 4)] = 200;
    ASSERT_TRUE(SaveTreeTable());
    const std::string file = install.Read("Data/tree_info.yb");
    ASSERT_EQ(file.size(), 22500u);
    EXPECT_EQ(static_cast<unsigned char>(file[At(2, 1, 3, 4)]), 200);
    EXPECT_EQ(static_cast<unsigned char>(file[At(2, 1, 1, 4)]), 128);
}

// ---- tree items -------------------------------------------------------------------------

class TreeItemTest : public TreeTableTest {
protected:
    // A template as the item reader leaves it, and a clone of it.
    std::unique_ptr<CYTreeItemObject> MakeTree(LONG treeIndex)
    {
        auto t = std::make_unique<CYTreeItemObject>("Oak");
        const LONG meshes[4] = {11, 12, 13, 14};
        t->SetGrowthRange(meshes);
        LONG textures[CYTreeItemObject::kLeafTextures];
        for (int i = 0; i < CYTreeItemObject::kLeafTextures; ++i) textures[i] = 1000 + i;
        t->SetStageTable(textures);
        t->id = (CLASS_TREE << 16) | treeIndex;
        return t;
    }
    static CYNode& Node(CYBaseObject& o) { return static_cast<CYNode&>(*o.graphic); }
};

TEST_F(TreeItemTest, TemplateResetsTheSeasonAndClonesTakeAgeNineteen)
{
    g_treeSeason = 30;
    auto t = MakeTree(1);
    EXPECT_EQ(g_treeSeason, 0);
    EXPECT_EQ(t->ZMeshIndex(), kDefaultZMesh);
    EXPECT_NE(t->flags & kFlagStaticBackground, 0u);
    std::unique_ptr<CYTreeItemObject> c(static_cast<CYTreeItemObject*>(t->Clone()));
    EXPECT_EQ(c->treeAge, 19);
    EXPECT_EQ(c->ZMeshIndex(), 12);
    EXPECT_NE(c->flags & kFlagNoNightDarkening, 0u);
    EXPECT_EQ(c->leafTextures[79], 1079);
}

TEST_F(TreeItemTest, AgePicksTheMeshOfItsGroupAndTheTableScale)
{
    auto t = MakeTree(4);
    g_treeTable[At(4, 0, kTreeRowScale, 25)] = 64;
    struct Case {
        LONG age;
        LONG mesh;
        float scale;
    } cases[] = {{0, 11, 1.0f},  {9, 11, 1.0f},  {10, 12, 1.0f},  {25, 13, 0.5f},
                 {30, 14, 1.0f}, {39, 14, 1.0f}, {400, 14, 1.0f}, {-5, 11, 1.0f}};
    for (const Case& c : cases) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(c.age));
        ASSERT_TRUE(t->SetKeyValue("treeage", text));
        EXPECT_EQ(t->ZMeshIndex(), c.mesh) << c.age;
        EXPECT_FLOAT_EQ(Node(*t).transform.scale.x, c.scale) << c.age;
        char out[32] = {};
        ASSERT_TRUE(t->GetKeyValue("TreeAge", out));
        EXPECT_STREQ(out, text);
    }
    char out[32] = {};
    ASSERT_TRUE(t->SetKeyValue("ZMESHINDEX", "77"));
    ASSERT_TRUE(t->GetKeyValue("ZMeshIndex", out));
    EXPECT_STREQ(out, "77");
    EXPECT_FALSE(t->SetKeyValue("Colour", "1"));
}

TEST_F(TreeItemTest, DefaultTableLeavesInEverySeason)
{
    auto t = MakeTree(7);
    t->SetAge(19);
    const Vec3 points[2] = {{0, 0, 100}, {10, 0, 80}};
    std::vector<TreeLeafSprite> leaves;
    for (LONG season : {0, 15, 20, 45}) {
        g_treeSeason = season;
        t->ComputeLeaves(points, 2, {1000, 2000, 0}, leaves);
        ASSERT_EQ(leaves.size(), 6u) << season;
        for (const TreeLeafSprite& l : leaves) EXPECT_FLOAT_EQ(l.size, 30 * 0.033333335f);
    }
    g_treeSeason = 20;
    t->ComputeLeaves(points, 2, {1000, 2000, 0}, leaves);
    for (size_t i = 0; i < leaves.size(); ++i) {
        // Age group 1, season 2: texture (1 x 5 + 2) x 4 + leaf mod 4.
        EXPECT_EQ(leaves[i].texture, 1000 + 28 + static_cast<LONG>(i % 3 % 4)) << i;
        const Vec3& p = points[i / 3];
        const float dx = leaves[i].position.x - 1000 - p.x, dy = leaves[i].position.y - 2000 - p.y,
                    dz = leaves[i].position.z - p.z;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 20.0f, 0.01f) << i; // the spread
    }
}

TEST_F(TreeItemTest, HalfwayBetweenSeasonsHalfTheLeavesTakeTheNext)
{
    auto t = MakeTree(2);
    for (int s = 0; s < 5; ++s) g_treeTable[At(2, s, kTreeRowLeaves, 19)] = 4;
    t->SetAge(19);
    g_treeSeason = 25;
    const Vec3 point{0, 0, 50};
    std::vector<TreeLeafSprite> leaves;
    t->ComputeLeaves(&point, 1, {}, leaves);
    ASSERT_EQ(leaves.size(), 4u);
    EXPECT_EQ(leaves[0].texture, 1000 + (5 + 3) * 4 + 0); // autumn
    EXPECT_EQ(leaves[1].texture, 1000 + (5 + 3) * 4 + 1);
    EXPECT_EQ(leaves[2].texture, 1000 + (5 + 2) * 4 + 2); // summer
    EXPECT_EQ(leaves[3].texture, 1000 + (5 + 2) * 4 + 3);
    g_treeSeason = 45; // winter into spring: the next season is 0
    t->ComputeLeaves(&point, 1, {}, leaves);
    EXPECT_EQ(leaves[0].texture, 1000 + (5 + 0) * 4 + 0);
    EXPECT_EQ(leaves[3].texture, 1000 + (5 + 4) * 4 + 3);
    // No more than 50 marker points are ever read.
    std::vector<Vec3> many(80, Vec3{1, 1, 1});
    t->ComputeLeaves(many.data(), 80, {}, leaves);
    EXPECT_EQ(leaves.size(), 200u);
}

TEST_F(TreeItemTest, CrownBoxIsTheUpperMiddleOfTheWorldBox)
{
    const OrientedBox world{{0, 0, 0}, {90, 0, 0}, {0, 60, 0}, {0, 0, 200}};
    const OrientedBox c = CYTreeItemObject::CrownBox(world);
    EXPECT_FLOAT_EQ(c.origin.x, 15);
    EXPECT_FLOAT_EQ(c.origin.y, 10);
    EXPECT_FLOAT_EQ(c.origin.z, 100);
    EXPECT_FLOAT_EQ(c.edgeA.x, 60);
    EXPECT_FLOAT_EQ(c.edgeB.y, 40);
    EXPECT_FLOAT_EQ(c.edgeC.z, 100);
    // A ray through the crown's middle enters it later than the box's side; one past
    // the trunk's height misses it.
    const float through = SegmentBoxEntryFraction({-100, 30, 150}, {200, 30, 150}, c);
    EXPECT_NEAR(through, 115.0f / 300.0f, 1e-4f);
    EXPECT_TRUE(SegmentOrientedBoxOverlap({-100, 30, 150}, {200, 30, 150}, c));
    EXPECT_FALSE(SegmentOrientedBoxOverlap({-100, 30, 50}, {200, 30, 50}, c));
}

TEST_F(TreeItemTest, RaysThatMeetTheMeshCountAtTheCrown)
{
    auto t = MakeTree(3);
    t->entity->solid = 1;
    t->localBox = {{-45, -30, 0}, {45, 30, 200}};
    t->worldBox = t->localBox;
    t->graphic->boundsMin.x = 0;    // the recording view's root translation
    t->graphic->boundsMax.x = 0.9f; // the recording view's mesh hit fraction
    RecordingObjectView view;
    struct Case {
        float z;
        float nearest;
    } cases[] = {{150, 70.0f / 300.0f}, {50, 0.9f}};
    for (const Case& c : cases) {
        TraceQuery trace;
        trace.queryType = TraceQuery::segment;
        trace.start = {-100, 0, c.z};
        trace.end = {200, 0, c.z};
        t->TraceTest(trace, view);
        EXPECT_NEAR(trace.nearest, c.nearest, 1e-4f) << c.z;
        EXPECT_EQ(trace.hitObject, t.get());
    }
    // A sprite is never hit.
    CY2DSpriteItemObject sign("Sign");
    sign.entity->solid = 1;
    sign.worldBox = t->worldBox;
    TraceQuery trace;
    trace.queryType = TraceQuery::segment;
    trace.start = {-100, 0, 150};
    trace.end = {200, 0, 150};
    sign.TraceTest(trace, view);
    EXPECT_EQ(trace.hitObject, nullptr);
}

TEST(SceneryItemTest, SpritePicturesAndZMeshKeys)
{
    CY2DSpriteItemObject sprite("Sign");
    EXPECT_NE(sprite.flags & kFlagStaticBackground, 0u);
    struct Case {
        const char* set;
        LONG slot;
        const char* get;
    } cases[] = {
        {"3400", 10400, "-1"}, {"12", 10413, "12"}, {"0", 10401, "0"}, {"3401", 10401, "0"}, {"3500", 10500, "99"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(sprite.SetKeyValue("PicIndex", c.set));
        EXPECT_EQ(sprite.Image(), c.slot) << c.set;
        char out[32] = {};
        ASSERT_TRUE(sprite.GetKeyValue("picindex", out));
        EXPECT_STREQ(out, c.get);
    }
    std::unique_ptr<CY2DSpriteItemObject> copy(static_cast<CY2DSpriteItemObject*>(sprite.Clone()));
    EXPECT_EQ(copy->Image(), 10500);

    CYZMeshItemObject rock("Rock");
    EXPECT_EQ(rock.ZMeshIndex(), 361);
    rock.SetZMeshIndex(5);
    char out[32] = {};
    ASSERT_TRUE(rock.GetKeyValue("zmeshindex", out));
    EXPECT_STREQ(out, "5");
    EXPECT_FALSE(rock.GetKeyValue("PicIndex", out));
}

} // namespace

namespace {

// The dog kinds nothing creates: the food leaves a toy at each bite and is gone after
// the third; toys remove themselves five seconds after they were made, in the walk.
TEST(DogItemsTest, BitesLeaveToysThatRemoveThemselves)
{
    CYGameContext* ctx = GetGameContext();
    ctx->drawTime = 100;
    CYZMeshItemObject yard("Yard");
    auto* food = new CYDogFoodItemObject("Bone", -1);
    ASSERT_TRUE(food->AttachTo({&yard, {10, 20, 0}}));
    EXPECT_EQ(food->GetUseFlags(), 4u);
    food->Bite(0);
    food->Bite(1.5f);
    EXPECT_EQ(food->biteCount, 2);
    food->Bite(0); // the third: detached and deleted
    int toys = 0;
    for (CYBaseObject* o = yard.firstChild; o; o = o->nextSibling) {
        EXPECT_TRUE(o->IsKindOf(CLASS_DOG_TOY));
        ++toys;
    }
    EXPECT_EQ(toys, 3);
    RecordingObjectView view;
    ctx->drawTime = 104;
    yard.firstChild->Draw(view);
    EXPECT_NE(yard.firstChild, nullptr);
    ctx->drawTime = 106;
    yard.firstChild->Draw(view);
    EXPECT_EQ(yard.firstChild, nullptr);
    ctx->drawTime = 0;
}

} // namespace
