/*
 * Builds a navigation graph of nodes and directed links for creatures, and answers path and
 * nearest-node queries on it. Nodes are added one at a time; Build then filters the links,
 * renumbers the nodes and, from that numbering, derives the link table, the region buckets and the
 * compressed routing rows. FindShortestPath follows the routing rows hop by hop once they exist
 * and uses Search until then, while NearestNode sweeps the region buckets. Search keeps its
 * distances and previous nodes in the shared node records, so a new run overwrites the last
 * result.
 */
#include "creatures/NodeGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/GameRandom.h"
#include "app/Maths.h"
#include "creatures/EntitySupport.h"

namespace {

// Having at least one of these capability bits puts a creature in routing class 1; having none of
// them puts it in class 0.
constexpr LONG kClassCapabilities = 0x340;
// Counts steps between nodes, so a full path holds one entry more: ten nodes for nine hops.
constexpr int kMaxPathHops = 9;

void Warn(const char* text) { std::fputs(text, stderr); }

// The format attribute lets the compiler check the arguments against the format string, as it does
// for printf.
void Line(std::string* report, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A null report turns the call into a no-op, so the build steps can report without testing for it.
// Text beyond 255 characters in one call is cut off by vsnprintf.
void Line(std::string* report, const char* format, ...)
{
    if (!report) return;
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    *report += buf;
}

const char kDashes[] = "----------------------------------------------------------------------------\n";

// An index outside the hull range gives 0, which matches no link, so a search with it never leaves
// its start node.
int HullBit(int hull) { return hull >= 0 && hull < kGraphHulls ? 1 << hull : 0; }
int ClassOf(LONG capabilities) { return (capabilities & kClassCapabilities) ? 1 : 0; }

float Axis(const Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// The list of hash steps: 1 and the primes up to 1039.
std::vector<LONG> HashStepList()
{
    // 1 shares no factor with any table size, so it is the step that remains when every prime is
    // ruled out or too far away.
    std::vector<LONG> out{1};
    for (LONG n = 2; n <= 1039; ++n) {
        bool prime = true;
        // Trial division up to the square root is enough, since a composite number has a factor no
        // larger than that.
        for (LONG d = 2; d * d <= n; ++d)
            if (n % d == 0) {
                prime = false;
                break;
            }
        if (prime) out.push_back(n);
    }
    return out;
}

} // namespace

// ---- containers ------------------------------------------------------------------

bool NodeQueue::Insert(LONG node, float distance)
{
    if (count >= kCapacity) {
        Warn("Queue is full!\n");
        return false;
    }
    int i = count++;
    heap[static_cast<size_t>(i)] = {node, distance};
    while (i > 0) {
        const int parent = (i - 1) / 2;
        if (heap[static_cast<size_t>(parent)].distance <= heap[static_cast<size_t>(i)].distance) break;
        std::swap(heap[static_cast<size_t>(parent)], heap[static_cast<size_t>(i)]);
        i = parent;
    }
    return true;
}

// Takes out the nearest node and returns -1 when the queue is empty, in which case distance keeps
// its old value.
LONG NodeQueue::Pop(float& distance)
{
    if (count <= 0) return -1;
    const Entry root = heap[0];
    // The last entry fills the hole at the root and then sinks below any nearer child, which
    // restores the heap order.
    heap[0] = heap[static_cast<size_t>(--count)];
    int i = 0;
    for (;;) {
        const int l = 2 * i + 1, r = l + 1;
        if (l >= count) break;
        int child = l;
        // The nearer of the two children has to move up; the other one would end up above a
        // smaller distance.
        if (r < count && heap[static_cast<size_t>(r)].distance < heap[static_cast<size_t>(l)].distance) child = r;
        if (heap[static_cast<size_t>(i)].distance <= heap[static_cast<size_t>(child)].distance) break;
        std::swap(heap[static_cast<size_t>(i)], heap[static_cast<size_t>(child)]);
        i = child;
    }
    distance = root.distance;
    return root.node;
}

bool NodeRing::Push(LONG value, float weight)
{
    if (count >= kCapacity) {
        Warn("Queue is full!\n");
        return false;
    }
    // The tail names the slot written last, so it advances before the write and wraps from the
    // final slot to 0.
    tail = tail >= kCapacity - 1 ? 0 : tail + 1;
    items[static_cast<size_t>(tail)] = {value, weight};
    ++count;
    return true;
}

bool NodeRing::Pop(LONG& value, float& weight)
{
    if (count <= 0) return false;
    // The head names the next slot to read and may be left one past the end by the previous Pop,
    // so the wrap happens here, before the read.
    if (head >= kCapacity) head = 0;
    value = items[static_cast<size_t>(head)].first;
    weight = items[static_cast<size_t>(head)].second;
    ++head;
    --count;
    return true;
}

bool NodeStack::Push(LONG value)
{
    if (count >= kCapacity) {
        Warn("Error!\n");
        return false;
    }
    values[static_cast<size_t>(count++)] = value;
    return true;
}

// An empty stack gives -1, which is not a valid node index.
LONG NodeStack::Pop() { return count > 0 ? values[static_cast<size_t>(--count)] : -1; }

// Copies from the bottom of the stack upward, so the value pushed first comes first and a short
// buffer loses the newest ones. The stack itself is unchanged.
int NodeStack::Copy(LONG* out, int capacity) const
{
    const int n = std::min(count, capacity);
    for (int i = 0; i < n; ++i) out[i] = values[static_cast<size_t>(i)];
    return n;
}

// ---- building ----------------------------------------------------------------------

bool CNodeGraph::AddNode(const Vec3& origin, float yaw, std::int16_t hintType, std::int16_t hintActivity, bool air)
{
    // A built graph takes no more nodes, because its links, buckets and routing rows are all tied
    // to the current node numbers.
    if (present || spawnedNodes >= kMaxGraphNodes) return false;
    GraphNode n;
    n.origin = n.testOrigin = origin;
    n.hintYaw = yaw;
    n.hintType = hintType;
    n.hintActivity = hintActivity;
    // Kind 0 lasts only until Build, which turns it into a land node.
    n.kind = air ? kNodeAir : 0;
    nodes.push_back(n);
    ++spawnedNodes;
    return true;
}

void CNodeGraph::Free()
{
    nodes.clear();
    links.clear();
    routingData.clear();
    sorted.clear();
    hashTable.clear();
    present = linked = routed = 0;
    hintSearchIndex = coverSearchIndex = 0;
    spawnedNodes = 0;
    // The cached nearest node is an index into the nodes just cleared, so it must not outlive
    // them.
    lastValid = false;
}

// Drops a link when a shorter link of the same node points in almost the same horizontal
// direction, as the farther node can then be reached through the nearer one. Returns the number
// dropped. Destinations are used as indices without a check, so the caller must have filtered
// them, as Build does.
int CNodeGraph::RejectInlineLinks(std::vector<GraphNode>& graphNodes, std::vector<std::vector<GraphLink>>& perNode,
                                  std::string* report)
{
    Line(report, "%s", kDashes);
    Line(report, "InLine Rejection:\n");
    Line(report, "%s", kDashes);
    int removed = 0;
    for (size_t i = 0; i < perNode.size() && i < graphNodes.size(); ++i) {
        Line(report, "Node %3d:\n", static_cast<int>(i));
        std::vector<GraphLink>& ls = perNode[i];
        const Vec3 from = graphNodes[i].origin;
        for (GraphLink& l : ls) {
            const Vec3 to = graphNodes[static_cast<size_t>(l.destination)].origin;
            // Height is left out of this length to match the two-dimensional dot product below;
            // Build replaces it later with the full distance.
            l.length = std::hypot(to.x - from.x, to.y - from.y);
        }
        for (size_t a = 0; a < ls.size();) {
            bool drop = false;
            const Vec3 ta = graphNodes[static_cast<size_t>(ls[a].destination)].origin;
            const float la = ls[a].length;
            for (size_t b = 0; b < ls.size() && !drop; ++b) {
                // Only a strictly shorter link can displace another, so two links of equal length
                // both stay. Links with no horizontal length are passed over because the division
                // below would be by zero.
                if (b == a || !(ls[b].length < la) || la <= 0 || ls[b].length <= 0) continue;
                const Vec3 tb = graphNodes[static_cast<size_t>(ls[b].destination)].origin;
                const float dot =
                    ((ta.x - from.x) * (tb.x - from.x) + (ta.y - from.y) * (tb.y - from.y)) / (la * ls[b].length);
                // 0.998 is the cosine of about 3.6 degrees. From (0,0), links to (100,0) and
                // (200,5) give 20000 / (100 * 200.06) = 0.9997, so the one to (200,5) is dropped.
                if (dot >= 0.998f) {
                    Line(report, "REJECTED NODE %3d through Node %3d, Dot = %8f\n", static_cast<int>(ls[a].destination),
                         static_cast<int>(ls[b].destination), static_cast<double>(dot));
                    drop = true;
                }
            }
            if (drop) {
                // The last link moves into the gap, and the index stays where it is so that the
                // moved link is examined too.
                ls[a] = ls.back();
                ls.pop_back();
                ++removed;
            } else {
                ++a;
            }
        }
    }
    return removed;
}

// Turns the added nodes and the candidate links into a finished graph. The order matters: links
// are filtered first, nodes are renumbered next, and the tables that store node or link numbers
// come after that. Returns false when no usable link is given.
bool CNodeGraph::Build(std::vector<GraphLink> input, std::string* report)
{
    const auto count = static_cast<LONG>(nodes.size());
    badNode = -1;
    Line(report, "Node Graph Report for map:  %s.bsp\n", mapName.c_str());
    Line(report, "%d Total Nodes\n\n", static_cast<int>(count));
    for (LONG i = 0; i < count; ++i) {
        GraphNode& n = nodes[static_cast<size_t>(i)];
        n.linkCount = 0;
        std::memset(n.routing, 0, sizeof n.routing);
        Line(report, "Node#         %4d\n", static_cast<int>(i));
        Line(report, "Location      %4d,%4d,%4d\n", static_cast<int>(n.origin.x), static_cast<int>(n.origin.y),
             static_cast<int>(n.origin.z));
        Line(report, "HintType:     %4d\n", n.hintType);
        Line(report, "HintActivity: %4d\n", n.hintActivity);
        Line(report, "HintYaw:      %4f\n", static_cast<double>(n.hintYaw));
        Line(report, "-------------------------------------------------------------------------------\n");
        if (n.kind != kNodeAir) n.kind = kNodeLand;
    }
    Line(report, "\n\n");
    std::vector<std::vector<GraphLink>> perNode(static_cast<size_t>(count));
    size_t found = 0;
    // Links with an end outside the node range or with both ends on one node are skipped here, so
    // the later steps can index nodes by source and destination without checks.
    for (const GraphLink& l : input)
        if (l.source >= 0 && l.source < count && l.destination >= 0 && l.destination < count &&
            l.source != l.destination)
            perNode[static_cast<size_t>(l.source)].push_back(l), ++found;
    if (found == 0) {
        // Nothing links: the first node (where the search found nothing) is the one to
        // show, and the graph stays unbuilt.
        badNode = count > 0 ? 0 : -1;
        return false;
    }
    RejectUnwalkableLinks(perNode, report);
    RejectInlineLinks(nodes, perNode, report);
    links.clear();
    // Each node's links are laid down as one contiguous run, described by firstLink and linkCount,
    // which is how SortNodes and Search walk them.
    for (LONG i = 0; i < count; ++i) {
        GraphNode& n = nodes[static_cast<size_t>(i)];
        n.firstLink = static_cast<LONG>(links.size());
        n.linkCount = static_cast<LONG>(perNode[static_cast<size_t>(i)].size());
        for (GraphLink l : perNode[static_cast<size_t>(i)]) {
            l.length = Vec3Distance(n.origin, nodes[static_cast<size_t>(l.destination)].origin);
            links.push_back(l);
        }
    }
    SortNodes();
    BuildLinkHash();
    Line(report, "%s", kDashes);
    Line(report, "Link Pairings:\n");
    Line(report, "%s", kDashes);
    // A one-way link is only reported; it stays in the graph and remains usable in its own
    // direction.
    bool allPaired = true;
    for (const GraphLink& l : links) {
        bool back = false;
        for (const GraphLink& b : links) back = back || (b.source == l.destination && b.destination == l.source);
        if (!back) {
            Line(report, "WARNING: Node %3d does not connect back to Node %3d\n", static_cast<int>(l.destination),
                 static_cast<int>(l.source));
            allPaired = false;
        }
    }
    if (allPaired) Line(report, "\nAll Connections are Paired!\n");
    Line(report, "%s", kDashes);
    Line(report, "Total Number of Connections in Pool: %d\n", static_cast<int>(links.size()));
    Line(report, "%s", kDashes);
    Line(report, "Connection Pool: %d bytes\n", static_cast<int>(links.size() * kLinkRecordBytes));
    Line(report, "%s", kDashes);
    BuildRegionTables();
    // These flags have to be set before the routing tables are built: Search asks LinkPassable
    // about links with a door, and that answers no while either flag is clear.
    present = linked = 1;
    routed = 0;
    BuildRoutingTables();
    WriteGraph(mapName);
    return true;
}

// Converts the hulls that managed each link into the hulls allowed to use it, and removes links
// that nothing can use. It rewrites the hull bits in place, so the original walk result is gone
// afterwards.
void CNodeGraph::RejectUnwalkableLinks(std::vector<std::vector<GraphLink>>& perNode, std::string* report)
{
    static const char* const kHullNames[3] = {"NODE_SMALL_HULL", "NODE_HUMAN_HULL", "NODE_LARGE_HULL"};
    Line(report, "%s", kDashes);
    Line(report, "Walk Rejection:\n");
    Line(report, "%s", kDashes);
    for (std::vector<GraphLink>& ls : perNode)
        for (size_t k = 0; k < ls.size();) {
            GraphLink& l = ls[k];
            const LONG walked = l.hulls;
            l.hulls = kHullSmallBit | kHullHumanBit | kHullLargeBit | kHullFlyBit;
            // A hull that cannot walk the link takes the larger hulls with it: they
            // cannot pass where a smaller one could not.
            for (int hull = 0; hull < 3; ++hull)
                if (!(walked & (1 << hull))) {
                    // The mask keeps the bits below the first failing hull. If bits 0 and 2 are
                    // set but bit 1 is not, the mask is (1 << 1) - 1 = 1, so of the three walking
                    // hulls only the first remains.
                    l.hulls &= ((1 << hull) - 1) | kHullFlyBit;
                    Line(report, "%s step %f\n", kHullNames[hull], 0.0);
                    break;
                }
            // Flying is judged on its own bit and does not depend on which walking hulls failed.
            if (!(walked & kHullFlyBit)) l.hulls &= ~kHullFlyBit;
            if (l.hulls == 0) {
                Line(report, "Rejected Node %3d - Unreachable by ", static_cast<int>(l.destination));
                Line(report, "Any Hull\n");
                ls[k] = ls.back();
                ls.pop_back();
            } else {
                ++k;
            }
        }
}

// Renumbers the nodes so that the neighbours of a node tend to get consecutive numbers, which
// favours long runs in the routing rows. Node 0 keeps its number; if it links to nodes 5 and 9,
// they become 1 and 2. Links are rewritten to the new numbers and regrouped by source.
void CNodeGraph::SortNodes()
{
    const auto count = static_cast<LONG>(nodes.size());
    std::vector<LONG> number(static_cast<size_t>(count), -1);
    LONG next = 0;
    if (count > 0) number[0] = next++;
    for (LONG i = 0; i < count; ++i) {
        const GraphNode& n = nodes[static_cast<size_t>(i)];
        for (LONG k = 0; k < n.linkCount; ++k) {
            const LONG d = links[static_cast<size_t>(n.firstLink + k)].destination;
            // A node keeps the first number it gets, however many links lead to it.
            if (number[static_cast<size_t>(d)] < 0) number[static_cast<size_t>(d)] = next++;
        }
    }
    // Nodes that no link leads to still need a unique number and are placed at the end.
    for (LONG& v : number)
        if (v < 0) v = next++;
    for (GraphLink& l : links) {
        l.source = number[static_cast<size_t>(l.source)];
        l.destination = number[static_cast<size_t>(l.destination)];
    }
    std::vector<GraphNode> moved(nodes.size());
    for (LONG i = 0; i < count; ++i)
        moved[static_cast<size_t>(number[static_cast<size_t>(i)])] = nodes[static_cast<size_t>(i)];
    nodes = std::move(moved);
    // The links follow their nodes: each node's run again lies at its first link.
    std::vector<GraphLink> ordered;
    // Taking the links in their existing order keeps the order within each node's run unchanged.
    ordered.reserve(links.size());
    for (GraphNode& n : nodes) {
        const LONG first = static_cast<LONG>(ordered.size());
        for (const GraphLink& l : links)
            if (&nodes[static_cast<size_t>(l.source)] == &n) ordered.push_back(l);
        n.firstLink = first;
        n.linkCount = static_cast<LONG>(ordered.size()) - first;
    }
    links = std::move(ordered);
}

// Picks sixteen probe steps spread over the lower half of the table size. Each is 1 or a prime
// that does not divide the size, so stepping by it visits every slot before returning to the
// first.
std::array<LONG, 16> CNodeGraph::MakeHashSteps(LONG size)
{
    static const std::vector<LONG> list = HashStepList();
    std::array<LONG, 16> steps{};
    // For a size of 303 this is min(1039, 151) / 16 = 9, so the target points are 0, 9, 18 and so
    // on.
    const LONG spacing = std::min<LONG>(1039, size / 2) / 16;
    for (int i = 0; i < 16; ++i) {
        const LONG point = spacing * i;
        LONG best = list[0];
        LONG bestGap = std::abs(point - best);
        for (LONG v : list) {
            if (v != 1 && size > 0 && size % v == 0) continue;
            const LONG gap = std::abs(point - v);
            // A tie keeps the smaller step: for point 9, both 7 and 11 are 2 away and 7 is chosen.
            if (gap < bestGap) best = v, bestGap = gap;
        }
        steps[static_cast<size_t>(i)] = best;
    }
    // Every second step is mirrored to the upper half, for example 303 - 7 = 296. The mirrored
    // step also shares no factor with the size, so it still reaches every slot.
    for (int i = 1; i < 16; i += 2) steps[static_cast<size_t>(i)] = size - steps[static_cast<size_t>(i)];
    // Shuffling makes the first entry, the one used for probing, vary between builds; the steps
    // must therefore be kept together with the table they filled.
    for (int i = 15; i > 0; --i) std::swap(steps[static_cast<size_t>(i)], steps[RandomInt(0, static_cast<DWORD>(i))]);
    return steps;
}

// Stores link indices along one probe chain that starts at slot 0 and advances by the first hash
// step. With size 303 and step 7, links 0, 1 and 2 land in slots 0, 7 and 14. FindLink has to
// follow the same start and step.
void CNodeGraph::BuildLinkHash()
{
    // Half as many slots again as links, plus three, so free slots remain to mark the end of the
    // chain: 200 links get 303 slots.
    const auto size = static_cast<LONG>(links.size() * 3 / 2 + 3);
    hashSteps = MakeHashSteps(size);
    hashTable.assign(static_cast<size_t>(size), -1);
    // The table holds 16-bit link indices: links past that range are not hashed.
    for (size_t i = 0; i < links.size() && i <= 0x7FFF; ++i) {
        const LONG step = ((hashSteps[0] % size) + size) % size;
        LONG slot = 0;
        for (LONG probes = 0; probes < size; ++probes) {
            if (hashTable[static_cast<size_t>(slot)] < 0) {
                hashTable[static_cast<size_t>(slot)] = static_cast<std::int16_t>(i);
                break;
            }
            slot = (slot + (step == 0 ? 1 : step)) % size;
        }
    }
}

// Divides the bounding box of the nodes into 256 slices per axis, gives each node its slice
// numbers and records which part of a sorted order each slice covers. It must run again whenever
// nodes move or are renumbered.
void CNodeGraph::BuildRegionTables()
{
    sorted.assign(nodes.size(), SortedNode{});
    boundsMin = {1e9f, 1e9f, 1e9f};
    boundsMax = {-1e9f, -1e9f, -1e9f};
    for (const GraphNode& n : nodes) {
        boundsMin = {std::min(boundsMin.x, n.origin.x), std::min(boundsMin.y, n.origin.y),
                     std::min(boundsMin.z, n.origin.z)};
        boundsMax = {std::max(boundsMax.x, n.origin.x), std::max(boundsMax.y, n.origin.y),
                     std::max(boundsMax.z, n.origin.z)};
    }
    for (GraphNode& n : nodes)
        for (int a = 0; a < 3; ++a) {
            const LONG lo = static_cast<LONG>(Axis(boundsMin, a)), hi = static_cast<LONG>(Axis(boundsMax, a));
            const LONG v = static_cast<LONG>(Axis(n.origin, a));
            const LONG span = hi - lo + 1;
            // With bounds from 0 to 511 the span is 512, so a coordinate of 300 falls in slice 300
            // * 256 / 512 = 150. The product is formed in 64 bits so that large coordinates do not
            // overflow it.
            const LONG byte = span > 0 ? static_cast<LONG>((static_cast<std::int64_t>(v - lo) * 256) / span) : 0;
            n.region[a] = static_cast<BYTE>(std::clamp<LONG>(byte, 0, 255));
        }
    for (int a = 0; a < 3; ++a) {
        std::vector<LONG> order(nodes.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<LONG>(i);
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        // The sorted axis takes the highest byte and the next two axes break ties, so for y the
        // order is y, z, x.
        auto key = [&](LONG i) {
            const BYTE* r = nodes[static_cast<size_t>(i)].region;
            return (r[a] << 16) | (r[b] << 8) | r[c];
        };
        std::stable_sort(order.begin(), order.end(), [&](LONG x, LONG y) { return key(x) < key(y); });
        for (size_t i = 0; i < order.size(); ++i) sorted[i].order[a] = order[i];
        bool seen[256] = {};
        // A start above its end marks an empty slice, which NearestNode skips.
        for (int v = 0; v < 256; ++v) rangeStart[a][v] = 255, rangeEnd[a][v] = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const BYTE v = nodes[static_cast<size_t>(order[i])].region[a];
            if (!seen[v]) rangeStart[a][v] = static_cast<LONG>(i);
            seen[v] = true;
            rangeEnd[a][v] = static_cast<LONG>(i);
        }
    }
    // The cached answer may refer to the earlier numbering or positions.
    lastValid = false;
}

// Precomputes, for each hull, capability class and start node, the first hop towards every
// destination and packs it as a run-length row in routingData. NextNodeInRoute decodes these rows,
// so both must agree on the format.
void CNodeGraph::BuildRoutingTables()
{
    const auto count = static_cast<LONG>(nodes.size());
    routingData.clear();
    routed = 0;
    std::vector<LONG> hops(static_cast<size_t>(count));
    for (int hull = 0; hull < kGraphHulls; ++hull)
        for (int cls = 0; cls < kGraphClasses; ++cls) {
            const LONG caps = cls ? kClassCapabilities : 0;
            for (LONG from = 0; from < count; ++from) {
                // First hops of every destination, from one search over the whole graph.
                Search(from, -1, hull, caps);
                std::fill(hops.begin(), hops.end(), -1);
                hops[static_cast<size_t>(from)] = from;
                for (LONG to = 0; to < count; ++to) {
                    if (hops[static_cast<size_t>(to)] >= 0) continue;
                    if (nodes[static_cast<size_t>(to)].distance < -0.5f) {
                        hops[static_cast<size_t>(to)] = from; // unreachable: the run stays put
                        continue;
                    }
                    // Up the previous nodes to one whose hop is known, then back down.
                    std::vector<LONG> chain;
                    LONG at = to;
                    while (hops[static_cast<size_t>(at)] < 0 && nodes[static_cast<size_t>(at)].previous != from) {
                        chain.push_back(at);
                        at = nodes[static_cast<size_t>(at)].previous;
                    }
                    // The walk stops at a node with a known hop or at a direct successor of the
                    // start, which is its own hop. If the previous nodes run 3, 2, 1, 0 from start
                    // 0, destination 3 stops at node 1, and nodes 1 to 3 all get hop 1.
                    LONG hop = hops[static_cast<size_t>(at)] >= 0 ? hops[static_cast<size_t>(at)] : at;
                    hops[static_cast<size_t>(at)] = hop;
                    for (LONG c : chain) hops[static_cast<size_t>(c)] = hop;
                }
                // A negative byte -n covers n destinations that are their own first hop; a byte b
                // of 0 or more covers b + 1 destinations sharing the hop whose signed offset
                // follows. From node 0, the hops 0, 1, 1, 1, 4 become -2, then 1 and 1, then -1.
                std::vector<BYTE> row;
                for (LONG to = 0; to < count;) {
                    if (hops[static_cast<size_t>(to)] == to) {
                        LONG n = 0;
                        while (to + n < count && n < 128 && hops[static_cast<size_t>(to + n)] == to + n) ++n;
                        row.push_back(static_cast<BYTE>(static_cast<std::int8_t>(-n)));
                        to += n;
                    } else {
                        LONG delta = hops[static_cast<size_t>(to)] - from;
                        // Offsets wrap around the node count. With 200 nodes, going from 10 to hop
                        // 190 gives 180, stored as -20; decoding yields 10 - 20 = -10, which wraps
                        // back to 190.
                        if (delta > 127) delta -= count;
                        if (delta < -128) delta += count;
                        LONG n = 1;
                        // The run also ends at a destination that is its own hop, because that one
                        // starts a run of the negative form.
                        while (to + n < count && n < 127 && hops[static_cast<size_t>(to + n)] != to + n &&
                               hops[static_cast<size_t>(to + n)] == hops[static_cast<size_t>(to)])
                            ++n;
                        row.push_back(static_cast<BYTE>(n - 1));
                        row.push_back(static_cast<BYTE>(static_cast<std::int8_t>(delta)));
                        to += n;
                    }
                }
                // An identical earlier byte sequence is shared.
                auto found = std::search(routingData.begin(), routingData.end(), row.begin(), row.end());
                if (found == routingData.end() || row.empty()) {
                    nodes[static_cast<size_t>(from)].routing[hull][cls] = static_cast<LONG>(routingData.size());
                    routingData.insert(routingData.end(), row.begin(), row.end());
                } else {
                    nodes[static_cast<size_t>(from)].routing[hull][cls] =
                        static_cast<LONG>(found - routingData.begin());
                }
            }
        }
    routed = 1;
}

// ---- queries ---------------------------------------------------------------------------

int CNodeGraph::Search(LONG from, LONG to, int hull, LONG)
{
    const auto count = static_cast<LONG>(nodes.size());
    // A destination of -1 searches the whole graph.
    if (from < 0 || from >= count || to < -1 || to >= count) return 0;
    const int bit = HullBit(hull);
    // A distance of -1 means not reached, which the later tests detect with < -0.5.
    for (GraphNode& n : nodes) n.distance = -1, n.previous = -1;
    nodes[static_cast<size_t>(from)].distance = 0;
    // The search's own heap holds every entry it is given (at most one per link and
    // the start): a bounded queue would drop nodes of a wide graph and lose paths.
    using Entry = std::pair<float, LONG>;
    std::vector<Entry> queue;
    queue.reserve(links.size() + 1);
    // The standard heap functions put the largest element first, so the reversed comparison brings
    // the nearest node to the front.
    const auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    queue.emplace_back(0.0f, from);
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end(), later);
        const LONG at = queue.back().second;
        queue.pop_back();
        // The destination's distance is final once it is taken from the queue. Nodes still waiting
        // may hold distances that are not the shortest.
        if (at == to) break;
        const GraphNode& n = nodes[static_cast<size_t>(at)];
        for (LONG k = 0; k < n.linkCount; ++k) {
            const size_t li = static_cast<size_t>(n.firstLink + k);
            if (li >= links.size()) break;
            const GraphLink& l = links[li];
            if (!(l.hulls & bit) || (l.door && !LinkPassable(static_cast<LONG>(li)))) continue;
            const float nd = n.distance + l.length;
            GraphNode& dest = nodes[static_cast<size_t>(l.destination)];
            // The small margin keeps rounding differences between equally long paths from queueing
            // a node again. An improved node is queued a second time and its older entry stays;
            // when that comes up later, it finds nothing left to improve.
            if (dest.distance < -0.5f || dest.distance > nd + 0.001f) {
                dest.distance = nd;
                dest.previous = at;
                queue.emplace_back(nd, l.destination);
                std::push_heap(queue.begin(), queue.end(), later);
            }
        }
    }
    if (to < 0 || nodes[static_cast<size_t>(to)].distance < -0.5f) return 0;
    int n = 1;
    for (LONG at = to; at != from; at = nodes[static_cast<size_t>(at)].previous) ++n;
    return n;
}

