#include "gameserver/Outbox.h"

#include "platform/Socket.h"
#include "radedoziraze/KWSocket.h"

namespace gameserver {

Outbox::Outbox(SOCKET s) : m_socket(s), m_writer([this] { Run(); }) {}

Outbox::~Outbox()
{
    Stop();
    if (m_writer.joinable()) m_writer.join();
}

void Outbox::DropLocked()
{
    m_frames.clear();
    m_bytes = 0;
    // Ends a send the writer is blocked in, and the session's read.
    platform::SockShutdown(m_socket);
}

bool Outbox::Queue(const void* bytes, size_t n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stop || m_dropped) return false;
    const auto* p = static_cast<const BYTE*>(bytes);
    m_frames.emplace_back(p, p + n);
    m_bytes += n;
    if (m_bytes > kBoundBytes) {
        const auto now = std::chrono::steady_clock::now();
        if (!m_full) {
            m_full = true;
            m_fullSince = now;
        } else if (now - m_fullSince > std::chrono::milliseconds(kStallMs) || m_bytes > 4 * kBoundBytes) {
            m_dropped = true;
            DropLocked();
            m_cv.notify_all();
            return false;
        }
    }
    m_cv.notify_all();
    return true;
}

void Outbox::CloseAfterSending()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_closeWhenSent = true;
    if (m_frames.empty()) platform::SockShutdown(m_socket);
    m_cv.notify_all();
}

void Outbox::Stop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stop) return;
    m_stop = true;
    DropLocked();
    m_cv.notify_all();
}

bool Outbox::Dropped() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dropped;
}

void Outbox::Run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_cv.wait(lock, [&] { return m_stop || m_dropped || !m_frames.empty(); });
        if (m_stop || m_dropped) return;
        std::vector<BYTE> frame = std::move(m_frames.front());
        m_frames.pop_front();
        lock.unlock();
        const bool sent = KWSendSp(m_socket, frame.data(), static_cast<int>(frame.size()), nullptr);
        lock.lock();
        m_bytes -= std::min(m_bytes, frame.size());
        if (m_bytes <= kBoundBytes) m_full = false;
        if (!sent) {
            m_dropped = true;
            DropLocked();
            return;
        }
        if (m_closeWhenSent && m_frames.empty()) platform::SockShutdown(m_socket);
    }
}

} // namespace gameserver
