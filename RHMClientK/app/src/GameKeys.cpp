/*
 * Reads key states through an installable source, and reports a key as up unless the game is
 * active and its view has the keyboard.
 */
#include "app/GameKeys.h"

#include "app/GameWindow.h"
#include "platform/Seam.h"

namespace {
GameKeyStateSource g_source = nullptr;
}

void SetGameKeyStateSource(GameKeyStateSource source) { g_source = source; }

SHORT GetGameKeyState(int virtualKey)
{
    if (!g_gameWindow.gameActive || !g_gameWindow.viewHasKeyboard) return 0;
    return platform::InstalledSeam(g_source, "the game's key state (SetGameKeyStateSource)")(virtualKey);
}
