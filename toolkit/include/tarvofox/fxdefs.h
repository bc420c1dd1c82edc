// Basic types, message types, selectors, key symbols and option words of the
// widget toolkit.
#pragma once

#include <cstdint>

#include "platform/input/InputEvent.h"

using FXuchar = std::uint8_t;
using FXushort = std::uint16_t;
using FXshort = std::int16_t;
using FXuint = std::uint32_t;
using FXint = std::int32_t;
using FXbool = bool;
using FXchar = char;
using FXColor = std::uint32_t;    // 0xAABBGGRR
using FXSelector = std::uint32_t; // (type << 16) | id
using FXHotKey = std::uint32_t;   // (modifier mask << 16) | key symbol
using FXID = void*;

constexpr FXSelector FXSEL(FXuint type, FXuint id) { return (type << 16) | (id & 0xFFFF); }
constexpr FXuint FXSELTYPE(FXSelector s) { return s >> 16; }
constexpr FXuint FXSELID(FXSelector s) { return s & 0xFFFF; }
constexpr FXColor FXRGB(FXuint r, FXuint g, FXuint b) { return 0xFF000000u | (b << 16) | (g << 8) | r; }
constexpr FXColor FXRGBA(FXuint r, FXuint g, FXuint b, FXuint a) { return (a << 24) | (b << 16) | (g << 8) | r; }
constexpr FXHotKey MKHOTKEY(FXuint mods, FXuint sym) { return (mods << 16) | (sym & 0xFFFF); }

// Message types. The numbers are fixed: the client's message maps are written in them.
enum : FXuint {
    SEL_NONE = 0,
    SEL_KEYPRESS = 1,
    SEL_KEYRELEASE = 2,
    SEL_LEFTBUTTONPRESS = 3,
    SEL_LEFTBUTTONRELEASE = 4,
    SEL_MIDDLEBUTTONPRESS = 5,
    SEL_MIDDLEBUTTONRELEASE = 6,
    SEL_RIGHTBUTTONPRESS = 7,
    SEL_RIGHTBUTTONRELEASE = 8,
    SEL_MOTION = 9,
    SEL_ENTER = 10,
    SEL_LEAVE = 11,
    SEL_FOCUSIN = 12,
    SEL_FOCUSOUT = 13, // also what a text field tells its target when it loses the focus
    SEL_UNGRABBED = 15,
    SEL_PAINT = 16,
    SEL_MOUSEWHEEL = 17,
    SEL_REPLACED_TEXT = 25,
    SEL_IME_START = 18,
    SEL_IME_COMPOSITION = 19,
    SEL_MAP = 20,
    SEL_UNMAP = 21,
    SEL_CONFIGURE = 22,
    SEL_QUERY_TIP = 23,
    SEL_QUERY_HELP = 24,
    SEL_CLOSE = 28,
    SEL_UPDATE = 34,
    SEL_COMMAND = 35,
    SEL_CLICKED = 36,
    SEL_DOUBLECLICKED = 37,
    SEL_TRIPLECLICKED = 38,
    SEL_CHANGED = 39,
    SEL_SELECTED = 40,
    SEL_DESELECTED = 41,
    SEL_INSERTED = 42,
    SEL_DELETED = 43,
    SEL_OPENED = 44,
    SEL_CLOSED = 45,
    SEL_EXPANDED = 46,
    SEL_COLLAPSED = 47,
    SEL_BEGINDRAG = 48,
    SEL_ENDDRAG = 49,
    SEL_DRAGGED = 50,
    SEL_LASSOED = 51,
    SEL_TIMEOUT = 52,
    SEL_VERIFY = 53,
    SEL_ACTIVATE = 54,
    SEL_DEACTIVATE = 55,
    SEL_MSGBOX_ANSWER = 56,
    SEL_FOCUS_SELF = 57,
    SEL_FOCUS_NEXT = 58,
    SEL_FOCUS_PREV = 59,
    SEL_DND_ENTER = 66,
    SEL_DND_LEAVE = 67,
    SEL_DND_DROP = 68,
    SEL_DND_MOTION = 69,
    SEL_DND_REQUEST = 70,
    SEL_BUTTON_HELD = 71,
    SEL_LAST
};

