#include "platform/FramePacer.h"

#include <cstdlib>

#include "platform/Clock.h"

namespace platform {

void FramePacer::SetRate(unsigned framesPerSecond)
{
    m_rate = framesPerSecond;
    m_periodUs = framesPerSecond ? 1000000u / framesPerSecond : 0;
    m_started = false;
}

void FramePacer::FrameShown()
{
    if (m_periodUs == 0) return;
    IClock& clock = Clock();
    const DWORD now = clock.NowMs();
    if (!m_started) {
        m_started = true;
        m_baseMs = now;
        m_dueUs = m_periodUs;
        return;
    }
    const std::uint64_t elapsedUs = std::uint64_t{static_cast<DWORD>(now - m_baseMs)} * 1000u;
    if (elapsedUs >= m_dueUs + m_periodUs) {
        m_baseMs = now;
        m_dueUs = m_periodUs;
        return;
    }
    // Never early: the wait is rounded up to the clock's whole milliseconds.
    if (elapsedUs < m_dueUs) clock.SleepMs(static_cast<DWORD>((m_dueUs - elapsedUs + 999u) / 1000u));
    // Count from the due time's whole milliseconds, so the numbers stay small however
    // long the program runs.
    const DWORD wholeMs = static_cast<DWORD>(m_dueUs / 1000u);
    m_baseMs += wholeMs;
    m_dueUs = m_dueUs - std::uint64_t{wholeMs} * 1000u + m_periodUs;
}

unsigned PresentationRate(const char* setting, bool waitsForVerticalBlank, int refreshHz)
{
    if (setting && *setting) {
        char* end = nullptr;
        const unsigned long rate = std::strtoul(setting, &end, 10);
        if (*end == '\0' && *setting >= '0' && *setting <= '9' && rate <= 1000) return static_cast<unsigned>(rate);
    }
    if (waitsForVerticalBlank)
        return 2u * static_cast<unsigned>(refreshHz > 0 && refreshHz <= 500 ? refreshHz : kDefaultFrameRate);
    return kDefaultFrameRate;
}

} // namespace platform
