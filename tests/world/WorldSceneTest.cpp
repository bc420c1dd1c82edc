// The scene object: its quadtree of static scenery, the terrain block and its cache,
// the objects placed in the world and the world's own files read into it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RecordingObjectView.h"
#include "WorldFixture.h"
#include "scene/Block.h"
#include "scene/World.h"
#include "world/Frame.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"
#include "world/TerrainPick.h"

using namespace worldtest;

namespace {

// Drives the scene object directly and checks its public state, the pointers between its cells and
// children, and the calls it makes on a recording view or host. Each test starts with a world that
// has been built but has entered no numbered world, so one that needs terrain or entries writes
// those files first and then calls GetBlock, LoadFiles or ChangeWorld. Static scenery is cloned
// from a template and goes into the quadtree, while replicated objects and file entries become the
// world's children. The block cache, the terrain grid, the last terrain pick and the background
// flag are globals, so tests reset them where an old value could pass for a new one.
class WorldSceneTest : public WorldFixture {};

// An empty cell's box is inverted, its minimum far above its maximum, so that taking the smaller
// and larger of it and a first object's box gives exactly that object's box.
bool IsEmptyBox(const QuadtreeCell& c)
{
    return c.contentMin.x == 1e8f && c.contentMin.y == 1e8f && c.contentMin.z == 1e8f && c.contentMax.x == -1e8f &&
           c.contentMax.y == -1e8f && c.contentMax.z == -1e8f;
}

// ---- construction and the quadtree's layout -------------------------------------------

TEST_F(WorldSceneTest, ConstructionStateAndKinds)
{
    EXPECT_STREQ(world->name, "World");
    EXPECT_EQ(world->GetTypeCode(), CLASS_WORLD);
    // Runs over every kind code, so an extra kind answered by mistake fails as surely as a missing
    // one: the world is 4 and the common kind 0, the block below 5 and 0.
    for (LONG k = 0; k < kKindCodeCount; ++k) EXPECT_EQ(world->IsKindOf(k), k == 4 || k == 0) << k;
    CYBlock b;
    EXPECT_STREQ(b.name, "Block Test");
    EXPECT_EQ(b.GetTypeCode(), CLASS_BLOCK);
    for (LONG k = 0; k < kKindCodeCount; ++k) EXPECT_EQ(b.IsKindOf(k), k == 5 || k == 0) << k;

    // No world has been entered yet: -1 stands for no number, no lighting hour or step and no
    // music, and there is no terrain block until ChangeWorld.
    EXPECT_EQ(world->worldNumber, -1);
    EXPECT_EQ(world->block, nullptr);
    EXPECT_EQ(world->lastLightHour, -1);
    EXPECT_EQ(world->lastLightStep, -1);
    EXPECT_EQ(world->worldReady, 1);
    EXPECT_EQ(g_worldReady, 1);
    // The three entries the fixture wrote to world.lst, read during construction.
    EXPECT_EQ(world->worldList.worldCount, 3);
    EXPECT_EQ(world->snowLevel, 2);
    EXPECT_EQ(world->snowBase, 2);
    EXPECT_EQ(world->meltBase, 0);
    EXPECT_EQ(world->musicTrack, -1);
    EXPECT_EQ(world->musicHandle, -1);
    ASSERT_EQ(world->lightKeys.size(), 12u);
    // The keys hold built-in values before any lighting file is read.
    EXPECT_EQ(world->lightKeys[3].fogBlue, 215);
    EXPECT_EQ(g_loadedWorld, world.get());
    // The world puts nothing of its own over the scene's hooks the program installed.
    EXPECT_EQ(&SceneHooks(), &sceneHooks);
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(WorldSceneTest, TreeIsLaidOutBreadthFirst)
{
    // The cells are one flat array, level after level: 1 + 4 + 16 + 64 + 256 = 341. Parent and
    // child can therefore be checked by index alone.
    const QuadtreeCell* c = world->cells;
    EXPECT_EQ(world->root, c);
    EXPECT_EQ(c[0].parent, nullptr);
    // The root spans x from 0 to 8192 and y from -8192 to 0, so y is negative over the whole area
    // and the upper children are those nearer 0.
    EXPECT_FLOAT_EQ(c[0].regionMin.y, -8192);
    EXPECT_FLOAT_EQ(c[0].regionMax.x, 8192);
    EXPECT_FLOAT_EQ(c[0].regionMax.z, 1000);
    // The root's children: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
    const float lower[4][2] = {{0, -4096}, {4096, -4096}, {0, -8192}, {4096, -8192}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c[0].children[k], &c[1 + k]);
        EXPECT_FLOAT_EQ(c[1 + k].regionMin.x, lower[k][0]) << k;
        EXPECT_FLOAT_EQ(c[1 + k].regionMin.y, lower[k][1]) << k;
        EXPECT_FLOAT_EQ(c[1 + k].regionMax.z, 1000) << k;
    }
    // The first 85 cells (1 + 4 + 16 + 64) are the inner ones. The last of them, cell 84, has
    // children 337 to 340, which ends the array.
    for (int i = 0; i < 85; ++i)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(c[i].children[k], &c[4 * i + 1 + k]);
            EXPECT_EQ(c[4 * i + 1 + k].parent, &c[i]);
        }
    // Four halvings of 8192 leave leaves 512 units wide. They have no children and start with an
    // empty box.
    for (int i = 85; i < kQuadtreeCells; ++i) {
        EXPECT_EQ(c[i].children[0], nullptr) << i;
        EXPECT_FLOAT_EQ(c[i].regionMax.x - c[i].regionMin.x, 512) << i;
        EXPECT_FLOAT_EQ(c[i].regionMax.y - c[i].regionMin.y, 512) << i;
        EXPECT_TRUE(IsEmptyBox(c[i]));
    }
}

