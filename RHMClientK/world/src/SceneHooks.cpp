#include "world/SceneHooks.h"

namespace {
ISceneHooks g_neutralHooks;
ISceneHooks* g_hooks = nullptr;
} // namespace

ISceneHooks& SceneHooks() { return g_hooks ? *g_hooks : g_neutralHooks; }
void SetSceneHooks(ISceneHooks* hooks) { g_hooks = hooks; }
