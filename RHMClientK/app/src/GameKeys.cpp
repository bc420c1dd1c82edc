#include "app/GameKeys.h"

namespace {
GameKeyStateSource g_source = nullptr;
}

void SetGameKeyStateSource(GameKeyStateSource source) { g_source = source; }

SHORT GetGameKeyState(int virtualKey) { return g_source ? g_source(virtualKey) : 0; }
