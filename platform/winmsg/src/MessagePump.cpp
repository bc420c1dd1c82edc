#include "platform/winmsg/MessagePump.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <optional>
#include <set>

#include "platform/LoopWake.h"

#include "DisplayConnection.h"
#include "platform/input/InputTranslator.h"

namespace platform::winmsg {

namespace {
// Keys held by the key events the pumps handed out, by key code. SDL's own keyboard
// state follows only the devices (and needs the video's keymap), so keys an input
// script holds count through this.
std::set<SDL_Keycode> g_keysHeldByEvents;

void NoteKeyEvent(const SDL_Event& ev)
{
    // Keys let go while another window has the keyboard never send their release here.
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) g_keysHeldByEvents.clear();
    if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return;
    if (ev.type == SDL_KEYDOWN) g_keysHeldByEvents.insert(ev.key.keysym.sym);
    else g_keysHeldByEvents.erase(ev.key.keysym.sym);
}
} // namespace

struct MessagePump::Impl {
    std::uint32_t windowId = 0;
    input::InputTranslator translator;
    std::mutex lock;
    std::deque<Message> posted;
    std::uint32_t wakeEvent = 0;
    CopyDataDoor* door = nullptr;
    std::vector<BYTE> copyData; // the data of the last copy-data message handed out
    COPYDATASTRUCT copyRecord;
    // The event that ended a WaitForInput: the next Peek hands it out first.
    std::optional<SDL_Event> waited;
    // How the window's input is waited for, looked up at the first wait. On a window
    // system's connection the wait polls its descriptor and the one a wake writes to, so
    // that a wait costs the server nothing (SDL's own wait looks every millisecond).
    bool inputLookedUp = false;
    WindowInput input;
    int wakeFd = -1;

    ~Impl()
    {
        if (wakeFd >= 0) ::close(wakeFd);
    }
    void LookUpInput();

    explicit Impl(const std::string& codePage) : translator(codePage) {}
};

void MessagePump::Impl::LookUpInput()
{
    inputLookedUp = true;
    input = WindowInputSource(windowId);
    if (input.wait != InputWait::connection) return;
    wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) input.wait = InputWait::sdlWait;
}

MessagePump::MessagePump(std::uint32_t windowId, const std::string& codePage) : m_impl(std::make_unique<Impl>(codePage))
{
    m_impl->windowId = windowId;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
    m_impl->wakeEvent = SDL_RegisterEvents(1);
}

MessagePump::~MessagePump() = default;

void MessagePump::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        Message m;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        m_impl->posted.push_back(m);
    }
    if (m_impl->wakeEvent != static_cast<std::uint32_t>(-1)) {
        SDL_Event wake{};
        wake.type = m_impl->wakeEvent;
        SDL_PushEvent(&wake);
    }
    platform::WakeLoop();
}

void MessagePump::SetCopyDataDoor(CopyDataDoor* door) { m_impl->door = door; }

bool MessagePump::TakeCopyData(Message& out)
{
    DWORD code = 0;
    pid_t sender = 0;
    if (!m_impl->door || !m_impl->door->Receive(code, m_impl->copyData, sender)) return false;
    m_impl->copyRecord.dwData = code;
    m_impl->copyRecord.cbData = static_cast<DWORD>(m_impl->copyData.size());
    m_impl->copyRecord.lpData = m_impl->copyData.empty() ? nullptr : m_impl->copyData.data();
    out = Message{};
    out.message = kWmCopyData;
    out.wParam = static_cast<WPARAM>(sender);
    out.lParam = reinterpret_cast<LPARAM>(&m_impl->copyRecord);
    return true;
}

bool MessagePump::Peek(Message& out)
{
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        if (!m_impl->posted.empty()) {
            out = m_impl->posted.front();
            m_impl->posted.pop_front();
            return true;
        }
    }
    if (TakeCopyData(out)) return true;
    if (m_impl->waited) {
        const SDL_Event waited = *m_impl->waited;
        m_impl->waited.reset();
        if (Translate(&waited, out)) return true;
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (Translate(&ev, out)) return true;
        // A wake-up event may stand for a message posted meanwhile.
        std::lock_guard<std::mutex> guard(m_impl->lock);
        if (!m_impl->posted.empty()) {
            out = m_impl->posted.front();
            m_impl->posted.pop_front();
            return true;
        }
    }
    return false;
}

