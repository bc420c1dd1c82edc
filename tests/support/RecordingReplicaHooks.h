// The one recording fake of the replicated objects' change hooks: each call counted
// by "Class::Hook" in `calls`. RecordingReplicaHooks installs itself while it lives.
//
// RecordingStageHooks<Base> records only the four hooks the stage answers (the
// furniture's switch, place, angle and parts): a test of the item hooks
// (CItemChangeHooks) takes it over that class and keeps the item reactions real.
#pragma once

#include <map>
#include <string>

#include "replica/Hooks.h"

class RecordingReplicaHooks : public in_stage_client::IReplicaHooks {
public:
    RecordingReplicaHooks() { in_stage_client::SetReplicaHooks(this); }
    ~RecordingReplicaHooks() override { in_stage_client::SetReplicaHooks(nullptr); }
    RecordingReplicaHooks(const RecordingReplicaHooks&) = delete;
    RecordingReplicaHooks& operator=(const RecordingReplicaHooks&) = delete;

#define RHM_RECORD_HOOK(C, H)                                                                                          \
    void C##_##H(in_stage_client::C&) override { ++calls[#C "::" #H]; }
    RHM_REPLICA_HOOKS(RHM_RECORD_HOOK)
#undef RHM_RECORD_HOOK

    int Total() const
    {
        int n = 0;
        for (const auto& [name, count] : calls) n += count;
        return n;
    }
    std::map<std::string, int> calls;
};

template <class Base>
class RecordingStageHooks : public Base {
public:
    void Furniture_OnSwitchChanged(in_stage_client::Furniture&) override { ++calls["Furniture::OnSwitchChanged"]; }
    void Furniture_OnPositionChanged(in_stage_client::Furniture&) override { ++calls["Furniture::OnPositionChanged"]; }
    void Furniture_OnAngleChanged(in_stage_client::Furniture&) override { ++calls["Furniture::OnAngleChanged"]; }
    void Furniture_OnPartsChanged(in_stage_client::Furniture&) override { ++calls["Furniture::OnPartsChanged"]; }
    std::map<std::string, int> calls;
};
