// A fresh recording world host for every test that links the scene library (FreshSeams.h):
// the game pass's world asks it for the server's calls and the main window's steps.
#include <memory>

#include "FreshSeams.h"
#include "RecordingWorldHost.h"
#include "scene/GamePass.h"

namespace {

std::unique_ptr<RecordingWorldHost> g_world;

void Install()
{
    g_world = std::make_unique<RecordingWorldHost>();
    SetWorldServerCalls(g_world.get());
    SetWorldMainWindow(g_world.get());
}

void Remove()
{
    SetWorldMainWindow(nullptr);
    SetWorldServerCalls(nullptr);
    g_world.reset();
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
