#include "SampleWorldFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SampleFiles.h"
#include "SampleItems.h"
#include "SampleTownSquare.h"

namespace sampledata {
namespace {

struct WorldFilesOut {
    Bytes b;
    WorldFilesOut& raw(const char* s, size_t n)
    {
        b.insert(b.end(), s, s + n);
        return *this;
    }
    WorldFilesOut& str(const std::string& s) { return raw(s.c_str(), s.size() + 1); }
    WorldFilesOut& u8(int v)
    {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    WorldFilesOut& le(std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    WorldFilesOut& i16(int v) { return le(static_cast<std::uint16_t>(v), 2); }
    WorldFilesOut& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    WorldFilesOut& f32(float f)
    {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return le(u, 4);
    }
};

constexpr std::uint8_t kTagString = 0x01, kTagOpen = 0x0E, kTagClose = 0x0F, kTagBrace = 0x09, kTagEnd = 0xFF;

// The name of the first sample template of a kind; empty when there is none.
std::string NameOfKind(int kind)
{
    for (const SampleItem& item : SampleItems())
        if (item.kind == kind) return item.name;
    return {};
}

struct Placed {
    int kindByte;
    std::string item;
    float x, y, z, angle, scale;
    std::vector<std::pair<std::string, std::string>> properties;
};

// Magic, a token and a byte that opens no group, then one group of the entries; a
// scenery file's group may name the world's own model.
Bytes WorldFile(const std::vector<Placed>& entries, const std::string& model = {})
{
    WorldFilesOut o;
    o.raw("yworld 1018bin", 14);
    o.u8(kTagBrace).u8(0);
    o.u8(kTagOpen).u8(4).str("objects").str(model).i16(static_cast<int>(entries.size()));
    for (const Placed& e : entries) {
        o.u8(kTagOpen).u8(e.kindByte & 0xFF).str(e.item);
        for (float f : {e.x, e.y, e.z, e.angle, e.scale, e.scale, e.scale}) o.f32(f);
        for (const auto& [key, value] : e.properties) o.u8(kTagString).str(key).str(value);
        o.u8(kTagClose);
    }
    o.u8(kTagEnd);
    return o.b;
}

Bytes WorldList()
{
    WorldFilesOut o;
    o.raw("yworld 1215bin", 14);
    for (const SampleWorldListEntry& e : kSampleWorldList)
        o.u8(kTagString).str(e.name).i32(e.id).i32(e.width).i32(e.height);
    o.u8(kTagEnd);
    return o.b;
}

Bytes LightKeys()
{
    WorldFilesOut o;
    for (int k = 0; k < 12; ++k) {
        for (int w = 0; w < 12; ++w) o.i32(SampleLightWord(k, w));
        o.f32(static_cast<float>(k) / 12.0f);
    }
    return o.b;
}

// Flocks of butterflies, locusts, crabs and fireflies on the grass east of Town
// Square's plaza, out of the start view (the avatar enters at 4096, -3750 facing
// south) and within a flock's 1200-unit reach, each with its five keys.
std::vector<Placed> SampleFlocks()
{
    std::vector<Placed> out;
    for (const SampleFlock& f : kSampleFlocks) {
        char radius[16], speed[16], scale[16];
        std::snprintf(radius, sizeof radius, "%g", f.radius);
        std::snprintf(speed, sizeof speed, "%g", f.speed);
        std::snprintf(scale, sizeof scale, "%g", f.scale);
        out.push_back({-1,
                       f.name,
                       f.x,
                       f.y,
                       f.z,
                       0,
                       1,
                       {{"iFlockSize", std::to_string(f.size)},
                        {"flFlockRadius", radius},
                        {"flFlockSpeed", speed},
                        {"flJumpSpeed", "60"},
                        {"flScale", scale}}});
    }
    return out;
}

} // namespace

int SampleLightWord(int k, int w)
{
    const bool night = k < 3 || k >= 10;
    const int daylight = night ? 0 : 6 - (k > 6 ? k - 6 : 6 - k); // 1..6 between 3 and 9
    switch (w) {
    case 0: return 800 + 100 * k;                     // fogStart
    case 1: return 300 + 10 * k;                      // fogDensity
    case 2: return 60 + 20 * daylight;                // fog red
    case 3: return 70 + 25 * daylight;                // fog green
    case 4: return 120 + 20 * daylight;               // fog blue
    case 5: return night ? -3 : 1;                    // tint red
    case 6: return night ? -2 : 1;                    // tint green
    case 7: return night ? 4 : 0;                     // tint blue
    case 8: return night ? 140 : 180 + 12 * daylight; // sun level
    case 9: return 50 + k;                            // not used by the client
    case 10: return k % 4;                            // tint mode
    default: return night ? 0x101 : 0x100;            // lamps lit by the low byte only
    }
}

bool WriteWorldFilesSample(const std::filesystem::path& folder, std::string* error)
{
    const std::string portal = NameOfKind(20), lamp = NameOfKind(14), emitter = NameOfKind(48), tower = NameOfKind(17),
                      sofa = NameOfKind(12), table = NameOfKind(32), rug = NameOfKind(33), chair = NameOfKind(13);
    for (const std::string* name : {&portal, &lamp, &emitter, &tower, &sofa, &table, &rug, &chair})
        if (name->empty()) {
            if (error) *error = "world files: a sample item kind has no template";
            return false;
        }
    // Everything stands on the plaza of world 0's ground (height 80 around (4096, -4096)).
    std::vector<Placed> world0 = {
        // The bus stops' gates carry their name, which the place shows over them.
        {-1, portal, kTownSquareBusStop[0], kTownSquareBusStop[1], 80, 0, 1, {{"PortalName", "Bus stop"}}},
        {-1, portal, kPierBusStop[0], kPierBusStop[1], kPierBusStop[2], 0, 1, {{"PortalName", "Bus stop"}}},
        {-1,
         portal,
         kHarbourFlatsGate[0],
         kHarbourFlatsGate[1],
         SampleGroundZ(kHarbourFlatsGate[0], kHarbourFlatsGate[1]),
         kHarbourFlatsGate[2],
         kHarbourFlatsGateScale,
         {{"PortalName", "Harbour Flats"}, {"DBCode", kHarbourFlatsBuilding}}},
        {-1, lamp, 4120, -4080, 80, 1.5708f, 1, {{"LightOn", "1"}}},
        {-1, emitter, 4080, -4120, 90, 0, 1, {}},
        {-1, tower, 4200, -4200, 80, 0, 1, {}},            // no towers outdoors from this file
        {0, sofa, 4150, -4150, 80, 0, 1, {{"Type", "1"}}}, // kind byte 0: nothing
    };
    for (const Placed& flock : SampleFlocks()) world0.push_back(flock);
    // A sitting corner on the plaza's west side, clear of the view south to the lake.
    std::vector<Placed> staticM = {
        {0, table, 3880, -4000, 80, 0, 1, {}}, {0, rug, 3880, -4000, 80, 0, 1.5f, {}}, // a rug half as long again
    };
    std::vector<Placed> staticB = {
        {0, sofa, 3880, -4090, 80, 0, 1, {}},
        {0, chair, 3950, -4000, 80, 1.5708f, 1, {}},
    };
    // Town Square's houses and lamps in the first scenery file, its trees in the second.
    for (const auto& [pieces, file] : {std::pair{TownSquareHouses(), &staticM}, std::pair{TownSquareLamps(), &staticM},
                                       std::pair{TownSquareTrees(), &staticB}})
        for (const TownPiece& p : pieces) file->push_back({0, p.item, p.x, p.y, p.z, p.angle, 1, {{p.key, p.value}}});
    // The room's door stands against the back wall, clear of the furniture: the user
    // arrives under its arch, and the camera looks over the whole room from above its
    // front wall.
    const std::vector<Placed> room = {
        {-1, "door", 160, -30, 0, 0, 1, {{"CameraPosition", "256 -700 640"}, {"CameraTargetPosition", "256 -190 90"}}},
        {-1, sofa, 200, -200, 0, 0, 1, {}}, // rooms take only portals from this file
    };
    const std::filesystem::path common = folder / "World_Common";
    return WriteBytes(common / "world.lst", WorldList(), error) &&
           WriteBytes(common / "world0.yb", WorldFile(world0), error) &&
           WriteBytes(folder / "World0" / "world_static_m.yb", WorldFile(staticM), error) &&
           WriteBytes(folder / "World0" / "world_static_b.yb", WorldFile(staticB), error) &&
           WriteBytes(folder / "World0" / "world_env.yb", LightKeys(), error) &&
           WriteBytes(common / "world10001.yb", WorldFile(room), error) &&
           WriteBytes(common / ("world" + std::to_string(kSampleShopWorld) + ".yb"), WorldFile(room), error) &&
           // The rooms' walls, windows and doors: the world's own model, from the
           // first scenery file.
           WriteBytes(folder / "World10001" / "world_static_m.yb", WorldFile({}, "room_cottage.z"), error) &&
           WriteBytes(folder / "World10002" / "world_static_m.yb", WorldFile({}, "room_studio.z"), error) &&
           WriteBytes(folder / ("World" + std::to_string(kSampleShopWorld)) / "world_static_m.yb",
                      WorldFile({}, "room_cottage.z"), error);
}

} // namespace sampledata
