#include "SampleDressStock.h"

#include <cstdio>
#include <string>

#include "SampleItemNames.h"
#include "SampleRecordWriter.h"
#include "ShopSample.h"

namespace sampledata {
namespace {

constexpr int kDressKind = 6, kSetKind = 92;
constexpr int kHairSlot = 1;
constexpr int kRunningAllowed = 0x2;
constexpr int kShoesSlot = 7;

struct DressLine {
    const char* name;
    int body;         // 0 men, 1 women
    int slot;         // 0..11
    const char* part; // the body part it covers, or none
    int price;
    int flags = 0; // the dress flags, OR-ed into its wearer's action flags
};

// The header every dress and set starts with: name, icon, durability, price, level,
// description.
void Header(RecordWriter& w, const std::string& name, const std::string& icon, int price)
{
    w.str(SampleItemName(name))
        .str(icon)
        .i16(100)
        .f32(static_cast<float>(price))
        .i16(1)
        .str(SampleItemDescription(name));
    w.r.icons.push_back("Interface\\" + icon);
}

SampleRecordBytes Dress(const DressLine& d)
{
    RecordWriter w;
    w.r.kind = kDressKind;
    w.r.name = d.name;
    // The spare records share one picture.
    const bool spare = std::string(d.name).starts_with("spare");
    Header(w, d.name, spare ? std::string("spare_dress.gif") : std::string(d.name) + ".gif", d.price);
    w.u8(d.body).u8(d.slot).i32(d.flags).u8(d.part ? 1 : 0);
    if (d.part) {
        w.str(d.part);
        const std::string folder = d.body == 0 ? "M1_CHARACTER\\Texture\\" : "F1_CHARACTER\\Texture\\";
        for (int skin = 0; skin < 3; ++skin) {
            const std::string tex = std::string(d.name) + "_" + d.part + std::to_string(skin) + ".jpg";
            w.str(tex);
            w.r.textures.push_back(folder + tex);
        }
    }
    w.u8(0); // no second ids
    return std::move(w.r);
}

SampleRecordBytes Set(const char* name, int body, const DressLine (&pieces)[kShopDressPerBodyKind], int count)
{
    RecordWriter w;
    w.r.kind = kSetKind;
    w.r.name = name;
    int price = 0;
    for (int i = 0; i < count; ++i) price += pieces[i].price;
    Header(w, name, std::string(name) + ".gif", price);
    w.u8(body).i32(count);
    for (int i = 0; i < count; ++i) w.str(SampleItemName(pieces[i].name));
    // A whole outfit lets its wearer run (the first value is the set's action flags).
    w.i32(kRunningAllowed).i32(0).i32(0).i32(0);
    return std::move(w.r);
}

const DressLine kHair[] = {
    {"m_hair_short", 0, kHairSlot, "m_hair", 60},
    {"f_hair_long", 1, kHairSlot, "f_hair", 60},
};
const DressLine kWomens[kShopDressPerBodyKind] = {
    {"f_blouse", 1, 3, "f_body", 140},
    {"f_skirt", 1, 6, "f_leg", 120},
    {"f_gloves", 1, 2, "f_arm", 40},
    {"f_cap", 1, 5, "f_hair", 50},
};
const DressLine kMens[kShopDressPerBodyKind] = {
    {"m_shirt", 0, 3, "m_body", 130},
    {"m_trousers", 0, 6, "m_leg", 110},
    {"m_gloves", 0, 2, "m_arm", 40},
    {"m_cap", 0, 5, "m_hair", 50},
};

// Men's shoes that let their wearer run on their own, where a set needs all its pieces.
// They cover no part of the body: the avatars' feet are drawn shod already.
const DressLine kRunningShoes = {"m_running_shoes", 0, kShoesSlot, nullptr, 80, kRunningAllowed};

// What the merchants wear over the default dress (its item ids are fixed by the
// client): the women's in the legs' and the arms' slots, then the men's.
struct Uniform {
    int index; // the kind 6 running number
    DressLine line;
};
const Uniform kUniforms[] = {
    {101, {"f_shop_skirt", 1, 6, "f_leg", 90}},
    {212, {"f_shop_sleeves", 1, 2, "f_arm", 60}},
    {311, {"m_shop_trousers", 0, 6, "m_leg", 90}},
    {367, {"m_shop_sleeves", 0, 2, "m_arm", 60}},
};

} // namespace

std::vector<SampleRecordBytes> DressStockRecords(int dressBefore)
{
    std::vector<SampleRecordBytes> out;
    int next = dressBefore;
    const auto add = [&](const DressLine& d) {
        out.push_back(Dress(d));
        ++next;
    };
    // Spare records: no part, never sold; they only hold their ids. The merchants'
    // uniforms stand among them at their own ids.
    const auto spareUpTo = [&](std::uint32_t id) {
        char name[24];
        while (next < static_cast<int>(id & 0xFFFF)) {
            const Uniform* uniform = nullptr;
            for (const Uniform& u : kUniforms)
                if (u.index == next) uniform = &u;
            std::snprintf(name, sizeof name, "spare%03d", next);
            add(uniform ? uniform->line : DressLine{name, next % 2, 3, nullptr, 10});
        }
    };
    for (const DressLine& d : kHair) add(d);
    if (next > static_cast<int>(kWomensShopDress & 0xFFFF)) return {};
    spareUpTo(kWomensShopDress);
    for (const DressLine& d : kWomens) add(d);
    spareUpTo(kMensShopDress);
    for (const DressLine& d : kMens) add(d);
    add(kRunningShoes);
    out.push_back(Set("f_blouse_set", 1, kWomens, 2));
    out.push_back(Set("m_shirt_set", 0, kMens, 2));
    return out;
}

std::string StoredClothesServerConfig(const std::string& place, int wardrobe, int chest)
{
    const struct {
        int furniture;
        const char* name;
    } kStored[] = {{wardrobe, "m_shirt"}, {wardrobe, "m_trousers"}, {wardrobe, "f_blouse"},
                   {chest, "m_hat01"},    {chest, "m_coat01"},      {chest, "m_running_shoes"}};
    std::string out = "# the clothes in the wardrobe and the chest\n";
    for (const auto& s : kStored)
        out += "stored " + place + " " + std::to_string(s.furniture) + " Clothing " +
               std::to_string(SampleTemplateId(s.name)) + "\n";
    return out;
}

} // namespace sampledata
