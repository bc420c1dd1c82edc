// The dialog's SDL window. While a dialog runs modally it drains SDL's queue; input
// of other windows is dropped, as a modal loop keeps input from the windows it blocks.
#include <SDL.h>

#include "platform/input/InputTranslator.h"
#include "platform/video/DialogSurface.h"

namespace platform::video {

namespace {

std::uint32_t EventWindowId(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_WINDOWEVENT: return e.window.windowID;
    default: return 0;
    }
}

class SdlDialogSurface final : public DialogSurface {
public:
    SdlDialogSurface(std::unique_ptr<Window> window, int width, int height, const std::string& codePage)
        : m_window(std::move(window)), m_width(width), m_height(height), m_input(codePage)
    {
        SDL_SetWindowBordered(m_window->GetSDLWindow(), SDL_FALSE);
        // With no window manager a new window does not get the keyboard by itself.
        SDL_RaiseWindow(m_window->GetSDLWindow());
        SDL_SetWindowInputFocus(m_window->GetSDLWindow());
        SDL_StartTextInput();
    }

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void Present(const std::uint16_t* pixels, int pitch) override
    {
        m_window->Present(pixels, m_width, m_height, pitch);
    }

    bool Poll(input::InputEvent& ev) override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (Take(e, ev)) return true;
        }
        return false;
    }

    void Wait(std::uint32_t ms) override
    {
        // Without an event to fill, SDL leaves the event in the queue for Poll.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    }

    void BeginMove() override
    {
        // Screen positions are worked out from the events themselves (window position
        // plus the pointer in the window), so a drag that is already over when its
        // events are handled still moves the window by the whole way.
        SDL_GetWindowPosition(m_window->GetSDLWindow(), &m_windowX, &m_windowY);
        m_movePointerX = m_windowX + m_pressX;
        m_movePointerY = m_windowY + m_pressY;
        m_moveWindowX = m_windowX;
        m_moveWindowY = m_windowY;
        m_moving = true;
    }

private:
    bool Take(const SDL_Event& e, input::InputEvent& ev)
    {
        // The dialog has no close box of its own: a close of the window it stands over
        // (or of the whole program) is the user's close of the dialog.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            ev = input::InputEvent{};
            ev.type = input::EventType::Quit;
            return true;
        }
        const std::uint32_t id = EventWindowId(e);
        if (id != 0 && id != m_window->GetWindowId()) return false;
        if (m_moving && Move(e)) {
            input::InputEvent seen; // the translator keeps its button state all the same
            m_input.Translate(e, seen);
            return false;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            m_pressX = e.button.x;
            m_pressY = e.button.y;
        }
        if (!m_input.Translate(e, ev)) return false;
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            int fx = ev.x, fy = ev.y;
            m_window->WindowToFrame(ev.x, ev.y, &fx, &fy);
            ev.x = fx;
            ev.y = fy;
        }
        return true;
    }

    // While moving, the pointer drags the window; true when the event was the move's.
    bool Move(const SDL_Event& e)
    {
        if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK)) {
            const int gx = m_windowX + e.motion.x, gy = m_windowY + e.motion.y;
            m_windowX = m_moveWindowX + gx - m_movePointerX;
            m_windowY = m_moveWindowY + gy - m_movePointerY;
            SDL_SetWindowPosition(m_window->GetSDLWindow(), m_windowX, m_windowY);
            return true;
        }
        if (e.type == SDL_MOUSEMOTION || (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)) {
            m_moving = false;
            return e.type == SDL_MOUSEBUTTONUP;
        }
        return false;
    }

    std::unique_ptr<Window> m_window;
    int m_width = 0;
    int m_height = 0;
    input::InputTranslator m_input;
    bool m_moving = false;
    int m_moveWindowX = 0, m_moveWindowY = 0;
    int m_movePointerX = 0, m_movePointerY = 0;
    int m_windowX = 0, m_windowY = 0;
    int m_pressX = 0, m_pressY = 0;
};

} // namespace

bool DesktopSize(int* width, int* height)
{
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    if (width != nullptr) *width = mode.w;
    if (height != nullptr) *height = mode.h;
    return true;
}

std::uint32_t KeyboardFocusWindow()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
    SDL_Window* focused = SDL_GetKeyboardFocus();
    return focused != nullptr ? SDL_GetWindowID(focused) : 0;
}

void GiveKeyboardFocus(std::uint32_t windowId)
{
    if (windowId == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) return;
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

std::unique_ptr<DialogSurface> CreateDialogWindow(const std::string& title, int width, int height,
                                                  const std::string& codePage, std::string* error)
{
    std::unique_ptr<Window> window = Window::Create(title, width, height, error);
    if (!window) return nullptr;
    return std::make_unique<SdlDialogSurface>(std::move(window), width, height, codePage);
}

} // namespace platform::video
