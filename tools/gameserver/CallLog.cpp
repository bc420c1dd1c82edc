// What arrived from the clients, kept for the tests that ask: the call counts, the last
// arguments of each call and the latest calls in order.
#include <chrono>

#include "gameserver/GameServer.h"

namespace gameserver {

void GameServer::NoteCall(DWORD id, const std::vector<BYTE>& args)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Only ids from 10000 to 19999 are kept, and once kNotedIds different ones are known, new ids
    // are left out while known ones go on counting. This bounds the maps whatever ids clients
    // send.
    if (id >= 10000 && id < 20000 && (m_callCounts.count(id) != 0 || m_callCounts.size() < kNotedIds)) {
        ++m_callCounts[id];
        m_lastArgs[id] = args;
        m_received.push_back({id, args});
        m_receivedBytes += args.size();
        // Drops the oldest calls until both limits hold, but a single call larger than the byte
        // limit stays. Counts and last arguments are not reduced.
        while (m_received.size() > kKeptCalls || (m_receivedBytes > kKeptCallBytes && m_received.size() > 1)) {
            m_receivedBytes -= m_received.front().args.size();
            m_received.pop_front();
        }
    }
    // Released before the observer runs, so that it can call the readers below, which take the
    // same lock.
    guard.unlock();
    m_callCv.notify_all();
    if (m_observer) m_observer(id);
}

std::vector<ReceivedCall> GameServer::ReceivedCalls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_received.begin(), m_received.end()};
}

int GameServer::CallCount(DWORD id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_callCounts.find(id);
    return it == m_callCounts.end() ? 0 : it->second;
}

std::vector<BYTE> GameServer::LastArgs(DWORD id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_lastArgs.find(id);
    return it == m_lastArgs.end() ? std::vector<BYTE>() : it->second;
}

// Counts are totals, so a number already reached returns at once; waiting for one more call means
// passing CallCount plus one.
bool GameServer::WaitForCall(DWORD id, int count, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_callCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        const auto it = m_callCounts.find(id);
        return it != m_callCounts.end() && it->second >= count;
    });
}

} // namespace gameserver
