// The node graph: building steps, queries, the small containers and the graph file
// against bytes written out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "TempAppFolders.h"
#include "app/GameRandom.h"
#include "creatures/NodeGraph.h"
#include "objects/BaseObject.h"
#include "platform/AppFolders.h"

namespace {

// Makes a link in one direction only; a two-way connection needs a second call with the ends
// swapped. The default of 15 lets all four hulls through.
GraphLink Link(LONG a, LONG b, LONG hulls = 15)
{
    GraphLink l;
    l.source = a;
    l.destination = b;
    l.hulls = hulls;
    return l;
}

// A graph of n nodes at seeded random places, each linked both ways to a few others.
void RandomGraph(CNodeGraph& g, int n, unsigned seed, std::vector<GraphLink>& links)
{
    // The seed repeats the same graph on each run. The library's distribution may turn the same
    // numbers into other places elsewhere, so the callers compare two methods with each other and
    // not with fixed results.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> place(-1000, 1000);
    // Heights are a tenth of the other axes, which makes the graph broad and flat.
    for (int i = 0; i < n; ++i) g.AddNode({place(rng), place(rng), place(rng) * 0.1f}, 0, 0, 0, false);
    for (int i = 1; i < n; ++i) {
        // Linking each node to an earlier one joins them all into a single tree; node 1 can only
        // pick node 0. About a quarter of these links admit only hull 0, so larger hulls may find
        // parts cut off.
        const auto j = static_cast<LONG>(rng() % static_cast<unsigned>(i));
        const LONG hulls = (rng() % 4 == 0) ? 1 : 15; // some links only for the small hull
        links.push_back(Link(i, j, hulls));
        links.push_back(Link(j, i, hulls));
        // The extra link may go to any node and may repeat an existing one, but a node is not
        // linked to itself.
        const auto k = static_cast<LONG>(rng() % static_cast<unsigned>(n));
        if (k != i) links.push_back(Link(i, k)), links.push_back(Link(k, i));
    }
}

std::vector<BYTE> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path GraphsFolder() { return platform::DataFolder() / "maps" / "graphs"; }

TEST(NodeGraph, WithoutAGraphEveryQueryAnswersNothing)
{
    CNodeGraph g;
    // Filled with 7 so that a query which writes nothing can be told from one that writes zeros.
    LONG path[4] = {7, 7, 7, 7};
    EXPECT_EQ(g.NearestNode({1, 2, 3}, 7), -1);
    EXPECT_EQ(g.FindShortestPath(path, 4, 0, 0, 0, 0), 0);
    EXPECT_EQ(path[0], 7);
    EXPECT_EQ(g.PathLength(0, 1, 0, 0), 0.0f);
    EXPECT_EQ(g.FindLink(0, 1), -1);
    EXPECT_EQ(g.NextNodeInRoute(0, 1, 0, 0), 0);
    EXPECT_EQ(g.WriteGraph("map"), 0);
    EXPECT_FALSE(g.LinkPassable(0));
    EXPECT_FALSE(g.ShowNode(0));
    EXPECT_EQ(g.TestPath(), 0);
    CYEntityRecord creature;
    EXPECT_EQ(g.NearestNodeFor({1, 2, 3}, creature), -1);
    // Move type 5 selects hull 3 whatever the box is. Otherwise the box decides: -12 gives hull 0,
    // -16 gives hull 1 and -32 gives hull 2.
    EXPECT_EQ(HullOf(5, {-12, -12, 0}), 3);
    EXPECT_EQ(HullOf(0, {-12, -12, 0}), 0);
    EXPECT_EQ(HullOf(0, {-32, -32, 0}), 2);
    EXPECT_EQ(HullOf(0, {-16, -16, 0}), 1);
    EXPECT_EQ(NodeKindOf(0, 5), kNodeLand);
    EXPECT_EQ(NodeKindOf(5, 5), kNodeWater);
    EXPECT_EQ(NodeKindOf(5, 0), kNodeAir);
}

TEST(NodeGraph, TheTenHundredAndTwentyFifthNodeIsIgnored)
{
    CNodeGraph g;
    for (int i = 0; i < kMaxGraphNodes; ++i) ASSERT_TRUE(g.AddNode({static_cast<float>(i), 0, 0}, 0, 0, 0, false));
    // A full graph answers false and keeps the nodes it has.
    EXPECT_FALSE(g.AddNode({5000, 0, 0}, 0, 0, 0, false));
    EXPECT_EQ(g.nodes.size(), static_cast<size_t>(kMaxGraphNodes));
}

TEST(NodeGraph, InlineLinksToFartherNodesAreRejectedFromADotOf0998)
{
    struct Case {
        float angle; // radians between the two directions
        int removed;
    };
    // cos(0.06) = 0.9982, cos(0.08) = 0.9968.
    for (const Case c : {Case{0.06f, 1}, Case{0.08f, 0}}) {
        std::vector<GraphNode> nodes(3);
        nodes[1].origin = {100, 0, 0};
        // Node 2 lies in nearly the same direction as node 1 but twice as far away, so it is the
        // one that can be rejected.
        nodes[2].origin = {200 * std::cos(c.angle), 200 * std::sin(c.angle), 0};
        // The farther link comes first in the list, so a rejection must not depend on the nearer
        // one having been seen before it.
        std::vector<std::vector<GraphLink>> perNode{{Link(0, 2), Link(0, 1)}, {}, {}};
        std::string report;
        EXPECT_EQ(CNodeGraph::RejectInlineLinks(nodes, perNode, &report), c.removed);
        ASSERT_EQ(perNode[0].size(), static_cast<size_t>(2 - c.removed));
        // Once the link to 2 is gone, the link to 1 moves to the front; otherwise the order stays
        // as it was.
        EXPECT_EQ(perNode[0][0].destination, c.removed ? 1 : 2);
        EXPECT_NE(report.find("InLine Rejection:\n"), std::string::npos);
        EXPECT_NE(report.find("Node   0:\n"), std::string::npos);
        // The printed dot of cos(0.06) = 0.9982 begins with 0.998. For the wider angle the line
        // must not appear at all.
        EXPECT_EQ(report.find("REJECTED NODE   2 through Node   1, Dot = 0.998"),
                  c.removed ? report.find("REJECTED") : std::string::npos);
    }
}

TEST(NodeGraph, SortingNumbersNodesByTheirLinksFromNodeZero)
{
    CNodeGraph g;
    // Each node carries its old index as hint type, so it can be recognised after sorting. The
    // sideways shift keeps node 3's links to 0 and 1 out of line: their dot is 300 / 316.2 =
    // 0.949, below the limit for rejection.
    for (int i = 0; i < 4; ++i)
        g.AddNode({static_cast<float>(i * 100), static_cast<float>((i % 2) * 100), 0}, 0, static_cast<std::int16_t>(i),
                  0, false);
    // 0 -> 3, 3 -> 1; node 2 is never reached.
    std::string report;
    g.mapName = "field";
    // The folders must be in place before Build, which writes the graph file.
    TempAppFolders folders;
    EXPECT_TRUE(g.Build({Link(0, 3), Link(3, 0), Link(3, 1), Link(1, 3)}, &report));
    // The last step writes the graph file.
    EXPECT_EQ(ReadFile(GraphsFolder() / "field.nod"), g.GraphFileBytes());
    std::vector<int> hints;
    for (const GraphNode& n : g.nodes) hints.push_back(n.hintType);
    // Old node 3 becomes 1 and old node 1 becomes 2. Old node 2, which no link reaches, goes last.
    EXPECT_EQ(hints, (std::vector<int>{0, 3, 1, 2}));
    for (const GraphLink& l : g.links) EXPECT_GE(g.FindLink(l.source, l.destination), 0);
    // The numbers are the new ones: node 2 is the old node 1, which links only to the old node 3.
    EXPECT_EQ(g.FindLink(2, 0), -1);
    EXPECT_EQ(report.rfind("Node Graph Report for map:  field.bsp\n4 Total Nodes\n\n", 0), 0u);
    EXPECT_NE(report.find("HintYaw:      0.000000\n"), std::string::npos);
    EXPECT_NE(report.find("\nAll Connections are Paired!\n"), std::string::npos);
    EXPECT_NE(report.find("Total Number of Connections in Pool: 4\n"), std::string::npos);
    // Four links of 24 bytes each.
    EXPECT_NE(report.find("Connection Pool: 96 bytes\n"), std::string::npos);

    CNodeGraph oneWay;
    oneWay.AddNode({0, 0, 0}, 0, 0, 0, false);
    oneWay.AddNode({10, 0, 0}, 0, 0, 0, false);
    report.clear();
    // With no way back from node 1, the report must name the missing return link.
    oneWay.Build({Link(0, 1)}, &report);
    EXPECT_NE(report.find("WARNING: Node   1 does not connect back to Node   0\n"), std::string::npos);
}

TEST(NodeGraph, HashStepsAndSlots)
{
    SeedRandom(5);
    CNodeGraph g;
    for (int i = 0; i < 11; ++i) g.AddNode({static_cast<float>(i * 10), static_cast<float>(i % 3), 0}, 0, 0, 0, false);
    std::vector<GraphLink> links;
    // Ten links, each in one direction only.
    for (int i = 0; i < 10; ++i) links.push_back(Link(i, i + 1));
    g.Build(links, nullptr);
    // The table has more slots than links: 18 for ten links here, and 6 for the two links of
    // AGraphOfTwoNodes.
    EXPECT_EQ(g.hashTable.size(), 18u);
    // Each stored link must be found again from its two ends, even where several links compete for
    // a slot.
    for (const GraphLink& l : g.links) EXPECT_GE(g.FindLink(l.source, l.destination), 0);
    // Every step is 1 or a prime up to 1039 not dividing the size, or the size less one.
    auto listed = [](LONG v) {
        if (v == 1) return true;
        if (v < 2 || v > 1039) return false;
        for (LONG d = 2; d * d <= v; ++d)
            if (v % d == 0) return false;
        return true;
    };
    // A step that shares a factor with the size would visit only part of the table: 5 in 1000
    // reaches 200 slots. So 2 and 5 are not accepted here, while 999 passes because 1000 - 999 is
    // 1.
    for (LONG s : CNodeGraph::MakeHashSteps(1000))
        EXPECT_TRUE((listed(s) && (s == 1 || 1000 % s != 0)) || listed(1000 - s)) << s;
}

TEST(NodeGraph, RoutingTablesAgreeWithTheSearchAndRowsAreShared)
{
    SeedRandom(9);
    for (unsigned seed : {1u, 2u, 3u}) {
        CNodeGraph g;
        std::vector<GraphLink> links;
        // The three seeds give graphs of 70, 100 and 130 nodes.
        RandomGraph(g, 40 + static_cast<int>(seed) * 30, seed, links);
        g.Build(links, nullptr);
        ASSERT_EQ(g.routed, 1);
        const auto n = static_cast<LONG>(g.nodes.size());
        for (int hull : {0, 1, 3})
            for (LONG caps : {0, 0x40})
                for (LONG from = 0; from < n; from += 3)
                    for (LONG to = 0; to < n; to += 2) {
                        // PathLength follows the routing tables, SearchedLength runs the search.
                        // Lengths are compared and not nodes, since two different routes of equal
                        // length are both right; 0.1 allows for rounding in the sums.
                        const float routed = g.PathLength(from, to, hull, caps);
                        const float searched = g.SearchedLength(from, to, hull, caps);
                        ASSERT_NEAR(routed, searched, 0.1f) << seed << " " << hull << " " << from << "->" << to;
                    }
        // Both run kinds occur, and the rows of the second capability class, equal to
        // the first's, are kept once.
        bool direct = false, delta = false;
        // Read as a signed byte, a negative value starts a run of destinations reached directly,
        // and any other value starts a delta run.
        for (size_t i = 0; i < g.routingData.size(); ++i)
            (static_cast<std::int8_t>(g.routingData[i]) < 0 ? direct : delta) = true;
        EXPECT_TRUE(direct);
        EXPECT_TRUE(delta);
        for (const GraphNode& node : g.nodes)
            for (int hull = 0; hull < kGraphHulls; ++hull) EXPECT_EQ(node.routing[hull][1], node.routing[hull][0]);
    }
}

TEST(NodeGraph, ShortestPathsStayInsideTheGraphAndTheBuffer)
{
    CNodeGraph g;
    // Twelve nodes in a row, 50 apart and linked only to their neighbours, so there is one
    // shortest path between any two and its node count is known.
    for (int i = 0; i < 12; ++i) g.AddNode({static_cast<float>(i * 50), 0, 0}, 0, 0, 0, false);
    std::vector<GraphLink> links;
    for (int i = 0; i < 11; ++i) links.push_back(Link(i, i + 1)), links.push_back(Link(i + 1, i));
    g.Build(links, nullptr);
    LONG path[16];
    std::fill(std::begin(path), std::end(path), -7);
    // A path from a node to itself still holds a start and an end, so it counts two entries.
    EXPECT_EQ(g.FindShortestPath(path, 16, 4, 4, 0, 0), 2);
    EXPECT_EQ(path[0], 4);
    EXPECT_EQ(path[1], 4);
    // The valid indices are 0 to 11; the values just outside are tried as start and as
    // destination.
    for (LONG bad : {-1, 12, 13}) {
        EXPECT_EQ(g.FindShortestPath(path, 16, bad, 3, 0, 0), 0);
        EXPECT_EQ(g.FindShortestPath(path, 16, 3, bad, 0, 0), 0);
    }
    // Through the routing tables: more than nine hops answer 10.
    EXPECT_EQ(g.FindShortestPath(path, 16, 0, 11, 0, 0), 10);
    std::fill(std::begin(path), std::end(path), -7);
    // The path from 0 to 5 has six nodes, but the caller offers room for three, so three are
    // written and counted.
    EXPECT_EQ(g.FindShortestPath(path, 3, 0, 5, 0, 0), 3);
    EXPECT_EQ(path[3], -7); // nothing past the caller's three
    // By the search (no routing tables).
    g.routed = 0;
    std::fill(std::begin(path), std::end(path), -7);
    EXPECT_EQ(g.FindShortestPath(path, 16, 2, 5, 0, 0), 4);
    // The four nodes from 2 to 5 are written, and the fifth entry keeps its filler.
    EXPECT_EQ((std::vector<LONG>(path, path + 5)), (std::vector<LONG>{2, 3, 4, 5, -7}));
    std::fill(std::begin(path), std::end(path), -7);
    EXPECT_EQ(g.FindShortestPath(path, 2, 2, 5, 0, 0), 2);
    EXPECT_EQ(path[2], -7);
}

// A hub with 50 spokes, each with three tips, each tip with one node beyond it: 150
// tips wait in the search at once, more than the small queue holds, and the nodes
// beyond them must still be reached.
TEST(NodeGraph, TheSearchReachesEveryNodeOfAWideGraph)
{
    CNodeGraph g;
    std::vector<GraphLink> links;
    // Returns the index of the node just added, which the links need.
    auto add = [&](float x, float y) {
        g.AddNode({x, y, 0}, 0, 0, 0, false);
        return static_cast<LONG>(g.nodes.size() - 1);
    };
    auto both = [&](LONG a, LONG b) { links.push_back(Link(a, b)), links.push_back(Link(b, a)); };
    const LONG hub = add(0, 0);
    for (int i = 0; i < 50; ++i) {
        // Neighbouring spokes are 0.12566 radians apart, a dot of about 0.992. That is under the
        // 0.998 limit, so the hub keeps all fifty links.
        const float a = static_cast<float>(i) * 0.12566f; // 7.2 degrees apart
        const LONG spoke = add(100 * std::cos(a), 100 * std::sin(a));
        both(hub, spoke);
        // The three tips fan out by 0.35 radians, about 20 degrees, so that none hides another
        // from the spoke.
        for (const float turn : {-0.35f, 0.0f, 0.35f}) {
            const float x = 100 * std::cos(a) + 50 * std::cos(a + turn),
                        y = 100 * std::sin(a) + 50 * std::sin(a + turn);
            const LONG tip = add(x, y);
            both(spoke, tip);
            both(tip, add(x + 30 * std::cos(a + turn), y + 30 * std::sin(a + turn)));
        }
    }
    g.Build(links, nullptr);
    // If a link had been rejected, the graph would be narrower than intended and the test would
    // prove less.
    ASSERT_EQ(g.links.size(), links.size()); // nothing rejected as inline
    // The spokes are the nodes nearest the hub, at 100, so a node that was reached has a length
    // above 99; the difference leaves room for rounding.
    for (LONG to = 1; to < static_cast<LONG>(g.nodes.size()); ++to)
        ASSERT_GT(g.SearchedLength(0, to, 0, 0), 99.0f) << to;
}

TEST(NodeGraph, NearestNodeMatchesABruteForceScanAndCachesARepeat)
{
    for (unsigned seed : {4u, 5u}) {
        CNodeGraph g;
        std::vector<GraphLink> links;
        RandomGraph(g, 120, seed, links);
        g.Build(links, nullptr);
        int traces = 0;
        // Every line is clear, so the nearest node by plain distance is the right answer. The
        // counter shows whether a query had to trace at all.
        g.lineClear = [&](const Vec3&, const Vec3&) {
            ++traces;
            return true;
        };
        std::mt19937 rng(seed);
        // The points reach 100 beyond the area of the nodes, so places outside the graph are asked
        // for as well.
        std::uniform_real_distribution<float> place(-1100, 1100);
        for (int q = 0; q < 50; ++q) {
            const Vec3 p{place(rng), place(rng), place(rng) * 0.1f};
            LONG best = -1;
            float bestD = 1e30f;
            for (size_t i = 0; i < g.nodes.size(); ++i) {
                const Vec3 o = g.nodes[i].origin;
                const float d =
                    std::sqrt((o.x - p.x) * (o.x - p.x) + (o.y - p.y) * (o.y - p.y) + (o.z - p.z) * (o.z - p.z));
                // The strict comparison keeps the lower index when two nodes are equally far away.
                if (d < bestD) bestD = d, best = static_cast<LONG>(i);
            }
            ASSERT_EQ(g.NearestNode(p, kNodeLand), best) << seed << " " << q;
            // Asking again for the same point and kind must give the same node from the remembered
            // answer, without another trace.
            const int before = traces;
            EXPECT_EQ(g.NearestNode(p, kNodeLand), best);
            EXPECT_EQ(traces, before);
        }
        // When no node is of the wanted kind the answer is -1, not the nearest node of another
        // kind.
        EXPECT_EQ(g.NearestNode({0, 0, 0}, kNodeAir), -1); // no air nodes
    }
}

TEST(NodeGraph, QueueRingAndStackHoldAHundred)
{
    NodeQueue q;
    // 37 and 100 share no factor, so the weights are the numbers 0 to 99, each once, in mixed
    // order: 0, 37, 74, 11 and so on.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(q.Insert(i, static_cast<float>((i * 37) % 100)));
    // A weight of -1 would come out first if it were let in; a full queue refuses it all the same.
    EXPECT_FALSE(q.Insert(500, -1));
    EXPECT_EQ(q.Count(), 100);
    float last = -1, d = 0;
    for (int i = 0; i < 100; ++i) {
        // The weights must come out in rising order. Since last starts at -1, the first weight of
        // 0 passes too.
        q.Pop(d);
        EXPECT_GE(d, last);
        last = d;
    }
    EXPECT_EQ(q.Pop(d), -1);

    NodeRing r;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(r.Push(i, 0.5f));
    EXPECT_FALSE(r.Push(100, 0));
    LONG v = 0;
    float w = 0;
    ASSERT_TRUE(r.Pop(v, w));
    EXPECT_EQ(v, 0);
    // The pop above freed one place, so the ring takes one more entry.
    ASSERT_TRUE(r.Push(100, 1)); // the tail wraps to slot 0
    // Entries leave in the order they came, with 100 last even though it lies in the first slot.
    for (int i = 1; i <= 100; ++i) {
        ASSERT_TRUE(r.Pop(v, w));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(r.Pop(v, w));

    NodeStack s;
    EXPECT_EQ(s.Pop(), -1);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(s.Push(i));
    EXPECT_FALSE(s.Push(100));
    EXPECT_EQ(s.Top(), 99);
    LONG out[3];
    // The copy runs from the bottom of the stack: of the 100 entries the first three pushed, 0, 1
    // and 2, are written.
    EXPECT_EQ(s.Copy(out, 3), 3);
    EXPECT_EQ(out[2], 2);
}

// Little-endian fields, written out from the file layout.
struct Hand {
    // The bytes so far; each method appends its field at the end, so the order of the calls is the
    // layout of the file.
    std::vector<BYTE> b;
    void I32(std::int32_t v)
    {
        // The lowest byte goes first, so 16 becomes 10 00 00 00 in hex. Shifting the unsigned
        // value keeps negative numbers well defined.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    }
    void I16(int v)
    {
        // Masking makes -1 come out as FF FF.
        b.push_back(static_cast<BYTE>(v & 0xFF));
        b.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
    }
    void F(float f)
    {
        // Copies the bit pattern without converting the number: 100.0 is 0x42C80000 and is written
        // as 00 00 C8 42.
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        I32(static_cast<std::int32_t>(u));
    }
    void Zero(size_t n) { b.insert(b.end(), n, 0); }
};

TEST(NodeGraph, AGraphOfTwoNodesWritesTheseBytes)
{
    SeedRandom(3);
    CNodeGraph g;
    // Yaw 90, hint type 3 and activity 7 all differ, so swapped fields would show up in the bytes.
    g.AddNode({0, 0, 0}, 90, 3, 7, false);
    g.AddNode({100, 0, 0}, 0, 0, 0, false);
    g.Build({Link(0, 1), Link(1, 0)}, nullptr);
    ASSERT_EQ(g.hashTable.size(), 6u);
    const LONG step = g.hashSteps[0];
    // Link 1 is expected one hash step past slot 0, which link 0 takes. Step 7 gives 7 % 6 = 1 and
    // step 5 gives slot 5; a multiple of 6 would land on slot 0 again, and the slot is then 1.
    const LONG secondSlot = (step % 6) == 0 ? 1 : step % 6;

    Hand h;
    h.I32(16);                           // version
    h.I32(1), h.I32(1), h.I32(1);        // present, linked, routed
    h.I32(0), h.I32(0), h.I32(0);        // pointers
    h.I32(2), h.I32(2), h.I32(1);        // nodes, links, routing bytes
    h.I32(0);                            // sorted records pointer
    // Byte values that no node has start at 255 and end at 0. A start above the end marks an empty
    // range.
    for (int axis = 0; axis < 3; ++axis) // range starts: x bytes 0 and 253, y and z byte 0
        for (int v = 0; v < 256; ++v) h.I32(axis == 0 ? (v == 0 ? 0 : v == 253 ? 1 : 255) : (v == 0 ? 0 : 255));
    // The range ends. On x, byte 253 ends at node 1, and on y and z byte 0 ends at 1, because both
    // nodes have that value there.
    for (int axis = 0; axis < 3; ++axis)
        for (int v = 0; v < 256; ++v) h.I32(axis == 0 ? (v == 253 ? 1 : 0) : (v == 0 ? 1 : 0));
    h.Zero(2092);                                     // search state
    h.F(0), h.F(0), h.F(0), h.F(100), h.F(0), h.F(0); // bounds
    h.F(0), h.F(0), h.F(0), h.I16(-1), h.I16(0);      // last query
    // The steps are taken from the graph itself, so the comparison covers their place in the file
    // and not how they were chosen.
    for (LONG s : g.hashSteps) h.I32(s);
    h.I32(0), h.I32(6); // hash table pointer and size
    h.I32(0), h.I32(0); // hint and cover search indices
    // Checking the size after each section shows where a field is missing. The 4 version bytes are
    // not part of the image size.
    ASSERT_EQ(h.b.size(), 4 + kGraphImageBytes);
    // Node 0 (left by the last routing search at distance 100 from node 1), node 1.
    h.F(0), h.F(0), h.F(0), h.F(0), h.F(0), h.F(0);
    h.I32(0), h.I32(1), h.I32(1), h.I32(0); // region bytes and reserved; land; one link from 0
    h.Zero(32);
    // The distance 100 and previous node 1 left by that search, followed by hint type, activity
    // and yaw.
    h.F(100), h.I32(1), h.I16(3), h.I16(7), h.F(90);
    h.F(100), h.F(0), h.F(0), h.F(100), h.F(0), h.F(0);
    // Node 1's place as region bytes: its x falls on 253, the same value used in the range tables
    // above.
    h.b.push_back(253), h.b.push_back(0), h.b.push_back(0), h.b.push_back(0);
    h.I32(1), h.I32(1), h.I32(1);
    h.Zero(32);
    // Node 1 is where the last search began, so its distance is 0 and it has no previous node.
    h.F(0), h.I32(-1), h.I16(0), h.I16(0), h.F(0);
    ASSERT_EQ(h.b.size(), 4 + kGraphImageBytes + 2 * kNodeRecordBytes);
    // A link record starts with source and destination and ends with the hull bits 15 and the
    // length 100.
    h.I32(0), h.I32(1), h.I32(0), h.I32(0), h.I32(15), h.F(100);
    h.I32(1), h.I32(0), h.I32(0), h.I32(0), h.I32(15), h.F(100);
    h.I32(0), h.I32(0), h.I32(0), h.I32(0);
    h.I32(1), h.I32(1), h.I32(1), h.I32(0);
    // 0xFE is -2 as a signed byte; the sign means direct and the 2 is the length of the run.
    h.b.push_back(0xFE); // both rows: two destinations reached directly, one shared row
    // Each slot is two bytes and holds a link index, or -1 if it is empty.
    for (int slot = 0; slot < 6; ++slot) h.I16(slot == 0 ? 0 : slot == secondSlot ? 1 : -1);
    EXPECT_EQ(g.GraphFileBytes(), h.b);

    // On disk under the data folder, never for a name that leaves it.
    const auto root = std::filesystem::temp_directory_path() / ("rhm-graph-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test processes running at the same time apart.
    platform::SetAppFoldersRoot(root);
    EXPECT_EQ(g.WriteGraph("../escape"), 0);
    EXPECT_EQ(g.WriteGraph("a/b"), 0);
    EXPECT_EQ(g.WriteGraph("field"), 1);
    std::ifstream in(platform::DataFolder() / "maps" / "graphs" / "field.nod", std::ios::binary);
    const std::vector<BYTE> onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, h.b);
    // The root is set back before the folder is deleted, so later code does not go on using it.
    platform::SetAppFoldersRoot({});
    std::filesystem::remove_all(root);
}

TEST(NodeGraph, EachLinkKeepsTheHullsThatWalkedItAndOneWithoutAnyGoes)
{
    struct Case {
        LONG walked; // the hulls the walk and the flying trace let through
        LONG kept;   // 0: the link is rejected
        const char* line;
    };
    // The walking hulls are tried from small to large, and a failure also drops the larger ones.
    // So 2 | 4 loses everything with the small hull, and 1 | 4 | 8 loses 4 along with 2. Bit 8,
    // the flying hull, is independent and is enough to keep a link.
    const Case cases[] = {
        {15, 15, nullptr},
        {7, 7, nullptr},
        {1 | 8, 1 | 8, "NODE_HUMAN_HULL step 0.000000\n"},
        {1 | 4 | 8, 1 | 8, "NODE_HUMAN_HULL step 0.000000\n"}, // the large hull falls with the human one
        {3, 3, "NODE_LARGE_HULL step 0.000000\n"},
        {8, 8, "NODE_SMALL_HULL step 0.000000\n"},
        {2 | 4, 0, "NODE_SMALL_HULL step 0.000000\nRejected Node   1 - Unreachable by Any Hull\n"},
    };
    for (const Case& c : cases) {
        CNodeGraph g;
        g.AddNode({0, 0, 0}, 0, 0, 0, false);
        g.AddNode({100, 0, 0}, 0, 0, 0, false);
        std::string report;
        // Only the link from 0 to 1 varies. The way back keeps all hulls, so the build still
        // succeeds when the first link is rejected, and that one link is what remains.
        EXPECT_TRUE(g.Build({Link(0, 1, c.walked), Link(1, 0, 15)}, &report));
        const size_t section = report.find("Walk Rejection:\n");
        ASSERT_NE(section, std::string::npos);
        const size_t inLine = report.find("InLine Rejection:\n");
        ASSERT_GT(inLine, section);
        // Cut at the next heading, so that text from other sections cannot satisfy or spoil the
        // checks.
        const std::string body = report.substr(section, inLine - section);
        if (c.line) EXPECT_NE(body.find(c.line), std::string::npos) << c.walked << "\n" << body;
        else EXPECT_EQ(body.find("step"), std::string::npos) << c.walked;
        const LONG li = g.FindLink(0, 1);
        if (c.kept == 0) {
            EXPECT_EQ(li, -1);
            EXPECT_EQ(g.links.size(), 1u);
        } else {
            ASSERT_GE(li, 0);
            EXPECT_EQ(g.links[static_cast<size_t>(li)].hulls, c.kept) << c.walked;
        }
    }
}

TEST(NodeGraph, WithoutAnyLinkTheBuildStopsAtTheNodeListWithABadNode)
{
    TempAppFolders folders;
    // The second list has a link from a node to itself, one to node 9 of two and one from -1. None
    // is usable, so it must behave like the empty list.
    for (const std::vector<GraphLink>& links :
         {std::vector<GraphLink>{}, std::vector<GraphLink>{Link(0, 0), Link(0, 9), Link(-1, 1)}}) {
        CNodeGraph g;
        g.mapName = "field";
        g.AddNode({0, 0, 0}, 0, 0, 0, false);
        g.AddNode({50, 0, 0}, 0, 0, 0, false);
        std::string report;
        EXPECT_FALSE(g.Build(links, &report));
        // The first node without a link is named as the bad one.
        EXPECT_EQ(g.badNode, 0);
        EXPECT_EQ(g.present, 0);
        EXPECT_NE(report.find("2 Total Nodes\n"), std::string::npos);
        EXPECT_EQ(report.find("Walk Rejection:"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(GraphsFolder() / "field.nod"));
    }
    CNodeGraph none;
    EXPECT_FALSE(none.Build({}, nullptr));
    // Without nodes there is none to blame, so badNode is -1.
    EXPECT_EQ(none.badNode, -1);
}

TEST(NodeGraph, TheRoutingTablesTestFindsALinkThatChangedAfterTheBuild)
{
    CNodeGraph g;
    EXPECT_TRUE(g.TestRoutingTables()); // nothing to compare
    std::vector<GraphLink> links;
    RandomGraph(g, 30, 4, links);
    g.Build(links, nullptr);
    EXPECT_TRUE(g.TestRoutingTables());

    // A triangle whose direct side becomes longer than the way round: the tables
    // still send the direct way.
    CNodeGraph t;
    t.AddNode({0, 0, 0}, 0, 0, 0, false);
    // The way round by node 1 is twice the root of 100² + 80², about 256, against 200 directly, so
    // the tables choose the direct link.
    t.AddNode({100, 80, 0}, 0, 0, 0, false);
    t.AddNode({200, 0, 0}, 0, 0, 0, false);
    t.Build({Link(0, 1), Link(1, 0), Link(1, 2), Link(2, 1), Link(0, 2), Link(2, 0)}, nullptr);
    EXPECT_TRUE(t.TestRoutingTables());
    // Now the search finds about 256 by way of node 1, while the tables still lead over the direct
    // link at 1000. The two lengths no longer agree.
    t.links[static_cast<size_t>(t.FindLink(0, 2))].length = 1000;
    EXPECT_FALSE(t.TestRoutingTables());
}

TEST(NodeGraph, LinkingClearsTheDoorsAndDoorLinksArePassable)
{
    CNodeGraph g;
    for (int i = 0; i < 3; ++i) g.AddNode({static_cast<float>(i * 100), 0, 0}, 0, 0, 0, false);
    g.Build({Link(0, 1), Link(1, 0), Link(1, 2), Link(2, 1)}, nullptr);
    CYObject door("door");
    // Every link gets a door, so no path can avoid one.
    for (GraphLink& l : g.links) l.door = &door;
    g.routed = 0; // by the search, which asks about every door
    LONG path[4] = {};
    EXPECT_TRUE(g.LinkPassable(0));
    EXPECT_EQ(g.FindShortestPath(path, 4, 0, 2, 0, 0), 3);
    // While the graph is not marked as linked, a link with a door is not passable, even though the
    // door pointer is set.
    g.linked = 0;
    EXPECT_FALSE(g.LinkPassable(0));
    // Linking starts with no doors at all: every pointer is cleared as the flag is set.
    EXPECT_EQ(g.SetGraphLinked(), 1);
    EXPECT_EQ(g.linked, 1);
    for (const GraphLink& l : g.links) EXPECT_EQ(l.door, nullptr);
}

TEST(NodeGraph, NodesShownTheNearestNodeForACreatureAndTheTestPath)
{
    CNodeGraph g;
    g.lineClear = [](const Vec3&, const Vec3&) { return true; };
    // Node 0 in the middle of a ring of 19 (the last an air node), linked to each.
    g.AddNode({0, 0, 0}, 0, 0, 0, false);
    // The ring nodes are 0.33 radians apart, a dot of about 0.946, so none is rejected behind
    // another and node 0 keeps all its links.
    for (int i = 1; i < 20; ++i) g.AddNode({100 * std::cos(i * 0.33f), 100 * std::sin(i * 0.33f), 0}, 0, 0, 0, i == 19);
    std::vector<GraphLink> links;
    for (int i = 1; i < 20; ++i) links.push_back(Link(0, i)), links.push_back(Link(i, 0));
    g.Build(links, nullptr);
    for (const auto& [index, shown] :
         {std::pair{0, true}, std::pair{19, true}, std::pair{-1, false}, std::pair{20, false}})
        EXPECT_EQ(g.ShowNode(index), shown) << index;
    EXPECT_EQ(g.TestPath(), 2); // node 0 links straight to every node
    // A walking creature takes the land node, a flying one the air node.
    CYEntityRecord walker, flyer;
    // Move type 5 is what makes this creature a flying one; the walker keeps the default.
    flyer.moveType = 5;
    const Vec3 airNode = g.nodes[19].origin;
    ASSERT_EQ(g.nodes[19].kind, kNodeAir);
    // The walker stands exactly on the air node and must still be given a land node.
    EXPECT_EQ(g.nodes[static_cast<size_t>(g.NearestNodeFor(airNode, walker))].kind, kNodeLand);
    // The remembered answer from the call before belongs to the same point but to land nodes, so
    // it must not be used again here.
    EXPECT_EQ(g.NearestNodeFor(airNode, flyer), 19); // the same place, asked for other kinds
    // The air node is 100 away while node 0 is right here, yet the kind comes before the distance.
    EXPECT_EQ(g.nodes[static_cast<size_t>(g.NearestNodeFor({0, 0, 0}, flyer))].kind, kNodeAir);
}

TEST(NodeGraph, TheGraphFileIsNamedButNeverOpened)
{
    TempAppFolders folders;
    // Both strings start with text, so it can be seen whether a call wrote or emptied them.
    std::string graph = "x", map = "x";
    // The result is 0 for an accepted name too; only the string tells whether the name was taken.
    // The folder is created along the way, the file is not.
    EXPECT_EQ(CNodeGraph::NameGraphFile("field", &graph), 0);
    EXPECT_EQ(graph, "maps/graphs/field.nod");
    EXPECT_TRUE(std::filesystem::is_directory(GraphsFolder()));
    EXPECT_FALSE(std::filesystem::exists(GraphsFolder() / "field.nod"));
    EXPECT_EQ(CNodeGraph::NameGraphFiles("field", &graph, &map), 0);
    EXPECT_EQ(graph, "maps/graphs/field.nod");
    EXPECT_EQ(map, "maps/field.bsp");
    // An empty name, a step up and both kinds of slash are refused, and a refusal empties the
    // strings so that no earlier path is left in them.
    for (const char* refused : {"", "../up", "a/b", "a\\b"}) {
        EXPECT_EQ(CNodeGraph::NameGraphFile(refused, &graph), 0);
        EXPECT_EQ(CNodeGraph::NameGraphFiles(refused, &graph, &map), 0);
        EXPECT_TRUE(graph.empty() && map.empty()) << refused;
    }
}

} // namespace
