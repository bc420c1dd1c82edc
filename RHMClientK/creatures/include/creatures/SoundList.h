// The list of sounds and smells creatures hear: 64 records in a free and an active
// chain. The world's creatures own the one list the program installs; a query asked
// before it was installed stops the program naming the seam.
#pragma once

#include "creatures/Vector.h"
#include "platform/Types.h"

struct SoundRecord {
    Vector origin;
    LONG kind = 0; // 0x27 hearable sounds, 0x58 smells (0x18 food)
    LONG volume = 0;
    float expiry = 0;    // game time; -1 permanent
    LONG next = -1;      // -1 ends a chain
    LONG nextHeard = -1; // the chain of what one creature heard
};

class CSoundList {
public:
    static constexpr int kRecords = 64;
    // Every record free, the active chain empty, then one permanent record per player
    // slot.
    void Initialise(int playerSlots);
    // Takes a free record (dropped when none is free); expiry = now + duration.
    void Insert(LONG kind, const Vector& origin, LONG volume, float duration, float now);
    // Active records that have expired go back to the free chain.
    void Expire(float now);
    int Count(int list) const; // 1 free, 2 active

    SoundRecord records[kRecords];
    LONG freeHead = -1, activeHead = -1;
};

// The one list the queries read.
CSoundList& ActiveSoundList();
void SetActiveSoundList(CSoundList* list);

// The first active record, after the records that have run out by the game time went
// back to the free chain: a reader never meets a sound that is over.
LONG SoundListActiveHead();
LONG SoundListFreeHead();
// The record at the index (0 to 63) of the installed list; null otherwise.
SoundRecord* SoundListRecord(LONG index);
void SoundListInsert(LONG kind, const Vector& origin, LONG volume, float duration);
inline bool IsHearableSound(const SoundRecord& r) { return (r.kind & 0x27) != 0; }
inline bool IsSmell(const SoundRecord& r) { return (r.kind & 0x58) != 0; }
