#include "items/ItemBoxGame.h"

namespace {
NullItemBoxGame g_quietGame;
IItemBoxGame* g_game = &g_quietGame;
} // namespace

IItemBoxGame& ItemBoxGame() { return *g_game; }

void SetItemBoxGame(IItemBoxGame* game) { g_game = game ? game : &g_quietGame; }
