#include "SampleActingFurniture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "SampleDressStock.h"
#include "SampleItemNames.h"
#include "SampleRecordWriter.h"
#include "SampleRoom.h"

namespace sampledata {
namespace {

using Writer = RecordWriter;

// The part of a one-part furniture a player re-dresses.
constexpr const char* kFinish = "Finish";

// A furniture record up to its kind's own part: the header, the model and element 0
// with `sets` texture sets of one texture each.
Writer Furniture(int kind, const std::string& name, int sets)
{
    Writer w;
    w.r.kind = kind;
    w.r.name = name;
    const std::string icon = name + ".gif";
    w.str(SampleItemName(name))
        .str(icon)
        .i16(500)
        .f32(static_cast<float>(2000 + kind))
        .i16(1)
        .str(SampleItemDescription(name));
    w.r.icons.push_back("Interface\\" + icon);
    w.str(name + ".z").u8(1);
    w.str(kFinish).u8(sets).u8(1);
    for (int s = 0; s < sets; ++s) {
        const std::string tex = name + "_0" + std::to_string(s);
        w.str(tex).u8(0).i16(s);
        w.r.textures.push_back("Material\\" + tex + ".jpg");
    }
    return w;
}

// The end of every furniture record: the two id lists (empty), then an interface kind
// for the kinds that carry one.
SampleRecordBytes End(Writer& w, int interfaceKind = -1)
{
    w.u8(0).u8(0);
    if (interfaceKind >= 0) w.u8(interfaceKind);
    return std::move(w.r);
}

// The world object file's bytes: magic, one group of the entries, each the template
// name, position, angle and scale, and its keys.
struct Portal {
    float x, y, angle;
    const char* type;
    const char* destination;
    const char* name;
    const char* camera = nullptr; // where the camera looks from and at on arrival, or none
    const char* target = nullptr;
};

Bytes StudioObjects(const std::vector<Portal>& portals)
{
    Bytes b;
    auto str = [&](const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    };
    auto f32 = [&](float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        Put32(b, u);
    };
    const std::string magic = "yworld 1018bin";
    b.insert(b.end(), magic.begin(), magic.end());
    b.push_back(0x09);
    b.push_back(0);
    b.push_back(0x0E);
    b.push_back(4);
    str("objects");
    str("");
    Put16(b, static_cast<std::uint32_t>(portals.size()));
    for (const Portal& p : portals) {
        b.push_back(0x0E);
        b.push_back(0xFF); // no kind byte: the template decides
        str("door");
        for (float f : {p.x, p.y, 0.0f, p.angle, 1.0f, 1.0f, 1.0f}) f32(f);
        std::vector<std::pair<const char*, const char*>> keys{
            {"PortalType", p.type}, {"DBCode", p.destination}, {"PortalName", p.name}};
        if (p.camera) keys.insert(keys.end(), {{"CameraPosition", p.camera}, {"CameraTargetPosition", p.target}});
        for (const auto& [key, value] : keys) {
            b.push_back(0x01);
            str(key);
            str(value);
        }
        b.push_back(0x0F);
    }
    b.push_back(0xFF);
    return b;
}

} // namespace

std::vector<SampleRecordBytes> ActingFurnitureRecords()
{
    std::vector<SampleRecordBytes> out;
    {
        Writer w = Furniture(12, "wall_arch", 1);
        out.push_back(End(w));
    }
    {
        Writer w = Furniture(25, "wall_set3", 1);
        w.u8(3)
            .str(SampleItemName("wall"))
            .i16(0)
            .str(SampleItemName("wall_panel"))
            .i16(1)
            .str(SampleItemName("wall_arch"))
            .i16(2);
        out.push_back(End(w));
    }
    // The wardrobe and the chest are both storage the room's owner opens (interface kind
    // 1); a kind without use rules of its own would never open.
    for (const auto& [name, kind] : std::vector<std::pair<const char*, int>>{
             {"wardrobe", 1}, {"chest", 1}, {"notice_stand", 6}, {"shop_counter", 8}}) {
        Writer w = Furniture(19, name, 1);
        out.push_back(End(w, kind));
    }
    {
        Writer w = Furniture(18, "menu_sign", 4);
        out.push_back(End(w));
    }
    {
        Writer w = Furniture(86, "grand_piano", 1);
        w.seats({{-12, 20}, {12, 20}});
        out.push_back(End(w, 37));
    }
    {
        Writer w = Furniture(38, "url_picture", 1);
        out.push_back(End(w));
    }
    {
        Writer w = Furniture(13, "bench", 1);
        w.seats({{-20, 0}, {0, 0}, {20, 0}});
        out.push_back(End(w));
    }
    {
        Writer w = Furniture(14, "twin_lamp", 1);
        w.u8(2).f32(-15).f32(0).f32(70).f32(15).f32(0).f32(70);
        out.push_back(End(w));
    }
    {
        Writer w = Furniture(21, "jukebox", 1);
        w.u8(3).str("song01").str("Morning").str("song02").str("Evening").str("song03").str("Night");
        out.push_back(End(w));
    }
    {
        // The organ: an instrument whose keys play the organ's sounds.
        Writer w = Furniture(86, "organ", 1);
        w.seats({{0, 20}});
        out.push_back(End(w, 38));
    }
    {
        // The hair shop's chair: a customer who sits down gets the hair shop's window.
        Writer w = Furniture(36, "styling_chair", 1);
        w.seats({{0, 0}});
        out.push_back(End(w, 18));
    }
    return out;
}

std::string SampleStudioServerConfig()
{
    // Template, place about the room's middle (256, -256) and what the line adds.
    const struct {
        unsigned type;
        int x, y;
        const char* extra;
    } kStanding[] = {
        {kSampleWallSet3Template, 0, 120, " appearance=0"},
        {kSampleWardrobeTemplate, -180, 100, ""},
        {kSampleChestTemplate, -120, 100, ""},
        {kSampleNoticeStandTemplate, -60, 100, ""},
        {kSampleShopCounterTemplate, 60, 100, ""},
        {kSampleMenuSignTemplate, 120, 100, ""},
        {kSampleGrandPianoTemplate, 180, 100, ""},
        // The picture board stands in the front row, clear of the wardrobe's column.
        {kSampleUrlPictureTemplate, 110, -110, " link=http://127.0.0.1/"},
        {0xC0002, -120, 0, ""}, // the chair of one seat
        {kSampleBenchTemplate, -60, 0, ""},
        {0xC0004, 0, 0, ""},  // the bed of two places
        {0xC0010, 60, 0, ""}, // the chair that opens a box
        {kSampleTwinLampTemplate, 120, 0, ""},
        {kSampleJukeboxTemplate, 180, 0, ""},
        {0xC0012, -200, -110, ""}, // the wind wing
        {0x100000, -90, -110, ""}, // the present box
        {0x110000, 210, -110, ""}, // the advertising tower, in a corner
    };
    std::string out = "# the studio: one furniture of each kind that acts\n";
    out += std::string("environment ") + kSampleStudioCode + " world=" + std::to_string(kSampleStudioWorld) +
           " title=Studio owner=player floor=" + kSampleRoomFloor + kSampleRoomLight + "\n";
    for (const auto& f : kStanding) {
        char line[200];
        std::snprintf(line, sizeof line, "furniture %s 0x%X at=%d,%d,0 owner=player%s\n", kSampleStudioCode, f.type,
                      256 + f.x, -256 + f.y, f.extra);
        out += line;
    }
    const auto number = [&](unsigned type) {
        return static_cast<int>(
            std::find_if(std::begin(kStanding), std::end(kStanding), [&](const auto& f) { return f.type == type; }) -
            std::begin(kStanding));
    };
    return out +
           StoredClothesServerConfig(kSampleStudioCode, number(kSampleWardrobeTemplate), number(kSampleChestTemplate));
}

bool WriteStudioWorldSample(const std::filesystem::path& folder, std::string* error)
{
    // A bus stop, a building door of each kind and the room's exit, apart from each
    // other. The user arrives under the bus stop's arch in the free front corner, which
    // the camera looks at over the room. The exit is turned a quarter to stand along the
    // west wall inside the room, its opening to the room, clear of the wind wing's sweep.
    // The doors stand against the walls, inside the room: the bus stop against the right
    // wall as the exit stands against the left.
    const Bytes objects = StudioObjects({{492, -400, -1.5708f, "0", "0", "Bus stop", "256 -760 560", "300 -260 20"},
                                         {130, -25, 0.0f, "30000", "1020304", "Shops"},
                                         {390, -25, 0.0f, "40000", "1010110", "Upper floor"},
                                         {20, -190, 1.5708f, "10000", "0", "Exit"}});
    return WriteBytes(folder / "World_Common" / "world10002.yb", objects, error);
}

} // namespace sampledata
