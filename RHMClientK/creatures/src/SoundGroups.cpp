/*
 * Picks spoken lines from sound groups and sends them out as text of the form "!name" plus entry
 * number, and chooses footstep sounds. The group functions share the one table from SoundTables
 * and return -1 or do nothing until its loaded field is set. A group name becomes an index through
 * FindSoundGroup, a Pick function chooses the entry and writes the text, and EmitLine passes it to
 * the installed emitter. The surface table has its own reset and lookup, and footsteps are drawn
 * from a constant table.
 */
#include "creatures/SoundGroups.h"

#include <cstdio>
#include <cstring>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/EntitySupport.h"
#include "objects/BaseObject.h"
#include "platform/ByteText.h"

namespace {

SoundLineEmitter g_emitter = nullptr;

void EmitLine(CYBaseObject* creature, const char* text)
{
    if (g_emitter) g_emitter(creature, text);
    else EntityNullHook(creature, text, 0, 0, 0, 0);
}

bool ValidGroup(int group) { return group >= 0 && group < kSoundGroupCapacity; }

void WriteLine(char* text, const SoundGroup& g, int entry)
{
    // One byte longer than a 16-byte name, so a name that fills its field without a terminator
    // still ends in zero. Group "ABC" with entry 3 gives "!ABC3". The text buffer must hold 64
    // bytes.
    char name[17] = {};
    std::memcpy(name, g.name, sizeof g.name);
    std::snprintf(text, 64, "!%s%d", name, entry);
}

} // namespace

SoundGroupTables& SoundTables()
{
    static SoundGroupTables tables;
    return tables;
}

void SetSoundLineEmitter(SoundLineEmitter emitter) { g_emitter = emitter; }

int ResetSoundGroups()
{
    SoundGroupTables& t = SoundTables();
    // Clears the groups and line names only while nothing is loaded. Loaded tables are kept and
    // their loaded value is returned; the surface table is not touched.
    if (!t.loaded) {
        for (SoundGroup& g : t.groups) g = SoundGroup{};
        std::memset(t.lineNames, 0, sizeof t.lineNames);
        t.lineNameCount = 0;
        return 0;
    }
    return t.loaded;
}

int FindSoundGroup(const char* name)
{
    const SoundGroupTables& t = SoundTables();
    if (!t.loaded || !name) return -1;
    // The first group with count 0 ends the search, so groups must be packed from index 0 without
    // gaps. The length check turns down a longer name that agrees only in the characters the field
    // can hold.
    for (int i = 0; i < kSoundGroupCapacity && t.groups[i].count != 0; ++i)
        if (std::strncmp(t.groups[i].name, name, sizeof t.groups[i].name) == 0 &&
            std::strlen(name) < sizeof t.groups[i].name)
            return i;
    return -1;
}

// Fills order with 0 to n-1 and then makes 4*n random swaps, 20 for five entries. Swapping keeps
// every entry present exactly once. No more than 32 entries are used, and the number used is
// returned.
int ShuffleSoundOrder(BYTE* order, int n)
{
    if (n > 32) n = 32;
    if (!order || n <= 0) return 0;
    for (int i = 0; i < n; ++i) order[i] = static_cast<BYTE>(i);
    for (int k = 0; k < 4 * n; ++k) {
        const DWORD a = RandomInt(0, static_cast<DWORD>(n - 1));
        const DWORD b = RandomInt(0, static_cast<DWORD>(n - 1));
        const BYTE s = order[a];
        order[a] = order[b];
        order[b] = s;
    }
    return n;
}

// Plays each entry once before any comes round again. An order of 2, 0, 1 gives those three in
// turn, each slot becoming 255 when used; the fourth call finds all slots used, shuffles and takes
// the new first one, which may equal the last one played. The order must hold a shuffle or 255s
// beforehand, since other bytes are taken as entry numbers. Entries from 32 up are not picked
// here.
int PickShuffledSound(int group, char* text)
{
    SoundGroupTables& t = SoundTables();
    if (!t.loaded || !ValidGroup(group) || !text) return -1;
    SoundGroup& g = t.groups[group];
    const int n = g.count > 32 ? 32 : g.count;
    if (n == 0) return -1;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            if (g.order[i] == 255) continue;
            const int entry = g.order[i];
            g.order[i] = 255;
            WriteLine(text, g, entry);
            return entry;
        }
        ShuffleSoundOrder(g.order, n);
    }
    return -1;
}

