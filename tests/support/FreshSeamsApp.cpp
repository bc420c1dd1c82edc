// Fresh recording fakes of the application library's seams for every test that links
// it (FreshSeams.h): the sound options, the game window's hooks, the messenger's
// targets, and keys that are all up.
#include <memory>

#include "FreshSeams.h"
#include "RecordingGameWindowHooks.h"
#include "RecordingMessengerTargets.h"
#include "RecordingSoundOptions.h"
#include "app/GameKeys.h"

namespace {

std::unique_ptr<RecordingSoundOptions> g_options;
std::unique_ptr<RecordingGameWindowHooks> g_hooks;
std::unique_ptr<RecordingMessengerTargets> g_targets;

SHORT NoKeyDown(int) { return 0; }

void Install()
{
    g_options = std::make_unique<RecordingSoundOptions>();
    SetSoundOptions(g_options.get());
    g_hooks = std::make_unique<RecordingGameWindowHooks>();
    SetGameWindowHooks(g_hooks.get());
    g_targets = std::make_unique<RecordingMessengerTargets>();
    SetMessengerTargets(g_targets.get());
    SetGameKeyStateSource(&NoKeyDown);
}

void Remove()
{
    SetGameKeyStateSource(nullptr);
    SetMessengerTargets(nullptr);
    g_targets.reset();
    SetGameWindowHooks(nullptr);
    g_hooks.reset();
    SetSoundOptions(nullptr);
    g_options.reset();
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
