/*
 * Lets entities placed in a map fill the shared node graph, build it and step through its routes.
 * Node markers add their positions, and the first one also brings in a test hull, which builds the
 * graph, writes a report and stays at a bad node if one is found. If a graph is already present,
 * markers and hull remove themselves instead. The viewer works the other way round: it needs a
 * present, linked graph, gathers node pairs leading towards its nearest node, and goes once all
 * are counted off. All of them work through NodeGraph, so the graph's flags decide what each does.
 */
#include "creatures/NodeEntities.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/GameContext.h"
#include "platform/AppFolders.h"

namespace {

bool ClassIs(const CYBaseObject* o, const char* name)
{
    // A null object or one without an entity record matches no class.
    return o && o->entity && std::strcmp(EntityString(o->entity->className), name) == 0;
}

// The first hop from a node towards another by the graph's routes (the plain class).
LONG FirstHop(const CNodeGraph& graph, LONG node, LONG towards, int hull)
{
    return graph.NextNodeInRoute(node, towards, hull, 0);
}

} // namespace

// ---- node markers ----------------------------------------------------------------------

CNodeEntity::CNodeEntity(const char* className) : CPointEntity(className)
{
    entity->className = InternEntityString(className ? className : kLandNodeClass);
}

// Both values must arrive before NodeSetup, which passes them to the graph. Text that is not a
// number becomes 0.
bool CNodeEntity::SetKeyValue(const char* key, const char* value)
{
    if (!key || !value) return false;
    if (std::strcmp(key, "hinttype") == 0) {
        hintType = static_cast<std::int16_t>(std::atoi(value));
        return true;
    }
    if (std::strcmp(key, "activity") == 0) {
        hintActivity = static_cast<std::int16_t>(std::atoi(value));
        return true;
    }
    return CPointEntity::SetKeyValue(key, value);
}

void CNodeEntity::NodeSetup()
{
    entity->moveType = 0;
    entity->solid = 0;
    CNodeGraph& graph = NodeGraph();
    if (graph.present) {
        RemoveEntity(this);
        return;
    }
    // Only a marker that finds no spawned nodes brings in a hull, so this test has to stay ahead
    // of AddNode. The hull is attached to the parent before its setup, and without a parent none
    // is made.
    if (graph.spawnedNodes == 0 && parent) {
        auto* hull = new CTestHull();
        parent->AttachChild(hull);
        hull->TestHullSetup(); // may remove the hull again
    }
    graph.AddNode(entity->origin, entity->angles.z, hintType, hintActivity, ClassIs(this, kAirNodeClass));
}

// ---- the test hull -------------------------------------------------------------------------

CTestHull::CTestHull() : CPointEntity("testhull") { entity->className = InternEntityString("testhull"); }

void CTestHull::TestHullSetup()
{
    SetEntityBounds(*entity, {-16, -16, 0}, {16, 16, 72});
    entity->solid = 3;
    entity->moveType = 4;
    entity->effects = 0;
    entity->health = 50;
    yawSpeed = 8;
    renderMode = 2;
    renderAmount = 0;
    // With a graph present there is nothing to build, so the hull goes before any think is set.
    if (NodeGraph().present) {
        RemoveEntity(this);
        return;
    }
    thinkCallback = static_cast<ThinkFn>(&CTestHull::TestHullStart);
    // The one second wait gives markers set up in the meantime time to add their nodes before
    // TestHullStart reads the first.
    nextThinkTime = GetGameTime() + 1.0f;
}

void CTestHull::TestHullStart()
{
    const CNodeGraph& graph = NodeGraph();
    // With no nodes the hull stays where it is.
    if (!graph.nodes.empty()) SetEntityOrigin(*entity, graph.nodes[0].origin);
    thinkCallback = static_cast<ThinkFn>(&CTestHull::TestHullIdle);
    nextThinkTime = GetGameTime() + 1.0f;
}

std::vector<GraphLink> LinkVisibleNodes() { return {}; }

void CTestHull::BuildGraph()
{
    // Whatever happens the hull goes in its next think, unless it stays to show a
    // bad node.
    thinkCallback = static_cast<ThinkFn>(&CTestHull::RemoveSelfThink);
    nextThinkTime = GetGameTime();
    // Comes after the think is set, because BuildGraphFrom replaces that think with ShowBadNode
    // when it finds a bad node.
    BuildGraphFrom(LinkVisibleNodes());
}

bool CTestHull::BuildGraphFrom(std::vector<GraphLink> links)
{
    CNodeGraph& graph = NodeGraph();
    graph.mapName = EntityString(GetGameContext()->mapName);
    // The map name becomes part of a file path, so it is checked before the path is made.
    if (!CNodeGraph::IsSafeMapName(graph.mapName)) return false;
    const std::filesystem::path folder = platform::DataFolder() / "maps" / "graphs";
    const std::filesystem::path reportPath = folder / (graph.mapName + ".nrp");
    std::error_code ec;
    // An error here is not examined; if the folder is missing, the write that follows fails and
    // ends the build.
    std::filesystem::create_directories(folder, ec);
    // The report must be writable before anything is built.
    if (!platform::WriteFileAtomically(reportPath, "", 0, 0600)) return false;
    std::string report;
    const bool built = graph.Build(std::move(links), &report);
    // A negative badNode means that no single node is to blame. Otherwise the hull moves to that
    // node and stays there.
    if (!built && graph.badNode >= 0) {
        SetEntityOrigin(*entity, graph.nodes[static_cast<size_t>(graph.badNode)].origin);
        thinkCallback = static_cast<ThinkFn>(&CTestHull::ShowBadNode);
        nextThinkTime = GetGameTime();
    }
    // Written whether or not the build succeeded, so a failed build leaves its report too.
    platform::WriteFileAtomically(reportPath, report.data(), report.size(), 0600);
    return built;
}

