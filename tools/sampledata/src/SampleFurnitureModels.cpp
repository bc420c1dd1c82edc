#include "SampleFurnitureModels.h"
#include "SampleModelBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace sampledata {

namespace {

// The light woods are bluer than a butterfly's orange, so that the flocks stay the
// only orange things on Town Square's plaza (the flock script counts that colour).

// The sofa's two parts wear the first finish of each (the item's texture sets): a
// wooden frame (feet and arms) and cloth cushions (seat, back and cushion), so that
// another finish chosen for a part shows on it.
void Sofa(Model& m)
{
    const int frame = m.Texture("sofa_00.jpg"), cloth = m.Texture("sofa_10.jpg");
    m.Legs(176, 76, 8, 6, frame);
    m.Box(180, 80, 30, 0, 0, 8, cloth);
    m.Box(140, 62, 10, 0, -6, 38, cloth);
    m.Box(180, 18, 42, 0, 31, 38, cloth);
    for (float x : {-81.0f, 81.0f}) m.Box(18, 80, 22, x, 0, 38, frame);
}

void Chair(Model& m, float width)
{
    const int wood = m.Paint(140, 90, 70, "wood"), seat = m.Paint(60, 110, 60, "seat");
    m.Legs(width, 44, 43, 4, wood);
    m.Box(width, 44, 5, 0, 0, 43, seat);
    m.Box(width, 4, 45, 0, 20, 48, wood);
}

void Bed(Model& m)
{
    const int wood = m.Paint(120, 75, 40, "frame"), sheet = m.Paint(235, 235, 225, "sheet"),
              quilt = m.Paint(70, 110, 190, "quilt");
    m.Box(100, 205, 30, 0, 0, 0, wood);
    m.Box(94, 198, 16, 0, 0, 30, sheet);
    m.Box(60, 32, 10, 0, 80, 46, sheet);
    m.Box(98, 125, 5, 0, -38, 44, quilt);
    m.Box(100, 6, 85, 0, 100, 0, wood);
    m.Box(100, 6, 50, 0, -100, 0, wood);
}

void Lamp(Model& m, float x, float height)
{
    const int metal = m.Paint(190, 160, 100, "brass"), shade = m.Texture("lamp_glow.jpg");
    m.Column(16, 3, x, 0, 0, metal);
    m.Column(1.5f, height - 25, x, 0, 3, metal, 6);
    m.Column(20, 25, x, 0, height - 25, shade);
}

void Wardrobe(Model& m)
{
    const int wood = m.Paint(125, 80, 45, "body"), door = m.Paint(165, 115, 70, "door"), knob = m.Texture("metal.jpg");
    m.Box(100, 58, 195, 0, 0, 0, wood);
    for (float x : {-25.0f, 25.0f}) m.Box(47, 2, 180, x, -30, 8, door);
    for (float x : {-4.0f, 4.0f}) m.Box(2, 3, 18, x, -32, 95, knob);
    m.Box(104, 62, 5, 0, 0, 195, wood);
}

void Chest(Model& m, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const int wood = m.Paint(r, g, b, "wood"), band = m.Paint(200, 170, 60, "band");
    m.Box(80, 45, 40, 0, 0, 0, wood);
    m.Box(82, 47, 10, 0, 0, 40, wood);
    for (float x : {-30.0f, 30.0f}) m.Box(5, 48, 51, x, 0, 0, band);
    m.Box(8, 2, 10, 0, -24, 34, band);
}

void Vase(Model& m, bool pot)
{
    const int vase = pot ? m.Paint(190, 95, 55, "clay") : m.Paint(60, 100, 200, "glaze");
    const int stem = m.Paint(50, 130, 50, "stem");
    const int petals[] = {m.Paint(230, 50, 80, "rose"), m.Paint(250, 220, 60, "sun"), m.Paint(240, 240, 250, "lily")};
    m.Column(pot ? 16.0f : 9.0f, pot ? 20.0f : 32.0f, 0, 0, 0, vase);
    const float top = pot ? 20.0f : 32.0f;
    if (pot) m.Ball(17, 0, 0, top + 10, stem);
    const float spots[][2] = {{0, 0}, {-7, 3}, {6, 4}, {2, -7}, {-4, -5}};
    for (int i = 0; i < 5; ++i) {
        const float h = 22 + 4 * static_cast<float>(i % 3);
        if (!pot) m.Column(0.8f, h, spots[i][0] * 0.5f, spots[i][1] * 0.5f, top, stem, 4);
        m.Ball(pot ? 5.0f : 6.0f, spots[i][0], spots[i][1], top + (pot ? 24.0f : h), petals[i % 3]);
    }
}

void Jukebox(Model& m)
{
    const int body = m.Paint(180, 30, 40, "cabinet"), trim = m.Paint(230, 190, 70, "chrome"),
              glow = m.Texture("lamp_glow.jpg");
    m.Box(70, 45, 105, 0, 0, 0, body);
    m.Ball(35, 0, 0, 105, body, 1, 0.64f);
    m.Box(50, 2, 35, 0, -23, 60, glow);
    m.Box(56, 2, 6, 0, -23, 50, trim);
    m.Box(40, 2, 25, 0, -23, 15, trim);
}

void UprightPiano(Model& m, std::uint8_t r, std::uint8_t g, std::uint8_t b, int manuals)
{
    const int body = m.Paint(r, g, b, "case"), white = m.Paint(245, 245, 240, "keys"),
              black = m.Paint(15, 15, 15, "sharps");
    m.Box(150, 35, 125, 0, 12, 0, body);
    for (int k = 0; k < manuals; ++k) {
        const float z = 70 + 12 * static_cast<float>(k), y = -14 + 8 * static_cast<float>(k);
        m.Box(140, 18, 5, 0, y, z, body);
        m.Box(136, 15, 2, 0, y - 1, z + 5, white);
        for (int s = 0; s < 12; ++s) m.Box(1.6f, 8, 1.5f, -60 + 11 * static_cast<float>(s), y + 3, z + 7, black);
    }
    for (float x : {-70.0f, 70.0f}) m.Box(6, 30, 70, x, -12, 0, body);
}

void GrandPiano(Model& m)
{
    const int body = m.Paint(50, 45, 55, "lacquer"), white = m.Paint(245, 245, 240, "keys"),
              black = m.Paint(60, 60, 60, "sharps");
    for (float x : {-60.0f, 60.0f}) m.Column(4, 65, x, -55, 0, body, 6);
    m.Column(4, 65, 20, 70, 0, body, 6);
    m.Box(150, 120, 30, 0, 0, 65, body);
    m.Box(100, 60, 30, 15, 90, 65, body);
    m.Box(140, 15, 3, 0, -67, 80, white);
    for (int s = 0; s < 12; ++s) m.Box(1.6f, 8, 2, -60 + 11 * static_cast<float>(s), -64, 83, black);
    m.Box(150, 4, 45, 0, 20, 95, body); // the raised lid
}

void Board(Model& m, std::uint8_t r, std::uint8_t g, std::uint8_t b, float width, float height, float bottom,
           bool notes)
{
    const int wood = m.Paint(110, 70, 35, "frame"), face = m.Paint(r, g, b, "face"),
              paper = m.Paint(245, 245, 230, "paper");
    for (float x : {-width / 2 - 2, width / 2 + 2}) m.Box(5, 5, bottom + height, x, 0, 0, wood);
    m.Box(width + 8, 4, height + 8, 0, 0, bottom - 4, wood);
    m.Box(width, 5, height, 0, 0, bottom, face);
    if (notes)
        for (int i = 0; i < 4; ++i)
            m.Box(14, 6, 18, -width / 3 + static_cast<float>(i % 2) * width / 2, 0,
                  bottom + 8 + static_cast<float>(i / 2) * 24, paper);
}

void Table(Model& m)
{
    const int wood = m.Paint(140, 90, 70, "wood"), cloth = m.Paint(235, 235, 225, "runner");
    m.Legs(116, 76, 72, 6, wood);
    m.Box(120, 80, 4, 0, 0, 72, wood);
    m.Box(30, 80, 0.6f, 0, 0, 76, cloth);
}

void Present(Model& m)
{
    const int box = m.Paint(200, 40, 50, "paper"), ribbon = m.Paint(250, 210, 50, "ribbon");
    m.Box(40, 40, 36, 0, 0, 0, box);
    m.Box(42, 8, 37, 0, 0, 0, ribbon);
    m.Box(8, 42, 37, 0, 0, 0, ribbon);
    for (float x : {-6.0f, 6.0f}) m.Ball(6, x, 0, 40, ribbon, 1.2f, 0.6f);
}

void Wall(Model& m, bool arch)
{
    const int plaster = m.Paint(225, 215, 190, "plaster"), trim = m.Paint(150, 110, 70, "skirting");
    if (arch) {
        for (float x : {-80.0f, 80.0f}) m.Box(40, 12, 250, x, 0, 0, plaster);
        m.Box(120, 12, 50, 0, 0, 200, plaster);
    } else {
        // The plaster stands on the skirting: a face drawn a centimetre in front of
        // another fights it for the depth buffer when seen along the wall.
        m.Box(200, 14, 10, 0, 0, 0, trim);
        m.Box(200, 12, 240, 0, 0, 10, plaster);
    }
}

void Fountain(Model& m)
{
    const int stone = m.Texture("stone.jpg"), water = m.Paint(70, 140, 210, "water");
    m.Column(100, 40, 0, 0, 0, stone, 16);
    m.Column(92, 2, 0, 0, 36, water, 16);
    m.Column(12, 90, 0, 0, 0, stone);
    m.Column(40, 8, 0, 0, 90, stone, 16);
    m.Column(36, 1, 0, 0, 97, water, 16);
}

// A room's shell: its walls seen from inside only, so that a camera behind a wall
// looks through it. The skirting is the lowest 10 cm of a wall, in the wall's own plane
// with the plaster above it: a board standing just in front of the plaster would fight
// it for the depth buffer wherever the wall is seen at a slant, and two boards ending
// in front of the corner would leave their ends ragged there. An opening of a wall lies
// between a and b cm along it, from z0 to z1: a window (glass in a white frame with a
// cross bar) or a door (a wooden leaf in a dark frame, with a brass knob).
struct Opening {
    float a, b, z0, z1;
    bool door;
};
struct RoomColours {
    int plaster, skirting, frame, glass, leaf, doorFrame, knob;
};
constexpr float kRoomHeight = 260, kSkirtingHeight = 10;

void RoomWall(Model& m, const RoomColours& c, float x0, float y0, float x1, float y1, std::vector<Opening> openings)
{
    const float len = std::hypot(x1 - x0, y1 - y0);
    const auto at = [&](float t) { return std::array{x0 + (x1 - x0) * t / len, y0 + (y1 - y0) * t / len}; };
    const auto panel = [&](float a, float b, float z0, float z1, int material, float inset) {
        const auto p = at(a), q = at(b);
        m.Panel(p[0], p[1], q[0], q[1], z0, z1, material, inset);
    };
    // The plaster over the skirting, cut across at the given heights: where a stretch
    // of wall meets the wall above and below an opening, both sides of the edge end at
    // the same corners, or the renderer leaves a trail of open pixels down the long
    // edge beside the two short ones.
    const auto plinthed = [&](float a, float b, float top, std::vector<float> cuts) {
        panel(a, b, 0, kSkirtingHeight, c.skirting, 0);
        std::sort(cuts.begin(), cuts.end());
        float z = kSkirtingHeight;
        for (const float cut : cuts)
            if (cut > z && cut < top) {
                panel(a, b, z, cut, c.plaster, 0);
                z = cut;
            }
        panel(a, b, z, top, c.plaster, 0);
    };
    float from = 0;
    std::vector<float> cuts; // the heights of the opening before the stretch
    for (const Opening& o : openings) {
        cuts.insert(cuts.end(), {o.z0, o.z1});
        plinthed(from, o.a, kRoomHeight, cuts);
        panel(o.a, o.b, o.z1, kRoomHeight, c.plaster, 0);
        if (o.z0 > 0) plinthed(o.a, o.b, o.z0, {});
        const int frame = o.door ? c.doorFrame : c.frame;
        const float w = 6;
        panel(o.a - w, o.a, o.z0, o.z1 + w, frame, 1.5f);
        panel(o.b, o.b + w, o.z0, o.z1 + w, frame, 1.5f);
        panel(o.a, o.b, o.z1, o.z1 + w, frame, 1.5f);
        if (o.door) {
            panel(o.a, o.b, o.z0, o.z1, c.leaf, -1);
            panel(o.b - 14, o.b - 8, 95, 101, c.knob, 1);
        } else {
            panel(o.a, o.b, o.z0 - w, o.z0, frame, 1.5f);
            panel(o.a, o.b, o.z0, o.z1, c.glass, -2);
            const float mid = (o.a + o.b) / 2, midZ = (o.z0 + o.z1) / 2;
            panel(mid - 2, mid + 2, o.z0, o.z1, frame, 1);
            panel(o.a, o.b, midZ - 2, midZ + 2, frame, 1);
        }
        cuts = {o.z0, o.z1};
        from = o.b;
    }
    plinthed(from, len, kRoomHeight, cuts);
}

// The four walls round a square floor from (0, 0) to (size, -size), walked so that
// the floor lies on each wall's seen side: north, east, south, west.
void RoomShell(Model& m, const RoomColours& c, float size, const std::array<std::vector<Opening>, 4>& openings)
{
    RoomWall(m, c, 0, 0, size, 0, openings[0]);
    RoomWall(m, c, size, 0, size, -size, openings[1]);
    RoomWall(m, c, size, -size, 0, -size, openings[2]);
    RoomWall(m, c, 0, -size, 0, 0, openings[3]);
}

RoomColours PaintRoom(Model& m, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return {m.Paint(r, g, b, "plaster"),     m.Paint(105, 70, 40, "skirting"), m.Paint(240, 238, 230, "frame"),
            m.Paint(150, 190, 230, "glass"), m.Paint(150, 95, 50, "door"),     m.Paint(95, 60, 35, "door_frame"),
            m.Paint(210, 175, 80, "knob")};
}

using Shape = std::function<void(Model&)>;

const std::map<std::string, Shape>& Shapes()
{
    static const std::map<std::string, Shape> shapes = {
        {"sofa", Sofa},
        {"chair", [](Model& m) { Chair(m, 45); }},
        {"game_chair", [](Model& m) { Chair(m, 95); }},
        {"styling_chair", [](Model& m) { Chair(m, 110); }},
        {"bench",
         [](Model& m) {
             const int wood = m.Paint(140, 90, 70, "slats"), iron = m.Paint(40, 40, 45, "iron");
             for (float x : {-60.0f, 60.0f}) m.Box(6, 44, 43, x, 0, 0, iron);
             m.Box(140, 44, 5, 0, 0, 43, wood);
             m.Box(140, 4, 35, 0, 20, 52, wood);
         }},
        {"bed", Bed},
        {"stand_lamp", [](Model& m) { Lamp(m, 0, 160); }},
        {"twin_lamp",
         [](Model& m) {
             Lamp(m, -15, 75);
             Lamp(m, 15, 75);
         }},
        {"wardrobe", Wardrobe},
        {"chest", [](Model& m) { Chest(m, 110, 60, 30); }},
        {"storage_box", [](Model& m) { Chest(m, 150, 110, 80); }},
        {"vase", [](Model& m) { Vase(m, false); }},
        {"flowerpot", [](Model& m) { Vase(m, true); }},
        {"jukebox", Jukebox},
        {"piano", [](Model& m) { UprightPiano(m, 55, 35, 35, 1); }},
        {"organ", [](Model& m) { UprightPiano(m, 110, 65, 35, 2); }},
        {"grand_piano", GrandPiano},
        {"present_box", Present},
        {"table", Table},
        {"rug",
         [](Model& m) {
             const int rug = m.Paint(150, 40, 60, "rug"), edge = m.Paint(110, 70, 60, "fringe");
             m.Box(200, 140, 1, 0, 0, 0, edge);
             m.Box(184, 124, 1.4f, 0, 0, 0, rug);
         }},
        {"radio",
         [](Model& m) {
             const int body = m.Paint(190, 150, 90, "case"), grille = m.Paint(60, 50, 40, "grille");
             m.Box(40, 18, 25, 0, 0, 0, body);
             m.Box(22, 2, 16, -6, -9, 5, grille);
             m.Column(2, 6, 12, -9, 10, grille, 6);
         }},
        {"menu_board", [](Model& m) { Board(m, 30, 70, 45, 60, 80, 60, false); }},
        {"menu_sign", [](Model& m) { Board(m, 30, 70, 45, 50, 70, 50, false); }},
        {"notice_board", [](Model& m) { Board(m, 190, 150, 100, 90, 60, 100, true); }},
        {"notice_stand", [](Model& m) { Board(m, 190, 150, 100, 60, 50, 90, true); }},
        {"url_picture", [](Model& m) { Board(m, 90, 150, 210, 60, 45, 120, false); }},
        {"ad_tower",
         [](Model& m) {
             const int post = m.Paint(235, 140, 40, "poster"), cap = m.Paint(40, 90, 60, "cap");
             m.Column(40, 280, 0, 0, 0, post, 16);
             m.Column(46, 15, 0, 0, 280, cap, 16);
             m.Column(44, 12, 0, 0, 0, cap, 16);
         }},
        {"shop_counter",
         [](Model& m) {
             const int wood = m.Paint(130, 85, 45, "front"), top = m.Texture("stone.jpg");
             m.Box(150, 60, 98, 0, 0, 0, wood);
             m.Box(156, 66, 4, 0, 0, 98, top);
         }},
        {"wall", [](Model& m) { Wall(m, false); }},
        {"wall_panel", [](Model& m) { Wall(m, false); }},
        {"wall_set", [](Model& m) { Wall(m, false); }},
        {"wall_set3", [](Model& m) { Wall(m, false); }},
        {"wall_arch", [](Model& m) { Wall(m, true); }},
        {"fountain", Fountain},
        // The player's room (16 cells of 32 cm a side): two windows over the sitting
        // corner, one each side, the door in the south wall.
        {"room_cottage",
         [](Model& m) {
             RoomShell(m, PaintRoom(m, 222, 205, 170), 512,
                       {{{{90, 190, 90, 200, false}, {320, 420, 90, 200, false}},
                         {{210, 310, 90, 200, false}},
                         {{200, 300, 0, 210, true}},
                         {{210, 310, 90, 200, false}}}});
         }},
        // The studio: a window in each side wall and two at the back, its door in the
        // south wall beside the exit.
        {"room_studio",
         [](Model& m) {
             RoomShell(m, PaintRoom(m, 200, 212, 222), 512,
                       {{{{60, 160, 90, 200, false}, {352, 452, 90, 200, false}},
                         {{200, 300, 90, 200, false}},
                         {{120, 220, 0, 210, true}},
                         {{200, 300, 90, 200, false}}}});
         }},
        {"bird_song",
         [](Model& m) {
             const int wood = m.Paint(140, 90, 70, "house"), roof = m.Paint(170, 50, 40, "roof"),
                       hole = m.Paint(20, 15, 10, "hole");
             m.Column(3, 150, 0, 0, 0, wood, 6);
             m.Box(25, 25, 25, 0, 0, 150, wood);
             m.Box(31, 31, 5, 0, 0, 175, roof);
             m.Column(4, 1, 0, -13, 162, hole, 8);
         }},
        {"windmill_wing",
         [](Model& m) {
             const int sail = m.Paint(235, 230, 215, "sail"), spar = m.Paint(110, 70, 35, "spar");
             m.Box(300, 6, 8, 0, 0, 156, spar);
             m.Box(8, 6, 300, 0, 0, 10, spar);
             m.Box(120, 4, 30, 80, 0, 164, sail);
             m.Box(120, 4, 30, -80, 0, 126, sail);
         }},
        // The goods that are not furniture.
        {"money",
         [](Model& m) {
             const int gold = m.Paint(240, 200, 60, "gold");
             for (int i = 0; i < 3; ++i) m.Column(3, 4, static_cast<float>(i) * 4 - 4, 0, 0, gold, 10);
         }},
        {"apple",
         [](Model& m) {
             m.Ball(4, 0, 0, 4, m.Paint(200, 30, 30, "skin"));
             m.Column(0.4f, 2, 0, 0, 7.5f, m.Paint(90, 60, 30, "stalk"), 4);
         }},
        {"carp",
         [](Model& m) {
             const int scales = m.Paint(220, 140, 40, "scales"), fin = m.Paint(190, 90, 30, "fin");
             m.Ball(5, 0, 0, 5, scales, 3, 1);
             m.Box(2, 8, 8, 17, 0, 1, fin);
         }},
        {"rod",
         [](Model& m) {
             m.Column(1, 240, 0, 0, 0, m.Paint(90, 60, 35, "cane"), 6);
             m.Column(3, 4, 0, 0, 30, m.Paint(60, 60, 65, "reel"), 8);
         }},
        {"rod_line", [](Model& m) { m.Column(0.2f, 100, 0, 0, 0, m.Paint(230, 230, 230, "line"), 4); }},
        {"gate",
         [](Model& m) {
             const int stone = m.Texture("stone.jpg");
             for (float x : {-110.0f, 110.0f}) m.Box(20, 20, 250, x, 0, 0, stone);
             m.Box(260, 20, 25, 0, 0, 250, stone);
         }},
        {"door",
         [](Model& m) {
             // A user coming through lands 100 units along the door's azimuth: the
             // pillars stand further out, so that the user stands under the arch, seen
             // between them.
             const int stone = m.Texture("stone.jpg");
             for (float x : {-150.0f, 150.0f}) m.Box(20, 20, 250, x, 0, 0, stone);
             m.Box(340, 20, 25, 0, 0, 250, stone);
         }},
        {"stone", [](Model& m) { m.Ball(12, 0, 0, 8, m.Texture("stone.jpg"), 1.3f, 1); }},
        {"note", [](Model& m) { m.Box(21, 30, 0.5f, 0, 0, 0, m.Paint(245, 245, 230, "paper")); }},
    };
    return shapes;
}

} // namespace

ZWriteMesh SampleFurnitureModel(const std::string& name)
{
    Model m;
    const auto& shapes = Shapes();
    if (auto it = shapes.find(name); it != shapes.end()) {
        it->second(m);
    } else if (name.rfind("flower", 0) == 0) {
        Vase(m, false);
    } else {
        const int wood = m.Texture("wood.jpg");
        m.Box(50, 50, 50, 0, 0, 0, wood);
    }
    return m.mesh;
}

} // namespace sampledata
