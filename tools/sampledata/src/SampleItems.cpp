/*
 * Builds three binary item files for the sample data and draws the icons and textures those files
 * name. Each list function returns records made of a kind, a name and a deferred body; File turns
 * a list into bytes by running the bodies in order. While a body appends its fields, it also
 * enters the pictures it mentions in a Needs object shared by the three files. WriteItemSample
 * therefore encodes the lists first, then writes the files, and only then draws what Needs has
 * gathered. SampleItems walks the same lists without running the bodies, so its order matches the
 * order of records in the files.
 */
#include "SampleItems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>

#include "SampleActingFurniture.h"
#include "SampleDressStock.h"
#include "SampleEffectIcons.h"
#include "SampleFiles.h"
#include "SampleItemNames.h"
#include "SampleSkin.h"
#include "SampleTextures.h"
#include "SampleTrees.h"
#include "WallSetIcons.h"

namespace sampledata {
namespace {

// One item record's bytes, little-endian as the files store them.
struct ItemsOut {
    // The setters append here and return the object, so a chain of calls reads in the order of the
    // fields on disk. Nothing pads or aligns the fields.
    Bytes b;
    // Text goes out as its raw bytes plus one zero, with no length in front. An empty string still
    // takes one byte, which keeps the later fields in place.
    ItemsOut& str(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
    // Keeps only the low byte, so -1 becomes FF. A count stored this way stays positive for a
    // signed reader only up to 127.
    ItemsOut& i8(int v)
    {
        b.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(v)));
        return *this;
    }
    ItemsOut& u8(int v)
    {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Negative values keep their two's complement low half: -1 is stored as FF FF. Anything beyond
    // 16 bits loses its upper part without notice.
    ItemsOut& i16(int v) { return le(static_cast<std::uint32_t>(static_cast<std::uint16_t>(v)), 2); }
    ItemsOut& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    // The memcpy takes the float's bit pattern without breaking aliasing rules, and le then fixes
    // the byte order: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
    ItemsOut& f32(float f)
    {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return le(u, 4);
    }
    // Emits the n lowest bytes, least significant first: 0x8000 with n = 4 gives 00 80 00 00. n
    // must not exceed 4, because shifting a 32-bit value by 32 or more is undefined.
    ItemsOut& le(std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
        return *this;
    }
};

// What the records name and the writer must provide.
struct Needs {
    // Sets, because records share pictures: worm, fly and shrimp all ask for the same two icons,
    // and each is drawn once.
    std::set<std::string> icons;    // "Interface\x.gif"
    std::set<std::string> textures; // full installation names
};

// The body writes what follows the kind byte; File supplies the tag and the kind. Bodies run long
// after the function that made them has returned, so whatever they use must be captured by value
// or live for the whole program.
struct Record {
    int kind;
    std::string name;
    std::function<void(ItemsOut&, Needs&, const std::string&)> body;
};

// The common header: name, icon, durability, price, level, description.
void Header(ItemsOut& o, Needs& n, const std::string& name, const std::string& icon, int durability, int price,
            int level)
{
    // The name passed in is the internal key; the file gets the display name and description
    // looked up from it. The icon is written without its folder, while Needs receives it with
    // "Interface\" in front, the form WriteItemSample expects.
    o.str(SampleItemName(name))
        .str(icon)
        .i16(durability)
        .f32(static_cast<float>(price))
        .i16(level)
        .str(SampleItemDescription(name));
    if (!icon.empty()) n.icons.insert("Interface\\" + icon);
}

// A garment record. The price follows from the slot, so slot 5 costs 50 and slot 0 nothing. After
// the part count comes each part's name with three texture names, one for each skin, and last a
// counted list of 32-bit ids.
Record Dress(const std::string& name, int gender, int slot, const std::vector<std::string>& parts,
             std::vector<int> ids = {}, int flags = 0)
{
    return {6, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                Header(o, n, name, name + ".gif", 100, slot * 10, 1);
                o.i8(gender).i8(slot).i32(flags).i8(static_cast<int>(parts.size()));
                // The record holds bare texture names; the folder depends on the gender and goes
                // only into Needs.
                const std::string folder = gender == 0 ? "M1_CHARACTER\\Texture\\" : "F1_CHARACTER\\Texture\\";
                for (const std::string& part : parts) {
                    o.str(part);
                    for (int skin = 0; skin < 3; ++skin) {
                        // The face plate shows the face's first picture whatever the
                        // skin: its keyed ground lets the head's skin through.
                        const bool face = part.size() > 4 && part.compare(part.size() - 4, 4, "face") == 0;
                        // For "m_hat01" with part "m_hat" the names run from m_hat01_m_hat0.jpg to
                        // m_hat01_m_hat2.jpg. A face part gives m_face00.gif three times, the same
                        // file that the kind 10 record in DressFile lists as its first picture, so
                        // the two spellings must stay in step.
                        const std::string tex =
                            face ? part + "00.gif" : name + "_" + part + std::to_string(skin) + ".jpg";
                        o.str(tex);
                        n.textures.insert(folder + tex);
                    }
                }
                o.i8(static_cast<int>(ids.size()));
                for (int id : ids) o.i32(id);
            }};
}

// Two zero bytes that Furniture places after the kind's own tail and before the closing byte some
// kinds have.
void Lists(ItemsOut& o) { o.i8(0).i8(0); }

// Changes only the ASCII letters a to z, whatever the locale; other bytes pass through, so
// multi-byte text is not damaged.
std::string UpperCase(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A record whose bytes another part of the sample wrote.
Record Written(const SampleRecordBytes& x)
{
    // The record is captured as a copy because callers loop over a temporary vector that is gone
    // before File runs. Its bytes must begin after the kind byte, since File has already written
    // tag and kind, and its picture names must carry their folders.
    return {x.kind, x.name, [x](ItemsOut& o, Needs& n, const std::string&) {
                o.b.insert(o.b.end(), x.bytes.begin(), x.bytes.end());
                n.icons.insert(x.icons.begin(), x.icons.end());
                n.textures.insert(x.textures.begin(), x.textures.end());
            }};
}

// Furniture of a kind: one element of one set, or two elements of three sets.
Record Furniture(int kind, const std::string& name, std::function<void(ItemsOut&)> tail, bool threeSets = false)
{
    // The order is header, mesh name, elements with their sets, the kind's tail, the two zero
    // bytes and a closing byte for kinds 19, 36 and 86. The icon's extension follows the kind's
    // parity: sofa (12) gets sofa.gif and chair (13) gets chair.jpg.
    return {kind, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                Header(o, n, name, name + (kind % 2 ? ".jpg" : ".gif"), 500, 1000 + kind, 1);
                o.str(name + ".z");
                const int elements = threeSets ? 2 : 1;
                o.i8(elements);
                for (int e = 0; e < elements; ++e) {
                    const int sets = threeSets ? 3 : 1;
                    // The parts as the interior box lists them.
                    o.str(threeSets ? (e == 0 ? "Frame" : "Cushions") : "Finish").i8(sets).i8(1);
                    for (int s = 0; s < sets; ++s) {
                        // The two digits are element and set, and ItemPicture reads them back from
                        // the name to pick a material. The record holds the name without folder or
                        // extension and a flag byte for GIF instead: the sofa's element 0, set 1
                        // is written as "sofa_01" with flag 1 and drawn as Material\sofa_01.gif.
                        const std::string tex = name + "_" + std::to_string(e) + std::to_string(s);
                        const bool gif = s == 1;
                        o.str(tex).u8(gif ? 1 : 0).i16(s);
                        n.textures.insert("Material\\" + tex + (gif ? ".gif" : ".jpg"));
                    }
                }
                // A nullptr tail arrives as an empty function, and calling that would throw, hence
                // the test.
                if (tail) tail(o);
                Lists(o);
                if (kind == 19 || kind == 86) o.u8(kind == 19 ? 1 : 5);
                if (kind == 36) o.u8(2);
            }};
}

void Seats(ItemsOut& o, int n)
{
    // The count comes first, then three floats for each seat. Only the first float changes, in
    // steps of 20: two seats give -10 and 10, a single seat just -10.
    o.u8(n);
    for (int i = 0; i < n; ++i) o.f32(-10.0f + 20.0f * i).f32(0).f32(12);
}

Record Simple(int kind, const std::string& name)
{
    // The second string is the bare key; the extension .gif appears only in Needs. A record whose
    // picture is a JPEG, such as gate, therefore needs its own body.
    return {kind, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                o.str(SampleItemName(name)).str(name).str(name + ".z");
                n.icons.insert("Interface\\" + name + ".gif");
            }};
}