// Writes the nodes from start to destination into path and returns their number, or 0 when there
// is no route or an argument is out of range. Start and destination being equal gives that node
// twice if there is room.
int CNodeGraph::FindShortestPath(LONG* path, int capacity, LONG from, LONG to, int hull, LONG capabilities)
{
    const auto count = static_cast<LONG>(nodes.size());
    if (!present || !linked || from < 0 || from >= count || to < 0 || to >= count || !path || capacity <= 0) return 0;
    if (from == to) {
        path[0] = from;
        if (capacity > 1) path[1] = to;
        return std::min(capacity, 2);
    }
    if (routed) {
        int n = 0;
        path[n++] = from;
        for (LONG at = from; at != to;) {
            // Ten nodes stored without arriving ends the walk with 10. A path that arrives on its
            // ninth hop also gives 10, so the last entry tells whether the destination was
            // reached.
            if (n > kMaxPathHops) return 10;
            const LONG next = NextNodeInRoute(at, to, hull, ClassOf(capabilities));
            if (next == at || next < 0) return 0;
            if (n < capacity) path[n] = next;
            ++n;
            at = next;
        }
        return std::min(n, capacity);
    }
    const int n = Search(from, to, hull, capabilities);
    if (n == 0) return 0;
    // The previous links lead from the destination to the start, so the path is filled from its
    // end. Entries beyond the capacity are skipped, which keeps the part nearest the start.
    int i = n - 1;
    for (LONG at = to;; at = nodes[static_cast<size_t>(at)].previous) {
        if (i < capacity) path[i] = at;
        if (at == from) break;
        --i;
    }
    return std::min(n, capacity);
}

