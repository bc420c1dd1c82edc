/*
 * Stores a services pointer it does not own and hands it back as a reference.
 */
#include "items/ItemBoxGame.h"

#include "platform/Seam.h"

namespace {
IItemBoxGame* g_game = nullptr;
} // namespace

IItemBoxGame& ItemBoxGame() { return platform::InstalledSeam(g_game, "the item box services (SetItemBoxGame)"); }

void SetItemBoxGame(IItemBoxGame* game) { g_game = game; }