// Leaf indices worked out by hand from the layout: children of cell i are 4i + 1 to
// 4i + 4, leaves are cells 85 to 340, a shared border goes to the lower child.
TEST_F(WorldSceneTest, PointsLandInTheirLeaves)
{
    // A point to add, the leaf it must land in and the position AddToTree writes back. For (600,
    // -700) the first three levels take child 0, giving cells 1, 5 and 21; cell 21 is split at 512
    // and -512, so the point lies right and below, in child 3: 4 x 21 + 4 = 88.
    struct Case {
        Vec3 p;
        int leaf;
        Vec3 stored;
    } const cases[] = {
        {{0, 0, 0}, 85, {0, 0, 0}},                      // corner: child 0 at every level
        {{600, -700, 10}, 88, {600, -700, 10}},          // inside 1, 5, 21, 88
        {{8192, -4096, 500}, 212, {8192, -4096, 500}},   // on borders: 2, 12, 52, 212
        {{4096, -4096, 0}, 148, {4096, -4096, 0}},       // the centre: 1, 8, 36, 148
        {{0, -8192, 0}, 255, {0, -8192, 0}},             // child 2 at every level
        {{8192, -8192, 1000}, 340, {8192, -8192, 1000}}, // child 3 at every level
        {{9000, 100, 2000}, 170, {8192, 0, 1000}},       // clamped: child 1 at every level
        {{-50, -100, -5}, 85, {0, -100, 0}},             // clamped onto the west edge
        {{512, -512, 0}, 85, {512, -512, 0}},            // a leaf's corner stays in the first leaf
    };
    for (const Case& k : cases) {
        CYItemObject* o = Clone(scenery);
        // AddToTree takes the position by reference and clamps it in place, so it gets a copy and
        // the case's own point stays as it was for the later checks.
        Vec3 p = k.p;
        world->AddToTree(o, p, 0.5f);
        EXPECT_FLOAT_EQ(p.x, k.stored.x);
        EXPECT_FLOAT_EQ(p.y, k.stored.y);
        EXPECT_FLOAT_EQ(p.z, k.stored.z);
        // The lookup is given the unclamped point and must still agree with the insertion: (9000,
        // 100) finds leaf 170 although it lies outside the root.
        EXPECT_EQ(world->LeafIndexOf(k.p), k.leaf);
        // Three of the cases share leaf 85, so an object is either the first of the leaf's chain
        // or found from the first one.
        EXPECT_TRUE(world->cells[k.leaf].firstObject == o || world->cells[k.leaf].firstObject->FindDescendant(o))
            << k.leaf;
        // The node and entity keep the unclamped position and the heading.
        EXPECT_FLOAT_EQ(o->entity->origin.x, k.p.x);
        EXPECT_FLOAT_EQ(o->azimuth, 0.5f);
        // The object keeps its heading as given while the entity holds it scaled: 0.5 becomes
        // about 28.66.
        EXPECT_NEAR(o->entity->angles.y, 0.5f * 57.32484f, 1e-4);
    }
    // Every ancestor counts what lies below it. Leaf 85 took the corner, the point clamped from
    // the west and (512, -512); cell 1 adds those in leaves 88 and 148 and comes to 5.
    EXPECT_EQ(world->root->objectCount, 9);
    EXPECT_EQ(world->cells[85].objectCount, 3);
    EXPECT_EQ(world->cells[1].objectCount, 5);
}

// Follows one leaf with two rocks and another with one through adding and removing. A removal has
// to shrink the boxes again all the way up to the root, not just lower the counts, and hands the
// object back to the caller.
TEST_F(WorldSceneTest, CountsAndBoxesFollowAddsAndRemoves)
{
    QuadtreeCell* c = world->cells;
    CYItemObject* a = Clone(scenery);
    CYItemObject* b = Clone(scenery);
    CYItemObject* d = Clone(scenery);
    EXPECT_FALSE(world->RemoveFromTree(a)); // empty tree
    Vec3 pa{600, -700, 10}, pb{0, 0, 0}, pd{620, -690, 0};
    world->AddToTree(a, pa, 0);
    world->AddToTree(b, pb, 0);
    world->AddToTree(d, pd, 0);
    // A later object goes to the end of the leaf's chain, so a stays first and d follows it.
    EXPECT_EQ(c[88].firstObject, a);
    EXPECT_EQ(a->nextSibling, d);
    EXPECT_EQ(c[88].objectCount, 2);
    // A rock reaches 10 units to each side and 20 up. The leaf's box runs from 600 - 10 of a to
    // 620 + 10 of d, and its top is a's 10 + 20.
    EXPECT_FLOAT_EQ(c[88].contentMin.x, 590);
    EXPECT_FLOAT_EQ(c[88].contentMax.x, 630);
    EXPECT_FLOAT_EQ(c[88].contentMax.z, 30);
    EXPECT_EQ(c[0].objectCount, 3);
    // The root's lower edge comes from b at the corner. It lies at -10, outside the root's region,
    // because content boxes are not cut to the region.
    EXPECT_FLOAT_EQ(c[0].contentMin.x, -10);
    EXPECT_FLOAT_EQ(c[0].contentMax.y, 10);
    EXPECT_FLOAT_EQ(c[21].contentMax.x, 630);

    // The first of a chain, then a later one.
    EXPECT_TRUE(world->RemoveFromTree(a));
    EXPECT_EQ(c[88].firstObject, d);
    // The removed object must not keep its link into the chain, or adding it elsewhere would drag
    // d along.
    EXPECT_EQ(a->nextSibling, nullptr);
    // The box is worked out afresh from what remains: with a gone it starts at d's 620 - 10.
    EXPECT_FLOAT_EQ(c[88].contentMin.x, 610);
    EXPECT_EQ(c[88].objectCount, 1);
    EXPECT_EQ(c[0].objectCount, 2);
    // A second removal finds nothing and must leave the counts alone.
    EXPECT_FALSE(world->RemoveFromTree(a));
    EXPECT_TRUE(world->RemoveFromTree(d));
    EXPECT_TRUE(IsEmptyBox(c[88]));
    EXPECT_TRUE(IsEmptyBox(c[5]) == false); // cell 85 below it still holds b
    // Only b is left, so the root's box has shrunk from 630 to b's own 0 + 10.
    EXPECT_FLOAT_EQ(c[0].contentMax.x, 10);
    EXPECT_EQ(c[0].objectCount, 1);
    // Objects taken out of the tree belong to the test again; b stays in the tree and is left to
    // the world.
    delete a;
    delete d;
}