int PickSequentialSound(int group, char* text, int entry, int)
{
    const SoundGroupTables& t = SoundTables();
    if (!t.loaded || !ValidGroup(group) || !text) return -1;
    const SoundGroup& g = t.groups[group];
    if (g.count == 0) return -1;
    if (entry >= g.count) entry = g.count - 1;
    if (entry < 0) entry = 0;
    WriteLine(text, g, entry);
    // Returns the entry to ask for next. In a group of 4, entry 3 returns 4, and asking for 4 is
    // cut back to 3, so the last line repeats instead of starting over.
    return entry + 1;
}

int PlaySoundGroupByIndex(CYBaseObject* creature, int group, float, float, int, int)
{
    if (!SoundTables().loaded) return -1;
    char text[64] = {};
    const int entry = PickShuffledSound(group, text);
    // The text stays empty when the pick failed, so nothing is sent and the -1 is returned.
    if (text[0]) EmitLine(creature, text);
    return entry;
}

int y_emit_sentence(CYBaseObject* creature, const char* groupName, float volume, float attenuation, int flags,
                    int pitch)
{
    if (!SoundTables().loaded) return -1;
    const int group = FindSoundGroup(groupName);
    if (group < 0) return -1;
    return PlaySoundGroupByIndex(creature, group, volume, attenuation, flags, pitch);
}

int PlaySoundGroupSequential(CYBaseObject* creature, const char* groupName, float, float, int, int, int entry,
                             int reset)
{
    if (!SoundTables().loaded) return -1;
    char text[64] = {};
    // An unknown name gives -1 as the group, which PickSequentialSound turns down, leaving the
    // text empty.
    const int next = PickSequentialSound(FindSoundGroup(groupName), text, entry, reset);
    if (text[0]) EmitLine(creature, text);
    return next;
}

void PlaySoundGroupEntry(CYBaseObject* creature, int group, int entry)
{
    const SoundGroupTables& t = SoundTables();
    // Only negative entries are refused; the caller has to keep the entry below the group's count.
    if (!t.loaded || !ValidGroup(group) || entry < 0) return;
    char text[64] = {};
    WriteLine(text, t.groups[group], entry);
    EmitLine(creature, text);
}

