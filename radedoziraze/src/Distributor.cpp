/*
 * Passes each block of data to the registered receivers whose filter accepts it, and each one
 * queues its own copy. A distributor's m_mutex guards its receiver list, while a receiver's m_lock
 * guards its queue and count. The data and space events follow the queue's state and are changed
 * under m_lock, so they agree with the count. Neither side owns the other.
 */
#include "radedoziraze/Distributor.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// ---- CDistributor -------------------------------------------------------------

CDistributor::~CDistributor()
{
    std::lock_guard lock(m_mutex);
    // Clears the back pointers so that a receiver destroyed later does not reach for this list.
    for (CDistReceiver* r : m_receivers) r->m_distributor = nullptr;
    m_receivers.clear();
}

void CDistributor::Distribute(const BYTE* data, int length, DWORD tag)
{
    std::lock_guard lock(m_mutex);
    for (CDistReceiver* r : m_receivers)
        if (r->Filter(data, length, tag)) r->AddNew(data, length, tag);
}

int CDistributor::GetReceiverCount()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_receivers.size());
}

// ---- CDistReceiver ------------------------------------------------------------

CDistReceiver::CDistReceiver(CDistributor* distributor, DWORD capacity)
    : m_capacity(capacity > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(capacity))
{
    if (distributor) SetDistributor(distributor);
}

CDistReceiver::~CDistReceiver() { SetDistributor(nullptr); }

CDistributor* CDistReceiver::SetDistributor(CDistributor* distributor)
{
    CDistributor* previous = m_distributor;
    if (previous == distributor) return previous;
    auto leave = [&] {
        auto& list = previous->m_receivers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    };
    if (previous && distributor) {
        // Locks both mutexes together without deadlock, even if another receiver is moving the
        // opposite way at the same time.
        std::scoped_lock both(previous->m_mutex, distributor->m_mutex);
        leave();
        distributor->m_receivers.push_back(this);
        m_distributor = distributor;
    } else if (previous) {
        std::lock_guard lock(previous->m_mutex);
        leave();
        m_distributor = nullptr;
    } else {
        std::lock_guard lock(distributor->m_mutex);
        distributor->m_receivers.push_back(this);
        m_distributor = distributor;
    }
    // Lifts an earlier CancelReceive. Setting the distributor already in use returns above and
    // leaves the cancel as it was.
    m_cancel.Reset();
    return previous;
}

bool CDistReceiver::Filter(const BYTE* data, int length, DWORD tag)
{
    return m_filter ? m_filter(data, length, tag) : true;
}

bool CDistReceiver::AddNew(const BYTE* data, int length, DWORD tag)
{
    if (length < 0 || length > kItemBytes || (length > 0 && data == nullptr)) return false;
    // Must come before m_lock is taken: TakeFront needs that lock to make room, so waiting with it
    // held would never end.
    m_spaceAvailable.Wait(INFINITE);
    std::lock_guard lock(m_lock);
    Item item;
    item.data.assign(data, data + length);
    item.tag = tag;
    m_queue.push_back(std::move(item));
    ++m_count;
    // With a capacity of 3 the third item closes the queue, and TakeFront opens it again at 2. A
    // capacity of 0 means no limit.
    if (m_capacity > 0 && m_count >= m_capacity) m_spaceAvailable.Reset();
    m_dataAvailable.Set();
    return true;
}

bool CDistReceiver::TakeFront(Item& item, DWORD timeout)
{
    const HANDLE waits[2] = {m_dataAvailable.Handle(), m_cancel.Handle()};
    // When both events are set the lower index wins, so queued data is still handed out before a
    // cancel takes effect.
    if (WaitForMultipleObjects(2, waits, timeout) != WAIT_OBJECT_0) return false;
    std::lock_guard lock(m_lock);
    // Another consumer may have taken the item between the wait and the lock.
    if (m_queue.empty()) return false;
    item = std::move(m_queue.front());
    m_queue.pop_front();
    --m_count;
    if (m_capacity > 0 && m_count < m_capacity) m_spaceAvailable.Set();
    if (m_queue.empty()) m_dataAvailable.Reset();
    return true;
}

int CDistReceiver::Receive(BYTE* out, int max, DWORD& tag, DWORD timeout)
{
    Item item;
    if (!TakeFront(item, timeout)) return 0;
    tag = item.tag;
    // The item has already left the queue, so bytes beyond max are lost.
    const int n = std::clamp(static_cast<int>(item.data.size()), 0, std::max(max, 0));
    if (n > 0 && out) std::memcpy(out, item.data.data(), static_cast<size_t>(n));
    return out ? n : 0;
}

int CDistReceiver::Receive(CSSPacket& out, DWORD& tag, DWORD timeout)
{
    Item item;
    if (!TakeFront(item, timeout)) return 0;
    tag = item.tag;
    const int n = static_cast<int>(item.data.size());
    out.Assign(item.data.data(), n);
    out.Rewind();
    return n;
}

int CDistReceiver::GetReceivedAmount()
{
    std::lock_guard lock(m_lock);
    return m_count;
}

void CDistReceiver::CancelReceive() { m_cancel.Set(); }