// Decodes the routing row of the start node until the run containing the destination is found.
// Returning the start itself means that no step can be made, which callers must test to avoid
// walking in place.
LONG CNodeGraph::NextNodeInRoute(LONG from, LONG to, int hull, int capabilityClass) const
{
    const auto count = static_cast<LONG>(nodes.size());
    if (from < 0 || from >= count || to < 0 || to >= count || hull < 0 || hull >= kGraphHulls || capabilityClass < 0 ||
        capabilityClass >= kGraphClasses)
        return from;
    auto at = static_cast<size_t>(nodes[static_cast<size_t>(from)].routing[hull][capabilityClass]);
    LONG covered = 0;
    while (at < routingData.size()) {
        const auto b = static_cast<std::int8_t>(routingData[at]);
        if (b < 0) {
            covered += -b;
            // In a run of direct destinations the next node is the destination itself.
            if (to < covered) return to;
            ++at;
        } else {
            if (at + 1 >= routingData.size()) return from;
            covered += b + 1;
            if (to < covered) {
                const LONG hop = from + static_cast<std::int8_t>(routingData[at + 1]);
                // The double remainder brings a negative sum back into the node range, because %
                // keeps the sign in C++.
                return ((hop % count) + count) % count;
            }
            at += 2;
        }
        if (covered >= count) break;
    }
    return from;
}

