/*
 * Buffers MIDI notices under one mutex until a consumer takes them all at once in posting order,
 * and runs a wakeup callback after each post.
 */
#include "sound/MidiNoticeQueue.h"

namespace ysnd {

void CMidiNoticeQueue::PostMidiNotice(const MidiNotice& notice)
{
    std::function<void()> wakeup;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back(notice);
        wakeup = m_wakeup;
    }
    // Called on a copy after the lock is released, so the callback may itself call TakeAll without
    // deadlocking.
    if (wakeup) wakeup();
}

std::vector<MidiNotice> CMidiNoticeQueue::TakeAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<MidiNotice> out(m_notices.begin(), m_notices.end());
    m_notices.clear();
    return out;
}

bool CMidiNoticeQueue::Empty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_notices.empty();
}

void CMidiNoticeQueue::SetWakeup(std::function<void()> wakeup)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wakeup = std::move(wakeup);
}

} // namespace ysnd
