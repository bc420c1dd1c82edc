// Named sound groups (numbered lines handed out in a shuffled order as "!" + group
// + number) and the footstep sound by surface. The client loads no group table and
// its emitters are empty, so every group call answers -1 until a table is supplied.
#pragma once

#include "app/Collision.h"
#include "objects/TraceQuery.h"
#include "platform/Types.h"

class CYBaseObject;

struct SoundGroup {
    char name[16] = {};
    BYTE count = 0;
    BYTE order[32] = {}; // entries still to play; 255 marks a used one
};

inline constexpr int kSoundGroupCapacity = 200;
inline constexpr int kSoundLineNameCapacity = 1536;
inline constexpr int kSurfaceCapacity = 512;

struct SoundGroupTables {
    SoundGroup groups[kSoundGroupCapacity];
    char lineNames[kSoundLineNameCapacity][16] = {};
    LONG lineNameCount = 0;
    LONG loaded = 0;
    char surfaceNames[kSurfaceCapacity][13] = {};
    char surfaceLetters[kSurfaceCapacity] = {};
    LONG surfaceCount = 0;
    LONG surfacesLoaded = 0;
};

// The program's one table set (whoever loads a table fills it and sets loaded).
SoundGroupTables& SoundTables();

int ResetSoundGroups();
int FindSoundGroup(const char* name);
int ShuffleSoundOrder(BYTE* order, int n);
// text holds at least 64 bytes.
int PickShuffledSound(int group, char* text);
int PickSequentialSound(int group, char* text, int entry, int reset);
int y_emit_sentence(CYBaseObject* creature, const char* groupName, float volume, float attenuation, int flags,
                    int pitch);
int PlaySoundGroupByIndex(CYBaseObject* creature, int group, float volume, float attenuation, int flags, int pitch);
int PlaySoundGroupSequential(CYBaseObject* creature, const char* groupName, float volume, float attenuation, int flags,
                             int pitch, int entry, int reset);
void PlaySoundGroupEntry(CYBaseObject* creature, int group, int entry);
int FindSoundName(const char* text, char* out);
int RandomVariantA();
int RandomVariantB();
int RandomVariantC();
void ResetSurfaceTable();
char SurfaceKindOfTexture(const char* textureName);

// One row of the footstep table.
struct FootstepSounds {
    char letter = 0; // 0: the default row
    float volume = 0;
    float factor = 0;
    float attenuation = 0.8f;
    const char* sounds[4] = {};
    int count = 0;
};
const FootstepSounds& FootstepRow(char letter);
// What one footstep chose (the emitter's arguments), for whoever listens.
struct FootstepChoice {
    const char* sound = nullptr;
    float volume = 0, attenuation = 0, factor = 0;
    int pitch = 0;
};
// Plays the step sound for the surface under the feet; returns the step factor.
float y_play_footstep(const TraceQuery& trace, FootstepChoice* chosen = nullptr);

// Where group lines go: the empty emitter unless one is installed (null restores it).
using SoundLineEmitter = void (*)(CYBaseObject* creature, const char* text);
void SetSoundLineEmitter(SoundLineEmitter emitter);