// Clearing resets counts, chains and content boxes but keeps the regions and links, so the tree
// can be filled again without being laid out anew.
TEST_F(WorldSceneTest, ClearTreeEmptiesEveryCellAndDrawsNothing)
{
    for (float x : {100.0f, 3000.0f, 7000.0f}) {
        Vec3 p{x, -300, 0};
        world->AddToTree(Clone(scenery), p, 0);
    }
    world->ClearTree();
    for (int i = 0; i < kQuadtreeCells; ++i) {
        EXPECT_EQ(world->cells[i].objectCount, 0);
        EXPECT_EQ(world->cells[i].firstObject, nullptr);
        EXPECT_TRUE(IsEmptyBox(world->cells[i]));
    }
    EXPECT_FLOAT_EQ(world->cells[340].regionMax.x, 8192); // regions stay
    RecordingObjectView view;
    view.primary = false;
    // Starting at the root, the walk must accept an empty tree without a single render call.
    world->DrawTreeCell(view, world->root);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(WorldSceneTest, DrawingSkipsCellsOutsideTheView)
{
    const float xs[] = {100, 3000, 7000, 7100};
    for (float x : xs) {
        Vec3 p{x, -300, 0};
        world->AddToTree(Clone(scenery), p, 0);
    }
    RecordingObjectView view;
    view.primary = false;
    // The recording view counts a box as visible by its x, so the rocks at 100 and 3000 drop out
    // while those at 7000 and 7100 remain.
    view.visibleFromX = 5000; // only the eastern half is in view
    world->DrawTreeCell(view, world->root);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"render Rock", "render Rock"}));

    // The whole scene: scenery only in the background pass.
    view.calls.clear();
    view.visibleFromX = -1e9f;
    // Draw goes through the same tree when primary is false and renders all four rocks; with
    // primary true it renders none of them.
    world->Draw(view);
    EXPECT_EQ(view.calls.size(), 4u);
    view.calls.clear();
    view.primary = true;
    world->Draw(view);
    EXPECT_TRUE(view.calls.empty());
}

// The view records each object handed to it for picking, so the number of picks shows which cells
// and object boxes passed the query's own test.
TEST_F(WorldSceneTest, TracesVisitCellsByQueryType)
{
    Vec3 west{100, -100, 0}, east{7000, -100, 0};
    world->AddToTree(Clone(scenery), west, 0);
    world->AddToTree(Clone(scenery), east, 0);
    struct Case {
        // The query type decides which fields count: the segment types use start and end, the box
        // types use bounds. The last case fills in both and would reach both rocks either way, so
        // its 0 can only come from the type.
        LONG type;
        Vec3 start, end;
        BoxBounds bounds;
        size_t picks;
    } const cases[] = {
        {TraceQuery::segment, {100, -100, 500}, {100, -100, -5}, {}, 1},  // down onto the west rock
        {TraceQuery::segmentAlt, {0, -100, 5}, {8000, -100, 5}, {}, 2},   // across both
        {TraceQuery::segment, {3000, -3000, 5}, {3100, -3000, 5}, {}, 0}, // through empty cells
        {TraceQuery::boxOverlap, {}, {}, {{6990, -110, 0}, {7010, -90, 5}}, 1},
        {TraceQuery::sweptBox, {}, {}, {{0, -8192, 0}, {8192, 0, 1000}}, 2},
        {0, {0, -100, 5}, {8000, -100, 5}, {{0, -8192, 0}, {8192, 0, 1000}}, 0}, // an unknown type tests nothing
    };
    for (const Case& k : cases) {
        RecordingObjectView view;
        view.visibleFromX = -1e9f;
        TraceQuery q;
        // The query is initialised first and given its type and shape afterwards; setting them
        // earlier would risk losing them.
        InitTraceResult(q);
        q.queryType = k.type;
        q.start = k.start;
        q.end = k.end;
        q.bounds = k.bounds;
        world->TraceTreeCell(world->root, q, view);
        EXPECT_EQ(view.picks.size(), k.picks) << k.type << " " << k.start.x;
    }
}

