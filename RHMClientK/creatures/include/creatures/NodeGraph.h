// The navigation graph of points and links that creatures with a brain route over:
// its records, the building steps (inline rejection, sorting, the link hash, the
// region tables, the routing tables), the queries on it and its graph file. This
// client never fills it from the world; tests and tools build one from records.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Maths.h"
#include "platform/Types.h"

class CYBaseObject;
struct CYEntityRecord;

inline constexpr int kMaxGraphNodes = 1024;
inline constexpr int kGraphHulls = 4;   // small, human, large, flying
inline constexpr int kGraphClasses = 2; // capabilities 0; capabilities 0x340
inline constexpr int kGraphFileVersion = 16;
// File record sizes.
inline constexpr size_t kNodeRecordBytes = 88, kLinkRecordBytes = 24, kSortedRecordBytes = 16, kGraphImageBytes = 8396;

enum NodeKind : LONG { kNodeLand = 1, kNodeAir = 2, kNodeWater = 4 };
enum LinkHull : LONG { kHullSmallBit = 1, kHullHumanBit = 2, kHullLargeBit = 4, kHullFlyBit = 8 };

struct GraphNode {
    Vec3 origin, testOrigin;
    BYTE region[3] = {};
    LONG kind = 0;
    LONG linkCount = 0;
    LONG firstLink = 0;
    LONG routing[kGraphHulls][kGraphClasses] = {};
    float distance = 0;
    LONG previous = 0;
    std::int16_t hintType = 0, hintActivity = 0;
    float hintYaw = 0;
};

struct GraphLink {
    LONG source = 0, destination = 0;
    CYBaseObject* door = nullptr; // the door that may block the link; not owned, never in the file
    char modelName[4] = {};
    LONG hulls = 0;
    float length = 0;
};

struct SortedNode {
    LONG order[3] = {}; // node at this sorted position by x, y and z
    LONG stamp = 0;
};

// The small containers the searches use: 100 entries each.
class NodeQueue {
public:
    static constexpr int kCapacity = 100;
    bool Insert(LONG node, float distance); // false (and a warning) when full
    LONG Pop(float& distance);              // -1 when empty
    int Count() const { return count; }

private:
    struct Entry {
        LONG node = 0;
        float distance = 0;
    };
    std::array<Entry, kCapacity> heap{};
    int count = 0;
};

class NodeRing {
public:
    static constexpr int kCapacity = 100;
    bool Push(LONG value, float weight); // false (and a warning) when full
    bool Pop(LONG& value, float& weight);
    int Count() const { return count; }

private:
    std::array<std::pair<LONG, float>, kCapacity> items{};
    int count = 0, head = 0, tail = -1;
};

class NodeStack {
public:
    static constexpr int kCapacity = 100;
    bool Push(LONG value); // false (and a warning) when full
    LONG Pop();            // -1 when empty
    LONG Top() const { return count > 0 ? values[count - 1] : -1; }
    int Count() const { return count; }
    int Copy(LONG* out, int capacity) const;

private:
    std::array<LONG, kCapacity> values{};
    int count = 0;
};

class CNodeGraph {
public:
    // Node entities while the world spawns: a node past the 1024th is ignored.
    bool AddNode(const Vec3& origin, float yaw, std::int16_t hintType, std::int16_t hintActivity, bool air);
    // Builds from the nodes added and the links found between them (source,
    // destination, and in the hull bits the hulls whose walk along the link
    // succeeded: this client has no walk of its own); the report lines go to
    // `report`. Without any link the build stops at the report's node list with
    // `badNode` set (false). A built graph is written as the map's graph file when
    // the map name allows it.
    bool Build(std::vector<GraphLink> links, std::string* report);
    LONG badNode = -1;
    void Free();

