/*
 * Stands in for an on-screen dialog: frames go to a presenter, and the input calls here build
 * events, stamp them from one rising counter and pass them to Inject, while Poll hands out the
 * queue from the front.
 */
#include "platform/video/DialogSurface.h"

namespace platform::video {

using input::EventType;
using input::InputEvent;

void HeadlessDialogSurface::Present(const std::uint16_t* pixels, int pitch)
{
    m_presenter.Present(pixels, m_width, m_height, pitch);
}

bool HeadlessDialogSurface::Poll(InputEvent& ev)
{
    if (m_events.empty()) {
        // Quit is reported once: the flag is cleared here, so the next Poll of an empty queue
        // returns false.
        if (!closeWhenDrained) return false;
        closeWhenDrained = false;
        ev = InputEvent{};
        ev.type = EventType::Quit;
        return true;
    }
    ev = m_events.front();
    m_events.pop_front();
    return true;
}

void HeadlessDialogSurface::Motion(int x, int y)
{
    InputEvent ev;
    ev.type = EventType::Motion;
    ev.time = ++m_time;
    ev.x = x;
    ev.y = y;
    Inject(ev);
}

void HeadlessDialogSurface::Click(int x, int y)
{
    // A click takes three time steps: after time 5, the move gets 6, the press 7 and the release
    // 8.
    Motion(x, y);
    InputEvent ev;
    ev.type = EventType::ButtonPress;
    ev.time = ++m_time;
    ev.x = x;
    ev.y = y;
    ev.button = input::LEFTBUTTON;
    ev.clickCount = 1;
    ev.state = input::LEFTBUTTONMASK;
    Inject(ev);
    ev.type = EventType::ButtonRelease;
    ev.time = ++m_time;
    ev.state = 0;
    Inject(ev);
}

void HeadlessDialogSurface::Key(std::uint32_t keysym)
{
    InputEvent ev;
    ev.type = EventType::KeyPress;
    ev.time = ++m_time;
    ev.keysym = keysym;
    Inject(ev);
    ev.type = EventType::KeyRelease;
    ev.time = ++m_time;
    Inject(ev);
}

void HeadlessDialogSurface::Type(const std::string& text)
{
    InputEvent ev;
    ev.type = EventType::Text;
    ev.time = ++m_time;
    ev.text = text;
    Inject(ev);
}

} // namespace platform::video
