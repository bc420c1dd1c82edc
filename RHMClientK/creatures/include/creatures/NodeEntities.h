// The entities around the node graph: the node markers a world would place (each
// adds one node while the world spawns), the test hull the first of them would
// bring along to build the graph, and the viewer that steps over a graph's routes.
// The client's worlds place none of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "creatures/Creatures.h"
#include "creatures/NodeGraph.h"

inline constexpr char kLandNodeClass[] = "info_node";
inline constexpr char kAirNodeClass[] = "info_node_air";

class CNodeEntity : public CPointEntity {
    RHM_ITEM_CLONE(CNodeEntity)
public:
    // The class name decides the node's kind: air for kAirNodeClass, else land.
    explicit CNodeEntity(const char* className);
    CNodeEntity(const CNodeEntity&) = default;
    // "hinttype" and "activity" (exact case), read as decimal numbers.
    bool SetKeyValue(const char* key, const char* value) override;
    void StartUp() override { NodeSetup(); }
    // Adds this node to the graph (the first one brings the test hull along, placed
    // beside it in its tree). With a graph already there the marker leaves the world
    // at once and is deleted: the caller must not touch it after.
    void NodeSetup();

    std::int16_t hintType = 0, hintActivity = 0;
};

// The box that would walk the links between nodes and then build the graph.
class CTestHull : public CPointEntity {
    RHM_ITEM_CLONE(CTestHull)
public:
    CTestHull();
    CTestHull(const CTestHull&) = default;
    void TestHullSetup();
    void TestHullStart();
    // What follows the start: nothing, since this client has no walk to build with.
    void TestHullIdle() {}
    // The think that builds the graph from the links the visibility search finds.
    void BuildGraph();
    // The build from given links: the report "maps/graphs/<map>.nrp" under the data
    // folder (the map of the game context), the graph built and written. Without any
    // link the hull stays to show the bad node. False when nothing was built.
    bool BuildGraphFrom(std::vector<GraphLink> links);
    void ShowBadNode();
    void RemoveSelfThink() { RemoveEntity(this); }

    float yawSpeed = 0;
    LONG renderMode = 0;
    float renderAmount = 0;
};

// The links between nodes that see each other: this client has no visibility
// search, so there are none.
std::vector<GraphLink> LinkVisibleNodes();

// The viewer: from the node nearest to it, the pairs of nodes along every route
// towards it, stepped over a few at a time; then it leaves the world.
inline constexpr char kFlyViewerClass[] = "node_viewer_fly";
inline constexpr char kLargeViewerClass[] = "node_viewer_large";
inline constexpr char kHumanViewerClass[] = "node_viewer_human";

class CNodeViewer : public CPointEntity {
    RHM_ITEM_CLONE(CNodeViewer)
public:
    static constexpr int kMaxPairs = 128;
    static constexpr int kPairsPerThink = 10;
    explicit CNodeViewer(const char* className);
    CNodeViewer(const CNodeViewer&) = default;
    void StartUp() override { ViewerSetup(); }
    // Without a usable graph the viewer leaves the world at once and is deleted.
    void ViewerSetup();
    void ViewerAddPairs(LONG node);
    void ViewerAddPair(LONG a, LONG b);
    void ViewerThink();

    int hull = 1;
    LONG nodeKinds = 5;
    Vec3 colour;
    LONG startNode = -1;
    int pairCount = 0;
    int shown = 0;
    std::array<std::pair<LONG, LONG>, kMaxPairs> pairs{};
};

// The door a link's entity stands for: only a door class counts; null otherwise.
CYBaseObject* FindLinkDoor(CYBaseObject* linkEntity);