Record Flower(int number)
{
    const std::string name = "flower" + std::to_string(number);
    return {23, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                // Flowers 2 and 3 are for every level; the others carry the level flag
                // (not for the first four levels).
                const int levelFlag = number == 2 || number == 3 ? 0 : 1;
                // For flower3 the numbers are 30, 103, 23 and level flag 0. The closing 2 is the
                // count of picture names that follow, so it has to agree with the loop below.
                o.str(SampleItemName(name))
                    .str("For you")
                    .str(SampleItemDescription(name))
                    .f32(30)
                    .f32(100 + number)
                    .f32(20 + number)
                    .i16(levelFlag)
                    .i8(2);
                for (int i = 1; i <= 2; ++i) {
                    o.str(name + "_" + std::to_string(i));
                    n.icons.insert("Interface\\" + name + "_" + std::to_string(i) + ".gif");
                }
            }};
}

Record Particle(int kind, const std::string& name, int effect)
{
    return {kind, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                o.str(name).str(name).str("").i16(effect);
                n.icons.insert("Interface\\" + name + ".gif");
                // The effect number, not the kind, chooses the layout: sparkle is kind 39 but
                // takes this branch because its effect is 48. The fields match those of Twinkle: a
                // point count, that many floats twice, and one last float. Other effects name a
                // puff picture instead.
                if (effect == 48) {
                    o.f32(3);
                    for (float h : {10.0f, 20.0f, 30.0f}) o.f32(h);
                    for (float r : {5.0f, 8.0f, 12.0f}) o.f32(r);
                    o.f32(4);
                } else {
                    o.str(name + "_puff.gif");
                    n.textures.insert("Material\\" + name + "_puff.gif");
                }
            }};
}

