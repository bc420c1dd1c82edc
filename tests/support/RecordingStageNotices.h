// The one recording fake of the stage's notices about mirrored objects: each notice as
// a line in `events` ("created 1281", "destroyed 1281", "in 7", "out 7").
#pragma once

#include <string>
#include <vector>

#include "core/ClientServices.h"
#include "radedoziraze/EOClientObject.h"

class RecordingStageNotices : public rhmnet::IStageNotices {
public:
    void OnObjectCreated(SSMACHINEID, CEOClientObject* o) override { events.push_back("created " + Id(o)); }
    void OnObjectDestroyed(SSMACHINEID, CEOClientObject* o) override { events.push_back("destroyed " + Id(o)); }
    void OnObjectMovedIn(CEOClientObject* o) override { events.push_back("in " + Id(o)); }
    void OnObjectMovedOut(CEOClientObject* o) override { events.push_back("out " + Id(o)); }
    static std::string Id(CEOClientObject* o) { return std::to_string(ObjectIdValue(o->GetID())); }
    std::vector<std::string> events;
};
