// The entities around the node graph in a small scene: node markers with their keys,
// the test hull's think chain and build, the viewer's pairs and steps, link doors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "BrainScene.h"
#include "TempAppFolders.h"
#include "creatures/NodeEntities.h"

namespace brain {
namespace {

class NodeEntities : public BrainScene {
protected:
    void SetUp() override
    {
        // The base scene is set up first. The graph is shared between tests, so it is emptied
        // before each one.
        BrainScene::SetUp();
        NodeGraph().Free();
        // The scene has no walls to trace against, so every line of sight counts as clear.
        NodeGraph().lineClear = [](const Vec3&, const Vec3&) { return true; };
        // The map name decides the names of the files a build writes, here field.nod and
        // field.nrp.
        GetGameContext()->mapName = InternEntityString("field");
    }
    void TearDown() override
    {
        // The hook and the map name sit in the shared graph and would otherwise carry over into
        // the next test.
        NodeGraph().lineClear = nullptr;
        NodeGraph().mapName.clear();
        BrainScene::TearDown();
    }
    // Compares addresses only and never looks into the object, so it can be asked about one that
    // has already left the world. Only direct children of the root are searched.
    bool InWorld(const CYBaseObject* o) const
    {
        for (const CYBaseObject* c = root.firstChild; c; c = c->nextSibling)
            if (c == o) return true;
        return false;
    }
    // Gives the first direct child of the wanted type, or null if there is none.
    template <class T>
    T* Find() const
    {
        for (CYBaseObject* c = root.firstChild; c; c = c->nextSibling)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Places the object but does not run its setup, so a test can still set keys or fields before
    // calling that itself.
    template <class T>
    T& Add(T* object, const Vec3& at)
    {
        root.AttachChild(object);
        SetEntityOrigin(*object->entity, at);
        return *object;
    }
    // A usable graph of n nodes on a circle, each linked both ways to its neighbours.
    static void Ring(int n)
    {
        CNodeGraph& g = NodeGraph();
        // Freeing first lets a test call Ring after it has already added nodes of its own.
        g.Free();
        std::vector<GraphLink> links;
        for (int i = 0; i < n; ++i) {
            // Node 0 lands at (1000, 0, 0), the place where the viewer tests put their viewers.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            g.AddNode({1000 * std::cos(a), 1000 * std::sin(a), 0}, 0, 0, 0, false);
            GraphLink l;
            // 15 sets the lowest four bits, one for each of the hulls 0 to 3.
            l.hulls = 15;
            // The remainder closes the ring: with 30 nodes, node 29 links to node 0. The swap
            // below then turns the same record into the way back.
            l.source = i, l.destination = (i + 1) % n;
            links.push_back(l);
            std::swap(l.source, l.destination);
            links.push_back(l);
        }
        // A failure here ends only Ring and not the calling test, which would go on without a
        // usable graph.
        ASSERT_TRUE(g.Build(links, nullptr));
    }
    static std::string ReadText(const std::filesystem::path& path)
    {
        // A missing file reads as an empty string. Binary mode keeps the line ends as they were
        // written.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(NodeEntities, MarkersReadTheirHintKeysAndAddTheirNodes)
{
    struct Case {
        const char* key;
        const char* value;
        bool handled;
        int type, activity;
    };
    const Case cases[] = {
        {"hinttype", "12", true, 12, 0}, {"activity", "-7", true, 0, -7},
        {"hinttype", "x", true, 0, 0},   {"HintType", "12", false, 0, 0}, // exact case only
        {"angle", "90", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh marker, so a key that was not handled leaves both hint values at
        // 0. A value that is no number, such as "x", is handled but still reads as 0.
        CNodeEntity node(kLandNodeClass);
        EXPECT_EQ(node.SetKeyValue(c.key, c.value), c.handled) << c.key;
        EXPECT_EQ(node.hintType, c.type) << c.key;
        EXPECT_EQ(node.hintActivity, c.activity) << c.key;
    }

    auto& land = Add(new CNodeEntity(kLandNodeClass), {10, 20, 30});
    land.SetKeyValue("hinttype", "3");
    land.SetKeyValue("activity", "5");
    // The z angle is the yaw and must arrive in the node as hintYaw.
    land.entity->angles.z = 45;
    land.StartUp();
    auto& air = Add(new CNodeEntity(kAirNodeClass), {50, 0, 100});
    // Given a value other than 0 so that the reset by NodeSetup can be seen.
    air.entity->solid = 2;
    air.NodeSetup();
    const CNodeGraph& g = NodeGraph();
    ASSERT_EQ(g.nodes.size(), 2u);
    EXPECT_FLOAT_EQ(g.nodes[0].origin.y, 20);
    EXPECT_FLOAT_EQ(g.nodes[0].testOrigin.z, 30);
    EXPECT_FLOAT_EQ(g.nodes[0].hintYaw, 45);
    EXPECT_EQ(g.nodes[0].hintType, 3);
    EXPECT_EQ(g.nodes[0].hintActivity, 5);
    EXPECT_EQ(g.nodes[0].kind, 0);
    EXPECT_EQ(g.nodes[1].kind, kNodeAir);
    EXPECT_EQ(air.entity->solid, 0);
    // Only the first marker brought the test hull.
    int hulls = 0;
    for (CYBaseObject* c = root.firstChild; c; c = c->nextSibling) hulls += dynamic_cast<CTestHull*>(c) != nullptr;
    EXPECT_EQ(hulls, 1);

    // Once a graph is there a marker only leaves the world.
    Ring(3);
    auto* late = &Add(new CNodeEntity(kLandNodeClass), {0, 0, 0});
    // The marker removes itself here, so afterwards only its address is used.
    late->NodeSetup();
    EXPECT_FALSE(InWorld(late));
    EXPECT_EQ(NodeGraph().nodes.size(), 3u);
}

TEST_F(NodeEntities, TheTestHullMovesToTheFirstNodeAndThenIdles)
{
    Add(new CNodeEntity(kLandNodeClass), {300, 40, 0}).NodeSetup();
    CTestHull* hull = Find<CTestHull>();
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->entity->solid, 3);
    EXPECT_EQ(hull->entity->moveType, 4);
    EXPECT_FLOAT_EQ(hull->entity->health, 50);
    EXPECT_FLOAT_EQ(hull->entity->maxs.z, 72);
    EXPECT_FLOAT_EQ(hull->yawSpeed, 8);
    EXPECT_EQ(hull->renderMode, 2);
    // The move must fall between 0.5 and 1.1 seconds: after the first run the hull is still at x
    // 0, after the second it is at the node's x of 300.
    Run(0.5f);
    EXPECT_FLOAT_EQ(hull->entity->origin.x, 0); // not yet
    Run(0.6f);
    EXPECT_FLOAT_EQ(hull->entity->origin.x, 300);
    // The idle think is the end of the chain, so the two further seconds must not remove the hull
    // as a finished build would.
    EXPECT_TRUE(hull->thinkCallback == static_cast<CYBaseObject::ThinkFn>(&CTestHull::TestHullIdle));
    Run(2);
    EXPECT_TRUE(InWorld(hull)); // no build follows

    // With a graph already there a new hull goes at once.
    Ring(3);
    auto* late = &Add(new CTestHull(), {0, 0, 0});
    late->TestHullSetup();
    EXPECT_FALSE(InWorld(late));
}

TEST_F(NodeEntities, ABuildWithoutLinksShowsTheBadNodeTurningAndWritesTheReport)
{
    TempAppFolders folders;
    NodeGraph().AddNode({64, 32, 0}, 0, 0, 0, false);
    auto& hull = Add(new CTestHull(), {0, 0, 0});
    // One node without links cannot form a graph. The build fails and puts the hull on the
    // offending node, at x 64.
    hull.BuildGraph();
    EXPECT_EQ(NodeGraph().present, 0);
    EXPECT_FLOAT_EQ(hull.entity->origin.x, 64);
    Pass();
    EXPECT_EQ(hull.entity->moveType, 5);
    // The yaw is read after the first think, so only the five passes below count: 5 times 4
    // degrees gives 20.
    const float yaw = hull.entity->angles.z;
    for (int i = 0; i < 5; ++i) Pass(0.11f);             // each pass a little past the next think
    EXPECT_NEAR(hull.entity->angles.z - yaw, 20, 0.01f); // 4 degrees a think
    EXPECT_TRUE(InWorld(&hull));
    const std::string report = ReadText(platform::DataFolder() / "maps" / "graphs" / "field.nrp");
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // report begins.
    EXPECT_EQ(report.rfind("Node Graph Report for map:  field.bsp\n1 Total Nodes\n\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(platform::DataFolder() / "maps" / "graphs" / "field.nod"));
}

TEST_F(NodeEntities, ABuildWithLinksWritesGraphAndReportAndTheHullGoes)
{
    TempAppFolders folders;
    CNodeGraph& g = NodeGraph();
    g.AddNode({0, 0, 0}, 0, 0, 0, false);
    g.AddNode({100, 0, 0}, 0, 0, 0, false);
    auto& hull = Add(new CTestHull(), {0, 0, 0});
    // BuildGraphFrom is called directly here, so the removal think is set by hand; the next pass
    // runs it.
    hull.thinkCallback = static_cast<CYBaseObject::ThinkFn>(&CTestHull::RemoveSelfThink);
    hull.nextThinkTime = Now();
    GraphLink there, back;
    // Only one end of each link is set, the other keeps its default, which gives 0 to 1 and 1 to
    // 0.
    there.destination = back.source = 1;
    there.hulls = back.hulls = 15;
    EXPECT_TRUE(hull.BuildGraphFrom({there, back}));
    EXPECT_EQ(g.present, 1);
    const auto folder = platform::DataFolder() / "maps" / "graphs";
    EXPECT_NE(ReadText(folder / "field.nrp").find("\nAll Connections are Paired!\n"), std::string::npos);
    // The file holds a 4-byte version, the graph image, two records each of nodes, links and
    // sorted entries, the routing bytes and two bytes for each hash slot.
    EXPECT_EQ(ReadText(folder / "field.nod").size(), 4 + kGraphImageBytes + 2 * kNodeRecordBytes +
                                                         2 * kLinkRecordBytes + 2 * kSortedRecordBytes +
                                                         g.routingData.size() + 2 * g.hashTable.size());
    Pass();
    EXPECT_FALSE(InWorld(&hull));

    // A map name that would leave the data folder builds nothing.
    g.Free();
    GetGameContext()->mapName = InternEntityString("../up");
    CTestHull other;
    EXPECT_FALSE(other.BuildGraphFrom({there, back}));
    EXPECT_EQ(g.present, 0);
}

TEST_F(NodeEntities, TheViewerTakesItsHullFromItsClassAndStepsTenPairsAThink)
{
    // Without a graph it goes at once.
    auto* early = &Add(new CNodeViewer(kFlyViewerClass), {0, 0, 0});
    early->ViewerSetup();
    EXPECT_FALSE(InWorld(early));

    Ring(30);
    struct Case {
        const char* className;
        int hull;
        LONG kinds;
        Vec3 colour;
    };
    // A class name the viewer does not know gets the same values as the human viewer.
    const Case cases[] = {
        {kFlyViewerClass, 3, 2, {160, 100, 255}},
        {kLargeViewerClass, 2, 5, {100, 255, 160}},
        {kHumanViewerClass, 1, 5, {255, 160, 100}},
        {"anything", 1, 5, {255, 160, 100}},
    };
    for (const Case& c : cases) {
        CNodeViewer v(c.className);
        SetEntityOrigin(*v.entity, {1000, 0, 0});
        v.ViewerSetup();
        EXPECT_EQ(v.hull, c.hull) << c.className;
        EXPECT_EQ(v.nodeKinds, c.kinds) << c.className;
        EXPECT_FLOAT_EQ(v.colour.x, c.colour.x) << c.className;
        EXPECT_FLOAT_EQ(v.colour.z, c.colour.z) << c.className;
    }

    // The land viewer by node 0: every other node pairs with its first hop home, and
    // a fly viewer finds no air node to start from.
    auto& viewer = Add(new CNodeViewer(kHumanViewerClass), {1000, 0, 0});
    viewer.ViewerSetup();
    EXPECT_EQ(viewer.startNode, 0);
    // All 30 nodes except the start give one pair each.
    EXPECT_EQ(viewer.pairCount, 29);
    for (int i = 0; i < viewer.pairCount; ++i) {
        const auto [a, b] = viewer.pairs[static_cast<size_t>(i)];
        // A pair holds a node and its next step towards node 0. In this ring node 2 pairs with 1,
        // and node 28 pairs with 29.
        EXPECT_EQ(NodeGraph().NextNodeInRoute(a, 0, 1, 0), b);
    }
    CNodeViewer fly(kFlyViewerClass);
    fly.ViewerSetup();
    EXPECT_EQ(fly.startNode, -1);
    EXPECT_EQ(fly.pairCount, 0);

    // The 29 pairs take three thinks: ten, ten and the last nine.
    Pass();
    EXPECT_EQ(viewer.shown, 10);
    Pass();
    EXPECT_EQ(viewer.shown, 20);
    Pass(); // the last nine, and it goes
    EXPECT_FALSE(InWorld(&viewer));
}

TEST_F(NodeEntities, TheViewerOfALargeGraphGrowsItsPairsFromTheStartUpToTheLimit)
{
    Ring(200);
    CNodeViewer v(kHumanViewerClass);
    SetEntityOrigin(*v.entity, {1000, 0, 0});
    v.ViewerSetup();
    EXPECT_EQ(v.startNode, 0);
    // The list is cut at kMaxPairs. Because it grows outward from the start, what is left out lies
    // farthest along the ring.
    EXPECT_EQ(v.pairCount, CNodeViewer::kMaxPairs);
    // Grown outward: the nodes nearest the start along the ring come first.
    EXPECT_EQ(v.pairs[0].second, 0);

    CNodeViewer p(kHumanViewerClass);
    // A pair has no direction, so 5-3 and 3-5 are one entry, and a node paired with itself is
    // refused. That leaves one entry from four calls.
    p.ViewerAddPair(5, 3);
    p.ViewerAddPair(3, 5);
    p.ViewerAddPair(5, 3);
    p.ViewerAddPair(4, 4);
    EXPECT_EQ(p.pairCount, 1);
    // These 200 pairs all differ from each other and from 5-3, so only the limit can stop the
    // count.
    for (LONG i = 0; i < 200; ++i) p.ViewerAddPair(i, i + 1);
    EXPECT_EQ(p.pairCount, CNodeViewer::kMaxPairs);
}

TEST_F(NodeEntities, OnlyADoorStandsForALink)
{
    struct Case {
        const char* className;
        DWORD spawnFlags;
        bool door;
    };
    // The whole class name has to match, so func_door_x is no door, and the spawn flag 0x100 makes
    // no difference.
    const Case cases[] = {
        {"func_door", 0, true},    {"func_door", 0x100, true}, {"func_door_rotating", 0, true},
        {"func_button", 0, false}, {"func_door_x", 0, false},
    };
    for (const Case& c : cases) {
        CTestCreature object("door");
        // The object is a test creature throughout; only the class name on its entity changes, and
        // the answer must follow that name.
        object.entity->className = InternEntityString(c.className);
        object.spawnFlags = c.spawnFlags;
        EXPECT_EQ(FindLinkDoor(&object), c.door ? &object : nullptr) << c.className;
    }
    EXPECT_EQ(FindLinkDoor(nullptr), nullptr);
}

} // namespace
} // namespace brain