// Turns the hull by 4 degrees every tenth of a second, a full circle in 9 seconds, and passes on
// its position and four points 64 units ahead, behind and to either side. It keeps rescheduling
// itself.
void CTestHull::ShowBadNode()
{
    entity->moveType = 5;
    entity->angles.z += 4;
    // Must follow the turn and precede the reads below, which take the forward and right vectors
    // from the game context.
    y_view_vectors(entity->angles);
    const Vec3 o = entity->origin;
    const Vec3 f = GetGameContext()->forward, r = GetGameContext()->right;
    EntityNullHookG(o);
    for (const Vec3& end :
         {Vec3{o.x + f.x * 64, o.y + f.y * 64, o.z + f.z * 64}, Vec3{o.x - f.x * 64, o.y - f.y * 64, o.z - f.z * 64},
          Vec3{o.x + r.x * 64, o.y + r.y * 64, o.z + r.z * 64}, Vec3{o.x - r.x * 64, o.y - r.y * 64, o.z - r.z * 64}})
        EntityNullHookG(end);
    nextThinkTime = GetGameTime() + 0.1f;
}

// ---- the viewer ------------------------------------------------------------------------------

CNodeViewer::CNodeViewer(const char* className) : CPointEntity(className)
{
    entity->className = InternEntityString(className ? className : kHumanViewerClass);
}

void CNodeViewer::ViewerSetup()
{
    CNodeGraph& graph = NodeGraph();
    if (!graph.present || !graph.linked) {
        RemoveEntity(this);
        return;
    }
    // The viewer's class selects the hull size used for routes and the kinds of node it may start
    // from.
    if (ClassIs(this, kFlyViewerClass)) {
        hull = 3, nodeKinds = kNodeAir, colour = {160, 100, 255};
    } else if (ClassIs(this, kLargeViewerClass)) {
        hull = 2, nodeKinds = kNodeLand | kNodeWater, colour = {100, 255, 160};
    } else {
        hull = 1, nodeKinds = kNodeLand | kNodeWater, colour = {255, 160, 100};
    }
    startNode = graph.NearestNode(entity->origin, nodeKinds);
    if (startNode < 0) return;
    const auto count = static_cast<LONG>(graph.nodes.size());
    // Up to 127 nodes, each adds its first hop towards the start node, one pair at most per node.
    if (count > 127) {
        // Only the routes near the start fit: grow outward from it.
        ViewerAddPairs(startNode);
        // The pair list is its own queue: pairCount grows while the loop runs, so newly added
        // pairs are expanded in turn. It ends because duplicates are refused and the list has a
        // fixed limit.
        for (int i = 0; i < pairCount; ++i) {
            ViewerAddPairs(pairs[static_cast<size_t>(i)].first);
            ViewerAddPairs(pairs[static_cast<size_t>(i)].second);
        }
    } else {
        for (LONG n = 0; n < count; ++n) ViewerAddPair(n, FirstHop(graph, n, startNode, hull));
    }
    thinkCallback = static_cast<ThinkFn>(&CNodeViewer::ViewerThink);
    nextThinkTime = GetGameTime();
}

// Adds the first hop towards the start node for this node and for each node it links to. An index
// outside the graph is ignored.
void CNodeViewer::ViewerAddPairs(LONG node)
{
    const CNodeGraph& graph = NodeGraph();
    if (node < 0 || node >= static_cast<LONG>(graph.nodes.size())) return;
    ViewerAddPair(node, FirstHop(graph, node, startNode, hull));
    const GraphNode& n = graph.nodes[static_cast<size_t>(node)];
    for (LONG k = 0; k < n.linkCount; ++k) {
        const auto li = static_cast<size_t>(n.firstLink + k);
        if (li >= graph.links.size()) break;
        const LONG d = graph.links[li].destination;
        ViewerAddPair(d, FirstHop(graph, d, startNode, hull));
    }
}

// Direction does not matter, so 3 to 5 and 5 to 3 count as one pair. A node paired with itself is
// refused, as happens when the start node's route leads to itself, and so is anything beyond
// kMaxPairs.
void CNodeViewer::ViewerAddPair(LONG a, LONG b)
{
    if (a == b || pairCount >= kMaxPairs) return;
    for (int i = 0; i < pairCount; ++i) {
        const auto& p = pairs[static_cast<size_t>(i)];
        if ((p.first == a && p.second == b) || (p.first == b && p.second == a)) return;
    }
    pairs[static_cast<size_t>(pairCount++)] = {a, b};
}

void CNodeViewer::ViewerThink()
{
    nextThinkTime = GetGameTime();
    // Advances by a fixed number of pairs per think without passing the end. A viewer with no
    // pairs is removed in its first think.
    shown = std::min(pairCount, shown + kPairsPerThink);
    if (shown >= pairCount) RemoveEntity(this);
}

// ---- doors ------------------------------------------------------------------------------------

CYBaseObject* FindLinkDoor(CYBaseObject* linkEntity)
{
    // Anything but the two door classes gives null, including a null entity, which ClassIs
    // accepts.
    if (!ClassIs(linkEntity, "func_door") && !ClassIs(linkEntity, "func_door_rotating")) return nullptr;
    // A door opened by touch (spawn flag 0x100) and one worked by a button alike: the
    // link waits on the door itself (a button would be found by the door's target
    // name, which names nothing in the client).
    return linkEntity;
}