    // Building steps.
    static int RejectInlineLinks(std::vector<GraphNode>& nodes, std::vector<std::vector<GraphLink>>& perNode,
                                 std::string* report);
    void SortNodes();
    void BuildLinkHash();
    static std::array<LONG, 16> MakeHashSteps(LONG size);
    void BuildRegionTables();
    void BuildRoutingTables();
    // Every pair of nodes for every hull and class: the routed path's length against
    // the searched one's; false at the first difference above 0.1.
    bool TestRoutingTables();
    // The links' door pointers are cleared (they point into a world that is gone);
    // the graph counts as linked.
    int SetGraphLinked();

    // Queries: -1, 0 or false at once without a present, linked graph.
    LONG NearestNode(const Vec3& position, LONG kindMask);
    // The nearest node of the kind the creature moves on.
    LONG NearestNodeFor(const Vec3& position, const CYEntityRecord& creature);
    // Writes at most `capacity` nodes; both indexes must be nodes of the graph.
    int FindShortestPath(LONG* path, int capacity, LONG from, LONG to, int hull, LONG capabilities);
    LONG NextNodeInRoute(LONG from, LONG to, int hull, int capabilityClass) const;
    float PathLength(LONG from, LONG to, int hull, LONG capabilities) const;
    LONG FindLink(LONG source, LONG destination) const;
    // The length of the path the search finds (0 for none), for comparing with the
    // routing tables.
    float SearchedLength(LONG from, LONG to, int hull, LONG capabilities);
    // A link behind a door: passable whenever the graph is usable at all.
    bool LinkPassable(LONG link) const;
    // Hands a valid node of a usable graph to the drawing hook (true).
    bool ShowNode(LONG index) const;
    // The node count of the small hull's path from node 0 to node 19.
    int TestPath();

    // The graph file: "maps/graphs/<map>.nod" under the data folder; 0 when the graph
    // is not built, the map name is refused or the file cannot be written.
    int WriteGraph(const std::string& mapName) const;
    std::vector<BYTE> GraphFileBytes() const;
    static bool IsSafeMapName(const std::string& mapName);
    // The graph file's name, "maps/graphs/<map>.nod" (the folders are made under the
    // data folder); and the same beside the map's own "maps/<map>.bsp". Neither file
    // is opened: 0, with the names in the out parameters (empty for a refused map
    // name).
    static int NameGraphFile(const std::string& mapName, std::string* graphPath);
    static int NameGraphFiles(const std::string& mapName, std::string* graphPath, std::string* mapPath);

    // The line test NearestNode uses (true: clear); defaults to the world's trace.
    std::function<bool(const Vec3&, const Vec3&)> lineClear;

    LONG present = 0, linked = 0, routed = 0;
    std::vector<GraphNode> nodes;
    std::vector<GraphLink> links;
    std::vector<BYTE> routingData;
    std::vector<SortedNode> sorted;
    LONG rangeStart[3][256] = {}, rangeEnd[3][256] = {};
    Vec3 boundsMin, boundsMax;
    Vec3 lastQuery;
    std::int16_t lastResult = -1;
    bool lastValid = false;
    LONG lastMask = 0; // the kinds the cached answer was found for
    LONG stampCounter = 0;
    std::array<LONG, 16> hashSteps{};
    std::vector<std::int16_t> hashTable;
    LONG hintSearchIndex = 0, coverSearchIndex = 0;
    std::string mapName; // the report's head and the graph file's name
    // Nodes stored while spawning (the count of those taken).
    LONG spawnedNodes = 0;

private:
    // Each link keeps the hulls that could walk it (the smallest failing hull drops
    // the larger ones too) and flying where the caller found it clear; a link left
    // with none is removed.
    static void RejectUnwalkableLinks(std::vector<std::vector<GraphLink>>& perNode, std::string* report);
    int Search(LONG from, LONG to, int hull, LONG capabilities);
};

// Hull of a creature by its move kind and box, and its node kind.
int HullOf(LONG moveKind, const Vec3& mins);
LONG NodeKindOf(LONG moveKind, LONG waterLevel);

CNodeGraph& NodeGraph();
