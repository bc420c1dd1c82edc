// The sample installation's worlds and item files, read by the client's readers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FakeItemResources.h"
#include "RecordingNotices.h"
#include "RecordingSceneHooks.h"
#include "SampleInstall.h"
#include "SampleItemNames.h"
#include "SampleItems.h"
#include "SampleWorlds.h"
#include "ShopSample.h"
#include "app/SoundFrontEnd.h"
#include "creatures/Creatures.h"
#include "objects/ItemObject.h"
#include "platform/PathResolver.h"
#include "scene/ItemFiles.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"

namespace {

class SampleFolder {
public:
    SampleFolder()
    {
        root = std::filesystem::temp_directory_path() / ("rhm-sample-world-" + std::to_string(::getpid()));
        std::string error;
        EXPECT_TRUE(sampledata::WriteInstallation(root, {}, &error)) << error;
        platform::SetInstallationRoot(root);
        g_itemNumbering = {}; // the item ids of a program's first load
    }
    ~SampleFolder()
    {
        platform::SetInstallationRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

// The sample's item templates as the client's reader makes them, freed at the end.
struct SampleTemplates {
    SampleFolder folder;
    RecordingNotices notices;
    FakeItemResources res;
    std::vector<CYItemObject*> table = std::vector<CYItemObject*>(kMaxItemTemplates, nullptr);
    LONG count = LoadItemTables(res, table.data());
    ~SampleTemplates() { FreeItemTemplates(table.data(), count); }
    // The first template that `take` takes; null when none.
    template <class F>
    const CYItemObject* First(F take) const
    {
        for (LONG i = 0; i < count; ++i)
            if (table[i] && take(*table[i])) return table[i];
        return nullptr;
    }
};

} // namespace

TEST(SampleWorld, GroundAndItemsLoad)
{
    SampleFolder folder;
    RecordingSceneHooks scene; // world 0
    SetSceneHooks(&scene);
    ResetTerrainMaps();
    LoadWorldMaps(0, 256);
    const sampledata::SampleGround g0 = sampledata::MakeSampleGround(0);
    EXPECT_EQ(std::memcmp(g_terrain.heightLayer, g0.height.data(), kTerrainVertices), 0);
    EXPECT_EQ(std::memcmp(g_terrain.alphaLayer, g0.alpha.data(), kTerrainVertices), 0);
    EXPECT_EQ(std::memcmp(g_terrain.lightPlanes[3], g0.light[3].data(), kTerrainVertices), 0);
    LoadWorldMaps(1, 256);
    const sampledata::SampleGround g1 = sampledata::MakeSampleGround(1);
    EXPECT_EQ(std::memcmp(g_terrain.baseLayer, g1.base.data(), kTerrainVertices), 0);
    for (int i = 0; i < kTerrainVertices; i += 97) EXPECT_EQ(g_terrain.alphaLayer[i], 255); // two planes only
    SetSceneHooks(nullptr);

    RecordingNotices notices;
    FakeItemResources res;
    std::vector<CYItemObject*> table(kMaxItemTemplates, nullptr);
    LONG count = LoadItemTables(res, table.data());
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(count, sampledata::SampleItemTemplateCount());
    // Every icon and texture the records name exists in the installation.
    for (const auto& c : res.calls) {
        std::string name;
        if (c.what == "gif" || c.what == "jpeg") name = "Interface\\" + c.name + (c.what == "gif" ? ".dxr" : ".css");
        else if (c.what == "texture" || c.what == "material") {
            name = c.prefix + c.name;
            if (c.what == "material") name = "Material\\" + c.name + (c.arg ? ".dxr" : ".css");
            else name = name.substr(0, name.rfind('.')) + (name.substr(name.rfind('.')) == ".gif" ? ".dxr" : ".css");
        } else continue;
        EXPECT_TRUE(platform::ResolveInstallFile(name) && std::filesystem::exists(*platform::ResolveInstallFile(name)))
            << name;
    }
    FreeItemTemplates(table.data(), count);
}

// The sample flocks' templates: the member kinds the world places (each with its member
// template), and sounds of the program's sound-name table whose waves are installed.
TEST(SampleWorld, FlockTemplatesNameTheirMembersAndSounds)
{
    const SampleTemplates t;
    struct Case {
        const char* name;
        LONG kind, memberTemplate;
        const char* sound;
    };
    const Case cases[] = {{"butterflies", 0, 56 << 16, "S_FLY_0"},
                          {"locusts", 3, 81 << 16, "S_CRIC_0"},
                          {"crabs", 4, 82 << 16, ""},
                          {"fireflies", 6, (56 << 16) | 4, "S_CRIC_0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* flock = static_cast<const CButterflyFlock*>(
            t.First([&](const CYItemObject& i) { return i.GetTypeCode() == CLASS_BIRD_FLOCKER && i.name == c.name; }));
        ASSERT_NE(flock, nullptr);
        EXPECT_EQ(flock->memberKind, c.kind);
        EXPECT_NE(t.First([&](const CYItemObject& i) { return i.id == c.memberTemplate; }), nullptr);
        if (*c.sound) {
            EXPECT_GE(SoundIdByName(c.sound), 0);
            const auto wave = platform::ResolveInstallFile(std::string("wav\\") + c.sound + ".wav");
            ASSERT_TRUE(wave.has_value());
            EXPECT_GT(std::filesystem::file_size(*wave), 44u);
        }
    }
}

// The shops' stock among the sample templates: the body-kind dress under the ids the
// shops know, sets of them, hair of the hair slot, and flowers with and without the
// level flag, as the client's reader makes them.
TEST(SampleWorld, ShopStockUnderItsIds)
{
    const SampleTemplates t;
    EXPECT_TRUE(t.notices.notices.empty());
    const auto byId = [&](LONG id) { return t.First([&](const CYItemObject& i) { return i.id == id; }); };
    // The templates carry the names a player reads; the writer knows them by its keys.
    const auto byKey = [&](const std::string& key) {
        const std::string name = sampledata::SampleItemName(key);
        return t.First([&](const CYItemObject& i) { return i.name == name.c_str(); });
    };
    const struct {
        LONG id;
        const char* key;
        LONG body, slot;
    } dress[] = {
        {393929, "f_blouse", 1, 3}, {393930, "f_skirt", 1, 6},    {393931, "f_gloves", 1, 2}, {393932, "f_cap", 1, 5},
        {393961, "m_shirt", 0, 3},  {393962, "m_trousers", 0, 6}, {393963, "m_gloves", 0, 2}, {393964, "m_cap", 0, 5},
    };
    for (const auto& d : dress) {
        SCOPED_TRACE(d.key);
        const auto* dressItem = dynamic_cast<const CYDressItemObject*>(byId(d.id));
        ASSERT_NE(dressItem, nullptr);
        EXPECT_TRUE(dressItem->name == sampledata::SampleItemName(d.key).c_str());
        EXPECT_EQ(dressItem->AttachInfo().gender, d.body);
        EXPECT_EQ(dressItem->slot, d.slot);
    }
    // The ids between are taken by spare dress that no shop sells.
    EXPECT_EQ(byId(393928)->GetTypeCode(), CLASS_DRESS);
    EXPECT_EQ(byId(393960)->GetTypeCode(), CLASS_DRESS);
    const struct {
        const char* set;
        std::vector<std::string> pieces;
    } sets[] = {{"f_blouse_set", {"f_blouse", "f_skirt"}}, {"m_shirt_set", {"m_shirt", "m_trousers"}}};
    for (const auto& s : sets) {
        const auto* set = dynamic_cast<const CYSetDressItemObject*>(byKey(s.set));
        ASSERT_NE(set, nullptr) << s.set;
        EXPECT_EQ(set->memberNames, (std::vector<std::string>{sampledata::SampleItemName(s.pieces[0]),
                                                              sampledata::SampleItemName(s.pieces[1])}));
        EXPECT_EQ(set->ActionFlags(), 0x2u) << s.set << ": a whole outfit lets its wearer run";
    }
    // The men's running shoes let their wearer run on their own, where a set needs
    // every piece of it worn; they cover no part, the feet being drawn shod.
    const auto* shoes = dynamic_cast<const CYDressItemObject*>(byKey("m_running_shoes"));
    ASSERT_NE(shoes, nullptr);
    EXPECT_EQ(shoes->dressFlags & 0x2, 0x2);
    EXPECT_EQ(shoes->AttachInfo().gender, 0);
    EXPECT_EQ(shoes->slot, 7);
    EXPECT_TRUE(shoes->parts.empty());
    for (const auto& [name, body] : {std::pair{"m_hair_short", LONG{0}}, std::pair{"f_hair_long", LONG{1}}}) {
        const auto* hair = dynamic_cast<const CYDressItemObject*>(byKey(name));
        ASSERT_NE(hair, nullptr) << name;
        EXPECT_EQ(hair->slot, 1) << name;
        EXPECT_EQ(hair->AttachInfo().gender, body) << name;
    }
    // The level flag: flowers 2 and 3 are for every level.
    for (int flower = 0; flower < 7; ++flower) {
        const CYItemObject* f = byKey("flower" + std::to_string(flower));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(static_cast<int>(f->requiredLevel), flower == 2 || flower == 3 ? 0 : 1) << flower;
    }
}

// What a player reads: no template a player holds is named by the writer's key
// ("f_gloves"), the flowers are named for the profile's rows, and the merchants wear
// clothes of their own under the item ids the client dresses them in (the legs' and
// the arms' slots of each body).
TEST(SampleWorld, PlayersReadNamesAndMerchantsWearTheirUniforms)
{
    const SampleTemplates t;
    EXPECT_TRUE(t.notices.notices.empty());
    const auto byId = [&](LONG id) { return t.First([&](const CYItemObject& i) { return i.id == id; }); };
    for (const auto& [id, name] : {std::pair{LONG{393931}, "White gloves"}, std::pair{LONG{393932}, "Red cap"},
                                   std::pair{LONG{(23 << 16) | 0}, "Rose"}, std::pair{LONG{(23 << 16) | 3}, "Lily"},
                                   std::pair{LONG{29 << 16}, "Apple"}, std::pair{LONG{0xC0000}, "Sofa"}}) {
        const CYItemObject* item = byId(id);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_STREQ(item->name.c_str(), name);
    }
    const struct {
        LONG id, body, slot;
        const char* part;
    } uniforms[] = {
        {0x60065, 1, 6, "f_leg"}, {0x600d4, 1, 2, "f_arm"}, {0x60137, 0, 6, "m_leg"}, {0x6016f, 0, 2, "m_arm"}};
    for (const auto& u : uniforms) {
        SCOPED_TRACE(u.id);
        const auto* dress = dynamic_cast<const CYDressItemObject*>(byId(u.id));
        ASSERT_NE(dress, nullptr);
        EXPECT_EQ(dress->AttachInfo().gender, u.body);
        EXPECT_EQ(dress->slot, u.slot);
        ASSERT_EQ(dress->parts.size(), 1u);
        EXPECT_STREQ(dress->parts[0].name, u.part);
    }
}
