#include "app/GameKeys.h"

#include "app/GameWindow.h"

namespace {
GameKeyStateSource g_source = nullptr;
}

void SetGameKeyStateSource(GameKeyStateSource source) { g_source = source; }

SHORT GetGameKeyState(int virtualKey)
{
    if (!g_gameWindow.gameActive || !g_gameWindow.viewHasKeyboard || !g_source) return 0;
    return g_source(virtualKey);
}
