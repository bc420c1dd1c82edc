// Real SDL events through the game window's message queue into the harness's
// toolkit, as the game loop hands them over: pointer moves, clicks, keys and typed
// text. Link platform_winmsg and SDL2.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "DialogHarness.h"
#include "platform/winmsg/MessagePump.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXWindow.h"

// Pushes synthetic SDL events onto SDL's queue and lets Deliver carry them through the message
// pump into the harness's application, so a test drives the toolkit as a user would. Click is
// built from Move and Button, and the button state kept between calls turns a Move after a press
// into a drag. The harness is held by reference and must outlive this object. Check Ok before
// relying on the input.
class SdlInput {
public:
    explicit SdlInput(dialogtest::DialogHarness& h) : m_h(h)
    {
        // SDL reads this hint when its video subsystem starts, so it has to be set before that.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        m_ok = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        // Events left over from an earlier test would otherwise arrive with the first Deliver.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        m_pump = std::make_unique<platform::winmsg::MessagePump>();
    }
    ~SdlInput()
    {
        // Members are destroyed only after this body, so without the explicit reset the pump would
        // outlive the event subsystem.
        m_pump.reset();
        if (m_ok) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool Ok() const { return m_ok; }
    void Move(int x, int y)
    {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = x;
        ev.motion.y = y;
        ev.motion.state = m_down ? SDL_BUTTON_LMASK : 0;
        SDL_PushEvent(&ev);
        Deliver();
    }
    void Button(int x, int y, bool down)
    {
        SDL_Event ev{};
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = x;
        ev.button.y = y;
        m_down = down;
        SDL_PushEvent(&ev);
        Deliver();
    }
    void Click(FXWindow* w)
    {
        const int x = w->getRootX() + w->getWidth() / 2, y = w->getRootY() + w->getHeight() / 2;
        // The pointer is brought over the window first, so the press arrives where the toolkit
        // already has the pointer.
        Move(x, y);
        Button(x, y, true);
        Button(x, y, false);
    }
    void Key(SDL_Keycode key, Uint16 mods = 0)
    {
        // Press and release are both queued before the single Deliver, so one drain handles them
        // in order.
        for (Uint32 type : {Uint32{SDL_KEYDOWN}, Uint32{SDL_KEYUP}}) {
            SDL_Event ev{};
            ev.type = type;
            ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.sym = key;
            ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            ev.key.keysym.mod = mods;
            SDL_PushEvent(&ev);
        }
        Deliver();
    }
    // Text as the keyboard's text input gives it, one character an event (UTF-8).
    void Text(const std::string& text)
    {
        for (char c : text) {
            SDL_Event ev{};
            ev.type = SDL_TEXTINPUT;
            // The zeroed event already supplies the terminator after this one byte.
            ev.text.text[0] = c;
            SDL_PushEvent(&ev);
            Deliver();
        }
    }

private:
    void Deliver()
    {
        platform::winmsg::Message m;
        // Messages without input are taken off the queue and dropped.
        while (m_pump->Peek(m))
            if (m.hasInput) m_h.App().EventProc(m.input);
        m_h.Pump();
    }
    dialogtest::DialogHarness& m_h;
    std::unique_ptr<platform::winmsg::MessagePump> m_pump;
    bool m_ok = false;
    bool m_down = false;
};
