/*
 * Keeps the pointer given to SetSceneHooks, without owning it, and hands it out through
 * platform::InstalledSeam.
 */
#include "world/SceneHooks.h"

#include "platform/Seam.h"

namespace {

ISceneHooks* g_hooks = nullptr;

} // namespace

ISceneHooks& SceneHooks() { return platform::InstalledSeam(g_hooks, "the scene's hooks (SetSceneHooks)"); }
void SetSceneHooks(ISceneHooks* hooks) { g_hooks = hooks; }
