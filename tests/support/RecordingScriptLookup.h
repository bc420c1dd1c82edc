// The one recording script lookup of the tests: the objects each target name finds, in
// order, and the objects a radius search finds, in order; every search is recorded as
// a line ("name <name>", "radius <x> <y> <z> <radius>").
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "creatures/ScriptedSequence.h"

class RecordingScriptLookup : public IScriptLookup {
public:
    CYBaseObject* ByTargetName(CYBaseObject* after, const char* name) override
    {
        calls.push_back(std::string("name ") + (name ? name : ""));
        const auto it = named.find(name ? name : "");
        return it == named.end() ? nullptr : Next(it->second, after);
    }
    CYBaseObject* InRadius(CYBaseObject* after, const Vec3& centre, float radius) override
    {
        char line[96];
        std::snprintf(line, sizeof line, "radius %g %g %g %g", static_cast<double>(centre.x),
                      static_cast<double>(centre.y), static_cast<double>(centre.z), static_cast<double>(radius));
        calls.emplace_back(line);
        return Next(nearby, after);
    }

    std::map<std::string, std::vector<CYBaseObject*>> named;
    std::vector<CYBaseObject*> nearby;
    std::vector<std::string> calls;

private:
    // The object after `after` in the list (null: the first); none past its end or when
    // `after` is not in it.
    static CYBaseObject* Next(const std::vector<CYBaseObject*>& list, CYBaseObject* after)
    {
        size_t i = 0;
        if (after) {
            while (i < list.size() && list[i] != after) ++i;
            if (i == list.size()) return nullptr;
            ++i;
        }
        return i < list.size() ? list[i] : nullptr;
    }
};
