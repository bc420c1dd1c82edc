#include "world/SceneHooks.h"

namespace {

// No world has been made yet (or the last one is gone): nothing to read, walk or draw.
class CNoScene final : public ISceneHooks {
public:
    LONG WorldNumber() const override { return -1; }
    LONG Weather() const override { return 0; }
    void WalkWorldObjects(const std::function<void(CYBaseObject&, const Vec3&)>&) override {}
    void RefreshSceneTree() override {}
    void DrawStatusLine(int, int) override {}
    void FlushToolkitAndOverlay() override {}
};

CNoScene g_noScene;
ISceneHooks* g_hooks = nullptr;

} // namespace

ISceneHooks& SceneHooks() { return g_hooks ? *g_hooks : g_noScene; }
void SetSceneHooks(ISceneHooks* hooks) { g_hooks = hooks; }