LONG CNodeGraph::FindLink(LONG source, LONG destination) const
{
    if (hashTable.empty() || hashTable[0] < 0) return -1;
    const auto size = static_cast<LONG>(hashTable.size());
    const LONG step = ((hashSteps[0] % size) + size) % size;
    LONG slot = 0;
    for (LONG probes = 0; probes < size; ++probes) {
        const std::int16_t li = hashTable[static_cast<size_t>(slot)];
        // The chain was filled without gaps, so the first empty slot shows that the link is not in
        // the table.
        if (li < 0 || static_cast<size_t>(li) >= links.size()) return -1;
        const GraphLink& l = links[static_cast<size_t>(li)];
        if (l.source == source && l.destination == destination) return li;
        slot = (slot + (step == 0 ? 1 : step)) % size;
    }
    return -1;
}

// Adds up link lengths along the stored routes without touching the search fields of the nodes. A
// result of 0 can mean equal nodes, invalid input or no route.
float CNodeGraph::PathLength(LONG from, LONG to, int hull, LONG capabilities) const
{
    const auto count = static_cast<LONG>(nodes.size());
    if (!present || !linked || from == to || from < 0 || from >= count || to < 0 || to >= count) return 0;
    float sum = 0;
    LONG at = from;
    // A route without repeats needs fewer hops than there are nodes, so this limit also ends a
    // route that runs in a circle.
    for (LONG hops = 0; hops < count && at != to; ++hops) {
        const LONG next = NextNodeInRoute(at, to, hull, ClassOf(capabilities));
        if (next == at) return 0;
        const LONG li = FindLink(at, next);
        if (li < 0) return 0;
        sum += links[static_cast<size_t>(li)].length;
        at = next;
    }
    return at == to ? sum : 0;
}