TEST_F(WorldSceneTest, TreeOperationsByObjectKind)
{
    CYItemObject* rock = Clone(scenery);
    EXPECT_TRUE(world->IsInsideRoot(rock, {10, -10, 0}));
    EXPECT_FALSE(world->IsInsideRoot(rock, {-1, -10, 0}));
    // The same outside point is accepted for the world itself, so the area limit depends on the
    // kind of object asked about.
    EXPECT_TRUE(world->IsInsideRoot(world.get(), {-1, -10, 0}));
    Vec3 p{10, -10, 0};
    // Static scenery takes the tree branch: the root's count rises and the world's child list
    // stays empty.
    EXPECT_TRUE(world->PlaceOrInsert(rock, p, 0));
    EXPECT_EQ(world->root->objectCount, 1);
    EXPECT_EQ(world->firstChild, nullptr);
    // Relinking moves an object already in the tree, so the count stays at 1 instead of rising to
    // 2. Once the object has been taken out the same call fails and inserts nothing.
    EXPECT_TRUE(world->RelinkInTree(rock));
    EXPECT_EQ(world->root->objectCount, 1);
    EXPECT_TRUE(world->TakeOrRemove(rock));
    EXPECT_EQ(world->root->objectCount, 0);
    EXPECT_FALSE(world->RelinkInTree(rock));
    delete rock;
}

// ---- the terrain block and its cache --------------------------------------------------

TEST_F(WorldSceneTest, BlockCacheSlots)
{
    const struct {
        // The slot is ten times the ten-thousands plus the remainder, when the remainder is 0 to 9
        // and the ten-thousands at most 4. So 10001 gives 10 + 1 = 11 and 40009 gives 49, while
        // 10, 10010 and 50000 have no slot and give -1.
        LONG world;
        int slot;
    } cases[] = {{0, 0},   {9, 9},   {10001, 11}, {10002, 12}, {20005, 25}, {40009, 49},
                 {-1, -1}, {10, -1}, {10010, -1}, {20000, 20}, {50000, -1}, {2147483647, -1}};
    for (const auto& k : cases) EXPECT_EQ(BlockCacheSlot(k.world), k.slot) << k.world;
}

// The cache keeps the block object, not its terrain: asking again gives the same pointer with the
// map read anew. That is needed because all blocks share one terrain grid, and another world may
// have filled it in between.
TEST_F(WorldSceneTest, GetBlockRereadsTheTerrainEveryTime)
{
    install.Write("world3/map00.bmp", FlatHeightBitmap(10));
    CYBlock* b = GetBlock(3, 256, 256);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(blockCache[3], b);
    EXPECT_EQ(b->blockWidth, 256);
    EXPECT_EQ(b->mapsLoaded, 1);
    EXPECT_EQ(terrainCols, 256);
    // A bitmap value counts two height units, so 10 gives 20 here and 30 gives 60 after the file
    // is rewritten.
    EXPECT_FLOAT_EQ(b->GetHeight(100, -100), 20);
    install.Write("world3/map00.bmp", FlatHeightBitmap(30));
    EXPECT_EQ(GetBlock(3, 256, 256), b);
    EXPECT_FLOAT_EQ(b->GetHeight(100, -100), 60);
    EXPECT_EQ(b->GetTile(100, -100), 1);
    // The point lies off the grid on both axes, and -1 tells the caller that there is no tile.
    EXPECT_EQ(b->GetTile(-100, 100), -1);

    CYBlock* room = GetBlock(10002, 8, 4);
    EXPECT_EQ(blockCache[12], room);
    EXPECT_EQ(terrainRows, 4);
    // Loading the room must mark the first block as not loaded, or its height queries would answer
    // from the room's grid.
    EXPECT_EQ(b->mapsLoaded, 0); // the grid now holds the room's terrain
    EXPECT_TRUE(Warnings().empty());

    // A world number without a slot yields a null block and one warning, which callers have to be
    // ready for.
    EXPECT_EQ(GetBlock(10010, 8, 8), nullptr);
    EXPECT_EQ(Warnings().size(), 1u);

    // Releasing empties every slot, so pointers taken earlier, such as b and room, are not used
    // past this line.
    ReleaseAllBlocks();
    for (CYBlock* slot : blockCache) EXPECT_EQ(slot, nullptr);
    EXPECT_NE(GetBlock(3, 256, 256), nullptr);
}

