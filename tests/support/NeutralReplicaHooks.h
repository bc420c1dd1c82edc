// Replicated objects' change hooks that react to nothing: the objects keep their
// values and nothing else changes. For benchmarks and fuzz targets that measure or
// shake the update reader alone; tests use the recording hooks. Installs itself
// while it lives.
#pragma once

#include "replica/Hooks.h"

class NeutralReplicaHooks final : public in_stage_client::IReplicaHooks {
public:
    NeutralReplicaHooks() { in_stage_client::SetReplicaHooks(this); }
    ~NeutralReplicaHooks() override { in_stage_client::SetReplicaHooks(nullptr); }
    NeutralReplicaHooks(const NeutralReplicaHooks&) = delete;
    NeutralReplicaHooks& operator=(const NeutralReplicaHooks&) = delete;

#define RHM_NEUTRAL_HOOK(C, H)                                                                                         \
    void C##_##H(in_stage_client::C&) override {}
    RHM_REPLICA_HOOKS(RHM_NEUTRAL_HOOK)
#undef RHM_NEUTRAL_HOOK
};