// Counterpart of PathLength that runs a fresh search instead of reading the routing rows; it
// likewise gives 0 when there is no path.
float CNodeGraph::SearchedLength(LONG from, LONG to, int hull, LONG capabilities)
{
    if (from == to) return 0;
    if (Search(from, to, hull, capabilities) == 0) return 0;
    return nodes[static_cast<size_t>(to)].distance;
}

// Finds the nearest node of a wanted kind with a clear line to the position, or -1. The outcome,
// including a failure, is cached and reused until the position or kind mask changes or the graph
// is rebuilt or freed.
LONG CNodeGraph::NearestNode(const Vec3& position, LONG kindMask)
{
    if (!present || !linked || nodes.empty()) return -1;
    // The cached answer holds for the kinds it was found for only: a flyer asking
    // where a walker just asked must not be sent to a land node.
    if (lastValid && lastMask == kindMask && lastQuery.x == position.x && lastQuery.y == position.y &&
        lastQuery.z == position.z)
        return lastResult;
    // Every uncached query gets a new stamp value, so a node whose stamp equals the counter was
    // already handled in this query. If the counter stops being positive, all stamps are cleared
    // so that old ones cannot match.
    if (++stampCounter == -1 || stampCounter <= 0) {
        for (SortedNode& s : sorted) s.stamp = 0;
        stampCounter = 1;
    }
    auto clear = [&](const Vec3& a, const Vec3& b) {
        if (lineClear) return lineClear(a, b);
        TraceQuery t;
        TraceSegment(a, b, 1, nullptr, t);
        return t.nearest >= 1.0f;
    };
    // The position's region bytes, and a box of region bytes that shrinks around it
    // as nearer nodes are found.
    int pos[3], lo[3] = {0, 0, 0}, hi[3] = {255, 255, 255};
    for (int a = 0; a < 3; ++a) {
        const float mn = static_cast<float>(static_cast<LONG>(Axis(boundsMin, a)));
        const float span =
            static_cast<float>(static_cast<LONG>(Axis(boundsMax, a)) - static_cast<LONG>(Axis(boundsMin, a)) + 1);
        // A position outside the node bounds is clamped to the first or last slice.
        pos[a] = std::clamp(static_cast<int>((Axis(position, a) - mn) * 256 / span), 0, 255);
    }
    float best = 999999;
    LONG bestNode = -1;
    auto consider = [&](LONG i) {
        SortedNode& s = sorted[static_cast<size_t>(i)];
        if (s.stamp == stampCounter) return;
        // Stamping before the tests is enough because the box and the best distance only shrink; a
        // node rejected once could not qualify later.
        s.stamp = stampCounter;
        const GraphNode& n = nodes[static_cast<size_t>(i)];
        if (!(n.kind & kindMask)) return;
        for (int a = 0; a < 3; ++a)
            if (n.region[a] < lo[a] || n.region[a] > hi[a]) return;
        const float d = Vec3Distance(position, n.origin);
        // The distance test comes first so that the costlier line check runs only for nodes that
        // would improve the result.
        if (d >= best || !clear(position, n.origin)) return;
        best = d;
        bestNode = i;
        for (int a = 0; a < 3; ++a) {
            const float mn = static_cast<float>(static_cast<LONG>(Axis(boundsMin, a)));
            const float span =
                static_cast<float>(static_cast<LONG>(Axis(boundsMax, a)) - static_cast<LONG>(Axis(boundsMin, a)) + 1);
            // Floor and ceil widen the box outward so that rounding does not cut off a nearer
            // node. With bounds from 0 to 511, a position of 300 and a distance of 50, the slices
            // kept are 125 to 175.
            lo[a] = std::clamp(static_cast<int>(std::floor((Axis(position, a) - d - mn) * 256 / span)), 0, 255);
            hi[a] = std::clamp(static_cast<int>(std::ceil((Axis(position, a) + d - mn) * 256 / span)), 0, 255);
        }
    };
    // Sweep the x buckets outward from the position's byte while they lie in the box.
    for (int step = 0; step < 256; ++step) {
        bool any = false;
        // Each step takes one slice on either side: from slice 100 the order is 100 and 101, then
        // 99 and 102.
        for (int v : {pos[0] - step, pos[0] + step + 1}) {
            if (v < lo[0] || v > hi[0] || v < 0 || v > 255) continue;
            any = true;
            if (rangeEnd[0][v] < rangeStart[0][v] || rangeStart[0][v] >= static_cast<LONG>(sorted.size())) continue;
            for (LONG k = rangeStart[0][v]; k <= rangeEnd[0][v] && k < static_cast<LONG>(sorted.size()); ++k)
                consider(sorted[static_cast<size_t>(k)].order[0]);
        }
        // Once both sides have left the box, larger steps can only move farther outside it.
        if (!any && (pos[0] - step < lo[0]) && (pos[0] + step + 1 > hi[0])) break;
    }
    lastQuery = position;
    lastResult = static_cast<std::int16_t>(bestNode);
    lastMask = kindMask;
    lastValid = true;
    return bestNode;
}

