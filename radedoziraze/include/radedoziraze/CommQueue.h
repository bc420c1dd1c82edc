// A locked first-in first-out queue of packets with a counting semaphore, so that
// consumer threads can wait for the next packet.
#pragma once

#include <deque>

#include "platform/Sync.h"
#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

struct CCommQueueItem {
    CSSPacket packet;
    DWORD value = 0;
    SSMACHINEID machine = SSMACHINEID::None;
};

// The semaphore's count always equals the number of queued items: every removal
// takes one unit, and a peek gives back only a unit it took.
class CCommQueue {
public:
    CCommQueue() = default;
    CCommQueue(const CCommQueue&) = delete;
    CCommQueue& operator=(const CCommQueue&) = delete;

    void AddItem(CCommQueueItem& item);
    void AddItem(CSSPacket& packet, DWORD value, SSMACHINEID* machine);
    // waitMs 0 does not wait. With peek the item stays queued. False when no item
    // came within the time.
    bool PopItem(CCommQueueItem* out, bool peek, DWORD waitMs);

    int GetQueuedBytes();
    int GetQueuedCount();
    // The semaphore's count (for tests and diagnostics).
    LONG GetSemaphoreCount();

private:
    platform::CriticalSection m_lock;
    std::deque<CCommQueueItem> m_queue;
    int m_count = 0;
    LONGLONG m_bytes = 0;
    platform::Semaphore m_semaphore{0, 2147483647};
};
