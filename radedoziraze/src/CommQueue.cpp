#include "radedoziraze/CommQueue.h"

#include <mutex>

#include "radedoziraze/KWException.h"

namespace {

[[noreturn]] void SemaphoreFull() { KWThrowException("Semaphore maximum exceed at CCommQueue::AddItem."); }

} // namespace

void CCommQueue::AddItem(CCommQueueItem& item)
{
    item.packet.Rewind();
    std::lock_guard lock(m_lock);
    if (!m_semaphore.Release(1)) SemaphoreFull();
    m_queue.push_back(item);
    ++m_count;
    m_bytes += item.packet.GetSize();
}

void CCommQueue::AddItem(CSSPacket& packet, DWORD value, SSMACHINEID* machine)
{
    CCommQueueItem item;
    item.packet = packet;
    item.value = value;
    item.machine = machine ? *machine : SSMACHINEID::None;
    AddItem(item);
}

bool CCommQueue::PopItem(CCommQueueItem* out, bool peek, DWORD waitMs)
{
    // A unit is taken for every item that leaves, so the count keeps equal to the
    // items queued. With waitMs 0 the unit is taken without waiting, under the lock;
    // a unit already claimed by a waiting consumer leaves nothing for this call.
    bool haveUnit = false;
    if (waitMs != 0) {
        if (!m_semaphore.Wait(waitMs)) return false;
        haveUnit = true;
    }
    std::lock_guard lock(m_lock);
    if (m_queue.empty()) {
        if (haveUnit && !m_semaphore.Release(1)) // cannot happen while counts agree
            SemaphoreFull();
        return false;
    }
    if (!haveUnit && !peek) {
        if (!m_semaphore.Wait(0)) return false;
        haveUnit = true;
    }
    CCommQueueItem& front = m_queue.front();
    if (out) {
        out->packet = front.packet;
        out->value = front.value;
        out->machine = front.machine;
    }
    if (peek) {
        if (haveUnit && !m_semaphore.Release(1)) SemaphoreFull();
    } else {
        m_bytes -= front.packet.GetSize();
        --m_count;
        m_queue.pop_front();
    }
    return true;
}

int CCommQueue::GetQueuedBytes()
{
    std::lock_guard lock(m_lock);
    return m_bytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(m_bytes);
}

int CCommQueue::GetQueuedCount()
{
    std::lock_guard lock(m_lock);
    return m_count;
}

LONG CCommQueue::GetSemaphoreCount()
{
    // Counts the units by taking them all and giving them back; meant for tests and
    // diagnostics while no consumer waits.
    std::lock_guard lock(m_lock);
    LONG n = 0;
    while (m_semaphore.Wait(0)) ++n;
    if (n > 0) m_semaphore.Release(n);
    return n;
}
