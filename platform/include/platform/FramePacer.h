// Paces presented frames to a rate: frames shown faster than a screen refreshes are
// never seen, and drawing them only burns the processor. Time comes from the
// platform clock, so tests drive it with a fake one.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace platform {

class FramePacer {
public:
    explicit FramePacer(unsigned framesPerSecond = 60) { SetRate(framesPerSecond); }

    // 0: no limit.
    void SetRate(unsigned framesPerSecond);
    unsigned Rate() const { return m_rate; }

    // Called after each frame is shown: waits until the next frame is due. Frames are
    // due at even steps from the first, so the rate holds on average with a
    // millisecond clock; a frame later than one whole step starts the steps afresh
    // instead of letting the following frames rush to catch up.
    void FrameShown();

private:
    unsigned m_rate = 0;
    std::uint64_t m_periodUs = 0;
    bool m_started = false;
    DWORD m_baseMs = 0;        // the clock reading the next due time counts from
    std::uint64_t m_dueUs = 0; // the next frame's due time, after m_baseMs
};

// The rate a program's frames are paced to. setting (the RHM_FRAME_RATE value, may be
// null) wins when it is a whole number: frames a second, 0 for no limit. Otherwise
// a display that waits for its vertical blank paces the frames itself and the rate
// is only a ceiling at twice its refresh (against a driver that claims to wait but
// does not); without one, and headless, 60.
unsigned PresentationRate(const char* setting, bool waitsForVerticalBlank, int refreshHz);
inline constexpr unsigned kDefaultFrameRate = 60;

} // namespace platform
