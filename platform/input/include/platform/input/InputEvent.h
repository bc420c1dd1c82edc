// Plain input events: what the widget toolkit and the client read of the keyboard
// and the pointer, with no SDL type in sight. Key symbols use the X11 keysym values
// and the state word the X11 modifier and button bits, the values the toolkit's key
// tables and accelerators are written in.
#pragma once

#include <cstdint>
#include <string>

namespace platform::input {

enum class EventType : std::uint8_t {
    None,
    KeyPress,
    KeyRelease,
    Text,        // committed typed text, in the code page (bytes)
    Composition, // input-method text being composed, in the code page; empty ends it
    ButtonPress,
    ButtonRelease,
    Motion,
    Enter, // the pointer entered the game window
    Leave, // the pointer left the game window
    Wheel,
    FocusIn,
    FocusOut,
    Quit,
};

// Modifier and button bits of the state word.
inline constexpr std::uint32_t SHIFTMASK = 0x001;
inline constexpr std::uint32_t CAPSLOCKMASK = 0x002;
inline constexpr std::uint32_t CONTROLMASK = 0x004;
inline constexpr std::uint32_t ALTMASK = 0x008;
inline constexpr std::uint32_t NUMLOCKMASK = 0x010;
inline constexpr std::uint32_t METAMASK = 0x040;
inline constexpr std::uint32_t LEFTBUTTONMASK = 0x100;
inline constexpr std::uint32_t MIDDLEBUTTONMASK = 0x200;
inline constexpr std::uint32_t RIGHTBUTTONMASK = 0x400;

// Button numbers.
inline constexpr int LEFTBUTTON = 1;
inline constexpr int MIDDLEBUTTON = 2;
inline constexpr int RIGHTBUTTON = 3;

// X11 key symbols the client and the toolkit name. Latin-1 printable keys are their
// character codes (0x20..0x7E), as in X11.
namespace key {
inline constexpr std::uint32_t VoidSymbol = 0;
inline constexpr std::uint32_t space = 0x20;
inline constexpr std::uint32_t BackSpace = 0xFF08;
inline constexpr std::uint32_t Tab = 0xFF09;
inline constexpr std::uint32_t Return = 0xFF0D;
inline constexpr std::uint32_t Pause = 0xFF13;
inline constexpr std::uint32_t Scroll_Lock = 0xFF14;
inline constexpr std::uint32_t Sys_Req = 0xFF15;
inline constexpr std::uint32_t Escape = 0xFF1B;
inline constexpr std::uint32_t Home = 0xFF50;
inline constexpr std::uint32_t Left = 0xFF51;
inline constexpr std::uint32_t Up = 0xFF52;
inline constexpr std::uint32_t Right = 0xFF53;
inline constexpr std::uint32_t Down = 0xFF54;
inline constexpr std::uint32_t Page_Up = 0xFF55;
inline constexpr std::uint32_t Page_Down = 0xFF56;
inline constexpr std::uint32_t End = 0xFF57;
inline constexpr std::uint32_t Print = 0xFF61;
inline constexpr std::uint32_t Insert = 0xFF63;
inline constexpr std::uint32_t Menu = 0xFF67;
inline constexpr std::uint32_t Num_Lock = 0xFF7F;
inline constexpr std::uint32_t KP_Space = 0xFF80;
inline constexpr std::uint32_t KP_Tab = 0xFF89;
inline constexpr std::uint32_t KP_Enter = 0xFF8D;
inline constexpr std::uint32_t KP_Home = 0xFF95;
inline constexpr std::uint32_t KP_Left = 0xFF96;
inline constexpr std::uint32_t KP_Up = 0xFF97;
inline constexpr std::uint32_t KP_Right = 0xFF98;
inline constexpr std::uint32_t KP_Down = 0xFF99;
inline constexpr std::uint32_t KP_Page_Up = 0xFF9A;
inline constexpr std::uint32_t KP_Page_Down = 0xFF9B;
inline constexpr std::uint32_t KP_End = 0xFF9C;
inline constexpr std::uint32_t KP_Begin = 0xFF9D;
inline constexpr std::uint32_t KP_Insert = 0xFF9E;
inline constexpr std::uint32_t KP_Delete = 0xFF9F;
inline constexpr std::uint32_t KP_Multiply = 0xFFAA;
inline constexpr std::uint32_t KP_Add = 0xFFAB;
inline constexpr std::uint32_t KP_Subtract = 0xFFAD;
inline constexpr std::uint32_t KP_Decimal = 0xFFAE;
inline constexpr std::uint32_t KP_Divide = 0xFFAF;
inline constexpr std::uint32_t KP_0 = 0xFFB0;
inline constexpr std::uint32_t KP_9 = 0xFFB9;
inline constexpr std::uint32_t F1 = 0xFFBE;
inline constexpr std::uint32_t F12 = 0xFFC9;
inline constexpr std::uint32_t Shift_L = 0xFFE1;
inline constexpr std::uint32_t Shift_R = 0xFFE2;
inline constexpr std::uint32_t Control_L = 0xFFE3;
inline constexpr std::uint32_t Control_R = 0xFFE4;
inline constexpr std::uint32_t Caps_Lock = 0xFFE5;
inline constexpr std::uint32_t Meta_L = 0xFFE7;
inline constexpr std::uint32_t Meta_R = 0xFFE8;
inline constexpr std::uint32_t Alt_L = 0xFFE9;
inline constexpr std::uint32_t Alt_R = 0xFFEA;
inline constexpr std::uint32_t Super_L = 0xFFEB;
inline constexpr std::uint32_t Super_R = 0xFFEC;
inline constexpr std::uint32_t Hyper_R = 0xFFEE;
inline constexpr std::uint32_t ISO_Left_Tab = 0xFE20;
inline constexpr std::uint32_t Delete = 0xFFFF;
} // namespace key

struct InputEvent {
    EventType type = EventType::None;
    std::uint32_t time = 0;    // milliseconds, from the event source
    int x = 0, y = 0;          // pointer position in the game window
    std::uint32_t state = 0;   // modifier and button bits after the event
    std::uint32_t keysym = 0;  // key events
    bool repeat = false;       // key events: auto-repeat
    int button = 0;            // button events: 1 left, 2 middle, 3 right
    int clickCount = 0;        // button press/release: 1 single, 2 double, 3 triple
    int wheel = 0;             // wheel events: steps, positive away from the user
    int compositionCursor = 0; // composition: cursor byte offset in text
    std::string text;          // Text and Composition: code-page bytes
};

} // namespace platform::input
