// The world sound entities: an ambient sound's keys, presets, attenuation and ramps,
// and the loudspeaker's groups.
#include <cstring>
#include <string>
#include <vector>

#include "BrainScene.h"
#include "creatures/AmbientSounds.h"
#include "creatures/SoundGroups.h"

namespace brain {
namespace {

using AmbientSounds = BrainScene;

TEST_F(AmbientSounds, KeysAreClampedAndReadBack)
{
    struct Case {
        const char* key;
        const char* value;
        const char* readBack;
        // A pointer to a member, so that each row can name the field in which its key is stored.
        LONG CAmbientGeneric::*field;
        LONG stored;
    };
    // Values are clamped first and then converted. A ramp is stored as (101 - value) x 64, so 50
    // becomes 51 x 64 and reads back as 50, while 0 stays 0. volstart is stored times ten. lforate
    // is limited to 1000 and stored times 256, and unlike the others it reads back in its stored
    // form, "256000". An lfotype of 7 becomes 2, though 3 is accepted.
    const Case cases[] = {
        {"preset", "4", "4", &CAmbientGeneric::preset, 4},
        {"pitch", "300", "255", &CAmbientGeneric::pitch, 255},
        {"pitch", "-5", "0", &CAmbientGeneric::pitch, 0},
        {"pitchstart", "80", "80", &CAmbientGeneric::pitchStart, 80},
        {"spinup", "150", "100", &CAmbientGeneric::spinUp, 64}, // (101 - 100) x 64
        {"spindown", "0", "0", &CAmbientGeneric::spinDown, 0},  // no ramp
        {"fadein", "50", "50", &CAmbientGeneric::fadeIn, 51 * 64},
        {"fadeout", "-3", "0", &CAmbientGeneric::fadeOut, 0},
        {"lfomodpitch", "120", "100", &CAmbientGeneric::lfoPitchDepth, 100},
        {"lfomodvol", "30", "30", &CAmbientGeneric::lfoVolumeDepth, 30},
        {"cspinup", "7", "7", &CAmbientGeneric::cycleSpinUp, 7},
        {"volstart", "15", "10", &CAmbientGeneric::volumeStart, 100},
        {"volstart", "3", "3", &CAmbientGeneric::volumeStart, 30},
        {"lfotype", "7", "2", &CAmbientGeneric::lfoType, 2},
        {"lfotype", "3", "3", &CAmbientGeneric::lfoType, 3},
        {"lforate", "2000", "256000", &CAmbientGeneric::lfoRate, 1000 * 256},
    };
    for (const Case& c : cases) {
        CAmbientGeneric sound;
        EXPECT_TRUE(sound.SetKeyValue(c.key, c.value)) << c.key;
        EXPECT_EQ(sound.*c.field, c.stored) << c.key << "=" << c.value;
        char out[64] = {};
        EXPECT_TRUE(sound.GetKeyValue(c.key, out));
        EXPECT_STREQ(out, c.readBack) << c.key << "=" << c.value;
    }
    CAmbientGeneric sound;
    EXPECT_EQ(sound.spinUpSaved, 0);
    sound.SetKeyValue("spinup", "90");
    EXPECT_EQ(sound.spinUpSaved, 11 * 64); // the saved value the sound restarts with
    char out[64] = {};
    EXPECT_FALSE(sound.SetKeyValue("Pitch", "10")); // exact case only
    EXPECT_FALSE(sound.GetKeyValue("unknown", out));
    EXPECT_EQ(sound.GetTypeCode(), CLASS_AMBIENT_GENERIC);
    EXPECT_TRUE(sound.IsKindOf(CLASS_ITEM));
    EXPECT_EQ(sound.GetCapabilityFlags(), 0);
}

TEST_F(AmbientSounds, PresetsOverwriteTheFieldsFromThePresetOn)
{
    // Presets are numbered from 1 to 27; the numbers on either side give null, not an entry.
    EXPECT_EQ(AmbientPresetAt(0), nullptr);
    EXPECT_EQ(AmbientPresetAt(28), nullptr);
    const AmbientPreset* last = AmbientPresetAt(27);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->pitch, 128);
    EXPECT_EQ(last->lfoVolumeDepth, 20);

    CAmbientGeneric sound;
    // Set so that the test can see the preset win: InitDynamics replaces this 10 with the preset's
    // 255.
    sound.SetKeyValue("pitch", "10");
    sound.SetKeyValue("preset", "23");
    sound.InitDynamics();
    EXPECT_EQ(sound.pitch, 255);
    EXPECT_EQ(sound.pitchStart, 75);
    // The preset holds its ramps as key values, and InitDynamics converts them as the keys are
    // converted: 88 becomes 13 x 64.
    EXPECT_EQ(sound.spinUp, (101 - 88) * 64);
    EXPECT_EQ(sound.spinDown, 0);
    EXPECT_EQ(sound.volume, 100);
    EXPECT_EQ(sound.volumeStart, 10);
    EXPECT_EQ(sound.fadeIn, (101 - 40) * 64);
    EXPECT_EQ(sound.cycleSpinUp, 5);
    EXPECT_EQ(sound.cycleCount, 5);
    EXPECT_EQ(sound.pitchRun, 75 * 256); // a spin-up starts at the start pitch

