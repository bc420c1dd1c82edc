// Turns SDL2 events into InputEvents. It does not own the window: the game loop (or
// the video layer) polls SDL and hands each event over, or lets PollSdl do both.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform::input {

// The X11 key symbol of an SDL key code with the given modifier state; 0 when the
// key has no symbol we use.
std::uint32_t KeysymFromSdl(std::int32_t sdlKeycode, std::uint32_t state);

// Converts UTF-8 text to a code page ("CP949", "CP932", "CP1252", ...) through iconv.
// Characters the code page lacks are dropped. One converter per code page is kept.
class CodePageConverter {
public:
    explicit CodePageConverter(std::string codePage = "CP1252");
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    bool SetCodePage(const std::string& codePage);
    const std::string& CodePage() const { return m_codePage; }
    std::string FromUtf8(std::string_view utf8) const;

private:
    std::string m_codePage;
    void* m_cd = nullptr; // iconv_t
};

class InputTranslator {
public:
    explicit InputTranslator(std::string codePage = "CP1252");

    bool SetCodePage(const std::string& codePage) { return m_conv.SetCodePage(codePage); }
    void SetDoubleClickTime(std::uint32_t ms) { m_doubleClickMs = ms; }
    void SetDoubleClickDistance(int pixels) { m_doubleClickDist = pixels; }

    // Translates one SDL event; returns true and fills out when it is an input event.
    bool Translate(const SDL_Event& ev, InputEvent& out);

    // Queue interface: Push translates and queues; PollSdl drains SDL's queue through
    // Push (the caller must have initialised SDL's event system); Pop takes the oldest.
    void Push(const SDL_Event& ev);
    int PollSdl();
    bool Pop(InputEvent& out);
    std::size_t Pending() const { return m_queue.size(); }

    std::uint32_t ButtonState() const { return m_buttons; }

private:
    std::uint32_t ModState(std::uint32_t sdlMod) const;
    int ClickCount(int button, int x, int y, std::uint32_t time);

    CodePageConverter m_conv;
    std::deque<InputEvent> m_queue;
    std::uint32_t m_buttons = 0;
    std::uint32_t m_keyMods = 0; // SDL's modifiers as of the last key event
    std::uint32_t m_doubleClickMs = 500;
    int m_doubleClickDist = 4;
    int m_lastButton = 0;
    int m_lastX = 0, m_lastY = 0;
    std::uint32_t m_lastTime = 0;
    int m_clicks = 0;
    int m_x = 0, m_y = 0;
};

} // namespace platform::input