bool CNodeGraph::TestRoutingTables()
{
    const auto count = static_cast<LONG>(nodes.size());
    for (int hull = 0; hull < kGraphHulls; ++hull)
        for (int cls = 0; cls < kGraphClasses; ++cls) {
            const LONG caps = cls ? kClassCapabilities : 0;
            for (LONG from = 0; from < count; ++from)
                for (LONG to = 0; to < count; ++to) {
                    const float routedLength = PathLength(from, to, hull, caps);
                    const float searched = SearchedLength(from, to, hull, caps);
                    if (std::fabs(routedLength - searched) > 0.1f) {
                        // Once more, so that a debugger stopped here can step through both.
                        PathLength(from, to, hull, caps);
                        SearchedLength(from, to, hull, caps);
                        return false;
                    }
                }
        }
    return true;
}

int CNodeGraph::SetGraphLinked()
{
    // Search consults LinkPassable only for links with a door, so clearing the pointers leaves the
    // hull bits as the only condition on a link.
    for (GraphLink& l : links) l.door = nullptr;
    linked = 1;
    return 1;
}

LONG CNodeGraph::NearestNodeFor(const Vec3& position, const CYEntityRecord& creature)
{
    return NearestNode(position, NodeKindOf(creature.moveType, creature.waterLevel));
}

