// The one recording fake of the world files' sink: template names answer from `ids`
// (0 for a name it lacks), and every object, scenery entry and model name handed over
// is kept in order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "world/WorldFiles.h"

class RecordingWorldFileSink : public IWorldFileSink {
public:
    LONG FindItemIdByName(const char* name) override
    {
        const auto it = ids.find(name ? name : "");
        return it == ids.end() ? 0 : it->second;
    }
    void AddWorldObject(LONG id, const WorldFileEntry& e) override { objects.push_back({id, e}); }
    void SetWorldModel(const char* model) override { models.emplace_back(model); }
    void AddSceneryObject(LONG id, const WorldFileEntry& e) override { scenery.push_back({id, e}); }

    struct Added {
        LONG id = 0;
        WorldFileEntry entry;
    };
    std::map<std::string, LONG> ids;
    std::vector<Added> objects, scenery;
    std::vector<std::string> models;
};
