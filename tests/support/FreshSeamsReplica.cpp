// A fresh recording fake of the replicated objects' change hooks for every test that
// links them (FreshSeams.h).
#include <memory>

#include "FreshSeams.h"
#include "RecordingReplicaHooks.h"

namespace {

std::unique_ptr<RecordingReplicaHooks> g_hooks;

void Install() { g_hooks = std::make_unique<RecordingReplicaHooks>(); } // installs itself

void Remove()
{
    g_hooks.reset(); // takes itself out
    in_stage_client::SetReplicaHooks(nullptr);
}

const bool g_registered = rhmtest::AddFreshSeam(Install, Remove);

} // namespace
