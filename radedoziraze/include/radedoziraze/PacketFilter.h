// Lets a thread block until a message with one of a few ids arrives from a given
// machine, while the receiving thread offers each message to the filter.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/Sync.h"
#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

struct CPacketFilterKey {
    CPacketFilterKey() = default;
    CPacketFilterKey(SSMACHINEID m, DWORD i) : machine(m), id(i) {}
    bool operator==(const CPacketFilterKey& o) const { return machine == o.machine && id == o.id; }

    SSMACHINEID machine = SSMACHINEID::None; // 0: any machine (on the notifying side)
    DWORD id = 0;                            // 0: any id
};

struct CPacketFilterVal {
    platform::Event wake{false, false};
    CSSPacket packet;
};

class CPacketFilter {
public:
    static constexpr DWORD kBuckets = 23423;
    static constexpr int kMaxIds = 64; // one wait covers at most this many events

    CPacketFilter() = default;
    CPacketFilter(const CPacketFilter&) = delete;
    CPacketFilter& operator=(const CPacketFilter&) = delete;
    virtual ~CPacketFilter() = default;

    // Waits for a message from `from` with one of the ids; returns the index of the
    // id whose registration was woken, its message copied into out, or -1 on
    // time-out, failure, or a count of 0 or above kMaxIds. One waiter at a time;
    // others queue.
    int ReceiveFiltered(CSSPacket& out, SSMACHINEID from, int count, const DWORD* ids, DWORD timeout);
    // Delivers a received message to the registrations (from, id), (0, id) and
    // (from, 0), whichever are registered.
    void NotifyToFilter(SSMACHINEID from, DWORD id, const CSSPacket& message);

    // Registrations present now (for tests and diagnostics).
    int GetRegisteredCount();

    static size_t Bucket(const CPacketFilterKey& key)
    {
        const DWORD m = static_cast<DWORD>(key.machine);
        return ((m % kBuckets) + (key.id % kBuckets)) % kBuckets;
    }

private:
    struct KeyHash {
        size_t operator()(const CPacketFilterKey& k) const { return Bucket(k); }
    };

    // Held for a whole ReceiveFiltered, so waiters take turns.
    platform::CriticalSection m_waitLock;
    // Guards the map and the registrations' packets; never held during a wait.
    std::mutex m_mapLock;
    std::unordered_map<CPacketFilterKey, CPacketFilterVal*, KeyHash> m_map;
};
