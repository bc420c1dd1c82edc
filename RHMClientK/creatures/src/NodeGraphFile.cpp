/*
 * Turns the in-memory node graph into a little-endian byte image and saves it as a .nod file under
 * the data folder. WriteGraph checks the graph's flags and the map name, lets GraphFileBytes build
 * the whole image in memory, then hands it over in one atomic write. Field order is the format:
 * the header carries the counts, and the node, link, sorted, routing and hash data follow it in
 * that sequence. The two naming functions apply the same name check and build relative paths.
 */
#include "creatures/NodeGraph.h"

#include <cstring>
#include <system_error>

#include "platform/AppFolders.h"

namespace {

// Little-endian writers for the graph file.
struct Bytes {
    // Borrowed, not owned: the vector must outlive this writer.
    std::vector<BYTE>& out;
    void U8(BYTE v) { out.push_back(v); }
    void I16(std::int16_t v)
    {
        // Going through unsigned makes the shift well defined for negatives: -2 becomes 0xFFFE and
        // is stored as FE FF.
        const auto u = static_cast<std::uint16_t>(v);
        U8(static_cast<BYTE>(u & 0xFF));
        U8(static_cast<BYTE>(u >> 8));
    }
    void I32(LONG v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) U8(static_cast<BYTE>((u >> (8 * i)) & 0xFF));
    }
    void F32(float f)
    {
        std::uint32_t u;
        // Copies the bit pattern rather than converting the value, so 1.0f is stored as 00 00 80
        // 3F.
        std::memcpy(&u, &f, 4);
        I32(static_cast<LONG>(u));
    }
    void Vec(const Vec3& v) { F32(v.x), F32(v.y), F32(v.z); }
    void Zeros(size_t n) { out.insert(out.end(), n, 0); }
};

} // namespace

// ---- the graph file --------------------------------------------------------------------

bool CNodeGraph::IsSafeMapName(const std::string& mapName)
{
    // The name must stay a single path component, since it is joined to a folder. Any ".." is
    // refused, even inside a name such as "a..b".
    return !mapName.empty() && mapName.find('/') == std::string::npos && mapName.find('\\') == std::string::npos &&
           mapName.find("..") == std::string::npos && mapName.find('\0') == std::string::npos;
}

std::vector<BYTE> CNodeGraph::GraphFileBytes() const
{
    std::vector<BYTE> out;
    Bytes o{out};
    o.I32(kGraphFileVersion);
    const size_t imageStart = out.size();
    o.I32(present), o.I32(linked), o.I32(routed);
    // Addresses mean nothing outside this process, so pointer slots are zeroed but still take
    // their four bytes, keeping later offsets fixed.
    o.I32(0), o.I32(0), o.I32(0); // node, link and routing pointers
    o.I32(static_cast<LONG>(nodes.size())), o.I32(static_cast<LONG>(links.size())),
        o.I32(static_cast<LONG>(routingData.size()));
    o.I32(0); // sorted records pointer
    for (const auto& axis : rangeStart)
        for (LONG v : axis) o.I32(v);
    for (const auto& axis : rangeEnd)
        for (LONG v : axis) o.I32(v);
    o.Zeros(2092); // the running search's state
    o.Vec(boundsMin), o.Vec(boundsMax);
    o.Vec(lastQuery), o.I16(lastResult), o.I16(0);
    for (LONG s : hashSteps) o.I32(s);
    o.I32(0); // hash table pointer
    o.I32(static_cast<LONG>(hashTable.size()));
    o.I32(hintSearchIndex), o.I32(coverSearchIndex);
    (void)imageStart;
    for (const GraphNode& n : nodes) {
        o.Vec(n.origin), o.Vec(n.testOrigin);
        // The fourth byte is padding that keeps the following fields on a four-byte boundary.
        o.U8(n.region[0]), o.U8(n.region[1]), o.U8(n.region[2]), o.U8(0);
        o.I32(n.kind), o.I32(n.linkCount), o.I32(n.firstLink);
        for (const auto& hull : n.routing)
            for (LONG v : hull) o.I32(v);
        o.F32(n.distance), o.I32(n.previous);
        o.I16(n.hintType), o.I16(n.hintActivity);
        o.F32(n.hintYaw);
    }
    for (const GraphLink& l : links) {
        o.I32(l.source), o.I32(l.destination), o.I32(0);
        for (char c : l.modelName) o.U8(static_cast<BYTE>(c));
        o.I32(l.hulls), o.F32(l.length);
    }
    for (const SortedNode& s : sorted) o.I32(s.order[0]), o.I32(s.order[1]), o.I32(s.order[2]), o.I32(s.stamp);
    out.insert(out.end(), routingData.begin(), routingData.end());
    for (std::int16_t h : hashTable) o.I16(h);
    return out;
}

int CNodeGraph::WriteGraph(const std::string& graphMapName) const
{
    if (!present || !linked || !IsSafeMapName(graphMapName)) return 0;
    const std::filesystem::path folder = platform::DataFolder() / "maps" / "graphs";
    std::error_code ec;
    // The error_code overload doesn't throw, and the code isn't looked at: the result depends on
    // the write below.
    std::filesystem::create_directories(folder, ec);
    const std::vector<BYTE> bytes = GraphFileBytes();
    return platform::WriteFileAtomically(folder / (graphMapName + ".nod"), bytes.data(), bytes.size(), 0600) ? 1 : 0;
}

int CNodeGraph::NameGraphFile(const std::string& mapName, std::string* graphPath)
{
    // Cleared before the check, so a refused name leaves an empty path and not a stale one.
    if (graphPath) graphPath->clear();
    if (!IsSafeMapName(mapName)) return 0;
    std::error_code ec;
    std::filesystem::create_directories(platform::DataFolder() / "maps" / "graphs", ec);
    if (graphPath) *graphPath = "maps/graphs/" + mapName + ".nod";
    return 0; // no reader of the graph file exists: the name is all there is
}

int CNodeGraph::NameGraphFiles(const std::string& mapName, std::string* graphPath, std::string* mapPath)
{
    if (graphPath) graphPath->clear();
    if (mapPath) mapPath->clear();
    if (!IsSafeMapName(mapName)) return 0;
    if (mapPath) *mapPath = "maps/" + mapName + ".bsp";
    if (graphPath) *graphPath = "maps/graphs/" + mapName + ".nod";
    return 0;
}
