// Sequencer notices on their way to the main thread. The sequencer posts from its
// render thread; the application's message pump drains the queue on the thread
// that owns the sound device. A wake-up hook lets the pump learn that a notice is
// waiting (the shell turns it into an event of its own loop).
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "sound/MusicBackend.h"

namespace ysnd {

class CMidiNoticeQueue final : public IMidiNoticeSink {
public:
    void PostMidiNotice(const MidiNotice& notice) override;
    // Takes every waiting notice, oldest first.
    std::vector<MidiNotice> TakeAll();
    bool Empty() const;
    // Called after each post, on the posting thread, possibly with the sequencer's
    // lock held: it may only signal the main thread (push an event), never call
    // the device. Empty for none.
    void SetWakeup(std::function<void()> wakeup);

private:
    mutable std::mutex m_mutex;
    std::deque<MidiNotice> m_notices;
    std::function<void()> m_wakeup;
};

} // namespace ysnd
