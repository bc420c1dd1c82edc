/*
 * Lets a thread block until a message with one of several ids arrives from a given machine.
 * ReceiveFiltered registers one value per id and sleeps on their events, while NotifyToFilter,
 * called for a message, copies it into matching values and wakes the sleeper. m_waitLock admits
 * one waiting call at a time, and m_mapLock guards the map and the packets.
 */
#include "radedoziraze/PacketFilter.h"

#include <vector>

int CPacketFilter::ReceiveFiltered(CSSPacket& out, SSMACHINEID from, int count, const DWORD* ids, DWORD timeout)
{
    if (count <= 0 || count > kMaxIds || ids == nullptr) return -1;
    std::vector<std::unique_ptr<CPacketFilterVal>> values;
    std::vector<HANDLE> handles;
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        values.push_back(std::make_unique<CPacketFilterVal>());
        handles.push_back(values.back()->wake.Handle());
    }

    std::lock_guard turn(m_waitLock);
    {
        std::lock_guard lock(m_mapLock);
        for (int i = 0; i < count; ++i) m_map[CPacketFilterKey(from, ids[i])] = values[static_cast<size_t>(i)].get();
    }

    const DWORD r = WaitForMultipleObjects(static_cast<DWORD>(count), handles.data(), timeout);
    int result = -1;

    std::lock_guard lock(m_mapLock);
    // With three ids, r of 2 means ids[2] arrived, while a timeout code such as 258 leaves result
    // at -1.
    if (r < static_cast<DWORD>(count)) {
        result = static_cast<int>(r);
        out = values[r]->packet;
    }
    // The map points into values, so these entries must go before values is destroyed on return.
    for (int i = 0; i < count; ++i) {
        auto it = m_map.find(CPacketFilterKey(from, ids[i]));
        // An id listed twice registered its later value; remove only our own entries.
        if (it != m_map.end() && it->second == values[static_cast<size_t>(i)].get()) m_map.erase(it);
    }
    return result;
}

void CPacketFilter::NotifyToFilter(SSMACHINEID from, DWORD id, const CSSPacket& message)
{
    // A waiter registered with machine None or id 0 matches any machine or any id.
    const CPacketFilterKey keys[3] = {{from, id}, {SSMACHINEID::None, id}, {from, 0}};
    std::lock_guard lock(m_mapLock);
    for (int k = 0; k < 3; ++k) {
        bool repeated = false; // a wildcard field in the message makes keys coincide
        for (int j = 0; j < k; ++j) repeated = repeated || keys[j] == keys[k];
        if (repeated) continue;
        auto it = m_map.find(keys[k]);
        if (it != m_map.end()) {
            it->second->packet = message;
            it->second->wake.Set();
        }
    }
}

int CPacketFilter::GetRegisteredCount()
{
    std::lock_guard lock(m_mapLock);
    return static_cast<int>(m_map.size());
}
