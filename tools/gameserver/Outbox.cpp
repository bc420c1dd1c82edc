#include "gameserver/Outbox.h"

#include <system_error>

#include "platform/Socket.h"
#include "platform/Thread.h"
#include "radedoziraze/KWSocket.h"

namespace gameserver {

Outbox::Outbox(SOCKET s) : m_socket(s)
{
    if (!platform::TryStartThread(m_writer, [this] { Run(); }))
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "no thread for a connection's writer");
}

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
    const bool wasEmpty = m_frames.empty();
    size_t sentNow = 0;
    if (wasEmpty && !m_writing) {
        // Nothing ahead of it: as much as the socket takes without waiting goes at once
        // from here, which spares the writer a wake-up and a send of its own for each
        // frame of a crowd's chat. Only what is left waits for the writer.
        const int r = platform::SockSendNow(m_socket, p, static_cast<int>(n));
        if (r < 0) {
            m_dropped = true;
            DropLocked();
            m_cv.notify_all();
            return false;
        }
        sentNow = static_cast<size_t>(r);
        if (sentNow == n) return true;
        p += sentNow;
        n -= sentNow;
    }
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
    // The writer waits only for an empty outbox; otherwise it takes this frame with
    // the ones before it.
    if (wasEmpty) m_cv.notify_all();
    return true;
}

void Outbox::CloseAfterSending()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_closeWhenSent = true;
    // A send the writer is in the middle of finishes first.
    if (m_frames.empty() && !m_writing) platform::SockShutdown(m_socket);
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
    std::vector<BYTE> batch;
    for (;;) {
        m_cv.wait(lock, [&] { return m_stop || m_dropped || !m_frames.empty(); });
        if (m_stop || m_dropped) return;
        // What gathered while the writer waited its turn goes in one send: a crowd's
        // chat would otherwise cost every frame a wake-up and a system call of its own.
        batch.clear();
        while (!m_frames.empty() && batch.size() < kBatchBytes) {
            const std::vector<BYTE>& frame = m_frames.front();
            batch.insert(batch.end(), frame.begin(), frame.end());
            m_frames.pop_front();
        }
        m_writing = true;
        lock.unlock();
        const bool sent = KWSendSp(m_socket, batch.data(), static_cast<int>(batch.size()), nullptr);
        lock.lock();
        m_writing = false;
        m_bytes -= std::min(m_bytes, batch.size());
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