// A twinkle of one mode along a path of the given number of points.
Record Twinkle(const std::string& name, int mode, int points)
{
    return {48, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                o.str(name).str(name).str("").i16(48).f32(static_cast<float>(points));
                n.icons.insert("Interface\\" + name + ".gif");
                // The first values of all points come before the second values, not in pairs. With
                // four points that is 10, 25, 40, 55 and then 30, 28, 26, 24.
                for (int i = 0; i < points; ++i) o.f32(10.0f + 15.0f * static_cast<float>(i));
                for (int i = 0; i < points; ++i) o.f32(30.0f - 2.0f * static_cast<float>(i));
                o.f32(static_cast<float>(mode));
            }};
}

// The effects after the first five under kind 39 (numbers 5..14): the four twinkle
// modes, the lamp emitters (7, 8), a fountain, the respawning chimney smoke (13) and
// the dust that bursts round the avatar's feet (14).
std::vector<Record> EffectRecords()
{
    // Position gives the numbers: ItemFile adds five Particle records, 0 to 4, just before these,
    // so garland is 5, chimney 13 and dust 14. Inserting an entry, or changing how many come
    // before, shifts all that follow.
    return {Twinkle("garland", 0, 4),      Twinkle("xmas_lights", 1, 4), Particle(40, "lamp_glow", 40),
            Particle(40, "lamp_haze", 40), Twinkle("glitter", 2, 3),     Twinkle("runner", 3, 10),
            Particle(42, "fountain", 42),  Particle(40, "mist", 40),     Particle(40, "chimney", 40),
            Particle(40, "dust", 40)};
}

Record Creature(int kind, const std::string& name, const std::string& model = {})
{
    // Without a model the mesh is the creature's own name plus ".mdl". Passing one lets variants
    // share a mesh, as the three extra butterflies do, while each keeps its own icon.
    return {kind, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                o.str(name).str(name).i16(10).f32(0).str("").str(model.empty() ? name + ".mdl" : model);
                n.icons.insert("Interface\\" + name + ".gif");
            }};
}

// A flock template: its member kind (0 to 7) and the name of its looping sound.
Record Flock(const std::string& name, int memberKind, const std::string& sound)
{
    // Every flock uses the same picture and mesh name, whatever its members are. An empty sound
    // still writes its terminating zero.
    return {55, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                o.str(name).i8(memberKind).str("butterflies").str("flock.z").str(sound);
                n.icons.insert("Interface\\butterflies.gif");
            }};
}

