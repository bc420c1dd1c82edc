// Keyboard state for game input. The program installs the source for the game
// session; a key asked for while the window is active without one stops the program
// naming the seam (platform/Seam.h).
#pragma once

#include "platform/Types.h"

// Virtual key numbers the game input uses.
enum : int {
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_CAPITAL = 0x14,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};

// The 16-bit key state: high byte 0x80 while the key is down.
using GameKeyStateSource = SHORT (*)(int virtualKey);
void SetGameKeyStateSource(GameKeyStateSource source);
// 0 while the window is inactive or the 3D view has no keyboard (the source decides).
SHORT GetGameKeyState(int virtualKey);
