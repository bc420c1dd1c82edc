// The node graph built from any records: the bytes give the nodes (origin, kind
// and hints) and the links (ends, hull bits), possibly naming nodes that do not
// exist; the graph is built, every query asked with indexes from the bytes, and the
// graph file's bytes written, without a read or write outside the graph's data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzTarget.h"
#include "creatures/NodeGraph.h"

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    bool Take(void* out, size_t k)
    {
        if (n < k) return false;
        std::memcpy(out, p, k);
        p += k;
        n -= k;
        return true;
    }
    int32_t I32()
    {
        int32_t v = 0;
        Take(&v, 4);
        return v;
    }
    float F32()
    {
        float f = 0;
        Take(&f, 4);
        return f == f && f < 1e6f && f > -1e6f ? f : 0.0f; // finite, world-sized places
    }
};

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    Reader r{data, size};
    uint8_t counts[2] = {};
    if (!r.Take(counts, 2)) return 0;
    CNodeGraph g;
    g.lineClear = [](const Vec3&, const Vec3&) { return true; };
    for (int i = 0; i < counts[0] % 48; ++i) {
        const Vec3 o{r.F32(), r.F32(), r.F32()};
        g.AddNode(o, r.F32(), static_cast<std::int16_t>(r.I32()), 0, (r.I32() & 1) != 0);
    }
    std::vector<GraphLink> links;
    for (int i = 0; i < counts[1]; ++i) {
        GraphLink l;
        l.source = r.I32() % 64;
        l.destination = r.I32() % 64;
        l.hulls = r.I32();
        links.push_back(l);
    }
    g.Build(links, nullptr);
    const auto n = static_cast<LONG>(g.nodes.size());
    LONG path[12];
    for (int q = 0; q < 8; ++q) {
        const LONG a = r.I32() % (n + 3) - 1, b = r.I32() % (n + 3) - 1;
        const int hull = static_cast<int>(static_cast<uint32_t>(r.I32()) % 6) - 1;
        g.FindShortestPath(path, 12, a, b, hull, r.I32());
        g.NextNodeInRoute(a, b, hull, q % 3);
        g.PathLength(a, b, hull, q % 2 ? 0x40 : 0);
        g.FindLink(a, b);
        g.NearestNode({r.F32(), r.F32(), r.F32()}, r.I32());
    }
    g.routed = 0;
    g.FindShortestPath(path, 3, 0, n - 1, 0, 0);
    const std::vector<BYTE> file = g.GraphFileBytes();
    return file.size() >= 4 + kGraphImageBytes ? 0 : 1;
}