std::vector<Record> DressFile()
{
    std::vector<Record> r;
    for (int g = 0; g < 2; ++g)
        for (int slot = 0; slot < 12; ++slot) {
            char name[16];
            // Gives names such as m_nude00 and f_nude11: eight characters and the terminator, well
            // within the buffer.
            std::snprintf(name, sizeof name, "%s_nude%02d", g == 0 ? "m" : "f", slot);
            // The defaults: slot 0 the body, 1 the hair, 2 the arms, 6 the legs; the
            // other slots' defaults cover nothing.
            const std::string p = g == 0 ? "m_" : "f_";
            // Stays empty for the slots not listed below, and Dress then writes a part count of 0
            // and names no textures.
            std::vector<std::string> parts;
            if (slot == 0) parts = {p + "body", p + "head", p + "face"};
            if (slot == 1) parts = {p + "hair"};
            if (slot == 2) parts = {p + "arm"};
            if (slot == 6) parts = {p + "leg"};
            r.push_back(Dress(name, g, slot, parts));
        }
    r.push_back(Dress("m_hair01", 0, 1, {"m_hair"}, {-2}));
    r.push_back(Dress("m_hair02", 0, 1, {"m_hair"}));
    r.push_back(Dress("m_hat01", 0, 5, {"m_hat"}, {0x60001, 0x60002}, 0x80));
    r.push_back(Dress("m_suit01", 0, 11, {"m_body", "m_arm", "m_leg"}, {}, 0x8000));
    r.push_back(Dress("f_hair01", 1, 1, {"f_hair"}));
    r.push_back(Dress("f_suit01", 1, 11, {"f_body", "f_arm", "f_leg"}, {}, 0x8000));
    r.push_back(Dress("m_coat01", 0, 3, {"m_body"}, {}, 0x200));
    r.push_back({7, "m_hair_set", [](ItemsOut& o, Needs& n, const std::string&) {
                     // The members are found by name whatever its case.
                     o.str(SampleItemName("m_hair_set"))
                         .str("m_hair_set")
                         .i16(100)
                         .i16(300)
                         .str(SampleItemDescription("m_hair_set"))
                         .i8(2);
                     // Dress records are written under their display names, so the members must be
                     // looked up with SampleItemName as well; the internal keys would match
                     // nothing in the file. The 2 before them is their count.
                     o.str(UpperCase(SampleItemName("m_hair01"))).str(SampleItemName("m_hair02"));
                     n.icons.insert("Interface\\m_hair_set.jpg");
                 }});
    r.push_back({92, "m_suit_set", [](ItemsOut& o, Needs& n, const std::string&) {
                     Header(o, n, "m_suit_set", "m_suit_set.gif", 100, 900, 1);
                     o.i8(0)
                         .i32(2)
                         .str(SampleItemName("m_suit01"))
                         .str(SampleItemName("m_hat01"))
                         .i32(0x2)
                         .i32(0)
                         .i32(0)
                         .i32(0);
                 }});
    for (int g = 0; g < 2; ++g) {
        const std::string name = g == 0 ? "m_face" : "f_face";
        // The 2 and the 3 are the bounds of the loops below: three floats, then two rows of three
        // pictures, m_face00.gif to m_face12.gif. Change a count and its loop together.
        r.push_back({10, name, [=](ItemsOut& o, Needs& n, const std::string&) {
                         // Blinks the body's face plate, the node of the same name.
                         o.str(name).i8(g).str(name).i8(2).i8(3);
                         for (float t : {2.0f, 0.1f, 0.1f}) o.f32(t);
                         const std::string folder = g == 0 ? "M1_CHARACTER\\Texture\\" : "F1_CHARACTER\\Texture\\";
                         for (int row = 0; row < 2; ++row)
                             for (int c = 0; c < 3; ++c) {
                                 const std::string tex = name + std::to_string(row) + std::to_string(c) + ".gif";
                                 o.str(tex);
                                 n.textures.insert(folder + tex);
                             }
                     }});
    }
    // Counted before the stock records are appended, as their writer takes the number of kind 6
    // records already in the list. Here that is 31: 24 defaults and seven garments; the two sets
    // and the two faces have other kinds and do not count.
    const auto dress = static_cast<int>(std::count_if(r.begin(), r.end(), [](const Record& x) { return x.kind == 6; }));
    for (const SampleRecordBytes& x : DressStockRecords(dress)) r.push_back(Written(x));
    return r;
}