// The block takes box queries for its children only, while a segment also meets the ground. The
// ground lies inside the box here, so a terrain test would show.
TEST_F(WorldSceneTest, BoxTraceNeverTestsTheTerrain)
{
    install.Write("world3/map00.bmp", FlatHeightBitmap(10));
    CYBlock* b = GetBlock(3, 64, 64);
    CYItemObject* child = Clone(scenery);
    PlaceObjectNode(*child, {100, -100, 20}, 0);
    const Matrix4x4 identity = Matrix4x4::Identity();
    // The trace works on the child's world box, which has to be brought up to its new position
    // before the child is attached and traced.
    child->UpdateBounds(&identity);
    b->AttachChild(child);

    RecordingObjectView view;
    view.visibleFromX = -1e9f;
    TraceQuery box;
    InitTraceResult(box);
    box.queryType = TraceQuery::boxOverlap;
    box.bounds = {{0, -3000, -100}, {3000, 0, 100}}; // the ground is inside the box
    // The terrain pick is a global that earlier traces write, so it is cleared first; the -1 below
    // then shows that this trace left it alone.
    g_terrainPick = {};
    b->TraceTest(box, view);
    EXPECT_EQ(g_terrainPick.vertex, -1);
    EXPECT_EQ(view.picks, std::vector<std::string>{"Rock"});
    EXPECT_NE(box.hitObject, b);

    TraceQuery down;
    InitTraceResult(down);
    down.queryType = TraceQuery::segment;
    down.start = {1000, -1000, 500};
    down.end = {1000, -1000, -500};
    b->TraceTest(down, view);
    EXPECT_EQ(down.hitObject, b);
    // The map value 10 gives ground at 20, and the reported hit lies 3 above it.
    EXPECT_NEAR(down.hitPoint.z, 23, 0.01);
}

// ---- the world's children -------------------------------------------------------------

TEST_F(WorldSceneTest, AddObjectReturnsTheExistingChildForAKnownId)
{
    CYBaseObject* first = world->AddObject(stand->id, 10, -20, 0, 1.0f, 77, "anna");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent, world.get());
    EXPECT_EQ(first->eoInstanceId, 77u);
    EXPECT_TRUE(first->flags & 0x4);
    EXPECT_FLOAT_EQ(first->azimuth, 1.0f);
    EXPECT_STREQ(static_cast<CYItemObject*>(first)->displayName, "anna");
    // The instance id alone decides: another template, position and name for id 77 change nothing,
    // and the missing sibling shows that no second child was made.
    EXPECT_EQ(world->AddObject(portal->id, 0, 0, 0, 0, 77, nullptr), first);
    EXPECT_EQ(first->nextSibling, nullptr);
    EXPECT_TRUE(backgroundInvalid); // a furniture is static scenery

    // An id without a template makes nothing and says so.
    notices.notices.clear(); // the furniture's own complaint about its missing replica
    EXPECT_EQ(world->AddObject(MakeItemId(CLASS_STAND, 99), 0, 0, 0, 0, 78, nullptr), nullptr);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_NE(notices.notices[0].text.find("There is no item whose id is"), std::string::npos);
}

// Three routes create an emitter and each picks its particle count by the template's number. They
// agree for most numbers, but number 12 gets 20 when added and 40 otherwise, and number 3 gets 40
// only from the file, so the routes cannot share one table.
TEST_F(WorldSceneTest, EmitterParticleCountsByTable)
{
    // number -> particles when added by the stage, placed by the user, read from the
    // object file.
    const struct {
        LONG number;
        LONG added, placed, fromFile;
    } cases[] = {{1, 300, 300, 300}, {4, 300, 300, 300}, {9, 300, 300, 300}, {2, 40, 40, 40}, {5, 40, 40, 40},
                 {10, 40, 40, 40},   {12, 20, 40, 40},   {7, 20, 20, 20},    {8, 20, 20, 20}, {3, 20, 20, 40}};
    for (const auto& k : cases) {
        auto* t = templates.Add(new CYTwinkle("Glow", -1, 0, {}, {}, 0), k.number);
        // Each number gets an instance id of its own, 1000 plus the number, since a repeated id
        // would return the earlier emitter.
        auto* added = static_cast<CYParticleSystem*>(
            world->AddObject(t->id, 0, 0, 0, 0, 1000 + static_cast<DWORD>(k.number), nullptr));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->particleCount, k.added) << k.number;
        // The per-particle array must be resized together with the count, as the two are used side
        // by side.
        EXPECT_EQ(added->particleAges.size(), static_cast<size_t>(k.added));

        auto* placed = static_cast<CYParticleSystem*>(CloneItemById(t->id));
        placed->flags |= 0x8000000; // local only
        world->PlaceObjectAt({0, 0, 0}, placed, 0);
        EXPECT_EQ(placed->particleCount, k.placed) << k.number;

        WorldFileEntry e;
        world->AddWorldObject(t->id, e);
        // AddWorldObject's result is not used here; new children go to the end of the list, so the
        // last one is the emitter just made.
        CYBaseObject* last = world->firstChild;
        while (last->nextSibling) last = last->nextSibling;
        EXPECT_EQ(static_cast<CYParticleSystem*>(last)->particleCount, k.fromFile) << k.number;
        EXPECT_EQ(last->flags & 0x10, 0u);
    }
}

