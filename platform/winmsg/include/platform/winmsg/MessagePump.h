// The game window's message queue. Messages the program posts (from any thread) and
// the window's SDL events come out in order as window messages; input messages carry
// the translated input event for the widget toolkit.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/LocalDoor.h"
#include "platform/Types.h"
#include "platform/input/InputEvent.h"

namespace platform::winmsg {

// Message numbers the pump produces.
enum : UINT {
    kWmSize = 0x0005,
    kWmActivate = 0x0006,
    kWmPaint = 0x000F,
    kWmClose = 0x0010,
    kWmActivateApp = 0x001C,
    kWmWindowPosChanged = 0x0047,
    kWmCopyData = 0x004A,
    kWmKeyDown = 0x0100,
    kWmKeyUp = 0x0101,
    kWmMouseMove = 0x0200,
    kWmLButtonDown = 0x0201,
    kWmLButtonUp = 0x0202,
    kWmRButtonDown = 0x0204,
    kWmRButtonUp = 0x0205,
    kWmMButtonDown = 0x0207,
    kWmMButtonUp = 0x0208,
    kWmImeComposition = 0x010F,
};

struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool hasInput = false;
    input::InputEvent input;
};

class MessagePump {
public:
    // windowId: the SDL id of the game window (0 takes every window's events).
    explicit MessagePump(std::uint32_t windowId = 0, const std::string& codePage = "CP1252");
    ~MessagePump();
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    // Thread-safe. Wakes a thread blocked in Wait.
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The next message, without blocking.
    bool Peek(Message& out);
    // The next message, blocking up to timeoutMs (INFINITE_WAIT: no limit).
    bool Wait(Message& out, DWORD timeoutMs);
    // Blocks until a message may be there (a window event or a posted message) or the
    // loop is woken (platform/LoopWake.h), at most timeoutMs; takes no message, so the
    // next Peek hands out what came. A pump without a window has only posted messages
    // and wakes to wait for, and waits without looking at SDL's queue.
    bool WaitForInput(DWORD timeoutMs);

    // Datagrams of the door come out as kWmCopyData: wParam the sender's process id,
    // lParam a COPYDATASTRUCT that stays valid until the next Peek or Wait. Null
    // detaches the door; the pump does not own it.
    void SetCopyDataDoor(CopyDataDoor* door);

    // The keyboard state of a virtual key: 0x8000 while it is held.
    static SHORT AsyncKeyState(int virtualKey);

private:
    bool Translate(const void* sdlEvent, Message& out);
    bool TakeCopyData(Message& out);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::winmsg