    // A second preset on the same sound shows that InitDynamics loads the new values over those of
    // the first.
    sound.SetKeyValue("preset", "9");
    sound.InitDynamics();
    EXPECT_EQ(sound.volume, 50);
    EXPECT_EQ(sound.lfoType, 1);
    EXPECT_EQ(sound.lfoRate, 750 * 256);
    EXPECT_EQ(sound.lfoVolumeDepth, 10);

    // Without a preset the volume is the record's health x 10, at most 100.
    CAmbientGeneric keyed;
    keyed.entity->health = 6;
    keyed.InitDynamics();
    EXPECT_EQ(keyed.volume, 60);
    keyed.entity->health = 40;
    keyed.InitDynamics();
    EXPECT_EQ(keyed.volume, 100);
}

TEST_F(AmbientSounds, AttenuationAndLoopingFollowTheFlags)
{
    struct Case {
        DWORD flags;
        float attenuation;
        BYTE looping;
        BYTE active;
    };
    // When several flags are set, the lowest wins: 3 acts as 1, 6 as 2, and 12 as 4, which gives
    // the same 1.25 as no flag. Flags 0x10 and 0x20 leave the attenuation alone. Both keep the
    // sound from starting, and 0x20 also turns looping off.
    const Case cases[] = {
        {0, 1.25f, 1, 1}, {1, 0.0f, 1, 1},   {3, 0.0f, 1, 1},     {2, 2.0f, 1, 1},     {6, 2.0f, 1, 1},
        {8, 0.8f, 1, 1},  {12, 1.25f, 1, 1}, {0x10, 1.25f, 1, 0}, {0x20, 1.25f, 0, 0},
    };
    for (const Case& c : cases) {
        CAmbientGeneric sound;
        sound.spawnFlags = c.flags;
        // A name is needed here, because an entity without one removes itself.
        sound.message = "ambience/wind.wav";
        sound.StartUp();
        EXPECT_FLOAT_EQ(sound.attenuation, c.attenuation) << c.flags;
        EXPECT_EQ(sound.looping, c.looping) << c.flags;
        EXPECT_EQ(sound.active, c.active) << c.flags;
        EXPECT_EQ(sound.entity->solid, 0);
    }
}

TEST_F(AmbientSounds, WithoutASoundNameTheEntityRemovesItself)
{
    auto* sound = new CAmbientGeneric;
    root.AttachChild(sound);
    // The entity is still attached after 0.05 s and gone after 0.15 s, so it leaves on a later
    // think and not at once. From then on the pointer may not be followed; the test looks only at
    // the root.
    Pass(0.05f);
    EXPECT_EQ(root.firstChild, sound);
    Pass(0.1f);
    EXPECT_EQ(root.firstChild, nullptr);
}

TEST_F(AmbientSounds, FadesInAndOutOnTheRampThink)
{
    auto* sound = new CAmbientGeneric;
    root.AttachChild(sound);
    sound->SetKeyValue("preset", "4"); // volume 10 -> 100 over 11 ticks, fade-out alike
    sound->message = "ambience/hum.wav";
    sound->StartUp();
    ASSERT_EQ(sound->active, 1);
    EXPECT_EQ(sound->emittedVolume, 10);
    std::vector<LONG> volumes;
    for (int i = 0; i < 30; ++i) {
        Pass();
        volumes.push_back(sound->emittedVolume);
    }
    // The volume may stand still between ramp steps but must not drop while fading in.
    for (size_t i = 1; i < volumes.size(); ++i) EXPECT_GE(volumes[i], volumes[i - 1]);
    EXPECT_EQ(volumes.back(), 100);
    EXPECT_EQ(sound->emittedPitch, 100);

    sound->Use(0, 0, 0, 0); // off: the fade-out runs, then the sound stops
    // Switching off starts the fade-out, so the sound still counts as active until the ramp has
    // run down.
    EXPECT_EQ(sound->active, 1);
    Run(3.0f);
    EXPECT_EQ(sound->active, 0);
    EXPECT_LT(sound->emittedVolume, 10);

    // The third argument selects the action: 0 switched the sound off above, 3 toggles it, and 2
    // sets the volume. The restart goes back to the preset's start volume of 10, not to the lower
    // level where the fade ended.
    sound->Use(0, 0, 3, 0); // toggled on again from the preset's start
    EXPECT_EQ(sound->active, 1);
    EXPECT_EQ(sound->emittedVolume, 10);
    const float half = 0.5f;
    LONG bits = 0;
    // The last argument of Use is an integer that carries the bits of a float. A cast would turn
    // 0.5 into 0, so the bytes are copied. The product 127.5 is then cut to 127.
    std::memcpy(&bits, &half, sizeof bits);
    sound->Use(0, 0, 2, bits); // a set volume: 0.5 x 255
    EXPECT_EQ(sound->volume, 127);
}

TEST_F(AmbientSounds, ZoneKeysReadBackWithFourDecimals)
{
    CEnvSound zone;
    EXPECT_TRUE(zone.SetKeyValue("radius", "250.5"));
    EXPECT_TRUE(zone.SetKeyValue("roomtype", "3"));
    EXPECT_FALSE(zone.SetKeyValue("Radius", "1"));
    char out[64] = {};
    ASSERT_TRUE(zone.GetKeyValue("radius", out));
    // Both keys are written out as floats, so even the whole number 3 reads back as "3.0000".
    EXPECT_STREQ(out, "250.5000");
    ASSERT_TRUE(zone.GetKeyValue("roomtype", out));
    EXPECT_STREQ(out, "3.0000");
    EXPECT_TRUE(zone.IsKindOf(CLASS_POINT_ENTITY));
    EXPECT_EQ(zone.GetTypeCode(), CLASS_ENVIRONMENT_SOUND);
}

// At namespace scope because the emitter is a plain function pointer and cannot carry a test's own
// list.
std::vector<std::string> g_lines;
void RecordLine(CYBaseObject*, const char* text) { g_lines.emplace_back(text); }

TEST_F(AmbientSounds, SpeakersAnnounceTheirPresetsGroupAndAreSilentAboveTwelve)
{
    SoundGroupTables& tables = SoundTables();
    // The tables are shared by the whole process. This copy is put back at the end, so the
    // invented groups do not reach other tests.
    const SoundGroupTables saved = tables;
    tables = SoundGroupTables{};
    tables.loaded = 1;
    const char* names[] = {"C1A0_", "C3A2_", "XX_"};
    for (int i = 0; i < 3; ++i) {
        // Copies at most one byte less than the field holds; the tables were cleared just before,
        // so the last byte stays zero and ends the name.
        std::strncpy(tables.groups[i].name, names[i], sizeof tables.groups[i].name - 1);
        tables.groups[i].count = 2;
    }
    SetSoundLineEmitter(&RecordLine);
    CSpeaker::nextAnnouncement = 0;
    EXPECT_EQ(CSpeaker::GroupOfPreset(0), nullptr);
    EXPECT_STREQ(CSpeaker::GroupOfPreset(1), "C1A0_");
    EXPECT_EQ(CSpeaker::GroupOfPreset(13), nullptr);

    struct Case {
        LONG preset;
        bool speaks;
    };
    for (const Case c : {Case{12, true}, Case{13, false}, Case{1, true}}) {
        g_lines.clear();
        // This time is shared by all speakers. Without the reset, the announcement of one case
        // could hold back the speaker of the next.
        CSpeaker::nextAnnouncement = 0;
        auto* speaker = new CSpeaker("speaker");
        root.AttachChild(speaker);
        char out[64] = {};
        speaker->SetKeyValue("preset", std::to_string(c.preset).c_str());
        ASSERT_TRUE(speaker->GetKeyValue("preset", out));
        EXPECT_EQ(std::atoi(out), c.preset);
        speaker->StartUp();
        // The first announcement falls 5 to 15 s after the start, so the 16 s run below covers
        // even the longest delay, and silence then means that the speaker will not talk.
        const float due = speaker->nextThinkTime - Now();
        EXPECT_GE(due, 5.0f);
        EXPECT_LE(due, 15.0f);
        Run(16);
        EXPECT_EQ(!g_lines.empty(), c.speaks) << c.preset;
        if (c.speaks) {
            // rfind with position 0 tests for a prefix: the line for preset 1 must begin with
            // "!C1A0_", and what follows may vary.
            EXPECT_EQ(g_lines[0].rfind(std::string("!") + CSpeaker::GroupOfPreset(c.preset), 0), 0u) << g_lines[0];
        }
        // Taken out of the scene, so that it cannot add lines to those of the next case.
        RemoveEntity(speaker);
    }

    // A start-silent speaker waits for a switch; the shared time holds others back.
    g_lines.clear();
    CSpeaker::nextAnnouncement = 0;
    auto* quiet = new CSpeaker("quiet");
    root.AttachChild(quiet);
    // Flag 1 makes the speaker start silent. The 20 s run is longer than the longest first delay,
    // so a speaker that ignored the flag would be heard.
    quiet->spawnFlags = 1;
    quiet->preset = 1;
    quiet->StartUp();
    Run(20);
    EXPECT_TRUE(g_lines.empty());
    quiet->Use(0, 0, 3, 0);
    Pass();
    Pass();
    EXPECT_EQ(g_lines.size(), 1u);
    EXPECT_GT(CSpeaker::nextAnnouncement, Now()); // the others wait 5 s
    // After speaking, a speaker waits much longer for its own next turn than the shared time makes
    // the others wait.
    EXPECT_GE(quiet->nextThinkTime - Now(), 14.0f);
    quiet->Use(0, 0, 0, 0);
    // Switching off clears the think callback, so nothing is left that could announce again.
    EXPECT_EQ(quiet->thinkCallback, nullptr);

    SetSoundLineEmitter(nullptr);
    tables = saved;
}

} // namespace
} // namespace brain