TEST_F(WorldSceneTest, ScaledItemAndStreetLampEmitters)
{
    auto* e1 = templates.Add(new CYParticleSystem("Spark", -1), 7);
    auto* e2 = templates.Add(new CYParticleSystem("Halo", -1), 8);
    // The tests below recognise the first lamp emitter by its id, so the way ids are made from
    // class and number is pinned here before anything depends on it.
    ASSERT_EQ(e1->id, 0x270007);
    ASSERT_EQ(e2->id, 0x270008);
    auto* scaled = templates.Add(new CYFurnitureItemObject("Bench", -1, 0), 0x10A);
    auto* lamp = templates.Add(new CYFurnitureItemObject("Street", -1, 0), 0xE7);
    auto* low = templates.Add(new CYFurnitureItemObject("Low", -1, 0), 0x113);

    CYBaseObject* s = world->AddObject(scaled->id, 0, 0, 0, 0, 1, nullptr);
    // The template number alone brings the 0.34 scale, and it has to apply both to an object added
    // by instance id and to one put down through PlaceObjectAt.
    EXPECT_FLOAT_EQ(static_cast<CYNode*>(s->graphic)->transform.scale.y, 0.34f);
    CYItemObject* put = CloneItemById(scaled->id);
    put->flags |= 0x8000000;
    world->PlaceObjectAt({0, 0, 0}, put, 0);
    EXPECT_FLOAT_EQ(static_cast<CYNode*>(put->graphic)->transform.scale.z, 0.34f);

    // Objects without a graphic are placed all the same.
    auto* bare = templates.Add(new CYPortalItemObject("Bare", -1, nullptr), 9, false);
    CYBaseObject* b = world->AddObject(bare->id, 7, -8, 9, 0.5f, 2, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->graphic, nullptr);
    EXPECT_FLOAT_EQ(b->entity->origin.y, -8);
    EXPECT_FLOAT_EQ(b->azimuth, 0.5f);

    // Both lamp templates get two emitters; only their height differs. With the object at z 5 the
    // first emitter sits at 5 for lamp and at 5 - 10 = -5 for low.
    for (auto [t, dz] : {std::pair{lamp, 0.0f}, std::pair{low, -10.0f}}) {
        CYBaseObject* o = world->AddObject(t->id, 50, -60, 5, 0, static_cast<DWORD>(t->id), nullptr);
        ASSERT_NE(o->firstChild, nullptr);
        auto* a = static_cast<CYParticleSystem*>(o->firstChild);
        auto* second = static_cast<CYParticleSystem*>(a->nextSibling);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(a->id, 0x270007);
        EXPECT_EQ(a->particleCount, 35);
        EXPECT_EQ(second->particleCount, 20);
        EXPECT_FLOAT_EQ(a->emitterScale, 0.7f);
        EXPECT_EQ(a->particleAges.size(), 35u);
        EXPECT_FLOAT_EQ(a->entity->origin.z, 5 + dz);
    }
    // Once: a lamp that has its emitters gets none again.
    auto* again =
        static_cast<CYItemObject*>(world->AddObject(lamp->id, 0, 0, 0, 0, static_cast<DWORD>(lamp->id), nullptr));
    // The id was already used in the loop above, so AddObject handed back that same lamp with its
    // two emitters. A further attach has to notice them, or the count below would be 4.
    AttachLampEmitters(*again);
    int children = 0;
    for (CYBaseObject* c = again->firstChild; c; c = c->nextSibling) ++children;
    EXPECT_EQ(children, 2);
}

// The host's record for an instance id holds three numbers. A vase reads the second as the number
// of flowers and the third as their kind counted from 0; the chest reads the first.
TEST_F(WorldSceneTest, VasesAndStorageReadTheirReplicatedRecord)
{
    auto* vase = templates.Add(new CYVaseItemObject("Vase", -1, 0), 1);
    templates.Add(new CYFlowerItemObject("Rose", 0, 0, nullptr), 1);
    templates.Add(new CYFlowerItemObject("Lily", 0, 0, nullptr), 2);
    auto* box = templates.Add(new CYInterfaceFurnitureItemObject("Chest", -1, 0), 1);
    box->SetInterfaceKind(1);
    // Kind 1 is the second flower template, Lily, and the count 3 goes into the one flower child
    // instead of making three children.
    host.replicated[10] = {0, 3, 1};  // three lilies
    host.replicated[11] = {0, 2, 2};  // a flower kind past the flower templates
    host.replicated[12] = {0, 2, -1}; // no kind
    host.replicated[13] = {0, 0, 0};  // empty
    host.replicated[20] = {2, 0, 0};
    host.replicated[21] = {0, 0, 0};

    auto* lilies = world->AddObject(vase->id, 0, 0, 0, 0, 10, nullptr);
    ASSERT_NE(lilies->firstChild, nullptr);
    EXPECT_STREQ(lilies->firstChild->name, "Lily");
    // The id 14 has no record at all. It has to end like the unusable ones: the vase is still
    // added, just without a flower.
    EXPECT_EQ(static_cast<CYFlowerItemObject*>(lilies->firstChild)->flowerCount, 3);
    for (DWORD id : {11u, 12u, 13u, 14u})
        EXPECT_EQ(world->AddObject(vase->id, 0, 0, 0, 0, id, nullptr)->firstChild, nullptr) << id;

    // A first number other than 0 sets flag 0x100 on the chest; a 0 or no record leaves it clear.
    EXPECT_TRUE(world->AddObject(box->id, 0, 0, 0, 0, 20, nullptr)->flags & 0x100);
    EXPECT_FALSE(world->AddObject(box->id, 0, 0, 0, 0, 21, nullptr)->flags & 0x100);
    EXPECT_FALSE(world->AddObject(box->id, 0, 0, 0, 0, 22, nullptr)->flags & 0x100); // no record
}