// Modifier and button bits of FXEvent::state.
using platform::input::ALTMASK;
using platform::input::CAPSLOCKMASK;
using platform::input::CONTROLMASK;
using platform::input::LEFTBUTTONMASK;
using platform::input::METAMASK;
using platform::input::MIDDLEBUTTONMASK;
using platform::input::NUMLOCKMASK;
using platform::input::RIGHTBUTTONMASK;
using platform::input::SHIFTMASK;

// Key symbols (X11 values).
namespace KEY = platform::input::key;

enum : FXuint { LEFTBUTTON = 1, MIDDLEBUTTON = 2, RIGHTBUTTON = 3 };

struct FXPoint {
    FXshort x = 0, y = 0;
};
struct FXPoint32 {
    FXint x = 0, y = 0;
};
struct FXRectangle {
    FXint x = 0, y = 0, w = 0, h = 0;
    bool contains(FXint px, FXint py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// What every input message carries (the data pointer of key, button and motion messages).
struct FXEvent {
    FXuint type = 0; // the message type
    FXuint time = 0;
    FXint win_x = 0, win_y = 0;   // in the receiving window
    FXint root_x = 0, root_y = 0; // in the game window
    FXuint state = 0;
    FXuint code = 0;       // key symbol or button number
    const char* text = ""; // typed text (code-page bytes) of key messages, never null
    FXint textLength = 0;
    FXint last_x = 0, last_y = 0;
    FXint click_x = 0, click_y = 0;
    FXint rootclick_x = 0, rootclick_y = 0;
    FXuint click_time = 0;
    FXuint click_button = 0;
    FXint click_count = 0;
    FXbool moved = false; // the pointer moved since the press
    FXRectangle rect;     // paint: the area
    FXbool synthetic = false;
    FXint crossing = 0; // enter/leave: 1 when caused by a grab
};

// Layout hints.
inline constexpr FXuint LAYOUT_NORMAL = 0;
inline constexpr FXuint LAYOUT_SIDE_TOP = 0;
inline constexpr FXuint LAYOUT_SIDE_BOTTOM = 0x1;
inline constexpr FXuint LAYOUT_SIDE_LEFT = 0x2;
inline constexpr FXuint LAYOUT_SIDE_RIGHT = 0x3;
inline constexpr FXuint LAYOUT_FILL_COLUMN = 0x1;
inline constexpr FXuint LAYOUT_FILL_ROW = 0x2;
inline constexpr FXuint LAYOUT_LEFT = 0;
inline constexpr FXuint LAYOUT_RIGHT = 0x4;
inline constexpr FXuint LAYOUT_CENTER_X = 0x8;
inline constexpr FXuint LAYOUT_FIX_X = 0xC;
inline constexpr FXuint LAYOUT_TOP = 0;
inline constexpr FXuint LAYOUT_BOTTOM = 0x10;
inline constexpr FXuint LAYOUT_CENTER_Y = 0x20;
inline constexpr FXuint LAYOUT_FIX_Y = 0x30;
inline constexpr FXuint LAYOUT_FIX_WIDTH = 0x80;
inline constexpr FXuint LAYOUT_FIX_HEIGHT = 0x100;
inline constexpr FXuint LAYOUT_FILL_X = 0x200;
inline constexpr FXuint LAYOUT_FILL_Y = 0x400;
inline constexpr FXuint LAYOUT_EXPLICIT = LAYOUT_FIX_X | LAYOUT_FIX_Y | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;

// Frame styles.
inline constexpr FXuint FRAME_NONE = 0;
inline constexpr FXuint FRAME_SUNKEN = 0x1000;
inline constexpr FXuint FRAME_RAISED = 0x2000;
inline constexpr FXuint FRAME_THICK = 0x4000;
inline constexpr FXuint FRAME_GROOVE = FRAME_THICK;
inline constexpr FXuint FRAME_RIDGE = FRAME_THICK | FRAME_RAISED | FRAME_SUNKEN;
inline constexpr FXuint FRAME_LINE = FRAME_RAISED | FRAME_SUNKEN;
inline constexpr FXuint FRAME_NORMAL = FRAME_SUNKEN | FRAME_THICK;

// Label and button justification and icon placement.
inline constexpr FXuint JUSTIFY_NORMAL = 0;
inline constexpr FXuint JUSTIFY_CENTER_X = 0;
inline constexpr FXuint JUSTIFY_LEFT = 0x8000;
inline constexpr FXuint JUSTIFY_RIGHT = 0x10000;
inline constexpr FXuint JUSTIFY_CENTER_Y = 0;
inline constexpr FXuint JUSTIFY_TOP = 0x20000;
inline constexpr FXuint JUSTIFY_BOTTOM = 0x40000;
inline constexpr FXuint ICON_BEFORE_TEXT = 0x80000;
inline constexpr FXuint ICON_AFTER_TEXT = 0x100000;
inline constexpr FXuint ICON_ABOVE_TEXT = 0x200000;
inline constexpr FXuint ICON_BELOW_TEXT = 0x400000;
inline constexpr FXuint TEXT_OVER_ICON = 0x800000;

// Button styles.
inline constexpr FXuint BUTTON_NORMAL = FRAME_RAISED | FRAME_THICK;
inline constexpr FXuint BUTTON_DEFAULT = 0x1000000;
inline constexpr FXuint BUTTON_INITIAL = 0x2000000;
inline constexpr FXuint BUTTON_TOOLBAR = 0x4000000;
inline constexpr FXuint BUTTON_AUTOGRAY = 0x8000000;
inline constexpr FXuint BUTTON_AUTOHIDE = 0x10000000;

// Text field styles.
inline constexpr FXuint TEXTFIELD_PASSWD = 0x80000;
inline constexpr FXuint TEXTFIELD_INTEGER = 0x100000;
inline constexpr FXuint TEXTFIELD_REAL = 0x200000;
inline constexpr FXuint TEXTFIELD_READONLY = 0x400000;
inline constexpr FXuint TEXTFIELD_ENTER_ONLY = 0x800000;
inline constexpr FXuint TEXTFIELD_LIMITED = 0x1000000;
inline constexpr FXuint TEXTFIELD_OVERSTRIKE = 0x2000000;
inline constexpr FXuint TEXTFIELD_NORMAL = FRAME_SUNKEN | FRAME_THICK;

// Decorations of top windows.
inline constexpr FXuint DECOR_NONE = 0;
inline constexpr FXuint DECOR_TITLE = 0x20000;
inline constexpr FXuint DECOR_MINIMIZE = 0x40000;
inline constexpr FXuint DECOR_MAXIMIZE = 0x80000;
inline constexpr FXuint DECOR_CLOSE = 0x100000;
inline constexpr FXuint DECOR_BORDER = 0x200000;
inline constexpr FXuint DECOR_RESIZE = 0x400000;
inline constexpr FXuint DECOR_MENU = 0x800000;
inline constexpr FXuint DECOR_ALL = 0xFE0000;

inline constexpr FXint DEFAULT_PAD = 2;
inline constexpr FXint DEFAULT_SPACING = 4;

// Window flags (what the window is doing right now).
inline constexpr FXuint FLAG_SHOWN = 0x1;
inline constexpr FXuint FLAG_ENABLED = 0x2;
inline constexpr FXuint FLAG_UPDATE = 0x4;  // also "released" in the pointer handlers
inline constexpr FXuint FLAG_PRESSED = 0x8; // a button is down on the window
inline constexpr FXuint FLAG_KEY = 0x10;
inline constexpr FXuint FLAG_CARET = 0x20;
inline constexpr FXuint FLAG_CHANGED = 0x40;
inline constexpr FXuint FLAG_DIRTY = 0x80;
inline constexpr FXuint FLAG_TIP = 0x20000;
inline constexpr FXuint FLAG_TRYDRAG = 0x100000;
inline constexpr FXuint FLAG_DODRAG = 0x200000;