bool MessagePump::Wait(Message& out, DWORD timeoutMs)
{
    if (Peek(out)) return true;
    SDL_Event ev;
    if (!m_impl->door) {
        const int waited =
            timeoutMs == INFINITE_WAIT ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, static_cast<int>(timeoutMs));
        if (waited && Translate(&ev, out)) return true;
        return Peek(out);
    }
    // SDL cannot wait on the door's socket: wait for events in short slices and look
    // at the door between them.
    constexpr Uint32 kSliceMs = 20;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        Uint32 slice = kSliceMs;
        if (timeoutMs != INFINITE_WAIT) {
            const Uint32 elapsed = SDL_GetTicks() - start;
            if (elapsed >= timeoutMs) return false;
            if (timeoutMs - elapsed < slice) slice = timeoutMs - elapsed;
        }
        if (SDL_WaitEventTimeout(&ev, static_cast<int>(slice)) && Translate(&ev, out)) return true;
        if (Peek(out)) return true;
    }
}

bool MessagePump::WaitForInput(DWORD timeoutMs)
{
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        if (!m_impl->posted.empty() || m_impl->waited) return true;
    }
    if (!m_impl->inputLookedUp && m_impl->windowId != 0) m_impl->LookUpInput();
    const InputWait how = m_impl->windowId == 0 ? InputWait::processOnly : m_impl->input.wait;
    // SDL repeats a held key inside its own pump on some window systems: its wait,
    // which pumps every millisecond, keeps the repeats coming while a key is held.
    const bool repeating = m_impl->input.pumpRepeatsKeys && !g_keysHeldByEvents.empty();
    if (how == InputWait::processOnly) {
        // Nothing comes from outside: only this process's news can end the wait, and
        // SDL's own wait would look at its queue every millisecond.
        if (m_impl->windowId != 0) SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        return platform::WaitForLoopWake(timeoutMs);
    }
    if (how == InputWait::connection && !repeating) {
        // Everything the connection already brought goes into SDL's queue first; what
        // comes later makes the connection readable.
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        const int displayFd = m_impl->input.fd, wakeFd = m_impl->wakeFd;
        bool readable = false;
        const bool woken = platform::WaitForLoopWake(
            timeoutMs,
            [&](DWORD ms) {
                pollfd fds[2] = {{displayFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
                if (::poll(fds, 2, static_cast<int>(ms)) > 0) readable = (fds[0].revents & POLLIN) != 0;
                std::uint64_t count = 0;
                while (::read(wakeFd, &count, sizeof count) > 0) {}
            },
            [wakeFd] {
                const std::uint64_t one = 1;
                [[maybe_unused]] const ssize_t wrote = ::write(wakeFd, &one, sizeof one);
            });
        return woken || readable;
    }
    const std::uint32_t wakeEvent = m_impl->wakeEvent;
    bool gotEvent = false;
    const bool woken = platform::WaitForLoopWake(
        timeoutMs,
        [&](DWORD ms) {
            SDL_Event ev;
            if (SDL_WaitEventTimeout(&ev, static_cast<int>(ms))) {
                gotEvent = true;
                m_impl->waited = ev;
            }
        },
        [wakeEvent] {
            SDL_Event wake{};
            wake.type = wakeEvent;
            SDL_PushEvent(&wake);
        });
    return woken || gotEvent;
}

bool MessagePump::Translate(const void* raw, Message& out)
{
    const SDL_Event& ev = *static_cast<const SDL_Event*>(raw);
    out = Message{};
    NoteKeyEvent(ev);
    auto ours = [&](std::uint32_t id) { return m_impl->windowId == 0 || id == m_impl->windowId; };
    switch (ev.type) {
    case SDL_QUIT: out.message = kWmClose; return true;
    case SDL_WINDOWEVENT:
        if (!ours(ev.window.windowID)) return false;
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out.message = kWmClose; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.message = kWmActivateApp;
            out.wParam = 1;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.message = kWmActivateApp;
            out.wParam = 0;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.message = kWmActivate;
            out.wParam = WPARAM{1} << 16;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.message = kWmActivate;
            out.wParam = 1;
            return true;
        case SDL_WINDOWEVENT_EXPOSED: out.message = kWmPaint; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.message = kWmSize;
            out.lParam = static_cast<LPARAM>((ev.window.data1 & 0xFFFF) | ((ev.window.data2 & 0xFFFF) << 16));
            return true;
        case SDL_WINDOWEVENT_MOVED: out.message = kWmWindowPosChanged; return true;
        default: return false;
        }
    default: break;
    }
    if (!m_impl->translator.Translate(ev, out.input)) return false;
    out.hasInput = true;
    using input::EventType;
    switch (out.input.type) {
    case EventType::KeyPress: out.message = kWmKeyDown; break;
    case EventType::KeyRelease: out.message = kWmKeyUp; break;
    case EventType::Text:
    case EventType::Composition: out.message = kWmImeComposition; break;
    case EventType::Motion: out.message = kWmMouseMove; break;
    case EventType::ButtonPress:
        out.message = out.input.button == input::RIGHTBUTTON    ? kWmRButtonDown
                      : out.input.button == input::MIDDLEBUTTON ? kWmMButtonDown
                                                                : kWmLButtonDown;
        break;
    case EventType::ButtonRelease:
        out.message = out.input.button == input::RIGHTBUTTON    ? kWmRButtonUp
                      : out.input.button == input::MIDDLEBUTTON ? kWmMButtonUp
                                                                : kWmLButtonUp;
        break;
    default: return false; // wheel, enter/leave and the rest do not reach the game window
    }
    out.lParam = static_cast<LPARAM>((out.input.x & 0xFFFF) | ((out.input.y & 0xFFFF) << 16));
    return true;
}