// Removing an unknown id must have no side effect, while a successful removal tells the host and
// marks the background, since what was drawn into it is gone.
TEST_F(WorldSceneTest, RemoveObject)
{
    world->AddObject(portal->id, 0, 0, 0, 0, 5, nullptr);
    world->AddObject(stand->id, 0, 0, 0, 0, 6, nullptr);
    backgroundInvalid = 0;
    EXPECT_FALSE(world->RemoveObject(99));
    EXPECT_EQ(backgroundInvalid, 0);
    EXPECT_TRUE(host.calls.empty());

    EXPECT_TRUE(world->RemoveObject(6));
    EXPECT_EQ(backgroundInvalid, 1); // the lamp was static scenery
    // The host is told to forget the object before the object leaves, so the order of the two
    // calls matters as well as their number.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"forget Lamp", "leave Lamp"}));
    EXPECT_EQ(world->firstChild->nextSibling, nullptr);
    backgroundInvalid = 0;
    EXPECT_TRUE(world->RemoveObject(5));
    EXPECT_EQ(backgroundInvalid, 1); // portals are static scenery too
    EXPECT_EQ(world->firstChild, nullptr);
    EXPECT_FALSE(world->RemoveObject(5));
}

// ---- the world's files into the scene -------------------------------------------------

Bytes FileMagic()
{
    const char* magic = "yworld 1018bin";
    // The 14 characters go in without the terminating zero; an extra byte would shift all that
    // follows.
    return Bytes(magic, magic + 14);
}

// An entry: tag 14, kind byte, name, x y z angle, three scales, properties, tag 15.
void Entry(Bytes& b, signed char kind, const char* name, float x, float y, float scale,
           std::vector<std::pair<const char*, const char*>> props = {}, float angle = 0.25f)
{
    b.push_back(0x0E);
    // A kind of -1 is stored as the byte 0xFF, the same value that ends the file, so a reader can
    // tell them apart only by position.
    b.push_back(static_cast<unsigned char>(kind));
    Str(b, name);
    // Seven floats in a fixed order. The height is 4 for every entry, and one scale serves all
    // three axes.
    for (float f : {x, y, 4.0f, angle, scale, scale, scale}) F32(b, f);
    for (auto [k, v] : props) {
        b.push_back(0x01);
        Str(b, k);
        Str(b, v);
    }
    b.push_back(0x0F);
}
// Starts a run of entries. The count must match the Entry calls that follow and is written low
// byte first: 4 becomes 04 00.
void Group(Bytes& b, const char* model, uint16_t count)
{
    b.push_back(0x09);
    b.push_back(0x04);
    Str(b, "g");
    Str(b, model);
    b.push_back(static_cast<unsigned char>(count));
    b.push_back(static_cast<unsigned char>(count >> 8));
}

// One set of object entries is written for an outdoor world and for a room, so the two loads below
// differ only by the rules for the world's number.
TEST_F(WorldSceneTest, FilesFillChildrenTreeAndKeys)
{
    Bytes objects = FileMagic();
    Group(objects, "", 4);
    Entry(objects, -1, "Gate", 100, -200, 3);
    Entry(objects, -1, "Lamp", 300, -200, 3, {{"Type", "2"}});
    Entry(objects, 0, "Lamp", 500, -200, 1, {{"LightOn", "1"}}); // kind 0: nothing, properties skipped
    Entry(objects, -1, "Nothing", 1, -1, 1);                     // no template: skipped
    objects.push_back(0xFF);
    install.Write("World_Common/world1.yb", objects);
    install.Write("World_Common/world10001.yb", objects);

    Bytes statics = FileMagic();
    Group(statics, "", 2);
    // Lands in leaf 88, and the second rock in leaf 212 as a point on shared borders, the same
    // places as in the leaf test above.
    Entry(statics, 5, "Rock", 600, -700, 2);
    Entry(statics, 5, "Rock", 8192, -4096, 1);
    statics.push_back(0xFF);
    install.Write("World1/world_static_m.yb", statics);

    Bytes keys;
    // Each word carries its own place, key x 1000 + word, so a value read into the wrong field
    // shows at once: word 11 of key 11 must turn up as night 11011.
    for (int k = 0; k < 12; ++k)
        for (int w = 0; w < 13; ++w) I32(keys, k * 1000 + w);
    install.Write("World1/world_env.yb", keys);

    // Setting the number by hand and calling LoadFiles tests the reading alone, without what
    // ChangeWorld does around it.
    world->worldNumber = 1;
    EXPECT_TRUE(world->LoadFiles());
    std::vector<std::string> names;
    for (CYBaseObject* c = world->firstChild; c; c = c->nextSibling) names.emplace_back(c->name);
    // Children keep the order of the file. The entry of kind 0 and the one without a template
    // leave no gap and do not stop the reading of the rest.
    EXPECT_EQ(names, (std::vector<std::string>{"Gate", "Lamp"}));
    CYBaseObject* gate = world->firstChild;
    EXPECT_TRUE(gate->flags & 0x4);
    EXPECT_FLOAT_EQ(static_cast<CYNode*>(gate->graphic)->transform.scale.x, 1); // the file's scale is not an object's
    EXPECT_FLOAT_EQ(gate->entity->origin.y, -200);
    EXPECT_FLOAT_EQ(gate->azimuth, 0.25f);

    CYBaseObject* big = world->cells[88].firstObject;
    ASSERT_NE(big, nullptr);
    // Twice the 20-unit box, turned by the entry's 0.25 radians.
    EXPECT_NEAR(big->worldBox.max.x - big->worldBox.min.x, 40 * (std::cos(0.25f) + std::sin(0.25f)), 1e-3);
    // Unlike an object's, a static entry's scale counts: the rock stands at 4 and its height of 20
    // is doubled, so the top is 4 + 40 = 44.
    EXPECT_FLOAT_EQ(world->cells[88].contentMax.z, 44);
    ASSERT_NE(world->cells[212].firstObject, nullptr);
    EXPECT_EQ(world->root->objectCount, 2);

    EXPECT_EQ(world->lightKeys[0].fogStart, 0);
    EXPECT_EQ(world->lightKeys[11].fogStart, 11000);
    EXPECT_EQ(world->lightKeys[11].night, 11011);
    EXPECT_EQ(Warnings().size(), 1u); // one message for the file's entry without a template

    // A room takes only the portal.
    world->ChangeWorld(10001, 0);
    names.clear();
    for (CYBaseObject* c = world->firstChild; c; c = c->nextSibling) names.emplace_back(c->name);
    EXPECT_EQ(names, std::vector<std::string>{"Gate"});
    EXPECT_EQ(world->root->objectCount, 0);
    EXPECT_EQ(world->lightKeys[0].fogStart, 947); // no lighting file: the built-in keys
}