std::vector<Record> FurnitureFile()
{
    std::vector<Record> r;
    r.push_back(Furniture(12, "sofa", nullptr, true));
    r.push_back(Furniture(12, "wall_panel", nullptr));
    r.push_back(Furniture(13, "chair", [](ItemsOut& o) { Seats(o, 1); }));
    r.push_back(
        Furniture(14, "stand_lamp", [](ItemsOut& o) { o.i8(1).f32(0).f32(0).f32(148); })); // the bulb in the shade
    // Two points of three floats each, after their count.
    r.push_back(Furniture(15, "bed", [](ItemsOut& o) { o.i8(2).f32(-10).f32(0).f32(20).f32(10).f32(0).f32(20); }));
    r.push_back(Furniture(17, "ad_tower", nullptr));
    r.push_back(Furniture(18, "menu_board", nullptr));
    r.push_back(Furniture(19, "storage_box", nullptr));
    // The count covers pairs of strings, so 2 stands before four strings.
    r.push_back(
        Furniture(21, "radio", [](ItemsOut& o) { o.i8(2).str("song01").str("Morning").str("song02").str("Evening"); }));
    r.push_back(Furniture(34, "bird_song",
                          [](ItemsOut& o) { o.str("bird").f32(400).f32(0.8f).i32(1).str("Birds sing here."); }));
    r.push_back(Furniture(24, "wall", nullptr));
    r.push_back(Furniture(25, "wall_set", [](ItemsOut& o) {
        // Members go by display name, as in the hair set, each followed by a 16-bit number. The
        // first is upper-cased, so it is found only by a lookup that ignores case.
        o.i8(2).str(UpperCase(SampleItemName("wall"))).i16(0).str(SampleItemName("wall_panel")).i16(1);
    }));
    r.push_back(Furniture(30, "vase", nullptr));
    r.push_back(Furniture(31, "flowerpot", nullptr));
    r.push_back(Furniture(32, "table", nullptr));
    r.push_back(Furniture(33, "rug", nullptr));
    r.push_back(Furniture(34, "fountain",
                          [](ItemsOut& o) { o.str("water").f32(0.8f).f32(300.0f).i32(1).str("fountain.wav"); }));
    r.push_back(Furniture(36, "game_chair", [](ItemsOut& o) { Seats(o, 2); }));
    r.push_back(Furniture(38, "notice_board", nullptr));
    r.push_back(Furniture(83, "windmill_wing", nullptr));
    r.push_back(Furniture(86, "piano", [](ItemsOut& o) { Seats(o, 1); }));
    for (const SampleRecordBytes& x : ActingFurnitureRecords()) r.push_back(Written(x));
    return r;
}

