/*
 * Exercises the free functions that creatures call for traces, box queries, player lookups,
 * bounds, sentence sounds and footsteps. Where a world is needed, the test builds a
 * RecordingCreatureWorld on its stack, sets the hit, player, avatars, tree or cells it should
 * report, and checks what the helper makes of them. The sound tables, the line emitter and the
 * game context outlive a single test, so the fixture resets them afterwards. Random picks are
 * seeded and then checked by their properties, such as no repeats or a pitch range, not against
 * one fixed draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "RecordingCreatureWorld.h"
#include "app/GameRandom.h"
#include "creatures/EntitySupport.h"
#include "creatures/SoundGroups.h"
#include "objects/BaseObject.h"

namespace {

// The box is set directly and spans one unit from x, so Box(.., 0) meets the query box of -1 to 2
// below and Box(.., 100) does not. The caller gets a raw pointer to a new object.
CYBaseObject* Box(const char* name, float x)
{
    auto* o = new CYBaseObject(name);
    o->worldBox = {{x, 0, 0}, {x + 1, 1, 1}};
    return o;
}

class EntitySupport : public ::testing::Test {
protected:
    void TearDown() override
    {
        SoundTables() = SoundGroupTables{};
        SetSoundLineEmitter(nullptr);
        DeleteGameContext();
    }
};

// The emitter is a free function with no object to keep its lines in, so they collect here.
// TearDown does not empty the list; a test has to clear it before use.
std::vector<std::string> g_lines;
void RecordLine(CYBaseObject*, const char* text) { g_lines.emplace_back(text); }

} // namespace

TEST_F(EntitySupport, TracesFillFromTheWorld)
{
    RecordingCreatureWorld world;
    TraceQuery t;
    // The segment runs backwards on x, from 5 to 1, to show that the bounds are sorted per axis:
    // min.x is 1, the end, and max.x is 5, the start.
    TraceSegment({5, 0, 0}, {1, 2, -3}, 0, nullptr, t);
    EXPECT_FLOAT_EQ(t.nearest, 1.0f); // nothing hit
    EXPECT_EQ(t.queryType, TraceQuery::segment);
    EXPECT_FLOAT_EQ(t.bounds.min.x, 1);
    EXPECT_FLOAT_EQ(t.bounds.max.x, 5);
    EXPECT_FLOAT_EQ(t.bounds.min.z, -3);
    CYBaseObject target("target"), self("self");
    world.hit = &target;
    TraceBox({0, 0, 0}, {0, 0, 0}, 0, 1, &self, t);
    EXPECT_EQ(t.hitObject, &target);
    EXPECT_EQ(t.ignoreObject, &self);
    EXPECT_FLOAT_EQ(t.nearest, 0.25f);
    EXPECT_EQ(world.traces, 2);
}

TEST_F(EntitySupport, BoxQueryOrderAndLimit)
{
    RecordingCreatureWorld world;
    CYBaseObject* player = Box("player", 0);
    world.player = player;
    world.avatars = {Box("avatar", 0), Box("far avatar", 100)};
    CYBaseObject root("root");
    root.AttachChild(Box("tree a", 0));
    root.firstChild->AttachChild(Box("tree a1", 0));
    root.AttachChild(Box("tree b", 0));
    world.root = &root;
    CYBaseObject* cell = Box("cell", 0);
    CYBaseObject::AppendSibling(cell, Box("cell next", 0));
    // The null cell comes first to show that the query steps over an empty cell and still reaches
    // the next one and its sibling.
    world.cells = {nullptr, cell};

    struct Case {
        int max;
        std::vector<std::string> names;
    };
    // The order is the player, the avatars, the tree depth first (a1 before b), then the cells
    // with their siblings. A low limit therefore drops cells first and the player last.
    const std::vector<std::string> all = {"player", "avatar", "tree a", "tree a1", "tree b", "cell", "cell next"};
    const std::vector<Case> cases = {
        {0, {}}, {-3, {}}, {1, {"player"}}, {3, {"player", "avatar", "tree a"}}, {50, all},
    };
    for (const Case& c : cases) {
        CYBaseObject* out[50];
        // Filling with null lets the check on out[c.max] reveal a write past the limit. That check
        // skips -3 and 50, which are no valid index into the 50 slots.
        std::fill(std::begin(out), std::end(out), nullptr);
        const int n = y_find_entities_in_box(out, c.max, {-1, -1, -1}, {2, 2, 2});
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.emplace_back(static_cast<const char*>(out[i]->name));
        EXPECT_EQ(names, c.names) << c.max;
        if (c.max >= 0 && c.max < 50) {
            EXPECT_EQ(out[c.max], nullptr) << "written past the limit " << c.max;
        }
    }
    for (CYBaseObject* a : world.avatars) delete a;
    delete player;
    delete cell;
}

TEST_F(EntitySupport, LookupsAndPlayerDistance)
{
    // These lookups run before the test makes its world, so they must cope with having none and
    // return null.
    EXPECT_EQ(FindEntityByKey(nullptr, "classname", "x"), nullptr);
    EXPECT_EQ(y_find_nearest_entity("x", {}, 100), nullptr);
    EXPECT_EQ(GetPlayerByIndex(1), nullptr);
    EXPECT_EQ(GetEntityRecord(nullptr), nullptr);
    CYBaseObject item("item");
    EXPECT_EQ(GetEntityRecord(&item), item.entity);

    RecordingCreatureWorld world;
    CYBaseObject player("player");
    world.player = &player;
    item.entity->origin = {0, 0, 0};
    // The range of 600 is exclusive: 599.9 still finds the player, exactly 600 does not.
    for (float d : {599.9f, 600.0f}) {
        world.playerAt = {d, 0, 0};
        EXPECT_EQ(y_local_player_if_near(item), d < 600 ? &player : nullptr) << d;
        EXPECT_EQ(y_near_local_player_by_origin(*item.entity), d < 600 ? &player : nullptr) << d;
    }
    // The player object stays set and its position is right on the item, so the missing position
    // alone must give null.
    world.hasPlayer = false;
    world.playerAt = {};
    EXPECT_EQ(y_local_player_if_near(item), nullptr);
}

TEST_F(EntitySupport, BoundsOriginAndSmallHelpers)
{
    CYBaseObject o("o");
    SetEntityBounds(*o.entity, {-5, -5, 0}, {5, 5, 2});
    EXPECT_FLOAT_EQ(o.entity->size.x, 10);
    EXPECT_FLOAT_EQ(o.entity->size.z, 2);

    struct Fixed {
        float value, scale;
        int expected;
    };
    // The product is clamped to 0..65535 and cut, not rounded: 20 * 4096 = 81920 becomes 65535,
    // and 0.3 * 256 = 76.8 becomes 76.
    for (const Fixed& f : {Fixed{-1, 4096, 0}, Fixed{20, 4096, 65535}, Fixed{1.5f, 4096, 6144}, Fixed{0.3f, 256, 76}})
        EXPECT_EQ(ToFixed16(f.value, f.scale), f.expected) << f.value;
    FadeRecord fade;
    // Times are stored in units of 1/4096 s, so 0.5 becomes 2048 and 1 becomes 4096.
    y_fill_fade_record(fade, {255, 128, 0}, 0.5f, 1, 200, 3);
    EXPECT_EQ(fade.duration, 2048);
    EXPECT_EQ(fade.holdTime, 4096);
    EXPECT_EQ(fade.green, 128);

    Vec3 dir;
    // Inside the zone on each axis nothing is left to normalise, and the result is straight up.
    // For {5, 0, -6} the zone of 2 is taken off towards zero, leaving {3, 0, -4} of length 5,
    // hence 0.6 and -0.8.
    y_dead_zone_direction(dir, {1, 0, 0}, {2, 2, 2});
    EXPECT_FLOAT_EQ(dir.z, 1);
    y_dead_zone_direction(dir, {5, 0, -6}, {2, 2, 2});
    EXPECT_FLOAT_EQ(dir.x, 0.6f);
    EXPECT_FLOAT_EQ(dir.z, -0.8f);
    EXPECT_TRUE(y_names_equal("Flyer", "fLYER"));
    EXPECT_FALSE(y_names_equal("", ""));
    EXPECT_FLOAT_EQ(y_find_water_level({0, 0, 0}, 4, 100), 4);
    EXPECT_EQ(y_return_one(0, 0), 1);
}

TEST_F(EntitySupport, SoundGroupsHandOutEveryLineBeforeRepeating)
{
    SetSoundLineEmitter(&RecordLine);
    g_lines.clear();
    // Unloaded: -1 and nothing emitted.
    EXPECT_EQ(y_emit_sentence(nullptr, "BF_IDLE", 1, 0.8f, 0, 100), -1);
    EXPECT_EQ(FindSoundGroup("BF_IDLE"), -1);
    EXPECT_TRUE(g_lines.empty());

    SoundGroupTables& t = SoundTables();
    t.loaded = 1;
    std::strcpy(t.groups[0].name, "BF_IDLE");
    t.groups[0].count = 3;
    std::strcpy(t.groups[1].name, "BF_BIG");
    t.groups[1].count = 40; // more lines than the order holds
    std::strcpy(t.groups[3].name, "AFTER_GAP");
    t.groups[3].count = 1;
    for (SoundGroup* g : {&t.groups[0], &t.groups[1]}) std::memset(g->order, 255, sizeof g->order);

    SeedRandom(11);
    std::vector<std::string> expected;
    for (int round = 0; round < 2; ++round) {
        // A fresh set per round checks repeats within one deal of the three lines; the same line
        // may well end one round and start the next.
        std::set<int> seen;
        for (int i = 0; i < 3; ++i) {
            const int entry = y_emit_sentence(nullptr, "BF_IDLE", 1, 0.8f, 0, 100);
            EXPECT_TRUE(seen.insert(entry).second) << "repeat before every line played: " << entry;
            expected.push_back("!BF_IDLE" + std::to_string(entry));
        }
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    }
    EXPECT_EQ(g_lines, expected);

    std::set<int> big;
    for (int i = 0; i < 32; ++i) big.insert(PlaySoundGroupByIndex(nullptr, 1, 1, 1, 0, 100));
    EXPECT_EQ(big.size(), 32u);
    EXPECT_LT(*big.rbegin(), 32);

    EXPECT_EQ(FindSoundGroup("bf_idle"), -1);   // case counts
    EXPECT_EQ(FindSoundGroup("AFTER_GAP"), -1); // the scan stops at the empty record
    EXPECT_EQ(FindSoundGroup(nullptr), -1);
    char text[64];
    EXPECT_EQ(PickSequentialSound(0, text, 9, 0), 3);
    EXPECT_STREQ(text, "!BF_IDLE2");
    EXPECT_EQ(PickSequentialSound(2, text, 0, 0), -1); // a group of no lines
    EXPECT_EQ(PickShuffledSound(-1, text), -1);
    EXPECT_EQ(PickShuffledSound(2, text), -1);
}

TEST_F(EntitySupport, FootstepsBySurface)
{
    struct Row {
        char letter;
        float volume, factor, attenuation;
        int count;
    };
    // The letter 0 stands for an unlisted surface and must give the same values as 'C'.
    const Row rows[] = {{'M', 0.9f, 0.3f, 0.8f, 2}, {'S', 0.9f, 0.0f, 0.8f, 4}, {'F', 1.0f, 0.2f, 1.0f, 2},
                        {'Y', 0.8f, 0.2f, 0.8f, 3}, {'C', 0.9f, 0.6f, 0.8f, 2}, {0, 0.9f, 0.6f, 0.8f, 2}};
    for (const Row& r : rows) {
        const FootstepSounds& row = FootstepRow(r.letter);
        EXPECT_FLOAT_EQ(row.volume, r.volume) << r.letter;
        EXPECT_FLOAT_EQ(row.factor, r.factor) << r.letter;
        EXPECT_FLOAT_EQ(row.attenuation, r.attenuation) << r.letter;
        EXPECT_EQ(row.count, r.count) << r.letter;
    }
    SeedRandom(5);
    TraceQuery ground;
    FootstepChoice chosen;
    // The trace has hit no object, so the step uses the 'C' values: the return value is that row's
    // factor, 0.6, and the sound is one of its two.
    EXPECT_FLOAT_EQ(y_play_footstep(ground, &chosen), 0.6f);
    EXPECT_TRUE(std::string(chosen.sound) == "player/pl_step1.wav" ||
                std::string(chosen.sound) == "player/pl_step2.wav");
    EXPECT_GE(chosen.pitch, 96);
    EXPECT_LE(chosen.pitch, 111);

    CYBaseObject glass("glass");
    glass.entity->className = InternEntityString("func_breakable");
    ground.hitObject = &glass;
    // The class of the object hit decides here, not a texture letter: func_breakable gives factor
    // 0.3 and volume 0.6, a pair found in none of the rows above.
    EXPECT_FLOAT_EQ(y_play_footstep(ground, &chosen), 0.3f);
    EXPECT_FLOAT_EQ(chosen.volume, 0.6f);
    EXPECT_EQ(SurfaceKindOfTexture("anything"), 'C');
}
