// A connection's outgoing bytes. Whoever sends to the connection (its own session,
// another session relaying a chat line) hands over a whole frame and goes on at once:
// what the socket takes without waiting goes at once when nothing is ahead of it, the
// rest is queued, and the outbox's own writer thread sends the queue in order. A
// client that stops reading only fills its own outbox: once that has held more than
// kBoundBytes for kStallMs (or four times as much at any moment), the connection is
// shut down and what it holds is dropped, so no other session ever waits for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Socket.h"
#include "platform/Types.h"

namespace gameserver {

class Outbox {
public:
    static constexpr size_t kBoundBytes = 1u << 20;
    static constexpr DWORD kStallMs = 3000;
    // The most one send of the writer takes from the queue (past it only a whole frame).
    static constexpr size_t kBatchBytes = 64u << 10;

    // Throws std::system_error when no thread can be started for the writer.
    explicit Outbox(SOCKET s);
    // Shuts the connection down and waits for the writer.
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // False once the connection is being dropped or stopped.
    bool Queue(const void* bytes, size_t n);
    // Shuts the connection down once everything queued so far is sent.
    void CloseAfterSending();
    // Ends the writer; what is still queued is dropped.
    void Stop();
    // Whether the outbox dropped its connection for not reading.
    bool Dropped() const;

private:
    void Run();
    void DropLocked();

    SOCKET m_socket;
    mutable std::mutex m_lock;
    std::condition_variable m_cv;
    std::deque<std::vector<BYTE>> m_frames;
    size_t m_bytes = 0;
    bool m_stop = false;
    bool m_closeWhenSent = false;
    bool m_dropped = false;
    bool m_full = false;
    bool m_writing = false; // the writer sends outside the lock: nothing may overtake it
    std::chrono::steady_clock::time_point m_fullSince{};
    std::thread m_writer;
};

} // namespace gameserver