std::vector<Record> ItemFile()
{
    std::vector<Record> r;
    r.push_back(Simple(16, "present_box"));
    // Does not use Simple because the key is "Money" while the icon and mesh are spelled "money";
    // Simple would build both from the key and so change their case.
    r.push_back({22, "Money", [](ItemsOut& o, Needs& n, const std::string&) {
                     o.str("Money").str("money").str("money.z");
                     n.icons.insert("Interface\\money.gif");
                 }});
    r.push_back(Simple(28, "stone"));
    // Town Square's houses and street lamps: scenery whose mesh the world files choose
    // by number among the preloaded artefact and lamp models.
    r.push_back(Simple(28, "building"));
    r.push_back(Simple(28, "street_lamp"));
    r.push_back(Simple(47, "note"));
    r.push_back({20, "gate", [](ItemsOut& o, Needs& n, const std::string&) {
                     o.str("gate").str("gate.z");
                     n.icons.insert("Interface\\gate.jpg");
                 }});
    // The rooms' doors: an arch wide enough that a user coming through stands under it.
    r.push_back({20, "door", [](ItemsOut& o, Needs& n, const std::string&) {
                     o.str("door").str("door.z");
                     n.icons.insert("Interface\\door.jpg");
                 }});
    for (int i = 0; i < 7; ++i) r.push_back(Flower(i));
    // The trees, one template per kind: four growth stages, each with the same five
    // seasons of leaf pictures (drawn by the tree writer).
    for (const SampleTreeKind& kind : kSampleTreeKinds) {
        const std::string tree = kind.name;
        // Writes the key twice, then four stages of one mesh name and five leaf picture names
        // each, 24 strings in all. The leaf names are not entered in Needs, so nothing is drawn
        // for them here.
        r.push_back({27, tree, [tree](ItemsOut& o, Needs& n, const std::string&) {
                         o.str(tree).str(tree);
                         n.icons.insert("Interface\\" + tree + ".gif");
                         for (int s = 0; s < 4; ++s) {
                             o.str(tree + "_a" + std::to_string(s + 1) + ".z");
                             for (int season = 0; season < 5; ++season) o.str(LeafPictureBase(tree, season));
                         }
                     }});
    }
    r.push_back({29, "apple", [](ItemsOut& o, Needs& n, const std::string&) {
                     o.str(SampleItemName("apple"))
                         .str(SampleItemDescription("apple"))
                         .f32(10)
                         .f32(20)
                         .i16(1)
                         .str("apple.jpg")
                         .str("apple.z")
                         .f32(2)
                         .i8(1)
                         .i32(0x1D0000)
                         .i8(0);
                     n.icons.insert("Interface\\apple.jpg");
                 }});
    // The carp's life (3 days) and list price (2000) are the stand-in's price line for it:
    // a fish sells for its list price times its length in thousandths.
    r.push_back({43, "carp", [](ItemsOut& o, Needs& n, const std::string&) {
                     o.str(SampleItemName("carp"))
                         .str(SampleItemDescription("carp"))
                         .f32(3)
                         .f32(2000)
                         .i16(1)
                         .i32(3)
                         .str("carp.gif")
                         .str("carp.z")
                         .f32(2)
                         .str("carp_1.gif")
                         .str("carp_2.gif");
                     o.f32(30);
                     // No count precedes these floats, so their number is part of the layout and
                     // must be 22 in each fish record. It equals the number of ids in everyBait.
                     for (int i = 0; i < 22; ++i) o.f32(static_cast<float>(i * 2));
                     for (const char* icon : {"carp", "carp_1", "carp_2"})
                         n.icons.insert(std::string("Interface\\") + icon + ".gif");
                 }});
    // The rod's second fish: pictures only, no mesh.
    r.push_back({43, "perch", [](ItemsOut& o, Needs& n, const std::string&) {
                     // The mesh field holds the word "null", not an empty string, while the field
                     // order stays that of the carp.
                     o.str(SampleItemName("perch"))
                         .str(SampleItemDescription("perch"))
                         .f32(10)
                         .f32(30)
                         .i16(1)
                         .i32(2)
                         .str("perch.gif")
                         .str("null")
                         .f32(2)
                         .str("perch_1.gif")
                         .str("perch_2.gif");
                     o.f32(20);
                     for (int i = 0; i < 22; ++i) o.f32(static_cast<float>(i));
                     for (const char* icon : {"perch", "perch_1", "perch_2"})
                         n.icons.insert(std::string("Interface\\") + icon + ".gif");
                 }});
    // The rod's life (30 days) and price (100) are those of the stand-in's price line for
    // it, so that a rod sold back brings what the inventory asks.
    r.push_back(
        {44, "rod", [](ItemsOut& o, Needs& n, const std::string&) {
             o.str(SampleItemName("rod")).str(SampleItemDescription("rod")).f32(30).f32(100).i16(2);
             for (int i = 0; i < 4; ++i) {
                 o.str("rod" + std::to_string(i) + ".gif");
                 n.icons.insert("Interface\\rod" + std::to_string(i) + ".gif");
             }
             // The 2 before the last pair is their count, in the place where the rods below write
             // baits.size(). The ids go out as floats without loss, because a float holds every
             // whole number up to 16777216 exactly and 0x2B0001 is 2818049.
             o.str("rod.z").str("rod_line.z").f32(1).f32(0.5f).f32(2).f32(3).f32(4).f32(2).f32(0x2B0000).f32(0x2B0001);
         }});
    r.push_back(
        {45, "worm", [](ItemsOut& o, Needs& n, const std::string&) {
             o.str(SampleItemName("worm")).str(SampleItemDescription("worm")).str("worm.gif").str("worm_box.jpg");
             n.icons.insert("Interface\\worm.gif");
             n.icons.insert("Interface\\worm_box.jpg");
         }});
    // The starter rod (free, level 1, every one of the 22 bait kinds) and a dearer rod
    // of a higher level that takes its place once the avatar reaches that level.
    const auto rod = [&](const char* name, float price, int level, std::vector<float> baits) {
        // The parameters are captured by value because they end with this call, while the body
        // runs later in File. Rods made here share the four pictures and both meshes with the
        // plain rod.
        r.push_back({44, name, [name, price, level, baits](ItemsOut& o, Needs& n, const std::string&) {
                         o.str(SampleItemName(name)).str(SampleItemDescription(name)).f32(100).f32(price).i16(level);
                         for (int i = 0; i < 4; ++i) {
                             o.str("rod" + std::to_string(i) + ".gif");
                             n.icons.insert("Interface\\rod" + std::to_string(i) + ".gif");
                         }
                         o.str("rod.z").str("rod_line.z").f32(1).f32(0.5f).f32(2).f32(3).f32(4);
                         o.f32(static_cast<float>(baits.size()));
                         for (float b : baits) o.f32(b);
                     }});
    };
    std::vector<float> everyBait;
    // The upper half, 0x2D, is 45, the kind of the bait records; the lower half runs from 0 to 21.
    // The largest id, 2949141, is still exact as a float.
    for (int i = 0; i < 22; ++i) everyBait.push_back(static_cast<float>(0x2D0000 + i));
    rod("starter_rod", 0, 1, everyBait);
    rod("long_rod", 900, 10, {0x2D0000, 0x2D0001, 0x2D0002});
    // Capturing the bare pointer is enough here, since string literals live as long as the
    // program.
    for (const char* bait : {"fly", "shrimp"})
        r.push_back(
            {45, bait, [bait](ItemsOut& o, Needs& n, const std::string&) {
                 o.str(SampleItemName(bait)).str(SampleItemDescription(bait)).str("worm.gif").str("worm_box.jpg");
                 n.icons.insert("Interface\\worm.gif");
                 n.icons.insert("Interface\\worm_box.jpg");
             }});
    r.push_back(Particle(39, "sparkle", 48));
    r.push_back(Particle(40, "smoke", 40));
    r.push_back(Particle(41, "snowfall", 40));
    r.push_back(Particle(42, "bubbles", 42));
    r.push_back(Particle(48, "stars", 48));
    // The temporary vector lasts for the whole loop and is used nowhere else, so its records can
    // be moved out.
    for (Record& e : EffectRecords()) r.push_back(std::move(e));
    r.push_back(Creature(49, "windmill"));
    r.push_back(Flock("butterflies", 0, "S_FLY_0"));
    r.push_back(Flock("locusts", 3, "S_CRIC_0"));
    r.push_back(Flock("crabs", 4, ""));
    r.push_back(Flock("fireflies", 6, "S_CRIC_0"));
    r.push_back(Creature(56, "butterfly"));
    // The other butterflies of the flock kinds, in their template order (56, 1) .. (56, 4).
    for (const char* variant : {"butterfly_b", "butterfly_diver", "butterfly_pale"})
        r.push_back(Creature(56, variant, "butterfly.mdl"));
    r.push_back(Creature(56, "firefly")); // a light of its own, not a butterfly
    r.push_back(Creature(57, "moth"));
    r.push_back(Creature(81, "locust"));
    r.push_back(Creature(82, "crab"));
    r.push_back({84, "skin_cream", [](ItemsOut& o, Needs& n, const std::string&) {
                     Header(o, n, "skin_cream", "skin_cream.jpg", 1, 50, 1);
                     o.i8(1).i8(2);
                 }});
    r.push_back({84, "dark_cream", [](ItemsOut& o, Needs& n, const std::string&) {
                     Header(o, n, "dark_cream", "dark_cream.jpg", 1, 80, 1);
                     o.i8(2).i8(2);
                 }});
    r.push_back({85, "tarot_card", [](ItemsOut& o, Needs& n, const std::string&) {
                     Header(o, n, "tarot_card", "tarot_card.gif", 1, 10, 1);
                 }});
    // An empty body leaves just the tag and the kind byte in the file, yet the record still
    // appears in SampleItems.
    r.push_back({91, "_avartarlife_", [](ItemsOut&, Needs&, const std::string&) {}});
    return r;
}