int FindSoundName(const char* text, char* out)
{
    const SoundGroupTables& t = SoundTables();
    if (!t.loaded || !text || !*text) return -1;
    const LONG count =
        t.lineNameCount < 0 ? 0 : (t.lineNameCount > kSoundLineNameCapacity ? kSoundLineNameCapacity : t.lineNameCount);
    for (LONG i = 0; i < count; ++i) {
        // The first character of text is skipped as the line mark, and up to 16 characters are
        // compared without regard to case. A match at index 12 writes "!12" to out, which needs 16
        // bytes.
        if (platform::EqualsNoCaseUpTo(t.lineNames[i], text + 1, 16)) {
            if (out) std::snprintf(out, 16, "!%d", static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {
// Zero comes up far more often than the rest: with even draws, half the calls give it at once and
// one in seven of the others does too, 4/7 in all, while 1 to 6 get 1/14 each.
int RandomVariant() { return RandomInt(0, 1) == 0 ? 0 : static_cast<int>(RandomInt(0, 6)); }
} // namespace
int RandomVariantA() { return RandomVariant(); }
int RandomVariantB() { return RandomVariant(); }
int RandomVariantC() { return RandomVariant(); }

void ResetSurfaceTable()
{
    SoundGroupTables& t = SoundTables();
    std::memset(t.surfaceNames, 0, sizeof t.surfaceNames);
    std::memset(t.surfaceLetters, 0, sizeof t.surfaceLetters);
    t.surfaceCount = 0;
    t.surfacesLoaded = 0;
}

// The first match in the first 12 characters wins. Null names, unknown textures and an empty table
// all give 'C'.
char SurfaceKindOfTexture(const char* textureName)
{
    const SoundGroupTables& t = SoundTables();
    if (!textureName) return 'C';
    const LONG count = t.surfaceCount < 0 ? 0 : (t.surfaceCount > kSurfaceCapacity ? kSurfaceCapacity : t.surfaceCount);
    for (LONG i = 0; i < count; ++i)
        if (platform::EqualsNoCaseUpTo(t.surfaceNames[i], textureName, 12)) return t.surfaceLetters[i];
    return 'C';
}

namespace {

// The last number in each row must equal the number of sounds listed, because it bounds the random
// pick in y_play_footstep.
const FootstepSounds kFootsteps[] = {
    {'M', 0.9f, 0.3f, 0.8f, {"player/pl_metal1.wav", "player/pl_metal2.wav"}, 2},
    {'D', 0.9f, 0.1f, 0.8f, {"player/pl_dirt1.wav", "player/pl_dirt2.wav", "player/pl_dirt3.wav"}, 3},
    {'V', 0.5f, 0.3f, 0.8f, {"player/pl_duct1.wav", "player/pl_duct1.wav"}, 2},
    {'G', 0.9f, 0.5f, 0.8f, {"player/pl_grate1.wav", "player/pl_grate4.wav"}, 2},
    {'T',
     0.8f,
     0.2f,
     0.8f,
     {"player/pl_tile1.wav", "player/pl_tile3.wav", "player/pl_tile2.wav", "player/pl_tile4.wav"},
     4},
    {'S',
     0.9f,
     0.0f,
     0.8f,
     {"player/pl_slosh1.wav", "player/pl_slosh3.wav", "player/pl_slosh2.wav", "player/pl_slosh4.wav"},
     4},
    {'W', 0.9f, 0.2f, 0.8f, {"debris/wood1.wav", "debris/wood2.wav", "debris/wood3.wav"}, 3},
    {'P', 0.8f, 0.2f, 0.8f, {"debris/glass1.wav", "debris/glass2.wav", "debris/glass3.wav"}, 3},
    {'Y', 0.8f, 0.2f, 0.8f, {"debris/glass1.wav", "debris/glass2.wav", "debris/glass3.wav"}, 3},
    {'F', 1.0f, 0.2f, 1.0f, {"weapons/bullet_hit1.wav", "weapons/bullet_hit2.wav"}, 2},
};
const FootstepSounds kDefaultStep{0, 0.9f, 0.6f, 0.8f, {"player/pl_step1.wav", "player/pl_step2.wav"}, 2};

} // namespace

// Letters without a row, such as 0 or the 'C' that SurfaceKindOfTexture falls back on, get the
// default step.
const FootstepSounds& FootstepRow(char letter)
{
    for (const FootstepSounds& row : kFootsteps)
        if (row.letter == letter) return row;
    return kDefaultStep;
}

float y_play_footstep(const TraceQuery& trace, FootstepChoice* chosen)
{
    constexpr LONG kClassMachine = 68;
    char letter = 0;
    CYBaseObject* hit = trace.hitObject;
    if (hit) {
        const LONG creatureClass = hit->GetCreatureClass();
        // A hit object with a creature class other than 0 and 68 counts as flesh and uses row 'F'.
        // Otherwise the letter stays 0, which leads to the default row.
        if (creatureClass != 0 && creatureClass != kClassMachine) letter = 'F';
    }
    const FootstepSounds& row = FootstepRow(letter);
    // Copied because the row is shared constant data and the values may be lowered for this one
    // step.
    float volume = row.volume, factor = row.factor;
    const bool breakable =
        hit && hit->entity && std::strcmp(EntityString(hit->entity->className), "func_breakable") == 0;
    if (breakable) {
        // Breakable objects sound quieter: a volume of 0.9 becomes 0.6, and the returned factor is
        // halved.
        volume = volume * 2.0f / 3.0f;
        factor *= 0.5f;
    } else if (letter == 'P' && trace.nearest != 1.0f && RandomInt(0, 1) == 1) {
        EntityNullHookG(trace.hitPoint);
        const char* spark = RandomInt(0, 1) == 0 ? "buttons/spark5.wav" : "buttons/spark6.wav";
        y_null_hook3(hit, spark, trace.hitPoint, RandomFloat(0.7f, 1.0f), 0.8f, 100);
    }
    // The pitch varies from 96 to 111, so repeated steps do not sound identical.
    const int pitch = 96 + static_cast<int>(RandomInt(0, 15));
    const char* sound = row.sounds[RandomInt(0, static_cast<DWORD>(row.count - 1))];
    y_null_hook3(hit, sound, trace.hitPoint, volume, row.attenuation, pitch);
    if (chosen) *chosen = {sound, volume, row.attenuation, factor, pitch};
    return factor;
}
