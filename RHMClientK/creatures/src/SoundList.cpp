/*
 * Keeps timed sound records in a fixed array threaded into two singly linked lists by index, one
 * active and one free, with -1 ending a list. Insert moves a record from free to active and Expire
 * moves lapsed ones back, so nothing is allocated. The free functions work on the list installed
 * through SetActiveSoundList, which must be set first. Initialise must run before the lists are
 * used.
 */
#include "creatures/SoundList.h"

#include "creatures/EntitySupport.h"
#include "platform/Seam.h"

namespace {
CSoundList* g_soundList = nullptr;
} // namespace

void CSoundList::Initialise(int playerSlots)
{
    for (int i = 0; i < kRecords; ++i) {
        records[i] = SoundRecord{};
        records[i].next = i + 1 < kRecords ? i + 1 : -1;
    }
    freeHead = 0;
    activeHead = -1;
    // Insert puts the new record at activeHead, so the expiry written next belongs to it; -1
    // exempts it from Expire. Two slots give active 1, 0 and free head 2.
    for (int i = 0; i < playerSlots && i < kRecords; ++i) Insert(0, {}, 0, 0, 0), records[activeHead].expiry = -1.0f;
}

void CSoundList::Insert(LONG kind, const Vector& origin, LONG volume, float duration, float now)
{
    // With no free record the new sound is dropped and the active ones stay.
    if (freeHead < 0 || freeHead >= kRecords) return;
    const LONG index = freeHead;
    SoundRecord& r = records[index];
    freeHead = r.next;
    r.kind = kind;
    r.origin = origin;
    r.volume = volume;
    r.expiry = now + duration;
    r.next = activeHead;
    activeHead = index;
}

void CSoundList::Expire(float now)
{
    LONG previous = -1;
    for (LONG i = activeHead; i >= 0 && i < kRecords;) {
        SoundRecord& r = records[i];
        // Read before relinking, because an expired record's next is overwritten with the free
        // head.
        const LONG next = r.next;
        if (r.expiry != -1.0f && r.expiry <= now) {
            // With active 3, 1, 0 and record 1 expired, record 3 is linked to 0 and 1 becomes the
            // free head.
            if (previous < 0) activeHead = next;
            else records[previous].next = next;
            r.next = freeHead;
            freeHead = i;
        } else {
            previous = i;
        }
        i = next;
    }
}

int CSoundList::Count(int list) const
{
    int n = 0;
    // The test on n ends the walk even if the links form a loop.
    for (LONG i = list == 1 ? freeHead : activeHead; i >= 0 && i < kRecords && n <= kRecords; i = records[i].next) ++n;
    return n;
}

CSoundList& ActiveSoundList()
{
    return platform::InstalledSeam(g_soundList, "the creatures' sound list (SetActiveSoundList)");
}
void SetActiveSoundList(CSoundList* list) { g_soundList = list; }

LONG SoundListActiveHead()
{
    CSoundList& list = ActiveSoundList();
    // Expiring first means a walk from the returned head does not begin with lapsed sounds.
    list.Expire(GetGameTime());
    return list.activeHead;
}

LONG SoundListFreeHead() { return ActiveSoundList().freeHead; }

SoundRecord* SoundListRecord(LONG index)
{
    CSoundList& list = ActiveSoundList();
    if (index < 0 || index >= CSoundList::kRecords) return nullptr;
    return &list.records[index];
}

void SoundListInsert(LONG kind, const Vector& origin, LONG volume, float duration)
{
    ActiveSoundList().Insert(kind, origin, volume, duration, GetGameTime());
}
