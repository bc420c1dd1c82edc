/*
 * Turns SDL events into InputEvent values and queues them for the program. PollSdl drains SDL's
 * own queue, Push runs each event through Translate and keeps those it accepts, and Pop hands them
 * out oldest first. Translate remembers the pointer position, the held buttons, the last key's
 * modifiers and the last click, and fills later events from them, so events must go in in the
 * order they happened. Typed and composed text passes through CodePageConverter, which uses iconv
 * to turn SDL's UTF-8 into the chosen code page.
 */
#include "platform/input/InputTranslator.h"

#include <SDL.h>
#include <iconv.h>

#include <cerrno>
#include <cstdlib>

namespace platform::input {

namespace {

// US layout shifted characters of the unshifted printable keys.
char ShiftedAscii(char c)
{
    // The two strings pair up by position and must stay the same length: '2' is at index 2 of the
    // first, and index 2 of the second is '@'. Characters not listed come back unchanged.
    static constexpr std::string_view from = "`1234567890-=[]\\;',./";
    static constexpr std::string_view to = "~!@#$%^&*()_+{}|:\"<>?";
    auto p = from.find(c);
    return p == std::string_view::npos ? c : to[p];
}

struct KeyPair {
    std::int32_t sdl;
    std::uint32_t sym;
};

// Keys whose symbol does not depend on Num Lock, Shift or Caps Lock; that is why keypad Enter and
// the operators are here and not in kKeypad.
constexpr KeyPair kSpecialKeys[] = {
    {SDLK_BACKSPACE, key::BackSpace},
    {SDLK_TAB, key::Tab},
    {SDLK_RETURN, key::Return},
    {SDLK_PAUSE, key::Pause},
    {SDLK_SCROLLLOCK, key::Scroll_Lock},
    {SDLK_SYSREQ, key::Sys_Req},
    {SDLK_ESCAPE, key::Escape},
    {SDLK_HOME, key::Home},
    {SDLK_LEFT, key::Left},
    {SDLK_UP, key::Up},
    {SDLK_RIGHT, key::Right},
    {SDLK_DOWN, key::Down},
    {SDLK_PAGEUP, key::Page_Up},
    {SDLK_PAGEDOWN, key::Page_Down},
    {SDLK_END, key::End},
    {SDLK_PRINTSCREEN, key::Print},
    {SDLK_INSERT, key::Insert},
    {SDLK_MENU, key::Menu},
    {SDLK_APPLICATION, key::Menu},
    {SDLK_NUMLOCKCLEAR, key::Num_Lock},
    {SDLK_DELETE, key::Delete},
    {SDLK_KP_ENTER, key::KP_Enter},
    {SDLK_KP_MULTIPLY, key::KP_Multiply},
    {SDLK_KP_PLUS, key::KP_Add},
    {SDLK_KP_MINUS, key::KP_Subtract},
    {SDLK_KP_DIVIDE, key::KP_Divide},
    {SDLK_KP_SPACE, key::KP_Space},
    {SDLK_KP_TAB, key::KP_Tab},
    {SDLK_LSHIFT, key::Shift_L},
    {SDLK_RSHIFT, key::Shift_R},
    {SDLK_LCTRL, key::Control_L},
    {SDLK_RCTRL, key::Control_R},
    {SDLK_CAPSLOCK, key::Caps_Lock},
    {SDLK_LALT, key::Alt_L},
    {SDLK_RALT, key::Alt_R},
    {SDLK_LGUI, key::Super_L},
    {SDLK_RGUI, key::Super_R},
    {SDLK_MODE, key::Hyper_R},
};

// Keypad keys: the digit symbol with Num Lock on, the navigation symbol without.
struct KeypadKey {
    std::int32_t sdl;
    std::uint32_t withNum;
    std::uint32_t without;
};
constexpr KeypadKey kKeypad[] = {
    {SDLK_KP_0, key::KP_0 + 0, key::KP_Insert},
    {SDLK_KP_1, key::KP_0 + 1, key::KP_End},
    {SDLK_KP_2, key::KP_0 + 2, key::KP_Down},
    {SDLK_KP_3, key::KP_0 + 3, key::KP_Page_Down},
    {SDLK_KP_4, key::KP_0 + 4, key::KP_Left},
    {SDLK_KP_5, key::KP_0 + 5, key::KP_Begin},
    {SDLK_KP_6, key::KP_0 + 6, key::KP_Right},
    {SDLK_KP_7, key::KP_0 + 7, key::KP_Home},
    {SDLK_KP_8, key::KP_0 + 8, key::KP_Up},
    {SDLK_KP_9, key::KP_0 + 9, key::KP_Page_Up},
    {SDLK_KP_PERIOD, key::KP_Decimal, key::KP_Delete},
};

std::uint32_t ButtonMask(int button)
{
    switch (button) {
    case LEFTBUTTON: return LEFTBUTTONMASK;
    case MIDDLEBUTTON: return MIDDLEBUTTONMASK;
    case RIGHTBUTTON: return RIGHTBUTTONMASK;
    // An empty mask, so that setting or clearing it leaves the held buttons as they were.
    default: return 0;
    }
}

int ButtonFromSdl(std::uint8_t b)
{
    switch (b) {
    case SDL_BUTTON_LEFT: return LEFTBUTTON;
    case SDL_BUTTON_MIDDLE: return MIDDLEBUTTON;
    case SDL_BUTTON_RIGHT: return RIGHTBUTTON;
    // Zero stands for a button that is not handled; Translate drops such an event before it
    // touches the stored position or buttons.
    default: return 0;
    }
}

// Number of bytes of the first `chars` UTF-8 characters of s.
std::size_t Utf8Prefix(std::string_view s, int chars)
{
    // Takes one lead byte, then the continuation bytes (10xxxxxx) after it, for each character:
    // two characters of "aé" give 1 + 2 = 3 bytes. The result never passes the end of s, and is at
    // least 1 when s is not empty and chars is positive, even on a stray continuation byte.
    std::size_t i = 0;
    for (int n = 0; n < chars && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

} // namespace

// Looks in the two tables first, then in the F1 to F12 range, then takes printable ASCII with
// Shift and Caps Lock applied. Anything else, such as an accented letter's keycode, gives
// VoidSymbol; its character can still arrive as a Text event.
std::uint32_t KeysymFromSdl(std::int32_t sdlKeycode, std::uint32_t state)
{
    for (const auto& k : kSpecialKeys)
        if (k.sdl == sdlKeycode) return k.sym;
    for (const auto& k : kKeypad)
        if (k.sdl == sdlKeycode) return (state & NUMLOCKMASK) ? k.withNum : k.without;
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return key::F1 + static_cast<std::uint32_t>(sdlKeycode - SDLK_F1);
    if (sdlKeycode >= 0x20 && sdlKeycode <= 0x7E) {
        char c = static_cast<char>(sdlKeycode);
        const bool shift = (state & SHIFTMASK) != 0;
        if (c >= 'a' && c <= 'z') {
            // Shift and Caps Lock cancel each other for letters: either one alone turns 'a' into
            // 'A', both together leave 'a'. Caps Lock has no effect on digits and punctuation.
            if (shift != ((state & CAPSLOCKMASK) != 0)) c = static_cast<char>(c - 'a' + 'A');
        } else if (shift) {
            c = ShiftedAscii(c);
        }
        return static_cast<unsigned char>(c);
    }
    return key::VoidSymbol;
}

CodePageConverter::CodePageConverter(std::string codePage) { SetCodePage(codePage); }

CodePageConverter::~CodePageConverter()
{
    if (m_cd) iconv_close(static_cast<iconv_t>(m_cd));
}

bool CodePageConverter::SetCodePage(const std::string& codePage)
{
    // The new converter is opened before the old one is closed, so an unknown code page leaves the
    // previous one in use.
    iconv_t cd = iconv_open(codePage.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    if (m_cd) iconv_close(static_cast<iconv_t>(m_cd));
    m_cd = cd;
    m_codePage = codePage;
    return true;
}

std::string CodePageConverter::FromUtf8(std::string_view utf8) const
{
    std::string out;
    if (!m_cd || utf8.empty()) return out;
    iconv_t cd = static_cast<iconv_t>(m_cd);
    // The descriptor is kept between calls and may hold a shift state from the last text; this
    // puts it back to the start. Because the call changes the descriptor, one converter must not
    // be used by two threads at once, although the method is const.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string in(utf8);
    char* inp = in.data();
    size_t inLeft = in.size();
    char buf[256];
    while (inLeft > 0) {
        char* outp = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        // Kept before the result is looked at: iconv may have converted some characters before it
        // stopped.
        out.append(buf, static_cast<size_t>(outp - buf));
        if (r == static_cast<size_t>(-1)) {
            // Only the output buffer is full; inp and inLeft have already moved on, so the next
            // round continues with an empty buffer.
            if (errno == E2BIG) continue;
            // A character the code page lacks, or broken UTF-8: skip one whole
            // character and go on.
            std::size_t skip = Utf8Prefix(std::string_view(inp, inLeft), 1);
            if (skip == 0) break;
            inp += skip;
            inLeft -= skip;
        }
    }
    // Stateful encodings may need a closing sequence that returns to the initial shift state; a
    // call without input writes it.
    char* outp = buf;
    size_t outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    out.append(buf, static_cast<size_t>(outp - buf));
    return out;
}

InputTranslator::InputTranslator(std::string codePage) : m_conv(std::move(codePage)) {}

std::uint32_t InputTranslator::ModState(std::uint32_t mod) const
{
    // Starts from the held buttons, so each state carries buttons and modifiers together. The KMOD
    // masks cover the left and the right key alike.
    std::uint32_t s = m_buttons;
    if (mod & KMOD_SHIFT) s |= SHIFTMASK;
    if (mod & KMOD_CAPS) s |= CAPSLOCKMASK;
    if (mod & KMOD_CTRL) s |= CONTROLMASK;
    if (mod & KMOD_ALT) s |= ALTMASK;
    if (mod & KMOD_NUM) s |= NUMLOCKMASK;
    if (mod & KMOD_GUI) s |= METAMASK;
    return s;
}

int InputTranslator::ClickCount(int button, int x, int y, std::uint32_t time)
{
    const bool near = std::abs(x - m_lastX) <= m_doubleClickDist && std::abs(y - m_lastY) <= m_doubleClickDist;
    // Counts 1, 2, 3 and then starts again at 1, so a fourth quick press is a single click. Time
    // and distance are measured from the previous press, not from the first of the series.
    if (button == m_lastButton && near && time - m_lastTime <= m_doubleClickMs && m_clicks < 3) ++m_clicks;
    else m_clicks = 1;
    m_lastButton = button;
    m_lastX = x;
    m_lastY = y;
    m_lastTime = time;
    return m_clicks;
}

bool InputTranslator::Translate(const SDL_Event& ev, InputEvent& out)
{
    // Starts from a blank event with the last known position, which serves events that bring none,
    // such as keys and the wheel. When the result is false, out may be partly filled and is to be
    // ignored.
    out = InputEvent{};
    out.time = ev.common.timestamp;
    out.x = m_x;
    out.y = m_y;
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        out.type = ev.type == SDL_KEYDOWN ? EventType::KeyPress : EventType::KeyRelease;
        out.state = ModState(ev.key.keysym.mod);
        m_keyMods = ev.key.keysym.mod;
        out.keysym = KeysymFromSdl(ev.key.keysym.sym, out.state);
        out.repeat = ev.key.repeat != 0;
        return true;
    }
    case SDL_TEXTINPUT:
        out.type = EventType::Text;
        // The modifiers of the key that typed it: SDL's present state has already taken
        // the releases that came in the same batch (Ctrl+1 would type a plain "1").
        out.state = ModState(m_keyMods);
        out.text = m_conv.FromUtf8(ev.text.text);
        // Text of which nothing exists in the code page is dropped; a composition, below, is
        // passed on even when empty.
        return !out.text.empty();
    case SDL_TEXTEDITING: {
        out.type = EventType::Composition;
        std::string_view utf8(ev.edit.text);
        out.text = m_conv.FromUtf8(utf8);
        // SDL counts the start in characters, but the cursor is a byte offset into out.text.
        // Converting just the text before it gives that offset: with "éa" and start 1, two UTF-8
        // bytes become one byte in a single-byte page, so the cursor is 1.
        out.compositionCursor =
            static_cast<int>(m_conv.FromUtf8(utf8.substr(0, Utf8Prefix(utf8, ev.edit.start))).size());
        return true;
    }
    case SDL_MOUSEMOTION:
        m_x = ev.motion.x;
        m_y = ev.motion.y;
        out.type = EventType::Motion;
        out.x = m_x;
        out.y = m_y;
        out.state = ModState(SDL_GetModState());
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int b = ButtonFromSdl(ev.button.button);
        if (b == 0) return false;
        m_x = ev.button.x;
        m_y = ev.button.y;
        out.x = m_x;
        out.y = m_y;
        out.button = b;
        if (ev.type == SDL_MOUSEBUTTONDOWN) {
            out.type = EventType::ButtonPress;
            out.clickCount = ClickCount(b, m_x, m_y, out.time);
            m_buttons |= ButtonMask(b);
        } else {
            out.type = EventType::ButtonRelease;
            // A release repeats the count of its press; if another button was pressed since, it
            // counts as 1.
            out.clickCount = (b == m_lastButton) ? m_clicks : 1;
            m_buttons &= ~ButtonMask(b);
        }
        // Read after m_buttons has changed: a press includes its own button in the state, a
        // release no longer does.
        out.state = ModState(SDL_GetModState());
        return true;
    }
    case SDL_MOUSEWHEEL:
        out.type = EventType::Wheel;
        // A flipped wheel reports the opposite sign, so it is turned back. Purely horizontal
        // scrolling has y = 0 and is dropped.
        out.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        out.state = ModState(SDL_GetModState());
        return out.wheel != 0;
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_ENTER: out.type = EventType::Enter; return true;
        case SDL_WINDOWEVENT_LEAVE: out.type = EventType::Leave; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusIn; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releasing the buttons keeps a grab from outliving the focus.
            m_buttons = 0;
            out.type = EventType::FocusOut;
            return true;
        default: return false;
        }
    case SDL_QUIT: out.type = EventType::Quit; return true;
    default: return false;
    }
}

void InputTranslator::Push(const SDL_Event& ev)
{
    InputEvent e;
    if (Translate(ev, e)) m_queue.push_back(std::move(e));
}

// The result counts the events taken from SDL, including those Translate refused, so it can be
// above zero while the queue is still empty.
int InputTranslator::PollSdl()
{
    int n = 0;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        Push(ev);
        ++n;
    }
    return n;
}

bool InputTranslator::Pop(InputEvent& out)
{
    if (m_queue.empty()) return false;
    out = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

} // namespace platform::input