// The tag token before each record: plain tags of the token stream, varied, and once
// a word tag with its text.
void Tag(ItemsOut& o, size_t index)
{
    // The table index is the record index modulo 6, and record 3 is taken by the word tag above
    // the lookup. Records 0, 1 and 2 get 05, 09 and 0B; record 5 gets 2A and its float; 0E first
    // appears at record 9. The sizeof equals the entry count only because entries are one byte
    // wide.
    static const std::uint8_t kTags[] = {0x05, 0x09, 0x0B, 0x0E, 0x0F, 0x2A};
    if (index == 3) {
        o.u8(0x01).str("record");
        return;
    }
    const std::uint8_t tag = kTags[index % (sizeof kTags)];
    o.u8(tag);
    if (tag == 0x2A) o.f32(1.0f); // a number tag carries its float
}

// No record count is stored: the byte 0xFF ends the file where the next tag would stand, so it
// must never become one of the tags. The tag pattern starts afresh with each file, while needs
// keeps growing from call to call.
Bytes File(const std::vector<Record>& records, Needs& needs)
{
    ItemsOut o;
    // The 13 signature characters go out one by one because str would add a zero after them.
    for (char c : std::string("yitem 1215bin")) o.u8(c);
    for (size_t i = 0; i < records.size(); ++i) {
        Tag(o, i);
        o.i8(records[i].kind);
        records[i].body(o, needs, records[i].name);
    }
    o.u8(0xFF);
    return o.b;
}