// A door the file turns a quarter is picked where it is drawn, along the wall it
// was turned to, and no longer across the place it would stand unturned: the world
// box the trace looks at first and the node's own box both follow the turn.
TEST_F(WorldSceneTest, ADoorTurnedByItsFileIsPickedWhereItIsDrawn)
{
    // The template's graphic is given the arch's box before the world is loaded, so the gate made
    // from the file's entry starts out with it.
    auto* door = static_cast<CYNode*>(portal->graphic);
    door->boundsMin = {-100, -5, 0}; // a wide, thin arch
    door->boundsMax = {100, 5, 200};
    Bytes objects = FileMagic();
    Group(objects, "", 1);
    Entry(objects, -1, "Gate", 300, -300, 1, {}, 1.5707964f);
    objects.push_back(0xFF);
    install.Write("World_Common/world10001.yb", objects);
    world->ChangeWorld(10001, 0);
    CYBaseObject* gate = world->firstChild;
    ASSERT_NE(gate, nullptr);
    // Unturned, the arch is 200 wide in x and 10 deep in y. A quarter turn swaps the two, so at
    // (300, -300) it covers x 295 to 305 and y -400 to -200.
    EXPECT_NEAR(gate->worldBox.max.x - gate->worldBox.min.x, 10, 1e-2);
    EXPECT_NEAR(gate->worldBox.max.y - gate->worldBox.min.y, 200, 1e-2);

    const struct {
        float x, y;
        bool picked;
    } kClicks[] = {
        {300, -380, true},  // the drawn arch's far end
        {302, -220, true},  // its near end
        {380, -300, false}, // where its end would stand unturned
        {220, -302, false},
    };
    for (const auto& c : kClicks) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        TraceQuery down;
        InitTraceResult(down);
        down.queryType = TraceQuery::segment;
        down.start = {c.x, c.y, 100};
        down.end = {c.x, c.y, -50};
        RecordingObjectView view;
        view.visibleFromX = -1e9f;
        world->TraceTest(down, view);
        EXPECT_EQ(view.picks, c.picked ? std::vector<std::string>{"Gate"} : std::vector<std::string>{});

        // Asks the graphic directly, without the world box in front of it. A node box left
        // unturned would fail here even if the world box were right.
        TraceQuery node;
        InitTraceResult(node);
        node.queryType = TraceQuery::segment;
        node.start = down.start;
        node.end = down.end;
        gate->graphic->Pick(node);
        EXPECT_EQ(node.hitNode == gate->graphic, c.picked);
    }
}

} // namespace

namespace {

// A trace through the whole world reaches the terrain block, the quadtree and the children, each
// by its own rules for the query's type.
TEST_F(WorldSceneTest, WorldTraceVisitsGroundSceneryAndChildren)
{
    install.Write("world0/map00.bmp", FlatHeightBitmap(5));
    world->ChangeWorld(0, 0);
    CYBaseObject* lamp = world->AddObject(stand->id, 200, -200, 10, 0, 9, nullptr);
    const Matrix4x4 identity = Matrix4x4::Identity();
    // The lamp's world box is brought up to date by hand, since no frame has run to do it before
    // the trace.
    lamp->UpdateBounds(&identity);
    Vec3 p{300, -300, 10};
    world->AddToTree(Clone(scenery), p, 0);

    RecordingObjectView view;
    view.visibleFromX = -1e9f;
    TraceQuery down;
    InitTraceResult(down);
    down.queryType = TraceQuery::segment;
    // The line falls midway between the lamp at 200 and the rock at 300 and misses both, so only
    // the ground can answer. Its map value 5 gives height 10, and the hit is reported 3 above
    // that.
    down.start = {250, -250, 500};
    down.end = {250, -250, -500};
    world->TraceTest(down, view);
    EXPECT_EQ(down.hitObject, world->block);
    EXPECT_NEAR(down.hitPoint.z, 13, 0.01);

    // A box over both objects: the scenery and the child, never the ground.
    TraceQuery box;
    InitTraceResult(box);
    box.queryType = TraceQuery::boxOverlap;
    box.bounds = {{150, -350, -100}, {350, -150, 100}};
    g_terrainPick = {};
    world->TraceTest(box, view);
    // The order is part of the check: the tree's scenery is visited before the world's children.
    EXPECT_EQ(view.picks, (std::vector<std::string>{"Rock", "Lamp"}));
    EXPECT_EQ(g_terrainPick.vertex, -1);
}

} // namespace