// Depends on the state of the graph alone, so the answer is the same for every link.
bool CNodeGraph::LinkPassable(LONG) const { return present && linked; }

bool CNodeGraph::ShowNode(LONG index) const
{
    if (!present || !linked || index < 0 || index >= static_cast<LONG>(nodes.size())) return false;
    EntityNullHookG(nodes[static_cast<size_t>(index)].origin);
    return true;
}

int CNodeGraph::TestPath()
{
    if (!present || !linked) return 0;
    // Sized for the longest walk FindShortestPath makes along the stored routes: nine hops and the
    // start.
    LONG path[kMaxPathHops + 1] = {};
    // In a graph with fewer than 20 nodes, destination 19 is out of range and the result is 0.
    return FindShortestPath(path, kMaxPathHops + 1, 0, 19, 0, 0);
}

// ---- creatures ------------------------------------------------------------------------

int HullOf(LONG moveKind, const Vec3& mins)
{
    if (moveKind == 5) return 3;
    if (mins.x == -12 && mins.y == -12 && mins.z == 0) return 0;
    if (mins.x == -32 && mins.y == -32 && mins.z == 0) return 2;
    return 1;
}

// Only move kind 5 looks at the water level: above 0 it asks for water nodes, otherwise for air
// nodes. The result serves as the kind mask in NearestNode.
LONG NodeKindOf(LONG moveKind, LONG waterLevel)
{
    if (moveKind != 5) return kNodeLand;
    return waterLevel > 0 ? kNodeWater : kNodeAir;
}

CNodeGraph& NodeGraph()
{
    // The one shared graph is constructed on the first call and lives until the program ends, so
    // references to it stay valid.
    static CNodeGraph graph;
    return graph;
}