SHORT MessagePump::AsyncKeyState(int virtualKey)
{
    // The key's place on the keyboard and its code; a modifier's other side counts too.
    SDL_Scancode code = SDL_SCANCODE_UNKNOWN, other = SDL_SCANCODE_UNKNOWN;
    SDL_Keycode sym = SDLK_UNKNOWN, otherSym = SDLK_UNKNOWN;
    switch (virtualKey) {
    case 0x25:
        code = SDL_SCANCODE_LEFT;
        sym = SDLK_LEFT;
        break;
    case 0x26:
        code = SDL_SCANCODE_UP;
        sym = SDLK_UP;
        break;
    case 0x27:
        code = SDL_SCANCODE_RIGHT;
        sym = SDLK_RIGHT;
        break;
    case 0x28:
        code = SDL_SCANCODE_DOWN;
        sym = SDLK_DOWN;
        break;
    case 0x10:
        code = SDL_SCANCODE_LSHIFT;
        other = SDL_SCANCODE_RSHIFT;
        sym = SDLK_LSHIFT;
        otherSym = SDLK_RSHIFT;
        break;
    case 0x11:
        code = SDL_SCANCODE_LCTRL;
        other = SDL_SCANCODE_RCTRL;
        sym = SDLK_LCTRL;
        otherSym = SDLK_RCTRL;
        break;
    case 0x12:
        code = SDL_SCANCODE_LALT;
        other = SDL_SCANCODE_RALT;
        sym = SDLK_LALT;
        otherSym = SDLK_RALT;
        break;
    case 0x14: return (SDL_GetModState() & KMOD_CAPS) ? static_cast<SHORT>(0x8000) : 0;
    default:
        if (virtualKey >= 'A' && virtualKey <= 'Z') {
            code = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtualKey - 'A'));
            sym = SDLK_a + (virtualKey - 'A');
        } else if (virtualKey >= '0' && virtualKey <= '9') {
            code = virtualKey == '0' ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtualKey - '1'));
            sym = SDLK_0 + (virtualKey - '0');
        }
        break;
    }
    if (code == SDL_SCANCODE_UNKNOWN) return 0;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    auto held = [&](SDL_Scancode c, SDL_Keycode k) {
        return (c != SDL_SCANCODE_UNKNOWN && c < count && keys[c]) ||
               (k != SDLK_UNKNOWN && g_keysHeldByEvents.count(k) != 0);
    };
    return held(code, sym) || held(other, otherSym) ? static_cast<SHORT>(0x8000) : 0;
}

} // namespace platform::winmsg