std::uint32_t ItemColour(const std::string& name)
{
    // An FNV-1a hash, relying on unsigned wraparound, so a name has the same colour on every run.
    // Each channel is 60 plus a remainder below 160, which keeps it between 60 and 219, neither
    // near black nor near white. Red is in the top byte of the result.
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return ((60 + h % 160) << 16) | ((60 + (h >> 8) % 160) << 8) | (60 + (h >> 16) % 160);
}

// A texture of a thing's part, as the interior box shows it among the finishes to
// choose from and as the thing's model wears it: a furniture frame's sets
// ("Material\<name>_<element><set>") are woods of three tones, its cushions cloths of
// three colours (the first the sofa's red), everything else cloth in the name's colour.
RgbImage ItemPicture(const std::string& name, int w)
{
    const std::size_t dot = name.rfind('.');
    // The test that dot is at least 2 keeps the two character lookups below inside the string.
    const bool finish = name.rfind("Material\\", 0) == 0 && dot != std::string::npos && dot >= 2;
    if (finish) {
        // Material\sofa_12.jpg has element 1 and set 2, which gives the third cloth. One-element
        // furniture ends in 00 and so gets the first wood. Should the character not be a digit,
        // the modulo still keeps the index inside the table.
        const std::size_t set = static_cast<std::size_t>(name[dot - 1] - '0');
        constexpr std::uint32_t kWoods[] = {0x7E4C36, 0x5E3418, 0xC8985A};
        constexpr std::uint32_t kCloths[] = {0xAA3232, 0x3C5A9A, 0x4E7A3A};
        if (name[dot - 2] == '0') return WoodGrain(w, kWoods[set % std::size(kWoods)]);
        if (name[dot - 2] == '1') return ClothWeave(w, kCloths[set % std::size(kCloths)]);
    }
    return ClothWeave(w, ItemColour(name));
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Each entry holds kind, display name and key. The key alone does not identify an entry:
// "fountain" occurs under kind 34 and again under kind 42.
const std::vector<SampleItem>& SampleItems()
{
    static const std::vector<SampleItem> items = [] {
        std::vector<SampleItem> out;
        for (const auto& file : {DressFile(), FurnitureFile(), ItemFile()})
            for (const Record& r : file) out.push_back({r.kind, SampleItemName(r.name), r.name});
        return out;
    }();
    return items;
}

int SampleItemTemplateCount() { return static_cast<int>(SampleItems().size()); }

// Stops at the first write that fails and returns false; files written before that remain in the
// folder.
bool WriteItemSample(const std::filesystem::path& folder, std::string* error)
{
    Needs needs;
    const Bytes dress = File(DressFile(), needs);
    const Bytes furniture = File(FurnitureFile(), needs);
    const Bytes items = File(ItemFile(), needs);
    if (!WriteBytes(folder / "Item" / "item_dress.yb", dress.data(), dress.size(), error) ||
        !WriteBytes(folder / "Item" / "item_furniture.yb", furniture.data(), furniture.size(), error) ||
        !WriteBytes(folder / "Item" / "item.yb", items.data(), items.size(), error))
        return false;
    for (const std::string& icon : needs.icons) {
        if (IsWallSetIcon(icon)) continue; // drawn by their own writer
        // An icon name without a dot is taken to be a JPEG, so "Interface\x" becomes
        // "Interface\x.jpg".
        const std::string name = icon.find('.') == std::string::npos ? icon + ".jpg" : icon;
        // The prefix is 10 characters long: in "Interface\sofa.gif" the dot is at 14, and 4
        // characters from position 10 give "sofa". Every icon in Needs must start with that
        // prefix, or the stem comes out wrong.
        const std::string stem = name.substr(10, name.rfind('.') - 10); // after "Interface\"
        if (!WriteTexture(folder, Slashed(name), SampleItemIcon(stem, 32), error)) return false;
    }
    for (const std::string& tex : needs.textures) {
        // The length test comes first because size() - 9 is unsigned and would wrap for a shorter
        // name.
        const bool puff = tex.size() > 9 && tex.compare(tex.size() - 9, 9, "_puff.gif") == 0;
        // The puff test has to lead: Material\smoke_puff.gif also begins with "Material\" and
        // would otherwise be drawn as cloth. Of the pictures left to ItemPicture, those under
        // Material are 64 wide and the rest 16.
        const RgbImage picture = puff ? ParticlePuff(tex, 32)
                                 : IsCharacterTexture(tex)
                                     ? CharacterTexture(tex)
                                     : ItemPicture(tex, tex.rfind("Material\\", 0) == 0 ? 64 : 16);
        if (!WriteTexture(folder, Slashed(tex), picture, error)) return false;
    }
    return true;
}

} // namespace sampledata
